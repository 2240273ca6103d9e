#pragma once
// The one door every modal interaction passes: message boxes, file, picture
// and print dialogs, and ShowModal of a form. A test installs a handler that
// answers them; with no handler the real dialog runs, except on a headless
// screen, where an unanswered dialog stops the program with its text.
#include <functional>
#include <string>

#include "platform/vcl/ansistring.h"

class TForm;

namespace vcl {

enum class DialogKind { Message, OpenFile, SaveFile, OpenPicture, Print, Form };

struct DialogRequest {
    DialogKind Kind = DialogKind::Message;
    AnsiString Text;        // message text
    AnsiString Caption;     // box caption, dialog title or form caption
    int Flags = 0;          // MB_* of a message box
    AnsiString Filter;      // file dialogs: "Text|*.ext|..."
    AnsiString DefaultExt;
    std::string InitialDir;
    std::string FileName;   // the dialog's current file name
    TForm* Form = nullptr;  // ShowModal
};

struct DialogAnswer {
    // Message: IDOK, IDYES, ...; file and print dialogs: nonzero when accepted;
    // form: the modal result (0 keeps the form's own ModalResult).
    int Result = 0;
    std::string FileName;   // file dialogs, UTF-8
};

// Returns true when it answered; false lets the real dialog run.
using DialogHandler = std::function<bool(const DialogRequest&, DialogAnswer&)>;

// Installs a handler and returns the previous one.
DialogHandler SetDialogHandler(DialogHandler h);

// Every modal interaction calls this; it answers through the handler or runs
// the real dialog with `real`.
DialogAnswer RunDialog(const DialogRequest& r, const std::function<DialogAnswer()>& real);

// A readable one-line account of a request, for failure messages (UTF-8).
std::string Describe(const DialogRequest& r);

} // namespace vcl
