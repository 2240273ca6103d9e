/*
 * Draws a progress gauge as a bar with an optional percentage text. Property setters store their
 * value and request a redraw; Qt's paint event then reaches the control through the private
 * widget, which calls PaintOn. Bar and text both use PercentDone, so they agree.
 */
#include "platform/vcl/gauges.h"

#include <QPainter>
#include <QWidget>

#include "platform/vcl/qt_glue.h"

namespace {
class GaugeWidget : public QWidget {
public:
    explicit GaugeWidget(TCGauge* g) : g_(g) {}
    void Detach() { g_ = nullptr; }
protected:
    void paintEvent(QPaintEvent*) override
    {
        // After Detach the pointer is null and a late paint event draws nothing.
        if (g_)
            g_->PaintOn(this);
    }
private:
    TCGauge* g_;
};
} // namespace

TCGauge::TCGauge(TComponent* AOwner)
    : TControl(AOwner),
      MinValue([this] { return min_; }, [this](const int& v) { min_ = v; Invalidate(); }),
      MaxValue([this] { return max_; }, [this](const int& v) { max_ = v; Invalidate(); }),
      // Shown at once, as a busy handler sets it; only a change of what it shows repaints.
      Progress([this] { return progress_; }, [this](const int& v) {
          // Read before progress_ changes: with a range of 0 to 1000, going from 500 to 509 stays
          // at 50 and skips the repaint.
          const int antes = PercentDone;
          progress_ = v;
          if (PercentDone != antes)
              Repaint();
      }),
      ForeColor([this] { return fore_; }, [this](const TColor& v) { fore_ = v; Invalidate(); }),
      BackColor([this] { return back_; }, [this](const TColor& v) { back_ = v; Invalidate(); }),
      BorderStyle(bsSingle),
      // Beyond the maximum it shows full; a range of zero shows empty.
      PercentDone([this] {
          if (max_ <= min_)
              return 0;
          // Widened so that neither the differences nor the product overflow int. Division
          // truncates: 2 of 3 gives 66.
          long long p = (static_cast<long long>(progress_) - min_) * 100 / (static_cast<long long>(max_) - min_);
          return int(std::clamp<long long>(p, 0, 100));
      }, [](const int&) {})
{
    width_ = 100;
    height_ = 100;
    SetWidget(new GaugeWidget(this));
}

void TCGauge::PaintOn(QWidget* w)
{
    QPainter p(w);
    QRect r = w->rect();
    p.fillRect(r, QCol(back_));
    if (BorderStyle == bsSingle) {
        p.setPen(Qt::black);
        // QPainter's outline extends one pixel past the rectangle's width and height, hence the
        // -1.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    int pct = PercentDone;
    if (Kind == gkVerticalBar) {
        int h = r.height() * pct / 100;
        // QRect::bottom() is the last row inside, hence the +1. With rows 1 to 98 at 50%, h is 49
        // and the bar fills rows 50 to 98.
        p.fillRect(QRect(r.left(), r.bottom() + 1 - h, r.width(), h), QCol(fore_));
    } else {
        p.fillRect(QRect(r.left(), r.top(), r.width() * pct / 100, r.height()), QCol(fore_));
    }
    if (ShowText) {
        p.setFont(QtFont(*Font));
        p.setPen(QCol(Font->Color));
        p.drawText(r, Qt::AlignCenter, QString::number(pct) + "%");
    }
}
