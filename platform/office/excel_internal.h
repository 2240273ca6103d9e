#pragma once
// Shared by the files of the Excel layer only.
#include <string>

namespace office {

std::string ColumnLetters(int col); // 1 -> "A", 27 -> "AA"
std::string XmlEscape(const std::string& utf8);
constexpr int kExcelDigits = 15; // significant digits Excel keeps of a number
// The shortest text that reads back as the same number at Excel's precision.
std::string Num(double v);
std::string NumberFormat(int decimals); // "General", "0.0", "0.00", ...

} // namespace office
