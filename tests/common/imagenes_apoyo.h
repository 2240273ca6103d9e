#pragma once
// Whether a picture shows something: its pixels a person sees (not see-through).
#include <QImage>

#include "platform/vcl/graphics.h"
#include "platform/vcl/imglist.h"

namespace imagenestest {

inline int Visibles(const TGraphic& g)
{
    const QImage i = g.Image().convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            n += qAlpha(i.pixel(x, y)) > 128;
    return n;
}

// Picture i of the list, or an empty one.
inline QImage DeLista(const TImageList* lista, int i)
{
    TBitmap b;
    return lista->GetBitmap(i, &b) ? b.Image().convertToFormat(QImage::Format_ARGB32) : QImage();
}

inline int Visibles(const QImage& i)
{
    TBitmap b;
    b.Image() = i;
    return Visibles(b);
}

} // namespace imagenestest
