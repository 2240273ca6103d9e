#pragma once
// A progress gauge: a bar in ForeColor over BackColor and the percentage in
// its font. Progress beyond MaxValue shows full.
#include "platform/vcl/controls.h"

enum TGaugeKind { gkText, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle };

class TCGauge : public TControl {
public:
    explicit TCGauge(TComponent* AOwner);
    Property<int> MinValue;
    Property<int> MaxValue;
    Property<int> Progress;
    Property<TColor> ForeColor;
    Property<TColor> BackColor;
    Property<bool> ShowText{true};
    Property<TBorderStyle> BorderStyle;
    Property<TGaugeKind> Kind{gkHorizontalBar};
    Property<int> PercentDone;   // read only
    void AddProgress(int n) { Progress = Progress + n; }
    // Library side.
    void PaintOn(QWidget* w);
protected:
    bool PassiveMouse() const override { return true; }
private:
    int min_ = 0, max_ = 100, progress_ = 0;
    TColor fore_ = clBlack, back_ = clWhite;
};
