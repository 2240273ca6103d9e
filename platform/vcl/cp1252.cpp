/*
 * Converts text between CP1252 bytes and Unicode, and changes the case of CP1252 letters. Every
 * conversion passes through a code point: ToUnicode or DecodeUtf8 produces it from bytes, and
 * AppendUtf8 or FromUnicode writes it in the target encoding. kHigh is read in both directions, so
 * changing an entry alters decoding and encoding together. No state is kept between calls.
 */
#include "platform/vcl/cp1252.h"

namespace {

// Unicode of bytes 0x80..0x9F. The five the code page leaves undefined map to the
// control characters of the same number, as the platform's conversion does, so
// that they survive a round trip.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t ToUnicode(unsigned char c)
{
    if (c >= 0x80 && c <= 0x9F)
        return kHigh[c - 0x80];
    return c;
}

// Returns the byte, or -1 when the code page lacks the character. U+0080 to U+009F skip the direct
// path because those byte values mean other characters: U+20AC is found at index 0 and gives 0x80,
// while U+0080 itself gives -1.
int FromUnicode(char32_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return int(u);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return 0x80 + i;
    return -1;
}

// U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t u)
{
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        out += char(0xC0 | (u >> 6));
        out += char(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += char(0xE0 | (u >> 12));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    } else {
        out += char(0xF0 | (u >> 18));
        out += char(0x80 | ((u >> 12) & 0x3F));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    }
}

// Decodes one UTF-8 sequence at i; returns its length, 0 when malformed.
int DecodeUtf8(const std::string& s, std::size_t i, char32_t& u)
{
    unsigned char c = s[i];
    // A continuation byte (0x80 to 0xBF) cannot start a sequence and gets length 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size())
        return 0;
    if (len == 1) {
        u = c;
        return 1;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four.
    u = c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        unsigned char t = s[i + k];
        if ((t & 0xC0) != 0x80)
            return 0;
        u = (u << 6) | (t & 0x3F);
    }
    // The smallest value each length may carry. C0 80 decodes to 0, below 0x80, so this overlong
    // form is refused, as are surrogates.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (u < kMin[len] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
        return 0;
    return len;
}

} // namespace

std::string Cp1252ToUtf8(const std::string& cp)
{
    std::string out;
    out.reserve(cp.size() + cp.size() / 4);
    for (unsigned char c : cp)
        AppendUtf8(out, ToUnicode(c));
    return out;
}

std::string Utf8ToCp1252(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t u;
        int len = DecodeUtf8(utf8, i, u);
        if (len == 0) {
            // Only one byte is consumed, so the bytes after a broken lead are decoded afresh: F3
            // 6E comes out unchanged.
            out += utf8[i];
            ++i;
            continue;
        }
        int b = FromUnicode(u);
        out += b < 0 ? '?' : char(b);
        i += len;
    }
    return out;
}

bool LooksLikeUtf8(const std::string& bytes)
{
    bool nonAscii = false;
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t u;
        int len = DecodeUtf8(bytes, i, u);
        if (len == 0)
            return false;
        nonAscii |= len > 1;
        i += len;
    }
    return nonAscii;
}

std::u16string Cp1252ToUtf16(const std::string& cp)
{
    std::u16string out;
    out.reserve(cp.size());
    for (unsigned char c : cp)
        out += char16_t(ToUnicode(c));
    return out;
}

std::string Utf16ToCp1252(const std::u16string& u)
{
    std::string out;
    out.reserve(u.size());
    for (std::size_t i = 0; i < u.size(); ++i) {
        char32_t c = u[i];
        // The pair yields a single '?'. A lone surrogate falls through to FromUnicode, which
        // returns -1, and also gives one '?'.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
            ++i; // a character outside the BMP is never in the code page
            out += '?';
            continue;
        }
        int b = FromUnicode(c);
        out += b < 0 ? '?' : char(b);
    }
    return out;
}

unsigned char Cp1252Upper(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return c - 0x20;
    // 0xF7 is the division sign, not a letter. 0xFF is left to the switch because its capital lies
    // at 0x9F.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
    }
}

unsigned char Cp1252Lower(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    // 0xD7 is the multiplication sign. The range stops before 0xDF, the sharp s, which has no
    // capital in the code page.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}
