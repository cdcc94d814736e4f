// Where a skinned window stands and how large it is: a fixed size keeps its client area under the
// frame, a dialog opens centred over its window, a message box is as wide as its title once its
// own layout passes ran, and a skin change keeps each window's place inside the screen's work area.
#include "SkinKit.h"
#include "platform_gui/WindowFrame.h"
#include "platform_gui/WorkArea.h"
#include "skin/WindowSkinner.h"

#include <QDialog>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace {

// The fixture's frame: borders 6, caption 24.
const QMargins Frame(6, 24, 6, 6);

QRect WorkArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Lets the event queue run until it is idle for a moment: every layout pass and posted step done.
void RunTheLoop()
{
    QTest::qWait(100);
}

// The window's rectangle with the window system's frame once the window system has answered a placing
// (given back its frame, the window's frame is known only then), or the one it still reports.
QRect AnsweredFrame(const QWidget& window, const QRect& expected)
{
    return QTest::qWaitFor([&] { return window.frameGeometry() == expected; }, 2000) ? expected
                                                                                     : window.frameGeometry();
}

} // namespace

TEST(SkinnedPlaces, AFixedOrBoundedSizeKeepsItsClientUnderTheFrameAndGetsItsLimitsBack)
{
    struct Case {
        const char* what;
        void (*limit)(QWidget&);
        QSize client;
    };
    const Case cases[] = {
        {"a fixed size (the about box)", [](QWidget& w) { w.setFixedSize(320, 160); }, {320, 160}},
        {"a fixed size of a low window (the folders' message)",
         [](QWidget& w) { w.setFixedSize(360, 38); },
         {360, 38}},
        {"a largest size it is shown at",
         [](QWidget& w) {
             w.setMaximumSize(250, 120);
             w.resize(250, 120);
         },
         {250, 120}},
        {"a fixed height only",
         [](QWidget& w) {
             w.setFixedHeight(90);
             w.resize(200, 90);
         },
         {200, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkinKit kit;
        QWidget window;
        c.limit(window);
        const QSize minimum = window.minimumSize();
        const QSize maximum = window.maximumSize();
        kit.ShowSkinned(window);
        EXPECT_EQ(platform::ClientSize(&window), c.client);
        EXPECT_EQ(window.size(), c.client.grownBy(Frame));

        kit.data->SetActive(false);
        kit.RunPending();
        EXPECT_EQ(window.size(), c.client);
        EXPECT_EQ(window.minimumSize(), minimum);
        EXPECT_EQ(window.maximumSize(), maximum);
    }
}

// Unplaced, a skinned dialog stands centred, its frame included, at each showing; one its program placed
// keeps that place.
TEST(SkinnedPlaces, DialogsOpenCentredOverTheirWindowOrTheWorkArea)
{
    struct Case {
        const char* what;
        bool parented;
        bool messageBox;
        std::optional<QPoint> programsPlace;
    };
    const Case cases[] = {
        {"a dialog of its own, centred on the screen", false, false, {}},
        {"a dialog over its window", true, false, {}},
        {"a message box over its window", true, true, {}},
        {"a dialog its program placed", true, false, QPoint(40, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkinKit kit;
        PlainWindow owner;
        owner.resize(600, 400);
        SkinKit::ShowActive(&owner);
        kit.Load(kit.Write(skinbuilder::StandardFixture()));
        std::unique_ptr<QDialog> dialog;
        if (c.messageBox)
            dialog = std::make_unique<QMessageBox>(QMessageBox::Question, "Confirm", "Delete?",
                                                   QMessageBox::Yes | QMessageBox::No, &owner);
        else
            dialog = std::make_unique<QDialog>(c.parented ? &owner : nullptr);
        dialog->resize(200, 100);
        if (c.programsPlace)
            dialog->move(*c.programsPlace);
        // Shown twice, its window moved between.
        for (const QPoint ownerAt : {QPoint(100, 80), QPoint(260, 200)}) {
            owner.move(ownerAt);
            dialog->show();
            RunTheLoop();
            if (c.programsPlace) {
                // The test platform's own 2-px frame aside.
                EXPECT_LE((dialog->pos() - *c.programsPlace).manhattanLength(), 4);
            } else {
                // Where each stands: the window system's frame a window wore before the skin is no longer
                // there, whatever it still reports.
                const QPoint reference =
                    c.parented ? platform::OuterRect(&owner).center() : WorkArea().center();
                const QPoint offset = platform::OuterRect(dialog.get()).center() - reference;
                EXPECT_LE(offset.manhattanLength(), 1) << offset.x() << "," << offset.y();
            }
            dialog->hide();
        }
    }
}

TEST(SkinnedPlaces, AMessageBoxIsAsWideAsItsTitleOnceItsLayoutPassesRan)
{
    SkinKit kit;
    PlainWindow owner;
    SkinKit::ShowActive(&owner);
    kit.Load(kit.Write(skinbuilder::StandardFixture()));
    const QString title = "Sonvela Zodu - the folders could not be read again";
    QMessageBox box(QMessageBox::Warning, title, "Short", QMessageBox::Ok, &owner);
    box.show();
    RunTheLoop();
    // The fixture's title starts 24 pixels in and keeps 70 clear on the right.
    const int titleWidth = static_cast<int>(
        std::ceil(QFontMetricsF(TWndSkinForm::CaptionFont()).horizontalAdvance("  " + title + " ")));
    EXPECT_GE(box.width(), 24 + titleWidth + 70);
    EXPECT_EQ(SkinKit::SkinnerOf(&box)->ShownTitle(), "  " + title + " ");
}

TEST(SkinnedPlaces, ASkinChangeKeepsEachWindowsPlaceInsideTheWorkArea)
{
    const QRect area = WorkArea();
    const QRect atTheEdges(area.right() + 1 - 300, area.bottom() + 1 - 200, 300, 200);
    enum Expect { ClientKept, SizeGivenUp, MovedBack, RectangleKept };
    struct Case {
        const char* what;
        QRect place; // unskinned
        bool fixed;
        bool laidOut; // by the windows bar's tile
        Expect expect;
    };
    const Case cases[] = {
        {"room for the frame: the corner and the client kept", QRect(40, 50, 300, 200), false, false,
         ClientKept},
        {"along the right and bottom edges: gives up the frame's size", atTheEdges, false, false,
         SizeGivenUp},
        {"fixed along the right and bottom edges: moves back inside", atTheEdges, true, false, MovedBack},
        {"laid out by the tile: keeps its rectangle, the frame inside", QRect(40, 50, 300, 200), false, true,
         RectangleKept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkinKit kit;
        PlainWindow window;
        window.setMinimumSize(100, 80);
        SkinKit::ShowActive(&window);
        // Shown first, so the window system's frame is known and counted.
        if (c.fixed)
            window.setFixedSize(c.place.size() - (window.frameGeometry().size() - window.size()));
        if (c.laidOut)
            platform::LayOutAt(&window, c.place);
        else
            platform::SetOuterGeometry(&window, c.place);
        ASSERT_EQ(window.frameGeometry(), c.place);
        // The outer corner stays where the window system's frame had it and the client keeps its size:
        // the skin's frame comes on top.
        QRect skinned(c.place.topLeft(), window.size().grownBy(Frame));
        if (c.expect == SizeGivenUp)
            skinned.setBottomRight(area.bottomRight());
        else if (c.expect == MovedBack)
            skinned.moveBottomRight(area.bottomRight());
        else if (c.expect == RectangleKept)
            skinned = c.place;
        kit.Load(kit.Write(skinbuilder::StandardFixture()));
        // A skinned window wears no frame of the window system's: its own rectangle is its outer one.
        EXPECT_EQ(window.geometry(), skinned);

        // Another skin keeps it where it is; back to none it stands where it stood.
        skinbuilder::SkinFixture other = skinbuilder::StandardFixture();
        other.SetKey("Personality", "TopFrame", "3"); // a lower caption
        kit.data->SetSkinFile(kit.Write(other, "other.skn"));
        kit.RunPending();
        EXPECT_EQ(window.geometry().topLeft(), skinned.topLeft());
        if (c.expect == RectangleKept) {
            EXPECT_EQ(window.geometry(), c.place);
        }
        EXPECT_TRUE(area.contains(window.geometry()));
        kit.data->SetActive(false);
        kit.RunPending();
        EXPECT_EQ(AnsweredFrame(window, c.place), c.place);
        // The other package's read ends before the test does: left running, it would still decode as the
        // process unloads the image plugins.
        EXPECT_TRUE(QTest::qWaitFor([&kit] { return !kit.data->Loading(); }));
    }
}

TEST(SkinnedPlaces, AWindowMovedWhileSkinnedKeepsItsClientAndStaysInsideWhenGivenBack)
{
    SkinKit kit;
    PlainWindow window;
    SkinKit::ShowActive(&window);
    kit.Load(kit.Write(skinbuilder::StandardFixture()));
    const QRect area = WorkArea();
    window.move(area.left() - 20, area.top() + 30);
    const QSize client = platform::ClientSize(&window);
    kit.data->SetActive(false);
    kit.RunPending();
    EXPECT_EQ(window.size(), client);
    const QRect framed(QPoint(area.left(), area.top() + 30),
                       client.grownBy(window.windowHandle()->frameMargins()));
    EXPECT_EQ(AnsweredFrame(window, framed), framed);
}

TEST(SkinnedPlaces, NoWindowIsSkinnedUnderTheWindowsBar)
{
    SkinKit kit;
    const QRect area = WorkArea();
    QWidget bar(nullptr, Qt::Window | Qt::FramelessWindowHint);
    bar.setProperty("Tag", 99);
    platform::MarkDockedBar(&bar);
    bar.setGeometry(area.left(), area.bottom() + 1 - 28, area.width(), 28);
    bar.show();
    PlainWindow window;
    SkinKit::ShowActive(&window);
    platform::SetOuterGeometry(&window, QRect(40, area.bottom() + 1 - 28 - 200, 300, 200));
    const int top = window.frameGeometry().top();
    kit.Load(kit.Write(skinbuilder::StandardFixture()));
    EXPECT_EQ(window.geometry().bottom(), area.bottom() - 28);
    EXPECT_EQ(window.geometry().top(), top);
}
