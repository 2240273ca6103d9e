/*
 * Implements the 1-based string on a std::string, so positions are shifted by one on the way in
 * and out. Indexing throws outside the text, whereas the editing calls clip or ignore bad
 * positions. Number parsing, case and trimming are handed to the sysutils functions.
 */
#include "platform/vcl/ansistring.h"

#include "platform/vcl/cp1252.h"
#include "platform/vcl/sysutils.h"

AnsiString::AnsiString(int v) : s_(std::to_string(v)) {}
AnsiString::AnsiString(unsigned v) : s_(std::to_string(v)) {}
AnsiString::AnsiString(long v) : s_(std::to_string(v)) {}
AnsiString::AnsiString(unsigned long v) : s_(std::to_string(v)) {}
AnsiString::AnsiString(long long v) : s_(std::to_string(v)) {}
AnsiString::AnsiString(unsigned long long v) : s_(std::to_string(v)) {}
AnsiString::AnsiString(double v) : s_(FloatToStr(v).str()) {}

char& AnsiString::operator[](int i)
{
    if (i < 1 || i > Length())
        throw ERangeError("String index out of range");
    return s_[std::size_t(i - 1)];
}

char AnsiString::operator[](int i) const
{
    if (i < 1 || i > Length())
        throw ERangeError("String index out of range");
    return s_[std::size_t(i - 1)];
}

AnsiString AnsiString::SubString(int index, int count) const
{
    // A low index moves to 1 without shortening count: on "abcd", SubString(0, 3) gives "abc". A
    // count past the end is cut by substr, so SubString(3, 10) gives "cd".
    if (index < 1)
        index = 1;
    if (count <= 0 || index > Length())
        return AnsiString();
    return AnsiString(s_.substr(std::size_t(index - 1), std::size_t(count)));
}

int AnsiString::Pos(const AnsiString& sub) const
{
    if (sub.s_.empty())
        return 0;
    auto p = s_.find(sub.s_);
    // find counts from 0, so a match at the very start returns 1 and 0 stays free for "absent".
    return p == std::string::npos ? 0 : int(p) + 1;
}

AnsiString& AnsiString::Delete(int index, int count)
{
    // Unlike SubString, an index outside the text is not clipped: nothing is deleted. Too large a
    // count deletes to the end.
    if (index >= 1 && index <= Length() && count > 0)
        s_.erase(std::size_t(index - 1), std::size_t(count));
    return *this;
}

AnsiString& AnsiString::Insert(const AnsiString& s, int index)
{
    if (index < 1)
        index = 1;
    // Length() + 1 is the place after the last character, so larger positions append.
    if (index > Length() + 1)
        index = Length() + 1;
    s_.insert(std::size_t(index - 1), s.s_);
    return *this;
}

// Growing fills with zero bytes, which count in Length; a negative n empties the text.
void AnsiString::SetLength(int n) { s_.resize(n > 0 ? std::size_t(n) : 0); }

int AnsiString::ToInt() const { return StrToInt(*this); }
int AnsiString::ToIntDef(int def) const { return StrToIntDef(*this, def); }
double AnsiString::ToDouble() const { return StrToFloat(*this); }

AnsiString AnsiString::UpperCase() const { return AnsiUpperCase(*this); }
AnsiString AnsiString::LowerCase() const { return AnsiLowerCase(*this); }
// The leading :: is needed, since inside the class Trim would name this member.
AnsiString AnsiString::Trim() const { return ::Trim(*this); }
AnsiString AnsiString::TrimLeft() const { return ::TrimLeft(*this); }
AnsiString AnsiString::TrimRight() const { return ::TrimRight(*this); }

AnsiString AnsiString::StringOfChar(char c, int count)
{
    return AnsiString(std::string(count > 0 ? std::size_t(count) : 0, c));
}

std::strong_ordering operator<=>(const AnsiString& a, const AnsiString& b)
{
    const std::string& x = a.str();
    const std::string& y = b.str();
    std::size_t n = x.size() < y.size() ? x.size() : y.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Plain char may be signed, which would sort é (0xE9) as -23, before z (122); as unsigned
        // it is 233 and sorts after.
        unsigned char cx = x[i], cy = y[i];
        if (cx != cy)
            return cx < cy ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    return x.size() <=> y.size();
}
