// The DDE server on real local sockets in the test's private runtime folder: what it executes, what it
// refuses, who may reach it, and how it treats a socket left behind or a server already there.
#include "platform/Dde.h"

#include "ServeWhile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

using namespace platform;

namespace {

// A server of the topic "Macros" under a service of its own that records what it executes and refuses.
class DdeServerTest : public ::testing::Test {
protected:
    // Each server built here runs the handler on its own lines: the handler appends every line it
    // gets to executed and answers with handlerRefuses, so a test sets that field before talking
    // to make the handler refuse. Every refusal reason the server reports lands in refused. By
    // default only the test's own user may connect, and a request has 10 s to arrive.
    std::unique_ptr<DdeServer> MakeServer(const QString& service, uid_t allowed = ::getuid(),
                                          int timeoutMs = 10000)
    {
        return std::make_unique<DdeServer>(
            service, "Macros",
            [this](const QStringList& lines) {
                executed.append(lines);
                return handlerRefuses;
            },
            [this](const QString& reason) { refused.append(reason); },
            DdeServer::Options{allowed, timeoutMs});
    }

    // Sends the bytes from another thread and returns everything the server wrote before it closed, while
    // this thread serves.
    static QByteArray Talk(const QString& socketPath, const QByteArray& request)
    {
        return ServeWhile([&] {
            QByteArray reply;
            QLocalSocket socket;
            socket.connectToServer(socketPath);
            // With no connection within 2 s the reply is empty, so a connection refused outright
            // looks the same as a server that closes without a word.
            if (!socket.waitForConnected(2000))
                return reply;
            socket.write(request);
            socket.waitForBytesWritten(2000);
            // Reading goes on until the server closes or 5 s pass with nothing new. The final
            // readAll picks up bytes that arrived together with the disconnect.
            while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(5000))
                reply += socket.readAll();
            return reply + socket.readAll();
        });
    }

    static QByteArray Execute(const QByteArray& text)
    {
        // Frames a request as a header "EXECUTE <byte count>" and a newline, followed by the body:
        // Execute("x") gives "EXECUTE 1\nx". The count is in bytes, so a two-byte UTF-8 character
        // counts as 2.
        return "EXECUTE " + QByteArray::number(text.size()) + '\n' + text;
    }

    // The lines the handler received, in order, across every request of the test.
    QStringList executed;
    QStringList refused;
    // What the handler answers: empty when it takes the whole request.
    QString handlerRefuses;
};

// A socket bound at the path, listening when asked, or -1. Closed, it leaves its file as a crash does.
int BoundSocket(const QString& path, bool listening)
{
    // address{} zeroes sun_path, so copying only the name's bytes leaves it NUL-terminated while
    // the path is shorter than the field.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        (listening && ::listen(fd, 4) != 0)) {
        ::close(fd);
        return -1;
    }
    // The caller owns the descriptor. Nothing here unlinks the path, so closing it leaves the
    // socket file on disk.
    return fd;
}

mode_t Mode(const QString& path)
{
    struct stat status {};
    // lstat reports a symlink's own mode. The mask keeps the permission, set-ID and sticky bits,
    // and a failed lstat gives 0, which matches no expected mode.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

} // namespace

TEST_F(DdeServerTest, AGoodRequestIsExecutedLineByLineThenAcknowledged)
{
    auto server = MakeServer("Good");
    QString error;
    ASSERT_TRUE(server->Listen(&error)) << qPrintable(error);
    // The two macros are separated by CRLF. The expectation below shows the server splits at the
    // line end, drops it, and decodes the body as UTF-8.
    EXPECT_EQ(Talk(server->SocketPath(), Execute("[Open(\"/a b.mp3\")]\r\n[Open(\"/\xc3\xa9.wav\")]")),
              "ACK\n");
    EXPECT_EQ(executed,
              (QStringList{"[Open(\"/a b.mp3\")]", QString::fromUtf8("[Open(\"/\xc3\xa9.wav\")]")}));
    EXPECT_EQ(Talk(server->SocketPath(), Execute("")), "ACK\n");
    EXPECT_EQ(executed.size(), 2) << "no bytes, no lines";
    EXPECT_TRUE(refused.isEmpty()) << qPrintable(refused.join('\n'));
    // Only the user enters the folder, and the socket is the user's alone.
    EXPECT_EQ(Mode(DdeSocketFolder()), 0700u);
    EXPECT_EQ(Mode(server->SocketPath()), 0600u);
    const QString path = server->SocketPath();
    // Destroying the server is what removes its socket file.
    server.reset();
    EXPECT_FALSE(QFileInfo::exists(path)) << "the socket goes with the server";
}

TEST_F(DdeServerTest, MalformedOversizedOrStalledRequestsAreRefusedAndNothingExecuted)
{
    struct Case {
        const char* name;
        QByteArray request;
        const char* reason;
    };
    // Each request must get "NACK <reason>" and a newline, with the same reason reported once.
    // 4194305 is one byte over 4 * 1024 * 1024. Forty 'E's with no newline pass the 32-byte header
    // limit. "abc" is three bytes against the 2 announced. The stalled case announces 10 bytes,
    // sends 3, and runs into the 300 ms limit given at the server's creation, reported as "0.3 s".
    const Case cases[] = {
        {"not the header", "HELLO 3\nabc", "malformed header"},
        {"a negative length", "EXECUTE -3\nabc", "malformed header"},
        {"a header without its end", QByteArray(40, 'E'), "header longer than 32 bytes"},
        {"too large", "EXECUTE 4194305\n", "4194305 bytes announced, more than 4194304"},
        {"more than announced", "EXECUTE 2\nabc", "more bytes than announced"},
        {"not UTF-8", "EXECUTE 4\n[\xff\xfe]", "the text is not UTF-8"},
        {"stalled", "EXECUTE 10\nabc", "request not complete within 0.3 s"},
    };
    auto server = MakeServer("Refusing", ::getuid(), 300);
    QString error;
    ASSERT_TRUE(server->Listen(&error)) << qPrintable(error);
    for (const Case& c : cases) {
        // Cleared for each case so the check below sees only this request's reason.
        refused.clear();
        EXPECT_EQ(Talk(server->SocketPath(), c.request), "NACK " + QByteArray(c.reason) + '\n') << c.name;
        EXPECT_EQ(refused, QStringList{c.reason}) << c.name;
    }
    EXPECT_TRUE(executed.isEmpty());
    // Still serving after all that.
    EXPECT_EQ(Talk(server->SocketPath(), Execute("x")), "ACK\n");
}

TEST_F(DdeServerTest, WhatTheHandlerRefusesIsAnsweredWithItsReasonOnOneLine)
{
    auto server = MakeServer("HandlerRefuses");
    QString error;
    ASSERT_TRUE(server->Listen(&error)) << qPrintable(error);
    // The handler's reason holds a CR, an LF and an escape byte. The next line shows the server
    // writes them as \x0D, \x0A and \x1B, so a reason can never start a second reply line such as
    // "NACK b".
    handlerRefuses = "1 macro(s) that open no file, the first: [Open(\"/a\r\nNACK b\x1b[2J\")]";
    const QString line = R"(1 macro(s) that open no file, the first: [Open("/a\x0D\x0ANACK b\x1B[2J")])";
    EXPECT_EQ(Talk(server->SocketPath(), Execute("[Open(\"/x.mp3\")]")), "NACK " + line.toUtf8() + '\n');
    // The handler did run the line; its refusal changes only the answer.
    EXPECT_EQ(executed, QStringList{"[Open(\"/x.mp3\")]"}) << "executed, with a part refused";
    EXPECT_EQ(refused, QStringList{line});
}

TEST_F(DdeServerTest, APeerOfAnotherUserIsClosedWithoutAWordRead)
{
    // Allowing only the uid one above the test's own makes the test's own connection a stranger.
    // The reply is empty, and the refusal names the uid that connected.
    auto server = MakeServer("Stranger", ::getuid() + 1);
    QString error;
    ASSERT_TRUE(server->Listen(&error)) << qPrintable(error);
    EXPECT_EQ(Talk(server->SocketPath(), Execute("[Open(\"/a.mp3\")]")), "");
    EXPECT_TRUE(executed.isEmpty());
    EXPECT_EQ(refused, QStringList{QString("a connection of user %1").arg(::getuid())});
}

TEST_F(DdeServerTest, ConnectionsBeyondTheLimitAreClosedAtOnce)
{
    auto server = MakeServer("Crowded");
    QString error;
    ASSERT_TRUE(server->Listen(&error)) << qPrintable(error);
    const QString path = server->SocketPath();
    const auto [extraClosed, othersOpen] = ServeWhile([&] {
        std::vector<std::unique_ptr<QLocalSocket>> sockets;
        // The <= opens DdeMaxConnections + 1 sockets. Only the last one is expected to be dropped,
        // while the first stays connected; the reason names 16.
        for (int i = 0; i <= DdeMaxConnections; ++i) {
            sockets.push_back(std::make_unique<QLocalSocket>());
            sockets.back()->connectToServer(path);
            sockets.back()->waitForConnected(2000);
        }
        const bool closed = sockets.back()->waitForDisconnected(5000);
        return std::pair{closed, sockets.front()->state() == QLocalSocket::ConnectedState};
    });
    EXPECT_TRUE(extraClosed);
    EXPECT_TRUE(othersOpen);
    EXPECT_EQ(refused, QStringList{"more than 16 connections at once"});
}

TEST_F(DdeServerTest, AnotherUserCannotEvenConnect)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "switching users needs root";
    auto server = MakeServer("Private");
    QString error;
    ASSERT_TRUE(server->Listen(&error)) << qPrintable(error);
    const QByteArray path = QFile::encodeName(server->SocketPath());
    const pid_t child = ::fork();
    // The child connects as user and group 65534, which differ from root's. With the folder at
    // 0700 and the socket at 0600, as the first test checks, connect must fail with EACCES.
    if (child == 0) {
        // Only async-signal-safe calls here: the parent has threads.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const bool connected =
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::_exit(connected ? 1 : (errno == EACCES ? 0 : 3));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: connected, 2: could not switch, 3: another error";
}

TEST_F(DdeServerTest, ASocketLeftBehindIsTakenOverAndALiveOneIsLeftAlone)
{
    auto first = MakeServer("Shared");
    const QByteArray path = QFile::encodeName(first->SocketPath());
    // The folder must exist before a socket can be bound in it, ahead of any Listen.
    ASSERT_EQ(MakePrivateFolder(DdeSocketFolder()), "");
    // A socket file nobody listens on, as a crash leaves it.
    const int left = BoundSocket(first->SocketPath(), false);
    ASSERT_GE(left, 0);
    ::close(left);
    QString error;
    // Listen succeeds over the file nobody listens on.
    ASSERT_TRUE(first->Listen(&error)) << qPrintable(error);
    // The inode is recorded to show that the second server's failed Listen, and its destruction,
    // neither replace nor remove the live socket.
    struct stat before {};
    ASSERT_EQ(::stat(path.constData(), &before), 0);

    auto second = MakeServer("Shared");
    EXPECT_FALSE(second->Listen(&error));
    EXPECT_TRUE(error.contains("another server answers")) << qPrintable(error);
    second.reset();
    struct stat after {};
    ASSERT_EQ(::stat(path.constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Talk(first->SocketPath(), Execute("still here")), "ACK\n");
    EXPECT_EQ(executed, QStringList{"still here"});
}

// A second server of the same service (a second station of the same user, run from another folder)
// serves once the first one goes, whether it ended or was killed and left its socket file behind.
TEST_F(DdeServerTest, AServerKeptOutServesOnceTheOneThatAnswersGoes)
{
    ASSERT_EQ(MakePrivateFolder(DdeSocketFolder()), "");
    const QString path = DdeSocketPath("Kept", "Macros");
    // Runs once with a first server that ends cleanly and once with a listening socket whose
    // process goes away.
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "ended");
        std::unique_ptr<DdeServer> first;
        int killedFd = -1;
        QString error;
        if (killed) {
            // A server's socket as a kill leaves it: listening until its process goes, then a file.
            killedFd = BoundSocket(path, true);
            ASSERT_GE(killedFd, 0);
        } else {
            first = MakeServer("Kept");
            ASSERT_TRUE(first->Listen(&error)) << qPrintable(error);
        }
        QStringList taken;
        DdeServer second("Kept", "Macros",
                         [&](const QStringList& lines) {
                             taken += lines;
                             return QString();
                         },
                         {});
        EXPECT_FALSE(second.Listen(&error));
        EXPECT_EQ(error, "another server answers at " + path + "; this one serves once it goes");
        if (killed)
            ::close(killedFd);
        else
            first.reset();
        // The second server retries by itself. Once the first is gone, whether it left a bare file
        // behind or nothing, it must listen within ten take-over checks.
        ASSERT_TRUE(QTest::qWaitFor([&] { return second.IsListening(); }, 10 * DdeTakeOverCheckMs));
        EXPECT_EQ(Talk(path, Execute("to the second")), "ACK\n");
        EXPECT_EQ(taken, QStringList{"to the second"});
    }
}

TEST_F(DdeServerTest, AServerRemovesOnlyTheSocketItMade)
{
    auto kept = MakeServer("Same");
    QString error;
    ASSERT_TRUE(kept->Listen(&error)) << qPrintable(error);
    // Another runtime folder while a second server starts, then the first one's again.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir other;
    // The other runtime folder is made 0700 so it passes the private-folder check, which a 0750
    // folder fails below.
    ASSERT_EQ(::chmod(QFile::encodeName(other.path()).constData(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(other.path()));
    auto gone = MakeServer("Same");
    const bool listened = gone->Listen(&error);
    // Restored straight after Listen, so that kept and Talk work in the original folder again.
    qputenv("XDG_RUNTIME_DIR", runtime);
    ASSERT_TRUE(listened) << qPrintable(error);
    EXPECT_TRUE(gone->SocketPath().startsWith(other.path()));
    const QString goneSocket = gone->SocketPath();
    // gone must remove the path it bound in the other folder, not one worked out from the
    // now-restored environment. That path would be kept's socket, which must still answer.
    gone.reset();
    EXPECT_FALSE(QFileInfo::exists(goneSocket));
    EXPECT_EQ(Talk(kept->SocketPath(), Execute("kept")), "ACK\n");
}

TEST_F(DdeServerTest, AFolderOthersMayEnterIsNotServed)
{
    const QString folder = DdeSocketFolder();
    ASSERT_EQ(MakePrivateFolder(folder), "");
    // 0750 lets the group enter the folder.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0750), 0);
    auto server = MakeServer("Open");
    QString error;
    EXPECT_FALSE(server->Listen(&error));
    EXPECT_TRUE(error.contains("open to other users")) << qPrintable(error);
    // The client side refuses the same folder as well, answering Unsafe.
    EXPECT_EQ(DdeExecute("Open", "Macros", "x", 1000).result, DdeResult::Unsafe);
    // Restored so later tests can use the shared socket folder.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
}

// The desktop starts the client with its session's environment; the station may have been started
// from a terminal, a script or another session. Both must find the same socket.
TEST(DdeSocketFolder, IsTheSameForTheStationAndTheClientWhateverTheirEnvironments)
{
    QTemporaryDir runtime;
    QTemporaryDir shared;
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
    // 0755 lets others enter this folder, so a runtime folder there must not be the one used.
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0755), 0);
    struct Environment {
        const char* runtimeDir; // XDG_RUNTIME_DIR; null: unset
        const char* tmpDir;     // TMPDIR; null: unset
    };
    struct Case {
        const char* what;
        Environment station;
        Environment client;
    };
    const QByteArray own = QFile::encodeName(runtime.path());
    const QByteArray open = QFile::encodeName(shared.path());
    const Case cases[] = {
        {"another temporary folder", {nullptr, "/var/tmp"}, {nullptr, nullptr}},
        {"a runtime folder others may enter", {open.constData(), nullptr}, {nullptr, nullptr}},
        {"a runtime folder named relatively", {"run", nullptr}, {nullptr, "/var/tmp"}},
        {"the same runtime folder, other temporary folders",
         {own.constData(), "/var/tmp"},
         {own.constData(), nullptr}},
    };
    // DdeSocketFolder reads both variables, so they are saved here and restored below.
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    const auto folderIn = [](const Environment& environment) {
        for (const auto& [name, value] : {std::pair{"XDG_RUNTIME_DIR", environment.runtimeDir},
                                          std::pair{"TMPDIR", environment.tmpDir}}) {
            if (value)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
        return DdeSocketFolder();
    };
    for (const Case& c : cases)
        EXPECT_EQ(folderIn(c.station), folderIn(c.client)) << c.what;
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    // isNull tells an unset TMPDIR apart from one set to an empty value.
    if (savedTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);
    // With the test's own environment back, the folder is a fixed subfolder of the saved runtime
    // folder.
    EXPECT_EQ(DdeSocketFolder(), QString::fromUtf8(savedRuntime) + "/sonvela")
        << "the tests' own runtime folder";
}

TEST(DdeNames, TheServiceIsTheExecutableNameUpToItsFirstDot)
{
    // The service is the last path component cut at its first dot. The second case shows that a
    // dot in a folder name is ignored and that everything from the name's first dot is dropped.
    EXPECT_EQ(DdeServiceName("/opt/station/Sonvelazodu"), "Sonvelazodu");
    EXPECT_EQ(DdeServiceName("/opt/a.b/Varnello.bin.old"), "Varnello");
}
