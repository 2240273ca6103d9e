#pragma once
// Forms, MDI, the application object and the screen.
#include <cstdint>
#include <exception>
#include <new>
#include <string>

#include "platform/vcl/controls.h"

class QRect;

class TButton;
class TMainMenu;
class TMenuItem;
class QEventLoop;

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = Set<TBorderIcon>;
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
                 poDesktopCenter, poMainFormCenter, poOwnerFormCenter };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };


using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

using HWND = void*;
enum : unsigned { WM_COPYDATA = 0x4A };
struct COPYDATASTRUCT {
    std::uintptr_t dwData = 0;
    unsigned cbData = 0;
    void* lpData = nullptr;
};
struct TMessage {
    unsigned Msg = 0;
    std::uintptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
};

class TSizeConstraints : public TObject {
public:
    Property<int> MinWidth{0}, MinHeight{0}, MaxWidth{0}, MaxHeight{0};
};

// A top-level window. Width and Height are the outer size (frame, title bar
// and menu bar included, with the platform's metrics), ClientWidth and
// ClientHeight the area the controls are placed in.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    // Constructs a form and runs its OnCreate, as CreateForm does.
    template <class F>
    static F* Create(TComponent* AOwner)
    {
        F* f = new F(AOwner);
        f->DoCreate();
        return f;
    }

    Property<TBorderStyle> BorderStyle;
    Property<TBorderIcons> BorderIcons;
    Property<TPosition> Position;
    Property<TFormStyle> FormStyle;
    Property<TWindowState> WindowState;
    Property<TMainMenu*> Menu;
    Property<TMenuItem*> WindowMenu;   // the MDI frame lists its children here
    Property<bool> Scaled{true};
    Property<bool> AutoSize{false};
    Property<bool> KeyPreview{false};
    Property<TModalResult> ModalResult;
    TSizeConstraints* const Constraints;
    Property<bool> Active;             // read only
    Property<HWND> Handle;             // read only; stable for the form's life

    // The form's canvas while OnPaint runs.
    TCanvas* Canvas() const;

    void Show();
    void Hide();
    // Through the dialog seam; returns the modal result.
    int ShowModal();
    // Close query, then close action; a modal form's Close ends ShowModal.
    void Close();
    bool CloseQuery();
    // Frees the form once the message queue is next processed.
    void Release();
    void SetFocus();
    void BringToFront();

    // MDI frame.
    Property<TForm*> ActiveMDIChild;   // read only
    Property<int> MDIChildCount;       // read only
    TForm* MDIChildren(int i) const;
    void Cascade();
    void Tile();
    void ArrangeIcons();
    void Next();
    void Previous();

    // Messages between programs arrive here (platform/win delivers them).
    virtual void Dispatch(TMessage& Message);

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    void DoCreate();
    bool InModal() const { return modalLoop_ != nullptr; }
    // The visible, enabled button marked Default (or Cancel), or null.
    TButton* DialogButton(bool cancel) const;

    // Library side.
    QWidget* ClientWidget() const override { return client_; }
    TRect ClientRect() const override;
    QWidget* MdiArea() const;
    void DoActivate();
    void DoDeactivate();
    void DoPaint();
    void UserClose();     // the close box or Alt+F4
    void WindowResized();
    void FrameResized();
    // OnResize waits for the frame's own resize handling (FrameResized).
    void ClientResized() override {}
    void MenuChanged();
    void ChildActivated(TForm* child);
    void LayoutFrame();

protected:
    QWidget* OuterWidget() const override;
    void SetVisibleState(bool on) override;
    void SetEnabledState(bool on) override;
    void ApplyColor() override;
    void PlaceWidget() override;
    TRect AlignArea() const override;
    bool PassiveMouse() const override { return true; }
    void SetCaption(const AnsiString& s) override;

private:
    friend class TApplication;
    struct Impl;
    void ApplyStyle();
    void PlaceOnShow();
    QRect ShownFrame() const;
    int FrameX() const;
    int FrameY() const;
    void SetModal(TModalResult r);
    bool CloseModal();
    void ApplyCloseAction(TCloseAction a);
    void SetFormStyle(TFormStyle s);
    void ShowState();
    void PlaceDefaultChild();
    TWindowState ShownState() const;
    void ApplySubStyle();
    void DropSubWindow();
    void HookWindowMenu();
    void BuildWindowList();
    void DropWindowList();
    Impl* d_;
    QWidget* client_ = nullptr;
    QEventLoop* modalLoop_ = nullptr;
    TModalResult modalResult_ = mrNone;
    TForm* mdiParent_ = nullptr;
    TForm* lastActiveChild_ = nullptr;
    bool created_ = false;
    bool destroying_ = false;
    bool shownOnce_ = false;
    bool ownOnShow_ = false;   // shown modally: owned by the window it opens from
    TBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    TPosition position_ = poDesigned;
    TFormStyle formStyle_ = fsNormal;
    TWindowState windowState_ = wsNormal;
    TMainMenu* menu_ = nullptr;
    TMenuItem* windowMenu_ = nullptr;
};

// Message box flags and answers.
enum : int {
    MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5, MB_ICONHAND = 0x10, MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30,
    MB_ICONASTERISK = 0x40, MB_ICONINFORMATION = 0x40, MB_DEFBUTTON1 = 0x0, MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200, MB_APPLMODAL = 0x0, MB_SYSTEMMODAL = 0x1000, MB_TASKMODAL = 0x2000,
    MB_TOPMOST = 0x40000
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };
enum : int { HELP_CONTEXT = 1, HELP_QUIT = 2, HELP_CONTENTS = 3 };

class TIcon : public TGraphic {
public:
    TIcon() = default;
};

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    Property<AnsiString> Title;
    Property<AnsiString> HelpFile;
    Property<std::string> ExeName;    // the program's path (UTF-8)
    TIcon* const Icon;
    Property<bool> ShowHint{true};
    Property<AnsiString> Hint;        // the hint under the mouse; OnHint on change
    Property<TForm*> MainForm;        // read only: the first form created
    Property<bool> Terminated;        // read only

    void Initialize() {}
    // Creates a form owned by the application: the reference is set before the
    // form's constructor runs, the first form becomes the main form, then OnCreate.
    template <class F>
    void CreateForm(F*& reference)
    {
        void* mem = ::operator new(sizeof(F));
        reference = static_cast<F*>(mem);
        F* f;
        try {
            f = new (mem) F(this);
        } catch (...) {
            reference = nullptr;
            ::operator delete(mem);
            throw;
        }
        FormCreated(f);
    }
    // Shows the main form and runs the message loop until it closes.
    void Run();
    // Handles what is queued, deferred frees included, and returns.
    void ProcessMessages();
    void Terminate();
    void Restore();
    void Minimize();
    void BringToFront();

    // Through the dialog seam. Returns IDOK, IDCANCEL, IDYES, IDNO, ...
    int MessageBox(const AnsiString& Text, const AnsiString& Caption, int Flags = MB_OK);
    // The top-level guard: shows an exception's message in an error box.
    void ShowException(const std::exception& e);
    void ShowException(const AnsiString& message);
    // Runs fn; an exception escaping it is shown as the guard does.
    static void Guard(const std::function<void()>& fn);
    bool HelpCommand(int Command, long Data);

    // Forms in creation order.
    int FormCount() const;
    TForm* Forms(int i) const;

    // Frees an object the next time messages are processed.
    void ReleaseLater(TObject* o);

    TNotifyEvent OnHint;
    // Opens a help file; platform/win sets it (the form library knows no shell).
    std::function<bool(const AnsiString& HelpFile, int Command)> OnHelp;

    // Library side.
    void AddHintListener(TObject* o, std::function<void(const AnsiString&)> f);
    void RemoveHintListener(TObject* o);
    void FormCreated(TForm* f);
    void FormDestroyed(TForm* f);
    void RunDeferred();

private:
    struct Impl;
    Impl* d_;
};

extern TApplication* Application;

class TScreen : public TComponent {
public:
    TScreen();
    // One global cursor, set and reset; not a stack.
    Property<TCursor> Cursor;
    Property<int> Width;          // read only
    Property<int> Height;         // read only
    Property<TForm*> ActiveForm;  // read only
    Property<int> FormCount;      // read only
    TForm* Forms(int i) const;
private:
    TCursor cursor_ = crDefault;
};

extern TScreen* Screen;

// Mouse position in screen coordinates.
TPoint Mouse_CursorPos();

namespace vcl {
// A program's main calls this first: it makes the windowing system's
// application object (unless one exists) and sets Application->ExeName.
void Init(int& argc, char** argv);
// Qt's own texts (standard buttons, file and print dialogs) in the user's
// language; Init calls it. False when Qt has no translation for it.
bool LoadTranslations();
}
