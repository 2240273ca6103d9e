/*
 * Keeps the state that menu items and tool buttons share and tells them when it changes. A
 * property setter stores its value and calls Changed, which runs the callback of each registered
 * client; the client then reads the action again. Execute runs the user's handler, while the
 * window actions go through Standard, which falls back to their own work on the MDI frame found by
 * FrameOf.
 */
#include "platform/vcl/actnlist.h"

#include <algorithm>

#include "platform/vcl/forms.h"

TBasicAction::TBasicAction(TComponent* AOwner)
    : TComponent(AOwner),
      Caption([this] { return caption_; }, [this](const AnsiString& v) { caption_ = v; Changed(); }),
      Hint([this] { return hint_; }, [this](const AnsiString& v) { hint_ = v; Changed(); }),
      Enabled([this] { return enabled_; }, [this](const bool& v) { enabled_ = v; Changed(); }),
      Visible([this] { return visible_; }, [this](const bool& v) { visible_ = v; Changed(); }),
      ImageIndex([this] { return imageIndex_; }, [this](const int& v) { imageIndex_ = v; Changed(); })
{
}

TBasicAction::~TBasicAction() = default;

bool TBasicAction::Execute()
{
    // True means that a handler ran; a disabled action or one without a handler gives false.
    if (!enabled_ || !OnExecute)
        return false;
    OnExecute(this);
    return true;
}

void TBasicAction::AddClient(TObject* c, std::function<void()> changed)
{
    // Removing first leaves one entry per client, so a second AddClient replaces the callback.
    RemoveClient(c);
    clients_.emplace_back(c, std::move(changed));
}

void TBasicAction::RemoveClient(TObject* c)
{
    clients_.erase(std::remove_if(clients_.begin(), clients_.end(), [c](const auto& p) { return p.first == c; }),
                   clients_.end());
}

void TBasicAction::Changed()
{
    // Walks a copy, because a callback may add or remove clients and that would invalidate
    // iterators into clients_.
    auto copy = clients_;
    for (auto& p : copy)
        p.second();
}

namespace {
// The frame a standard window action works on.
TForm* FrameOf(TComponent* c)
{
    // The nearest MDI frame up the owner chain wins; the main form is the fallback, and only if it
    // is an MDI frame itself.
    for (; c; c = c->Owner())
        if (auto* f = dynamic_cast<TForm*>(c))
            if (f->FormStyle == fsMDIForm)
                return f;
    TForm* m = Application ? static_cast<TForm*>(Application->MainForm) : nullptr;
    return m && m->FormStyle == fsMDIForm ? m : nullptr;
}
} // namespace

// A standard action runs its handler when it has one, else its own work on the frame.
template <class Work>
static bool Standard(TAction* a, Work work)
{
    // The qualified call skips virtual dispatch. A plain Execute would enter the window action's
    // override again, which calls Standard, without end.
    if (a->OnExecute)
        return a->TAction::Execute();
    TForm* f = FrameOf(a);
    return f && work(f);
}

TWindowClose::TWindowClose(TComponent* AOwner) : TAction(AOwner) {}
bool TWindowClose::Execute()
{
    // With no active child nothing is closed and the result is false.
    return Standard(this, [](TForm* f) {
        TForm* c = f->ActiveMDIChild;
        if (c)
            c->Close();
        return c != nullptr;
    });
}

TWindowCascade::TWindowCascade(TComponent* AOwner) : TAction(AOwner) {}
bool TWindowCascade::Execute() { return Standard(this, [](TForm* f) { f->Cascade(); return true; }); }

// Last to first, as the platform's own action does.
TWindowMinimizeAll::TWindowMinimizeAll(TComponent* AOwner) : TAction(AOwner) {}
bool TWindowMinimizeAll::Execute()
{
    return Standard(this, [](TForm* f) {
        for (int i = f->MDIChildCount - 1; i >= 0; --i)
            f->MDIChildren(i)->WindowState = wsMinimized;
        return true;
    });
}

TWindowTileHorizontal::TWindowTileHorizontal(TComponent* AOwner) : TAction(AOwner) {}
bool TWindowTileHorizontal::Execute() { return Standard(this, [](TForm* f) { f->Tile(); return true; }); }
