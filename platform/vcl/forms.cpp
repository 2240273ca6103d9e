#include "platform/vcl/forms.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>

#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/qt_glue.h"
#include "platform/vcl/seam.h"

// Both objects are made during static initialisation, before a QApplication exists. Their
// constructors must therefore not need one, and later code tests qApp where it matters.
TApplication* Application = new TApplication;
TScreen* Screen = new TScreen;

namespace {

// Frame metrics of the platform's windows, used to tell outer from client size.
constexpr int kBorder = 3;
constexpr int kCaption = 23;
constexpr int kToolCaption = 17;
constexpr int kMenuBar = 20;

// The window last asked for the keyboard, whether or not the window manager
// has given it yet.
QPointer<QWidget>& AskedActivation()
{
    static QPointer<QWidget> w;
    return w;
}

void Activate(QWidget* w)
{
    AskedActivation() = w;
    w->activateWindow();
}

// A function-local static is built on first use, whatever the order of static initialisation.
// Forms stand in creation order, on which MDIChildren and the window list rely.
std::vector<TForm*>& AllForms()
{
    static std::vector<TForm*> forms;
    return forms;
}

class FormWidget : public QWidget {
public:
    explicit FormWidget(TForm* f) : f_(f) {}
    void Detach() { f_ = nullptr; }
    TForm* Form() const { return f_; }
protected:
    void closeEvent(QCloseEvent* e) override
    {
        // The event is refused in every case, so Qt never closes the window by itself: Close
        // decides whether the form hides, minimises, is released or stays.
        e->ignore();
        if (f_)
            TApplication::Guard([this] { f_->UserClose(); });
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        if (f_)
            f_->FrameResized();
    }
    void changeEvent(QEvent* e) override
    {
        QWidget::changeEvent(e);
        // Only real windows report activation here. An MDI child learns of it through the area's
        // subWindowActivated signal and ChildActivated.
        if (f_ && e->type() == QEvent::ActivationChange && isWindow())
            TApplication::Guard([this] {
                if (isActiveWindow())
                    f_->DoActivate();
                else
                    f_->DoDeactivate();
            });
        if (f_ && e->type() == QEvent::WindowStateChange)
            f_->WindowResized();
    }
private:
    TForm* f_;
};

class ClientArea : public QWidget {
public:
    ClientArea(TForm* f, QWidget* parent) : QWidget(parent), f_(f) {}
    void Detach() { f_ = nullptr; }
protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!f_)
            return;
        QPainter p(this);
        TApplication::Guard([&] { f_->DoPaint(); });
        (void)p;
    }
private:
    TForm* f_;
};

} // namespace

struct TForm::Impl {
    FormWidget* top = nullptr;
    ClientArea* client = nullptr;
    QMenuBar* menuBar = nullptr;
    QMdiArea* mdi = nullptr;
    QPointer<QMdiSubWindow> sub;
    TCanvas canvas;
    bool painting = false;
    std::vector<QPointer<QAction>> windowItems;
    QPointer<QMenu> windowMenuHooked;
    QMetaObject::Connection windowHook;
    int nextDefaultPlace = 0;   // of an MDI frame: the step the next default-placed child takes
};

// ---- TForm -------------------------------------------------------------------

TForm::TForm(TComponent* AOwner)
    : TWinControl(AOwner),
      BorderStyle([this] { return borderStyle_; }, [this](const TBorderStyle& v) { borderStyle_ = v; ApplyStyle(); }),
      BorderIcons([this] { return borderIcons_; }, [this](const TBorderIcons& v) { borderIcons_ = v; ApplyStyle(); }),
      Position([this] { return position_; }, [this](const TPosition& v) { position_ = v; }),
      FormStyle([this] { return formStyle_; }, [this](const TFormStyle& v) { SetFormStyle(v); }),
      WindowState([this] { return ShownState(); }, [this](const TWindowState& v) { windowState_ = v; if (visible_) ShowState(); }),
      Menu([this] { return menu_; }, [this](TMainMenu* const& v) { menu_ = v; MenuChanged(); }),
      WindowMenu([this] { return windowMenu_; }, [this](TMenuItem* const& v) { windowMenu_ = v; MenuChanged(); }),
      ModalResult([this] { return modalResult_; }, [this](const TModalResult& v) { SetModal(v); }),
      Constraints(new TSizeConstraints),
      Active([this] { return d_->top && d_->top->isActiveWindow(); }, [](const bool&) {}),
      Handle([this] { return static_cast<HWND>(this); }, [](HWND const&) {}),
      ActiveMDIChild([this] {
          // The area has no active sub-window while the program itself is inactive, so the current
          // one is asked next, and last the child remembered by ChildActivated or SetVisibleState.
          if (!d_->mdi)
              return static_cast<TForm*>(nullptr);
          QMdiSubWindow* s = d_->mdi->activeSubWindow();
          if (!s)
              s = d_->mdi->currentSubWindow();
          if (s)
              if (auto* f = dynamic_cast<TForm*>(TControl::FromWidget(s->widget())))
                  return f;
          return lastActiveChild_;
      }, [](TForm* const&) {}),
      MDIChildCount([this] {
          // Hidden children count too, in step with what MDIChildren can index.
          int n = 0;
          for (TForm* f : AllForms())
              if (f->mdiParent_ == this)
                  ++n;
          return n;
      }, [](const int&) {}),
      d_(new Impl)
{
    parent_ = nullptr;  // a form is a window of its own even when owned by a control
    // An owner that is a control may hold the form in its list of child controls; it is taken out
    // so that the owner does not treat it as one of them.
    if (auto* wc = dynamic_cast<TWinControl*>(AOwner)) {
        auto& v = wc->controls_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    visible_ = false;
    color_ = clBtnFace;
    parentColor_ = false;
    parentFont_ = false;
    {
        TFont standard;   // a form never takes its owner's font
        inheritingFont_ = true;
        Font->Assign(standard);
        inheritingFont_ = false;
    }
    d_->top = new FormWidget(this);
    // Closing a form's window must not end the program by itself; that is left to Terminate.
    d_->top->setAttribute(Qt::WA_QuitOnClose, false);
    d_->client = new ClientArea(this, d_->top);
    client_ = d_->client;
    left_ = 0;
    top_ = 0;
    // The stored size is the outer one: 326 by 269 here, which leaves a client area of 320 by 240
    // once borders and caption are taken off.
    width_ = 320 + 2 * kBorder;
    height_ = 240 + kCaption + 2 * kBorder;
    SetWidget(d_->top);
    WatchWidget(d_->client);
    d_->client->setAutoFillBackground(true);
    ApplyStyle();
    ApplyColor();
    AllForms().push_back(this);
}

TForm::~TForm()
{
    // Set first, so that resizes and child activations caused by the teardown are ignored by
    // FrameResized and ChildActivated.
    destroying_ = true;
    QObject::disconnect(d_->windowHook);
    DropWindowList();
    // Takes the form out of the application's lists, the deferred one included, so that a form
    // released earlier and now deleted directly is not deleted a second time.
    if (Application)
        Application->FormDestroyed(this);
    auto& all = AllForms();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    for (TForm* f : all) {
        if (f->mdiParent_ == this) {
            // A child that outlives its frame keeps its widget (the MDI area frees
            // what it holds): it stays a hidden window of its own.
            f->DropSubWindow();
            f->mdiParent_ = nullptr;
        }
        if (f->lastActiveChild_ == this)
            f->lastActiveChild_ = nullptr;
    }
    if (modalLoop_)
        modalLoop_->quit();
    // OnDestroy runs while the owned components and the widgets still exist, so the handler can
    // use them.
    if (OnDestroy)
        TApplication::Guard([this] { OnDestroy(this); });
    DestroyComponents();
    // The widgets live on until the base destructor frees them. Detached, they no longer pass
    // events to a form that is half gone.
    d_->top->Detach();
    d_->client->Detach();
    delete Constraints;
    // The frame around a child goes now (~TControl frees only the widget inside
    // it), else the frame would stay behind, empty, in the MDI area.
    DropSubWindow();
    delete d_;
    d_ = nullptr;
}

void TForm::DropSubWindow()
{
    if (QMdiSubWindow* s = d_->sub) {
        // The form's own widget is taken out before the sub-window is deleted, or it would be
        // deleted with it. The member is cleared first, so code run by the deletion already sees a
        // form without a sub-window.
        s->setWidget(nullptr);
        d_->sub = nullptr;
        delete s;
    }
}

QWidget* TForm::OuterWidget() const
{
    if (d_ && d_->sub)
        return d_->sub;
    return Widget();
}

QWidget* TForm::MdiArea() const { return d_->mdi; }

// The border on one side. It is 0 for an MDI child, because the sub-window's geometry already
// includes its frame, and for a form without a border.
int TForm::FrameX() const
{
    if (d_->sub || borderStyle_ == bsNone)
        return 0;
    return kBorder;
}

// The full height that is not client area: caption, both borders and the menu bar. A bsSizeable
// form with a menu gives 23 + 6 + 20 = 49, so a height of 269 leaves 220.
int TForm::FrameY() const
{
    int caption = 0;
    if (!d_->sub && borderStyle_ != bsNone)
        caption = (borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin) ? kToolCaption : kCaption;
    return caption + 2 * FrameX() + (d_->menuBar && !d_->sub ? kMenuBar : 0);
}

TRect TForm::ClientRect() const
{
    // For a child the frame is drawn by the sub-window, so the client size is taken from the real
    // widget. Otherwise it is worked out from the stored size, which also holds before the window
    // is shown.
    if (d_->sub)
        return TRect(0, 0, d_->top->width(), d_->top->height() - (d_->menuBar ? kMenuBar : 0));
    return TRect(0, 0, width_ - 2 * FrameX(), height_ - FrameY());
}

TRect TForm::AlignArea() const
{
    return TRect(0, 0, client_->width(), client_->height());
}

// Pushes the stored bounds to the sub-window, the top-level window or the embedded widget, then
// lays out the inside. It is called again whenever the style or the menu changes, since both alter
// the difference between outer and client size.
void TForm::PlaceWidget()
{
    // The minimum size holds for code as for the user.
    int minW = Constraints->MinWidth, minH = Constraints->MinHeight;
    width_ = std::max(width_, minW);
    height_ = std::max(height_, minH);
    if (d_->sub) {
        if (minW > 0 || minH > 0)
            d_->sub->setMinimumSize(minW, minH);
        d_->sub->setGeometry(left_, top_, std::max(1, width_), std::max(1, height_));
        // Hidden, the sub-window would size the form only when shown: the
        // client size must be known now.
        if (QLayout* l = d_->sub->layout()) {
            l->invalidate();
            l->activate();
        }
        LayoutFrame();
        return;
    }
    int menu = d_->menuBar ? kMenuBar : 0;
    int cw = std::max(1, width_ - 2 * FrameX());
    // The menu bar lies inside the top widget, so its height, taken off by FrameY, is added back:
    // an outer height of 269 gives a widget of 240 and, below the menu, a client of 220.
    int ch = std::max(1, height_ - FrameY() + menu);
    QWidget* t = d_->top;
    if (t->isWindow()) {
        if (borderStyle_ == bsSingle || borderStyle_ == bsDialog || borderStyle_ == bsToolWindow || borderStyle_ == bsNone)
            t->setFixedSize(cw, ch);
        else {
            // A former fixed size leaves its minimum and maximum behind, so both limits are set
            // anew before resize; otherwise a form made sizeable would stay locked.
            t->setMinimumSize(std::max(0, minW - 2 * FrameX()), std::max(0, minH - FrameY() + menu));
            t->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            t->resize(cw, ch);
        }
        t->move(left_, top_);
    } else {
        // Placed inside another window: no fixed size of a frame of its own.
        t->setMinimumSize(0, 0);
        t->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        t->setGeometry(left_, top_, cw, ch);
    }
    LayoutFrame();
}

// Places the menu bar, the client widget and the MDI area for the top widget's present size.
// Realign comes before the MDI part, which reads the places of the aligned controls.
void TForm::LayoutFrame()
{
    QWidget* t = d_->top;
    int menu = 0;
    if (d_->menuBar) {
        menu = kMenuBar;
        d_->menuBar->setGeometry(0, 0, t->width(), kMenuBar);
    }
    d_->client->setGeometry(0, menu, t->width(), std::max(0, t->height() - menu));
    Realign();
    if (d_->mdi) {
        // The MDI client takes what the aligned controls leave.
        TRect a(0, 0, d_->client->width(), d_->client->height());
        // Each visible aligned control cuts its side off the area: an alTop bar at 0 with height
        // 30 moves the top edge to 30. Hidden ones take no room.
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (!c->Visible)
                continue;
            if (c->Align == alTop) a.Top = std::max(a.Top, c->Top + c->Height);
            else if (c->Align == alBottom) a.Bottom = std::min(a.Bottom, int(c->Top));
            else if (c->Align == alLeft) a.Left = std::max(a.Left, c->Left + c->Width);
            else if (c->Align == alRight) a.Right = std::min(a.Right, int(c->Left));
        }
        d_->mdi->setGeometry(QRectOf(a));
        // The area goes to the back so that it never covers the form's own controls.
        d_->mdi->lower();
    }
}

// Whoever resized the window (the program, the user, the window manager, the
// MDI area), the frame is laid out and the size known before OnResize runs.
void TForm::FrameResized()
{
    if (destroying_)
        return;
    LayoutFrame();
    WindowResized();
    if (OnResize)
        TApplication::Guard([this] { OnResize(this); });
}

// Takes the bounds and state back from the window into the stored fields. It only reads the
// window, so it cannot set off another resize.
void TForm::WindowResized()
{
    QWidget* t = d_->top;
    if (d_->sub) {
        QRect g = d_->sub->geometry();
        left_ = g.x(); top_ = g.y(); width_ = g.width(); height_ = g.height();
    } else if (!t->isWindow()) {
        width_ = t->width();
        height_ = t->height();
    } else {
        // The size the program set stands as set (rounding included) while the
        // window has it; any other size came from outside and is taken.
        int menu = d_->menuBar ? kMenuBar : 0;
        QSize asSet(std::max(1, width_ - 2 * FrameX()), std::max(1, height_ - FrameY() + menu));
        // With a caption and no menu, a set height of 20 gives a widget of height 1. The stored 20
        // is kept, where computing back would turn it into 1 + 29 = 30.
        if (t->size() != asSet) {
            width_ = t->width() + 2 * FrameX();
            height_ = t->height() - menu + FrameY();
        }
        if (d_->top->isMinimized()) windowState_ = wsMinimized;
        else if (d_->top->isMaximized()) windowState_ = wsMaximized;
        else windowState_ = wsNormal;
    }
}

// The frame and title bar buttons the border style and icons ask for.
static Qt::WindowFlags FrameFlags(TBorderStyle style, const TBorderIcons& icons)
{
    if (style == bsNone)
        return Qt::FramelessWindowHint;
    // CustomizeWindowHint switches off Qt's default title bar, so only the parts named here
    // appear.
    Qt::WindowFlags f = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // Without a system menu there is no button at all; dialogs and tool
    // windows offer only close (and help), never minimise or maximise.
    if (!icons.Contains(biSystemMenu))
        return f;
    f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    const bool boxes = style == bsSizeable || style == bsSingle;
    if (boxes && icons.Contains(biMinimize))
        f |= Qt::WindowMinimizeButtonHint;
    if (boxes && icons.Contains(biMaximize))
        f |= Qt::WindowMaximizeButtonHint;
    // The help button appears only when there is neither a minimise nor a maximise button, as on
    // the Windows platform.
    if (icons.Contains(biHelp) && !(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)))
        f |= Qt::WindowContextHelpButtonHint;
    return f;
}

// An MDI child's title bar offers what a top-level's would.
void TForm::ApplySubStyle()
{
    const Qt::WindowFlags f = Qt::SubWindow | FrameFlags(borderStyle_, borderIcons_);
    if (d_->sub->windowFlags() == f)
        return;
    // Changing the window flags hides a widget in Qt, so one that was visible has to be shown
    // again. The test above avoids this flicker when nothing changes.
    bool shown = d_->sub->isVisible();
    d_->sub->setWindowFlags(f);
    if (shown)
        d_->sub->show();
}

void TForm::ApplyStyle()
{
    QWidget* t = d_->top;
    if (d_->sub) {
        ApplySubStyle();
        return;
    }
    // A form placed inside another widget has no frame of its own to style.
    if (!t || !t->isWindow())
        return;
    Qt::WindowFlags f = Qt::Window;
    if (borderStyle_ == bsDialog)
        f = Qt::Dialog;
    else if (borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin)
        f = Qt::Tool;
    f |= FrameFlags(borderStyle_, borderIcons_);
    if (formStyle_ == fsStayOnTop)
        f |= Qt::WindowStaysOnTopHint;
    bool shown = t->isVisible();
    t->setWindowFlags(f);
    // The border style decides the frame's size and whether the window may be resized, so the
    // bounds are applied again.
    PlaceWidget();
    if (shown)
        t->show();
}

void TForm::ApplyColor()
{
    // May be called before the client widget exists; the constructor calls it again once it does.
    if (!d_ || !d_->client)
        return;
    QPalette pal = d_->client->palette();
    pal.setColor(QPalette::Window, QCol(color_));
    d_->client->setPalette(pal);
    d_->top->setPalette(pal);
}

void TForm::SetFormStyle(TFormStyle s)
{
    if (s == formStyle_)
        return;
    formStyle_ = s;
    if (s == fsMDIForm && !d_->mdi) {
        d_->mdi = new QMdiArea(d_->client);
        d_->mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
        // A child larger than the area (a laptop screen, a restored frame) is
        // scrolled to, not cut off.
        d_->mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        d_->mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        QObject::connect(d_->mdi, &QMdiArea::subWindowActivated, d_->mdi, [this](QMdiSubWindow* w) {
            if (!w)
                return;
            if (auto* f = dynamic_cast<TForm*>(TControl::FromWidget(w->widget())))
                ChildActivated(f);
        });
        d_->mdi->show();
        LayoutFrame();
        HookWindowMenu();
    } else if (s == fsMDIChild && !d_->sub) {
        // The frame that owns it, else the main form.
        TForm* frame = dynamic_cast<TForm*>(Owner());
        if (!frame || !frame->d_->mdi)
            frame = Application ? static_cast<TForm*>(Application->MainForm) : nullptr;
        if (!frame || !frame->d_->mdi)
            throw Exception("Cannot create form. No MDI forms are currently active");
        mdiParent_ = frame;
        bool wasVisible = d_->top->isVisible();
        d_->sub = frame->d_->mdi->addSubWindow(d_->top, Qt::SubWindow);
        d_->sub->setAttribute(Qt::WA_DeleteOnClose, false);
        d_->sub->setProperty("kvrControl", QVariant());
        d_->sub->hide();
        ApplySubStyle();
        PlaceWidget();
        // Showing the widget shows its sub-window, and the MDI area would then
        // activate it before it has its size: that waits until the form shows.
        if (wasVisible) {
            d_->top->show();
            d_->sub->show();
        }
    } else {
        ApplyStyle();
    }
}

void TForm::SetCaption(const AnsiString& s)
{
    caption_ = s;
    d_->top->setWindowTitle(QStr(s));
}

void TForm::ChildActivated(TForm* child)
{
    if (destroying_)
        return;
    lastActiveChild_ = child;
    TApplication::Guard([child] { child->DoActivate(); });
}

// Finds the button for Escape (cancel true) or Enter (false) among all nested buttons. Hidden and
// disabled ones are passed over, and null means there is none.
TButton* TForm::DialogButton(bool cancel) const
{
    for (QAbstractButton* q : d_->top->findChildren<QAbstractButton*>()) {
        auto* b = dynamic_cast<TButton*>(TControl::FromWidget(q));
        if (b && b->Widget() == q && q->isVisible() && q->isEnabled() && (cancel ? bool(b->Cancel) : bool(b->Default)))
            return b;
    }
    return nullptr;
}

// The canvas reaches the window only during OnPaint, while DoPaint has it bound to a painter.
TCanvas* TForm::Canvas() const { return &d_->canvas; }

void TForm::DoPaint()
{
    if (!OnPaint)
        return;
    QPainter p(d_->client);
    d_->canvas.BindPainter(&p, 96);
    OnPaint(this);
    d_->canvas.Unbind();
}

void TForm::DoCreate()
{
    if (created_)
        return;
    // Set before the handler runs, so OnCreate fires once even if the handler leads back here.
    created_ = true;
    if (OnCreate)
        TApplication::Guard([this] { OnCreate(this); });
    // An MDI child appears when it is made, unless its layout hid it.
    if (formStyle_ == fsMDIChild && !visibleAssigned_)
        Show();
}

void TForm::DoActivate()
{
    if (OnActivate)
        OnActivate(this);
}

void TForm::DoDeactivate()
{
    if (OnDeactivate)
        OnDeactivate(this);
}

// Where a shown window stands now, frame included: a maximised or moved window
// is no longer where the program put it.
QRect TForm::ShownFrame() const
{
    QWidget* t = d_->top;
    if (!t->isWindow() || !t->isVisible())
        return QRect(left_, top_, width_, height_);
    QRect f = t->frameGeometry();
    if (f != t->geometry())
        return f;   // the window manager's frame
    // No frame drawn around it (no window manager): as placed, at its outer size.
    return QRect(f.topLeft(), QSize(width_, height_));
}

void TForm::PlaceOnShow()
{
    if (shownOnce_)
        return;
    shownOnce_ = true;
    QRect area;
    if (d_->sub && (position_ == poDefault || position_ == poDefaultPosOnly)) {
        PlaceDefaultChild();
        return;
    }
    if (d_->sub) {
        area = QRect(QPoint(0, 0), mdiParent_->d_->mdi->viewport()->size());
    } else if (position_ == poMainFormCenter || position_ == poOwnerFormCenter) {
        TForm* m = Application ? static_cast<TForm*>(Application->MainForm) : nullptr;
        if (position_ == poOwnerFormCenter)
            if (auto* o = dynamic_cast<TForm*>(Owner()))
                m = o;
        if (m && m != this && m->d_->top->isVisible())
            area = m->ShownFrame();
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!area.isNull() && !d_->sub)
        if (QScreen* s = QGuiApplication::screenAt(area.center()))
            screen = s;
    const QRect desk = screen ? screen->availableGeometry() : QRect();
    if (area.isNull() && (position_ == poScreenCenter || position_ == poDesktopCenter ||
                          position_ == poMainFormCenter || position_ == poOwnerFormCenter))
        area = desk;
    if (!area.isNull() && position_ != poDesigned && position_ != poDefault) {
        left_ = area.x() + (area.width() - width_) / 2;
        top_ = area.y() + (area.height() - height_) / 2;
        // Never above or left of the screen (of the MDI area, for a child): the
        // title bar stays within reach. A dialog taller than its owner stays
        // centred on it.
        const QRect bounds = d_->sub || desk.isNull() ? area : desk;
        left_ = std::max(bounds.x(), std::min(left_, bounds.x() + bounds.width() - width_));
        top_ = std::max(bounds.y(), std::min(top_, bounds.y() + bounds.height() - height_));
        PlaceWidget();
    }
}

// Each new child one title bar down and right of the one before, back at the
// corner when the next step would no longer fit in the area. A child larger
// than the area steps a third of the area's height at most.
void TForm::PlaceDefaultChild()
{
    const QSize area = mdiParent_->d_->mdi->viewport()->size();
    int step = d_->top->y();   // the sub-window's title bar and top border
    if (step <= 0)
        step = kCaption;
    auto room = [step](int extent, int size) { return size <= extent ? (extent - size) / step : extent / (3 * step); };
    const int last = std::min(room(area.width(), width_), room(area.height(), height_));
    int& next = mdiParent_->d_->nextDefaultPlace;
    if (next > last)
        next = 0;
    left_ = top_ = next * step;
    ++next;
    PlaceWidget();
}

// What the window shows: the user and the MDI area change it too.
TWindowState TForm::ShownState() const
{
    QWidget* w = d_->sub ? static_cast<QWidget*>(d_->sub) : d_->top;
    // While nothing is on screen the stored state is the answer, so a WindowState set before
    // showing is kept and applied by ShowState.
    if (!visible_ || !w->isVisible() || (!d_->sub && !w->isWindow()))
        return windowState_;
    if (w->isMinimized())
        return wsMinimized;
    return w->isMaximized() ? wsMaximized : wsNormal;
}

// These calls also make the window visible, which is why the WindowState setter comes here only
// for a visible form.
void TForm::ShowState()
{
    QWidget* w = d_->sub ? static_cast<QWidget*>(d_->sub) : d_->top;
    switch (windowState_) {
    case wsMaximized: w->showMaximized(); break;
    case wsMinimized: w->showMinimized(); break;
    default: w->showNormal(); break;
    }
}

void TForm::SetVisibleState(bool on)
{
    QWidget* w = d_->sub ? static_cast<QWidget*>(d_->sub) : d_->top;
    if (on) {
        // A new child opens maximised when the active one is, as the platform's MDI
        // does; one without a maximise box could not be restored, so it opens as made.
        if (d_->sub && !shownOnce_ && windowState_ == wsNormal && (d_->sub->windowFlags() & Qt::WindowMaximizeButtonHint))
            if (TForm* active = mdiParent_->ActiveMDIChild; active && active != this && active->d_->sub &&
                                                              active->d_->sub->isMaximized())
                windowState_ = wsMaximized;
        PlaceOnShow();
        // Placed first: a window made beforehand would be placed by its client
        // area, not its frame.
        if (ownOnShow_) {
            ownOnShow_ = false;
            vcl::OwnDialog(d_->top, false);
        }
        const QPointer<QWidget> askedBefore = AskedActivation();
        if (OnShow)
            TApplication::Guard([this] { OnShow(this); });
        if (!visible_)   // OnShow hid it again
            return;
        // A window that OnShow brought up above this one and gave the keyboard
        // keeps it: neither this show nor the window manager, on mapping this
        // window, takes it away.
        QWidget* keeper = AskedActivation();
        const bool yield = !d_->sub && keeper && keeper != askedBefore && keeper != w && keeper->isVisible() &&
                           (keeper->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ||
                            keeper->windowModality() != Qt::NonModal);
        if (d_->sub)
            d_->top->show();
        w->setAttribute(Qt::WA_ShowWithoutActivating, yield);
        ShowState();
        w->setAttribute(Qt::WA_ShowWithoutActivating, false);
        w->raise();
        if (d_->sub) {
            mdiParent_->d_->mdi->setActiveSubWindow(d_->sub);
            mdiParent_->lastActiveChild_ = this;
        } else if (!yield) {
            Activate(w);
        }
    } else {
        w->hide();
        if (OnHide)
            TApplication::Guard([this] { OnHide(this); });
    }
}

void TForm::SetEnabledState(bool on)
{
    d_->top->setEnabled(on);
    if (d_->sub)
        d_->sub->setEnabled(on);
}

void TForm::Show()
{
    Visible = true;
    // Setting Visible on a form already shown may change nothing, so it is raised explicitly.
    BringToFront();
}

void TForm::Hide() { Visible = false; }

void TForm::SetFocus()
{
    if (d_->sub)
        mdiParent_->d_->mdi->setActiveSubWindow(d_->sub);
    else
        Activate(d_->top);
}

void TForm::BringToFront()
{
    QWidget* w = d_->sub ? static_cast<QWidget*>(d_->sub) : d_->top;
    w->raise();
}

void TForm::SetModal(TModalResult r)
{
    modalResult_ = r;
    // Only a real result ends the modal loop; setting mrNone, as a handler may do to keep the
    // dialog open, is just stored.
    if (modalLoop_ && r != mrNone)
        modalLoop_->quit();
}

bool TForm::CloseQuery()
{
    // A frame asks all its children before itself, and the first refusal stops the round. Nothing
    // is closed here, so a refusal leaves every child as it was.
    if (formStyle_ == fsMDIForm) {
        for (int i = 0; i < MDIChildCount; ++i)
            if (!MDIChildren(i)->CloseQuery())
                return false;
    }
    bool can = true;
    if (OnCloseQuery)
        OnCloseQuery(this, can);
    return can;
}

void TForm::ApplyCloseAction(TCloseAction a)
{
    switch (a) {
    case caHide: Hide(); break;
    case caMinimize: WindowState = wsMinimized; break;
    case caFree: Release(); break;
    default: break;
    }
}

void TForm::Close()
{
    if (InModal()) {
        // A modal form is only given a result. Its loop in ShowModal then asks CloseQuery and
        // OnClose through CloseModal, so the handlers do not run twice.
        ModalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    // The default action goes into OnClose, which may replace it. An MDI child minimises when it
    // has that button and otherwise stays; a handler sets caFree to have it destroyed.
    TCloseAction action = caHide;
    if (formStyle_ == fsMDIChild)
        action = borderIcons_.Contains(biMinimize) ? caMinimize : caNone;
    if (OnClose)
        OnClose(this, action);
    if (action == caNone)
        return;
    // Closing the main form ends the program whatever the action was, except caNone. The form is
    // hidden, not released, and still exists while the event loop winds down.
    if (Application && Application->MainForm == this) {
        Hide();
        Application->Terminate();
        return;
    }
    ApplyCloseAction(action);
}

void TForm::UserClose() { Close(); }

// Deletion is put off, so a form can release itself from one of its own handlers, with its methods
// still on the call stack.
void TForm::Release()
{
    if (Application)
        Application->ReleaseLater(this);
}

// The end of a modal loop: close query, then the close action.
bool TForm::CloseModal()
{
    // A false return means the dialog must stay open. caHide and caMinimize need nothing here,
    // because ShowModal hides the form itself.
    if (!CloseQuery())
        return false;
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == caNone)
        return false;
    if (action == caFree)
        Release();
    return true;
}

int TForm::ShowModal()
{
    if (visible_ || InModal())
        throw Exception("Cannot make a visible window modal");
    modalResult_ = mrNone;
    vcl::DialogRequest r;
    r.Kind = vcl::DialogKind::Form;
    r.Caption = Caption;
    r.Form = this;
    // Shown modally, a form is a dialog of the window it was opened from: the
    // window manager keeps it above that window (a plain window it would not).
    // It stays one: a window made anew would be placed by its client area.
    if (d_->top->isWindow() && d_->top->windowType() == Qt::Window) {
        const QPoint frame = d_->top->pos();
        d_->top->setWindowFlags((d_->top->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        d_->top->move(frame);
    }
    d_->top->setWindowModality(Qt::ApplicationModal);
    ownOnShow_ = d_->top->isWindow();
    Show();
    bool real = false;
    vcl::DialogAnswer a = vcl::RunDialog(r, [&] {
        real = true;
        QEventLoop loop;
        modalLoop_ = &loop;
        for (;;) {
            if (modalResult_ == mrNone)
                loop.exec();
            if (modalResult_ == mrNone)
                continue;
            if (CloseModal())
                break;
            modalResult_ = mrNone;
        }
        modalLoop_ = nullptr;
        return vcl::DialogAnswer{modalResult_, {}};
    });
    if (!real) {
        if (modalResult_ == mrNone)
            modalResult_ = a.Result != mrNone ? a.Result : mrCancel;
        if (!CloseModal())
            modalResult_ = mrNone;
    }
    TModalResult result = modalResult_;
    Visible = false;
    d_->top->setWindowModality(Qt::NonModal);
    if (QWindow* w = d_->top->windowHandle())
        w->setTransientParent(nullptr);
    return result;
}

// In creation order, so that walking the list while minimising or closing is stable.
TForm* TForm::MDIChildren(int i) const
{
    // The list is built anew on each call, so an index holds only until a child is destroyed:
    // after child 0 goes, the former child 1 answers to 0. An index out of range goes to
    // ListIndexError.
    std::vector<TForm*> kids;
    for (TForm* f : AllForms())
        if (f->mdiParent_ == this)
            kids.push_back(f);
    if (i < 0 || i >= int(kids.size()))
        ListIndexError(i);
    return kids[std::size_t(i)];
}

// The area arranges in the part it shows, while its scroll bars keep their
// offsets: scrolled away, the arrangement would start far from the corner.
static void ScrollToOrigin(QMdiArea* mdi)
{
    mdi->horizontalScrollBar()->setValue(mdi->horizontalScrollBar()->minimum());
    mdi->verticalScrollBar()->setValue(mdi->verticalScrollBar()->minimum());
}

// The area's cascade would shrink every window to its size hint, which is a
// bare title bar for a form laid out by hand: the windows keep their sizes and
// take only the stepped places.
void TForm::Cascade()
{
    if (!d_->mdi)
        return;
    ScrollToOrigin(d_->mdi);
    std::vector<std::pair<QMdiSubWindow*, QSize>> sizes;
    for (QMdiSubWindow* s : d_->mdi->subWindowList())
        sizes.emplace_back(s, s->size());
    d_->mdi->cascadeSubWindows();
    for (auto [s, size] : sizes)
        if (!s->isMinimized() && !s->isMaximized())
            s->resize(size);
    for (TForm* f : AllForms())
        if (f->mdiParent_ == this)
            f->WindowResized();
}

void TForm::Tile()
{
    if (d_->mdi) {
        ScrollToOrigin(d_->mdi);
        d_->mdi->tileSubWindows();
        for (TForm* f : AllForms())
            if (f->mdiParent_ == this)
                f->WindowResized();
    }
}

void TForm::ArrangeIcons() {}

void TForm::Next()
{
    if (d_->mdi)
        d_->mdi->activateNextSubWindow();
}

void TForm::Previous()
{
    if (d_->mdi)
        d_->mdi->activatePreviousSubWindow();
}

void TForm::Dispatch(TMessage&) {}

// Makes the menu bar on first need and fills it from the menu. PlaceWidget comes last, because a
// new bar takes 20 pixels of the window's height.
void TForm::MenuChanged()
{
    if (menu_ && !d_->menuBar) {
        d_->menuBar = new QMenuBar(d_->top);
        // Keeps the bar inside the window, where LayoutFrame places it, even on platforms that
        // have a global menu bar.
        d_->menuBar->setNativeMenuBar(false);
        d_->menuBar->show();
    }
    if (menu_)
        menu_->BuildBar(d_->menuBar);
    HookWindowMenu();
    PlaceWidget();
}

// Only a frame lists its children; a child naming the frame's menu (which a
// form may do) adds nothing. The hook dies with the form or the menu.
void TForm::HookWindowMenu()
{
    QMenu* m = windowMenu_ && d_->mdi ? windowMenu_->SubMenu() : nullptr;
    // The same menu keeps its one connection; connecting again would build the list twice at each
    // opening.
    if (m == d_->windowMenuHooked)
        return;
    QObject::disconnect(d_->windowHook);
    DropWindowList();
    d_->windowMenuHooked = m;
    if (m)
        d_->windowHook = QObject::connect(m, &QMenu::aboutToShow, d_->top, [this] { BuildWindowList(); });
}

// The entries belong to the form, not to the menu: a menu rebuilt meanwhile
// (which frees what it owns) leaves them alive, merely taken out.
void TForm::DropWindowList()
{
    // Deleting an action also takes it out of the menu that shows it. Entries already freed read
    // as null, and deleting null does nothing.
    for (const QPointer<QAction>& a : d_->windowItems)
        delete a.data();
    d_->windowItems.clear();
}

// Runs each time the menu is about to open, so titles, order and the check mark are current. The
// old entries go first, or they would pile up.
void TForm::BuildWindowList()
{
    DropWindowList();
    QMenu* m = d_->windowMenuHooked;
    if (!m)
        return;
    std::vector<TForm*> kids;
    // Hidden children are left out here, unlike in MDIChildCount. With none left, not even the
    // separator is added.
    for (TForm* f : AllForms())
        if (f->mdiParent_ == this && f->visible_)
            kids.push_back(f);
    if (kids.empty())
        return;
    auto* sep = new QAction(d_->top);
    sep->setSeparator(true);
    m->addAction(sep);
    d_->windowItems.emplace_back(sep);
    TForm* active = ActiveMDIChild;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        TForm* f = kids[i];
        // Doubling the ampersand makes it show as text: a child called R&D would otherwise lose
        // the sign and get D as its shortcut.
        QString title = QStr(f->Caption).replace('&', "&&");
        // The first child reads "&1 Title", so its digit is the shortcut key. From the tenth on,
        // only the leading digit is underlined.
        auto* a = new QAction(QString("&%1 %2").arg(i + 1).arg(title), d_->top);
        // One check mark beside the active child; the others are plain
        // entries (a checkable one would show an empty box).
        a->setCheckable(f == active);
        a->setChecked(f == active);
        // The child may be gone by the time the entry is chosen.
        QPointer<QWidget> w = f->d_->top;
        QObject::connect(a, &QAction::triggered, a, [this, w] {
            auto* fw = static_cast<FormWidget*>(w.data());
            // The pointer is null once the widget is freed, and Form() is null once the form has
            // detached it. The test of mdiParent_ also drops a child that no longer belongs to
            // this frame.
            TForm* f = fw ? fw->Form() : nullptr;
            if (f && f->mdiParent_ == this)
                TApplication::Guard([f] { f->Show(); f->SetFocus(); });
        });
        m->addAction(a);
        d_->windowItems.emplace_back(a);
    }
}

// ---- TApplication -----------------------------------------------------------------

struct TApplication::Impl {
    AnsiString title, hint;
    TForm* mainForm = nullptr;
    bool terminated = false;
    // Only forms announced through FormCreated stand here, whereas TScreen lists every form that
    // exists.
    std::vector<TForm*> forms;
    std::vector<TObject*> deferred;
    bool flushPosted = false;
    std::vector<std::pair<TObject*, std::function<void(const AnsiString&)>>> hintListeners;
};

TApplication::TApplication()
    : TComponent(nullptr),
      Title([this] { return d_->title; }, [this](const AnsiString& v) { d_->title = v; }),
      Icon(new TIcon),
      Hint([this] { return d_->hint; }, [this](const AnsiString& v) {
          if (v == d_->hint)
              return;
          d_->hint = v;
          // Works on a copy, because a listener may add or remove listeners while it is being
          // called.
          auto listeners = d_->hintListeners;
          for (auto& l : listeners)
              l.second(v);
          if (OnHint)
              Guard([this] { OnHint(this); });
      }),
      MainForm([this] { return d_->mainForm; }, [](TForm* const&) {}),
      Terminated([this] { return d_->terminated; }, [](const bool&) {}),
      d_(new Impl)
{
}

TApplication::~TApplication()
{
    delete Icon;
    delete d_;
}

void TApplication::FormCreated(TForm* f)
{
    if (std::find(d_->forms.begin(), d_->forms.end(), f) == d_->forms.end())
        d_->forms.push_back(f);
    // The first form announced becomes the main form. This is settled before DoCreate, so its
    // OnCreate can already use MainForm, and MDI children made there can find their frame.
    if (!d_->mainForm)
        d_->mainForm = f;
    f->DoCreate();
}

void TApplication::FormDestroyed(TForm* f)
{
    d_->forms.erase(std::remove(d_->forms.begin(), d_->forms.end(), f), d_->forms.end());
    d_->deferred.erase(std::remove(d_->deferred.begin(), d_->deferred.end(), static_cast<TObject*>(f)), d_->deferred.end());
    if (d_->mainForm == f)
        d_->mainForm = nullptr;
}

void TApplication::AddHintListener(TObject* o, std::function<void(const AnsiString&)> f)
{
    d_->hintListeners.emplace_back(o, std::move(f));
}

void TApplication::RemoveHintListener(TObject* o)
{
    auto& v = d_->hintListeners;
    v.erase(std::remove_if(v.begin(), v.end(), [o](const auto& p) { return p.first == o; }), v.end());
}

int TApplication::FormCount() const { return int(d_->forms.size()); }
TForm* TApplication::Forms(int i) const { return d_->forms.at(std::size_t(i)); }

void TApplication::Run()
{
    if (qApp) {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        if (!Icon->Empty())
            QApplication::setWindowIcon(QIcon(QPixmap::fromImage(Icon->Image())));
    }
    // If the program was terminated during start-up, in an OnCreate for instance, the loop is
    // never entered.
    if (d_->mainForm && !d_->terminated) {
        d_->mainForm->Show();
        QApplication::exec();
    }
    // Once the loop has ended the posted timer no longer fires, so objects still waiting are
    // deleted here.
    RunDeferred();
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // processEvents does not carry out Qt's deferred deletes, so they are sent explicitly.
    // RunDeferred then does the same for the program's own objects, so a form released earlier may
    // be gone when this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RunDeferred();
}

void TApplication::ReleaseLater(TObject* o)
{
    // An object released twice is queued once, or it would be deleted twice.
    if (std::find(d_->deferred.begin(), d_->deferred.end(), o) == d_->deferred.end())
        d_->deferred.push_back(o);
    // One zero timer serves all releases until it fires. Without a QApplication the objects wait
    // for the next direct call of RunDeferred.
    if (!d_->flushPosted && qApp) {
        d_->flushPosted = true;
        QTimer::singleShot(0, qApp, [this] { RunDeferred(); });
    }
}

void TApplication::RunDeferred()
{
    d_->flushPosted = false;
    // The object leaves the queue before it is deleted, and the queue is read afresh each time,
    // because a destructor may release more objects or, through FormDestroyed, take some out.
    while (!d_->deferred.empty()) {
        TObject* o = d_->deferred.front();
        d_->deferred.erase(d_->deferred.begin());
        delete o;
    }
}

void TApplication::Terminate()
{
    // The flag works even when no event loop runs yet: Run checks it before starting one.
    d_->terminated = true;
    if (qApp)
        QCoreApplication::exit(0);
}

void TApplication::Restore()
{
    if (d_->mainForm && d_->mainForm->Widget()->isMinimized())
        d_->mainForm->Widget()->showNormal();
}

void TApplication::Minimize()
{
    if (d_->mainForm)
        d_->mainForm->Widget()->showMinimized();
}

void TApplication::BringToFront()
{
    if (d_->mainForm) {
        d_->mainForm->Widget()->raise();
        d_->mainForm->Widget()->activateWindow();
    }
}

// The window a dialog is opened from: the modal one on top, else the active
// one, else the main form.
static QWidget* Opener()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    // One just closed may still count as active until the window manager says otherwise.
    if (QWidget* w = QApplication::activeWindow(); w && w->isVisible())
        return w->window();
    if (Application && Application->MainForm && Application->MainForm->Widget()->isVisible())
        return Application->MainForm->Widget();
    return nullptr;
}

void vcl::OwnDialog(QWidget* dialog, bool followOnTop)
{
    QWidget* opener = Opener();
    if (!opener || opener == dialog)
        return;
    // The window manager keeps a window above the one it is transient for; one
    // kept on top takes its dialogs along.
    if (followOnTop && opener->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
        !dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        dialog->setWindowFlags(dialog->windowFlags() | Qt::WindowStaysOnTopHint);
    dialog->createWinId();
    opener->createWinId();
    dialog->windowHandle()->setTransientParent(opener->windowHandle());
}

namespace {

// A window of the program kept above the others (a wait window, say) is shown.
bool StayOnTopShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    return false;
}

int RealMessageBox(const AnsiString& text, const AnsiString& caption, int flags)
{
    QMessageBox box;
    // A message's title bar has a close button only.
    Qt::WindowFlags wf = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint;
    // A message always comes to the front, above the program's wait windows too.
    if ((flags & MB_TOPMOST) || StayOnTopShown())
        wf |= Qt::WindowStaysOnTopHint;
    box.setWindowFlags(wf);
    vcl::OwnDialog(&box);
    QTimer::singleShot(0, &box, [&box] {
        box.raise();
        box.activateWindow();
    });
    box.setWindowTitle(QStr(caption));
    box.setText(QStr(text));
    switch (flags & 0xF0) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct B { QMessageBox::StandardButton q; int id; };
    std::vector<B> buttons;
    switch (flags & 0xF) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE: buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}}; break;
    case MB_YESNOCANCEL: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons all;
    for (const B& b : buttons)
        all |= b.q;
    box.setStandardButtons(all);
    std::size_t def = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
    if (def < buttons.size())
        box.setDefaultButton(buttons[def].q);
    int r = box.exec();
    for (const B& b : buttons)
        if (b.q == r)
            return b.id;
    // Closing the box answers Cancel when there is one, else the only button.
    return buttons.size() == 1 ? buttons[0].id : IDCANCEL;
}

} // namespace

int TApplication::MessageBox(const AnsiString& Text, const AnsiString& Caption, int Flags)
{
    vcl::DialogRequest r;
    r.Kind = vcl::DialogKind::Message;
    r.Text = Text;
    r.Caption = Caption;
    r.Flags = Flags;
    // The real box opens only if RunDialog calls the function; otherwise its own answer is
    // returned.
    return vcl::RunDialog(r, [&] { return vcl::DialogAnswer{RealMessageBox(Text, Caption, Flags), {}}; }).Result;
}

void TApplication::ShowException(const AnsiString& message)
{
    AnsiString m = message;
    // A full stop is added when the last character's code lies above that of the stop, as for
    // letters and digits: "Disk full" gains one, "Stop!" does not. The unsigned cast makes
    // characters from 128 up count as letters too. AnsiString counts from 1, so Length() is the
    // last character.
    if (!m.IsEmpty() && static_cast<unsigned char>(m[m.Length()]) > '.')
        m += ".";
    MessageBox(m, d_->title, MB_OK | MB_ICONSTOP);
}

void TApplication::ShowException(const std::exception& e)
{
    ShowException(AnsiString(e.what()));
}

// Runs a handler and shows whatever it throws as a message, because an exception must not pass
// through Qt's event dispatch. The caller carries on as if the handler had returned.
void TApplication::Guard(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        if (Application)
            Application->ShowException(e);
    } catch (...) {
        if (Application)
            Application->ShowException(AnsiString("Error"));
    }
}

bool TApplication::HelpCommand(int Command, long)
{
    if (OnHelp)
        return OnHelp(HelpFile, Command);
    return false;
}

// ---- TScreen ---------------------------------------------------------------------

TScreen::TScreen()
    : TComponent(nullptr),
      Cursor([this] { return cursor_; }, [this](const TCursor& v) {
          if (v == cursor_)
              return;
          // Tells whether an override cursor from an earlier setting is already in place. Without
          // a QApplication the value is only stored.
          bool had = cursor_ != crDefault;
          cursor_ = v;
          if (!qApp)
              return;
          QCursor q;
          switch (v) {
          case crHourGlass: q = Qt::WaitCursor; break;
          case crHandPoint: q = Qt::PointingHandCursor; break;
          case crCross: q = Qt::CrossCursor; break;
          case crAppStart: q = Qt::BusyCursor; break;
          case crIBeam: q = Qt::IBeamCursor; break;
          default: q = Qt::ArrowCursor; break;
          }
          // At most one override is kept by this setter: the first cursor is pushed, a later one
          // replaces it, and crDefault empties Qt's whole stack, including overrides pushed
          // elsewhere.
          if (v == crDefault) {
              while (QGuiApplication::overrideCursor())
                  QGuiApplication::restoreOverrideCursor();
          } else if (had && QGuiApplication::overrideCursor()) {
              QGuiApplication::changeOverrideCursor(q);
          } else {
              QGuiApplication::setOverrideCursor(q);
          }
      }),
      Width([] { QScreen* s = qApp ? QGuiApplication::primaryScreen() : nullptr; return s ? s->geometry().width() : 1024; }, [](const int&) {}),
      Height([] { QScreen* s = qApp ? QGuiApplication::primaryScreen() : nullptr; return s ? s->geometry().height() : 768; }, [](const int&) {}),
      ActiveForm([] {
          // This is the active top-level window, so while an MDI child has the focus the frame is
          // returned. It is null when another program is in front.
          QWidget* w = qApp ? QApplication::activeWindow() : nullptr;
          return w ? dynamic_cast<TForm*>(TControl::FromWidget(w)) : static_cast<TForm*>(nullptr);
      }, [](TForm* const&) {}),
      FormCount([] { return int(AllForms().size()); }, [](const int&) {})
{
}

TForm* TScreen::Forms(int i) const { return AllForms().at(std::size_t(i)); }

TPoint Mouse_CursorPos()
{
    QPoint p = QCursor::pos();
    return TPoint(p.x(), p.y());
}

namespace {
// Qt's Spanish leaves the file list's type column in English for folders,
// drives and links; installed after Qt's own, it is asked first.
class TiposDeFichero : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        if (qstrcmp(source, "Folder") == 0)
            return QStringLiteral("Carpeta");
        if (qstrcmp(source, "Drive") == 0)
            return QStringLiteral("Unidad");
        if (qstrcmp(source, "Shortcut") == 0)
            return QStringLiteral("Acceso directo");
        return {};
    }
};
} // namespace

bool vcl::LoadTranslations()
{
    static QPointer<QTranslator> loaded;   // goes with the application object
    if (loaded || !qApp)
        return !loaded.isNull();
    // The standard dialogs speak the user's language where Qt has it, else English.
    auto* t = new QTranslator(qApp);
    if (!t->load(QLocale(), "qt", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    if (QLocale().language() == QLocale::Spanish)
        QCoreApplication::installTranslator(new TiposDeFichero(t));
    loaded = t;
    return true;
}

void vcl::Init(int& argc, char** argv)
{
    // QApplication keeps a reference to argc and uses argv, so both must live as long as it does.
    // An application object that already exists is used as it is.
    if (!qApp)
        new QApplication(argc, argv);
    LoadTranslations();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // A relative program path is resolved against the current directory, so this has to happen
    // before the program changes it.
    if (argc > 0)
        Application->ExeName = PathStr(QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath());
}
