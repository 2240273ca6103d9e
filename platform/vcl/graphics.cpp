#include "platform/vcl/graphics.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <cstdint>
#include <cstdlib>

#include "platform/vcl/graphics_raster.h"
#include "platform/vcl/qt_glue.h"

// A high byte of 0x80 marks a system colour, and the low byte then picks it from a fixed table.
// clBtnFace, 0x8000000F, gives 0xF0F0F0, as does an index not listed.
int ColorToRGB(TColor c)
{
    if ((unsigned(c) & 0xFF000000u) == 0x80000000u) {
        switch (unsigned(c) & 0xFF) {
        case 0x05: return 0xFFFFFF;              // window
        case 0x08: case 0x12: case 0x01: return 0x000000;
        case 0x0B: return RGB(0xF4, 0xF7, 0xFC); // inactive border
        case 0x0D: return RGB(0x00, 0x78, 0xD7); // highlight
        case 0x0E: return 0xFFFFFF;
        case 0x10: return RGB(0xA0, 0xA0, 0xA0);
        case 0x11: return RGB(0x6D, 0x6D, 0x6D); // grey text
        case 0x18: return RGB(0xFF, 0xFF, 0xE1);
        case 0x00: return RGB(0xC8, 0xC8, 0xC8);
        case 0x0F: default: return RGB(0xF0, 0xF0, 0xF0); // button face
        }
    }
    // Tested before the mask below, which would turn clDefault, 0x20000000, into black.
    if (c == clNone || c == clDefault)
        return 0xFFFFFF;
    return c & 0xFFFFFF;
}

QFont QtFont(const TFont& f, int dpi)
{
    QFont q(FontFamily(f.Name));
    // Sized in pixels, so the dpi passed in decides the size and not Qt's idea of the screen. Qt
    // rejects a pixel size of zero, hence the floor of 1.
    q.setPixelSize(std::max(1, f.PixelHeight(dpi)));
    TFontStyles st = f.Style;
    q.setBold(st.Contains(fsBold));
    q.setItalic(st.Contains(fsItalic));
    q.setUnderline(st.Contains(fsUnderline));
    q.setStrikeOut(st.Contains(fsStrikeOut));
    q.setStyleStrategy(QFont::PreferDefault);
    return q;
}

QString FontFamily(const AnsiString& name)
{
    // Names are compared in upper case. Pos counts from 1 and gives 0 for no match, so Courier and
    // Times must start the name while MONO may stand anywhere in it.
    AnsiString n = AnsiUpperCase(name);
    if (n.Pos("COURIER") == 1 || n.Pos("MONO") > 0 || n == "FIXEDSYS" || n == "TERMINAL")
        return QStringLiteral("Liberation Mono");
    if (n.Pos("TIMES") == 1)
        return QStringLiteral("Liberation Serif");
    return QStringLiteral("Liberation Sans");
}

TShiftState ShiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b)
{
    TShiftState s;
    if (m & Qt::ShiftModifier) s << ssShift;
    if (m & Qt::ControlModifier) s << ssCtrl;
    if (m & Qt::AltModifier) s << ssAlt;
    if (b & Qt::LeftButton) s << ssLeft;
    if (b & Qt::RightButton) s << ssRight;
    if (b & Qt::MiddleButton) s << ssMiddle;
    return s;
}

// ---- TFont -----------------------------------------------------------------

TFont::TFont()
    : Name([this] { return name_; }, [this](const AnsiString& v) { name_ = v; Changed(); }),
      Size([this] { return size_; }, [this](const int& v) { size_ = v; Changed(); }),
      Height([this] { return -MulDiv(size_, 96, 72); },
             [this](const int& v) { size_ = MulDiv(std::abs(v), 72, 96); Changed(); }),
      Color([this] { return color_; }, [this](const TColor& v) { color_ = v; Changed(); }),
      Style([this] { return style_; }, [this](const TFontStyles& v) { style_ = v; Changed(); })
{
}

// Copies the fields directly and not through the properties, so OnChange fires once and not four
// times. The handler itself is not copied.
void TFont::Assign(const TFont& o)
{
    name_ = o.name_;
    size_ = o.size_;
    color_ = o.color_;
    style_ = o.style_;
    Changed();
}

// MulDiv rounds to the nearest: 8 points are 11 pixels at 96 dpi (10.67) and 33 at 300 dpi
// (33.33).
int TFont::PixelHeight(int dpi) const { return std::abs(MulDiv(size_, dpi, 72)); }

// ---- TCanvas -----------------------------------------------------------------

TCanvas::TCanvas() : Pen(new TPen), Brush(new TBrush), Font(new TFont) {}

TCanvas::~TCanvas()
{
    Flush();
    delete Pen;
    delete Brush;
    delete Font;
}

void TCanvas::BindImage(QImage* image)
{
    // The open painter belongs to the previous image; Begin would go on returning it if it were
    // kept.
    Flush();
    image_ = image;
    external_ = nullptr;
    dpi_ = 96;
}

// The painter stays the caller's: it is never ended or deleted here, and it must stay alive until
// the canvas is unbound or bound again.
void TCanvas::BindPainter(QPainter* p, int dpi)
{
    Flush();
    external_ = p;
    image_ = nullptr;
    dpi_ = dpi;
}

// Afterwards Begin returns null and drawing paints nothing. The resolution is kept, so TextExtent
// still measures at the last one bound.
void TCanvas::Unbind()
{
    Flush();
    external_ = nullptr;
    image_ = nullptr;
}

// Harmless when no painter is open. Begin makes a new one on demand, and the dash position
// survives because it is kept in the canvas, not in the painter.
void TCanvas::Flush()
{
    if (own_) {
        own_->end();
        own_.reset();
    }
}

// A painter bound from outside comes first; otherwise one is opened on the image at first use and
// kept. The result is null when there is nothing to draw on, so callers must test it.
QPainter* TCanvas::Begin()
{
    if (external_)
        return external_;
    if (!image_ || image_->isNull())
        return nullptr;
    if (!own_) {
        own_ = std::make_unique<QPainter>(image_);
        own_->setRenderHint(QPainter::Antialiasing, false);
    }
    return own_.get();
}

// Drawing calls make this their last step: a listener that reads the image flushes the canvas,
// which destroys the painter the call was using.
void TCanvas::Done()
{
    if (OnChanged)
        OnChanged();
}

namespace {

// The pixels in one colour, as few rectangles as the shape allows, each its
// own fill (a printer renders a lone rectangle to its device pixels exactly;
// several in one fill each take a pixel more on their edges); then the
// printer quads that stand for long slanted runs of rows.
void Paint(QPainter* p, const vcl::raster::Coverage& c, TColor colour,
           const std::vector<vcl::raster::PrinterQuad>& quads = {})
{
    if (c.Empty() && quads.empty())
        return;
    p->setPen(Qt::NoPen);
    p->setBrush(QCol(colour));
    for (const TRect& r : c.Rects())
        p->drawRect(QRectOf(r));
    for (const auto& q : quads) {
        const QPointF corners[] = {{q.x[0], q.y[0]}, {q.x[1], q.y[1]}, {q.x[2], q.y[2]}, {q.x[3], q.y[3]}};
        p->drawPolygon(corners, 4);
    }
}

// Whether the painter makes PDF, where a shape lights every pixel it touches.
bool OnPdf(QPainter* p) { return p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Pdf; }

// An empty box paints nothing; a printer would make it a hairline.
void Fill(QPainter* p, const QRect& r, TColor colour)
{
    if (r.width() != 0 && r.height() != 0)
        p->fillRect(r, QCol(colour));
}

} // namespace

// The pen along the points: one-pixel pens pixel by pixel with their dash
// pattern, wider ones as a round-ended solid stroke whatever their style.
void TCanvas::StrokePath(QPainter* p, const TPoint* pts, int count, bool closed)
{
    TPenStyle st = Pen->Style;
    if (st == psClear || count < 2)
        return;
    vcl::raster::Coverage on, off;
    std::vector<vcl::raster::PrinterQuad> quads;
    if (Pen->Width > 1) {
        vcl::raster::WideStroke(on, pts, count, closed, Pen->Width, OnPdf(p) ? &quads : nullptr);
    } else {
        const std::vector<int> dash = vcl::raster::DashPattern(st);
        int period = 0;
        for (int d : dash)
            period += d;
        auto plot = [&](int x, int y) {
            bool lit = true;
            if (period > 0) {
                int k = dashStep_ % period;
                for (std::size_t i = 0; i < dash.size(); k -= dash[i], ++i)
                    if (k < dash[i]) {
                        lit = i % 2 == 0;
                        break;
                    }
                dashStep_ = (dashStep_ + 1) % period;
            }
            (lit ? on : off).AddPixel(x, y);
        };
        const int segments = closed ? count : count - 1;
        for (int i = 0; i < segments; ++i) {
            const TPoint& a = pts[i];
            const TPoint& b = pts[(i + 1) % count];
            vcl::raster::LinePixels(a.x, a.y, b.x, b.y, plot);
        }
    }
    if (TBrushStyle(Brush->Style) == bsSolid)
        Paint(p, off, Brush->Color);
    Paint(p, on, Pen->Color, quads);
}

void TCanvas::MoveTo(int x, int y)
{
    PenPos = TPoint(x, y);
    dashStep_ = 0;
}

void TCanvas::LineTo(int x, int y)
{
    if (QPainter* p = Begin()) {
        TPoint pts[] = {PenPos, TPoint(x, y)};
        StrokePath(p, pts, 2, false);
    }
    // The position moves on even when there is no device to draw on, so the next line still starts
    // here.
    PenPos = TPoint(x, y);
    Done();
}

// Works from its own points only: PenPos is neither read nor moved, and the dash pattern starts
// afresh.
void TCanvas::Polyline(const TPoint* pts, int count)
{
    QPainter* p = Begin();
    if (!p || count <= 0)
        return;
    dashStep_ = 0;
    StrokePath(p, pts, count, false);
    Done();
}

void TCanvas::Polygon(const TPoint* pts, int count)
{
    QPainter* p = Begin();
    if (!p || count <= 0)
        return;
    if (TBrushStyle(Brush->Style) != bsClear) {
        vcl::raster::Coverage inside;
        std::vector<vcl::raster::PrinterQuad> quads;
        vcl::raster::FillPolygon(inside, pts, count, OnPdf(p) ? &quads : nullptr);
        Paint(p, inside, Brush->Color, quads);
    }
    dashStep_ = 0;
    StrokePath(p, pts, count, true);
    Done();
}

void TCanvas::Rectangle(int l, int t, int r, int b)
{
    QPainter* p = Begin();
    if (!p)
        return;
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    const bool pen = TPenStyle(Pen->Style) != psClear;
    // Without a pen the fill stops one pixel sooner on the right and bottom.
    const int fr = pen ? r : r - 1, fb = pen ? b : b - 1;
    if (TBrushStyle(Brush->Style) != bsClear && fr > l && fb > t)
        Fill(p, QRect(l, t, fr - l, fb - t), Brush->Color);
    if (pen && r > l && b > t) {
        // The outline runs on the rectangle's own edge pixels: l..r-1, t..b-1.
        TPoint edge[] = {{l, t}, {r - 1, t}, {r - 1, b - 1}, {l, b - 1}};
        dashStep_ = 0;
        if (Pen->Width <= 1 && (r - l == 1 || b - t == 1))
            Fill(p, QRect(l, t, r - l, b - t), Pen->Color);
        else
            StrokePath(p, edge, 4, true);
    }
    Done();
}

// A box with elliptic corners of radii rx, ry: filled with the brush, its
// rim pixels in the pen's colour; without a pen one pixel smaller.
void TCanvas::RoundBox(int l, int t, int r, int b, double rx, double ry)
{
    QPainter* p = Begin();
    if (!p)
        return;
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    const bool pen = TPenStyle(Pen->Style) != psClear;
    const bool wide = pen && Pen->Width > 1;
    vcl::raster::Coverage inside, rim, wideRim;
    vcl::raster::FillRoundBox(inside, rim, l, t, pen ? r : r - 1, pen ? b : b - 1, rx, ry);
    if (wide)
        vcl::raster::WideRoundBoxRim(wideRim, l, t, r, b, rx, ry, Pen->Width);
    if (TBrushStyle(Brush->Style) != bsClear)
        Paint(p, inside, Brush->Color);
    if (pen)
        Paint(p, wide ? wideRim : rim, Pen->Color);
    Done();
}

// The last two arguments are the full width and height of the corner ellipse, so 10 and 6 mean
// radii of 5 and 3. Radii larger than half the box are cut to that half.
void TCanvas::RoundRect(int l, int t, int r, int b, int w, int h)
{
    RoundBox(l, t, r, b, w / 2.0, h / 2.0);
}

// An ellipse is the box whose radii are half its sides, which leaves no straight edge. The radii
// need abs because RoundBox puts the corners in order only later.
void TCanvas::Ellipse(int l, int t, int r, int b)
{
    RoundBox(l, t, r, b, std::abs(r - l) / 2.0, std::abs(b - t) / 2.0);
}

void TCanvas::FillRect(const TRect& r)
{
    QPainter* p = Begin();
    if (!p)
        return;
    if (TBrushStyle(Brush->Style) != bsClear)
        Fill(p, QRectOf(r), Brush->Color);
    Done();
}

void TCanvas::TextOut(int x, int y, const AnsiString& text)
{
    QPainter* p = Begin();
    if (!p)
        return;
    QFont f = QtFont(*Font, dpi_);
    QFontMetrics fm(f, p->device());
    QString s = QStr(text);
    int w = fm.horizontalAdvance(s);
    if (TBrushStyle(Brush->Style) != bsClear)
        Fill(p, QRect(x, y, w, fm.height()), Brush->Color);
    p->setFont(f);
    p->setPen(QCol(Font->Color));
    p->drawText(x, y + fm.ascent(), s);
    PenPos = TPoint(x + w, y);
    Done();
}

void TCanvas::TextRect(const TRect& r, int x, int y, const AnsiString& text)
{
    QPainter* p = Begin();
    if (!p)
        return;
    QFont f = QtFont(*Font, dpi_);
    QFontMetrics fm(f, p->device());
    if (TBrushStyle(Brush->Style) != bsClear)
        Fill(p, QRectOf(r), Brush->Color);
    p->save();
    p->setClipRect(QRectOf(r));
    p->setFont(f);
    p->setPen(QCol(Font->Color));
    p->drawText(x, y + fm.ascent(), QStr(text));
    p->restore();
    Done();
}

TPoint TCanvas::TextExtent(const AnsiString& text)
{
    QFont f = QtFont(*Font, dpi_);
    QPainter* p = Begin();
    // Without a device the font is still measured, with Qt's default metrics, so sizes can be
    // asked for before binding.
    QFontMetrics fm = p ? QFontMetrics(f, p->device()) : QFontMetrics(f);
    return TPoint(fm.horizontalAdvance(QStr(text)), fm.height());
}

int TCanvas::TextWidth(const AnsiString& text) { return TextExtent(text).x; }
int TCanvas::TextHeight(const AnsiString& text) { return TextExtent(text).y; }

void TCanvas::StretchDraw(const TRect& r, TGraphic* g)
{
    QPainter* p = Begin();
    if (!p || !g || g->Empty())
        return;
    // Smooths the scaled image; the hint is switched off again because the same painter serves
    // later calls.
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p->drawImage(QRectOf(r), g->Image());
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    Done();
}

void TCanvas::Draw(int x, int y, TGraphic* g)
{
    QPainter* p = Begin();
    if (!p || !g || g->Empty())
        return;
    // Image() flushes the graphic's own canvas first, so what was drawn there is included.
    p->drawImage(QPoint(x, y), g->Image());
    Done();
}

// Reads only from a bound image: with an outside painter, or for a point beyond the edges, the
// answer is clNone. The flush ends the open painter before the pixel is read.
TColor TCanvas::GetPixel(int x, int y)
{
    Flush();
    if (!image_ || !image_->valid(x, y))
        return clNone;
    return TCol(QColor(image_->pixel(x, y)));
}

void TCanvas::SetPixel(int x, int y, TColor c)
{
    QPainter* p = Begin();
    if (!p)
        return;
    p->fillRect(QRect(x, y, 1, 1), QCol(c));
    Done();
}

// ---- TGraphic, TBitmap, TPicture ------------------------------------------------

TGraphic::TGraphic()
    : Width([this] { return image_->width(); }, [this](const int& v) { SetSize(v, image_->height()); }),
      Height([this] { return image_->height(); }, [this](const int& v) { SetSize(image_->width(), v); }),
      image_(std::make_unique<QImage>())
{
}

// Defined here because the header only declares QImage, and destroying the unique_ptr needs the
// full type.
TGraphic::~TGraphic() = default;

bool TGraphic::Empty() const { return image_->isNull() || image_->width() == 0 || image_->height() == 0; }

// An unchanged size returns without a notice. Going from 10 by 10 to 20 by 5 keeps the top five
// rows and leaves columns 10 to 19 white; a width or height of zero or less gives an empty image.
void TGraphic::SetSize(int w, int h)
{
    BeforeChange();
    if (w == image_->width() && h == image_->height())
        return;
    QImage n;
    if (w > 0 && h > 0) {
        n = QImage(w, h, QImage::Format_RGB32);
        n.fill(Qt::white);
        if (!image_->isNull()) {
            // Scoped so that this painter has ended before the new image is copied over the old
            // one.
            QPainter p(&n);
            p.drawImage(0, 0, *image_);
        }
    }
    *image_ = n;
    ImageChanged();
}

// Everything loaded becomes one of two 32-bit formats, because a QPainter cannot draw on palette
// images.
static QImage Normalised(const QImage& img)
{
    return img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// Qt reads the 40-byte bitmap header and the V4 and V5 ones, not the 52- and
// 56-byte ones, which are the 40-byte header with its colour masks inside: the
// same file with the masks after a 40-byte header, as Qt reads it.
static QByteArray BmpWithPlainHeader(QByteArray b)
{
    // Reads a little-endian number. Each byte passes through uint8_t because a signed char above
    // 127 would spread its sign into the higher bytes.
    auto u32 = [&b](int at) {
        return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
    };
    auto put32 = [&b](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    // 54 bytes are the 14-byte file header plus the 40-byte bitmap header, which cover every field
    // read below.
    if (b.size() < 54 || !b.startsWith("BM"))
        return b;
    const std::uint32_t header = u32(14);
    if ((header != 52 && header != 56) || b.size() < qsizetype(14 + header))
        return b;
    // With bit fields the three colour masks, 12 bytes, stay. A 56-byte header then drops 56 - 40
    // - 12 = 4 bytes, and a 52-byte one drops none.
    const std::uint32_t masks = u32(30) == 3 ? 12 : 0; // BI_BITFIELDS
    const std::uint32_t dropped = header - 40 - masks;
    // Pixel data said to begin inside the header cannot be shifted consistently, so such a file is
    // returned as it came.
    if (u32(10) < 14 + header)
        return b;
    // File size and pixel offset shrink by the bytes removed: with 4 dropped, pixels at 70 move to
    // 66.
    put32(2, u32(2) - dropped);
    put32(10, u32(10) - dropped);
    put32(14, 40);
    b.remove(14 + 40 + qsizetype(masks), qsizetype(dropped));
    return b;
}

void TGraphic::LoadFromFile(const std::string& path)
{
    QImage img;
    QFile f(QPath(path));
    bool loaded = false;
    // The content decides, not the extension. peek leaves the two bytes unread, so readAll still
    // returns the whole file.
    if (f.open(QIODevice::ReadOnly) && f.peek(2) == "BM")
        loaded = img.loadFromData(BmpWithPlainHeader(f.readAll()), "BMP");
    else
        loaded = img.load(QPath(path));
    // Thrown before the current image is touched, so a failed load leaves the old picture in
    // place.
    if (!loaded)
        throw EInvalidGraphic(FromUtf8("No se puede abrir la imagen \"" + path + "\""));
    BeforeChange();
    *image_ = Normalised(img);
    ImageChanged();
}

void TGraphic::LoadFromMemory(const std::string& bytes)
{
    QImage img;
    if (!img.loadFromData(BmpWithPlainHeader(QByteArray(bytes.data(), qsizetype(bytes.size())))))
        throw EInvalidGraphic("Imagen no valida");
    BeforeChange();
    *image_ = Normalised(img);
    ImageChanged();
}

void TGraphic::SaveToFile(const std::string& path) const
{
    // Ends the canvas's painter so the file holds everything drawn; the cast is needed because
    // BeforeChange is not const.
    const_cast<TGraphic*>(this)->BeforeChange();
    if (!image_->save(QPath(path)))
        throw EInvalidGraphic(FromUtf8("No se puede escribir la imagen \"" + path + "\""));
}

// Changes made through this reference raise no ImageChanged. The painter is closed only at this
// moment, and drawing on the canvas opens it again.
QImage& TGraphic::Image()
{
    BeforeChange();
    return *image_;
}

const QImage& TGraphic::Image() const
{
    const_cast<TGraphic*>(this)->BeforeChange();
    return *image_;
}

TBitmap::TBitmap() = default;
// The canvas goes first, since it may still have a painter open on the image that the base class
// owns.
TBitmap::~TBitmap() { canvas_.reset(); }

TCanvas* TBitmap::Canvas()
{
    if (!canvas_) {
        canvas_ = std::make_unique<TCanvas>();
        // The binding lasts as long as the bitmap, because resizing, loading and assigning replace
        // the contents of the QImage and not the object itself.
        canvas_->BindImage(image_.get());
        canvas_->OnChanged = [this] { if (OnChange) OnChange(); };
    }
    return canvas_.get();
}

void TBitmap::BeforeChange()
{
    if (canvas_)
        canvas_->Flush();
}

void TBitmap::ImageChanged()
{
    if (OnChange)
        OnChange();
}

void TBitmap::Assign(const TGraphic* g)
{
    BeforeChange();
    if (!g)
        *image_ = QImage();
    else
        *image_ = g->Image().copy();
    ImageChanged();
}

TPicture::TPicture()
    : Width([this] { return int(bitmap_->Width); }, [](const int&) {}),
      Height([this] { return int(bitmap_->Height); }, [](const int&) {}),
      bitmap_(std::make_unique<TBitmap>())
{
    // OnChange is looked up when the notice arrives, so it may be set later. Replacing the
    // bitmap's own handler would cut the picture off from its changes.
    bitmap_->OnChange = [this] { if (OnChange) OnChange(); };
}

TPicture::~TPicture() = default;

void TPicture::LoadFromFile(const std::string& path) { bitmap_->LoadFromFile(path); }
void TPicture::Assign(const TGraphic* g) { bitmap_->Assign(g); }
