/*
 * Prepares a temporary station folder and a separate music folder for the folders window's tests.
 * SetUp points AppDir and the settings path into the station and routes FMessage to the fixture's
 * message window. TearDown destroys the folders window first, then clears those globals and
 * restores the saved options and paths. Load writes the settings for a list of pages, has the
 * window read them, and runs the event loop until its asynchronous load ends.
 */
#include "FoldersFixture.h"

#include "FileBytes.h"
#include "WavWriter.h"
#include "library/TabFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>

bool WriteWavFile(const QString& path, int seconds)
{
    testing_support::WavFormat format;
    format.sampleRate = 8000;
    format.channels = 1;
    // Seconds are widened to int64_t before the multiplication, so the frame count cannot overflow
    // an int.
    return testing_support::WriteWav(path, format, int64_t(seconds) * format.sampleRate,
                                     testing_support::Sine(440, 0.5, format.sampleRate));
}

QStringList ItemNames(const TTabFolder& page)
{
    QStringList names;
    for (int i = 0; i < page.ItemCount(); ++i)
        names.append(page.GetFileData(i)->Name);
    return names;
}

QStringList Captions(const TFFolders& folders)
{
    QStringList captions;
    for (int i = 0; i < folders.PageCount(); ++i)
        captions.append(folders.Page(i)->Caption());
    return captions;
}

void FoldersTest::SetUp()
{
    ASSERT_TRUE(station.IsValid());
    ASSERT_TRUE(music.IsValid());
    AppDir = station.Path();
    SettingsPath = station.File("Sonvelazodu.ini");
    FMessage = message.get();
}

void FoldersTest::TearDown()
{
    // The window goes before FMessage is cleared, so anything it does while closing still finds
    // the message window.
    folders.reset();
    FMessage = nullptr;
    SettingsIni.reset();
    StationOptions = savedOptions;
    std::tie(AppDir, SettingsPath) = savedPaths;
}

void FoldersTest::WriteSettings(const QByteArray& text)
{
    ASSERT_TRUE(WriteBytes(SettingsPath, text));
    // A new IniFile is created after each write, so the settings object reads the text just
    // written.
    SettingsIni = std::make_unique<platform::IniFile>(SettingsPath);
}

QByteArray FoldersTest::ReadSettings() const
{
    return ReadBytes(SettingsPath);
}

void FoldersTest::WaitForLoad()
{
    // Waits up to 20 s overall, letting each turn of the event loop block for at most 20 ms.
    const QDeadlineTimer deadline(20000);
    while (folders->Loading() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    ASSERT_FALSE(folders->Loading());
}

void FoldersTest::Load(const QStringList& pages)
{
    QByteArray settings;
    for (int n = 0; n < pages.size(); ++n) {
        const QStringList parts = pages[n].split('|');
        // For "NEWS|a,b" at n = 1 this writes [Folder1] with name=NEWS and a [FolderDirs1] header;
        // a page with no '|' gets an empty FolderDirs section because parts.value(1) is empty.
        settings += QStringLiteral("[Folder%1]\nname=%2\n[FolderDirs%1]\n").arg(n).arg(parts[0]).toUtf8();
        for (const QString& folder : parts.value(1).split(',', Qt::SkipEmptyParts))
            settings += music.File(folder).toUtf8() + "=\n";
    }
    WriteSettings(settings);
    folders->LoadFolders();
    WaitForLoad();
}

void FoldersTest::MakeFiles(const QString& folder, const QStringList& names)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& name : names)
        ASSERT_TRUE(WriteWavFile(JoinPath(folder, name)));
}
