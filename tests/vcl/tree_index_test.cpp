// Node and item positions under every kind of change, against what the widget
// itself holds (tree) or a plain model (list).
#include <gtest/gtest.h>

#include <QTreeWidget>
#include <functional>
#include <random>

#include "platform/vcl/vcl.h"

namespace {

// Appends q, then each child's subtree from first to last. This parent-first order is the one the
// absolute indexes of the nodes must follow.
void Profundidad(QTreeWidgetItem* q, std::vector<QTreeWidgetItem*>& out)
{
    out.push_back(q);
    for (int i = 0; i < q->childCount(); ++i)
        Profundidad(q->child(i), out);
}

// Every position the nodes report, held against the widget's own items.
void Comprobar(TTreeView* tree, const std::string& paso)
{
    // The widget is taken as the truth: its items are listed afresh on each call, so a stale
    // position held by the nodes shows up as a difference.
    auto* w = static_cast<QTreeWidget*>(tree->Widget());
    std::vector<QTreeWidgetItem*> qt;
    for (int i = 0; i < w->topLevelItemCount(); ++i)
        Profundidad(w->topLevelItem(i), qt);
    // Checked before the loop, which uses one index for both lists.
    ASSERT_EQ(tree->Items->Count, int(qt.size())) << paso;
    // Follows the GetNext chain in step with Item(i), so both ways of walking the tree must give
    // the same nodes; after the last one it must be null.
    TTreeNode* siguiente = tree->Items->GetFirstNode();
    for (int i = 0; i < int(qt.size()); ++i) {
        TTreeNode* n = tree->Items->Item(i);
        ASSERT_EQ(n->QtItem(), qt[std::size_t(i)]) << paso << " item " << i;
        ASSERT_EQ(n, siguiente) << paso << " next " << i;
        ASSERT_EQ(n->AbsoluteIndex, i) << paso;
        // Null for a top-level item, whose siblings are then counted in the widget itself.
        QTreeWidgetItem* p = qt[std::size_t(i)]->parent();
        ASSERT_EQ(n->Index, p ? p->indexOfChild(n->QtItem()) : w->indexOfTopLevelItem(n->QtItem())) << paso;
        ASSERT_EQ(n->Count, n->QtItem()->childCount()) << paso;
        ASSERT_EQ(n->GetPrev(), i ? tree->Items->Item(i - 1) : nullptr) << paso;
        TTreeNode* hermano = n->getNextSibling();
        const int total = p ? p->childCount() : w->topLevelItemCount();
        // The last sibling must answer null, even when more nodes follow at a higher level.
        ASSERT_EQ(hermano ? hermano->QtItem() : nullptr,
                  n->Index + 1 < total ? (p ? p->child(n->Index + 1) : w->topLevelItem(n->Index + 1)) : nullptr)
            << paso;
        siguiente = n->GetNext();
    }
    ASSERT_EQ(siguiente, nullptr) << paso;
}

} // namespace

TEST(TreeIndex, PositionsStayRightThroughAddInsertDeleteAndClear)
{
    TForm form(nullptr);
    TTreeView* tree = new TTreeView(&form);
    // A fixed seed makes the sequence of changes the same on every run, so the step number in a
    // failure can be reached again.
    std::mt19937 azar(17);
    // Null while the tree is empty. The adding changes pass it on as it is; the two deleting ones
    // test for it first.
    auto cualquiera = [&]() -> TTreeNode* {
        const int n = tree->Items->Count;
        return n ? tree->Items->Item(int(azar() % unsigned(n))) : nullptr;
    };
    // Clear acts in only about one of eight picks, otherwise the tree would seldom grow deep
    // enough to test much.
    const std::vector<std::pair<const char*, std::function<void()>>> cambios = {
        {"Add", [&] { tree->Items->Add(cualquiera(), "a"); }},
        {"AddFirst", [&] { tree->Items->AddFirst(cualquiera(), "f"); }},
        {"AddChild", [&] { tree->Items->AddChild(cualquiera(), "c"); }},
        {"AddChildFirst", [&] { tree->Items->AddChildFirst(cualquiera(), "cf"); }},
        {"Insert", [&] { tree->Items->Insert(cualquiera(), "i"); }},
        {"Delete", [&] { if (TTreeNode* n = cualquiera()) n->Delete(); }},
        {"DeleteChildren", [&] { if (TTreeNode* n = cualquiera()) n->DeleteChildren(); }},
        {"Clear", [&] { if (azar() % 8 == 0) tree->Items->Clear(); }},
    };
    for (int vez = 0; vez < 1500; ++vez) {
        // Several changes between queries, then one query after each change.
        const auto& [nombre, cambio] = cambios[azar() % cambios.size()];
        cambio();
        // With a query at every third step, up to three changes pile up before positions are asked
        // for, which would expose an index refreshed for the last change only.
        if (vez % 3 == 0)
            Comprobar(tree, std::string(nombre) + " " + std::to_string(vez));
        // A failed ASSERT leaves only Comprobar, so the loop has to stop itself.
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

TEST(TreeIndex, ListItemIndexesStayRightThroughInsertDeleteAndClear)
{
    TForm form(nullptr);
    TListView* lv = new TListView(&form);
    // Holds the expected order of the items; each operation below is made on the list and on this
    // vector alike.
    std::vector<TListItem*> modelo;
    std::mt19937 azar(18);
    for (int vez = 0; vez < 1500; ++vez) {
        // 0 to 3 append, 4 to 6 insert, 7 deletes by index, 8 deletes through the item, and 9 may
        // clear. On an empty list 7 and 8 fall through to the clearing branch.
        const unsigned op = azar() % 10;
        if (op < 4) {
            modelo.push_back(lv->Items->Add());
        } else if (op < 7) {
            // The extra one allows insertion after the last item, and gives index 0 on an empty
            // list.
            const int i = int(azar() % (modelo.size() + 1));
            modelo.insert(modelo.begin() + i, lv->Items->Insert(i));
        } else if (op < 9 && !modelo.empty()) {
            const int i = int(azar() % modelo.size());
            if (op == 7)
                lv->Items->Delete(i);
            else
                modelo[std::size_t(i)]->Delete();
            // The item is gone by now; its pointer must leave the model before the loop below
            // reads Index through it.
            modelo.erase(modelo.begin() + i);
        } else if (azar() % 6 == 0) {
            lv->Items->Clear();
            modelo.clear();
        }
        ASSERT_EQ(lv->Items->Count, int(modelo.size()));
        // All items are checked after each step, because one insertion or deletion shifts every
        // index behind it.
        for (int i = 0; i < int(modelo.size()); ++i) {
            ASSERT_EQ(lv->Items->Item(i), modelo[std::size_t(i)]);
            ASSERT_EQ(modelo[std::size_t(i)]->Index, i) << vez;
        }
    }
}
