#pragma once
// Tree views, list views, page controls, tool bars and status bars.
#include <algorithm>
#include <vector>

#include "platform/vcl/controls.h"
#include "platform/vcl/imglist.h"

class QTreeWidgetItem;
class TTreeView;
class TTreeNodes;
class TListView;
class TBasicAction;

// ---- Tree view --------------------------------------------------------------

class TTreeNode : public TObject {
public:
    ~TTreeNode() override;
    Property<AnsiString> Text;
    Property<bool> Selected;     // setting it in code selects as the user does; a multi-select tree adds or drops only this node
    Property<bool> Expanded;
    Property<int> ImageIndex;
    Property<int> SelectedIndex;
    Property<void*> Data{nullptr};
    Property<int> Level;         // read only; a root is 0
    Property<int> Count;         // read only: children
    Property<int> AbsoluteIndex; // read only: place in the whole tree, depth first
    Property<int> Index;         // read only: place among its siblings
    TTreeNode* Item(int i) const;
    TTreeNode* operator[](int i) const { return Item(i); }
    TTreeNode* Parent() const { return parent_; }
    TTreeNode* getFirstChild() const;
    TTreeNode* GetLastChild() const;
    TTreeNode* getNextSibling() const;
    TTreeNode* getPrevSibling() const;
    TTreeNode* GetNext() const;  // depth first
    TTreeNode* GetPrev() const;
    bool HasChildren() const { return !children_.empty(); }
    void Expand(bool recurse);
    void Collapse(bool recurse);
    void MakeVisible();
    void Delete();
    void DeleteChildren();
    TTreeView* TreeView() const { return tree_; }

    // Library side.
    QTreeWidgetItem* QtItem() const { return item_; }
    static TTreeNode* FromItem(const QTreeWidgetItem* i);
private:
    friend class TTreeNodes;
    friend class TTreeView;
    TTreeNode(TTreeView* tree, TTreeNode* parent, QTreeWidgetItem* item);
    TTreeView* tree_;
    TTreeNode* parent_;
    QTreeWidgetItem* item_;
    std::vector<TTreeNode*> children_;
    int index_ = 0;      // among the siblings, kept on every change
    int absolute_ = 0;   // valid while the tree's flat order is
};

class TTreeNodes : public TObject {
public:
    explicit TTreeNodes(TTreeView* tree);
    ~TTreeNodes() override;
    Property<int> Count;        // read only: every node
    // A new last root when sibling is null or a root; otherwise a last sibling.
    TTreeNode* Add(TTreeNode* sibling, const AnsiString& text);
    TTreeNode* AddFirst(TTreeNode* sibling, const AnsiString& text);
    TTreeNode* AddChild(TTreeNode* parent, const AnsiString& text);
    TTreeNode* AddChildFirst(TTreeNode* parent, const AnsiString& text);
    TTreeNode* Insert(TTreeNode* sibling, const AnsiString& text);
    TTreeNode* AddObject(TTreeNode* sibling, const AnsiString& text, void* data);
    TTreeNode* AddChildObject(TTreeNode* parent, const AnsiString& text, void* data);
    void Delete(TTreeNode* node);
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    TTreeNode* GetFirstNode() const;
    // By absolute index.
    TTreeNode* Item(int i) const;
    TTreeNode* operator[](int i) const { return Item(i); }
private:
    friend class TTreeView;
    friend class TTreeNode;
    TTreeNode* Make(TTreeNode* parent, int index, const AnsiString& text);
    // The nodes depth first, rebuilt on the first query after a change that is
    // not an append at the end, so walks by index cost O(1) a step.
    const std::vector<TTreeNode*>& Flat() const;
    void Flatten(TTreeNode* n) const;
    std::vector<TTreeNode*>& SiblingsOf(TTreeNode* n) { return n->parent_ ? n->parent_->children_ : roots_; }
    const std::vector<TTreeNode*>& SiblingsOf(const TTreeNode* n) const { return n->parent_ ? n->parent_->children_ : roots_; }
    TTreeView* tree_;
    std::vector<TTreeNode*> roots_;
    mutable std::vector<TTreeNode*> flat_;
    mutable bool flatValid_ = true;
};

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVExpandingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;

// Setting Selected in code fires OnChanging, then OnChange (which may come
// with a null node). A right click does not change the selection.
class TTreeView : public TWinControl {
public:
    explicit TTreeView(TComponent* AOwner);
    ~TTreeView() override;
    TTreeNodes* const Items;
    Property<TTreeNode*> Selected;
    Property<TTreeNode*> TopItem;
    Property<bool> MultiSelect;
    Property<int> SelectionCount;   // read only
    TTreeNode* Selections(int i) const;
    Property<bool> HideSelection;
    Property<bool> ReadOnly;
    Property<int> Indent;
    Property<bool> ShowLines;
    Property<bool> ShowRoot;
    Property<bool> ShowButtons;
    Property<bool> RowSelect;
    Property<TImageList*> Images;
    Property<TBorderStyle> BorderStyle;
    void FullCollapse();
    void FullExpand();
    TTreeNode* GetNodeAt(int x, int y) const;

    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;
    TTVExpandingEvent OnExpanding;
    TTVExpandingEvent OnCollapsing;
    TTVChangedEvent OnExpanded;

    // Library side.
    // `add`: keep the other selected nodes (a multi-select tree's node set in code).
    void SelectNode(TTreeNode* n, bool fromUser, bool add = false);
    bool DoMouseDown(TMouseButton b, TShiftState s, int x, int y) override;
private:
    friend class TTreeNodes;
    friend class TTreeNode;
    TTreeNode* selected_ = nullptr;
    bool changing_ = false;
};

// ---- List view --------------------------------------------------------------

class TListColumn : public TObject {
public:
    Property<AnsiString> Caption;
    Property<int> Width;
    Property<TAlignment> Alignment;
    Property<int> Index;   // read only
private:
    friend class TListColumns;
    TListColumn(TListView* lv, int index);
    TListView* lv_;
    int index_;
    AnsiString caption_;
    int width_ = 50;
    TAlignment alignment_ = taLeftJustify;
};

class TListColumns : public TObject {
public:
    explicit TListColumns(TListView* lv);
    ~TListColumns() override;
    TListColumn* Add();
    Property<int> Count;   // read only
    TListColumn* Items(int i) const;
    TListColumn* operator[](int i) const { return Items(i); }
    void Clear();
private:
    TListView* lv_;
    std::vector<TListColumn*> cols_;
};

class TListItem;

// The sub-items of a list item: column 1 and on.
class TSubItems : public TStringList {
public:
    explicit TSubItems(TListItem* item) : item_(item) {}
    void Put(int i, const AnsiString& s) override;
    void Insert(int i, const AnsiString& s) override;
    void Delete(int i) override;
    void Clear() override;
private:
    TListItem* item_;
};

class TListItem : public TObject {
public:
    ~TListItem() override;
    Property<AnsiString> Caption;
    TStrings* const SubItems;
    Property<int> ImageIndex;
    Property<bool> Selected;       // setting it in code fires OnSelectItem
    Property<bool> Focused;
    Property<bool> Checked{false};
    Property<void*> Data;
    Property<int> Index;           // read only
    // Image per sub-item, -1 for none.
    class SubItemImagesRef {
    public:
        SubItemImagesRef(TListItem* it, int k) : it_(it), k_(k) {}
        operator int() const;
        SubItemImagesRef& operator=(int v);
    private:
        TListItem* it_;
        int k_;
    };
    class SubItemImagesIndexer {
    public:
        explicit SubItemImagesIndexer(TListItem* it) : it_(it) {}
        SubItemImagesRef operator[](int k) const { return SubItemImagesRef(it_, k); }
    private:
        TListItem* it_;
    };
    const SubItemImagesIndexer SubItemImages;
    void Delete();
    void MakeVisible(bool partialOk);
    TListView* ListView() const { return lv_; }
    // Library side.
    void Refresh();
private:
    friend class TListItems;
    friend class TSubItems;
    friend class TListView;
    explicit TListItem(TListView* lv);
    TListView* lv_;
    AnsiString caption_;
    int imageIndex_ = -1;
    bool selected_ = false;
    void* data_ = nullptr;
    std::vector<int> subImages_;
    int index_ = -1;
};

class TListItems : public TObject {
public:
    explicit TListItems(TListView* lv);
    ~TListItems() override;
    TListItem* Add();
    TListItem* Insert(int index);
    Property<int> Count;   // read only
    TListItem* Item(int i) const;
    TListItem* operator[](int i) const { return Item(i); }
    void Delete(int i);
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    int IndexOf(const TListItem* it) const;
private:
    friend class TListView;
    friend class TListItem;
    void Changed(int from) { staleFrom_ = std::min(staleFrom_, std::size_t(from)); }
    TListView* lv_;
    std::vector<TListItem*> items_;
    // Items from here on may hold a stale index_; renumbered on the next query.
    mutable std::size_t staleFrom_ = 0;
};

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TCustomDrawStateItem { cdsSelected, cdsFocused, cdsHot };
using TCustomDrawState = Set<TCustomDrawStateItem>;

using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVCustomDrawItemEvent = std::function<void(TObject* Sender, TListItem* Item, TCustomDrawState State, bool& DefaultDraw)>;
using TLVCustomDrawSubItemEvent = std::function<void(TObject* Sender, TListItem* Item, int SubItem, TCustomDrawState State, bool& DefaultDraw)>;

// A report list. Custom drawing reads the canvas font colour the handlers set.
class TListView : public TWinControl {
public:
    explicit TListView(TComponent* AOwner);
    ~TListView() override;
    TListColumns* const Columns;
    TListItems* const Items;
    Property<TListItem*> Selected;       // the first selected item
    Property<TListItem*> ItemFocused;
    Property<int> SelCount;              // read only
    Property<TViewStyle> ViewStyle;
    Property<bool> GridLines;
    Property<bool> RowSelect;
    Property<bool> MultiSelect;
    Property<bool> ReadOnly;
    Property<bool> HideSelection;
    Property<bool> ShowColumnHeaders;
    Property<bool> Checkboxes{false};
    Property<TImageList*> SmallImages;
    Property<TBorderStyle> BorderStyle;
    // The canvas the custom-draw handlers set colours on.
    TCanvas* const Canvas;
    TListItem* GetItemAt(int x, int y) const;

    TLVSelectItemEvent OnSelectItem;
    TLVCustomDrawItemEvent OnCustomDrawItem;
    TLVCustomDrawSubItemEvent OnCustomDrawSubItem;
    TNotifyEvent OnChange;

    // Library side.
    void ColumnsChanged();
    void ItemChanged(TListItem* it);
    void ItemSelected(TListItem* it, bool on, bool fromUser);
    void SyncSelectionFromView();
    // Text colour of a cell after the custom-draw handlers (clDefault for none).
    TColor CellColor(TListItem* it, int column);
private:
    friend class TListItems;
    friend class TListItem;
    bool syncing_ = false;
    bool gridLines_ = false;
    TImageList* smallImages_ = nullptr;
};

// ---- Page control -----------------------------------------------------------

class TPageControl;

class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;
    Property<TPageControl*> PageControl;
    Property<bool> TabVisible;
    Property<int> ImageIndex;
    Property<int> PageIndex;   // read only
    Property<int> TabIndex;    // read only: among the visible tabs, -1 when hidden
protected:
    void SetCaption(const AnsiString& s) override;
    void PlaceWidget() override {}   // the page control places its pages
    bool PassiveMouse() const override { return true; }
private:
    friend class TPageControl;
    TPageControl* pc_ = nullptr;
    bool tabVisible_ = true;
    int imageIndex_ = -1;
};

using TDrawTabEvent = std::function<void(TPageControl* Control, int TabIndex, const TRect& Rect, bool Active)>;

class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;
    Property<TTabSheet*> ActivePage;
    Property<int> ActivePageIndex;
    Property<int> PageCount;    // read only
    TTabSheet* Pages(int i) const;
    Property<TImageList*> Images;
    Property<bool> OwnerDraw;
    Property<int> TabHeight;
    Property<int> TabWidth;
    // The canvas OnDrawTab draws on, with its brush.
    TCanvas* const Canvas;
    TDrawTabEvent OnDrawTab;
    TNotifyEvent OnChange;

    // Library side.
    void AddPage(TTabSheet* s);
    void RemovePage(TTabSheet* s);
    void PagesChanged();
    void DrawTab(QWidget* bar, int tabIndex, const TRect& r, bool active);
    int VisibleTabToPage(int tab) const;
private:
    std::vector<TTabSheet*> pages_;
    TTabSheet* active_ = nullptr;
    TImageList* images_ = nullptr;
};

// ---- Tool bar, status bar ---------------------------------------------------

class TToolBar;
enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolButton : public TControl {
public:
    explicit TToolButton(TComponent* AOwner);
    ~TToolButton() override;
    Property<int> ImageIndex;
    Property<TToolButtonStyle> Style;
    Property<TBasicAction*> Action;
    Property<bool> Down{false};
    void Click() override;
    // Library side.
    void Refresh();
protected:
    void SetCaption(const AnsiString& s) override;
    bool ClickOnMouseUp() const override { return false; }
    void SetEnabledState(bool on) override;
    void BoundsChanged() override;
private:
    TToolButtonStyle style_ = tbsButton;
    int imageIndex_ = -1;
    TBasicAction* action_ = nullptr;
};

// Buttons are laid left to right in creation order, ButtonHeight high;
// a separator's Width is a spacer.
class TToolBar : public TWinControl {
public:
    explicit TToolBar(TComponent* AOwner);
    Property<int> ButtonHeight;
    Property<int> ButtonWidth;
    Property<TImageList*> Images;
    Property<bool> Wrapable{true};
    Property<bool> Flat{false};
    Property<bool> ShowCaptions{false};
    Property<int> ButtonCount;   // read only
    TToolButton* Buttons(int i) const;
    // Library side.
    void Relayout();
    void ClientResized() override;
protected:
    void ChildrenChanged() override { Relayout(); }
    bool PassiveMouse() const override { return true; }
private:
    int buttonHeight_ = 22, buttonWidth_ = 23;
    bool relayingOut_ = false;
    TImageList* images_ = nullptr;
};

class TStatusPanel : public TObject {
public:
    Property<AnsiString> Text;
    Property<int> Width{50};
};

// A simple panel shows SimpleText; with AutoHint it shows the hint under the mouse.
class TStatusBar : public TWinControl {
public:
    explicit TStatusBar(TComponent* AOwner);
    ~TStatusBar() override;
    Property<bool> SimplePanel;
    Property<AnsiString> SimpleText;
    Property<bool> AutoHint;
    Property<bool> SizeGrip{true};
private:
    AnsiString text_;
    bool autoHint_ = false;
};
