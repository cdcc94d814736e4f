// The single road out: the question, the save, the audio freed once, the loop ended, the log closed
// and the windows destroyed in reverse order; before the station is up every way out ends at once.
#include "StationFixture.h"

#include "foundation/Log.h"
#include "playout/Channel1.h"
#include "shell/Main.h"
#include "shell/Trace.h"
#include "shell/UserPassword.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <csignal>
#include <unistd.h>

namespace {

// Gives the position of a marker in the recorded trace, or -1 when it was never traced, so the
// exit steps below can be checked for order.
qsizetype IndexOf(const QString& marker)
{
    return TraceMarkers().indexOf(marker);
}

class ExitRoadTest : public StationFixture {
protected:
    // Each test starts with an empty nologin.txt in the program folder; the login-window test
    // removes it before each run so that the login window comes up.
    void SetUp() override
    {
        StationFixture::SetUp();
        WriteProgramFile("nologin.txt", "");
    }
};

// One close asks twice. The first answer, No, must leave the windows shown, free nothing and leave
// the settings file untouched. The second, Yes, saves, frees the audio once and ends the program.
TEST_F(ExitRoadTest, NoChangesNothingAndYesSavesFreesTheAudioOnceAndEnds)
{
    const QByteArray settings = "[main]\r\nfirstinstall=0\r\nVolume=33\r\n";
    WriteProgramFile("Sonvelazodu.ini", settings);
    // The answers are given in this order: No to the first question, Yes to the second.
    dialogs.ExpectButton(QMessageBox::No);
    dialogs.ExpectButton(QMessageBox::Yes);
    // These are filled inside the X2 action, between the two answers, so the state after No can be
    // checked once the run is over.
    bool stillShownAfterNo = false;
    int freedAfterNo = -1;
    QByteArray settingsAfterNo;
    const int exitCode = RunStation({
        {"S11", [] { CloseSettingsWindow(); }},
        // Both answers come from the one close above and the one below.
        {"X2",
         [&] {
             // X2 is reached after each answer. Only the pass after the first answer (one box
             // shown) records the state and closes again; the pass after Yes returns at once.
             if (dialogs.Shown().size() != 1)
                 return;
             stillShownAfterNo = FMain->isVisible() && FChannel1->isVisible();
             // Still 0 here, so the No answer freed nothing.
             freedAfterNo = freeMediaCalls;
             settingsAfterNo = ReadProgramFile("Sonvelazodu.ini");
             CloseSettingsWindow();
         }},
    });
    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(dialogs.Shown().size(), 2);
    EXPECT_EQ(dialogs.Shown()[0].text, "Ok to exit?");
    EXPECT_EQ(dialogs.Shown()[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(stillShownAfterNo);
    EXPECT_EQ(freedAfterNo, 0);
    EXPECT_EQ(settingsAfterNo, settings);

    // Exactly one free, even though the question was asked twice.
    EXPECT_EQ(freeMediaCalls, 1);
    EXPECT_EQ(SettingsValue("main", "firstinstall"), "0");
    EXPECT_EQ(SettingsValue("main", "Volume"), "33");
    // "left" was not in the settings written above, so any value here comes from the exit save,
    // which writes the main window's place.
    EXPECT_NE(SettingsValue("Main", "left"), "<missing>");
    EXPECT_TRUE(Log.Closed);
    // The exit steps in order: save, free audio, end loop, close log, then destroy the windows.
    EXPECT_LT(IndexOf("X3 save"), IndexOf("X3 free audio"));
    EXPECT_LT(IndexOf("X3 free audio"), IndexOf("X3 end loop"));
    EXPECT_LT(IndexOf("X3 end loop"), IndexOf("X4 log closed"));
    EXPECT_LT(IndexOf("X4 log closed"), IndexOf("destroy:FMyAbout"));
    EXPECT_LT(IndexOf("destroy:FMain"), IndexOf("destroy:FUserPassword"));
    // Destroying the windows also clears their global pointers.
    EXPECT_EQ(FMain, nullptr);
    EXPECT_EQ(FUserPassword, nullptr);
}

TEST_F(ExitRoadTest, EveryCloseOfTheLoginWindowBeforeALoginEndsAtOnce)
{
    const QByteArray settings = "[main]\r\nfirstinstall=0\r\n";
    // Three ways to close the login window: its Close button, its title bar and a termination
    // signal.
    const std::pair<const char*, std::function<void()>> closes[] = {
        {"Close button", [] { FUserPassword->BClose->click(); }},
        {"title bar", [] { FUserPassword->close(); }},
        {"termination signal", [] { std::raise(SIGTERM); }},
    };
    for (const auto& [how, close] : closes) {
        SCOPED_TRACE(how);
        // Each round restores the same start: no nologin.txt, so the login window shows, and the
        // same settings bytes to compare against.
        QFile::remove(ProgramFile("nologin.txt"));
        WriteProgramFile("Sonvelazodu.ini", settings);
        // The close runs at E4, while the login window is up.
        EXPECT_EQ(RunStation({{"E4", close}}), 0);
        EXPECT_TRUE(dialogs.Shown().isEmpty());
        // No question, no S1 and no save or free: the settings file is byte for byte as written.
        EXPECT_FALSE(TraceMarkers().contains("S1"));
        EXPECT_TRUE(TraceMarkers().contains("B1"));
        EXPECT_FALSE(TraceMarkers().contains("X3 save"));
        EXPECT_EQ(freeMediaCalls, 0);
        EXPECT_EQ(ReadProgramFile("Sonvelazodu.ini"), settings);
    }
}

TEST_F(ExitRoadTest, TerminationSignalsTakeTheConfirmedExitWithoutTheQuestion)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // The file is removed so that firstinstall=0 can only come from the exit save. The free
        // count is reset because the loop reuses the fixture.
        QFile::remove(ProgramFile("Sonvelazodu.ini"));
        freeMediaCalls = 0;
        // The signal is raised at S11, once the station is up; exit code 0 and no question shown.
        EXPECT_EQ(RunStation({{"S11", [signal] { std::raise(signal); }}}), 0);
        EXPECT_TRUE(dialogs.Shown().isEmpty());
        EXPECT_TRUE(TraceMarkers().contains("X3 save"));
        EXPECT_EQ(freeMediaCalls, 1);
        EXPECT_EQ(SettingsValue("main", "firstinstall"), "0");
    }
}

// A signal read by a loop of its own while the windows are made (a box's at that step) ends the program
// before the login: the message loop entered after it would otherwise never hear of it.
TEST_F(ExitRoadTest, ASignalReadWhileTheWindowsAreMadeEndsTheProgramBeforeTheLogin)
{
    // std::raise signals this process itself, so the expected line names this process's own id.
    const QString line = QStringLiteral("Ended by signal SIGTERM from process %1\n").arg(::getpid());
    for (const QString step : {"L5", "create:FFolders"}) {
        SCOPED_TRACE(step.toStdString());
        // At the chosen step the hook raises SIGTERM and then runs a nested event loop, as a
        // message box would. The signal is read by that loop rather than by the main loop.
        atMarker = [step](const QString& marker) {
            if (marker != step)
                return;
            std::raise(SIGTERM);
            QEventLoop box;
            QTimer::singleShot(5000, &box, &QEventLoop::quit); // bounds the test, ends nothing itself
            box.exec();
        };
        // stderr is captured so the end message can be counted: it must appear exactly once.
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunStation({}), 0);
        const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
        EXPECT_EQ(said.count("Ended by signal"), 1) << qPrintable(said);
        EXPECT_TRUE(said.contains(line)) << qPrintable(said);
        EXPECT_TRUE(TraceMarkers().contains("B1"));
        // E5 is never reached, so the program ended before the login window was shown.
        EXPECT_FALSE(TraceMarkers().contains("E5"));
        EXPECT_FALSE(TraceMarkers().contains("S1"));
    }
    // The hook is cleared so it cannot fire in later runs.
    atMarker = nullptr;
}

TEST_F(ExitRoadTest, SettingsThatCannotBeWrittenAtExitAreLogged)
{
    dialogs.ExpectButton(QMessageBox::Yes);
    RunStation({{"S11", [this] {
                     // The file turns into a folder: every write fails, the log stays open.
                     QFile::remove(ProgramFile("Sonvelazodu.ini"));
                     QDir().mkpath(ProgramFile("Sonvelazodu.ini"));
                     CloseSettingsWindow();
                 }}});
    // The audio is still freed once, although the save failed.
    EXPECT_EQ(freeMediaCalls, 1);
    QFile log(Log.FileName);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(log.readAll());
    // The failed save is logged as an error line that names the key it could not write,
    // main/firstinstall.
    EXPECT_TRUE(lines.contains(" 1 15 -1 -1 Error saving settings")) << qPrintable(lines);
    EXPECT_TRUE(lines.contains("main/firstinstall")) << qPrintable(lines);
}

} // namespace
