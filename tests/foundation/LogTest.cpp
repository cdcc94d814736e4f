/*
 * Checks TLog against a temporary program folder and a manual clock: file naming and line format,
 * the level filter, the change of day, recovery after the folder, the file or the disk fails,
 * clearing, a throwing Memo, the process-wide Log, escaping and refusal of non-regular files. The
 * fixture points the global LogDir into the folder and puts it back in TearDown. Tests open
 * through Open, which names the file from the clock before OpenLogFile, then read the file back
 * with ReadAll.
 */
#include "foundation/Log.h"

#include "NonRegularFiles.h"
#include "TempFolder.h"
#include "foundation/General.h"
#include "foundation/LastLines.h"
#include "platform/Clock.h"

#include <QDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <unistd.h>

namespace {

// Answers "<missing>" when the file cannot be opened, so an absent file never compares equal to
// the empty QByteArray an existing, empty file gives, as the new day's file is expected to be
// after a filtered entry.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The program folder is a temporary folder, the clock stands at 9 March 2026 14:05:00, and the log is
// opened the way start-up opens it.
class LogTest : public ::testing::Test {
protected:
    TempFolder folder;
    platform::ManualClock clock{QDateTime(QDate(2026, 3, 9), QTime(14, 5, 0))};
    // Taken before SetUp changes the global LogDir, so TearDown can put it back for the other
    // tests.
    QString savedLogDir = LogDir;
    TLog log;
    QStringList memo;

    void SetUp() override
    {
        LogDir = folder.Path() + "logs/";
        // FlushEach lets each line be read back while the file stays open; Level -1 keeps every
        // level; Memo collects the lines the log hands on.
        log.Closed = true;
        log.FlushEach = true;
        log.Level = -1;
        log.Memo = [this](const QString& line) { memo.append(line); };
    }
    void TearDown() override { LogDir = savedLogDir; }

    void Open()
    {
        log.FileName = log.DailyLogFileName();
        log.OpenLogFile();
    }
    QString Day(const char* name) const { return folder.Path() + "logs/" + name; }
    void At(int year, int month, int day, int hour, int minute, int second)
    {
        clock.SetNow(QDateTime(QDate(year, month, day), QTime(hour, minute, second)));
    }
};

} // namespace

TEST_F(LogTest, LineFormatFileNameAndFlushPerLine)
{
    Open(); // the "logs" folder does not exist yet: opening creates it
    EXPECT_FALSE(log.Closed);
    EXPECT_EQ(log.FileName, Day("090326.log"));

    log.Write(1, 0, 10, 101, 1, "text");
    EXPECT_EQ(ReadAll(Day("090326.log")), "09/03/2026 14:05:00 0 10 101 1 text\r\n"); // read while open
    // The CR LF pair turns into two blanks and the lone LF into one, giving "a  b c"; the memo
    // gets the same line without the CR LF ending.
    log.Write(1, 1, -1, -1, -1, "a\r\nb\nc");
    EXPECT_EQ(ReadAll(Day("090326.log")), "09/03/2026 14:05:00 0 10 101 1 text\r\n"
                                          "09/03/2026 14:05:00 1 -1 -1 -1 a  b c\r\n");
    EXPECT_EQ(memo,
              (QStringList{"09/03/2026 14:05:00 0 10 101 1 text", "09/03/2026 14:05:00 1 -1 -1 -1 a  b c"}));

    log.DateFormat = "yyyy-MM-dd";
    log.TimeFormat = "HH.mm";
    log.Write(1, 0, 11, 104, -1, QString::fromUtf8("hora ñ"));
    EXPECT_TRUE(ReadAll(Day("090326.log"))
                    .endsWith(QString::fromUtf8("2026-03-09 14.05 0 11 104 -1 hora ñ\r\n").toUtf8()));
}

TEST_F(LogTest, LevelFilter)
{
    struct Case {
        int filter;
        int level;
        bool kept;
    };
    // Filter -1 keeps every level, 0 included; filter 0 keeps none; filters 1 and 2 keep levels
    // from 1 up to the filter, so 2 keeps 1 and 2 and drops 3 and 0; filter 5 drops levels 1 to 3.
    const Case cases[] = {
        {-1, 1, true}, {-1, 2, true}, {-1, 3, true}, {0, 1, false}, {0, 2, false}, {0, 3, false},
        {1, 1, true},  {1, 2, false}, {1, 3, false}, {2, 1, true},  {2, 2, true},  {2, 3, false},
        {5, 1, false}, {5, 2, false}, {5, 3, false}, {2, 0, false}, {-1, 0, true},
    };
    Open();
    QByteArray expected;
    for (const Case& c : cases) {
        const QString text = QStringLiteral("filter %1 entry %2").arg(c.filter).arg(c.level);
        log.Level = c.filter;
        memo.clear();
        log.Write(c.level, 0, -1, -1, -1, text);
        const QString line = "09/03/2026 14:05:00 0 -1 -1 -1 " + text;
        if (c.kept)
            expected += (line + "\r\n").toUtf8();
        EXPECT_EQ(memo, c.kept ? QStringList{line} : QStringList{}) << text.toStdString();
    }
    EXPECT_EQ(ReadAll(Day("090326.log")), expected);
}

TEST_F(LogTest, MidnightOpensTheNextDaysFileEvenForAFilteredEntry)
{
    At(2026, 3, 9, 23, 59, 58);
    Open();
    log.Level = 1;
    log.Write(1, 0, 10, 100, 1, "late");
    At(2026, 3, 10, 0, 0, 5);
    // Level 2 is filtered out, yet the day change is seen first: FileName moves to 100326.log and
    // that file is created empty.
    log.Write(2, 0, 10, 100, 1, "filtered");
    EXPECT_EQ(log.FileName, Day("100326.log"));
    EXPECT_EQ(ReadAll(Day("100326.log")), "");
    log.Write(1, 0, 10, 100, 1, "early");
    EXPECT_EQ(ReadAll(Day("090326.log")), "09/03/2026 23:59:58 0 10 100 1 late\r\n");
    EXPECT_EQ(ReadAll(Day("100326.log")), "10/03/2026 00:00:05 0 10 100 1 early\r\n");
}

TEST_F(LogTest, AFolderThatCannotBeMadeIsTriedAgainAtTheNextLine)
{
    QFile blocker(folder.File("logs")); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Creating the logs folder fails because a file holds its name, so opening throws and the log
    // stays Closed.
    EXPECT_THROW(Open(), std::exception);
    EXPECT_TRUE(log.Closed);
    log.Write(1, 0, 10, 100, 1, "shown, not written");
    EXPECT_EQ(memo.size(), 1);

    ASSERT_TRUE(QFile::remove(folder.File("logs")));
    // With the blocker gone, this Write reopens the day's file, creating the folder, and its line
    // is the file's first.
    log.Write(1, 0, 10, 100, 1, "kept");
    EXPECT_FALSE(log.Closed);
    EXPECT_EQ(ReadAll(Day("090326.log")), "09/03/2026 14:05:00 0 10 100 1 kept\r\n");
}

// What the process writes to its standard error while it lives.
class StderrCapture {
public:
    // Saves the real standard error with dup, then points descriptor 2 at the file; the destructor
    // points it back before closing both, so later output reaches the real stream again.
    explicit StderrCapture(const QString& path)
        : path_(path), saved_(::dup(STDERR_FILENO)),
          file_(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600))
    {
        ::dup2(file_, STDERR_FILENO);
    }
    ~StderrCapture()
    {
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        ::close(file_);
    }
    QByteArray Text() const { return ReadAll(path_); }

private:
    QString path_;
    int saved_;
    int file_;
};

TEST_F(LogTest, AFileGoneOrADiskFullLosesOnlyTheLinesWrittenMeanwhile)
{
    const QString day = Day("090326.log");
    // The first two breakages need no mending: both during lines are expected, so the log
    // recreates the folder or the file; the before line goes with the removed file.
    const auto removeFolder = [this] { ASSERT_TRUE(QDir(folder.File("logs")).removeRecursively()); };
    const auto removeFile = [day] { ASSERT_TRUE(QFile::remove(day)); };
    // /dev/full takes nothing: every write fails with "no space left", as on a full disk.
    const auto fillDisk = [day] {
        ASSERT_TRUE(QFile::remove(day));
        ASSERT_TRUE(QFile::link("/dev/full", day));
    };
    const auto freeDisk = [day] { ASSERT_TRUE(QFile::remove(day)); };
    const auto nothing = [] {};
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
        QByteArray kept; // the day's file at the end
        int complaints;  // lines on stderr
    };
    const QByteArray during = "09/03/2026 14:05:00 0 10 100 1 during\r\n";
    const QByteArray after = "09/03/2026 14:05:00 0 10 100 1 after\r\n";
    // Full disk: the day's file links to /dev/full, both during lines are lost with one complaint
    // between them, and after the link is removed the after line starts a new file.
    const Case cases[] = {
        {"the logs folder removed", removeFolder, nothing, during + during + after, 0},
        {"the day's file removed", removeFile, nothing, during + during + after, 0},
        {"the disk full", fillDisk, freeDisk, after, 1},
    };
    for (const Case& c : cases) {
        Open();
        log.Write(1, 0, 10, 100, 1, "before");
        c.breakIt();
        const StderrCapture errors(folder.File("stderr.txt"));
        log.Write(1, 0, 10, 100, 1, "during");
        log.Write(1, 0, 10, 100, 1, "during");
        c.mendIt();
        log.Write(1, 0, 10, 100, 1, "after");
        EXPECT_EQ(ReadAll(day), c.kept) << c.what;
        // Ours only: Qt says on its own that /dev/full cannot seek.
        EXPECT_EQ(errors.Text().count("Log lines are not written"), c.complaints)
            << c.what << ": " << errors.Text().toStdString();
        log.CloseLogFile();
        QDir(folder.File("logs")).removeRecursively();
    }
}

TEST_F(LogTest, ClearEmptiesTheFileAndTheNextEntryIsItsFirstLine)
{
    Open();
    log.Write(1, 0, 10, 100, 1, "one");
    log.Write(1, 0, 10, 100, 1, "two");
    // Clearing leaves an empty file in place, and the log keeps writing to it from its start.
    log.ClearLogFile();
    EXPECT_EQ(ReadAll(Day("090326.log")), "");
    log.Write(1, 0, 10, 100, 1, "three");
    EXPECT_EQ(ReadAll(Day("090326.log")), "09/03/2026 14:05:00 0 10 100 1 three\r\n");
}

TEST_F(LogTest, AFailingMemoSkipsTheFileLine)
{
    Open();
    // A Memo that throws costs the file its line; Write does not let the exception out, so the
    // test goes on.
    log.Memo = [](const QString&) { throw std::runtime_error("page gone"); };
    log.Write(1, 0, 10, 100, 1, "lost");
    log.Memo = nullptr; // no page: the file still gets its lines
    log.Write(1, 0, 10, 100, 1, "kept");
    EXPECT_EQ(ReadAll(Day("090326.log")), "09/03/2026 14:05:00 0 10 100 1 kept\r\n");
}

TEST_F(LogTest, WriteLogGoesToTheProcessLogAndNothingBeforeItsFolderIsSet)
{
    // With LogDir empty, WriteLog names no file and creates nothing in the folder.
    LogDir.clear();
    WriteLog(1, 0, 10, 100, 1, "too early");
    EXPECT_TRUE(Log.FileName.isEmpty());
    EXPECT_TRUE(QDir(folder.Path()).isEmpty());

    LogDir = folder.Path() + "logs/";
    Log.Closed = true;
    Log.FlushEach = true;
    Log.Level = 1;
    Log.FileName = Log.DailyLogFileName();
    Log.OpenLogFile();
    WriteLog(1, 0, 15, 111, -1, "skin");
    Log.CloseLogFile();
    EXPECT_TRUE(Log.Closed);
    EXPECT_EQ(ReadAll(Day("090326.log")), "09/03/2026 14:05:00 0 15 111 -1 skin\r\n");
}

TEST_F(LogTest, ControlCharactersFromOutsideAreEscaped)
{
    Open();
    // Control characters become \x and two upper-case hex digits, ESC and DEL included, while CR
    // and LF still become blanks.
    const struct {
        QString text;
        QByteArray written;
    } cases[] = {
        {QString("member\x01name"), "member\\x01name"},
        {QString("\x1b[31mred"), "\\x1B[31mred"},
        {QString("tab\tand\x7f"), "tab\\x09and\\x7F"},
        {QString("line\r\nbreaks stay blanks"), "line  breaks stay blanks"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(QFile::resize(log.FileName, 0));
        log.Write(1, 1, -1, -1, -1, c.text);
        EXPECT_EQ(ReadAll(log.FileName), "09/03/2026 14:05:00 1 -1 -1 -1 " + c.written + "\r\n");
    }
}

// A FIFO, socket, device or folder given the day's name is refused at once, by the writer and by the
// reader of the log page, never waited on.
TEST_F(LogTest, ADaysFileThatIsNoRegularFileIsRefusedWithoutAWait)
{
    std::vector<NonRegularFile> files = MakeNonRegularFiles(folder.Path(), ".log");
    ASSERT_EQ(files.size(), 4u);
    FifoWatch watch(files);
    for (const NonRegularFile& file : files) {
        SCOPED_TRACE(file.kind);
        log.FileName = file.path;
        try {
            log.OpenLogFile();
            ADD_FAILURE() << "opened";
        } catch (const std::exception& error) {
            EXPECT_TRUE(QString(error.what()).endsWith(file.kind + QString(", not a regular file")))
                << error.what();
        }
        EXPECT_TRUE(log.Closed);
        // ClearLogFile on such a path must return without a wait, and LastLines then reads no
        // lines from it.
        log.ClearLogFile();
        EXPECT_TRUE(LastLines(file.path, 10).isEmpty());
    }
    EXPECT_FALSE(watch.Released());
}
