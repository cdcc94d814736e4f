// The work area the program's windows keep to: the monitor's, less the thickness of the bars docked at
// its edges, and a window's rectangle brought back inside it.
#include "platform_gui/WorkArea.h"

#include <gtest/gtest.h>

using platform::AreaBesideBars;
using platform::KeptInside;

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

TEST(WorkArea, ARectangleComesBackInsideGivingUpSizeBeforeItMoves)
{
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
