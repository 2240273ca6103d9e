#pragma once
// The printer: a print job on the chosen queue, or a PDF file.
#include <memory>
#include <string>

#include "platform/vcl/graphics.h"

class QPrinter;

enum : int { LOGPIXELSX = 88, LOGPIXELSY = 90, PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111,
             PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113, HORZRES = 8, VERTRES = 10 };
enum TPrinterOrientation { poPortrait, poLandscape };

class EPrinter : public Exception {
public:
    using Exception::Exception;
};

// Canvas coordinates are device pixels of the printable area, as the
// platform's printer gives them.
class TPrinter : public TObject {
public:
    TPrinter();
    ~TPrinter() override;
    TCanvas* Canvas();
    Property<void*> Handle;        // for GetDeviceCaps
    Property<int> PageWidth;       // read only, device pixels
    Property<int> PageHeight;
    Property<int> PageNumber;      // read only
    Property<bool> Printing;       // read only
    Property<bool> Aborted;        // read only
    Property<AnsiString> Title;
    Property<TPrinterOrientation> Orientation;
    Property<int> Copies{1};
    // Raises EPrinter when the job cannot start.
    void BeginDoc();
    void NewPage();
    void EndDoc();
    void Abort();

    // Where the next job goes: a PDF file, or the named queue ("" = default queue).
    void SetOutputFile(const std::string& pdfPath);
    void SetPrinterName(const std::string& queue);
    int DeviceCaps(int index) const;
    // Library side.
    QPrinter* QtPrinter();
private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// The one printer of the program.
TPrinter* Printer();
// Device metrics of a handle (TPrinter::Handle); 0 for an unknown index.
int GetDeviceCaps(void* handle, int index);
