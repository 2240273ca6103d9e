#pragma once
// Pictures for the packages: any format Qt reads (the logo is a BMP), stored as PNG.
#include <string>

namespace office {

struct PngPicture {
    std::string bytes;
    int widthPx = 0;
    int heightPx = 0;
};

// Raises EOfficeValue when the file is missing or not a picture.
PngPicture LoadAsPng(const std::string& path);

// Points to English Metric Units, as DrawingML measures.
inline long long PtToEmu(double pt) { return (long long)(pt * 12700.0 + (pt < 0 ? -0.5 : 0.5)); }

} // namespace office
