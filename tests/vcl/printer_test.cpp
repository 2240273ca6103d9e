// Printing to a PDF file: the text lands where the canvas put it.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/printers.h"
#include "tests/support/test_support.h"

namespace {

// Returns standard output only. The exit status is not passed on and a shell that cannot start
// gives an empty string, so callers judge by the text.
std::string Shell(const std::string& cmd)
{
    std::string out;
    if (FILE* f = popen(cmd.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        pclose(f);
    }
    return out;
}

struct Word { double xMin, yMin, xMax, yMax; };

// Word boxes of `pdftotext -bbox`, in points from the page's top-left.
bool FindWord(const std::string& html, const std::string& word, Word& w)
{
    // The word goes into the pattern unescaped, so it must hold no regex characters. The first
    // match on any page wins.
    std::regex re("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">" + word + "</word>");
    std::smatch m;
    if (!std::regex_search(html, m, re))
        return false;
    w = {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
    return true;
}

TEST(Printer, PdfHoldsTheTextWhereTheCanvasPutIt)
{
    KVR_NEEDS_PROGRAM("pdftotext");
    auto pdf = kvrtest::OutputDir("vcl") / "printer_text.pdf";
    // A file left from an earlier run must not satisfy the checks below.
    std::remove(pdf.c_str());
    TPrinter* p = Printer();
    p->SetOutputFile(pdf.string());
    p->BeginDoc();
    int dpi = GetDeviceCaps(p->Handle, LOGPIXELSY);
    ASSERT_GT(dpi, 0);
    EXPECT_GE(GetDeviceCaps(p->Handle, PHYSICALOFFSETX), 0);
    EXPECT_GT(int(p->PageWidth), 0);
    TCanvas* c = p->Canvas();
    c->Font->Name = "Arial";
    c->Font->Size = 12;
    c->Brush->Style = bsClear;
    // At 600 dpi, for example, 12 points are 12 * 600 / 72 = 100 device pixels.
    EXPECT_EQ(c->TextHeight("Informe") > MulDiv(12, dpi, 72), true) << "cell taller than the em";
    // One inch right and two inches down the printable area.
    c->TextOut(dpi, 2 * dpi, "Informe");
    c->Pen->Width = 4;
    c->MoveTo(dpi, 3 * dpi);
    c->LineTo(3 * dpi, 3 * dpi);
    p->NewPage();
    c->TextOut(dpi, dpi, "Segunda");
    EXPECT_EQ(int(p->PageNumber), 2);
    p->EndDoc();

    std::string html = Shell("pdftotext -bbox '" + pdf.string() + "' -");
    Word w{};
    ASSERT_TRUE(FindWord(html, "Informe", w)) << html;
    // The canvas counts from the printable area, pdftotext from the page's corner. An offset of
    // 100 pixels at 600 dpi is 12 points, which would put "Informe" at x = 12 + 72 = 84.
    double offX = GetDeviceCaps(p->Handle, PHYSICALOFFSETX) * 72.0 / dpi;
    double offY = GetDeviceCaps(p->Handle, PHYSICALOFFSETY) * 72.0 / dpi;
    EXPECT_NEAR(w.xMin, offX + 72, 1.5);
    EXPECT_NEAR(w.yMin, offY + 144, 2.5) << "the box starts at the cell's top";
    EXPECT_NEAR(w.yMax - w.yMin, 12 * 1.15, 2.5);
    ASSERT_TRUE(FindWord(html, "Segunda", w));
}

TEST(Printer, NotPrintingIsAnError)
{
    // A printer of its own, with no BeginDoc, so nothing done to the shared Printer() matters.
    TPrinter p;
    EXPECT_THROW(p.NewPage(), EPrinter);
    EXPECT_THROW(p.EndDoc(), EPrinter);
}

TEST(PrintDialog, GoesThroughTheSeam)
{
    TPrintDialog d(nullptr);
    vcltest::DialogScript script;
    kvrtest::TempDir dir;
    // The answers are used in order: the first Execute is cancelled, the second accepts and sends
    // the shared printer's output to a.pdf.
    script.Print(false).PrintTo((dir / "a.pdf").string());
    EXPECT_FALSE(d.Execute());
    EXPECT_TRUE(d.Execute());
    Printer()->BeginDoc();
    Printer()->Canvas()->TextOut(0, 0, "x");
    Printer()->EndDoc();
    EXPECT_TRUE(std::filesystem::exists(dir / "a.pdf"));
}

} // namespace
