#pragma once
// For tests: scripts the answers of every modal interaction (seam.h).
//
//     vcltest::DialogScript script;
//     script.Message("Texto", "Aviso", IDYES);       // exact text and caption
//     script.OpenFile("/tmp/a.gre");
//     script.Cancel(vcl::DialogKind::SaveFile);
//     script.Form("Caption", [](TForm* f) { ...; return mrOk; });
//
// Answers are taken in order. A dialog that does not match the next expectation,
// or comes when none is left, fails the test with its text and is cancelled;
// expectations left at the end of the scope fail it too.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/cp1252.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/seam.h"

namespace vcltest {

class DialogScript {
public:
    DialogScript()
    {
        previous_ = vcl::SetDialogHandler([this](const vcl::DialogRequest& r, vcl::DialogAnswer& a) {
            Answer(r, a);
            return true;
        });
    }
    ~DialogScript()
    {
        vcl::SetDialogHandler(std::move(previous_));
        for (const Step& s : steps_)
            ADD_FAILURE() << "expected " << s.what << " never came";
    }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // A message box with exactly this text and caption (CP1252, as the system's).
    DialogScript& Message(const AnsiString& text, const AnsiString& caption, int answer)
    {
        return Add(vcl::DialogKind::Message, "message \"" + ToUtf8(text) + "\" / \"" + ToUtf8(caption) + "\"",
                   [text, caption](const vcl::DialogRequest& r) { return r.Text == text && r.Caption == caption; },
                   [answer](const vcl::DialogRequest&, vcl::DialogAnswer& a) { a.Result = answer; });
    }
    // A message box whose text holds this part, any caption.
    DialogScript& MessageContaining(const AnsiString& part, int answer)
    {
        return Add(vcl::DialogKind::Message, "message holding \"" + ToUtf8(part) + "\"",
                   [part](const vcl::DialogRequest& r) { return r.Text.Pos(part) > 0; },
                   [answer](const vcl::DialogRequest&, vcl::DialogAnswer& a) { a.Result = answer; });
    }
    DialogScript& OpenFile(const std::string& path) { return ChooseFile(vcl::DialogKind::OpenFile, path); }
    DialogScript& SaveFile(const std::string& path) { return ChooseFile(vcl::DialogKind::SaveFile, path); }
    DialogScript& OpenPicture(const std::string& path) { return ChooseFile(vcl::DialogKind::OpenPicture, path); }
    DialogScript& ChooseFile(vcl::DialogKind kind, const std::string& path)
    {
        return Add(kind, "file dialog choosing " + path, nullptr,
                   [path](const vcl::DialogRequest&, vcl::DialogAnswer& a) { a.Result = 1; a.FileName = path; });
    }
    // The next dialog of this kind is cancelled (closed, for a form: mrCancel).
    DialogScript& Cancel(vcl::DialogKind kind)
    {
        return Add(kind, "a dialog to cancel", nullptr, [](const vcl::DialogRequest& r, vcl::DialogAnswer& a) {
            a.Result = r.Kind == vcl::DialogKind::Message ? IDCANCEL : r.Kind == vcl::DialogKind::Form ? mrCancel : 0;
        });
    }
    DialogScript& Print(bool accept = true)
    {
        return Add(vcl::DialogKind::Print, "print dialog", nullptr,
                   [accept](const vcl::DialogRequest&, vcl::DialogAnswer& a) { a.Result = accept ? 1 : 0; });
    }
    // Accepts the print dialog with the printer writing this PDF file.
    DialogScript& PrintTo(const std::string& pdf)
    {
        return Add(vcl::DialogKind::Print, "print dialog to " + pdf, nullptr,
                   [pdf](const vcl::DialogRequest&, vcl::DialogAnswer& a) { a.Result = 1; a.FileName = pdf; });
    }
    // ShowModal of a form with this caption ("" for any): act runs while the form is
    // shown and returns the modal result (mrNone keeps what the form's buttons set).
    DialogScript& Form(const AnsiString& caption, std::function<int(TForm*)> act)
    {
        return Add(vcl::DialogKind::Form, "modal form \"" + ToUtf8(caption) + "\"",
                   [caption](const vcl::DialogRequest& r) { return caption.IsEmpty() || r.Caption == caption; },
                   [act](const vcl::DialogRequest& r, vcl::DialogAnswer& a) { a.Result = act ? act(r.Form) : mrOk; });
    }

    // Every request met, in order.
    const std::vector<vcl::DialogRequest>& Seen() const { return seen_; }
    bool Done() const { return steps_.empty(); }

private:
    struct Step {
        vcl::DialogKind kind;
        std::string what;
        std::function<bool(const vcl::DialogRequest&)> match;
        std::function<void(const vcl::DialogRequest&, vcl::DialogAnswer&)> answer;
    };
    DialogScript& Add(vcl::DialogKind kind, std::string what, std::function<bool(const vcl::DialogRequest&)> match,
                      std::function<void(const vcl::DialogRequest&, vcl::DialogAnswer&)> answer)
    {
        steps_.push_back(Step{kind, std::move(what), std::move(match), std::move(answer)});
        return *this;
    }
    void Answer(const vcl::DialogRequest& r, vcl::DialogAnswer& a)
    {
        seen_.push_back(r);
        a.Result = r.Kind == vcl::DialogKind::Message ? ((r.Flags & 0xF) == MB_YESNO ? IDNO : IDCANCEL)
                 : r.Kind == vcl::DialogKind::Form ? mrCancel : 0;
        if (steps_.empty()) {
            ADD_FAILURE() << "unscripted " << vcl::Describe(r);
            return;
        }
        // Taken off before answering: the answer may open further dialogs.
        Step s = std::move(steps_.front());
        steps_.pop_front();
        if (s.kind != r.Kind || (s.match && !s.match(r))) {
            ADD_FAILURE() << "expected " << s.what << ", got " << vcl::Describe(r);
            return;
        }
        s.answer(r, a);
    }
    vcl::DialogHandler previous_;
    std::deque<Step> steps_;
    std::vector<vcl::DialogRequest> seen_;
};

} // namespace vcltest
