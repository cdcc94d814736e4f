/*
 * Splits command lines into words with its own quoting rules and starts them through QProcess,
 * either detached or waited for with the child's output passed through. CommandLineWord quotes a
 * path so that SplitCommandLine gives it back whole, which keeps CommandLineProgram and RunProgram
 * in agreement on the program. Running copies are counted by walking /proc and matching each
 * process's owner and exe link target against one path. The mixer command is chosen through a
 * finder passed in, so the choice can be checked without a real PATH.
 */
#include "platform/Process.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Blanks separate the words; "..." and '...' keep blanks inside one word. A backslash is an ordinary
// character, so paths written with "\" survive.
QStringList SplitCommandLine(const QString& commandLine)
{
    QStringList words;
    QString word;
    bool inWord = false;
    QChar quote;
    for (const QChar c : commandLine) {
        if (!quote.isNull()) {
            // The closing quote ends only the quoting, not the word: a"b c"d splits to the one
            // word ab cd.
            if (c == quote)
                quote = QChar();
            else
                word += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // An opening quote starts a word before any character is added, so "" alone yields one
            // empty word.
            quote = c;
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // After an unclosed quote inWord is still set, so the rest of the line becomes this last word.
    if (inWord)
        words << word;
    return words;
}

QString ReadLink(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    char target[4096];
    const ssize_t length = ::readlink(name.constData(), target, sizeof target);
    // A target that fills the whole buffer may be cut short, so it is treated like a failed read.
    if (length <= 0 || length == static_cast<ssize_t>(sizeof target))
        return QString();
    return QFile::decodeName(QByteArray(target, static_cast<qsizetype>(length)));
}

QString FindOnPath(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

} // namespace

int RunProgram(const QString& commandLine, int /*showState*/, bool wait)
{
    const QStringList words = SplitCommandLine(commandLine);
    if (words.isEmpty())
        return 0;
    // Once detached, nothing reports the exit later, so STILL_ACTIVE says only that the start
    // succeeded.
    if (!wait)
        return QProcess::startDetached(words.first(), words.mid(1)) ? STILL_ACTIVE : 0;

    QProcess process;
    // The child's output goes straight to this process's stdout and stderr instead of into buffers
    // read here.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(words.first(), words.mid(1));
    if (!process.waitForStarted(-1))
        return 0;
    process.waitForFinished(-1);
    return process.exitCode();
}

QString CommandLineProgram(const QString& commandLine)
{
    const QStringList words = SplitCommandLine(commandLine);
    return words.isEmpty() ? QString() : words.first();
}

QString CommandLineWord(const QString& path)
{
    // For example a"b becomes "a"'"'"b": the first "..." holds a, '"' holds the quote, the last
    // "..." holds b, and with no blank between them SplitCommandLine joins them back into a"b.
    const bool plain = !path.isEmpty() && std::none_of(path.begin(), path.end(), [](QChar c) {
        return c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('\'');
    });
    if (plain)
        return path;
    // Within "..." everything but " is literal; a " itself goes in as '"', which joins the same word.
    QString word = QStringLiteral("\"");
    for (const QChar c : path)
        word += c == QLatin1Char('"') ? QStringLiteral("\"'\"'\"") : QString(c);
    return word + QLatin1Char('"');
}

QString ProcessImageName(const QString& exeLink)
{
    // The kernel appends this to the exe link of a process whose file was replaced or removed.
    static const QString deleted = QStringLiteral(" (deleted)");
    return exeLink.endsWith(deleted) ? exeLink.chopped(deleted.size()) : exeLink;
}

bool IsInstanceOf(const RunningProcess& process, const QString& executablePath, uint user)
{
    // The empty check keeps processes whose link could not be read from matching an empty path.
    return process.owner == user && !process.image.isEmpty() && process.image == executablePath;
}

int CountRunningInstances(const QString& executablePath)
{
    const uint user = ::geteuid();
    int count = 0;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : entries) {
        bool isPid = false;
        // Only folders with numeric names are processes; entries such as self or sys are skipped.
        pid.toLongLong(&isPid);
        if (!isPid)
            continue;
        const QString folder = QStringLiteral("/proc/") + pid;
        struct stat info {};
        if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
            continue; // ended meanwhile
        const RunningProcess process{info.st_uid,
                                     ProcessImageName(ReadLink(folder + QStringLiteral("/exe")))};
        // The owner is the uid of the process's /proc folder, compared with the effective user
        // read above.
        if (IsInstanceOf(process, executablePath, user))
            ++count;
    }
    return count;
}

QStringList SystemMixerCommand(const QString& parameters, const ProgramFinder& findProgram)
{
    const QStringList extra = SplitCommandLine(parameters);
    const QString pavucontrol = findProgram(QStringLiteral("pavucontrol"));
    if (!pavucontrol.isEmpty())
        return QStringList{pavucontrol} + extra;
    const QString terminal = findProgram(QStringLiteral("x-terminal-emulator"));
    const QString alsamixer = findProgram(QStringLiteral("alsamixer"));
    // The parameters follow alsamixer, so they are passed to the mixer rather than to the
    // terminal.
    if (!terminal.isEmpty() && !alsamixer.isEmpty())
        return QStringList{terminal, QStringLiteral("-e"), alsamixer} + extra;
    return {};
}

bool OpenSystemMixer(const QString& parameters)
{
    const QStringList command = SystemMixerCommand(parameters, FindOnPath);
    return !command.isEmpty() && QProcess::startDetached(command.first(), command.mid(1));
}

} // namespace platform
