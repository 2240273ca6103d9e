/*
 * Runs print jobs through one QPrinter, made when first needed and kept between jobs. The output
 * file or queue is chosen before BeginDoc, which opens a painter and binds the canvas to it;
 * drawing and NewPage follow, and EndDoc or Abort closes the job. A non-null painter is the mark
 * of a running job, and the methods test it to accept or refuse a call. Page measures can be asked
 * for at any time, as they come from the printer's layout.
 */
#include "platform/vcl/printers.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include "platform/vcl/qt_glue.h"

struct TPrinter::Impl {
    // Declared before painter so that it is destroyed after it: a QPainter must not outlive the
    // device it paints on.
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> painter;
    TCanvas canvas;
    int page = 0;
    bool aborted = false;
    AnsiString title;
    QPrinter* Get()
    {
        if (!printer)
            printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        return printer.get();
    }
};

TPrinter::TPrinter()
    : Handle([this] { return static_cast<void*>(this); }, [](void* const&) {}),
      PageWidth([this] { return DeviceCaps(HORZRES); }, [](const int&) {}),
      PageHeight([this] { return DeviceCaps(VERTRES); }, [](const int&) {}),
      PageNumber([this] { return d_->page; }, [](const int&) {}),
      Printing([this] { return d_->painter != nullptr; }, [](const bool&) {}),
      Aborted([this] { return d_->aborted; }, [](const bool&) {}),
      Title([this] { return d_->title; }, [this](const AnsiString& v) { d_->title = v; d_->Get()->setDocName(QStr(v)); }),
      Orientation([this] { return d_->Get()->pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait; },
                  [this](const TPrinterOrientation& o) {
                      d_->Get()->setPageOrientation(o == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
                  }),
      d_(std::make_unique<Impl>())
{
}

TPrinter::~TPrinter()
{
    if (d_->painter)
        d_->painter->end();
}

QPrinter* TPrinter::QtPrinter() { return d_->Get(); }

TCanvas* TPrinter::Canvas() { return &d_->canvas; }

void TPrinter::SetOutputFile(const std::string& pdfPath)
{
    QPrinter* p = d_->Get();
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(QPath(pdfPath));
}

void TPrinter::SetPrinterName(const std::string& queue)
{
    QPrinter* p = d_->Get();
    p->setOutputFormat(QPrinter::NativeFormat);
    // An empty name ends printing to a file, undoing an earlier SetOutputFile.
    p->setOutputFileName(QString());
    p->setPrinterName(QPath(queue));
}

void TPrinter::BeginDoc()
{
    if (d_->painter)
        throw EPrinter("Printing in progress");
    QPrinter* p = d_->Get();
    p->setCopyCount(Copies);
    // Kept in a local until begin succeeds, so a failed start leaves Printing false and BeginDoc
    // can be tried again.
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(p))
        throw EPrinter("No se puede empezar a imprimir");
    d_->painter = std::move(painter);
    d_->page = 1;
    d_->aborted = false;
    d_->canvas.BindPainter(d_->painter.get(), p->resolution());
}

void TPrinter::NewPage()
{
    if (!d_->painter)
        throw EPrinter("Printer is not currently printing");
    d_->Get()->newPage();
    // BeginDoc has already opened page 1, so the first call here makes it 2.
    ++d_->page;
}

void TPrinter::EndDoc()
{
    if (!d_->painter)
        throw EPrinter("Printer is not currently printing");
    // The canvas lets go before the painter is destroyed, or it would keep a dangling pointer.
    d_->canvas.Unbind();
    bool ok = d_->painter->end();
    // Dropped before the result is checked, so even a job that ends in an exception is closed and
    // a new one can begin.
    d_->painter.reset();
    if (!ok)
        throw EPrinter("No se pudo terminar la impresi\xF3n");
}

// Ends the job and throws away what it made.
void TPrinter::Abort()
{
    // Unlike EndDoc, a call with no job running is ignored and leaves Aborted as it was.
    if (!d_->painter)
        return;
    d_->canvas.Unbind();
    d_->painter->end();
    d_->painter.reset();
    d_->aborted = true;
    QPrinter* p = d_->Get();
    // The PDF is removed after end(), once the painter has finished writing to it.
    if (p->outputFormat() == QPrinter::PdfFormat && !p->outputFileName().isEmpty())
        QFile::remove(p->outputFileName());
}

// Sizes are in device pixels at the current resolution. If the full page is 4960 wide from 0 and
// the printable part starts at 100 and is 4760 wide, PHYSICALWIDTH is 4960, PHYSICALOFFSETX 100
// and HORZRES 4760.
int TPrinter::DeviceCaps(int index) const
{
    QPrinter* p = d_->Get();
    int dpi = p->resolution();
    QPageLayout l = p->pageLayout();
    QRect full = l.fullRectPixels(dpi);
    QRect paint = l.paintRectPixels(dpi);
    switch (index) {
    case LOGPIXELSX: case LOGPIXELSY: return dpi;
    case PHYSICALWIDTH: return full.width();
    case PHYSICALHEIGHT: return full.height();
    case PHYSICALOFFSETX: return paint.left() - full.left();
    case PHYSICALOFFSETY: return paint.top() - full.top();
    case HORZRES: return paint.width();
    case VERTRES: return paint.height();
    default: return 0;
    }
}

TPrinter* Printer()
{
    static TPrinter printer;
    return &printer;
}

int GetDeviceCaps(void* handle, int index)
{
    // The handle must be the one a TPrinter gives as Handle, which is its own address; null yields
    // 0.
    auto* p = static_cast<TPrinter*>(handle);
    return p ? p->DeviceCaps(index) : 0;
}
