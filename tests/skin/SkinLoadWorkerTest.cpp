// A skin package is read on a worker: a package whose read is held (a share that hangs) never holds
// the GUI thread, the windows shown before and after take the skin once it is read, a later load wins
// over one still being read, and a read that fails keeps the skin in use.
#include "FsHold.h"
#include "SkinKit.h"
#include "skin/SkinManager.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

using Window = PlainWindow;

skinbuilder::SkinFixture Named(const QString& name)
{
    skinbuilder::SkinFixture fixture = skinbuilder::StandardFixture();
    fixture.SetKey("TitlebarSkin", "SkinName", name);
    return fixture;
}

class HeldSkinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(kit.dir.path()).mkdir("held"));
        held = kit.Write(Named("held"), "held/held.skn");
        hold = kit.dir.filePath("hold");
    }
    void TearDown() override
    {
        // Every held call goes on, so the workers let go end.
        FsHoldSet(nullptr, nullptr, 0, 0);
    }

    // Calls on held/ wait until Release (20 s at most), then go on or fail with failErrno.
    void Hold(int failErrno = 0)
    {
        QFile on(hold);
        ASSERT_TRUE(on.open(QIODevice::WriteOnly));
        FsHoldSet("/held/", hold.toUtf8().constData(), 20000, failErrno);
        FsHoldWatchThisThread();
    }
    void Release() { QFile::remove(hold); }

    // The event loop turns while the worker is held: the GUI thread is free.
    static void ExpectTheGuiTurnsWhileHeld()
    {
        ASSERT_TRUE(QTest::qWaitFor([] { return FsHoldHeldNow() > 0; }));
        // Ticks are counted until there are five, not within a set time: a loaded machine may run the
        // GUI thread seldom, and what matters is that it runs while the read is still held.
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
        tick.start(10);
        EXPECT_TRUE(QTest::qWaitFor([&ticks] { return ticks >= 5; }, 15000));
        EXPECT_GT(FsHoldHeldNow(), 0);
    }

    SkinKit kit;
    QString held;
    QString hold;
};

// The windows: one shown before the load, one shown while it is held, one shown after it; with no
// skin before (a start) or another skin in use (Load skin); the held read goes on or fails.
TEST_F(HeldSkinTest, AHeldReadHoldsOnlyItsWorkerAndTheWindowsTakeTheSkinWhenReleased)
{
    const struct {
        const char* name;
        bool skinBefore;
        int failErrno;
    } cases[] = {
        {"a start", false, 0},
        {"Load skin over another", true, 0},
        {"a start whose read fails", false, EIO},
        {"Load skin whose read fails", true, EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit.data = std::make_unique<TSkinData>();
        kit.data->finishLoading();
        Window before;
        SkinKit::ShowActive(&before);
        const QString other = kit.Write(Named("other"), "other.skn");
        if (c.skinBefore)
            kit.Load(other);
        const QString inUse = kit.data->SkinFile();

        Hold(c.failErrno);
        QList<TSkinFileOutcome> told;
        kit.data->SetSkinFile(held, [&told](const TSkinFileOutcome& outcome) { told.append(outcome); });
        if (!kit.data->Active())
            kit.data->SetActive(true);
        ExpectTheGuiTurnsWhileHeld();
        Window during;
        during.show();
        EXPECT_TRUE(kit.data->Loading());
        EXPECT_TRUE(told.isEmpty());
        EXPECT_EQ(kit.data->SkinFile(), inUse);
        EXPECT_EQ(SkinKit::SkinnerOf(&before) != nullptr, c.skinBefore);
        EXPECT_EQ(SkinKit::SkinnerOf(&during) != nullptr, c.skinBefore);

        Release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 20000));
        kit.RunPending();
        QTest::qWait(0); // the action's timer, posted by the delivery
        EXPECT_EQ(FsHoldWatchedCalls(), 0) << "the GUI thread touched the package's path";
        EXPECT_GT(FsHoldAllCalls(), 0);
        const bool loads = c.failErrno == 0;
        EXPECT_EQ(told[0].status, loads ? SkinFileStatus::Loaded : SkinFileStatus::Failed);
        if (!loads) {
            EXPECT_TRUE(told[0].message.startsWith("Cannot read the skin package: "))
                << told[0].message.toStdString();
        }
        EXPECT_EQ(kit.data->SkinFile(), loads ? held : inUse);
        EXPECT_EQ(kit.data->Description().SkinName, loads ? "held" : c.skinBefore ? "other" : "");
        const bool skinned = loads || c.skinBefore;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (SkinKit::SkinnerOf(&before) != nullptr) == skinned; }));
        EXPECT_EQ(SkinKit::SkinnerOf(&during) != nullptr, skinned);
        Window after;
        after.show();
        EXPECT_EQ(SkinKit::SkinnerOf(&after) != nullptr, skinned);
        kit.data.reset();
        delete SkinManager;
        FsHoldSet(nullptr, nullptr, 0, 0);
    }
}

// A load asked for while an earlier one is held wins: the earlier one, released later, is neither
// applied nor told. The later one is another package, or "(none)" (the skins folder).
TEST_F(HeldSkinTest, ALaterLoadWinsOverAHeldOne)
{
    const struct {
        const char* name;
        bool none;
    } cases[] = {
        {"another package", false},
        {"(none)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit.data = std::make_unique<TSkinData>();
        kit.data->finishLoading();
        Window window;
        SkinKit::ShowActive(&window);
        kit.Load(kit.Write(Named("first"), "first.skn"));

        Hold();
        int heldTold = 0;
        kit.data->SetSkinFile(held, [&heldTold](const TSkinFileOutcome&) { ++heldTold; });
        ASSERT_TRUE(QTest::qWaitFor([] { return FsHoldHeldNow() > 0; }));
        const QString later = c.none ? kit.dir.path() + "/" : kit.Write(Named("later"), "later.skn");
        kit.SetSkinFile(later);
        if (c.none)
            kit.data->SetActive(false);
        kit.RunPending();
        EXPECT_EQ(kit.data->SkinFile(), later);
        EXPECT_EQ(kit.data->NoSkin(), c.none);

        Release();
        ASSERT_TRUE(QTest::qWaitFor([] { return FsHoldHeldNow() == 0; }));
        QTest::qWait(100); // what the let-go worker could still deliver
        kit.RunPending();
        EXPECT_EQ(heldTold, 0);
        EXPECT_EQ(kit.data->SkinFile(), later);
        EXPECT_EQ(kit.data->Description().SkinName, c.none ? "first" : "later");
        EXPECT_EQ(SkinKit::SkinnerOf(&window) != nullptr, !c.none);
        kit.data.reset();
        delete SkinManager;
        FsHoldSet(nullptr, nullptr, 0, 0);
    }
}

} // namespace
