#pragma once
// Actions shared by menu items and tool buttons.
#include <vector>

#include "platform/vcl/classes.h"

class TForm;

class TBasicAction : public TComponent {
public:
    explicit TBasicAction(TComponent* AOwner);
    ~TBasicAction() override;
    Property<AnsiString> Caption;
    Property<AnsiString> Hint;
    Property<bool> Enabled;
    Property<bool> Visible;
    Property<int> ImageIndex;
    // Runs OnExecute, or the standard action's own work when it has none.
    virtual bool Execute();
    TNotifyEvent OnExecute;

    // Clients (menu items, tool buttons) follow the action's state.
    void AddClient(TObject* c, std::function<void()> changed);
    void RemoveClient(TObject* c);
protected:
    void Changed();
private:
    AnsiString caption_, hint_;
    bool enabled_ = true, visible_ = true;
    int imageIndex_ = -1;
    std::vector<std::pair<TObject*, std::function<void()>>> clients_;
};

class TAction : public TBasicAction {
public:
    explicit TAction(TComponent* AOwner) : TBasicAction(AOwner) {}
    Property<AnsiString> Category;
};

class TActionList : public TComponent {
public:
    explicit TActionList(TComponent* AOwner) : TComponent(AOwner) {}
    Property<TComponent*> Images;
};

// Standard window actions on the MDI frame that owns them (or the main form).
class TWindowClose : public TAction {
public:
    explicit TWindowClose(TComponent* AOwner);
    bool Execute() override;   // closes the active MDI child
};
class TWindowCascade : public TAction {
public:
    explicit TWindowCascade(TComponent* AOwner);
    bool Execute() override;
};
class TWindowMinimizeAll : public TAction {
public:
    explicit TWindowMinimizeAll(TComponent* AOwner);
    bool Execute() override;   // minimises every child, last to first
};
class TWindowTileHorizontal : public TAction {
public:
    explicit TWindowTileHorizontal(TComponent* AOwner);
    bool Execute() override;
};
