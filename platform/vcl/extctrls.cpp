/*
 * Implements panels, shapes, images, timers and radio groups on Qt widgets. Property setters store
 * the value in a private field and then repaint, resize, restart or rebuild, so painting reads
 * only stored state. Panels, shapes and images have no native look: their widget's paint event
 * calls back into the control. Timer ticks and the user's radio clicks run through
 * TApplication::Guard, so an exception in a handler does not travel into Qt's event loop.
 */
#include "platform/vcl/extctrls.h"

#include <QGroupBox>
#include <QPainter>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

#include "platform/vcl/forms.h"
#include "platform/vcl/qt_glue.h"

namespace {

// A widget painted by its control.
template <class C>
class PaintedWidget : public QWidget {
public:
    explicit PaintedWidget(C* c) : c_(c) {}
    // After this a late paint event draws nothing. The control's destructor calls it first,
    // because the widget outlives the members that PaintOn reads.
    void Detach() { c_ = nullptr; }
protected:
    void paintEvent(QPaintEvent*) override
    {
        if (c_)
            c_->PaintOn(this);
    }
private:
    C* c_;
};

// Draws a one-pixel frame just inside r, lit from the top left; bvLowered swaps the two colours.
// QRect's right() and bottom() are the last pixels inside, so nothing falls outside r.
void Bevel(QPainter& p, QRect r, TPanelBevel b)
{
    if (b == bvNone || b == bvSpace)
        return;
    QColor light(255, 255, 255), dark(160, 160, 160);
    if (b == bvLowered)
        std::swap(light, dark);
    p.setPen(light);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(dark);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

} // namespace

// ---- TPanel -------------------------------------------------------------------

struct PanelPainter {
    static void Paint(TPanel* panel, QWidget* w)
    {
        QPainter p(w);
        p.fillRect(w->rect(), QCol(panel->Color));
        QRect r = w->rect();
        Bevel(p, r, panel->outer_);
        // An outer bvSpace draws nothing but still takes its pixel: in a 185 by 41 panel the inner
        // bevel gets 183 by 39.
        if (panel->outer_ != bvNone)
            r.adjust(1, 1, -1, -1);
        Bevel(p, r, panel->inner_);
        if (!AnsiString(panel->Caption).IsEmpty()) {
            p.setFont(QtFont(*panel->Font));
            p.setPen(QCol(panel->Font->Color));
            TAlignment a = panel->Alignment;
            int flags = Qt::AlignVCenter | (a == taLeftJustify ? Qt::AlignLeft : a == taRightJustify ? Qt::AlignRight : Qt::AlignHCenter);
            p.drawText(w->rect().adjusted(2, 0, -2, 0), flags, QStr(panel->Caption));
        }
    }
};

namespace {
class PanelWidget : public QWidget {
public:
    explicit PanelWidget(TPanel* p) : p_(p) {}
protected:
    void paintEvent(QPaintEvent*) override { PanelPainter::Paint(p_, this); }
private:
    TPanel* p_;
};
} // namespace

TPanel::TPanel(TComponent* AOwner)
    : TWinControl(AOwner),
      BevelInner([this] { return inner_; }, [this](const TPanelBevel& v) { inner_ = v; Invalidate(); }),
      BevelOuter([this] { return outer_; }, [this](const TPanelBevel& v) { outer_ = v; Invalidate(); }),
      BorderStyle(bsNone),
      Alignment(taCenter)
{
    color_ = clBtnFace;
    parentColor_ = false;
    width_ = 185;
    height_ = 41;
    SetWidget(new PanelWidget(this));
}

void TPanel::SetCaption(const AnsiString& s)
{
    caption_ = s;
    Invalidate();
}

// The caption is drawn by hand with Font at paint time, so a new font shows only after a repaint.
void TPanel::ApplyFont()
{
    TControl::ApplyFont();
    Invalidate();
}

// ---- TShape -------------------------------------------------------------------

TShape::TShape(TComponent* AOwner)
    : TControl(AOwner),
      Shape([this] { return shape_; }, [this](const TShapeType& v) { shape_ = v; Invalidate(); }),
      Pen(new TPen),
      Brush(new TBrush)
{
    width_ = 65;
    height_ = 65;
    SetWidget(new PaintedWidget<TShape>(this));
}

TShape::~TShape()
{
    // Detach comes before the deletes, since PaintOn reads Pen and Brush.
    static_cast<PaintedWidget<TShape>*>(Widget())->Detach();
    delete Pen;
    delete Brush;
}

// The figure inside the control, inset by half the pen as the platform draws it.
void TShape::PaintOn(QWidget* w)
{
    // The figure is drawn on a transparent image first, so what lies behind the control stays
    // visible around it.
    QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    TCanvas c;
    c.BindImage(&img);
    c.Pen->Color = Pen->Color;
    c.Pen->Width = Pen->Width;
    c.Pen->Style = Pen->Style;
    c.Brush->Color = Brush->Color;
    c.Brush->Style = Brush->Style;
    // For width_ 65, a pen of 1 gives 0 to 65 and a pen of 3 gives 1 to 64. A clear pen counts as
    // 0, and the decrement below cancels the + 1, giving 0 to 65 again.
    int pw = TPenStyle(Pen->Style) == psClear ? 0 : int(Pen->Width);
    int x = pw / 2, y = pw / 2;
    int wd = width_ - pw + 1, ht = height_ - pw + 1;
    if (pw == 0) {
        --wd;
        --ht;
    }
    // The square kinds use the shorter side and are centred: 65 by 41 with a pen of 1 gives a side
    // of 41 at x = 12.
    if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
        int s = std::min(wd, ht);
        x += (wd - s) / 2;
        y += (ht - s) / 2;
        wd = ht = s;
    }
    int s = std::min(wd, ht);
    switch (shape_) {
    case stRoundRect: case stRoundSquare: c.RoundRect(x, y, x + wd, y + ht, s / 4, s / 4); break;
    case stEllipse: case stCircle: c.Ellipse(x, y, x + wd, y + ht); break;
    default: c.Rectangle(x, y, x + wd, y + ht); break;
    }
    c.Unbind();
    QPainter p(w);
    p.drawImage(0, 0, img);
}

// ---- TImage -------------------------------------------------------------------

TImage::TImage(TComponent* AOwner)
    : TControl(AOwner),
      Picture(new TPicture),
      Stretch([this] { return stretch_; }, [this](const bool& v) { stretch_ = v; Invalidate(); }),
      Center([this] { return center_; }, [this](const bool& v) { center_ = v; Invalidate(); }),
      Proportional([this] { return proportional_; }, [this](const bool& v) { proportional_ = v; Invalidate(); }),
      AutoSize([this] { return autoSize_; }, [this](const bool& v) { autoSize_ = v; PictureChanged(); })
{
    width_ = 105;
    height_ = 105;
    Picture->OnChange = [this] { PictureChanged(); };
    SetWidget(new PaintedWidget<TImage>(this));
}

TImage::~TImage()
{
    static_cast<PaintedWidget<TImage>*>(Widget())->Detach();
    delete Picture;
}

// An empty bitmap gets the control's size, at least 1 by 1 so that there is something to draw on.
// A filled one is returned as it is, whatever size the control has now.
TCanvas* TImage::Canvas()
{
    TBitmap* b = Picture->Bitmap();
    if (b->Empty())
        b->SetSize(std::max(1, width_), std::max(1, height_));
    return b->Canvas();
}

void TImage::PictureChanged()
{
    // An empty picture leaves the bounds alone, so clearing it does not collapse the control.
    if (autoSize_ && !Picture->Bitmap()->Empty())
        SetBounds(left_, top_, Picture->Width, Picture->Height);
    Invalidate();
}

void TImage::PaintOn(QWidget* w)
{
    TBitmap* b = Picture->Bitmap();
    if (b->Empty())
        return;
    const QImage& src = b->Image();
    QImage img = src;
    if (transparent_ && !src.hasAlphaChannel()) {
        // The bottom-left pixel's colour is see-through.
        QRgb key = src.pixel(0, src.height() - 1);
        // The conversion gives 32-bit pixels that can be read as QRgb, and a copy, so the
        // picture's own bitmap stays unchanged.
        img = src.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                    line[x] = 0;
        }
    }
    QPainter p(w);
    QRect target(0, 0, img.width(), img.height());
    if (stretch_) {
        target = w->rect();
        // Proportional counts only together with Stretch: a 200 by 100 picture in a 100 by 100
        // control is drawn at 100 by 50.
        if (proportional_) {
            QSize s = img.size().scaled(w->size(), Qt::KeepAspectRatio);
            target = QRect(QPoint(0, 0), s);
        }
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    }
    if (center_)
        target.moveCenter(w->rect().center());
    p.drawImage(target, img);
}

// ---- TTimer -------------------------------------------------------------------

TTimer::TTimer(TComponent* AOwner)
    : TComponent(AOwner),
      Enabled([this] { return enabled_; }, [this](const bool& v) { enabled_ = v; Update(); }),
      Interval([this] { return interval_; }, [this](const int& v) { interval_ = v; Update(); }),
      timer_(new QTimer)
{
    // The timer is also the connection's context, so deleting it in the destructor ends the
    // callbacks.
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { Fire(); });
    Update();
}

TTimer::~TTimer() { delete timer_; }

// Every change restarts the count.
void TTimer::Update()
{
    timer_->stop();
    // With an interval of zero or less the timer stays stopped, though Enabled still reads true.
    if (enabled_ && interval_ > 0)
        timer_->start(interval_);
}

void TTimer::Fire()
{
    if (OnTimer)
        TApplication::Guard([this] { OnTimer(this); });
}

// ---- TRadioGroup ----------------------------------------------------------------


TRadioGroup::TRadioGroup(TComponent* AOwner)
    : TWinControl(AOwner),
      Items(new TOwnedStrings([this] { ItemsChanged(); })),
      ItemIndex([this] { return itemIndex_; }, [this](const int& v) {
          int n = Items->Count();
          // An index outside the list means no selection: 5 with three items becomes -1.
          int nv = (v < 0 || v >= n) ? -1 : v;
          if (nv == itemIndex_)
              return;
          itemIndex_ = nv;
          auto buttons = Widget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
          for (int i = 0; i < int(buttons.size()); ++i) {
              // Signals are blocked so that only the Click below reports the change.
              // Auto-exclusive is off meanwhile because Qt refuses to uncheck the checked button
              // of an exclusive group, which -1 needs.
              QSignalBlocker b(buttons[i]);
              buttons[i]->setAutoExclusive(false);
              buttons[i]->setChecked(i == nv);
              buttons[i]->setAutoExclusive(true);
          }
          Click();
      })
{
    width_ = 185;
    height_ = 105;
    SetWidget(new QGroupBox);
}

TRadioGroup::~TRadioGroup() { delete Items; }

void TRadioGroup::SetCaption(const AnsiString& s)
{
    caption_ = s;
    static_cast<QGroupBox*>(Widget())->setTitle(QStr(s));
}

// Rebuilds all the buttons after a change of items or bounds. A selection past the new end becomes
// -1 without a Click.
void TRadioGroup::ItemsChanged()
{
    QWidget* g = Widget();
    if (!g)
        return;
    qDeleteAll(g->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly));
    int n = Items->Count();
    if (itemIndex_ >= n)
        itemIndex_ = -1;
    int cols = std::max(1, int(Columns));
    // Rows are rounded up and filled column by column. Five items in two columns at 185 by 105
    // give 3 rows, rowH 28 and colW 84, so item 3 starts the second column at x = 92, y = 16.
    int rows = (n + cols - 1) / cols;
    int topMargin = 16;
    int rowH = rows > 0 ? std::max(17, (height_ - topMargin - 4) / rows) : 17;
    int colW = (width_ - 16) / cols;
    for (int i = 0; i < n; ++i) {
        auto* r = new QRadioButton(QStr(Items->Get(i)), g);
        r->setFont(QtFont(*Font));
        r->setGeometry(8 + (i / std::max(1, rows)) * colW, topMargin + (i % std::max(1, rows)) * rowH, colW, 17);
        r->setChecked(i == itemIndex_);
        QObject::connect(r, &QRadioButton::clicked, r, [this, i](bool on) {
            if (!on || i == itemIndex_)
                return;
            // The index is stored before Click, so the handler already reads the new ItemIndex.
            itemIndex_ = i;
            TApplication::Guard([this] { Click(); });
        });
        r->show();
    }
}
