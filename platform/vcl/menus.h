#pragma once
// Main menus, pop-up menus and their items. A caption "-" is a separator.
#include <vector>

#include "platform/vcl/controls.h"

class QAction;
class QMenu;
class QMenuBar;
class TImageList;
class TBasicAction;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;
    Property<AnsiString> Caption;
    Property<AnsiString> Hint;
    Property<int> ImageIndex;
    Property<bool> Enabled;
    Property<bool> Visible;
    Property<bool> Checked;
    Property<int> HelpContext{0};
    Property<TBasicAction*> Action;
    Property<int> Count;          // read only
    TMenuItem* Items(int i) const;
    TMenuItem* operator[](int i) const { return Items(i); }
    TMenuItem* Parent() const { return parent_; }
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    // Removes item i from the menu without freeing it (it stays with its owner).
    void Delete(int index);
    void Remove(TMenuItem* item);
    void Clear();    // removes and frees the items
    int IndexOf(const TMenuItem* item) const;
    virtual void Click();
    TNotifyEvent OnClick;

    // Library side.
    QAction* QtAction() const { return action_; }
    QMenu* SubMenu();
    void Refresh();
    void ActionChanged();
    std::function<void()> OnStructureChanged;
    void ApplyImages(TImageList* images);
    void Detach() { parent_ = nullptr; }
private:
    void Changed();
    void StructureChanged();
    QMenu* popupMenu_ = nullptr;
    friend class TPopupMenu;
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
    QAction* action_;
    QMenu* menu_ = nullptr;
    AnsiString caption_, hint_;
    int imageIndex_ = -1;
    bool enabled_ = true, visible_ = true, checked_ = false;
    TBasicAction* basicAction_ = nullptr;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;
    TMenuItem* const Items;
    Property<TImageList*> Images;
    // Library side: item pictures from Images.
    void ApplyImages();
private:
    TImageList* images_ = nullptr;
};

class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* AOwner);
    ~TMainMenu() override;
    // Library side: the bar of the form.
    void BuildBar(QMenuBar* bar);
private:
    QMenuBar* bar_ = nullptr;
};

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* AOwner);
    // Shows the menu at screen point (x, y) and returns at once.
    void Popup(int x, int y);
    TNotifyEvent OnPopup;
    Property<TComponent*> PopupComponent;
    // Where it last popped up, for tests.
    TPoint LastPopupPoint;
    int PopupCount = 0;
};

// Builds a menu item with a caption and a handler (pop-up menus made in code).
TMenuItem* NewItem(TComponent* owner, const AnsiString& caption, TNotifyEvent onClick);
