// Pre-listen and file information on a share that hangs: a request for a held file holds no later
// request for another file; it gives up at its bound with a line in the log, and while its call stays
// held a new request for that file answers at once, with no second call held on the share.
#include "CUEFixture.h"
#include "FsHold.h"
#include "audioinfo/FileDataLater.h"
#include "platform/ShareCalls.h"
#include "playout/CUEPlayback.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

namespace {

constexpr int BoundMs = 300;

class HungShareLooksTest : public CUEFixture {
protected:
    void SetUp() override
    {
        CUEFixture::SetUp();
        ASSERT_TRUE(QDir(folder.Path()).mkdir("hung"));
        cue.SetUp();
        cue.SetLookBound(BoundMs);
    }
    void TearDown() override
    {
        FsHoldSet(nullptr, nullptr, 0, 0);
        QFile::remove(File("hang"));
        CUEFixture::TearDown();
    }

    TCUEPlayback cue;
    QObject receiver;
    TFileDataLater reader{&receiver, BoundMs};
    QString shown; // the file the information window was given last
};

struct LookRoad {
    const char* name;
    const char* logged; // the road's log lines start so
    std::function<void(const QString& path)> ask;
    std::function<bool()> busy;
    std::function<QString()> answered; // the file the road answered for last
};

TEST_F(HungShareLooksTest, AHeldFileHoldsOnlyItself)
{
    const QString local = ConstantWav("a.wav", 2, 0, 0.5);
    const QString held = ConstantWav("hung/h.wav", 2, 0, 0.5);
    const LookRoad roads[] = {
        {"CUE", "CUE. ", [&](const QString& path) { cue.PlayFile(path); }, [&] { return cue.Opening(); },
         [&] { return cue.LastFile(); }},
        {"Information", "Theme information. ",
         [&](const QString& path) {
             reader.Read(path, [&](const TOFileData& data) { shown = data.FileName; });
         },
         [&] { return reader.Busy(); }, [&] { return shown; }},
    };
    for (const LookRoad& road : roads) {
        SCOPED_TRACE(road.name);
        const QString quoted = '"' + held + '"';
        FsHoldSet("/hung/", File("hang").toUtf8().constData(), 20000, 0);
        QFile hang(File("hang"));
        ASSERT_TRUE(hang.open(QIODevice::WriteOnly));
        FsHoldWatchThisThread();

        road.ask(held);
        road.ask(local);
        EXPECT_TRUE(QTest::qWaitFor([&] { return road.answered() == local; }, 10000))
            << "held behind the share";
        EXPECT_GT(FsHoldHeldNow(), 0) << "the share no longer holds: the request waited for it";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !road.busy(); }, 10000));
        EXPECT_EQ(LogCount(road.logged + QStringLiteral("No answer in 0.3 s. BAD theme? ") + quoted), 1);

        road.ask(held);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !road.busy(); }, 1000))
            << "a request for a held file waited";
        EXPECT_EQ(
            LogCount(road.logged + QStringLiteral("Still held by an earlier call. BAD theme? ") + quoted), 1);
        EXPECT_EQ(FsHoldHeldNow(), 1) << "a second call held on the share";
        EXPECT_EQ(road.answered(), local);
        EXPECT_EQ(FsHoldWatchedCalls(), 0) << "a file-system call on the share from the GUI thread";

        // The share answers: the file is asked again and answers.
        ASSERT_TRUE(QFile::remove(File("hang")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !platform::ShareCalls::Held(held); }, 10000));
        road.ask(held);
        EXPECT_TRUE(QTest::qWaitFor([&] { return road.answered() == held && !road.busy(); }, 10000));
    }
}

} // namespace
