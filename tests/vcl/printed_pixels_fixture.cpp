/*
 * Prints every drawing first, finishes the document with EndDoc, and then has the external
 * pdftoppm turn one page at a time into a PNG beside the PDF. The resolution and the printable
 * area's offsets come from the open printer and are used again for the crop, so pixel (0, 0) of a
 * picture is where the drawing had its origin.
 */
#include "tests/vcl/printed_pixels_fixture.h"

#include <gtest/gtest.h>

#include <QProcess>

#include "platform/vcl/printers.h"

namespace vcltest {

std::vector<QImage> PrintAndReadBack(const std::filesystem::path& pdf, const std::vector<PrintedDrawing>& drawings)
{
    TPrinter printer;
    printer.SetOutputFile(pdf.string());
    printer.BeginDoc();
    const int dpi = GetDeviceCaps(printer.Handle, LOGPIXELSX);
    const int ox = GetDeviceCaps(printer.Handle, PHYSICALOFFSETX), oy = GetDeviceCaps(printer.Handle, PHYSICALOFFSETY);
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        // BeginDoc has already opened the first page; drawing i therefore lands on page i + 1.
        if (i > 0)
            printer.NewPage();
        drawings[i].draw(printer.Canvas());
    }
    printer.EndDoc();

    std::vector<QImage> pages;
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        // With -singlefile pdftoppm adds only ".png" to this root.
        const auto png = pdf.parent_path() / (pdf.stem().string() + "_" + std::to_string(i + 1));
        const QString page = QString::number(i + 1);
        // No smoothing: each device pixel comes back as painted.
        const int rc = QProcess::execute(
            "pdftoppm", {"-png", "-r", QString::number(dpi), "-f", page, "-l", page, "-x", QString::number(ox), "-y",
                         QString::number(oy), "-W", QString::number(drawings[i].width), "-H",
                         QString::number(drawings[i].height), "-aa", "no", "-aaVector", "no", "-singlefile",
                         QString::fromStdString(pdf.string()), QString::fromStdString(png.string())});
        // Stays null on failure but is still pushed, which keeps pictures and drawings on the same
        // index.
        QImage img;
        if (rc != 0)
            ADD_FAILURE() << "pdftoppm gave " << rc << " for page " << i + 1 << " of " << pdf;
        else if (!img.load(QString::fromStdString(png.string() + ".png")))
            ADD_FAILURE() << "no picture of page " << i + 1 << " of " << pdf;
        pages.push_back(img.convertToFormat(QImage::Format_RGB32));
    }
    return pages;
}

} // namespace vcltest
