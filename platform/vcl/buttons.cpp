/*
 * Turns a button's bitmap into a Qt icon. A change to the bitmap or to NumGlyphs ends in
 * GlyphChanged, which cuts the strip into equal parts and installs them as the normal and disabled
 * pictures.
 */
#include "platform/vcl/buttons.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

#include "platform/vcl/qt_glue.h"

TBitBtn::TBitBtn(TComponent* AOwner)
    : TButton(AOwner),
      Glyph(new TBitmap),
      NumGlyphs([this] { return numGlyphs_; }, [this](const int& v) { numGlyphs_ = std::max(1, v); GlyphChanged(); })
{
    Glyph->OnChange = [this] { GlyphChanged(); };
}

TBitBtn::~TBitBtn() { delete Glyph; }

namespace {
// A glyph's bottom-left colour is see-through, as on the platform's buttons.
QPixmap GlyphPart(const QImage& all, int index, int count)
{
    // A 32-pixel strip with two glyphs gives parts 16 wide, at x 0 and 16.
    int w = all.width() / std::max(1, count);
    QImage part = all.copy(index * w, 0, w, all.height()).convertToFormat(QImage::Format_ARGB32);
    // An image with its own alpha channel keeps it; the key colour is for the others.
    if (!all.hasAlphaChannel()) {
        // Each part takes the key from its own corner, so the two pictures may have different
        // backgrounds.
        QRgb key = part.pixel(0, part.height() - 1) & 0xFFFFFF;
        for (int y = 0; y < part.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
            for (int x = 0; x < part.width(); ++x)
                if ((line[x] & 0xFFFFFF) == key)
                    line[x] = 0;
        }
    }
    return QPixmap::fromImage(part);
}
} // namespace

void TBitBtn::GlyphChanged()
{
    auto* b = static_cast<QPushButton*>(Widget());
    // An emptied bitmap has to take the old icon off the button.
    if (Glyph->Empty()) {
        b->setIcon(QIcon());
        return;
    }
    const QImage& all = Glyph->Image();
    int n = numGlyphs_;
    QIcon icon;
    icon.addPixmap(GlyphPart(all, 0, n), QIcon::Normal);
    if (n >= 2)
        icon.addPixmap(GlyphPart(all, 1, n), QIcon::Disabled);
    b->setIcon(icon);
    b->setIconSize(QSize(all.width() / n, all.height()));
}
