#pragma once
// CP1252 <-> Unicode with the real table (0x80-0x9F is not Latin-1).
#include <string>

#include "platform/vcl/ansistring.h"

// CP1252 bytes to UTF-8; the five undefined bytes map to U+0081, U+008D, U+008F,
// U+0090 and U+009D, and back.
std::string Cp1252ToUtf8(const std::string& cp);
// UTF-8 to CP1252; a character the code page lacks becomes '?'. Malformed
// UTF-8 bytes are taken as CP1252 already, so a CP1252 file reads as it is.
std::string Utf8ToCp1252(const std::string& utf8);
// True when the bytes are well-formed UTF-8 holding at least one non-ASCII character.
bool LooksLikeUtf8(const std::string& bytes);

std::u16string Cp1252ToUtf16(const std::string& cp);
std::string Utf16ToCp1252(const std::u16string& u);

inline std::string ToUtf8(const AnsiString& s) { return Cp1252ToUtf8(s.str()); }
inline AnsiString FromUtf8(const std::string& s) { return AnsiString(Utf8ToCp1252(s)); }

// The platform's upper-casing of one CP1252 byte.
unsigned char Cp1252Upper(unsigned char c);
unsigned char Cp1252Lower(unsigned char c);
