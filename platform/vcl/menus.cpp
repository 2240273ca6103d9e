/*
 * Mirrors a tree of menu items in Qt actions and menus. A property setter stores its value in the
 * item and Refresh pushes the item's whole state to its QAction, while a click travels back from
 * that action to Click. A change in the list of children also climbs the parents to the nearest
 * OnStructureChanged handler, through which a main menu rebuilds its bar. Pop-up menus need no
 * such handler, as they refresh their root each time they are shown.
 */
#include "platform/vcl/menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <algorithm>

#include "platform/vcl/actnlist.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/qt_glue.h"

TMenuItem::TMenuItem(TComponent* AOwner)
    : TComponent(AOwner),
      Caption([this] { return caption_; }, [this](const AnsiString& v) { caption_ = v; Changed(); }),
      Hint([this] { return hint_; }, [this](const AnsiString& v) { hint_ = v; Changed(); }),
      ImageIndex([this] { return imageIndex_; }, [this](const int& v) { imageIndex_ = v; Changed(); }),
      Enabled([this] { return enabled_; }, [this](const bool& v) { enabled_ = v; Changed(); }),
      Visible([this] { return visible_; }, [this](const bool& v) { visible_ = v; Changed(); }),
      Checked([this] { return checked_; }, [this](const bool& v) { checked_ = v; Changed(); }),
      Action([this] { return basicAction_; }, [this](TBasicAction* const& a) {
          // The old action must forget this item first, or its later changes would still overwrite
          // the item.
          if (basicAction_)
              basicAction_->RemoveClient(this);
          basicAction_ = a;
          if (a) {
              a->AddClient(this, [this] { ActionChanged(); });
              ActionChanged();
          }
      }),
      Count([this] { return int(items_.size()); }, [](const int&) {}),
      action_(new QAction)
{
    QObject::connect(action_, &QAction::triggered, action_, [this] { TApplication::Guard([this] { Click(); }); });
    QObject::connect(action_, &QAction::hovered, action_, [this] { if (Application) Application->Hint = hint_; });
}

TMenuItem::~TMenuItem()
{
    if (basicAction_)
        basicAction_->RemoveClient(this);
    // Children are cut loose, not freed; otherwise their own destructors would later call Remove
    // on a dead parent.
    for (TMenuItem* c : items_)
        c->parent_ = nullptr;
    if (parent_)
        parent_->Remove(this);
    delete menu_;
    delete popupMenu_;
    delete action_;
}

TMenuItem* TMenuItem::Items(int i) const
{
    if (i < 0 || i >= int(items_.size()))
        ListIndexError(i);
    return items_[std::size_t(i)];
}

void TMenuItem::Add(TMenuItem* item) { Insert(int(items_.size()), item); }

void TMenuItem::Insert(int index, TMenuItem* item)
{
    // Leaving the old parent comes before the clamp because that parent may be this very item.
    // Moving the first of three items to index 3 leaves two, so the index becomes 2, the new end.
    if (item->parent_)
        item->parent_->Remove(item);
    index = std::clamp(index, 0, int(items_.size()));
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    StructureChanged();
}

void TMenuItem::Delete(int index)
{
    TMenuItem* it = Items(index);
    items_.erase(items_.begin() + index);
    it->parent_ = nullptr;
    StructureChanged();
}

void TMenuItem::Remove(TMenuItem* item)
{
    int i = IndexOf(item);
    if (i >= 0)
        Delete(i);
}

void TMenuItem::Clear()
{
    // Each child is off the list with no parent before it is freed, so its destructor doesn't call
    // back into Remove, and the change is reported once, after the loop.
    while (!items_.empty()) {
        TMenuItem* it = items_.back();
        items_.pop_back();
        it->parent_ = nullptr;
        delete it;
    }
    StructureChanged();
}

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

// A handler of its own runs; otherwise the linked action does.
void TMenuItem::Click()
{
    if (!enabled_)
        return;
    if (OnClick)
        OnClick(this);
    else if (basicAction_)
        basicAction_->Execute();
}

// Made on first demand. menu_ has to be set before Refresh, which calls SubMenu itself when there
// are children but no menu, and would otherwise recurse without end.
QMenu* TMenuItem::SubMenu()
{
    if (!menu_) {
        menu_ = new QMenu;
        action_->setMenu(menu_);
        Refresh();
    }
    return menu_;
}

void TMenuItem::Refresh()
{
    // A separator keeps no text: some styles draw a separator's text beside its line.
    const bool separator = caption_ == "-";
    action_->setText(separator ? QString() : QStr(caption_));
    action_->setSeparator(separator);
    action_->setStatusTip(QStr(hint_));
    action_->setEnabled(enabled_);
    action_->setVisible(visible_);
    // An unchecked item isn't checkable at all, so that Qt doesn't put a tick on it when it is
    // clicked.
    action_->setCheckable(checked_);
    action_->setChecked(checked_);
    if (menu_) {
        menu_->setTitle(QStr(caption_));
        // Refilling from items_ keeps Qt's order equal to the list's. clear() doesn't delete the
        // actions, since they were made without a parent and belong to their items.
        menu_->clear();
        for (TMenuItem* c : items_)
            menu_->addAction(c->action_);
    } else if (!items_.empty()) {
        SubMenu();
    }
}

void TMenuItem::Changed() { Refresh(); }

void TMenuItem::StructureChanged()
{
    Refresh();
    // The search starts at this item and stops at the first handler found, so one change gives at
    // most one report.
    for (TMenuItem* p = this; p; p = p->parent_)
        if (p->OnStructureChanged) {
            p->OnStructureChanged();
            break;
        }
}

// Writes the fields directly, not the properties, so five copied values cost one Refresh. Values
// set on the item itself are replaced.
void TMenuItem::ActionChanged()
{
    if (!basicAction_)
        return;
    caption_ = basicAction_->Caption;
    hint_ = basicAction_->Hint;
    enabled_ = basicAction_->Enabled;
    visible_ = basicAction_->Visible;
    imageIndex_ = basicAction_->ImageIndex;
    Refresh();
}

// A missing list, a negative index or one past the end clears the icon.
void TMenuItem::ApplyImages(TImageList* images)
{
    const QImage* img = images && imageIndex_ >= 0 ? images->ImageAt(imageIndex_) : nullptr;
    action_->setIcon(img ? QIcon(QPixmap::fromImage(*img)) : QIcon());
    for (TMenuItem* c : items_)
        c->ApplyImages(images);
}

TMenuItem* NewItem(TComponent* owner, const AnsiString& caption, TNotifyEvent onClick)
{
    auto* it = new TMenuItem(owner);
    it->Caption = caption;
    it->OnClick = std::move(onClick);
    return it;
}

// ---- TMenu ----------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner)
    : TComponent(AOwner),
      Items(new TMenuItem(nullptr)),
      Images([this] { return images_; }, [this](TImageList* const& v) { images_ = v; ApplyImages(); })
{
}

// Frees the root alone; the items under it lose their parent and stay with their owners.
TMenu::~TMenu() { delete Items; }

void TMenu::ApplyImages() { Items->ApplyImages(images_); }

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner)
{
    // Does nothing until BuildBar has stored a bar. BuildBar calls Refresh, not StructureChanged,
    // so it doesn't set off this handler again.
    Items->OnStructureChanged = [this] { if (bar_) BuildBar(bar_); };
}

TMainMenu::~TMainMenu()
{
    if (bar_)
        bar_->clear();
}

void TMainMenu::BuildBar(QMenuBar* bar)
{
    bar_ = bar;
    bar->clear();
    for (int i = 0; i < Items->Count; ++i) {
        TMenuItem* it = Items->Items(i);
        it->Refresh();
        bar->addAction(it->QtAction());
    }
    ApplyImages();
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner), PopupComponent(nullptr) {}

// Shows at once and returns; the chosen item's OnClick runs later.
void TPopupMenu::Popup(int x, int y)
{
    // The handler runs before Refresh, so captions, states and items it changes already show in
    // this pop-up.
    if (OnPopup)
        OnPopup(this);
    LastPopupPoint = TPoint(x, y);
    ++PopupCount;
    Items->Refresh();
    ApplyImages();
    Items->SubMenu()->popup(QPoint(x, y));
}
