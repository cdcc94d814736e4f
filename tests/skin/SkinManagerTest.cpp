// The skin component and the manager with the builder's package: which windows are taken over and
// when, giving them back, the pending actions, and packages that fail.
#include "skin/SkinManager.h"
#include "DialogAnswerer.h"
#include "SkinKit.h"
#include "skin/WindowSkinner.h"

#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using Window = PlainWindow;

TEST(SkinManager, ActiveSkinsTheShownWindowsAndAWindowShownLater)
{
    SkinKit kit;
    Window shown;
    SkinKit::ShowActive(&shown);
    kit.Load(kit.Write(skinbuilder::StandardFixture()));
    ASSERT_NE(SkinKit::SkinnerOf(&shown), nullptr);
    EXPECT_TRUE(shown.windowFlags().testFlag(Qt::FramelessWindowHint));

    Window hidden;
    EXPECT_EQ(SkinKit::SkinnerOf(&hidden), nullptr);
    hidden.show();
    EXPECT_NE(SkinKit::SkinnerOf(&hidden), nullptr); // at its showing, before it is mapped
}

TEST(SkinManager, SwitchedOffEveryWindowIsPlainAgainWithItsSizes)
{
    SkinKit kit;
    Window window;
    SkinKit::ShowActive(&window);
    const QPoint place = window.pos();
    kit.Load(kit.Write(skinbuilder::StandardFixture()));
    ASSERT_NE(SkinKit::SkinnerOf(&window), nullptr);
    EXPECT_EQ(window.contentsRect().size(), QSize(300, 200)); // the client keeps its size
    EXPECT_EQ(window.size(), QSize(300 + 6 + 6, 200 + 24 + 6));

    kit.data->SetActive(false);
    kit.RunPending();
    EXPECT_TRUE(SkinManager->Skinners().empty());
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.size(), QSize(300, 200));
    EXPECT_EQ(window.contentsRect().size(), QSize(300, 200));
    EXPECT_EQ(window.pos(), place);
    EXPECT_TRUE(window.mask().isEmpty());

    Window later; // stays plain
    later.show();
    EXPECT_EQ(SkinKit::SkinnerOf(&later), nullptr);
}

TEST(SkinManager, RefusesTag99PopupsAndPreviewsButTakesMessageBoxes)
{
    SkinKit kit;
    Window running;
    SkinKit::ShowActive(&running);
    kit.data->DisableTag = 5; // the window test uses the literal 99
    kit.Load(kit.Write(skinbuilder::StandardFixture()));

    Window tagged;
    tagged.setProperty("Tag", 99);
    tagged.show();
    EXPECT_EQ(SkinKit::SkinnerOf(&tagged), nullptr);

    QWidget popup(nullptr, Qt::Popup);
    popup.resize(50, 50);
    popup.show();
    EXPECT_EQ(SkinKit::SkinnerOf(&popup), nullptr);

    QMessageBox box(QMessageBox::Information, "Sonvela Zodu", "Skinned?");
    box.show();
    TWndSkinForm* skinner = SkinKit::SkinnerOf(&box);
    ASSERT_NE(skinner, nullptr);
    EXPECT_EQ(skinner->BorderKind(), bkDialog);
    const QImage picture = box.grab().toImage();
    EXPECT_EQ(ObjectAt(picture, QPoint(2, picture.height() / 2)), LeftId);
}

TEST(SkinManager, OneActionPendsAndAPendingActivationAbsorbsASkinChange)
{
    SkinKit kit;
    Window running;
    SkinKit::ShowActive(&running);
    SkinManager->SetCurrent(kit.data.get());
    SkinManager->PostAction(saSkinChanged, 1000);
    SkinManager->PostAction(saActivate, 1000);
    EXPECT_EQ(SkinManager->PendingAction(), saActivate);
    // A skin switched right after activation: still an activation, or no window would be skinned.
    SkinManager->PostAction(saSkinChanged, 1000);
    EXPECT_EQ(SkinManager->PendingAction(), saActivate);
    SkinManager->PostAction(saDeactivate, 1000);
    EXPECT_EQ(SkinManager->PendingAction(), saDeactivate);
}

// The windows a start or a skin change frames are framed one per event-loop step, so the station's own
// events run between them; the component hears of it after the last.
TEST(SkinManager, AnActionFramesOneWindowPerEventLoopStep)
{
    for (const bool skinBefore : {false, true}) {
        SCOPED_TRACE(skinBefore ? "Load skin over another" : "a start");
        SkinKit kit;
        std::array<Window, 3> windows;
        for (Window& window : windows)
            SkinKit::ShowActive(&window);
        if (skinBefore)
            kit.Load(kit.Write(skinbuilder::StandardFixture()));
        else
            kit.data->SetActive(true);
        skinbuilder::SkinFixture wider = skinbuilder::StandardFixture();
        wider.Image("left.bmp")->cell = {10, 40};
        const auto framed = [&windows] {
            return std::count_if(windows.begin(), windows.end(), [](const Window& window) {
                const TWndSkinForm* skinner = SkinKit::SkinnerOf(&window);
                return skinner && skinner->Frame().Left == 10;
            });
        };
        int told = 0;
        QObject::connect(kit.data.get(), &TSkinData::OnSkinChanged, [&told] { ++told; });
        kit.data->SetSkinFile(kit.Write(wider, "wider.skn"));
        long last = framed();
        long most = 0;
        const QDeadlineTimer deadline(10000);
        while (told == 0 && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            most = std::max(most, framed() - last);
            last = framed();
            EXPECT_TRUE(told == 0 || last == long(windows.size())) << "told before the last window";
        }
        EXPECT_EQ(told, 1);
        EXPECT_EQ(last, long(windows.size()));
        EXPECT_EQ(most, 1);
    }
}

TEST(SkinManager, AfterAStartWithoutUsableSkinLoadSkinStillSkins)
{
    SkinKit kit;
    Window window;
    SkinKit::ShowActive(&window);
    // A fresh station: the saved skin is empty, so SkinFile names the folder.
    kit.SetSkinFile(kit.dir.path() + "/");
    kit.data->SetActive(true);
    kit.RunPending();
    EXPECT_TRUE(kit.data->Active());
    EXPECT_EQ(SkinKit::SkinnerOf(&window), nullptr);

    kit.Load(kit.Write(skinbuilder::StandardFixture())); // "Load skin": Active is already true
    EXPECT_NE(SkinKit::SkinnerOf(&window), nullptr);
}

// A package that does not load leaves the skin in use as it was: its name, every skinned window,
// and windows shown later. The component shows no box, out of date or not: it tells the one who asked.
TEST(SkinManager, APackageThatDoesNotLoadKeepsTheSkinInUse)
{
    skinbuilder::SkinFixture old = skinbuilder::StandardFixture();
    old.version = 19999;
    QByteArray truncated = skinbuilder::StandardFixture().Package();
    truncated.truncate(truncated.size() / 3);
    const struct {
        const char* name;
        QByteArray package;
        SkinFileStatus status;
        const char* message;
    } cases[] = {
        {"an old version", old.Package(), SkinFileStatus::OldVersion,
         "This is Older Skin File\rPlease update to new version !"},
        {"a truncated package", truncated, SkinFileStatus::Failed, "Damaged skin package: "},
        {"no skin description", skinbuilder::SkinPackage({{"title.bmp", "x"}}), SkinFileStatus::Failed,
         "Damaged skin package: "},
        {"an empty file", QByteArray(), SkinFileStatus::Failed, "Damaged skin package: "},
    };
    for (const auto& c : cases) {
        SkinKit kit;
        Window window;
        SkinKit::ShowActive(&window);
        const QString good = kit.Write(skinbuilder::StandardFixture());
        kit.Load(good);
        ASSERT_NE(SkinKit::SkinnerOf(&window), nullptr) << c.name;

        ScriptedDialogAnswerer boxes; // fails on any box
        const QString bad = kit.WriteBytes(c.package, "bad.skn");
        QList<TSkinFileOutcome> told;
        kit.data->SetSkinFile(bad, [&told](const TSkinFileOutcome& outcome) { told.append(outcome); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); })) << c.name;
        kit.RunPending();
        EXPECT_EQ(told[0].status, c.status) << c.name;
        EXPECT_TRUE(told[0].message.startsWith(c.message)) << c.name << ": " << told[0].message.toStdString();
        EXPECT_EQ(told[0].file, bad) << c.name;
        EXPECT_FALSE(SkinFileLoaded(told[0])) << c.name;
        EXPECT_EQ(kit.data->SkinFile(), good) << c.name;
        EXPECT_FALSE(kit.data->NoSkin()) << c.name;
        EXPECT_NE(SkinKit::SkinnerOf(&window), nullptr) << c.name;
        EXPECT_EQ(window.contentsRect().size(), QSize(300, 200)) << c.name;

        Window later;
        SkinKit::ShowActive(&later);
        kit.RunPending();
        EXPECT_NE(SkinKit::SkinnerOf(&later), nullptr) << c.name;
    }
}

// The settings window's component goes at the station's end; one made after it (the next run in the
// same program) skins its windows as the first did.
TEST(SkinManager, AComponentMadeAfterTheLastOneWentStartsAfresh)
{
    SkinKit kit;
    const QString package = kit.Write(skinbuilder::StandardFixture());
    {
        Window first;
        SkinKit::ShowActive(&first);
        kit.Load(package);
        ASSERT_NE(SkinKit::SkinnerOf(&first), nullptr);
        kit.data = std::make_unique<TSkinData>();
    }
    kit.data->finishLoading();
    Window second;
    SkinKit::ShowActive(&second);
    // A start without a saved skin, then "Load skin".
    kit.SetSkinFile(kit.dir.path() + "/");
    kit.data->SetActive(true);
    kit.Load(package);
    EXPECT_NE(SkinKit::SkinnerOf(&second), nullptr);
}

TEST(SkinManager, DefaultSkinControlsAfterLoading)
{
    SkinKit kit;
    const TSkinControlTypes controls = kit.data->SkinControls;
    EXPECT_TRUE(controls.testFlag(xcMainMenu));
    EXPECT_TRUE(controls.testFlag(xcSystemMenu));
    EXPECT_TRUE(controls.testFlag(xcScrollbar));
    EXPECT_FALSE(controls.testFlag(xcMenuItem));
    EXPECT_FALSE(controls.testFlag(xcReportWindows));
    EXPECT_EQ(kit.data->Options, TSkinOptions(xoPreview | xoToolbarBK));
    EXPECT_EQ(kit.data->SkinStore(), "(none)");
}

TEST(SkinManagerDeathTest, ASkinnedWindowThatOutlivesTheApplicationObjectEndsTheProgramCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The component and the window are left standing, as a program's may be at its end.
            auto* kit = new SkinKit;
            auto* window = new Window;
            kit->ShowSkinned(*window);
            QCoreApplication::instance()->~QCoreApplication();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
