#pragma once
// Drawings printed one a page to a PDF file, and the device pixels of each page
// read back at the printer's resolution (one device pixel, one image pixel).
#include <QImage>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/vcl/graphics.h"

namespace vcltest {

// A canvas as a case starts it: a solid one-pixel pen and a solid brush of the
// given colours, the pen at (0, 0).
inline void StartCanvas(TCanvas* c, TColor pen, TColor brush)
{
    c->Pen->Color = pen;
    c->Pen->Width = 1;
    c->Pen->Style = psSolid;
    c->Brush->Color = brush;
    c->Brush->Style = bsSolid;
    c->MoveTo(0, 0);
}

struct PrintedDrawing {
    std::function<void(TCanvas*)> draw;   // on the printer's canvas, from the printable area's corner
    int width = 0, height = 0;            // device pixels to read back
};

// One page for each drawing in `pdf`; each page's pixels, a null image where
// the page could not be read (the test is failed with the reason).
std::vector<QImage> PrintAndReadBack(const std::filesystem::path& pdf, const std::vector<PrintedDrawing>& drawings);

} // namespace vcltest
