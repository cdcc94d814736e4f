/*
 * Implements the station fixture. SetUp points the program at a temporary folder, sets the audio
 * library's ConfigNullManual option to 1, installs a device table offering only "No sound", and
 * replaces the hooks for counting instances and freeing media; TearDown undoes these. RunStation
 * runs the whole program inside the test process, with a trace listener that turns chosen step
 * markers into queued actions and a single-shot watchdog that ends a hang with exit code 99.
 * AtFirstShowEnd builds the usual action: look, then close the settings window and answer the exit
 * question.
 */
#include "StationFixture.h"

#include "FileBytes.h"
#include "audiolib/AudioLib.h"
#include "foundation/General.h"
#include "foundation/Log.h"
#include "foundation/Options.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "playout/DeviceTables.h"
#include "playout/MediaSetup.h"
#include "shell/Main.h"
#include "shell/Station.h"
#include "shell/StationHooks.h"
#include "shell/Trace.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

namespace {

// "No sound" only: the machine's sound cards stay out of the tests.
class NoSoundOnly : public DeviceSystem {
public:
    // Both name lists are empty and output device 0 alone gets a description, so "No sound" is the
    // only playback device the station can list.
    QStringList OutputNames() override { return {}; }
    QStringList InputNames() override { return {}; }
    const char* OutputDescription(int device) override { return device == 0 ? "No sound" : nullptr; }
    bool InitOutput(int device) override { return audiolib::Init(device, 44100, 0); }
    bool SetOutput(int device) override { return audiolib::SetDevice(device); }
    bool CanCreateFloatStream() override { return true; }
    // Every input call returns nothing or fails, so no recording source can be opened during a
    // test.
    const char* InputDescription(int) override { return nullptr; }
    bool InitInput(int) override { return false; }
    bool SetInput(int) override { return false; }
    const char* InputSourceName(int) override { return nullptr; }
    int32_t InputSourceSetting(int) override { return -1; }
};

} // namespace

void StationFixture::SetUp()
{
    ASSERT_TRUE(folder.IsValid());
    qputenv(AppDirVariable, QFile::encodeName(folder.Path()));
    ASSERT_TRUE(audiolib::SetConfig(audiolib::ConfigNullManual, 1));
    devices_ = std::make_unique<NoSoundOnly>();
    previousDevices_ = InstallDeviceSystem(devices_.get());
    Hooks().CountInstances = [] { return 1; };
    // The hook counts the call and then still runs the real FreeMedia, so the audio is shut down
    // as usual and a test can check how many times that happened.
    Hooks().FreeMedia = [this] {
        ++freeMediaCalls;
        FreeMedia();
    };
    // A fresh process: nothing loaded yet.
    StationOptions = TOptions{};
    SettingsIni.reset();
    MainTitle.clear();
    CombinationsPath.clear();
}

void StationFixture::TearDown()
{
    SetTraceListener({});
    ResetHooks();
    InstallDeviceSystem(previousDevices_);
    if (audiolib::SetDevice(0))
        audiolib::Free();
    SettingsIni.reset();
    qunsetenv(AppDirVariable);
}

int StationFixture::RunStation(const std::map<QString, std::function<void()>>& actions, int watchdogMs)
{
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "The program did not end";
        QCoreApplication::exit(99);
    });
    watchdog.start(watchdogMs);
    // The listener holds the actions map by reference; this is valid only because it is cleared
    // again before RunStation returns.
    SetTraceListener([this, &actions](const QString& marker) {
        if (atMarker)
            atMarker(marker);
        const auto action = actions.find(marker);
        if (action != actions.end())
            QTimer::singleShot(0, action->second);
    });
    const int exitCode = ::RunStation();
    SetTraceListener({});
    return exitCode;
}

void StationFixture::CloseSettingsWindow()
{
    ASSERT_NE(FMain, nullptr);
    FMain->close();
}

std::pair<const QString, std::function<void()>> StationFixture::AtFirstShowEnd(std::function<void()> look)
{
    return {"S11", [this, look] {
                look();
                // The Yes answer is registered before the close, because closing the settings
                // window raises the exit question that it answers.
                dialogs.ExpectButton(QMessageBox::Yes);
                CloseSettingsWindow();
            }};
}

void StationFixture::WriteProgramFile(const QString& name, const QByteArray& bytes) const
{
    ASSERT_TRUE(WriteBytes(folder.File(name), bytes));
}

QByteArray StationFixture::ReadProgramFile(const QString& name) const
{
    return ReadBytes(folder.File(name));
}

QString StationFixture::SettingsValue(const QString& section, const QString& key) const
{
    // An absent key reads as "<missing>", which keeps it apart from a key that is stored with an
    // empty value.
    return platform::IniFile(folder.File("Sonvelazodu.ini")).ReadString(section, key, "<missing>");
}
