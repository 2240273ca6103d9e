#pragma once
// Colours, fonts, pens, brushes, the canvas with the platform's drawing rules,
// bitmaps and pictures.
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/classes.h"
#include "platform/vcl/sysutils.h"

class QPainter;
class QImage;
class QPaintDevice;

// 0x00BBGGRR; the system colours carry the platform's high-byte marks.
using TColor = int;
enum : int {
    clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
    clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
    clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
    clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
    clScrollBar = int(0x80000000), clBackground = int(0x80000001), clWindow = int(0x80000005),
    clWindowText = int(0x80000008), clInactiveBorder = int(0x8000000B), clBtnFace = int(0x8000000F),
    clBtnShadow = int(0x80000010), clGrayText = int(0x80000011), clBtnText = int(0x80000012),
    clHighlight = int(0x8000000D), clHighlightText = int(0x8000000E), clInfoBk = int(0x80000018),
    clNone = 0x1FFFFFFF, clDefault = 0x20000000
};
// The plain 0x00BBGGRR value of a colour (system colours resolved).
int ColorToRGB(TColor c);
inline TColor RGB(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = Set<TFontStyle>;

// Font in points at the device's resolution (96 dpi on screen: 8 pt is 11 px).
// "MS Sans Serif" and Arial map to Liberation Sans, Courier to Liberation Mono.
class TFont : public TObject {
public:
    TFont();
    Property<AnsiString> Name;
    Property<int> Size;     // points
    Property<int> Height;   // pixels at 96 dpi, negative as the platform gives it
    Property<TColor> Color;
    Property<TFontStyles> Style;
    void Assign(const TFont& other);
    // Fired on every change; the owning control applies it.
    std::function<void()> OnChange;

    int PixelHeight(int dpi) const;  // character height in device pixels
private:
    void Changed() { if (OnChange) OnChange(); }
    AnsiString name_ = "MS Sans Serif";
    int size_ = 8;
    TColor color_ = clWindowText;
    TFontStyles style_;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum TBrushStyle { bsSolid, bsClear };

class TPen : public TObject {
public:
    Property<TColor> Color{clBlack};
    Property<int> Width{1};
    Property<TPenStyle> Style{psSolid};
};

class TBrush : public TObject {
public:
    Property<TColor> Color{clWhite};
    Property<TBrushStyle> Style{bsSolid};
};

class TGraphic;
enum TCopyMode { cmSrcCopy };

// Drawing with the platform's pixel rules, in device pixels on any device:
// Rectangle and FillRect stop short of the right and bottom edges (a
// rectangle without a pen one pixel more), LineTo leaves out its end pixel,
// text is placed by the top-left corner of its cell and its background is the
// brush unless the brush is clear. One-pixel pens keep their dash pattern
// across corners and from one LineTo to the next (MoveTo starts it again);
// with a solid brush the gaps take the brush's colour. Pens wider than one
// pixel have round ends and joins, and are drawn solid whatever their style;
// a pen of width w covers c - floor(w/2) to c + floor((w-1)/2) about a line c.
class TCanvas : public TObject {
public:
    TCanvas();
    ~TCanvas() override;

    TPen* const Pen;
    TBrush* const Brush;
    TFont* const Font;
    Property<TCopyMode> CopyMode{cmSrcCopy};
    TPoint PenPos;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(const TPoint* points, int count);
    void Polyline(const std::vector<TPoint>& points) { Polyline(points.data(), int(points.size())); }
    void Polygon(const TPoint* points, int count);
    void Polygon(const std::vector<TPoint>& points) { Polygon(points.data(), int(points.size())); }
    void Rectangle(int l, int t, int r, int b);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void RoundRect(int l, int t, int r, int b, int w, int h);
    void Ellipse(int l, int t, int r, int b);
    void FillRect(const TRect& r);
    void TextOut(int x, int y, const AnsiString& text);
    void TextRect(const TRect& r, int x, int y, const AnsiString& text);
    int TextWidth(const AnsiString& text);
    int TextHeight(const AnsiString& text);
    TPoint TextExtent(const AnsiString& text);
    void StretchDraw(const TRect& r, TGraphic* g);
    void Draw(int x, int y, TGraphic* g);
    TColor GetPixel(int x, int y);
    void SetPixel(int x, int y, TColor c);

    // Resolution the font sizes are taken at (96 on screen, the printer's own).
    int Dpi() const { return dpi_; }

    // Binding to a device, for the library's own classes.
    void BindImage(QImage* image);          // draws on the image, pixel-exact
    void BindPainter(QPainter* p, int dpi); // draws with a painter owned elsewhere
    void Unbind();
    void Flush();                            // ends the painter kept on an image
    std::function<void()> OnChanged;         // after a drawing call

private:
    QPainter* Begin();
    void Done();
    void StrokePath(QPainter* p, const TPoint* pts, int count, bool closed);
    void RoundBox(int l, int t, int r, int b, double rx, double ry);
    int dashStep_ = 0;   // where the one-pixel pen's pattern stands
    QImage* image_ = nullptr;
    QPainter* external_ = nullptr;
    std::unique_ptr<QPainter> own_;
    int dpi_ = 96;
};

class TGraphic : public TObject {
public:
    ~TGraphic() override;
    Property<int> Width;    // resizing a bitmap keeps its top-left content
    Property<int> Height;
    bool Empty() const;
    void SetSize(int w, int h);
    // Raises EInvalidGraphic when the file cannot be read as a picture.
    virtual void LoadFromFile(const std::string& path);
    void LoadFromMemory(const std::string& bytes);
    void SaveToFile(const std::string& path) const;  // by extension; raises on failure
    QImage& Image();
    const QImage& Image() const;
protected:
    TGraphic();
    virtual void BeforeChange() {}   // a canvas drawing on the image lets go
    virtual void ImageChanged() {}
    std::unique_ptr<QImage> image_;
};

class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;
    Property<bool> Transparent{false};
    TCanvas* Canvas();
    void Assign(const TGraphic* g);
    std::function<void()> OnChange;
protected:
    void BeforeChange() override;
    void ImageChanged() override;
private:
    std::unique_ptr<TCanvas> canvas_;
};

class TJPEGImage : public TGraphic {
public:
    TJPEGImage() = default;
};

// What a TImage shows: one bitmap, loaded from any picture file.
class TPicture : public TObject {
public:
    TPicture();
    ~TPicture() override;
    TBitmap* Bitmap() const { return bitmap_.get(); }
    TGraphic* Graphic() const { return bitmap_->Empty() ? nullptr : bitmap_.get(); }
    void LoadFromFile(const std::string& path);
    void Assign(const TGraphic* g);
    Property<int> Width;    // of the picture, read only
    Property<int> Height;
    std::function<void()> OnChange;
private:
    std::unique_ptr<TBitmap> bitmap_;
};
