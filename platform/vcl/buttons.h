#pragma once
// Buttons with a glyph.
#include "platform/vcl/stdctrls.h"

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* AOwner);
    ~TBitBtn() override;
    // With NumGlyphs 2 the glyph holds the normal and the disabled picture side by side.
    TBitmap* const Glyph;
    Property<int> NumGlyphs;
    Property<int> Spacing{4};
    Property<int> Margin{-1};
    Property<TButtonLayout> Layout{blGlyphLeft};
    Property<TBitBtnKind> Kind{bkCustom};
    // Library side.
    void GlyphChanged();
private:
    int numGlyphs_ = 1;
};
