#pragma once
// File, picture and print dialogs and the plain message dialogs, all through
// the dialog seam (seam.h).
#include <string>

#include "platform/vcl/classes.h"

enum TOpenOption { ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp,
                   ofNoValidate, ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist,
                   ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
                   ofNoTestFileCreate, ofEnableSizing };
using TOpenOptions = Set<TOpenOption>;

// Filter "Text|*.EXT|Other|*.a;*.b": patterns match whatever the letter case.
// The dialog never asks before overwriting: the program asks itself.
class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner);
    Property<AnsiString> Filter;
    Property<int> FilterIndex{1};
    Property<AnsiString> DefaultExt;
    Property<AnsiString> Title;
    Property<std::string> InitialDir;   // UTF-8 paths
    Property<std::string> FileName;     // kept between uses
    Property<TOpenOptions> Options;
    // True when the user chose a file; FileName then holds it.
    virtual bool Execute();
protected:
    bool save_ = false;
    int kind_ = 1;
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* AOwner);
};

class TOpenPictureDialog : public TOpenDialog {
public:
    explicit TOpenPictureDialog(TComponent* AOwner);
};

class TPrintDialog : public TComponent {
public:
    explicit TPrintDialog(TComponent* AOwner);
    Property<int> Copies{1};
    // True when the user chose to print; the printer (printers.h) is set up then.
    bool Execute();
};

// The file names a filter's patterns accept (case-blind), for tests and the dialog.
bool FilterMatches(const AnsiString& pattern, const std::string& fileName);

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbHelp };
using TMsgDlgButtons = Set<TMsgDlgBtn>;

// The plain message box with the application's title and one OK button.
void ShowMessage(const AnsiString& Msg);
// Returns mrOk, mrYes, ...
int MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx = 0);
