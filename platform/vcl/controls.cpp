/*
 * Binds each control to the Qt widget that displays it and turns the widget's events into calls on
 * the control. SetWidget attaches the pair: it stores the control's address on the widget and
 * installs a ControlFilter, whose eventFilter then calls the Do... methods, and these call the
 * On... handlers. Geometry lives in left_, top_, width_ and height_; SetBounds, FollowAnchors and
 * Realign change those fields first and push them to the widget through ApplyBounds. A parent's
 * controls_ list drives both layout and font inheritance, so it must change together with parent_.
 * A control works without a widget: setters then only store values, and widget calls are skipped.
 */
#include "platform/vcl/controls.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QTextEdit>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/qt_glue.h"

namespace {

// Name of the dynamic property that holds the control's address on its widget. SetWidget writes
// it, FromWidget reads it, and the destructor clears it before the widget goes.
const char* const kControlKey = "kvrControl";

// Cursor values not listed here fall back to the arrow.
QCursor QtCursor(TCursor c)
{
    switch (c) {
    case crArrow: return Qt::ArrowCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crAppStart: return Qt::BusyCursor;
    case crNo: return Qt::ForbiddenCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    case crNone: return Qt::BlankCursor;
    default: return Qt::ArrowCursor;
    }
}

// Relies on Qt numbering its letters, digits and function keys in unbroken runs: Key_C is Key_A +
// 2 and gives 'C', Key_F5 gives VK_F1 + 4. A result of 0 means no code is known, and the filter
// then skips the key-down and key-up handlers.
WORD VirtualKey(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return WORD('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return WORD('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return WORD(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
    }
}

// The character a key press types, as the platform's key-press event gives it.
char TypedChar(const QKeyEvent* e)
{
    // These keys get a fixed character whatever text the event carries.
    switch (e->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: return char(VK_RETURN);
    case Qt::Key_Backspace: return char(VK_BACK);
    case Qt::Key_Escape: return char(VK_ESCAPE);
    case Qt::Key_Tab: return char(VK_TAB);
    default: break;
    }
    if (e->text().isEmpty())
        return 0;
    // Only the first character of the text counts. The converted string can be empty, so it is
    // tested before a[1], the first position of a 1-based AnsiString.
    AnsiString a = AStr(e->text().left(1));
    return a.IsEmpty() ? 0 : a[1];
}

// Anything but the right and middle buttons counts as left, extra mouse buttons included.
TMouseButton ButtonOf(Qt::MouseButton b)
{
    return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
}

} // namespace

// Forwards a widget's input to its control.
class ControlFilter : public QObject {
public:
    explicit ControlFilter(TControl* c) : c_(c) {}
    bool eventFilter(QObject* obj, QEvent* ev) override;
private:
    // Not owned; the control owns the filter and deletes it in its destructor.
    TControl* c_;
    // True while a replaced character is being sent, so that the nested key press skips the
    // handlers.
    bool resending_ = false;
};

// A result of true stops the event here, so the widget never handles it; false lets Qt go on as
// usual. The control may be watching several widgets, so obj can be an inner one and not the
// control's own.
bool ControlFilter::eventFilter(QObject* obj, QEvent* ev)
{
    QWidget* w = qobject_cast<QWidget*>(obj);
    QWidget* own = c_->Widget();
    if (!w || !own)
        return false;
    // Coordinates are the control's client coordinates (a form's client area).
    auto* asWin = dynamic_cast<TWinControl*>(c_);
    QWidget* target = asWin && asWin->ClientWidget() ? asWin->ClientWidget() : own;
    // Converts a point from the widget that got the event to the target. For an inner widget
    // placed at (2, 20) in the target, a click at (5, 5) becomes (7, 25). mapTo needs the target
    // to be an ancestor, so a point from elsewhere stays as it is.
    auto local = [&](const QPointF& p) {
        QPoint q = p.toPoint();
        return w == target || !target->isAncestorOf(w) ? q : w->mapTo(target, q);
    };
    bool eat = false;
    // A disabled control (or one inside a disabled parent) gets no mouse
    // messages: its handlers must not run for a click that does nothing.
    switch (ev->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (!w->isEnabled())
            return false;
        break;
    default:
        break;
    }
    switch (ev->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(ev);
        QPoint p = local(m->position());
        TApplication::Guard([&] {
            eat = c_->DoMouseDown(ButtonOf(m->button()), ShiftOf(m->modifiers(), m->buttons()), p.x(), p.y());
        });
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(ev);
        QPoint p = local(m->position());
        TApplication::Guard([&] {
            eat = c_->DoMouseUp(ButtonOf(m->button()), ShiftOf(m->modifiers(), m->buttons()), p.x(), p.y());
        });
        break;
    }
    case QEvent::MouseButtonDblClick:
        // Qt sends this in place of the second press, so DoMouseDown does not run and pressed_
        // stays false. The release that follows therefore raises no second Click through
        // TControl::DoMouseUp.
        TApplication::Guard([&] { c_->DoDblClick(); });
        break;
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(ev);
        QPoint p = local(m->position());
        TApplication::Guard([&] { c_->DoMouseMove(ShiftOf(m->modifiers(), m->buttons()), p.x(), p.y()); });
        break;
    }
    // Eaten only when the control has a pop-up menu; otherwise the widget may show its own.
    case QEvent::ContextMenu:
        // The pop-up menu was shown on the press already.
        eat = c_->PopupMenu() != nullptr;
        break;
    // A control without a hint leaves the application's hint alone, both here and on leaving.
    case QEvent::Enter:
        if (Application && !AnsiString(c_->Hint).IsEmpty())
            Application->Hint = c_->Hint;
        break;
    case QEvent::Leave:
        if (Application && !AnsiString(c_->Hint).IsEmpty())
            Application->Hint = "";
        break;
    // The order is DoKeyDown, then the form's dialog button, then DoKeyPress, and last the widget
    // itself if nothing has eaten the event.
    case QEvent::KeyPress: {
        auto* wc = dynamic_cast<TWinControl*>(c_);
        if (!wc || resending_)
            break;
        auto* k = static_cast<QKeyEvent*>(ev);
        // DoKeyDown takes key by reference, so a handler can replace it; the Enter and Esc test
        // below sees the changed value. TypedChar reads the event instead and is not affected.
        WORD key = VirtualKey(k->key());
        bool dropped = false;
        if (key)
            TApplication::Guard([&] { dropped = wc->DoKeyDown(key, ShiftOf(k->modifiers())); });
        // Enter and Esc go to the form's default and cancel buttons first, unless
        // the control wants them itself (a memo, a button).
        if (!dropped && (key == VK_RETURN || key == VK_ESCAPE) && !qobject_cast<QTextEdit*>(obj)
            && !qobject_cast<QAbstractButton*>(obj))
            if (TForm* f = wc->ParentForm())
                if (TButton* b = f->DialogButton(key == VK_ESCAPE)) {
                    TApplication::Guard([b] { b->Click(); });
                    eat = true;
                    // Leaves before DoKeyPress, so a key taken by a dialog button does not reach
                    // OnKeyPress.
                    break;
                }
        char ch = TypedChar(k);
        if (ch) {
            char orig = ch;
            TApplication::Guard([&] { wc->DoKeyPress(ch); });
            // A handler sets the character to 0 to swallow it.
            if (ch == 0) {
                eat = true;
            } else if (ch != orig) {
                // A Qt key event's text cannot be swapped in place for the widget, so a new event
                // carries the replacement and the old one is eaten. If a handler turns 'a' into
                // 'A', the widget gets a press with key 0 and text "A". That event passes through
                // this filter again, where resending_ lets it straight through.
                QKeyEvent again(QEvent::KeyPress, 0, k->modifiers(), QStr(AnsiString(ch)));
                resending_ = true;
                QCoreApplication::sendEvent(obj, &again);
                resending_ = false;
                eat = true;
            }
        }
        // A key dropped in DoKeyDown is eaten here only if it types nothing. One that types a
        // character still reaches the widget unless DoKeyPress clears the character as well.
        if (dropped && !ch)
            eat = true;
        break;
    }
    case QEvent::KeyRelease: {
        auto* wc = dynamic_cast<TWinControl*>(c_);
        auto* k = static_cast<QKeyEvent*>(ev);
        WORD key = VirtualKey(k->key());
        // Auto-repeat releases are skipped, so holding a key down gives one DoKeyUp, at the real
        // release.
        if (wc && key && !k->isAutoRepeat())
            TApplication::Guard([&] { eat = wc->DoKeyUp(key, ShiftOf(k->modifiers())); });
        break;
    }
    case QEvent::FocusIn:
        // Focus moving to or from an inner watched widget does not count as entering or leaving
        // the control.
        if (auto* wc = dynamic_cast<TWinControl*>(c_); wc && w == own)
            TApplication::Guard([&] { wc->DoEnter(); });
        break;
    case QEvent::FocusOut:
        if (auto* wc = dynamic_cast<TWinControl*>(c_); wc && w == own)
            TApplication::Guard([&] { wc->DoExit(); });
        break;
    case QEvent::Resize:
        if (w == own)
            TApplication::Guard([&] { c_->ClientResized(); });
        break;
    default:
        break;
    }
    // Runs after the handlers, so a control with PassiveMouse still gets its mouse calls while its
    // widget does not act on them.
    switch (ev->type()) {
    case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: case QEvent::MouseMove:
        if (c_->PassiveMouse())
            eat = true;
        break;
    default:
        break;
    }
    return eat;
}

// ---- TControl ----------------------------------------------------------------

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner),
      Parent([this] { return parent_; }, [this](TWinControl* p) { SetParentControl(p); }),
      Left([this] { return left_; }, [this](const int& v) { SetBounds(v, top_, width_, height_); }),
      Top([this] { return top_; }, [this](const int& v) { SetBounds(left_, v, width_, height_); }),
      Width([this] { return width_; }, [this](const int& v) { SetBounds(left_, top_, v, height_); }),
      Height([this] { return height_; }, [this](const int& v) { SetBounds(left_, top_, width_, v); }),
      ClientWidth([this] { return ClientRect().Width(); }, [this](const int& v) { Width = v + (width_ - ClientRect().Width()); }),
      ClientHeight([this] { return ClientRect().Height(); }, [this](const int& v) { Height = v + (height_ - ClientRect().Height()); }),
      Visible([this] { return visible_; }, [this](const bool& v) { visibleAssigned_ = true; if (v != visible_) { visible_ = v; SetVisibleState(v); } }),
      Enabled([this] { return enabled_; }, [this](const bool& v) { if (v != enabled_) { enabled_ = v; SetEnabledState(v); } }),
      Caption([this] { return GetCaption(); }, [this](const AnsiString& v) { SetCaption(v); }),
      Hint([this] { return hint_; }, [this](const AnsiString& v) {
          hint_ = v;
          if (widget_)
              widget_->setToolTip(QStr(v));
      }),
      ShowHint(false),
      Color([this] { return color_; }, [this](const TColor& v) { color_ = v; parentColor_ = false; ApplyColor(); }),
      Font(new TFont),
      Cursor([this] { return cursor_; }, [this](const TCursor& v) { cursor_ = v; if (widget_) widget_->setCursor(QtCursor(v)); }),
      Align([this] { return align_; }, [this](const TAlign& v) { align_ = v; if (parent_) parent_->Realign(); }),
      Anchors([this] { return anchors_; }, [this](const TAnchors& v) { anchors_ = v; TakeAnchorBase(); }),
      PopupMenu([this] { return popup_; }, [this](TPopupMenu* const& v) { popup_ = v; }),
      Transparent([this] { return transparent_; }, [this](const bool& v) { transparent_ = v; ApplyColor(); })
{
    // An owner that is a window control also becomes the parent. Only the list and the field are
    // set, as there is no widget yet; SetWidget does the Qt side later.
    if (auto* wc = dynamic_cast<TWinControl*>(AOwner)) {
        parent_ = wc;
        wc->controls_.push_back(this);
        Font->Assign(*wc->Font);
        // Copies the colour without clearing parentColor_, which only an assignment to Color does.
        if (!wc->parentColor_ || dynamic_cast<TForm*>(wc))
            color_ = wc->color_;
    }
    // Hooked up after the Assign above. Were it set earlier, copying the parent's font would count
    // as a change made by the user and clear parentFont_.
    Font->OnChange = [this] { FontChanged(); };
}

// A direct change to the font ends inheritance from the parent. The new font then goes to the
// children that still inherit; Assign fires their own OnChange, so the change travels down level
// by level and stops at a control with its own font.
void TControl::FontChanged()
{
    if (!inheritingFont_)
        parentFont_ = false;
    ApplyFont();
    if (auto* wc = dynamic_cast<TWinControl*>(this))
        for (TControl* c : wc->controls_)
            if (c->parentFont_) {
                // Tells the child's FontChanged that this change comes from above, so the child
                // keeps parentFont_ and follows the next change too.
                c->inheritingFont_ = true;
                c->Font->Assign(*Font);
                c->inheritingFont_ = false;
            }
}

TControl::~TControl()
{
    if (parent_) {
        auto& v = parent_->controls_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    QWidget* outer = OuterWidget();
    // From here on FromWidget no longer finds this control through the widget.
    if (widget_)
        widget_->setProperty(kControlKey, QVariant());
    // Goes before the widget, so events sent while Qt tears the widget down do not reach a control
    // that is half destroyed.
    delete filter_;
    filter_ = nullptr;
    if (outer && outer != widget_)
        delete outer;  // takes widget_ with it
    else
        delete widget_;
    widget_ = nullptr;
    delete Font;
}

// Climbs the parents until a widget carries the property, so an inner part of a compound widget
// leads to the control around it. Returns null for a null widget or when no ancestor belongs to a
// control.
TControl* TControl::FromWidget(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        QVariant v = w->property(kControlKey);
        if (v.isValid())
            return reinterpret_cast<TControl*>(v.value<quintptr>());
    }
    return nullptr;
}

// Takes over the widget; the destructor deletes it. The filter must exist before WatchWidget
// installs it, and parent_ may still be null, in which case SetParentControl does the placing
// later.
void TControl::SetWidget(QWidget* w)
{
    widget_ = w;
    w->setProperty(kControlKey, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(this)));
    filter_ = new ControlFilter(this);
    WatchWidget(w);
    w->setMouseTracking(true);
    w->setFont(QtFont(*Font));
    QWidget* outer = OuterWidget();
    if (parent_)
        outer->setParent(parent_->ClientWidget());
    ApplyBounds();
    ApplyColor();
    if (parent_) {
        // Qt hides a widget when it is given a new parent, so visibility is set again afterwards.
        outer->setVisible(visible_);
        parent_->ChildrenChanged();
    }
}

// Also serves for inner widgets whose input should reach the control. Mouse tracking makes Qt send
// moves with no button held, which DoMouseMove needs.
void TControl::WatchWidget(QObject* w)
{
    w->installEventFilter(filter_);
    if (auto* q = qobject_cast<QWidget*>(w))
        q->setMouseTracking(true);
}

// Leaves the old parent first and lets it close the gap, then joins the end of the new parent's
// list. A null parent hides and detaches the widget but destroys nothing. Without a widget only
// the list, parent_ and the anchor base change.
void TControl::SetParentControl(TWinControl* p)
{
    if (p == parent_)
        return;
    if (parent_) {
        auto& v = parent_->controls_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        parent_->Realign();
        parent_->ChildrenChanged();
    }
    parent_ = p;
    QWidget* outer = OuterWidget();
    if (p) {
        p->controls_.push_back(this);
        // The anchors must count from the new parent's size, not the old one's.
        TakeAnchorBase();
    }
    if (outer) {
        if (p) {
            // Qt::Widget clears any window flags, so the widget becomes a plain child. The call
            // also hides it, hence the setVisible below.
            outer->setParent(p->ClientWidget(), Qt::Widget);
            ApplyBounds();
            outer->setVisible(visible_);
            p->Realign();
            p->ChildrenChanged();
        } else {
            outer->hide();
            outer->setParent(nullptr);
        }
    }
}

// Both steps can be overridden: a tab sheet's PlaceWidget does nothing, because its page control
// places it, and a tool button has its own BoundsChanged.
void TControl::ApplyBounds()
{
    PlaceWidget();
    BoundsChanged();
}

void TControl::PlaceWidget()
{
    // A negative size stays in the fields, but the widget gets 0.
    if (QWidget* o = OuterWidget())
        o->setGeometry(left_, top_, std::max(0, width_), std::max(0, height_));
}

// Left, Top, Width and Height all come through here. The fields are set before TakeAnchorBase,
// which reads them. The parent is realigned only if an aligned control changed size, since its
// neighbours then have to move.
void TControl::SetBounds(int l, int t, int w, int h)
{
    bool sized = w != width_ || h != height_;
    left_ = l;
    top_ = t;
    width_ = w;
    height_ = h;
    TakeAnchorBase();
    ApplyBounds();
    if (sized && parent_ && align_ != alNone)
        parent_->Realign();
}

TRect TControl::BoundsRect() const { return TRect(left_, top_, left_ + width_, top_ + height_); }
TRect TControl::ClientRect() const { return TRect(0, 0, width_, height_); }

void TControl::ApplyFont()
{
    if (widget_) {
        widget_->setFont(QtFont(*Font));
        // The disabled group keeps the style's grey, so a disabled control
        // still looks disabled whatever its font colour.
        QPalette pal = widget_->palette();
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
            for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                pal.setColor(g, r, QCol(Font->Color));
        widget_->setPalette(pal);
    }
}

// A transparent control keeps its palette and just stops filling its background. With the parent's
// colour in use, Base is left alone and nothing is filled; scroll areas get their colour through
// the palette alone.
void TControl::ApplyColor()
{
    if (!widget_)
        return;
    if (transparent_) {
        widget_->setAutoFillBackground(false);
        return;
    }
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::Window, QCol(color_));
    if (!parentColor_)
        pal.setColor(QPalette::Base, QCol(color_));
    widget_->setPalette(pal);
    widget_->setAutoFillBackground(!parentColor_ && !qobject_cast<QAbstractScrollArea*>(widget_));
}

void TControl::SetEnabledState(bool on)
{
    if (widget_)
        widget_->setEnabled(on);
}

void TControl::SetVisibleState(bool on)
{
    if (QWidget* o = OuterWidget())
        o->setVisible(on);
    // Realign passes over hidden controls, so the neighbours take up the space or give it back.
    if (parent_ && align_ != alNone)
        parent_->Realign();
}

void TControl::BringToFront()
{
    if (QWidget* o = OuterWidget())
        o->raise();
}

void TControl::SendToBack()
{
    if (QWidget* o = OuterWidget())
        o->lower();
}

// Queues a paint, so several calls in a row can end in one; Repaint and Update paint before they
// return.
void TControl::Invalidate()
{
    if (widget_)
        widget_->update();
}

void TControl::Repaint()
{
    if (widget_)
        widget_->repaint();
}

void TControl::Update()
{
    if (widget_)
        widget_->repaint();
}

// Without a widget there is no screen position, and the point comes back unchanged.
TPoint TControl::ClientToScreen(const TPoint& p) const
{
    if (!widget_)
        return p;
    QPoint g = widget_->mapToGlobal(QPoint(p.x, p.y));
    return TPoint(g.x(), g.y());
}

TPoint TControl::ScreenToClient(const TPoint& p) const
{
    if (!widget_)
        return p;
    QPoint l = widget_->mapFromGlobal(QPoint(p.x, p.y));
    return TPoint(l.x(), l.y());
}

// The search starts at the control itself, so a form returns itself. Null means that no form is
// among the parents.
TForm* TControl::ParentForm() const
{
    for (const TControl* c = this; c; c = c->parent_)
        if (auto* f = dynamic_cast<TForm*>(const_cast<TControl*>(c)))
            return f;
    return nullptr;
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

bool TControl::DoMouseDown(TMouseButton b, TShiftState s, int x, int y)
{
    if (b == mbLeft)
        pressed_ = true;
    if (OnMouseDown)
        OnMouseDown(this, b, s, x, y);
    // Tested after OnMouseDown, so a handler can still assign or remove the menu. The true result
    // makes the filter eat the press.
    if (b == mbRight && popup_) {
        TPoint g = ClientToScreen(TPoint(x, y));
        popup_->PopupComponent = this;
        popup_->Popup(g.x, g.y);
        return true;
    }
    return false;
}

bool TControl::DoMouseUp(TMouseButton b, TShiftState s, int x, int y)
{
    // The flag is saved and cleared before OnMouseUp runs, so the handler already finds the press
    // finished.
    bool wasPressed = pressed_;
    if (b == mbLeft)
        pressed_ = false;
    if (OnMouseUp)
        OnMouseUp(this, b, s, x, y);
    // A click needs the left press and release on the same control, with the release inside its
    // bounds: at width 75, x = 74 clicks and x = 75 does not. Classes that raise Click some other
    // way return false from ClickOnMouseUp.
    if (b == mbLeft && wasPressed && ClickOnMouseUp() && x >= 0 && y >= 0 && x < width_ && y < height_)
        Click();
    return false;
}

void TControl::DoMouseMove(TShiftState s, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, s, x, y);
}

void TControl::DoDblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

// ---- TWinControl -----------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner)
    : TControl(AOwner),
      TabStop(true),
      TabOrder(0)
{
}

TWinControl::~TWinControl()
{
    // Controls placed here but owned elsewhere lose their place, not their life.
    for (TControl* c : std::vector<TControl*>(controls_)) {
        // With parent_ null, the child's destructor will not reach back into this list.
        c->parent_ = nullptr;
        if (QWidget* o = c->OuterWidget()) {
            o->hide();
            // Detached now because ~TControl runs next and deletes this control's widget, and Qt
            // would delete any widgets still inside it.
            o->setParent(nullptr);
        }
    }
    controls_.clear();
}

void TWinControl::SetFocus()
{
    if (Widget())
        Widget()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const { return Widget() && Widget()->hasFocus(); }

// Qt counts a widget as visible only when its ancestors are shown too, so this is false before the
// form appears.
bool TWinControl::CanFocus() const { return Widget() && Widget()->isEnabled() && Widget()->isVisible(); }

// Uses the client widget's real size; the stored size serves only while there is no such widget.
TRect TWinControl::AlignArea() const
{
    QWidget* c = ClientWidget();
    if (!c)
        return ClientRect();
    return TRect(0, 0, c->width(), c->height());
}

// Placed by code: the anchors count from here and from the parent's size now.
void TControl::TakeAnchorBase()
{
    anchorRect_ = TRect(left_, top_, left_ + width_, top_ + height_);
    if (parent_) {
        TRect area = parent_->AlignArea();
        anchorParentW_ = area.Width();
        anchorParentH_ = area.Height();
    }
}

// Works from the base rectangle each time, not from the last result, so halved differences do not
// add up over many resizes. Take a control from 10 to 110 in a parent that grows from 300 to 340:
// both anchors give 10 to 150, right alone 50 to 150, neither 30 to 130.
void TControl::FollowAnchors(const TRect& area)
{
    // Aligned controls are placed by Realign instead, and a negative parent width means that no
    // base has been taken.
    if (align_ != alNone || anchorParentW_ < 0)
        return;
    const bool left = anchors_.Contains(akLeft), right = anchors_.Contains(akRight);
    const bool top = anchors_.Contains(akTop), bottom = anchors_.Contains(akBottom);
    if ((left && !right) && (top && !bottom))
        return;
    const int dx = area.Width() - anchorParentW_, dy = area.Height() - anchorParentH_;
    TRect r = anchorRect_;
    // Neither edge of a pair keeps the control's centre where it was.
    auto follow = [](int& a, int& b, bool first, bool second, int d) {
        if (first && second) b += d;
        else if (second) { a += d; b += d; }
        else if (!first) { a += d / 2; b += d / 2; }
    };
    follow(r.Left, r.Right, left, right, dx);
    follow(r.Top, r.Bottom, top, bottom, dy);
    // A parent that shrinks far enough would turn the rectangle inside out, so the size stops at
    // 0. The base is kept, and the size comes back when the parent grows.
    r.Right = std::max(r.Right, r.Left);
    r.Bottom = std::max(r.Bottom, r.Top);
    if (r.Left == left_ && r.Top == top_ && r.Width() == width_ && r.Height() == height_)
        return;
    // Written directly because SetBounds would take a new base from this result.
    left_ = r.Left; top_ = r.Top; width_ = r.Width(); height_ = r.Height();
    ApplyBounds();
}

// Anchored controls move first, then the aligned ones share out the area. In 200 by 100, a top
// control 20 high gets the full width, a left one 50 wide gets 50 by 80 below it, and a client one
// gets the remaining 150 by 80.
void TWinControl::Realign()
{
    for (TControl* c : controls_)
        c->FollowAnchors(AlignArea());
    // The space still free; each placed edge control cuts its strip off it. Controls of one kind
    // are taken in controls_ order, so the first alTop lies topmost.
    TRect a = AlignArea();
    auto place = [&](TAlign which) {
        for (TControl* c : controls_) {
            if (c->align_ != which || !c->visible_)
                continue;
            switch (which) {
            case alTop:
                c->left_ = a.Left; c->top_ = a.Top; c->width_ = a.Width();
                a.Top += c->height_;
                break;
            case alBottom:
                c->left_ = a.Left; c->top_ = a.Bottom - c->height_; c->width_ = a.Width();
                a.Bottom -= c->height_;
                break;
            case alLeft:
                c->left_ = a.Left; c->top_ = a.Top; c->height_ = a.Height();
                a.Left += c->width_;
                break;
            case alRight:
                c->left_ = a.Right - c->width_; c->top_ = a.Top; c->height_ = a.Height();
                a.Right -= c->width_;
                break;
            // Does not shrink the area, so several client controls get the same rectangle and lie
            // over each other.
            case alClient:
                c->left_ = a.Left; c->top_ = a.Top; c->width_ = a.Width(); c->height_ = a.Height();
                break;
            default:
                break;
            }
            // The fields are set directly and not through SetBounds, which would call Realign
            // again.
            c->ApplyBounds();
        }
    };
    // This order decides the corners: top and bottom strips span the whole width, left and right
    // fit between them, and the client must come last to get what remains.
    place(alTop);
    place(alBottom);
    place(alLeft);
    place(alRight);
    place(alClient);
}

void TWinControl::ClientResized()
{
    if (QWidget* w = Widget()) {
        // Takes the size from the widget, which Qt may have changed by itself. A window, or a
        // widget inside an outer one, keeps its stored size.
        if (!w->isWindow() && OuterWidget() == w) {
            width_ = w->width();
            height_ = w->height();
        }
    }
    // Children are placed before OnResize runs, so the handler sees the new layout.
    Realign();
    if (OnResize)
        OnResize(this);
}

bool TWinControl::DoKeyDown(WORD& key, TShiftState s)
{
    if (OnKeyDown)
        OnKeyDown(this, key, s);
    // A handler sets the key to 0 to drop it; DoKeyUp and DoKeyPress follow the same rule.
    return key == 0;
}

bool TWinControl::DoKeyUp(WORD& key, TShiftState s)
{
    if (OnKeyUp)
        OnKeyUp(this, key, s);
    return key == 0;
}

bool TWinControl::DoKeyPress(char& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
    return key == 0;
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}
