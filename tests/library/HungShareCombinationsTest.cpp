// The combinations file on a share that hangs once it was read: the check of the timer and the watch,
// a load and a save never call on the share from the GUI thread; each gives up at the window's bound
// with a line in the log, and while its call stays held the next one on the file answers at once,
// with no second thread held on the share.
#include "CombinationsFixture.h"
#include "HungShare.h"
#include "foundation/General.h"
#include "platform/ShareCalls.h"

#include <QElapsedTimer>
#include <QTest>

#include <functional>

namespace {

class HungShareCombinationsTest : public CombinationsFixture {
protected:
    HungShare share{station.Path()};
};

struct FileRoad {
    const char* name;
    std::function<bool()> step; // true when the file was read or written
    QStringList logged;         // what the log says of the file, step by step, the share hung
};

TEST_F(HungShareCombinationsTest, NoCallOnTheFileHoldsTheGuiThreadBeyondItsBound)
{
    constexpr int BoundMs = 300;
    CombinationsPath = share.File("combinations.dat");
    const QString quoted = '"' + CombinationsPath + '"';
    const QString noAnswer = QStringLiteral("No answer in 0.3 s.");
    const QString stillHeld = QStringLiteral("Still held by an earlier call.");
    const FileRoad roads[] = {
        {"Check",
         [&] {
             Check(*window);
             return false;
         },
         {"Combinations file. " + noAnswer + ' ' + quoted}},
        {"Load",
         [&] { return window->LoadFromFile(CombinationsPath); },
         {"Cannot read " + CombinationsPath + ": " + noAnswer,
          "Cannot read " + CombinationsPath + ": " + stillHeld}},
        {"Save",
         [&] {
             window->NewCombination("Edit");
             return window->SaveToFile();
         },
         // One line a failure, not one a retry.
         {"Cannot write " + CombinationsPath + ": " + noAnswer}},
    };
    for (const FileRoad& road : roads) {
        SCOPED_TRACE(road.name);
        WriteTree(CombinationsPath, "A: /a.mp3");
        window = std::make_unique<TFCombinations>();
        window->TimerReloadFile.stop();
        window->SetFileBound(BoundMs);
        Show();
        ASSERT_EQ(Layout(), "A: /a.mp3");
        logLines.clear();

        share.Hang();
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(road.step());
        ASSERT_TRUE(QTest::qWaitFor([&] { return HungShare::HeldNow() > 0; })) << "the share was never asked";
        QTest::qWait(50);
        // Held now (the call, and the watch's look on its own thread): the same road again answers at
        // once, with no further call held on the share.
        const long held = HungShare::HeldNow();
        EXPECT_FALSE(road.step());
        EXPECT_LT(clock.elapsed(), 2 * BoundMs + 1000) << "the GUI thread waited beyond the bound";
        QTest::qWait(50);
        EXPECT_EQ(HungShare::HeldNow(), held);
        EXPECT_EQ(HungShare::GuiCalls(), 0) << "a file-system call on the share from the GUI thread";
        EXPECT_EQ(Layout().section(';', 0, 0), "A: /a.mp3") << "the tree was replaced";
        QStringList logged;
        for (const QString& line : std::as_const(logLines))
            if (line.contains(CombinationsPath))
                logged.append(line.mid(line.indexOf(road.logged.value(0).left(10))));
        EXPECT_EQ(logged, road.logged);

        // Once the share answers, the file is read and written again.
        share.Release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !platform::ShareCalls::Held(CombinationsPath); }, 10000));
        // Unwritten edits are written over the other program's version, which is kept; none: it is read.
        const bool edited = window->Modified();
        WriteTree(CombinationsPath, "B:");
        Check(*window);
        EXPECT_EQ(Layout().startsWith("A: /a.mp3; Edit:"), edited);
        EXPECT_EQ(Layout() == "B:", !edited);
        EXPECT_TRUE(window->SaveToFile());
    }
}

} // namespace
