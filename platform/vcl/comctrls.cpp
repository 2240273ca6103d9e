/*
 * Wraps Qt tree, tab, tool button and label widgets as tree view, list view, page control, tool
 * bar and status bar controls. The tree, the list and the pages keep their own node, item and
 * sheet objects beside the Qt widget, and each change is made on both sides so that positions keep
 * matching. User input arrives through Qt signals, updates these objects and then fires the
 * control's events. Changes from code run with signals blocked, or with a flag such as changing_
 * raised, so that they are not mistaken for user input. Setters mostly store a value and then call
 * one refresh method (ItemChanged, ColumnsChanged, PagesChanged, Refresh or Relayout) that copies
 * the whole state to the widget.
 */
#include "platform/vcl/comctrls.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

#include "platform/vcl/actnlist.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/qt_glue.h"

namespace {
// Item data role that holds the address of the TTreeNode; it lies above Qt::UserRole, so it cannot
// collide with the roles Qt uses itself.
constexpr int kNodeRole = Qt::UserRole + 1;
// The cast is unchecked, so this may be called only for controls whose widget is a QTreeWidget:
// the tree view and the list view.
QTreeWidget* TreeOf(const TWinControl* c) { return static_cast<QTreeWidget*>(c->Widget()); }

// A null list, a negative index and an index without a picture all give an empty icon, so callers
// can pass -1 for "no image".
QIcon IconFrom(TImageList* list, int index)
{
    const QImage* img = list && index >= 0 ? list->ImageAt(index) : nullptr;
    return img ? QIcon(QPixmap::fromImage(*img)) : QIcon();
}

// With HideSelection off, the selection keeps its colour when the view loses focus.
void KeepSelectionColour(QWidget* w, bool keep)
{
    // Only the Inactive colour group is changed; the focused look stays as it was. The colours are
    // copied once, so a palette set on the widget later needs this call again.
    QPalette pal = w->palette();
    if (keep) {
        pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    } else {
        // An unfocused selection takes the window background and the ordinary text colour, so it
        // no longer looks highlighted.
        pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Inactive, QPalette::Window));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Inactive, QPalette::Text));
    }
    w->setPalette(pal);
}
} // namespace

// ---- TTreeNode -----------------------------------------------------------------

TTreeNode::TTreeNode(TTreeView* tree, TTreeNode* parent, QTreeWidgetItem* item)
    : Text([this] { return AStr(item_->text(0)); }, [this](const AnsiString& v) { item_->setText(0, QStr(v)); }),
      Selected([this] { return item_->isSelected() || (!tree_->MultiSelect && tree_->selected_ == this); },
               [this](const bool& v) {
                   // Clearing differs by mode. In a multi-select tree only this item's flag is
                   // dropped, while clearing the current node of a single-select tree goes through
                   // SelectNode(nullptr), so that OnChange reports it.
                   if (tree_->MultiSelect) {
                       // A multi-select tree adds or drops just this node.
                       if (v)
                           tree_->SelectNode(this, false, true);
                       else
                           item_->setSelected(false);
                   } else if (v)
                       tree_->SelectNode(this, false);
                   else if (tree_->selected_ == this)
                       tree_->SelectNode(nullptr, false);
                   else
                       item_->setSelected(false);
               }),
      Expanded([this] { return item_->isExpanded(); }, [this](const bool& v) { item_->setExpanded(v); }),
      ImageIndex(-1),
      SelectedIndex(-1),
      Level([this] { int n = 0; for (TTreeNode* p = parent_; p; p = p->parent_) ++n; return n; }, [](const int&) {}),
      Count([this] { return int(children_.size()); }, [](const int&) {}),
      AbsoluteIndex([this] {
          // Flat() renumbers the nodes when the order is stale, so it has to run before absolute_
          // is read.
          tree_->Items->Flat();
          return absolute_;
      }, [](const int&) {}),
      Index([this] { return index_; }, [](const int&) {}),
      tree_(tree), parent_(parent), item_(item)
{
    // Leaves the way back from Qt's item to this node, which FromItem follows. The item must not
    // outlive the node, or FromItem would return a dangling pointer.
    item_->setData(0, kNodeRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(this)));
}

// Frees the whole subtree. Deleting a QTreeWidgetItem also deletes its child items, so each child
// node gives up its item_ first; otherwise the same item would be deleted twice. Only the topmost
// node of the subtree deletes an item.
TTreeNode::~TTreeNode()
{
    for (TTreeNode* c : children_) {
        c->parent_ = nullptr;
        c->item_ = nullptr;
        delete c;
    }
    delete item_;
}

// Gives null for a null item, so results of itemAt() or a missing current item can be passed in
// directly.
TTreeNode* TTreeNode::FromItem(const QTreeWidgetItem* i)
{
    return i ? reinterpret_cast<TTreeNode*>(i->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

// Children count from 0; an index outside 0 to Count - 1 goes to ListIndexError.
TTreeNode* TTreeNode::Item(int i) const
{
    if (i < 0 || i >= int(children_.size()))
        ListIndexError(i);
    return children_[std::size_t(i)];
}

TTreeNode* TTreeNode::getFirstChild() const { return children_.empty() ? nullptr : children_.front(); }
TTreeNode* TTreeNode::GetLastChild() const { return children_.empty() ? nullptr : children_.back(); }

// Works from index_ instead of searching, so it relies on Make and Delete renumbering the siblings
// after every insertion or removal.
TTreeNode* TTreeNode::getNextSibling() const
{
    const auto& sib = tree_->Items->SiblingsOf(this);
    return std::size_t(index_) + 1 < sib.size() ? sib[std::size_t(index_) + 1] : nullptr;
}

TTreeNode* TTreeNode::getPrevSibling() const
{
    return index_ > 0 ? tree_->Items->SiblingsOf(this)[std::size_t(index_) - 1] : nullptr;
}

// Next node in display order, whether expanded or not: the first child if there is one, else the
// next sibling of the nearest ancestor (or of the node itself) that has one. Null after the last
// node of the tree.
TTreeNode* TTreeNode::GetNext() const
{
    if (!children_.empty())
        return children_.front();
    for (const TTreeNode* n = this; n; n = n->parent_)
        if (TTreeNode* s = n->getNextSibling())
            return s;
    return nullptr;
}

// Mirror of GetNext: the deepest last descendant of the previous sibling, or the parent when this
// is the first child. For the first root both are missing and the result is null.
TTreeNode* TTreeNode::GetPrev() const
{
    TTreeNode* p = getPrevSibling();
    if (!p)
        return parent_;
    while (!p->children_.empty())
        p = p->children_.back();
    return p;
}

// Opening the item raises the view's itemExpanded signal, so OnExpanding can refuse it. The
// recursion still goes on into the children of a refused node.
void TTreeNode::Expand(bool recurse)
{
    item_->setExpanded(true);
    if (recurse)
        for (TTreeNode* c : children_)
            c->Expand(true);
}

void TTreeNode::Collapse(bool recurse)
{
    item_->setExpanded(false);
    if (recurse)
        for (TTreeNode* c : children_)
            c->Collapse(true);
}

void TTreeNode::MakeVisible() { TreeOf(tree_)->scrollToItem(item_); }
// The node is freed by this call, so the caller's pointer is invalid afterwards.
void TTreeNode::Delete() { tree_->Items->Delete(this); }

void TTreeNode::DeleteChildren()
{
    // Each child goes through TTreeNodes::Delete, which takes it out of children_ and so ends the
    // loop, and which also looks after the selection. Working from the back leaves no later
    // siblings to renumber.
    while (!children_.empty())
        tree_->Items->Delete(children_.back());
}

// ---- TTreeNodes ------------------------------------------------------------------

TTreeNodes::TTreeNodes(TTreeView* tree)
    : Count([this] { return int(Flat().size()); }, [](const int&) {}),
      tree_(tree)
{
}

TTreeNodes::~TTreeNodes()
{
    for (TTreeNode* r : roots_)
        delete r;
}

// Every way of adding a node ends here. It creates the Qt item and the node, puts both at the same
// position under the same parent, and keeps index_ and the cached flat order right. A null parent
// means the top level.
TTreeNode* TTreeNodes::Make(TTreeNode* parent, int index, const AnsiString& text)
{
    auto* item = new QTreeWidgetItem(QStringList(QStr(text)));
    auto& sib = parent ? parent->children_ : roots_;
    // An index past the end appends: with three siblings, 9 becomes 3.
    index = std::clamp(index, 0, int(sib.size()));
    if (parent)
        parent->item_->insertChild(index, item);
    else
        TreeOf(tree_)->insertTopLevelItem(index, item);
    auto* n = new TTreeNode(tree_, parent, item);
    sib.insert(sib.begin() + index, n);
    // The new node and everything behind it have moved, so their index_ is written again; nodes in
    // front keep theirs.
    for (std::size_t k = std::size_t(index); k < sib.size(); ++k)
        sib[k]->index_ = int(k);
    // Keeps filling a tree from top to bottom cheap, since a node added at the very end need not
    // force a rebuild. With the order A, A1, B, a child of B has B before it, which is the last
    // entry, so it is appended with absolute_ 3. A second child of A has A1 before it, so the
    // order is marked stale. In an empty tree both sides are null and the first node gets 0.
    if (flatValid_) {
        // Just after the last node of the flat order: appended, else rebuilt later.
        TTreeNode* before = parent;
        // The node just before the new one is the previous sibling's last descendant at the
        // deepest level, or the parent when there is no previous sibling.
        if (index > 0)
            for (before = sib[std::size_t(index) - 1]; !before->children_.empty();)
                before = before->children_.back();
        if (before == (flat_.empty() ? nullptr : flat_.back())) {
            n->absolute_ = int(flat_.size());
            flat_.push_back(n);
        } else {
            flatValid_ = false;
        }
    }
    return n;
}

// The sibling only tells the level: the node goes to the end of that level, not next to the
// sibling. With null it becomes the last root.
TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const AnsiString& text)
{
    TTreeNode* p = sibling ? sibling->parent_ : nullptr;
    return Make(p, int((p ? p->children_ : roots_).size()), text);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const AnsiString& text)
{
    return Make(sibling ? sibling->parent_ : nullptr, 0, text);
}

// A null parent adds a root node, the same as Add(nullptr, text).
TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const AnsiString& text)
{
    return Make(parent, int((parent ? parent->children_ : roots_).size()), text);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, const AnsiString& text) { return Make(parent, 0, text); }

// Puts the node directly in front of the sibling, which moves back by one. Without a sibling the
// node is appended at the top level.
TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const AnsiString& text)
{
    if (!sibling)
        return Add(nullptr, text);
    return Make(sibling->parent_, sibling->Index, text);
}

// The data pointer is kept as given and the node's destructor does not free it, so what it points
// to stays the caller's business.
TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const AnsiString& text, void* data)
{
    TTreeNode* n = Add(sibling, text);
    n->Data = data;
    return n;
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const AnsiString& text, void* data)
{
    TTreeNode* n = AddChild(parent, text);
    n->Data = data;
    return n;
}

// Deleting the selected node leaves the tree without selection and says so.
void TTreeNodes::Delete(TTreeNode* node)
{
    if (!node)
        return;
    bool hadSelection = false;
    // Walks up from the selected node, because deleting any of its ancestors removes the selection
    // as well.
    for (TTreeNode* s = tree_->selected_; s; s = s->parent_)
        if (s == node)
            hadSelection = true;
    // The node leaves its siblings before it is freed, and those behind it close the gap. Its own
    // index_ stays unchanged during the loop since it is no longer in the list.
    auto& sib = SiblingsOf(node);
    sib.erase(sib.begin() + node->index_);
    for (std::size_t k = std::size_t(node->index_); k < sib.size(); ++k)
        sib[k]->index_ = int(k);
    flatValid_ = false;
    // Cleared before the node is freed, so that selected_ does not point at freed memory while Qt
    // takes the item out.
    if (hadSelection)
        tree_->selected_ = nullptr;
    {
        // Removing the current item makes Qt pick another one and signal it; unblocked, that would
        // run SelectNode and select a node nobody chose.
        QSignalBlocker b(TreeOf(tree_));
        delete node;
    }
    // Fired last, when the lists are consistent again, so the handler can walk the tree or add
    // nodes.
    if (hadSelection && tree_->OnChange)
        TApplication::Guard([this] { tree_->OnChange(tree_, nullptr); });
}

// One OnChange with null is fired if a node was selected, however many nodes go.
void TTreeNodes::Clear()
{
    bool hadSelection = tree_->selected_ != nullptr;
    tree_->selected_ = nullptr;
    {
        QSignalBlocker b(TreeOf(tree_));
        for (TTreeNode* r : roots_)
            delete r;
        roots_.clear();
        flat_.clear();
        // An empty order counts as valid, so nodes added one after another from here can extend
        // flat_ without a rebuild.
        flatValid_ = true;
    }
    if (hadSelection && tree_->OnChange)
        TApplication::Guard([this] { tree_->OnChange(tree_, nullptr); });
}

// Calls do not nest: Qt keeps a single on/off state, so the first EndUpdate turns painting on
// again.
void TTreeNodes::BeginUpdate() { TreeOf(tree_)->setUpdatesEnabled(false); }
void TTreeNodes::EndUpdate() { TreeOf(tree_)->setUpdatesEnabled(true); }

TTreeNode* TTreeNodes::GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front(); }

// The display order, rebuilt only when a change made it stale. The returned reference is to the
// cache itself, so its contents change with the next Make, Delete or Clear.
const std::vector<TTreeNode*>& TTreeNodes::Flat() const
{
    if (!flatValid_) {
        flat_.clear();
        for (TTreeNode* r : roots_)
            Flatten(r);
        flatValid_ = true;
    }
    return flat_;
}

// A parent comes before its children, and absolute_ is the place in flat_ at that moment. For A
// with children A1 and A2, followed by B, the numbers are 0, 1, 2 and 3.
void TTreeNodes::Flatten(TTreeNode* n) const
{
    n->absolute_ = int(flat_.size());
    flat_.push_back(n);
    for (TTreeNode* c : n->children_)
        Flatten(c);
}

// Counts through all levels in display order, unlike TTreeNode::Item, which counts direct children
// only.
TTreeNode* TTreeNodes::Item(int i) const
{
    const std::vector<TTreeNode*>& all = Flat();
    if (i < 0 || i >= int(all.size()))
        ListIndexError(i);
    return all[std::size_t(i)];
}

// ---- TTreeView -----------------------------------------------------------------------

TTreeView::TTreeView(TComponent* AOwner)
    : TWinControl(AOwner),
      Items(new TTreeNodes(this)),
      Selected([this] { return selected_; }, [this](TTreeNode* const& n) { SelectNode(n, false); }),
      TopItem([this] { return TTreeNode::FromItem(TreeOf(this)->itemAt(0, 0)); },
              [this](TTreeNode* const& n) { if (n) TreeOf(this)->scrollToItem(n->item_, QAbstractItemView::PositionAtTop); }),
      MultiSelect([this] { return TreeOf(this)->selectionMode() == QAbstractItemView::ExtendedSelection; },
                  [this](const bool& v) { TreeOf(this)->setSelectionMode(v ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection); }),
      SelectionCount([this] { return int(TreeOf(this)->selectedItems().size()); }, [](const int&) {}),
      HideSelection([this] { return false; }, [this](const bool& v) { KeepSelectionColour(Widget(), !v); }),
      ReadOnly(true),
      Indent([this] { return TreeOf(this)->indentation(); }, [this](const int& v) { TreeOf(this)->setIndentation(v); }),
      ShowLines(true),
      ShowRoot([this] { return TreeOf(this)->rootIsDecorated(); }, [this](const bool& v) { TreeOf(this)->setRootIsDecorated(v); }),
      ShowButtons(true),
      RowSelect(false),
      Images(nullptr),
      BorderStyle(bsSingle)
{
    auto* t = new QTreeWidget;
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    t->setIndentation(19);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    width_ = 121;
    height_ = 97;
    color_ = clWindow;
    parentColor_ = false;
    SetWidget(t);
    // Qt delivers the mouse events of an item view to its viewport, so watching the outer widget
    // alone would miss them.
    WatchWidget(t->viewport());
    KeepSelectionColour(t, false);
    // Only moves made by the user or by Qt itself go on to SelectNode; changing_ marks the ones
    // SelectNode is making at that moment.
    QObject::connect(t, &QTreeWidget::currentItemChanged, t, [this](QTreeWidgetItem* cur, QTreeWidgetItem*) {
        if (changing_)
            return;
        TApplication::Guard([&] { SelectNode(TTreeNode::FromItem(cur), true); });
    });
    // Qt signals after the item has opened, so a refusal from OnExpanding is carried out by
    // closing it again, with signals blocked. OnExpanded follows only when the expansion stands;
    // allow starts as true, so a tree without a handler always expands.
    QObject::connect(t, &QTreeWidget::itemExpanded, t, [this](QTreeWidgetItem* i) {
        TTreeNode* n = TTreeNode::FromItem(i);
        bool allow = true;
        TApplication::Guard([&] { if (OnExpanding) OnExpanding(this, n, allow); });
        if (!allow) {
            QSignalBlocker b(TreeOf(this));
            i->setExpanded(false);
        } else if (OnExpanded) {
            TApplication::Guard([&] { OnExpanded(this, n); });
        }
    });
}

TTreeView::~TTreeView()
{
    // Freeing the nodes deletes their Qt items one by one. The blocker keeps the resulting
    // current-item changes from reaching handlers of a control that is going away.
    QSignalBlocker b(Widget());
    delete Items;
}

TTreeNode* TTreeView::Selections(int i) const
{
    // The index counts positions in Qt's list of selected items, which is fetched again for each
    // call, so it can mean another node once the selection changes.
    auto sel = TreeOf(this)->selectedItems();
    if (i < 0 || i >= int(sel.size()))
        ListIndexError(i);
    return TTreeNode::FromItem(sel[i]);
}

// OnChanging may refuse; then OnChange, with the new node or null.
void TTreeView::SelectNode(TTreeNode* n, bool fromUser, bool add)
{
    // Selecting the current node again from code does nothing and fires nothing. Calls with add go
    // on, since the node may be current without being marked as selected.
    if (n == selected_ && !fromUser && !add)
        return;
    QTreeWidget* t = TreeOf(this);
    bool allow = true;
    // Dropping the selection (null) is not put to OnChanging, so it cannot be refused.
    if (n && OnChanging)
        OnChanging(this, n, allow);
    // After a user's click Qt has already moved its current item, so a refusal moves it back, with
    // changing_ set to keep that from coming in as a new selection. A call from code has not
    // touched the widget yet and simply returns.
    if (!allow) {
        if (fromUser) {
            changing_ = true;
            t->setCurrentItem(selected_ ? selected_->item_ : nullptr);
            changing_ = false;
        }
        return;
    }
    // Compared before selected_ is overwritten; OnChange below depends on it.
    bool changed = n != selected_;
    selected_ = n;
    // For a user's selection the widget already shows the new state; only calls from code have to
    // bring it into line.
    if (!fromUser) {
        changing_ = true;
        if (n && add) {
            // NoUpdate moves the current item without touching the selection, so nodes selected
            // earlier stay selected when one is added.
            t->setCurrentItem(n->item_, 0, QItemSelectionModel::NoUpdate);
            n->item_->setSelected(true);
        } else if (n) {
            // In a multi-select tree a plain selection replaces the earlier ones, so they are
            // dropped first.
            if (MultiSelect)
                t->clearSelection();
            t->setCurrentItem(n->item_);
            n->item_->setSelected(true);
        } else {
            t->setCurrentItem(nullptr);
            t->clearSelection();
        }
        changing_ = false;
    }
    // A signal from the view that names the node already selected is not reported again; a call
    // from code that got this far always is.
    if ((changed || !fromUser) && OnChange)
        OnChange(this, n);
}

// A right press shows the pop-up menu and leaves the selection alone.
bool TTreeView::DoMouseDown(TMouseButton b, TShiftState s, int x, int y)
{
    // The base class runs first, so its own handling takes place for a right press too.
    bool eaten = TWinControl::DoMouseDown(b, s, x, y);
    return eaten || b == mbRight;
}

void TTreeView::FullCollapse() { TreeOf(this)->collapseAll(); }
void TTreeView::FullExpand() { TreeOf(this)->expandAll(); }

// x and y are relative to the control, while itemAt() expects viewport coordinates, which differ
// by the frame. Null when no node lies there.
TTreeNode* TTreeView::GetNodeAt(int x, int y) const
{
    QTreeWidget* t = TreeOf(this);
    return TTreeNode::FromItem(t->itemAt(t->viewport()->mapFrom(t, QPoint(x, y))));
}


// ---- List view ------------------------------------------------------------------------

namespace {

// A caption wider than its column keeps both ends ("Mejor t...- R1"), so that
// columns differing only at the end still tell apart; Qt would cut it off.
class ColumnHeader : public QHeaderView {
public:
    explicit ColumnHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}
protected:
    // Paints a whole section itself, so it fills in what the style needs: place, alignment and the
    // shortened text.
    void paintSection(QPainter* p, const QRect& rect, int logical) const override
    {
        if (!rect.isValid() || !model())
            return;
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = logical;
        opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        // Left and vertically centred unless ColumnsChanged has given the header item another
        // alignment.
        const QVariant align = model()->headerData(logical, orientation(), Qt::TextAlignmentRole);
        if (align.isValid())
            opt.textAlignment = Qt::Alignment(align.toInt());
        // The header margin is needed on both sides of the text. With a margin of 4 and a section
        // 100 wide, 92 are left for the caption; a section narrower than its margins gets 0, not a
        // negative width.
        const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, this);
        const QString text = model()->headerData(logical, orientation(), Qt::DisplayRole).toString();
        opt.text = opt.fontMetrics.elidedText(text, Qt::ElideMiddle, std::max(0, rect.width() - margin));
        style()->drawControl(QStyle::CE_Header, &opt, p, this);
    }
};

// Draws cells in the colours the custom-draw handlers chose, with grid lines.
class ListDelegate : public QStyledItemDelegate {
public:
    ListDelegate(TListView* lv, QObject* parent) : QStyledItemDelegate(parent), lv_(lv) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override
    {
        QStyleOptionViewItem o(opt);
        auto* tree = static_cast<QTreeWidget*>(lv_->Widget());
        QTreeWidgetItem* qi = tree->topLevelItem(idx.row());
        // Row numbers and positions in Items match: an item is listed before its row is inserted,
        // and a row is removed before its item is freed. A paint in between therefore finds an
        // item for each row.
        TListItem* it = qi ? lv_->Items->Item(idx.row()) : nullptr;
        if (it) {
            TColor c = lv_->CellColor(it, idx.column());
            // clDefault means that no handler chose a colour, and the palette stays as it is.
            // Otherwise both text roles are set, so the colour also shows on selected rows.
            if (c != clDefault) {
                o.palette.setColor(QPalette::Text, QCol(c));
                o.palette.setColor(QPalette::HighlightedText, QCol(c));
            }
        }
        QStyledItemDelegate::paint(p, o, idx);
        if (lv_->GridLines) {
            // The pen is restored because the view goes on painting other cells with the same
            // painter. Each cell draws just its bottom and right edge, so neighbours do not double
            // a line; 0xF0 darkened by 110 percent gives a grey of about 218.
            p->save();
            p->setPen(QColor(0xF0, 0xF0, 0xF0).darker(110));
            p->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
            p->drawLine(opt.rect.topRight(), opt.rect.bottomRight());
            p->restore();
        }
    }
private:
    TListView* lv_;
};

Qt::Alignment ColumnAlign(TAlignment a)
{
    return Qt::AlignVCenter | (a == taRightJustify ? Qt::AlignRight : a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft);
}

} // namespace

// Each setter runs ColumnsChanged, which rebuilds the header and refreshes every row. Index is
// fixed at creation and stays right because columns are only appended or cleared together.
TListColumn::TListColumn(TListView* lv, int index)
    : Caption([this] { return caption_; }, [this](const AnsiString& v) { caption_ = v; lv_->ColumnsChanged(); }),
      Width([this] { return width_; }, [this](const int& v) { width_ = v; lv_->ColumnsChanged(); }),
      Alignment([this] { return alignment_; }, [this](const TAlignment& v) { alignment_ = v; lv_->ColumnsChanged(); }),
      Index([this] { return index_; }, [](const int&) {}),
      lv_(lv), index_(index)
{
}

TListColumns::TListColumns(TListView* lv)
    : Count([this] { return int(cols_.size()); }, [](const int&) {}), lv_(lv)
{
}

// Does not call ColumnsChanged as Clear does: the list view frees Items before Columns, and
// ColumnsChanged walks Items.
TListColumns::~TListColumns()
{
    for (TListColumn* c : cols_)
        delete c;
}

TListColumn* TListColumns::Add()
{
    // The size is read before the push, so the first column gets index 0. The column must be in
    // the list before ColumnsChanged runs, which reads the header from there.
    cols_.push_back(new TListColumn(lv_, int(cols_.size())));
    lv_->ColumnsChanged();
    return cols_.back();
}

TListColumn* TListColumns::Items(int i) const
{
    if (i < 0 || i >= int(cols_.size()))
        ListIndexError(i);
    return cols_[std::size_t(i)];
}

void TListColumns::Clear()
{
    for (TListColumn* c : cols_)
        delete c;
    // The pointers are dropped before ColumnsChanged, which would otherwise read the freed
    // columns.
    cols_.clear();
    lv_->ColumnsChanged();
}

// The list is changed first, since Refresh copies the row from it. The same holds for the three
// methods below.
void TSubItems::Put(int i, const AnsiString& s) { TStringList::Put(i, s); item_->Refresh(); }
void TSubItems::Insert(int i, const AnsiString& s) { TStringList::Insert(i, s); item_->Refresh(); }
void TSubItems::Delete(int i) { TStringList::Delete(i); item_->Refresh(); }
void TSubItems::Clear() { TStringList::Clear(); item_->Refresh(); }

// The item holds the state and the widget row is a copy, which Refresh writes again after each
// change. Selected goes through TListView::ItemSelected instead, for the sake of single selection
// and OnSelectItem.
TListItem::TListItem(TListView* lv)
    : Caption([this] { return caption_; }, [this](const AnsiString& v) { caption_ = v; Refresh(); }),
      SubItems(new TSubItems(this)),
      ImageIndex([this] { return imageIndex_; }, [this](const int& v) { imageIndex_ = v; Refresh(); }),
      Selected([this] { return selected_; }, [this](const bool& v) { lv_->ItemSelected(this, v, false); }),
      Focused([this] {
          auto* t = static_cast<QTreeWidget*>(lv_->Widget());
          return t->currentItem() && t->indexOfTopLevelItem(t->currentItem()) == int(Index);
      }, [this](const bool& v) {
          auto* t = static_cast<QTreeWidget*>(lv_->Widget());
          if (v) {
              // Moves the focus only: NoUpdate leaves the selection as it is.
              QSignalBlocker b(t);
              t->setCurrentItem(t->topLevelItem(Index), 0, QItemSelectionModel::NoUpdate);
          }
      }),
      Data([this] { return data_; }, [this](void* const& v) { data_ = v; }),
      Index([this] { return lv_->Items->IndexOf(this); }, [](const int&) {}),
      SubItemImages(this),
      lv_(lv)
{
}

TListItem::~TListItem() { delete SubItems; }

// Reads -1, meaning no picture, for a sub-item that never had an image set.
TListItem::SubItemImagesRef::operator int() const
{
    return k_ >= 0 && k_ < int(it_->subImages_.size()) ? it_->subImages_[std::size_t(k_)] : -1;
}

// Writing past the end grows the array, with -1 in the gap: setting sub-item 2 on an empty array
// gives -1, -1 and the new value. A negative index is ignored.
TListItem::SubItemImagesRef& TListItem::SubItemImagesRef::operator=(int v)
{
    if (k_ < 0)
        return *this;
    if (k_ >= int(it_->subImages_.size()))
        it_->subImages_.resize(std::size_t(k_) + 1, -1);
    it_->subImages_[std::size_t(k_)] = v;
    it_->Refresh();
    return *this;
}

void TListItem::Refresh() { lv_->ItemChanged(this); }
// Frees this item, so nothing of it may be used after the call.
void TListItem::Delete() { lv_->Items->Delete(Index); }

void TListItem::MakeVisible(bool)
{
    auto* t = static_cast<QTreeWidget*>(lv_->Widget());
    // The row is missing when the item is not in the list (Index is -1); then nothing scrolls.
    if (QTreeWidgetItem* q = t->topLevelItem(Index))
        t->scrollToItem(q);
}

TListItems::TListItems(TListView* lv) : Count([this] { return int(items_.size()); }, [](const int&) {}), lv_(lv) {}

TListItems::~TListItems()
{
    for (TListItem* i : items_)
        delete i;
}

TListItem* TListItems::Add() { return Insert(int(items_.size())); }

// The index is limited to the list, so a value too large appends and a negative one inserts in
// front.
TListItem* TListItems::Insert(int index)
{
    index = std::clamp(index, 0, int(items_.size()));
    auto* it = new TListItem(lv_);
    // The order matters: the item is listed and its position marked as changed, then its row is
    // created, and only then can ItemChanged find the row by index and fill it in.
    items_.insert(items_.begin() + index, it);
    Changed(index);
    auto* q = new QTreeWidgetItem;
    static_cast<QTreeWidget*>(lv_->Widget())->insertTopLevelItem(index, q);
    lv_->ItemChanged(it);
    return it;
}

TListItem* TListItems::Item(int i) const
{
    if (i < 0 || i >= int(items_.size()))
        ListIndexError(i);
    return items_[std::size_t(i)];
}

// Positions are cached in index_ and renumbered only when asked for: entries from staleFrom_ on
// may be out of date and are written here, so a long run of insertions costs one pass. The last
// check compares the entry itself, so an item that is not listed gives -1 instead of another
// item's place.
int TListItems::IndexOf(const TListItem* it) const
{
    for (; staleFrom_ < items_.size(); ++staleFrom_)
        items_[staleFrom_]->index_ = int(staleFrom_);
    const int i = it ? it->index_ : -1;
    return i >= 0 && std::size_t(i) < items_.size() && items_[std::size_t(i)] == it ? i : -1;
}

void TListItems::Delete(int i)
{
    // Checks the range first, so a wrong index leaves both the row and the list untouched.
    TListItem* it = Item(i);
    auto* t = static_cast<QTreeWidget*>(lv_->Widget());
    {
        QSignalBlocker b(t);
        // takeTopLevelItem hands the row over to the caller, so it is deleted here. With signals
        // blocked, removing a selected row fires no OnSelectItem.
        delete t->takeTopLevelItem(i);
    }
    items_.erase(items_.begin() + i);
    Changed(i);
    delete it;
}

void TListItems::Clear()
{
    auto* t = static_cast<QTreeWidget*>(lv_->Widget());
    {
        QSignalBlocker b(t);
        // Rows go before the items, as in Delete, and no OnSelectItem is fired for the items that
        // were selected.
        t->clear();
    }
    for (TListItem* i : items_)
        delete i;
    items_.clear();
    // No position is known any more, so numbering starts again from the first item.
    staleFrom_ = 0;
}

void TListItems::BeginUpdate() { lv_->Widget()->setUpdatesEnabled(false); }
void TListItems::EndUpdate() { lv_->Widget()->setUpdatesEnabled(true); }

TListView::TListView(TComponent* AOwner)
    : TWinControl(AOwner),
      Columns(new TListColumns(this)),
      Items(new TListItems(this)),
      Selected([this] {
          // With several items selected this gives the first in list order, not the one selected
          // last.
          for (TListItem* it : Items->items_)
              if (it->selected_)
                  return it;
          return static_cast<TListItem*>(nullptr);
      }, [this](TListItem* const& sel) {
          // Deselects the others before selecting the new one, so the handlers see the old items
          // go first; null just clears the selection. The loop runs over a copy because
          // OnSelectItem fires inside it and may insert items, which would invalidate iterators
          // into the list.
          for (TListItem* it : std::vector<TListItem*>(Items->items_))
              if (it != sel && it->selected_)
                  ItemSelected(it, false, false);
          if (sel)
              ItemSelected(sel, true, false);
      }),
      ItemFocused([this] {
          auto* t = TreeOf(this);
          int i = t->currentItem() ? t->indexOfTopLevelItem(t->currentItem()) : -1;
          return i >= 0 ? Items->Item(i) : static_cast<TListItem*>(nullptr);
      }, [this](TListItem* const& it) { if (it) it->Focused = true; }),
      SelCount([this] { return int(std::count_if(Items->items_.begin(), Items->items_.end(), [](TListItem* i) { return i->selected_; })); },
               [](const int&) {}),
      ViewStyle(vsReport),
      GridLines([this] { return gridLines_; }, [this](const bool& v) { gridLines_ = v; Invalidate(); }),
      RowSelect(true),
      MultiSelect([this] { return TreeOf(this)->selectionMode() == QAbstractItemView::ExtendedSelection; },
                  [this](const bool& v) { TreeOf(this)->setSelectionMode(v ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection); }),
      ReadOnly(true),
      HideSelection([this] { return false; }, [this](const bool& v) { KeepSelectionColour(Widget(), !v); }),
      ShowColumnHeaders([this] { return !TreeOf(this)->isHeaderHidden(); }, [this](const bool& v) { TreeOf(this)->setHeaderHidden(!v); }),
      SmallImages([this] { return smallImages_; }, [this](TImageList* const& v) {
          smallImages_ = v;
          for (TListItem* it : Items->items_)
              ItemChanged(it);
      }),
      BorderStyle(bsSingle),
      Canvas(new TCanvas)
{
    auto* t = new QTreeWidget;
    t->setHeader(new ColumnHeader(t));
    // Without expand marks and indentation the tree widget serves as a flat table, with each list
    // item as one top-level row.
    t->setRootIsDecorated(false);
    t->setIndentation(0);
    // Lets Qt measure one row and use its height for all, which keeps long lists quick to lay out.
    t->setUniformRowHeights(true);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setAllColumnsShowFocus(true);
    t->header()->setStretchLastSection(false);
    t->header()->setSectionsMovable(false);
    t->setItemDelegate(new ListDelegate(this, t));
    width_ = 250;
    height_ = 150;
    color_ = clWindow;
    parentColor_ = false;
    SetWidget(t);
    WatchWidget(t->viewport());
    KeepSelectionColour(t, false);
    QObject::connect(t, &QTreeWidget::itemSelectionChanged, t, [this] {
        TApplication::Guard([this] { SyncSelectionFromView(); });
    });
}

TListView::~TListView()
{
    QSignalBlocker b(Widget());
    delete Items;
    delete Columns;
    delete Canvas;
}

// Writes the header and then refreshes every row, because the number of columns and their
// alignment affect the cells too.
void TListView::ColumnsChanged()
{
    QTreeWidget* t = TreeOf(this);
    int n = Columns->Count;
    // One column stays even when none is defined, so that item captions still have a place to be
    // shown.
    t->setColumnCount(std::max(1, n));
    QStringList labels;
    for (int i = 0; i < n; ++i)
        labels << QStr(Columns->Items(i)->Caption);
    t->setHeaderLabels(labels);
    for (int i = 0; i < n; ++i) {
        TListColumn* c = Columns->Items(i);
        t->setColumnWidth(i, c->Width);
        t->headerItem()->setTextAlignment(i, ColumnAlign(c->Alignment));
    }
    for (TListItem* it : Items->items_)
        ItemChanged(it);
}

// Copies everything an item holds to its row. Callers need not say what changed, at the cost of
// writing all cells each time.
void TListView::ItemChanged(TListItem* it)
{
    QTreeWidget* t = TreeOf(this);
    QTreeWidgetItem* q = t->topLevelItem(Items->IndexOf(it));
    // An item whose row does not exist yet is skipped; Insert calls again once it does.
    if (!q)
        return;
    // setSelected below would otherwise signal a selection change and start SyncSelectionFromView
    // in the middle of an update.
    QSignalBlocker b(t);
    int n = std::max(1, int(Columns->Count));
    q->setText(0, QStr(it->caption_));
    q->setIcon(0, IconFrom(smallImages_, it->imageIndex_));
    // Column 0 is the caption, so sub-item k goes to column k + 1. With three columns, sub-items 0
    // and 1 are shown; further ones are kept but not visible, and missing ones leave the cell
    // empty.
    for (int k = 0; k + 1 < n; ++k) {
        q->setText(k + 1, k < it->SubItems->Count() ? QStr(it->SubItems->Get(k)) : QString());
        int img = k < int(it->subImages_.size()) ? it->subImages_[std::size_t(k)] : -1;
        q->setIcon(k + 1, IconFrom(smallImages_, img));
    }
    // n is at least 1 even without columns, so the count is checked again before a column is read.
    for (int c = 0; c < n && c < Columns->Count; ++c)
        q->setTextAlignment(c, ColumnAlign(Columns->Items(c)->Alignment));
    q->setSelected(it->selected_);
}

// Every change of an item's selection fires OnSelectItem, from code as from the user.
void TListView::ItemSelected(TListItem* it, bool on, bool fromUser)
{
    // Lets only real changes fire the event.
    if (it->selected_ == on)
        return;
    // In single selection the earlier item is dropped first, with its own OnSelectItem.
    if (on && !MultiSelect)
        for (TListItem* o : std::vector<TListItem*>(Items->items_))
            if (o != it && o->selected_)
                ItemSelected(o, false, fromUser);
    // Stored before the handler runs, so that Selected and SelCount already give the new state
    // there.
    it->selected_ = on;
    // When the user made the change the row already shows it. From code the row is updated with
    // signals blocked, so SyncSelectionFromView does not run for it.
    if (!fromUser) {
        QTreeWidget* t = TreeOf(this);
        QSignalBlocker b(t);
        if (QTreeWidgetItem* q = t->topLevelItem(Items->IndexOf(it))) {
            q->setSelected(on);
            if (on)
                t->setCurrentItem(q, 0, QItemSelectionModel::NoUpdate);
        }
    }
    if (OnSelectItem)
        OnSelectItem(this, it, on);
}

void TListView::SyncSelectionFromView()
{
    // A handler may change the selection and signal again; that inner call is skipped while this
    // pass is running.
    if (syncing_)
        return;
    syncing_ = true;
    QTreeWidget* t = TreeOf(this);
    std::vector<TListItem*> all(Items->items_);
    // Compares each row with its item in two passes: the first reports what was deselected, the
    // second what was selected. Moving from row 2 to row 5 gives "2 off" and then "5 on", and
    // clicking upwards from 5 to 2 keeps the same order of off before on.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < all.size(); ++i) {
            QTreeWidgetItem* q = t->topLevelItem(int(i));
            bool now = q && q->isSelected();
            if (now != all[i]->selected_ && now == (pass == 1))
                ItemSelected(all[i], now, true);
        }
    syncing_ = false;
}

TListItem* TListView::GetItemAt(int x, int y) const
{
    QTreeWidget* t = TreeOf(this);
    QTreeWidgetItem* q = t->itemAt(t->viewport()->mapFrom(t, QPoint(x, y)));
    int i = q ? t->indexOfTopLevelItem(q) : -1;
    return i >= 0 ? Items->Item(i) : nullptr;
}

// The custom-draw handlers see the item (and sub-item) and set the canvas font colour.
TColor TListView::CellColor(TListItem* it, int column)
{
    // Without handlers the delegate keeps its normal colours.
    if (!OnCustomDrawItem && !OnCustomDrawSubItem)
        return clDefault;
    // Reset for every cell, as the canvas is shared; otherwise a colour set for one cell would
    // carry over to the next.
    Canvas->Font->Color = clWindowText;
    bool def = true;
    TCustomDrawState st;
    if (it->selected_)
        st << cdsSelected;
    TApplication::Guard([&] {
        // The item handler sets the colour for the row, and the sub-item handler runs after it and
        // can override it for its cell. Column 0 is the item itself and gets no sub-item call.
        if (OnCustomDrawItem)
            OnCustomDrawItem(this, it, st, def);
        if (column > 0 && OnCustomDrawSubItem)
            OnCustomDrawSubItem(this, it, column, st, def);
    });
    return Canvas->Font->Color;
}


// ---- Page control -----------------------------------------------------------------------

namespace {

// Tab bar that hands the inside of its tabs to OnDrawTab when OwnerDraw is on and a handler is
// set; otherwise it paints as Qt does.
class OwnerTabBar : public QTabBar {
public:
    explicit OwnerTabBar(TPageControl* pc) : pc_(pc) {}
    // Called when the page control is destroyed, so that a later paint of the bar no longer
    // reaches it.
    void Detach() { pc_ = nullptr; }
protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (!pc_ || !pc_->OwnerDraw || !pc_->OnDrawTab) {
            QTabBar::paintEvent(e);
            return;
        }
        // The shapes are drawn by a painter that ends inside DrawShapes. It has to, because
        // DrawTab opens its own and Qt allows one active painter per widget.
        DrawShapes();
        // The handler gets the number among the visible tabs, not the page index. With pages A, B
        // and C and B hidden, C is passed as 1; VisibleTabToPage(1) turns that back into page 2.
        int visible = 0;
        for (int i = 0; i < count(); ++i) {
            if (!isTabVisible(i))
                continue;
            // The owner fills the inside of the tab, within its frame.
            QRect r = tabRect(i).adjusted(2, 2, -2, i == currentIndex() ? 0 : -1);
            // QRect's right() and bottom() lie inside the rectangle, while TRect's are outside,
            // hence the 1 added: a left edge of 2 and a width of 10 give right() 11 and Right 12.
            pc_->DrawTab(this, visible, TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), i == currentIndex());
            ++visible;
        }
    }
private:
    // The owner draws what a tab says; the tab itself is drawn here, else the
    // page shown could not be told from the others. The current one last, over
    // its neighbours.
    void DrawShapes()
    {
        QStylePainter p(this);
        auto shape = [&](int i) {
            QStyleOptionTab opt;
            initStyleOption(&opt, i);
            p.drawControl(QStyle::CE_TabBarTabShape, opt);
        };
        for (int i = 0; i < count(); ++i)
            if (isTabVisible(i) && i != currentIndex())
                shape(i);
        if (currentIndex() >= 0 && isTabVisible(currentIndex()))
            shape(currentIndex());
    }
    TPageControl* pc_;
};

// setTabBar is protected in QTabWidget and has to be called before any page is added, so it is
// done in this constructor. The typed pointer is kept so that the page control can call Detach.
class PageWidget : public QTabWidget {
public:
    explicit PageWidget(TPageControl* pc) : bar_(new OwnerTabBar(pc)) { setTabBar(bar_); }
    OwnerTabBar* Bar() const { return bar_; }
private:
    OwnerTabBar* bar_;
};

QTabWidget* Tabs(const TPageControl* pc) { return static_cast<QTabWidget*>(pc->Widget()); }

} // namespace

TTabSheet::TTabSheet(TComponent* AOwner)
    : TWinControl(AOwner),
      PageControl([this] { return pc_; }, [this](TPageControl* const& pc) {
          // Setting the same page control again must not remove and append the sheet, which would
          // move it to the end.
          if (pc_ == pc)
              return;
          // The sheet leaves the old page control before it joins the new one, since it can be in
          // only one list of pages.
          if (pc_)
              pc_->RemovePage(this);
          pc_ = pc;
          if (pc)
              pc->AddPage(this);
      }),
      TabVisible([this] { return tabVisible_; }, [this](const bool& v) { tabVisible_ = v; if (pc_) pc_->PagesChanged(); }),
      ImageIndex([this] { return imageIndex_; }, [this](const int& v) { imageIndex_ = v; if (pc_) pc_->PagesChanged(); }),
      PageIndex([this] { return pc_ ? Tabs(pc_)->indexOf(Widget()) : -1; }, [](const int&) {}),
      TabIndex([this] {
          // Counts the visible pages in front of this one, so it can be smaller than PageIndex,
          // which counts hidden ones too. A hidden or unattached sheet gives -1.
          if (!pc_ || !tabVisible_)
              return -1;
          int n = 0;
          for (int i = 0; i < pc_->PageCount; ++i) {
              if (pc_->Pages(i) == this)
                  return n;
              if (pc_->Pages(i)->tabVisible_)
                  ++n;
          }
          return -1;
      }, [](const int&) {})
{
    // A sheet is kept in the pages_ of its page control, so it is taken out of the controls_ of
    // whatever parent it has at this point; AddPage sets the parent anew.
    if (parent_) {
        auto& v = parent_->controls_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        parent_ = nullptr;
    }
    // The widget must exist before the sheet joins a page control, because AddPage puts it into a
    // tab.
    SetWidget(new QWidget);
    if (auto* pc = dynamic_cast<TPageControl*>(AOwner))
        PageControl = pc;
}

TTabSheet::~TTabSheet()
{
    // Takes the sheet out of pages_ and active_, which would otherwise keep a pointer to freed
    // memory.
    if (pc_)
        pc_->RemovePage(this);
}

void TTabSheet::SetCaption(const AnsiString& s)
{
    caption_ = s;
    if (pc_)
        pc_->PagesChanged();
}

TPageControl::TPageControl(TComponent* AOwner)
    : TWinControl(AOwner),
      ActivePage([this] { return active_; }, [this](TTabSheet* const& s) {
          // Signals are blocked, so OnChange does not fire for a page chosen from code.
          active_ = s;
          QSignalBlocker b(Widget());
          if (s)
              Tabs(this)->setCurrentWidget(s->Widget());
      }),
      ActivePageIndex([this] { return active_ ? int(active_->PageIndex) : -1; },
                      [this](const int& i) { ActivePage = (i >= 0 && i < int(pages_.size())) ? pages_[std::size_t(i)] : nullptr; }),
      PageCount([this] { return int(pages_.size()); }, [](const int&) {}),
      Images([this] { return images_; }, [this](TImageList* const& v) { images_ = v; PagesChanged(); }),
      OwnerDraw(false),
      TabHeight(0),
      TabWidth(0),
      Canvas(new TCanvas)
{
    auto* w = new PageWidget(this);
    width_ = 289;
    height_ = 193;
    SetWidget(w);
    // Finds the sheet by its widget's tab position and stores it before OnChange, so that the
    // handler reads the new ActivePage.
    QObject::connect(w, &QTabWidget::currentChanged, w, [this](int i) {
        TTabSheet* s = nullptr;
        for (TTabSheet* p : pages_)
            if (Tabs(this)->indexOf(p->Widget()) == i)
                s = p;
        active_ = s;
        TApplication::Guard([this] { if (OnChange) OnChange(this); });
    });
}

TPageControl::~TPageControl()
{
    static_cast<PageWidget*>(Widget())->Bar()->Detach();
    // Sheets owned by this control are freed later, by the base class. Without a page control they
    // no longer call RemovePage on an object that is already partly destroyed.
    for (TTabSheet* s : pages_)
        s->pc_ = nullptr;
    delete Canvas;
}

TTabSheet* TPageControl::Pages(int i) const
{
    if (i < 0 || i >= int(pages_.size()))
        ListIndexError(i);
    return pages_[std::size_t(i)];
}

// Called from the sheet's PageControl setter, which has set pc_ by then. The first page added
// becomes the active one.
void TPageControl::AddPage(TTabSheet* s)
{
    pages_.push_back(s);
    s->parent_ = this;
    {
        // Qt makes the first tab current as it is added; blocking keeps that from firing OnChange.
        QSignalBlocker b(Widget());
        Tabs(this)->addTab(s->Widget(), QStr(s->caption_));
    }
    if (!active_)
        active_ = s;
    PagesChanged();
}

// Leaves s->pc_ for the caller to change. If the active page goes, the first remaining one takes
// its place, or null when none is left.
void TPageControl::RemovePage(TTabSheet* s)
{
    pages_.erase(std::remove(pages_.begin(), pages_.end(), s), pages_.end());
    QSignalBlocker b(Widget());
    int i = Tabs(this)->indexOf(s->Widget());
    // removeTab does not delete the page's widget; it stays with the sheet, which can join another
    // page control.
    if (i >= 0)
        Tabs(this)->removeTab(i);
    s->parent_ = nullptr;
    if (active_ == s)
        active_ = pages_.empty() ? nullptr : pages_.front();
}

void TPageControl::PagesChanged()
{
    QTabWidget* t = Tabs(this);
    QSignalBlocker b(t);
    for (TTabSheet* s : pages_) {
        int i = t->indexOf(s->Widget());
        if (i < 0)
            continue;
        t->setTabText(i, QStr(s->caption_));
        t->setTabVisible(i, s->tabVisible_);
        t->setTabIcon(i, IconFrom(images_, s->imageIndex_));
    }
    // Hiding the current tab makes Qt move to another one, so the active page is set again after
    // the loop.
    if (active_)
        t->setCurrentWidget(active_->Widget());
}

int TPageControl::VisibleTabToPage(int tab) const
{
    int n = 0;
    // The && counts visible pages only: with page 0 hidden, tab 0 gives page 1. A tab number
    // beyond the visible ones gives -1.
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i]->tabVisible_ && n++ == tab)
            return int(i);
    return -1;
}

void TPageControl::DrawTab(QWidget* bar, int tabIndex, const TRect& r, bool active)
{
    QPainter p(bar);
    // The canvas borrows a painter that lives only in this call, so Unbind must come before the
    // return.
    Canvas->BindPainter(&p, 96);
    // The control's font is assigned anew for each tab, so a change the handler makes for one tab
    // does not show on the next.
    Canvas->Font->Assign(*Font);
    TApplication::Guard([&] { OnDrawTab(this, tabIndex, r, active); });
    Canvas->Unbind();
}

// ---- Tool bar ---------------------------------------------------------------------------

TToolButton::TToolButton(TComponent* AOwner)
    : TControl(AOwner),
      ImageIndex([this] { return imageIndex_; }, [this](const int& v) { imageIndex_ = v; Refresh(); }),
      Style([this] { return style_; }, [this](const TToolButtonStyle& v) { style_ = v; Refresh(); }),
      Action([this] { return action_; }, [this](TBasicAction* const& a) {
          // The old action is left before the new one is joined; otherwise its changes would keep
          // refreshing this button.
          if (action_)
              action_->RemoveClient(this);
          action_ = a;
          if (a) {
              a->AddClient(this, [this] { Refresh(); });
              Refresh();
          }
      })
{
    auto* b = new QToolButton;
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    width_ = 23;
    height_ = 22;
    SetWidget(b);
    QObject::connect(b, &QToolButton::clicked, b, [this] { TApplication::Guard([this] { Click(); }); });
}

TToolButton::~TToolButton()
{
    // The action holds a callback with a pointer to this button, so the button must deregister
    // before it goes.
    if (action_)
        action_->RemoveClient(this);
}

void TToolButton::Click()
{
    // A handler of the button's own takes precedence, and the action is then not run.
    if (OnClick)
        OnClick(this);
    else if (action_)
        action_->Execute();
}

void TToolButton::SetCaption(const AnsiString& s)
{
    caption_ = s;
    Refresh();
}

// The argument is not used because enabled_ alone does not decide: Refresh combines it with the
// style and the action's state.
void TToolButton::SetEnabledState(bool on) { Refresh(); (void)on; }

void TToolButton::BoundsChanged()
{
    if (auto* bar = dynamic_cast<TToolBar*>(TControl::Parent()))
        bar->Relayout();
}

void TToolButton::Refresh()
{
    auto* b = static_cast<QToolButton*>(Widget());
    // Can be reached before the widget has been created.
    if (!b)
        return;
    bool separator = style_ == tbsSeparator || style_ == tbsDivider;
    // The button's own image wins, and the action's is used only while the button has none: with 4
    // on the action, -1 here shows 4 and 2 here shows 2.
    int image = action_ && imageIndex_ < 0 ? int(action_->ImageIndex) : imageIndex_;
    auto* bar = dynamic_cast<TToolBar*>(TControl::Parent());
    // The pictures belong to the tool bar, so a button outside one has no icon.
    b->setIcon(separator || !bar ? QIcon() : IconFrom(bar->Images, image));
    b->setText(separator ? QString() : QStr(caption_));
    b->setToolTip(QStr(action_ && AnsiString(Hint).IsEmpty() ? AnsiString(action_->Hint) : AnsiString(Hint)));
    // The button, its action and its style must all agree; separators and dividers can never be
    // clicked.
    b->setEnabled(!separator && enabled_ && (!action_ || action_->Enabled));
}

TToolBar::TToolBar(TComponent* AOwner)
    : TWinControl(AOwner),
      ButtonHeight([this] { return buttonHeight_; }, [this](const int& v) { buttonHeight_ = v; Relayout(); }),
      ButtonWidth([this] { return buttonWidth_; }, [this](const int& v) { buttonWidth_ = v; Relayout(); }),
      Images([this] { return images_; }, [this](TImageList* const& v) {
          images_ = v;
          for (int i = 0; i < ButtonCount; ++i)
              Buttons(i)->Refresh();
      }),
      ButtonCount([this] {
          // Other kinds of control may sit on the bar as well, so only the tool buttons are
          // counted.
          int n = 0;
          for (int i = 0; i < ControlCount(); ++i)
              if (dynamic_cast<TToolButton*>(Controls(i)))
                  ++n;
          return n;
      }, [](const int&) {})
{
    width_ = 150;
    height_ = 29;
    align_ = alTop;
    SetWidget(new QWidget);
    parentColor_ = false;
    ApplyColor();
}

// i counts tool buttons only: with a button, an edit field and a button on the bar, Buttons(1) is
// the third control.
TToolButton* TToolBar::Buttons(int i) const
{
    int n = 0;
    for (int k = 0; k < ControlCount(); ++k)
        if (auto* b = dynamic_cast<TToolButton*>(Controls(k)))
            if (n++ == i)
                return b;
    ListIndexError(i);
    return nullptr;
}

// Everything on the bar in one row, in the order it was placed.
void TToolBar::Relayout()
{
    // Moving a button can lead back here through TToolButton::BoundsChanged; the flag stops that
    // recursion.
    if (relayingOut_)
        return;
    relayingOut_ = true;
    int x = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // Hidden controls take no room, and those after them close up.
        if (!c->Visible)
            continue;
        auto* b = dynamic_cast<TToolButton*>(c);
        int w = c->Width, h = c->Height;
        // Buttons share the bar's width, while separators, dividers and other controls keep their
        // own. With buttonWidth_ 23 and a separator 8 wide after the first button, the next button
        // starts at 31.
        if (b && b->Style != tbsSeparator && b->Style != tbsDivider)
            w = buttonWidth_;
        if (b)
            h = buttonHeight_;
        c->SetBounds(x, 0, w, h);
        if (b)
            b->Refresh();
        x += w;
    }
    relayingOut_ = false;
}

void TToolBar::ClientResized()
{
    TWinControl::ClientResized();
    Relayout();
}

// ---- Status bar ---------------------------------------------------------------------------

TStatusBar::TStatusBar(TComponent* AOwner)
    : TWinControl(AOwner),
      SimplePanel(true),
      SimpleText([this] { return text_; }, [this](const AnsiString& v) { text_ = v; static_cast<QLabel*>(Widget())->setText(QStr(v)); }),
      AutoHint([this] { return autoHint_; }, [this](const bool& v) {
          autoHint_ = v;
          if (!Application)
              return;
          // Removed first in either case, so setting AutoHint to true twice does not register two
          // listeners.
          Application->RemoveHintListener(this);
          if (v)
              Application->AddHintListener(this, [this](const AnsiString& h) { SimpleText = h; });
      })
{
    auto* l = new QLabel;
    l->setFrameShape(QFrame::StyledPanel);
    l->setContentsMargins(2, 0, 2, 0);
    width_ = 200;
    height_ = 19;
    align_ = alBottom;
    SetWidget(l);
}

TStatusBar::~TStatusBar()
{
    // The listener holds a pointer to this status bar. Application is checked because it may be
    // null by the time the bar is destroyed.
    if (Application)
        Application->RemoveHintListener(this);
}
