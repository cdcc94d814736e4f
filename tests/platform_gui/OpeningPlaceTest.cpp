// Where a window with no place of its own first opens: clear of the caption and first row of controls of
// each window already shown, inside its work area.
#include "platform_gui/OpeningPlace.h"
#include "platform_gui/WindowStates.h"
#include "platform_gui/WorkArea.h"

#include <QCoreApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

TEST(OpeningPlace, AWindowOpensClearOfTheOtherWindowsHeads)
{
    const QRect area(0, 29, 1024, 739);
    // A folders window's caption and tabs, and a small stay-on-top window's first row.
    const QList<QRect> heads = {QRect(34, 36, 512, 48), QRect(600, 29, 237, 30)};
    struct Case {
        const char* what;
        QRect outer;
        QPoint corner;
    };
    const Case cases[] = {
        {"covering none: where it stands", QRect(40, 100, 237, 158), {40, 100}},
        {"over a caption: the first corner row by row that covers none", QRect(0, 29, 237, 158), {552, 61}},
        {"too wide for the row: below the heads", QRect(0, 29, 900, 100), {0, 85}},
        {"nowhere clear: where it stands", QRect(0, 29, 1024, 739), {0, 29}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ClearOfHeads(c.outer, area, heads), c.corner) << c.what;
}

TEST(OpeningPlace, AWindowFirstShownOnABareServerLeavesTheOtherWindowsHeadsInSight)
{
    const platform::FakeWindowManager bare(false);
    QWidget folders;
    const QRect available = folders.screen()->availableGeometry();
    folders.setGeometry(available.left(), available.top(), 400, 300);
    folders.show();
    QWidget opened;
    opened.setGeometry(available.left(), available.top(), 200, 100);
    platform::OpenInWorkArea(&opened);
    opened.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened.frameGeometry().intersects(platform::HeadOf(&folders)));
    // Later showings keep the place it has, even over a head.
    opened.hide();
    opened.move(available.topLeft());
    opened.show();
    EXPECT_EQ(opened.frameGeometry().topLeft(), available.topLeft());
}
