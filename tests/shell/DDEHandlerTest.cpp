// The station's DDE handler: how execute lines become macros, when they are handed over, and what the
// settings window's consumer queues on channel 1 and when it tells the channel to go on.
#include "ChannelDelivery.h"
#include "HungShare.h"
#include "PollUntil.h"
#include "ServeWhile.h"
#include "StationFixture.h"
#include "WavWriter.h"

#include "foundation/Log.h"
#include "platform/AnswerWait.h"
#include "platform/Messages.h"
#include "platform/ShareCalls.h"
#include "playout/Channel1.h"
#include "playout/ChannelPlayback.h"
#include "shell/DDEHandler.h"
#include "shell/Main.h"
#include "shell/ShellNames.h"
#include "shell/UserPassword.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <deque>
#include <optional>
#include <thread>

#include <sys/stat.h>

namespace {

TEST(DDEHandler, LinesAreSplitIntoMacros)
{
    struct Case {
        const char* line;
        QStringList macros;
    };
    const Case cases[] = {
        {R"([Open("/a.mp3")][Open("/b.mp3")])", {R"([Open("/a.mp3")])", R"([Open("/b.mp3")])"}},
        {" \t[Open(\"/a.mp3\")]\r ", {R"([Open("/a.mp3")])"}},
        {"\n[Open(\"/a.mp3\")]\n", {R"([Open("/a.mp3")])"}},
        // Only "][" separates: a blank between two macros keeps them one.
        {R"([Open("/a.mp3")] [Open("/b.mp3")])", {R"([Open("/a.mp3")] [Open("/b.mp3")])"}},
        {R"([A] ][B][C])", {"[A] ]", "[B]", "[C]"}},
        // Inside the quoted path "][" is part of the name.
        {R"([Open("/Song [Live][Remix].mp3")])", {R"([Open("/Song [Live][Remix].mp3")])"}},
        {R"([Open("/a][b.mp3")][Open("/c.mp3")])", {R"([Open("/a][b.mp3")])", R"([Open("/c.mp3")])"}},
        {"", {}},
        {" \x01 ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDDEHandler::SplitMacros(QString::fromUtf8(c.line)), c.macros) << c.line;
}

// The handler's answer to one request, once its files were looked at. Waited for in an event loop, as
// the station's: each look's answer lets the next one start, so a wait that sleeps between its turns
// would slow a request of many thousand files down to its own pace.
QString Execute(TDDEHandler& handler, const QStringList& lines)
{
    std::optional<QString> answer;
    QEventLoop loop;
    handler.ExecuteMacro(lines, [&](const QString& refused) {
        answer = refused;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(answer.has_value());
    return answer.value_or("no answer");
}

// Files that exist, in a folder of the test's own, and the Open macros naming them.
class Songs {
public:
    Songs() { EXPECT_TRUE(folder_.IsValid()); }
    QString Path(const QString& name) const
    {
        const QString path = folder_.File(name);
        if (QFile file(path); !file.exists()) {
            EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
        }
        return path;
    }
    QString Macro(const QString& name) const { return OpenMacro(Path(name)); }
    QString Missing(const QString& name) const { return folder_.File(name); }

private:
    TempFolder folder_;
};

TEST(DDEHandler, MacrosWaitForTheConsumerAndGoOverInOneCall)
{
    const Songs songs;
    const QString a = songs.Macro("a.mp3"), b = songs.Macro("b.mp3"), c = songs.Macro("c.mp3"),
                  d = songs.Macro("d.mp3"), e = songs.Macro("e.mp3");
    TDDEHandler handler("DispatchTest");
    std::vector<QStringList> calls;
    EXPECT_EQ(Execute(handler, {a + b}), "");
    EXPECT_EQ(Execute(handler, {c, "", d}), "");
    handler.SetHandler([&](TDDEHandler* sender, const QStringList& macros) {
        EXPECT_EQ(sender, &handler);
        calls.push_back(macros);
    });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (QStringList{a, b, c, d}));
    EXPECT_TRUE(handler.Pending.isEmpty());
    Execute(handler, {});
    Execute(handler, {"", " "});
    EXPECT_EQ(calls.size(), 1u) << "no lines, no call";
    Execute(handler, {e});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], QStringList{e});
}

TEST(DDEHandler, OnlyWhatWaitsForAConsumerIsCappedAndARequestPastTheCapIsRefusedWhole)
{
    const Songs songs;
    const QString macro = songs.Macro("song.mp3");
    // A quarter of what may wait, in macros.
    const int quarter = int(TDDEHandler::MaxPendingCharacters / macro.size() / 4);
    struct Case {
        const char* name;
        bool consumer;             // connected before the requests
        std::vector<int> quarters; // the requests
        std::vector<bool> refused; // each request
        int handedOver;            // in quarters, once a consumer is connected
    };
    const Case cases[] = {
        {"a consumer takes more than would wait", true, {3, 3}, {false, false}, 6},
        {"the first request to a starting station fits", false, {4}, {false}, 4},
        {"a request past the cap waits for nothing", false, {3, 2, 1}, {false, true, false}, 4},
    };
    for (const Case& c : cases) {
        TDDEHandler handler("CapTest");
        int handedOver = 0;
        const auto consumer = [&](TDDEHandler*, const QStringList& macros) {
            handedOver += int(macros.size());
        };
        if (c.consumer)
            handler.SetHandler(consumer);
        for (size_t i = 0; i < c.quarters.size(); ++i) {
            const int macros = c.quarters[i] * quarter;
            const qsizetype waiting = handler.Pending.size();
            const QString refusal =
                QString("%1 file(s) not queued: %2 file(s) already wait for the station to start")
                    .arg(macros)
                    .arg(waiting);
            EXPECT_EQ(Execute(handler, {macro.repeated(macros)}), c.refused[i] ? refusal : QString())
                << c.name << " " << i;
        }
        handler.SetHandler(consumer);
        EXPECT_EQ(handedOver, c.handedOver * quarter) << c.name;
    }
}

TEST(DDEHandler, MacrosThatOpenNoRegularFileAreRefusedAndTheRestKept)
{
    const Songs songs;
    const QString a = songs.Macro("a.mp3"), c = songs.Macro("c.mp3");
    const QString fifo = songs.Missing("evil.mp3");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = songs.Missing("folder.mp3");
    ASSERT_TRUE(QDir().mkpath(folder));
    TDDEHandler handler("RefuseTest");
    const QString answer = Execute(handler, {a + "[LABEL x]", "[Open(\"b.mp3\")]", "", " " + c + " ",
                                             OpenMacro(songs.Missing("gone.mp3")), "[Open(/d.mp3)]",
                                             OpenMacro(fifo), OpenMacro(folder)});
    EXPECT_EQ(answer, "3 macro(s) that open no file, the first: [LABEL x]; 3 file(s) missing or not regular "
                      "files, the first: " +
                          songs.Missing("gone.mp3"));
    EXPECT_EQ(handler.Pending, (QStringList{a, c}));
    // A long refused macro is named by its beginning.
    EXPECT_EQ(Execute(handler, {"[Run(" + QString(200, 'x') + ")]"}),
              "1 macro(s) that open no file, the first: [Run(" + QString(95, 'x'));
}

// Requests naming files on a share that holds every call until released: each file is looked at on its
// own within the bound, so a held file never holds another request, and holds the files after it in its
// request for its bound at most; at the bound it is refused in the answer, within it it keeps its place.
TEST(DDEHandler, AHeldFileHoldsNeitherALaterRequestNorTheFilesAfterItBeyondItsBound)
{
    const Songs songs;
    TempFolder shareFolder;
    HungShare share(shareFolder.Path());
    const QString h = share.File("h.mp3");
    ASSERT_TRUE(QFile(h).open(QIODevice::WriteOnly));
    const QString a = songs.Macro("a.mp3"), b = songs.Macro("b.mp3"), c = songs.Macro("c.mp3"),
                  held = OpenMacro(h);
    struct Case {
        const char* name;
        int boundMs;
        std::vector<QString> requests;
        std::vector<std::optional<QString>> whileHeld; // each request's answer while the share holds
        std::vector<QStringList> handedOver; // each hand-over, once the share has answered; any order
        std::vector<QString> answers;
    };
    const QString refused = "1 file(s) that gave no answer in 2 s, the first: " + h;
    const Case cases[] = {
        {"the held file alone is refused at its bound",
         2000,
         {a + held + b, c},
         {refused, ""},
         {{a, b}, {c}},
         {refused, ""}},
        {"later requests never wait for it",
         20000,
         {held, a, "", b},
         {std::nullopt, "", "", ""},
         {{a}, {b}, {held}},
         {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDDEHandler handler("HeldShareTest");
        handler.SetLookBound(c.boundMs);
        std::vector<QStringList> handedOver;
        handler.SetHandler([&](TDDEHandler*, const QStringList& macros) { handedOver.push_back(macros); });
        std::vector<std::optional<QString>> answers(c.requests.size());
        share.Hang();
        for (size_t i = 0; i < c.requests.size(); ++i)
            handler.ExecuteMacro({c.requests[i]},
                                 [&answers, i](const QString& reason) { answers[i] = reason; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers == c.whileHeld; }, 10000));
        EXPECT_GT(HungShare::HeldNow(), 0) << "the share no longer holds: the answers waited for it";
        EXPECT_EQ(HungShare::GuiCalls(), 0) << "a file-system call on the share from the GUI thread";
        share.Release();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !handler.Checking(); }, 10000));
        // The look held on it returns once the share answers, and its file may be asked again.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !platform::ShareCalls::Held(h); }, 10000));
        std::vector<QStringList> expected = c.handedOver;
        std::sort(expected.begin(), expected.end());
        std::sort(handedOver.begin(), handedOver.end());
        EXPECT_EQ(handedOver, expected);
        EXPECT_EQ(answers, std::vector<std::optional<QString>>(c.answers.begin(), c.answers.end()));
    }
}

TEST(DDEHandler, OnlyAnOpenMacroWithAnAbsolutePathOpensAFile)
{
    struct Case {
        const char* macro;
        std::optional<QString> path;
    };
    const Case cases[] = {
        {R"([Open("/music/a b.mp3")])", "/music/a b.mp3"}, {R"([Open("/music/a.mp3"))", "/music/a.mp3"},
        {R"([Open(/music/a.mp3)])", std::nullopt},         {R"([Open("/music/a.mp3)])", std::nullopt},
        {R"([Open("music/a.mp3")])", std::nullopt},        {R"([Open("[LINEIN 5 x ]")])", std::nullopt},
        {"[Open(\"/music/a\tb.mp3\")]", std::nullopt},     {R"( [Open("/music/a.mp3")])", std::nullopt},
        {R"([open("/music/a.mp3")])", std::nullopt},       {R"([Play("/music/a.mp3")])", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenMacroPath(QString::fromUtf8(c.macro)), c.path) << c.macro;
}

// The station up to its settings window, with the posts of WM_PLAYNEXT from outside the channel counted.
class DdeConsumerTest : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        for (const char* name : {"one.wav", "two.wav"})
            ASSERT_TRUE(testing_support::WriteWav(folder.File(name), {}, 4410,
                                                  testing_support::Sine(440, 0.5, 44100)));
        dialogs.ExpectButton(QMessageBox::Yes);
    }

    // Outside posts carry neither a stream nor a token.
    class PlayNextCounter : public QObject {
    public:
        int posts = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            const auto* message = platform::AsMessage(event);
            if (message && message->Msg() == platform::WM_PLAYNEXT && message->WParamValue() == 0 &&
                message->LParamValue() == 0)
                ++posts;
            return false;
        }
    };

    static QStringList QueuedFiles()
    {
        QStringList files;
        for (int i = 0; i < FChannel1->Queue().Count(); ++i)
            files.append(FChannel1->Queue().Entry(i).FileName);
        return files;
    }

    // Waits for the requests' files to be looked at and read, then lets the posts to the channel run.
    static void FinishHandOver()
    {
        // Each file is read on a thread of its own: a request of 1500 files takes more than the default
        // five seconds on a loaded machine.
        EXPECT_TRUE(
            QTest::qWaitFor([] { return !DDEHandler->Checking() && FMain->EnqueuesWaiting() == 0; }, 60000));
        QCoreApplication::sendPostedEvents(FChannel1);
    }

    // Serves this (the GUI) thread's events until the condition holds; false when it never did.
    static bool ServeUntil(const std::function<bool()>& condition)
    {
        return PollUntil(
            [&] {
                QCoreApplication::processEvents();
                return condition();
            },
            15000);
    }

    // Channel 1 paused on an entry of the file, so the queue stays as the cases leave it.
    static void HoldChannelPaused(const QString& file)
    {
        FChannel1->AddItem(file, 1);
        FChannel1->Playback().PlayItemAt(0);
        DeliverToChannel(FChannel1->Playback());
        FChannel1->Playback().PlayPauseClick(true);
    }
    static QString Service() { return platform::DdeServiceName(QCoreApplication::applicationFilePath()); }

    static QString LogText()
    {
        QFile file(Log.FileName);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

// Through the station's conversation, as the desktop's client sends it: the answer says what was refused,
// and every file it took is queued.
TEST_F(DdeConsumerTest, TheAnswerNamesWhatWasRefusedAndEveryFileTakenIsQueued)
{
    WriteProgramFile("nologin.txt", "");
    const QString one = folder.File("one.wav");
    const QString two = folder.File("two.wav");
    const QString song = folder.File("Song [Live][Remix].wav");
    ASSERT_TRUE(QFile::copy(one, song));
    const QString noise = folder.File("noise.wav");
    ASSERT_TRUE(QFile(noise).open(QIODevice::WriteOnly));
    QString manyText;
    QStringList many;
    for (int i = 0; i < 1500; ++i) {
        many.append(i % 2 == 0 ? one : two);
        manyText += OpenMacro(many.last());
    }
    struct Case {
        const char* name;
        QString text;
        QString refused; // empty: acknowledged
        QStringList queued;
    };
    const Case cases[] = {
        {"no macro", "", "", {}},
        {"1500 files", manyText, "", many},
        {"a name holding ][", OpenMacro(song), "", {song}},
        {"two files and refused macros",
         OpenMacro(one) + "\n[LABEL x]\n[Open(/x.wav)]\n[Open(\"x.wav\")]\n" + OpenMacro(two),
         "3 macro(s) that open no file, the first: [LABEL x]",
         {one, two}},
        {"a refused macro holding control characters",
         "[Open(\"x\x1b[2J\r.wav\")]",
         R"(1 macro(s) that open no file, the first: [Open("x\x1B[2J\x0D.wav")])",
         {}},
        {"a missing file",
         "[Open(\"/nonexistent/x.wav\")]",
         "1 file(s) missing or not regular files, the first: /nonexistent/x.wav",
         {}},
        {"a file that is no sound", OpenMacro(noise), "", {}},
    };
    RunStation({{"S11", [&] {
                     HoldChannelPaused(one);
                     for (const Case& c : cases) {
                         const QStringList before = QueuedFiles();
                         const platform::DdeReply reply = ServeWhile([&] {
                             return platform::DdeExecute(Service(), MacrosTopic, c.text.toUtf8(), 5000);
                         });
                         EXPECT_EQ(reply.result,
                                   c.refused.isEmpty() ? platform::DdeResult::Ack : platform::DdeResult::Nack)
                             << c.name;
                         EXPECT_EQ(reply.reason, c.refused) << c.name;
                         FinishHandOver();
                         EXPECT_EQ(QueuedFiles().mid(before.size()), c.queued) << c.name;
                         if (!c.refused.isEmpty()) {
                             EXPECT_TRUE(LogText().contains("DDE request refused: " + c.refused + "\r\n"))
                                 << c.name << qPrintable(LogText());
                         }
                     }
                     CloseSettingsWindow();
                 }}});
}

// A desktop client's request on a thread of its own, answered while this (the GUI) thread serves.
class Client {
public:
    explicit Client(const QByteArray& text)
        : thread_([this, text] {
              reply_ = platform::DdeExecute(platform::DdeServiceName(QCoreApplication::applicationFilePath()),
                                            MacrosTopic, text, 30000);
              answered_ = true;
          })
    {
    }
    ~Client() { thread_.join(); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool Answered() const { return answered_; }
    // Once answered.
    const platform::DdeReply& Reply() const { return reply_; }

private:
    platform::DdeReply reply_;
    std::atomic<bool> answered_ = false;
    std::thread thread_;
};

// Enqueues of files on a share that hangs, through the station's conversation: the GUI thread makes no
// file-system call there, and the files reach channel 1 in the order sent. A file the share gives late
// keeps its place; one it cannot give, or not within the bound, is refused in the answer and the log,
// and holds neither the files around it nor a request sent while it is held: those are answered and
// queued while the share still holds.
TEST_F(DdeConsumerTest, AnEnqueueOnAHungShareIsLookedAtAndReadOnWorkers)
{
    WriteProgramFile("nologin.txt", "");
    HungShare share(folder.Path());
    const QString one = folder.File("one.wav"), two = folder.File("two.wav"),
                  three = folder.File("three.wav");
    // A share file of its own for each case: the channel opens the entries queued by an earlier case ahead,
    // and a look waits its turn behind an open of its path.
    const QString h = share.File("h.wav"), h2 = share.File("h2.wav"), h3 = share.File("h3.wav");
    for (const QString& copy : {h, h2, h3, three})
        ASSERT_TRUE(QFile::copy(one, copy));
    struct Case {
        const char* name;
        int failErrno; // the share fails each call after holding it (0: it answers)
        int boundMs;   // how long a file may take to answer
        bool answers;  // the share answers once a call is held; else only once all is answered and queued
        std::vector<QStringList> requests; // the later ones sent once the share holds a call
        QStringList refused;               // each request's answer
        std::vector<QStringList> queued;   // each request's files queued, in order
    };
    const Case cases[] = {
        {"the share answers late", 0, platform::AnswerWaitMs, true, {{one, h, two}}, {""}, {{one, h, two}}},
        {"the share gives up",
         EIO,
         platform::AnswerWaitMs,
         true,
         {{one, h2, two}},
         {"1 file(s) missing or not regular files, the first: " + h2},
         {{one, two}}},
        {"the share holds past the bound",
         0,
         2000,
         false,
         {{one, h3, two}, {three}},
         {"1 file(s) that gave no answer in 2 s, the first: " + h3, ""},
         {{one, two}, {three}}},
    };
    // The files queued since `before`, each request's apart.
    const auto queuedPerRequest = [](const QStringList& before, const std::vector<QStringList>& requests) {
        const QStringList queued = QueuedFiles().mid(before.size());
        std::vector<QStringList> perRequest;
        for (const QStringList& files : requests) {
            perRequest.emplace_back();
            for (const QString& file : queued)
                if (files.contains(file))
                    perRequest.back().append(file);
        }
        return perRequest;
    };
    RunStation({{"S11",
                 [&] {
                     HoldChannelPaused(one);
                     for (const Case& c : cases) {
                         SCOPED_TRACE(c.name);
                         const QStringList before = QueuedFiles();
                         DDEHandler->SetLookBound(c.boundMs);
                         share.FailWith(c.failErrno);
                         share.Hang();
                         std::deque<Client> clients;
                         const auto send = [&](const QStringList& files) {
                             QString text;
                             for (const QString& file : files)
                                 text += OpenMacro(file);
                             clients.emplace_back(text.toUtf8());
                         };
                         const auto allAnswered = [&] {
                             return std::all_of(clients.begin(), clients.end(),
                                                [](const Client& client) { return client.Answered(); });
                         };
                         send(c.requests[0]);
                         // The look at the request's own share file: the channel may hold an open of an
                         // earlier case's file there too.
                         EXPECT_TRUE(ServeUntil([&] {
                             return std::any_of(c.requests[0].begin(), c.requests[0].end(),
                                                [&](const QString& file) {
                                                    return file.startsWith(share.Path()) &&
                                                           share.HeldNowOn(QFileInfo(file).fileName()) > 0;
                                                });
                         })) << "the share held no call: the answer did not wait for it";
                         for (size_t i = 1; i < c.requests.size(); ++i)
                             send(c.requests[i]);
                         if (!c.answers) {
                             EXPECT_TRUE(ServeUntil([&] {
                                 return allAnswered() && queuedPerRequest(before, c.requests) == c.queued &&
                                        !DDEHandler->Checking() && HungShare::HeldNow() > 0;
                             })) << "the answers or the files waited for the held one";
                         }
                         const long guiCalls = HungShare::GuiCalls();
                         share.Release();
                         EXPECT_TRUE(ServeUntil(allAnswered));
                         FinishHandOver();
                         EXPECT_EQ(guiCalls, 0) << "a file-system call on the share from the GUI thread";
                         EXPECT_EQ(HungShare::GuiCalls(), 0);
                         for (size_t i = 0; i < clients.size(); ++i) {
                             EXPECT_EQ(clients[i].Reply().reason, c.refused[i]) << i;
                             EXPECT_EQ(LogText().count("DDE request refused: " + c.refused[i] + "\r\n"),
                                       c.refused[i].isEmpty() ? 0 : 1);
                         }
                         EXPECT_EQ(queuedPerRequest(before, c.requests), c.queued);
                     }
                     DDEHandler->SetLookBound(platform::AnswerWaitMs);
                     CloseSettingsWindow();
                 }}},
               60000);
}

// The enqueue starts channel 1 only when nothing plays or waits paused there; else the entry on air
// keeps its place and the files follow it.
TEST_F(DdeConsumerTest, AnEnqueueStartsOnlyAnIdleChannel)
{
    WriteProgramFile("nologin.txt", "");
    const QString one = folder.File("one.wav");
    const QString longer = folder.File("long.wav");
    ASSERT_TRUE(testing_support::WriteWav(longer, {}, 30 * 44100, testing_support::Sine(440, 0.5, 44100)));
    const auto start = [&] {
        FChannel1->AddItem(longer, 1);
        FChannel1->Playback().PlayItemAt(0);
        DeliverToChannel(FChannel1->Playback());
    };
    struct Case {
        const char* name;
        std::function<void()> before;
        QString file; // enqueued
        int posts;
        int index; // the current entry afterwards
    };
    const Case cases[] = {
        {"an empty queue", [] {}, one, 1, 0},
        {"an empty queue, a file that cannot be read", [] {}, "/nonexistent/x.wav", 0, -1},
        {"a stopped channel",
         [&] {
             start();
             FChannel1->Playback().StopAll();
         },
         one, 1, 0},
        {"an entry playing", start, one, 0, 0},
        {"an entry paused",
         [&] {
             start();
             FChannel1->Playback().PlayPauseClick(true);
         },
         one, 0, 0},
    };
    PlayNextCounter counter;
    RunStation({{"S11", [&] {
                     FChannel1->installEventFilter(&counter);
                     for (const Case& c : cases) {
                         FChannel1->Playback().StopAll();
                         FChannel1->Queue().ResetChannel();
                         c.before();
                         const bool paused = FChannel1->Queue().Paused;
                         counter.posts = 0;
                         FMain->TEDDdeServerExecuteMacro(DDEHandler, {OpenMacro(c.file)});
                         FinishHandOver();
                         QCoreApplication::sendPostedEvents(&FChannel1->Playback());
                         EXPECT_EQ(counter.posts, c.posts) << c.name;
                         EXPECT_EQ(FChannel1->Queue().ItemIndex(), c.index) << c.name;
                         EXPECT_EQ(FChannel1->Queue().Paused, paused) << c.name;
                     }
                     FChannel1->Playback().StopAll();
                     CloseSettingsWindow();
                 }}});
}

TEST_F(DdeConsumerTest, HandOversAreReadOnTheWorkerAndAllAppendedWithOnePost)
{
    WriteProgramFile("nologin.txt", "");
    QStringList files;
    for (int i = 0; i < 60; ++i)
        files.append(folder.File(i % 2 == 0 ? "one.wav" : "two.wav"));
    QStringList macros;
    for (const QString& file : files)
        macros.append(OpenMacro(file));
    PlayNextCounter counter;
    RunStation({{"S11", [&] {
                     FChannel1->installEventFilter(&counter);
                     FMain->TEDDdeServerExecuteMacro(DDEHandler, macros.mid(0, 40));
                     FMain->TEDDdeServerExecuteMacro(DDEHandler, macros.mid(40));
                     EXPECT_EQ(FChannel1->Queue().Count(), 0) << "nothing read on the GUI thread";
                     FinishHandOver();
                     // Each hand-over is read on its own, so a later one never waits behind an earlier
                     // one's files: every file is taken, each hand-over's in its own order.
                     QStringList queued = QueuedFiles();
                     EXPECT_EQ(queued.size(), files.size());
                     std::sort(queued.begin(), queued.end());
                     QStringList expected = files;
                     std::sort(expected.begin(), expected.end());
                     EXPECT_EQ(queued, expected);
                     EXPECT_EQ(counter.posts, 1) << "the channel starts once: the others follow what plays";
                     CloseSettingsWindow();
                 }}});
}

// A hand-over whose file's reads hold on a share: a later one of a local file is queued and starts the
// idle channel while the share still holds, and the held file keeps its place when it answers in time.
TEST_F(DdeConsumerTest, AHandOverHeldOnAShareHoldsNeitherALaterOneNorTheChannelsStart)
{
    WriteProgramFile("nologin.txt", "");
    HungShare share(folder.Path());
    const QString one = folder.File("one.wav"), h = share.File("h.wav");
    ASSERT_TRUE(QFile::copy(one, h));
    PlayNextCounter counter;
    RunStation(
        {{"S11",
          [&] {
              FChannel1->installEventFilter(&counter);
              // Longer than the waits below, so no refusal at the bound lets the later one in; it
              // passes the held one after a tenth of it.
              FChannel1->Queue().SetReadBound(HungShare::HoldLimitMs);
              share.Hang();
              FMain->TEDDdeServerExecuteMacro(DDEHandler, {OpenMacro(h)});
              EXPECT_TRUE(ServeUntil([] { return HungShare::HeldNow() > 0; }));
              FMain->TEDDdeServerExecuteMacro(DDEHandler, {OpenMacro(one)});
              EXPECT_TRUE(ServeUntil([&] {
                  return QueuedFiles() == QStringList{one} && counter.posts == 1 && HungShare::HeldNow() > 0;
              })) << "the local file or the channel's start waited for the held one";
              EXPECT_EQ(FChannel1->Queue().ItemIndex(), 0);
              share.Release();
              FinishHandOver();
              EXPECT_EQ(QueuedFiles(), (QStringList{one, h}));
              EXPECT_EQ(counter.posts, 1) << "the channel was started again";
              EXPECT_EQ(HungShare::GuiCalls(), 0) << "a file-system call on the share from the GUI thread";
              FChannel1->Playback().StopAll();
              CloseSettingsWindow();
          }}},
        60000);
}

TEST_F(DdeConsumerTest, RequestsWhileTheLoginWaitsAreQueuedAfterItInArrivalOrder)
{
    const QString one = folder.File("one.wav");
    const QString two = folder.File("two.wav");
    PlayNextCounter counter;
    RunStation({{"E4",
                 [&] {
                     for (const QString& file : {one, two}) {
                         const platform::DdeReply reply = ServeWhile([&] {
                             return platform::DdeExecute(Service(), MacrosTopic, OpenMacro(file).toUtf8(),
                                                         5000);
                         });
                         EXPECT_EQ(reply.result, platform::DdeResult::Ack) << qPrintable(reply.reason);
                     }
                     EXPECT_EQ(DDEHandler->Pending, (QStringList{OpenMacro(one), OpenMacro(two)}));
                     FChannel1->installEventFilter(&counter);
                     FUserPassword->EnterWithoutUser();
                 }},
                {"S11", [&] {
                     FinishHandOver();
                     EXPECT_EQ(QueuedFiles(), (QStringList{one, two}));
                     EXPECT_EQ(counter.posts, 1);
                     CloseSettingsWindow();
                 }}});
}

} // namespace
