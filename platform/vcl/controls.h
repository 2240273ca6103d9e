#pragma once
// Controls: geometry in client pixels of the parent, placed absolutely.
#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"

class QWidget;
class QObject;
class TWinControl;
class TPopupMenu;
class TForm;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = Set<TAnchorKind>;
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

using TModalResult = int;
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
             mrYes = 6, mrNo = 7, mrAll = 8 };

using TCursor = int;
enum : int {
    crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6,
    crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11,
    crDrag = -12, crNo = -18, crAppStart = -19, crHelp = -20, crHandPoint = -21, crSizeAll = -22
};

class TControl : public TComponent {
public:
    // A control whose owner is a windowed control is also placed in it.
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    Property<TWinControl*> Parent;
    Property<int> Left, Top, Width, Height;
    Property<int> ClientWidth, ClientHeight;
    Property<bool> Visible;
    // A disabled control refuses input; disabling a windowed control disables
    // what it holds, while their own Enabled stays as it was.
    Property<bool> Enabled;
    Property<AnsiString> Caption;
    Property<AnsiString> Hint;
    Property<bool> ShowHint;
    Property<TColor> Color;
    TFont* const Font;
    Property<TCursor> Cursor;
    Property<TAlign> Align;
    // The edges of the parent a control without Align keeps its distance to
    // when the parent is resized; both of a pair stretch it.
    Property<TAnchors> Anchors;
    Property<TPopupMenu*> PopupMenu;
    Property<bool> Transparent;

    TRect BoundsRect() const;
    virtual TRect ClientRect() const;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    void Show() { Visible = true; }
    void Hide() { Visible = false; }
    void BringToFront();
    void SendToBack();
    void Invalidate();
    void Repaint();   // paints at once
    void Refresh() { Repaint(); }
    void Update();
    TPoint ClientToScreen(const TPoint& p) const;
    TPoint ScreenToClient(const TPoint& p) const;
    // The form this control sits on, or null.
    TForm* ParentForm() const;
    // Runs OnClick, as a click of the user does.
    virtual void Click();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // For the library and the tests: the widget behind the control.
    QWidget* Widget() const { return widget_; }
    static TControl* FromWidget(const QWidget* w);

    // Event entry points, called from the widget's events.
    virtual bool DoMouseDown(TMouseButton b, TShiftState s, int x, int y);
    virtual bool DoMouseUp(TMouseButton b, TShiftState s, int x, int y);
    virtual void DoMouseMove(TShiftState s, int x, int y);
    virtual void DoDblClick();
    // The widget's size changed.
    virtual void ClientResized() {}

protected:
    // Installs the control's widget (owned by the control) and its event hooks.
    void SetWidget(QWidget* w);
    // Also watched for mouse input (an item view's viewport).
    void WatchWidget(QObject* w);
    virtual AnsiString GetCaption() const { return caption_; }
    virtual void SetCaption(const AnsiString& s) { caption_ = s; }
    virtual void ApplyFont();
    virtual void ApplyColor();
    virtual void SetEnabledState(bool on);
    virtual void SetVisibleState(bool on);
    virtual void BoundsChanged() {}
    // Puts the outer widget at the stored bounds.
    virtual void PlaceWidget();
    // True when a mouse release over the control counts as a click.
    virtual bool ClickOnMouseUp() const { return true; }
    // True when the widget does nothing with the mouse itself: its mouse events
    // end at the control instead of going on to the parent.
    virtual bool PassiveMouse() const { return false; }
    // The widget placed in the parent (a frame around Widget(), or Widget()).
    virtual QWidget* OuterWidget() const { return widget_; }

    void SetParentControl(TWinControl* p);
    bool parentColor_ = true;
    TColor color_ = clBtnFace;
    AnsiString caption_;
    bool enabled_ = true;
    bool visible_ = true;
    TAlign align_ = alNone;
    TAnchors anchors_{akLeft, akTop};
    TPopupMenu* popup_ = nullptr;
    bool transparent_ = false;
    TCursor cursor_ = crDefault;
    bool visibleAssigned_ = false;   // Visible was set in code
    AnsiString hint_;
    // A control follows its parent's font until its own font is changed.
    bool parentFont_ = true;
    bool inheritingFont_ = false;
    void FontChanged();
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;

private:
    friend class ControlFilter;
    friend class TWinControl;
    friend class TForm;
    friend class TPageControl;
    friend class TTabSheet;
    void ApplyBounds();
    void TakeAnchorBase();
    void FollowAnchors(const TRect& area);
    QWidget* widget_ = nullptr;
    // The bounds as last placed, and the parent's client size then.
    TRect anchorRect_;
    int anchorParentW_ = -1, anchorParentH_ = -1;
    QObject* filter_ = nullptr;
    TWinControl* parent_ = nullptr;
    bool pressed_ = false;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    Property<bool> TabStop;
    Property<int> TabOrder;
    Property<bool> DoubleBuffered{false};

    int ControlCount() const { return int(controls_.size()); }
    TControl* Controls(int i) const { return controls_.at(std::size_t(i)); }
    void SetFocus();
    bool Focused() const;
    bool CanFocus() const;
    // Places the aligned children (top, bottom, left, right, then client).
    void Realign();

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TNotifyEvent OnResize;

    // The widget the children are placed in.
    virtual QWidget* ClientWidget() const { return Widget(); }
    // Key entry points; true when the key was dropped (Key set to 0).
    virtual bool DoKeyDown(WORD& key, TShiftState s);
    virtual bool DoKeyUp(WORD& key, TShiftState s);
    virtual bool DoKeyPress(char& key);
    virtual void DoEnter();
    virtual void DoExit();

    void ClientResized() override;

protected:
    // The client area minus what aligned children took.
    virtual TRect AlignArea() const;
    // A control was placed here or taken away.
    virtual void ChildrenChanged() {}

private:
    friend class TControl;
    friend class TForm;
    friend class TPageControl;
    friend class TTabSheet;
    std::vector<TControl*> controls_;
};
