// The work area the program's windows keep to: the monitor's, less the thickness of the bars docked at
// its edges (the program's own, and those another program reserves), and a window brought back inside it.
#include "platform_gui/WorkArea.h"
#include "platform_gui/ReservedStrips.h"
#include "platform_gui/WindowStates.h"

#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using platform::AreaBesideBars;
using platform::KeptInside;

// Each bar's far edge sets the cut. The top bar spans y 1..28, so the area starts at 29 and is 768
// − 29 = 739 tall. The left bar spans x 1..28, which leaves 1024 − 29 = 995 wide. The bottom and
// right bars start at 740 and 996, and those become the area's height and width. A bar at x 1024
// lies past the screen's last column, 1023, and changes nothing.
TEST(WorkArea, BarsAlongTheEdgesAreLeftOut)
{
    const QRect screen(0, 0, 1024, 768);
    struct Case {
        const char* what;
        QList<QRect> bars;
        QRect area;
    };
    const Case cases[] = {
        {"no bar", {}, screen},
        {"along the top", {QRect(1, 1, 1024, 28)}, QRect(0, 29, 1024, 739)},
        {"along the bottom", {QRect(1, 740, 1024, 28)}, QRect(0, 0, 1024, 740)},
        {"along the left", {QRect(1, 1, 28, 768)}, QRect(29, 0, 995, 768)},
        {"along the right", {QRect(996, 1, 28, 768)}, QRect(0, 0, 996, 768)},
        {"on another monitor", {QRect(1024, 0, 28, 768)}, screen},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AreaBesideBars(screen, c.bars), c.area) << c.what;
}

// The area is 0,29 1024×739, so its last column is 1023 and its last row 767. In the second case
// 512 + 522 overshoots by 10 and 29 + 770 by 31, and a 100×100 minimum lets the rectangle shrink
// in place to 512×739. At a 300×200 minimum it cannot shrink, so it moves to x 1024 − 300 = 724
// and y 768 − 200 = 568. A rectangle larger than the area even at its smallest keeps its size,
// takes the area's top-left corner and spills past the right and bottom.
TEST(WorkArea, ARectangleComesBackInsideGivingUpSizeBeforeItMoves)
{
    // The area that the top-bar case above produces.
    const QRect area(0, 29, 1024, 739);
    struct Case {
        const char* what;
        QRect outer;
        QSize minimum;
        QRect kept;
    };
    const Case cases[] = {
        {"inside: as it is", QRect(10, 40, 300, 200), {}, QRect(10, 40, 300, 200)},
        {"past the right and bottom edges: smaller",
         QRect(512, 29, 522, 770),
         {100, 100},
         QRect(512, 29, 512, 739)},
        {"past them at its smallest: moved back",
         QRect(900, 700, 300, 200),
         {300, 200},
         QRect(724, 568, 300, 200)},
        {"under the bar at the top: moved down", QRect(10, 5, 300, 200), {}, QRect(10, 29, 300, 200)},
        {"left of the screen: moved right", QRect(-30, 100, 300, 200), {}, QRect(0, 100, 300, 200)},
        {"larger than the area at its smallest: at the top-left corner",
         QRect(50, 50, 1100, 800),
         {1100, 800},
         QRect(0, 29, 1100, 800)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeptInside(c.outer, area, c.minimum), c.kept) << c.what;
}

// Four values give whole-edge thicknesses in the order left, right, top, bottom: 40 on the right
// starts at x 1024 − 40 = 984. Twelve values also give a span along each edge, counted
// end-inclusive. The ninth and tenth values give the top strip's span, and the last two, 100..299,
// make the bottom strip 200 wide at y 768 − 28 = 740. A 600-pixel left thickness reaches past half
// of the 1024 width and gives no strip. A list of three values gives none.
TEST(WorkArea, AnotherProgramsReservationGivesItsStrips)
{
    const QSize screen(1024, 768);
    struct Case {
        const char* what;
        std::vector<uint32_t> reservation;
        QList<QRect> strips;
    };
    const Case cases[] = {
        {"the windows bar along the top", {0, 0, 29, 0, 0, 0, 0, 0, 1, 1024, 0, 0}, {QRect(1, 0, 1024, 29)}},
        {"along the bottom, part of it",
         {0, 0, 0, 28, 0, 0, 0, 0, 0, 0, 100, 299},
         {QRect(100, 740, 200, 28)}},
        {"the whole left and right edges", {29, 40, 0, 0}, {QRect(0, 0, 29, 768), QRect(984, 0, 40, 768)}},
        {"nothing reserved", {0, 0, 0, 0}, {}},
        {"past the middle: no room left, not kept out of", {600, 0, 0, 0}, {}},
        {"malformed", {29, 0, 0}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::StripsOf(c.reservation, screen), c.strips) << c.what;
}

// A bar marked as docked fills the top 28 rows of the available area. Before each showing the
// window is moved to the area's corner, under that bar. With the FakeWindowManager reporting a
// manager, the window keeps that spot. Without one, it opens 28 rows lower, just below the bar.
TEST(WorkArea, AWindowWithNoPlaceOpensBesideTheBarWhereNoWindowManagerPlacesIt)
{
    QWidget bar(nullptr, Qt::FramelessWindowHint);
    platform::MarkDockedBar(&bar);
    const QRect available = bar.screen()->availableGeometry();
    bar.setGeometry(available.left(), available.top(), available.width(), 28);
    bar.show();
    QWidget window;
    window.resize(200, 100);
    platform::OpenInWorkArea(&window);
    for (const bool managed : {true, false}) {
        SCOPED_TRACE(managed ? "under a window manager" : "bare");
        // Made inside the loop, so each pass's manager state lasts only for that pass's showing.
        const platform::FakeWindowManager windowManager(managed);
        // At the screen's corner, under the bar, at each showing.
        window.hide();
        window.move(available.topLeft());
        window.show();
        // The 28 is the bar height set on the bar's geometry above.
        EXPECT_EQ(window.frameGeometry().topLeft(), available.topLeft() + QPoint(0, managed ? 0 : 28));
    }
}

// A message box sizes itself as it is shown; it opens centred at that size, beside the docked bar, over
// its owner when that shows, and where its program put it when it did.
TEST(WorkArea, ABoxOpensCentredAtTheSizeItTakesAsItShows)
{
    QWidget bar(nullptr, Qt::FramelessWindowHint);
    platform::MarkDockedBar(&bar);
    const QRect available = bar.screen()->availableGeometry();
    bar.setGeometry(available.left(), available.top(), available.width(), 28);
    bar.show();
    // A box with no owner is centred on this rectangle: the available area less the bar's 28 rows
    // at the top.
    const QRect work = available.adjusted(0, 28, 0, 0);
    QWidget owner;
    owner.setGeometry(available.left() + 20, available.top() + 100, 300, 200);
    owner.show();
    struct Case {
        const char* what;
        QWidget* owner;
        std::optional<QPoint> placed;
    };
    const Case cases[] = {
        {"no owner", nullptr, std::nullopt},
        {"over its owner", &owner, std::nullopt},
        {"placed by its program", nullptr, available.topLeft() + QPoint(5, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew in each pass and destroyed at its end, so each case starts from a box that
        // has not been shown.
        QMessageBox box(QMessageBox::Question, "Sonvela Zodu", "Ok to exit?",
                        QMessageBox::Yes | QMessageBox::No, c.owner);
        platform::OpenCentred(&box);
        // Moved before show, so this is a position the program chose, not one set after showing.
        if (c.placed)
            box.move(*c.placed);
        box.show();
        const QRect outer = box.frameGeometry();
        if (c.placed) {
            EXPECT_EQ(outer.topLeft(), *c.placed);
            // A placed box is checked only for its corner, not for centring.
            continue;
        }
        // A box with an owner is centred on the owner's 300×200 frame; otherwise it is centred on
        // the area below the bar.
        const QRect over = c.owner ? owner.frameGeometry() : work;
        // The two centres may differ by at most one pixel in x and y together.
        EXPECT_LE((outer.center() - over.center()).manhattanLength(), 1)
            << outer.center().x() << "," << outer.center().y() << " for " << over.center().x() << ","
            << over.center().y();
    }
}
