// The built station ended from outside by each signal whose default would end it without a word: it
// leaves by its own road as on SIGTERM (settings saved, exit status 0) and names the signal and the
// process that sent it, on stderr and in the day's log. SIGPIPE and SIGXFSZ end nothing. Each case runs
// its own copy of the program, in a folder of its own, all at once.
#include "PollUntil.h"
#include "TempFolder.h"

#include "platform/IniFile.h"
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>

namespace {

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct StationRun {
    std::vector<int> sent; // sent in turn; the last one ends the station
    TempFolder folder;
    QProcess station;

    QString Record() const { return ReadText(folder.File("record.txt")); }
    QString Logs() const
    {
        QString text;
        const QDir logs(folder.File("logs"));
        for (const QString& name : logs.entryList({"*.log"}, QDir::Files))
            text += ReadText(logs.filePath(name));
        return text;
    }
};

TEST(SignalEndTest, EverySignalThatWouldEndTheStationSilentlyEndsItByItsExitRoadAndIsLogged)
{
    const std::vector<std::vector<int>> cases = {
        {SIGHUP},
        {SIGQUIT},
        {SIGUSR1},
        {SIGUSR2},
        {SIGALRM},
        {SIGINT},
        {SIGTERM},
        {SIGPOLL},
        {SIGRTMIN + 2},
        {SIGPIPE, SIGXFSZ, SIGUSR1},
        // A fault's signal sent by a process is a request to end, not a fault.
        {SIGABRT},
    };
    std::vector<std::unique_ptr<StationRun>> runs;
    for (const std::vector<int>& sent : cases) {
        auto run = std::make_unique<StationRun>();
        run->sent = sent;
        ASSERT_TRUE(run->folder.IsValid());
        QFile(run->folder.File("nologin.txt")).open(QIODevice::WriteOnly);
        // A name of its own, so no other copy counts as the same program running.
        const QString program = run->folder.File(
            QStringLiteral("Sonvelazodu-%1-%2").arg(QCoreApplication::applicationPid()).arg(runs.size()));
        ASSERT_TRUE(QFile::copy(SONVELAZODU_PROGRAM, program));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("SONVELA_APPDIR", run->folder.Path());
        environment.insert("SONVELA_TEST_RECORD", run->folder.File("record.txt"));
        environment.insert("SONVELA_ALSA_PCMS", "null");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("HOME", run->folder.Path());
        environment.insert("XDG_CONFIG_HOME", run->folder.File("config"));
        environment.insert("XDG_DATA_HOME", run->folder.File("data"));
        run->station.setProcessEnvironment(environment);
        run->station.start(program, {});
        ASSERT_TRUE(run->station.waitForStarted());
        runs.push_back(std::move(run));
    }
    const QString sender = QStringLiteral(" from process %1").arg(QCoreApplication::applicationPid());
    for (const auto& run : runs) {
        const QString ending = platform::SignalName(run->sent.back());
        SCOPED_TRACE(ending.toStdString());
        ASSERT_TRUE(PollUntil([&] { return run->Record().contains("trace S11\n"); }, 60000))
            << qPrintable(run->Record());
        const pid_t pid = pid_t(run->station.processId());
        for (size_t i = 0; i + 1 < run->sent.size(); ++i)
            ::kill(pid, run->sent[i]);
        if (run->sent.size() > 1) {
            QThread::msleep(300);
            EXPECT_EQ(run->station.state(), QProcess::Running);
        }
        ::kill(pid, run->sent.back());
    }
    for (const auto& run : runs) {
        const QString ending = platform::SignalName(run->sent.back());
        SCOPED_TRACE(ending.toStdString());
        ASSERT_TRUE(run->station.waitForFinished(30000));
        EXPECT_EQ(run->station.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run->station.exitCode(), 0);
        const QString line = "Ended by signal " + ending + sender;
        const QString said = QString::fromLocal8Bit(run->station.readAllStandardError());
        EXPECT_EQ(said.count("Ended by signal"), 1) << qPrintable(said);
        EXPECT_TRUE(said.contains(line + "\n")) << qPrintable(said);
        const QString logs = run->Logs();
        EXPECT_EQ(logs.count("Ended by signal"), 1) << qPrintable(logs);
        EXPECT_TRUE(logs.contains(" 0 -1 -1 -1 " + line + "\r\n")) << qPrintable(logs);
        EXPECT_TRUE(run->Record().contains("trace X3 save")) << qPrintable(run->Record());
        EXPECT_EQ(
            platform::IniFile(run->folder.File("Sonvelazodu.ini")).ReadString("main", "firstinstall", "-"),
            "0");
    }
}

} // namespace
