#pragma once
// Shared by the files of the Excel layer only.
#include <string>

namespace office {

std::string ColumnLetters(int col); // 1 -> "A", 27 -> "AA"
std::string XmlEscape(const std::string& utf8);
std::string Num(double v); // shortest text that reads back as the same double

} // namespace office
