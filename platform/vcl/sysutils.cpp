/*
 * Converts numbers to and from text, formats dates, changes letter case, trims blanks and splits
 * file paths. The parsers walk the characters by hand, so each accepts one fixed grammar, and the
 * raising and non-raising forms share a scanner: StrToIntDef catches what StrToInt throws, while
 * StrToFloat throws where TryStrToFloat returns false. Number formatting lets std::to_chars
 * produce the digits and then edits them as a string. The functions hold no state of their own
 * between calls, so they can be called in any order.
 */
#include "platform/vcl/sysutils.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <ctime>
#include <sys/time.h>

#include "platform/vcl/cp1252.h"

namespace {

// Control characters, NUL included, count as blank. The parameter is unsigned so that bytes above
// 127 do not turn negative and get trimmed too.
bool IsBlank(unsigned char c) { return c <= ' '; }

// Never returns, so callers need no value or branch after it. The message quotes the caller's
// whole text, blanks included.
[[noreturn]] void ConvertFail(const AnsiString& s, const char* what)
{
    throw EConvertError("'" + s + "' is not a valid " + what);
}

// Exact decimal expansion of |v| as integer digits and fraction digits.
void ExactDigits(double v, std::string& intPart, std::string& fracPart)
{
    // Room for the 309 integer digits of the largest double and the 1074 fraction
    // digits of the smallest, so that the expansion is exact.
    char buf[1500];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, 1100);
    std::string s(buf, r.ptr);
    auto dot = s.find('.');
    intPart = s.substr(0, dot);
    fracPart = dot == std::string::npos ? std::string() : s.substr(dot + 1);
}

} // namespace

AnsiString IntToStr(long long v) { return AnsiString(std::to_string(v)); }

// Accepts leading spaces, one optional sign, then digits to the very end; a trailing space or a
// lone sign raises.
int StrToInt(const AnsiString& s)
{
    const std::string& t = s.str();
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ')
        ++i;
    bool neg = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        neg = t[i++] == '-';
    if (i >= t.size())
        ConvertFail(s, "integer value");
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            ConvertFail(s, "integer value");
        v = v * 10 + (t[i] - '0');
        // Checked after each digit, so a long run of digits cannot overflow v. The bound is one
        // above INT_MAX because the sign is applied later: "-2147483648" must get through here,
        // while "2147483648" is refused by the range check at the end.
        if (v > 2147483648LL)
            ConvertFail(s, "integer value");
    }
    if (neg)
        v = -v;
    if (v > INT_MAX || v < INT_MIN)
        ConvertFail(s, "integer value");
    return int(v);
}

int StrToIntDef(const AnsiString& s, int def)
{
    // Only conversion errors yield the default; any other exception still reaches the caller.
    try {
        return StrToInt(s);
    } catch (const EConvertError&) {
        return def;
    }
}

// Copies the text into norm while checking its form, then lets from_chars compute the value. out
// is written only on success, so on false the caller's variable keeps its old value.
bool TryStrToFloat(const AnsiString& s, double& out)
{
    std::string t = Trim(s).str();
    std::size_t i = 0;
    std::string norm;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        norm += t[i++];
    int mantDigits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        norm += t[i++];
        ++mantDigits;
    }
    if (i < t.size() && t[i] == '.') {
        norm += t[i++];
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            norm += t[i++];
            ++mantDigits;
        }
    }
    // Digits on both sides of the point are counted together, so ".5" and "5." pass this test,
    // while "." and "-" do not.
    if (mantDigits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        norm += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            norm += t[i++];
        int expDigits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            norm += t[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != t.size())
        return false;
    // from_chars takes no leading '+' and no "6." without digits after the point.
    std::string body = norm;
    bool neg = false;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        neg = body[0] == '-';
        body.erase(0, 1);
    }
    double v = 0;
    auto r = std::from_chars(body.data(), body.data() + body.size(), v);
    // A value outside the range of double, such as "1e400", comes back with an error code and is
    // refused rather than turned into infinity.
    if (r.ec != std::errc() || r.ptr != body.data() + body.size())
        return false;
    out = neg ? -v : v;
    return true;
}

double StrToFloat(const AnsiString& s)
{
    double v;
    if (!TryStrToFloat(s, v))
        ConvertFail(s, "floating point value");
    return v;
}

AnsiString FloatToStr(double v)
{
    if (std::isnan(v))
        return "NAN";
    if (std::isinf(v))
        return v < 0 ? "-INF" : "INF";
    // Negative zero compares equal to zero, so it prints without a sign.
    if (v == 0)
        return "0";
    char buf[64];
    // One digit before the point and 14 after give the 15 significant digits. The exponent is read
    // from this rounded text, so a value that rounds up to the next power of ten already carries
    // the right one.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    std::string s(buf, r.ptr);
    auto e = s.find('e');
    int exp = std::stoi(s.substr(e + 1));
    std::string mant = s.substr(0, e);
    bool neg = mant[0] == '-';
    if (neg)
        mant.erase(0, 1);
    std::string digits;
    for (char c : mant)
        if (c != '.')
            digits += c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out;
    // 1234.5 arrives as digits "12345" with exp 3, so the point goes after four digits. 0.00012
    // has exp -4 and gets three zeros after "0.". Outside -5 to 14 the exponent form is used, so
    // 1e15 gives "1E15".
    if (exp < -5 || exp >= 15) {
        out = digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        out += "E" + std::to_string(exp);
    } else if (exp < 0) {
        out = "0." + std::string(std::size_t(-exp - 1), '0') + digits;
    } else {
        // Too few digits to reach the units place: 1200 has digits "12" and exp 3, so two zeros
        // are appended and no point is written.
        if (int(digits.size()) <= exp + 1) {
            out = digits + std::string(std::size_t(exp + 1 - int(digits.size())), '0');
        } else {
            out = digits.substr(0, std::size_t(exp + 1)) + "." + digits.substr(std::size_t(exp + 1));
        }
    }
    return AnsiString(neg ? "-" + out : out);
}

// The number of characters after the pattern's dot sets the decimal places. The sign is left out
// of the digit work and put back at the end.
AnsiString FormatFloat(const AnsiString& pattern, double v)
{
    const std::string& p = pattern.str();
    auto dot = p.find('.');
    int decimals = dot == std::string::npos ? 0 : int(p.size() - dot - 1);
    if (std::isnan(v))
        return "NAN";
    if (std::isinf(v))
        return v < 0 ? "-INF" : "INF";
    std::string ip, fp;
    ExactDigits(v, ip, fp);
    // Keeps one digit more than is printed. The expansion is exact and not yet rounded, so that
    // single digit decides the rounding: 0.125 with two places gives "0.13", while 1.005, stored
    // slightly below its decimal value, gives "1.00".
    fp.resize(std::size_t(decimals) + 1, '0');
    bool roundUp = fp[std::size_t(decimals)] >= '5';
    fp.resize(std::size_t(decimals));
    std::string digits = ip + fp;
    if (roundUp) {
        int k = int(digits.size()) - 1;
        // The carry runs through the integer and fraction digits as one string. 9.96 with "0.0"
        // starts as "99", becomes "00", and a leading 1 makes it "100", which is split again as
        // "10.0".
        while (k >= 0 && digits[std::size_t(k)] == '9') {
            digits[std::size_t(k)] = '0';
            --k;
        }
        if (k < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[std::size_t(k)];
    }
    // Split by counting from the right, because a carry may have lengthened the integer part.
    std::string intDigits = digits.substr(0, digits.size() - std::size_t(decimals));
    std::string out = intDigits;
    if (decimals > 0)
        out += "." + digits.substr(digits.size() - std::size_t(decimals));
    // A negative value that rounds to nothing loses its sign: -0.04 with "0.0" gives "0.0", not
    // "-0.0".
    bool allZero = out.find_first_not_of("0.") == std::string::npos;
    if (v < 0 && !allZero)
        out = "-" + out;
    return AnsiString(out);
}

AnsiString AnsiUpperCase(const AnsiString& s)
{
    std::string t = s.str();
    // Works byte by byte on single-byte text, so the length never changes. The cast keeps bytes
    // above 127 positive where char is signed.
    for (char& c : t)
        c = char(Cp1252Upper((unsigned char)c));
    return AnsiString(std::move(t));
}

AnsiString AnsiLowerCase(const AnsiString& s)
{
    std::string t = s.str();
    for (char& c : t)
        c = char(Cp1252Lower((unsigned char)c));
    return AnsiString(std::move(t));
}

AnsiString UpperCase(const AnsiString& s) { return AnsiUpperCase(s); }

AnsiString TrimLeft(const AnsiString& s)
{
    const std::string& t = s.str();
    std::size_t i = 0;
    while (i < t.size() && IsBlank((unsigned char)t[i]))
        ++i;
    return AnsiString(t.substr(i));
}

AnsiString TrimRight(const AnsiString& s)
{
    const std::string& t = s.str();
    std::size_t n = t.size();
    while (n > 0 && IsBlank((unsigned char)t[n - 1]))
        --n;
    return AnsiString(t.substr(0, n));
}

AnsiString Trim(const AnsiString& s) { return TrimLeft(TrimRight(s)); }

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The product of two ints always fits in 64 bits. Rounding is done on absolute values and the
    // sign is added afterwards, so halves go away from zero: 5 * 1 / 2 gives 3 and -5 * 1 / 2
    // gives -3.
    long long p = (long long)a * b;
    long long half = std::llabs(c) / 2;
    long long q = (p >= 0) == (c > 0) ? (std::llabs(p) + half) / std::llabs(c)
                                      : -((std::llabs(p) + half) / std::llabs(c));
    return int(q);
}

TDateTime TDateTime::Now()
{
    timeval tv;
    // One clock reading supplies both the seconds and the milliseconds, so the two parts cannot
    // come from different instants.
    gettimeofday(&tv, nullptr);
    std::tm tm{};
    time_t secs = tv.tv_sec;
    localtime_r(&secs, &tm);
    TDateTime t;
    // The C library counts years from 1900 and months from 0.
    t.Year = tm.tm_year + 1900;
    t.Month = tm.tm_mon + 1;
    t.Day = tm.tm_mday;
    t.Hour = tm.tm_hour;
    t.Minute = tm.tm_min;
    t.Second = tm.tm_sec;
    t.MSec = int(tv.tv_usec / 1000);
    return t;
}

AnsiString FormatDateTime(const AnsiString& pattern, const TDateTime& t)
{
    const std::string& p = pattern.str();
    std::string out;
    auto two = [](int v) {
        std::string s = std::to_string(v);
        return s.size() < 2 ? "0" + s : s;
    };
    // Tells whether an 'm' run means minutes. Plain characters and quoted literals leave it set,
    // so the colon in "hh:mm" does not break the link; any other field clears it. In "dd/mm/yyyy
    // hh:mm" the first mm is the month and the second the minutes.
    bool lastWasHour = false;
    for (std::size_t i = 0; i < p.size();) {
        char c = p[i];
        if (c == '\'' || c == '"') {
            // A quote that is never closed takes the rest of the pattern as literal text, and i
            // then ends past the end, which stops the loop.
            auto end = p.find(c, i + 1);
            if (end == std::string::npos)
                end = p.size();
            out += p.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        auto run = [&](char ch) {
            std::size_t n = 0;
            // Setting bit 0x20 folds ASCII capitals to small letters, so "DD" and "dd" are the
            // same field.
            while (i + n < p.size() && (p[i + n] | 0x20) == ch)
                ++n;
            return n;
        };
        char lc = char(c | 0x20);
        if (lc == 'd') {
            std::size_t n = run('d');
            out += n >= 2 ? two(t.Day) : std::to_string(t.Day);
            i += n;
            lastWasHour = false;
        } else if (lc == 'm') {
            std::size_t n = run('m');
            int v = lastWasHour ? t.Minute : t.Month;
            out += n >= 2 ? two(v) : std::to_string(v);
            i += n;
            lastWasHour = false;
        } else if (lc == 'y') {
            std::size_t n = run('y');
            // One or two letters give the year's last two digits, three or more the full year.
            out += n >= 3 ? std::to_string(t.Year) : two(t.Year % 100);
            i += n;
            lastWasHour = false;
        } else if (lc == 'h') {
            std::size_t n = run('h');
            out += n >= 2 ? two(t.Hour) : std::to_string(t.Hour);
            i += n;
            lastWasHour = true;
        } else if (lc == 'n') {
            std::size_t n = run('n');
            out += n >= 2 ? two(t.Minute) : std::to_string(t.Minute);
            i += n;
            lastWasHour = false;
        } else if (lc == 's') {
            std::size_t n = run('s');
            out += n >= 2 ? two(t.Second) : std::to_string(t.Second);
            i += n;
            lastWasHour = false;
        } else {
            out += c;
            ++i;
        }
    }
    return AnsiString(out);
}

namespace {
std::size_t LastSep(const std::string& path)
{
    return path.find_last_of("/\\");
}
} // namespace

std::string ExtractFileDir(const std::string& path)
{
    auto k = LastSep(path);
    if (k == std::string::npos)
        return "";
    // A separator in first position is the root itself and is kept, so "/a" gives "/" rather than
    // an empty folder.
    return k == 0 ? path.substr(0, 1) : path.substr(0, k);
}

std::string ExtractFilePath(const std::string& path)
{
    auto k = LastSep(path);
    return k == std::string::npos ? "" : path.substr(0, k + 1);
}

std::string ExtractFileName(const std::string& path)
{
    auto k = LastSep(path);
    return k == std::string::npos ? path : path.substr(k + 1);
}

std::string ExtractFileExt(const std::string& path)
{
    // Searches the file name alone, so a dot in a folder does not count: "/a.b/c" has no
    // extension.
    std::string name = ExtractFileName(path);
    auto k = name.rfind('.');
    return k == std::string::npos ? "" : name.substr(k);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext)
{
    std::string ext0 = ExtractFileExt(path);
    // ext must bring its own dot. A path without an extension just gets ext appended.
    return path.substr(0, path.size() - ext0.size()) + ext;
}
