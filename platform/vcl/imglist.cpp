/*
 * Keeps a list of QImage copies that it owns, filled at the end from single graphics or from
 * strips cut into pieces, and looks pictures up by index until Clear frees them.
 */
#include "platform/vcl/imglist.h"

#include <QImage>
#include <QPainter>

#include "platform/vcl/qt_glue.h"

TImageList::TImageList(TComponent* AOwner)
    : TComponent(AOwner), Count([this] { return int(images_.size()); }, [](const int&) {})
{
}

TImageList::~TImageList() { Clear(); }

void TImageList::Clear()
{
    for (QImage* i : images_)
        delete i;
    images_.clear();
}

int TImageList::Add(const TGraphic* image)
{
    QImage img = image->Image();
    if (img.width() != Width || img.height() != Height)
        img = img.scaled(Width, Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    images_.push_back(new QImage(img));
    return int(images_.size()) - 1;
}

void TImageList::AddFromFile(const std::string& path)
{
    TBitmap strip;
    strip.LoadFromFile(path);
    const QImage& all = strip.Image();
    int w = Width, h = Height;
    if (all.width() <= w) {
        Add(&strip);
        return;
    }
    // A last piece narrower than Width is dropped: with Width 16, a strip 70 wide gives pictures
    // at x = 0, 16, 32 and 48, and its last 6 columns are lost.
    for (int x = 0; x + w <= all.width(); x += w)
        images_.push_back(new QImage(all.copy(x, 0, w, std::min(h, all.height()))));
}

bool TImageList::GetBitmap(int i, TBitmap* bmp) const
{
    if (i < 0 || i >= int(images_.size()) || !bmp)
        return false;
    TBitmap tmp;
    tmp.Image() = *images_[std::size_t(i)];
    bmp->Assign(&tmp);
    return true;
}

// The list keeps ownership; the pointer dangles after Clear.
const QImage* TImageList::ImageAt(int i) const
{
    if (i < 0 || i >= int(images_.size()))
        return nullptr;
    return images_[std::size_t(i)];
}
