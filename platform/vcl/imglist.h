#pragma once
// A list of pictures of one size.
#include <vector>

#include "platform/vcl/graphics.h"

class TImageList : public TComponent {
public:
    explicit TImageList(TComponent* AOwner);
    ~TImageList() override;
    Property<int> Width{16};
    Property<int> Height{16};
    Property<bool> Masked{true};
    Property<int> Count;   // read only
    // Adds a picture (scaled to the list's size when it differs); returns its index.
    int Add(const TGraphic* image);
    // Cuts a strip of pictures, each Width wide, from one file; raises EInvalidGraphic.
    void AddFromFile(const std::string& path);
    // Copies picture i into the bitmap; false when i is out of range.
    bool GetBitmap(int i, TBitmap* bmp) const;
    void Clear();
    const QImage* ImageAt(int i) const;
private:
    std::vector<QImage*> images_;
};
