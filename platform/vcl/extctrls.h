#pragma once
// Panels, shapes, images, timers and radio groups.
#include "platform/vcl/controls.h"
#include "platform/vcl/stdctrls.h"

class QTimer;

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* AOwner);
    Property<TPanelBevel> BevelInner;
    Property<TPanelBevel> BevelOuter;
    Property<int> BevelWidth{1};
    Property<TBorderStyle> BorderStyle;
    Property<TAlignment> Alignment;
protected:
    void SetCaption(const AnsiString& s) override;
    void ApplyFont() override;
    bool PassiveMouse() const override { return true; }
private:
    friend struct PanelPainter;
    TPanelBevel inner_ = bvNone, outer_ = bvRaised;
};

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TControl {
public:
    explicit TShape(TComponent* AOwner);
    ~TShape() override;
    Property<TShapeType> Shape;
    TPen* const Pen;
    TBrush* const Brush;
    // Library side.
    void PaintOn(QWidget* w);
protected:
    bool PassiveMouse() const override { return true; }
private:
    TShapeType shape_ = stRectangle;
};

// Shows a picture; its Canvas draws on the picture's bitmap (made at the
// image's size on first use).
class TImage : public TControl {
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;
    TPicture* const Picture;
    TCanvas* Canvas();
    Property<bool> Stretch;
    Property<bool> Center;
    Property<bool> Proportional;
    Property<bool> AutoSize;
    // With Transparent set, the bitmap's bottom-left colour is see-through;
    // a picture with an alpha channel is see-through as it is.

    // Library side.
    void PaintOn(QWidget* w);
protected:
    bool PassiveMouse() const override { return true; }
private:
    void PictureChanged();
    bool stretch_ = false, center_ = false, proportional_ = false, autoSize_ = false;
};

// Setting Enabled (to true) or Interval restarts the count.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;
    Property<bool> Enabled;
    Property<int> Interval;
    TNotifyEvent OnTimer;
    // Library side.
    void Fire();
private:
    void Update();
    QTimer* timer_;
    bool enabled_ = true;
    int interval_ = 1000;
};

// Setting ItemIndex in code fires OnClick when it changes.
class TRadioGroup : public TWinControl {
public:
    explicit TRadioGroup(TComponent* AOwner);
    ~TRadioGroup() override;
    TStrings* const Items;
    Property<int> ItemIndex;
    Property<int> Columns{1};
    // Library side.
    void ItemsChanged();
protected:
    bool ClickOnMouseUp() const override { return false; }
    void SetCaption(const AnsiString& s) override;
    void BoundsChanged() override { ItemsChanged(); }
private:
    int itemIndex_ = -1;
};
