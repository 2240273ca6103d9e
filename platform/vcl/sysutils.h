#pragma once
// The run-time library's text and number functions, locale-free: '.' is the
// decimal separator whatever the system locale says.
#include <exception>
#include <string>

#include "platform/vcl/ansistring.h"

// Base of the platform's exceptions; Message is what the top-level guard shows.
class Exception : public std::exception {
public:
    explicit Exception(const AnsiString& msg) : Message(msg) {}
    const char* what() const noexcept override { return Message.c_str(); }
    AnsiString Message;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

class ERangeError : public Exception {
public:
    using Exception::Exception;
};

AnsiString IntToStr(long long v);
int StrToInt(const AnsiString& s);               // raises EConvertError
int StrToIntDef(const AnsiString& s, int def);
double StrToFloat(const AnsiString& s);          // raises EConvertError
bool TryStrToFloat(const AnsiString& s, double& out);

// General format: 15 significant digits, no trailing zeros.
AnsiString FloatToStr(double v);
// Patterns "0", "0.0", "0.00" (and any "0.0…0", with an optional "#,##"-free
// integer part): rounds half away from zero on the exact binary value.
AnsiString FormatFloat(const AnsiString& pattern, double v);

AnsiString AnsiUpperCase(const AnsiString& s);
AnsiString AnsiLowerCase(const AnsiString& s);
AnsiString UpperCase(const AnsiString& s);       // same table as AnsiUpperCase
AnsiString Trim(const AnsiString& s);            // strips every byte <= ' '
AnsiString TrimLeft(const AnsiString& s);
AnsiString TrimRight(const AnsiString& s);

// Integer (a * b + c / 2) / c with the sign rules of the platform's MulDiv; -1 when c is 0.
int MulDiv(int a, int b, int c);

// A calendar date and time (local time).
struct TDateTime {
    int Year = 1899, Month = 12, Day = 30;
    int Hour = 0, Minute = 0, Second = 0, MSec = 0;
    static TDateTime Now();
};

// Patterns as the platform reads them: dd mm yyyy yy hh nn ss, and 'quoted' or
// "quoted" literals; "mm" right after "hh" means minutes.
AnsiString FormatDateTime(const AnsiString& pattern, const TDateTime& t);

// File-name helpers on native (UTF-8) paths. Both '/' and '\\' separate.
std::string ExtractFileDir(const std::string& path);   // without the final separator
std::string ExtractFilePath(const std::string& path);  // with the final separator
std::string ExtractFileName(const std::string& path);
std::string ExtractFileExt(const std::string& path);   // with the dot, or ""
std::string ChangeFileExt(const std::string& path, const std::string& ext);
