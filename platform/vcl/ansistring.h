#pragma once
// AnsiString: an 8-bit text in the Windows ANSI code page (CP1252), indexed from 1.
// Byte counts, fixed record fields, upper-casing and the file codec all work on
// these bytes; conversion to Unicode happens only at the widget, office and XML
// boundaries (see cp1252.h).
#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

class AnsiString {
public:
    AnsiString() = default;
    AnsiString(const char* s) : s_(s ? s : "") {}
    AnsiString(const char* s, int n) : s_(s, n > 0 ? std::size_t(n) : 0) {}
    AnsiString(const std::string& s) : s_(s) {}
    AnsiString(std::string&& s) : s_(std::move(s)) {}
    AnsiString(std::string_view s) : s_(s) {}
    explicit AnsiString(char c) : s_(1, c) {}
    AnsiString(int v);
    AnsiString(unsigned v);
    AnsiString(long v);
    AnsiString(unsigned long v);
    AnsiString(long long v);
    AnsiString(unsigned long long v);
    AnsiString(double v); // as FloatToStr

    int Length() const { return int(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    const char* c_str() const { return s_.c_str(); }
    const std::string& str() const { return s_; }
    std::string& str() { return s_; }

    // 1-based, as the platform's strings; out of range throws ERangeError.
    char& operator[](int i);
    char operator[](int i) const;

    // Count characters from 1-based index; clipped to the text, never throws.
    AnsiString SubString(int index, int count) const;
    // 1-based position of the first occurrence, 0 when absent (or when sub is empty).
    int Pos(const AnsiString& sub) const;
    AnsiString& Delete(int index, int count);
    AnsiString& Insert(const AnsiString& s, int index);
    void SetLength(int n);

    int ToInt() const;             // StrToInt
    int ToIntDef(int def) const;   // StrToIntDef
    double ToDouble() const;       // StrToFloat

    AnsiString UpperCase() const;  // CP1252 upper-casing, as AnsiUpperCase
    AnsiString LowerCase() const;
    AnsiString Trim() const;
    AnsiString TrimLeft() const;
    AnsiString TrimRight() const;

    static AnsiString StringOfChar(char c, int count);

    AnsiString& operator+=(const AnsiString& o) { s_ += o.s_; return *this; }
    AnsiString& operator+=(const char* o) { s_ += o; return *this; }
    AnsiString& operator+=(char c) { s_ += c; return *this; }

    friend AnsiString operator+(const AnsiString& a, const AnsiString& b) { return AnsiString(a.s_ + b.s_); }
    friend AnsiString operator+(const AnsiString& a, const char* b) { return AnsiString(a.s_ + b); }
    friend AnsiString operator+(const char* a, const AnsiString& b) { return AnsiString(a + b.s_); }
    friend AnsiString operator+(const AnsiString& a, char c) { return AnsiString(a.s_ + c); }

    // Byte-wise, unsigned, case-sensitive; a prefix sorts first.
    friend bool operator==(const AnsiString& a, const AnsiString& b) { return a.s_ == b.s_; }
    friend bool operator==(const AnsiString& a, const char* b) { return a.s_ == b; }
    friend std::strong_ordering operator<=>(const AnsiString& a, const AnsiString& b);

private:
    std::string s_;
};

std::strong_ordering operator<=>(const AnsiString& a, const AnsiString& b);
