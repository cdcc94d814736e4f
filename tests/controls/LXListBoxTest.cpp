/*
 * Tests TLXListBox. First, LayoutListRow splitting a row's text at a separator into one cell per
 * column. Then a fixture box, 600 by 200 with a zero-height header and 16-pixel rows, checked
 * through its laid-out widgets and grabbed pixels. Last, column widths read from and written to an
 * ini store, both on demand and across showing and destruction.
 */
#include "controls/LXListBox.h"

#include "Drawing.h"
#include "TempFolder.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(LXListBox, RowsAreLaidOutIntoTheColumns)
{
    struct Case {
        const char* what;
        QString text;
        std::vector<TLXListColumn> columns;
        std::vector<std::pair<int, QString>> cells; // left, text
    };
    // A cell's left edge is its column's start plus one: 0+1 and 30+1. A third piece with no
    // column left gets no cell, and with no columns the whole text stays in one cell at left 2.
    const std::vector<Case> cases = {
        {"one piece, two columns", "english", {{500, DT_LEFT}, {50, DT_LEFT}}, {{1, "english"}}},
        {"pieces beyond the columns", "a;b;c", {{30, DT_LEFT}, {40, DT_RIGHT}}, {{1, "a"}, {31, "b"}}},
        {"no columns", "a;b", {}, {{2, "a;b"}}},
        {"an empty first piece", ";x", {{30, DT_LEFT}, {40, DT_LEFT}}, {{1, ""}, {31, "x"}}},
    };
    for (const Case& c : cases) {
        const std::vector<TLXListCell> cells =
            LayoutListRow(c.text, QLatin1Char(';'), c.columns, Rect(0, 10, 600, 26));
        ASSERT_EQ(cells.size(), c.cells.size()) << c.what;
        for (size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i].Rect.Left, c.cells[i].first) << c.what;
            EXPECT_EQ(cells[i].Text, c.cells[i].second) << c.what;
            EXPECT_EQ(cells[i].Rect.Top, 10) << c.what;
        }
    }
    const std::vector<TLXListCell> cells =
        LayoutListRow("a;b", QLatin1Char(';'), {{30, DT_LEFT}, {40, DT_RIGHT}}, Rect(0, 0, 600, 16));
    // The right edges are start plus width minus one: 0+30-1 = 29 and 30+40-1 = 69.
    EXPECT_EQ(cells[0].Rect.Right, 29);
    EXPECT_EQ(cells[1].Rect.Right, 69);
    EXPECT_EQ(cells[1].Alignment, DT_RIGHT);
}

struct LXListBoxTest : ::testing::Test {
    HostWindow host;
    // Both widgets get host.Window as their parent, and the line edit is there so the box can lose
    // the focus.
    TLXListBox* box = new TLXListBox(&host.Window);
    QLineEdit* edit = new QLineEdit(&host.Window);

    void SetUp() override
    {
        // As the settings window has it: no visible header, columns of 500 and 50.
        box->setGeometry(0, 0, 600, 200);
        edit->move(0, 220);
        box->SetHeaderHeight(0);
        box->Header().ClearSections();
        box->Header().AddSection("Name", 500);
        box->Header().AddSection("", 50);
        box->SetItemHeight(16);
        // Rows fall at y 0–15 (english), 16–31 (spaces only), 32–47 (deutsch) and 48–63 (svenska).
        box->SetItems({"english", "   ", "deutsch", "svenska"});
        host.Window.resize(640, 260);
        box->show();
        edit->show();
        host.Window.activateWindow();
        // The tests click and move the focus, so they wait until the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host.Window));
    }
    // The grab is of the viewport, so y 0 is the top of row 0.
    QImage Rows() { return box->List().viewport()->grab().toImage(); }
};

TEST_F(LXListBoxTest, HeaderHiddenBySize)
{
    // The header counts as visible even at height 0, and the list's top follows the header's
    // height.
    EXPECT_TRUE(box->HeaderVisible());
    EXPECT_EQ(box->Header().height(), 0);
    EXPECT_EQ(box->List().y(), 0);
    box->SetHeaderHeight(25);
    EXPECT_EQ(box->List().y(), 25);
}

TEST_F(LXListBoxTest, VirtualWidthScrollsTheColumnsSideways)
{
    box->SetVirtualWidth(900);
    // A virtual width wider than the viewport widens the list and the header together, and the
    // box's own scroll bar takes up the difference.
    EXPECT_EQ(box->List().width(), 900);
    EXPECT_EQ(box->Header().width(), 900);
    EXPECT_GT(box->horizontalScrollBar()->maximum(), 0);
    box->SetVirtualWidth(-5);
    EXPECT_EQ(box->VirtualWidth(), 900) << "negative widths are ignored";
    box->SetVirtualWidth(0);
    // Zero brings the list back to the viewport's width.
    EXPECT_EQ(box->List().width(), box->viewport()->width());
}

TEST_F(LXListBoxTest, RowsNarrowWithTheList)
{
    // Laid out 600 wide, then narrowed as a skinned window is when tiled: no row outgrows the list.
    box->resize(300, 200);
    EXPECT_EQ(box->List().horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(box->List().visualItemRect(box->List().item(0)).width(), box->List().viewport()->width());
}

TEST_F(LXListBoxTest, BlankRowsHaveNoHorizontalGridLine)
{
    box->SetGridLines(glBoth);
    box->SetGridHorzColor(clRed);
    box->SetGridVertColor(clBlue);
    const QImage rows = Rows();
    // Y 15 is the last pixel of row 0, where its horizontal line lies, and y 31 is the same pixel
    // of the row of spaces. X 499 and x 549 are the last pixels of the columns (500-1 and
    // 500+50-1). Y 150 is below the last row, at y 63.
    EXPECT_EQ(Probe(rows, 300, 15), clRed) << "a row with text";
    EXPECT_NE(Probe(rows, 300, 31), clRed) << "a row of spaces";
    EXPECT_EQ(Probe(rows, 499, 40), clBlue) << "the column's line runs over every row";
    EXPECT_EQ(Probe(rows, 549, 150), clBlue) << "down to the bottom of the list";

    box->SetItems({"  "});
    EXPECT_NE(Probe(Rows(), 499, 40), clBlue) << "no text at all: no column lines";
}

TEST_F(LXListBoxTest, ItemIndexFillsTheSelectedRow)
{
    box->SetSelectedColor(clBlue);
    edit->setFocus();
    box->SetItemIndex(2);
    EXPECT_EQ(box->ItemIndex(), 2);
    // Rows 2 and 3 are probed at their middles, y 40 and y 56. The focus was given to the edit, so
    // the box does not have it.
    EXPECT_EQ(Probe(Rows(), 300, 2 * 16 + 8), clBlue) << "also without the focus";
    EXPECT_NE(Probe(Rows(), 300, 3 * 16 + 8), clBlue);
    box->SetItemIndex(-1);
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(box->SelCount(), 0);
    EXPECT_NE(Probe(Rows(), 300, 2 * 16 + 8), clBlue);
}

TEST_F(LXListBoxTest, OnSelectSeesThePressedRow)
{
    std::vector<int> seen;
    QObject::connect(box, &TLXListBox::OnSelect, [&] { seen.push_back(box->ItemIndex()); });
    // The left click lands in row 3 at y 52. The right click on row 0 must add nothing to seen.
    QTest::mouseClick(box->List().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 3 * 16 + 4));
    QTest::mouseClick(box->List().viewport(), Qt::RightButton, Qt::NoModifier, QPoint(100, 4));
    EXPECT_EQ(seen, std::vector<int>{3});
}

TEST_F(LXListBoxTest, SortingIgnoresCase)
{
    box->SetItems({"Bravo", "alpha", "Charlie"});
    box->SetSorted(true);
    box->AddItem("bar");
    // Turning sorting on re-sorts the items already there, and AddItem puts "bar" in order without
    // regard to case: "bar" comes before "Bravo".
    EXPECT_EQ(box->Items(), QStringList({"alpha", "bar", "Bravo", "Charlie"}));
}

TEST_F(LXListBoxTest, ColumnWidthsGoThroughTheStore)
{
    TempFolder folder;
    TLXIniCtrl store;
    store.SetTarget(itIniFile);
    store.SetIniPrefix(ppFixed);
    store.SetIniFile(folder.File("widths.ini"));
    box->SetIniLink(&store);
    box->SetIniUse(ioUseLink);
    QStringList events;
    QObject::connect(box, &TLXListBox::OnIniReadData, [&](TLXIniCtrl* ctrl, const QString& section) {
        events << QStringLiteral("read %1 %2").arg(ctrl == &store).arg(section);
    });
    QObject::connect(box, &TLXListBox::OnIniWriteData, [&](TLXIniCtrl* ctrl, const QString& section) {
        events << QStringLiteral("write %1 %2").arg(ctrl == &store).arg(section);
    });

    box->Header().ClearSections();
    box->Header().AddSection("Name", 120);
    // The box has one section of 120 and the store holds two widths: the first is resized and a
    // second section is added, named after its number from 1.
    store.WriteString("Common", "ListBoxData", "500,50");
    box->ReadColumnWidths();
    ASSERT_EQ(box->HeaderSectionCount(), 2);
    EXPECT_EQ(box->Header().sectionSize(0), 500);
    EXPECT_EQ(box->Header().SectionText(1), "S. 2");
    EXPECT_EQ(box->Header().sectionSize(1), 50);

    // A piece that is not a number and a negative piece leave their sections as they are, while
    // the third piece adds "S. 3".
    store.WriteString("Common", "ListBoxData", "abc,-5,30");
    box->ReadColumnWidths();
    EXPECT_EQ(box->Header().sectionSize(0), 500) << "a piece that is no number keeps the width";
    EXPECT_EQ(box->Header().sectionSize(1), 50) << "so does a negative one";
    EXPECT_EQ(box->Header().SectionText(2), "S. 3");
    EXPECT_EQ(box->Header().sectionSize(2), 30);

    box->WriteColumnWidths();
    EXPECT_EQ(store.ReadString("Common", "ListBoxData", "none"), "500,50,30");
    box->Header().ClearSections();
    // With no sections, the key reads back as the default afterwards.
    box->WriteColumnWidths();
    EXPECT_EQ(store.ReadString("Common", "ListBoxData", "none"), "none");
    // Each read and write raises its event once, with the store and the section "Common".
    EXPECT_EQ(events, QStringList({"read 1 Common", "read 1 Common", "write 1 Common", "write 1 Common"}));

    box->SetIniUse(ioNone);
    events.clear();
    box->ReadColumnWidths();
    // With ioNone, the read event still fires, but the control it passes is not the store.
    EXPECT_EQ(events, QStringList({"read 0 Common"})) << "the events fire without a store";
    // The store is destroyed at the end of this test while the box lives on in the fixture, so the
    // link is cleared.
    box->SetIniLink(nullptr);
}

TEST(LXListBox, TheFirstShowingReadsTheWidthsTheLastDestructionWrote)
{
    TempFolder folder;
    TLXIniCtrl store;
    store.SetTarget(itIniFile);
    store.SetIniPrefix(ppFixed);
    store.SetIniFile(folder.File("widths.ini"));
    store.WriteString("Common", "ListBoxData", "120,40");
    {
        TLXListBox box;
        box.SetIniLink(&store);
        box.SetIniUse(ioUseLink);
        box.show();
        ASSERT_EQ(box.HeaderSectionCount(), 2);
        EXPECT_EQ(box.Header().sectionSize(0), 120);
        EXPECT_EQ(box.Header().sectionSize(1), 40);
        // The user's resize is kept: only the first showing reads the widths from the store.
        box.Header().resizeSection(1, 70);
        box.hide();
        box.show(); // later showings keep what the user made of the columns
        EXPECT_EQ(box.Header().sectionSize(1), 70);
    }
    // Destroying the box wrote the current widths, 120 and 70.
    EXPECT_EQ(store.ReadString("Common", "ListBoxData", "none"), "120,70");
    TLXListBox next;
    next.SetIniLink(&store);
    next.SetIniUse(ioUseLink);
    next.show();
    // A new box reads, on its first showing, what the earlier one wrote when it was destroyed.
    EXPECT_EQ(next.Header().sectionSize(1), 70);
    next.SetIniLink(nullptr);
}

} // namespace
