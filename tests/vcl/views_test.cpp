// Tree and list views, memos and file dialogs as the system drives them.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>

#include "platform/vcl/dialog_seam.h"
#include "platform/vcl/vcl.h"
#include "tests/vcl/gui_helpers.h"

namespace {

// Drives tree views, list views, memos and file dialogs through their VCL-style properties and
// checks the outcome there and, in places, in the Qt widgets underneath. The tree tests share this
// fixture: its two handlers write to one log, so a test can compare the exact order of events, and
// it clears the log between steps to look at one action alone. The list and memo tests build their
// own form, and the dialog test answers its dialogs from a script.
struct TreeFixture : ::testing::Test {
    // Must stay above the tree, because members are initialised in the order of their declaration
    // and the tree's initialiser takes the form's address.
    TForm form{nullptr};
    TTreeView* tree = new TTreeView(&form);
    std::vector<std::string> log;
    void SetUp() override
    {
        tree->SetBounds(0, 0, 200, 200);
        tree->OnChanging = [this](TObject*, TTreeNode* n, bool& allow) {
            log.push_back("changing " + ToUtf8(n->Text));
            // The only veto in these tests: a node with this text refuses to become the selection,
            // and any other is let through.
            allow = ToUtf8(n->Text) != "bloqueado";
        };
        // The node is null when the selection goes away, as after Items->Clear(), so the handler
        // has to test it before reading its text.
        tree->OnChange = [this](TObject*, TTreeNode* n) { log.push_back("change " + (n ? ToUtf8(n->Text) : std::string("null"))); };
        form.Show();
    }
};

TEST_F(TreeFixture, SelectingInCodeFiresChangingThenChange)
{
    TTreeNode* r = tree->Items->Add(nullptr, "R1");
    TTreeNode* t = tree->Items->AddChild(r, "T1");
    tree->Items->AddChild(r, "bloqueado");
    // Add takes a sibling and AddChild a parent, so R2 lands on the top level beside R1. In tree
    // order the nodes are R1, T1, bloqueado, R2, which gives R2 the absolute index 3.
    tree->Items->Add(r, "R2");
    EXPECT_EQ(int(tree->Items->Count), 4);
    EXPECT_EQ(int(t->Level), 1);
    EXPECT_EQ(int(tree->Items->Item(3)->AbsoluteIndex), 3);
    EXPECT_EQ(ToUtf8(tree->Items->Item(3)->Text), "R2");
    EXPECT_EQ(r->getNextSibling(), tree->Items->Item(3));

    tree->Selected = t;
    EXPECT_EQ(log, (std::vector<std::string>{"changing T1", "change T1"}));
    log.clear();
    tree->Selected = tree->Items->Item(2);
    EXPECT_EQ(log, (std::vector<std::string>{"changing bloqueado"})) << "a refused change keeps the selection";
    EXPECT_EQ(static_cast<TTreeNode*>(tree->Selected), t);
    log.clear();
    // Clearing reports the lost selection through OnChange alone; OnChanging is not asked, so a
    // handler cannot veto it.
    tree->Items->Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"change null"}));
    EXPECT_EQ(static_cast<TTreeNode*>(tree->Selected), nullptr);
}

TEST_F(TreeFixture, RightClickRunsMouseDownThenPopupAndKeepsSelection)
{
    TTreeNode* a = tree->Items->Add(nullptr, "A");
    TTreeNode* b = tree->Items->Add(nullptr, "B");
    tree->Selected = a;
    log.clear();
    TPopupMenu menu(&form);
    // Starts at -1 so that a handler that never ran is told apart from one that ran before any
    // popup, which stores 0.
    int popupsSeenInMouseDown = -1;
    tree->OnMouseDown = [&](TObject*, TMouseButton btn, TShiftState, int, int) {
        if (btn == mbRight) {
            popupsSeenInMouseDown = menu.PopupCount;
            // The menu is rebuilt while the button goes down, so the popup that follows must
            // already show the new single item.
            menu.Items->Clear();
            menu.Items->Add(NewItem(&form, "Ramal 2", nullptr));
        }
    };
    tree->PopupMenu = &menu;
    auto* q = static_cast<QTreeWidget*>(tree->Widget());
    // visualItemRect answers in viewport coordinates, which is why the clicks go to the viewport
    // and not to the tree widget itself.
    QRect rb = q->visualItemRect(b->QtItem());
    guitest::Click(q->viewport(), rb.center(), Qt::RightButton);
    EXPECT_EQ(popupsSeenInMouseDown, 0) << "OnMouseDown comes before the menu";
    EXPECT_EQ(menu.PopupCount, 1);
    EXPECT_EQ(int(menu.Items->Count), 1);
    EXPECT_EQ(static_cast<TTreeNode*>(tree->Selected), a);
    EXPECT_TRUE(log.empty());
    guitest::Click(q->viewport(), rb.center());
    EXPECT_EQ(static_cast<TTreeNode*>(tree->Selected), b) << "a left click selects";
}

TEST_F(TreeFixture, NodeSelectedInCodeAddsOrDropsOnlyThatNodeInAMultiSelectTree)
{
    TTreeNode* a = tree->Items->Add(nullptr, "A");
    TTreeNode* b = tree->Items->Add(nullptr, "B");
    TTreeNode* c = tree->Items->Add(nullptr, "C");
    auto chosen = [&] { return std::vector<bool>{a->Selected, b->Selected, c->Selected}; };

    a->Selected = true;
    b->Selected = true;
    EXPECT_EQ(chosen(), (std::vector<bool>{false, true, false})) << "a single-select tree replaces";

    tree->MultiSelect = true;
    a->Selected = true;
    c->Selected = true;
    EXPECT_EQ(chosen(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(int(tree->SelectionCount), 3);
    EXPECT_EQ(static_cast<TTreeNode*>(tree->Selected), c);
    c->Selected = false;
    EXPECT_EQ(chosen(), (std::vector<bool>{true, true, false})) << "clearing drops that node alone, even the current one";
    tree->Selected = b;
    EXPECT_EQ(chosen(), (std::vector<bool>{false, true, false})) << "the tree's Selected still replaces";
}

TEST(ListView, SelectingInCodeFiresOnSelectItemAndHandlersMaySelectMore)
{
    TForm form(nullptr);
    auto* lv = new TListView(&form);
    lv->MultiSelect = true;
    lv->Columns->Add()->Caption = "Canal";
    lv->Columns->Add()->Caption = "Nivel";
    for (int i = 0; i < 4; ++i) {
        TListItem* it = lv->Items->Add();
        it->Caption = IntToStr(i);
        it->SubItems->Add("x");
    }
    std::vector<std::string> log;
    // The handler re-enters itself: selecting row 2 logs "2+" first, then selects row 3, whose own
    // event logs "3+". Row 3 is odd, so the chain ends there. Logging after the nested selection
    // would turn the order round.
    lv->OnSelectItem = [&](TObject*, TListItem* it, bool on) {
        log.push_back(ToUtf8(it->Caption) + (on ? "+" : "-"));
        // The pair rule: selecting an even row selects its odd neighbour.
        if (on && it->Index % 2 == 0)
            lv->Items->Item(it->Index + 1)->Selected = true;
    };
    lv->Items->Item(2)->Selected = true;
    EXPECT_EQ(log, (std::vector<std::string>{"2+", "3+"}));
    EXPECT_EQ(int(lv->SelCount), 2);
    // Row 3 was selected last, yet Selected still names row 2, the first of the two in the list.
    EXPECT_EQ(static_cast<TListItem*>(lv->Selected), lv->Items->Item(2));
    log.clear();
    lv->Items->Item(2)->Selected = true;
    EXPECT_TRUE(log.empty()) << "no event without a change";
    // Sub-items start at the second column: Strings[0] shows up as column 1 of the Qt item, since
    // column 0 holds the caption.
    lv->Items->Item(1)->SubItems->Strings[0] = "-73.5";
    EXPECT_EQ(static_cast<QTreeWidget*>(lv->Widget())->topLevelItem(1)->text(1), "-73.5");
    // Deletes from the end, so the rows still to go keep their indexes.
    for (int i = lv->Items->Count - 1; i >= 0; --i)
        lv->Items->Delete(i);
    EXPECT_EQ(int(lv->Items->Count), 0);
    EXPECT_EQ(static_cast<TListItem*>(lv->Selected), nullptr);
}

// Captions too wide for their columns keep their ends: "Mejor toma - R1" and
// "Mejor toma - R2" still read differently (cut at the right they would not).
TEST(ListView, NarrowColumnsKeepTheEndOfTheirCaptions)
{
    TForm form(nullptr);
    auto* lv = new TListView(&form);
    lv->SetBounds(0, 0, 300, 100);
    // Between two others, so that both are drawn as middle sections.
    for (const char* caption : {"Canal", "Mejor toma - R1", "Mejor toma - R2", "Peor"}) {
        TListColumn* c = lv->Columns->Add();
        c->Caption = caption;
        c->Width = 60;
    }
    form.Show();
    QHeaderView* header = static_cast<QTreeWidget*>(lv->Widget())->header();
    const QImage shot = header->grab().toImage();
    const QImage first = shot.copy(header->sectionViewportPosition(1), 0, 60, shot.height());
    const QImage second = shot.copy(header->sectionViewportPosition(2), 0, 60, shot.height());
    EXPECT_NE(first, second) << "both columns read the same";
}

TEST(ListView, CustomDrawColoursPerCell)
{
    TForm form(nullptr);
    auto* lv = new TListView(&form);
    for (int i = 0; i < 3; ++i)
        lv->Columns->Add();
    TListItem* it = lv->Items->Add();
    it->SubItems->Add("a");
    it->SubItems->Add("b");
    // The handler's only output is the colour it leaves on the canvas font; CellColor must hand
    // back that colour for the cell asked about.
    lv->OnCustomDrawSubItem = [&](TObject*, TListItem*, int sub, TCustomDrawState, bool&) {
        lv->Canvas->Font->Color = sub == 2 ? clBlue : clBlack;
    };
    EXPECT_EQ(lv->CellColor(it, 2), clBlue);
    EXPECT_EQ(lv->CellColor(it, 1), clBlack);
}

TEST(Memo, LinesSplitOnBreaksAndMaxLengthCountsTwoPerBreak)
{
    TForm form(nullptr);
    auto* m = new TMemo(&form);
    m->Lines->Add("uno");
    m->Lines->Add("dos");
    // Add ends its line with a break when the text before it was empty or ended in one. That last
    // break does not count as a third line.
    EXPECT_EQ(AnsiString(m->Text), "uno\r\ndos\r\n");
    EXPECT_EQ(m->Lines->Count(), 2);
    // A break inside the assigned string splits the line: uno, dos becomes uno, a, b.
    m->Lines->Strings[1] = "a\r\nb";
    EXPECT_EQ(m->Lines->Count(), 3);
    EXPECT_EQ(AnsiString(m->Lines->Strings[2]), "b");
    EXPECT_EQ(m->Lines->Strings[0].Length(), 3);
    EXPECT_EQ(m->Text.Pos("dos"), 0) << "the second line was replaced";
    m->Text = "sin salto";
    // The text had no final break, so Add puts one in front of the new line and none after it.
    m->Lines->Add("otra");
    EXPECT_EQ(AnsiString(m->Text), "sin salto\r\notra");

    // 154 = three lines of 50 and two breaks: typing stops there.
    m->MaxLength = 154;
    // 50 + 2 + 50 + 2 + 49 = 153 characters, one short of the limit: of the two typed letters the
    // first fits and the second is dropped.
    AnsiString full = AnsiString::StringOfChar('x', 50) + "\r\n" + AnsiString::StringOfChar('y', 50) + "\r\n" +
                      AnsiString::StringOfChar('z', 49);
    m->Text = full;
    form.Show();
    m->SetFocus();
    // textCursor() returns a copy, so moving it does nothing until setTextCursor hands it back.
    QTextCursor c = static_cast<QTextEdit*>(m->Widget())->textCursor();
    c.movePosition(QTextCursor::End);
    static_cast<QTextEdit*>(m->Widget())->setTextCursor(c);
    guitest::Type(m->Widget(), "zz");
    EXPECT_EQ(AnsiString(m->Text).Length(), 154);
}

TEST(FileDialog, FiltersAreCaseBlindAndDefaultExtensionIsAdded)
{
    EXPECT_TRUE(FilterMatches("*.GRE", "medidas.gre"));
    EXPECT_TRUE(FilterMatches("*.bmp;*.BMP", "LOGO.Bmp"));
    EXPECT_FALSE(FilterMatches("*.GRE", "medidas.ggr"));

    TSaveDialog save(nullptr);
    save.DefaultExt = "xml";
    save.Filter = "Archivo XML|*.xml";
    vcltest::DialogScript script;
    // The answers are used up in order, one for each Execute below. The first name has no
    // extension and gains ".xml"; the second already has it in capitals and stays as it is.
    script.SaveFile("/tmp/informe").SaveFile("/tmp/otro.XML").Cancel(vcl::DialogKind::SaveFile);
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(std::string(save.FileName), "/tmp/informe.xml");
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(std::string(save.FileName), "/tmp/otro.XML");
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(std::string(save.FileName), "/tmp/otro.XML") << "kept after a cancel";
}

} // namespace
