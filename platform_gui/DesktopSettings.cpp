/*
 * Answers questions about the Linux desktop's look and feel from Qt's style hints and effect
 * flags, an X selection for a compositor, and the user's GTK settings files.
 * CurrentDesktopSettings returns the newest living FakeDesktopSettings, else one shared default.
 * Each fake installs itself when made and puts back the one before when destroyed, so fakes must
 * end in reverse order.
 */
#include "platform_gui/DesktopSettings.h"

#include "platform/IniFile.h"
#include "platform_gui/XAtoms.h"

#include <QApplication>
#include <QDir>
#include <QStyle>

namespace platform {

namespace {

// The stored text is read into a 32-byte buffer, its terminator included.
constexpr qsizetype StoredTextLimit = 32;

// On X11 a compositing manager owns the selection _NET_WM_CM_S<screen>.
bool CompositorRuns()
{
    // The screen is the number after the display's dot (":0.1"), 0 without one.
    const QByteArray display = qgetenv("DISPLAY");
    // Only a dot after the last colon marks a screen: ":0.1" gives "1", while "host.lan:0" and an
    // empty DISPLAY give "0".
    const qsizetype dot = display.lastIndexOf('.');
    const QByteArray screen = dot > display.lastIndexOf(':') ? display.mid(dot + 1) : QByteArray("0");
    // When the selection's owner cannot be learned, no compositor is assumed.
    return SelectionOwned("_NET_WM_CM_S" + screen).value_or(false);
}

class QtDesktopSettings : public DesktopSettings {
public:
    // A Linux desktop keeps no menu show delay: the key is absent.
    StoredSetting MenuShowDelayValue() const override { return {}; }
    bool FlatMenus() const override { return false; }
    bool KeyboardCuesAlwaysShown() const override
    {
        return QApplication::style()->styleHint(QStyle::SH_UnderlineShortcut) != 0;
    }
    bool MenuAnimation() const override { return QApplication::isEffectEnabled(Qt::UI_AnimateMenu); }
    bool MenuFade() const override { return QApplication::isEffectEnabled(Qt::UI_FadeMenu); }
    bool LayeredWindows() const override { return CompositorRuns(); }
    // A Linux desktop has no menu sounds.
    bool SoundSchemeHas(const QString&) const override { return false; }
    void PlaySound(const QString&) override {}
    void Beep() override { QApplication::beep(); }
};

QtDesktopSettings& DefaultSettings()
{
    static QtDesktopSettings settings;
    return settings;
}

DesktopSettings* installed = nullptr;

} // namespace

bool DesktopAnimates(const QString& configFolder)
{
    // GTK 4's file is read first, and the first file with a non-empty value decides.
    for (const char* gtk : {"gtk-4.0", "gtk-3.0"}) {
        const QString file =
            QDir(configFolder).filePath(QLatin1String(gtk) + QStringLiteral("/settings.ini"));
        const QString value =
            IniFile(file).ReadString(QStringLiteral("Settings"), QStringLiteral("gtk-enable-animations"), {});
        // Only "false" in any case, or "0", turns animation off: "FALSE" is off but "no" is on,
        // and no value in either file means on.
        if (!value.isEmpty())
            return value.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0 &&
                   value != QLatin1String("0");
    }
    return true;
}

void ApplyDesktopMenuEffects()
{
    // An unset or empty XDG_CONFIG_HOME falls back to ~/.config.
    const QString configFolder = qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")
                                     ? QDir::homePath() + QStringLiteral("/.config")
                                     : qEnvironmentVariable("XDG_CONFIG_HOME");
    const bool on = DesktopAnimates(configFolder);
    for (const Qt::UIEffect effect : {Qt::UI_General, Qt::UI_AnimateMenu, Qt::UI_FadeMenu})
        QApplication::setEffectEnabled(effect, on);
}

int ParseMenuShowDelay(const StoredSetting& value)
{
    // An absent key or empty value gives the 400 ms default; an unreadable or non-text value gives
    // 0, as does any text that fails the checks below.
    switch (value.state) {
    case StoredSetting::State::NoKey:
    case StoredSetting::State::NoValue:
        return 400;
    case StoredSetting::State::Error:
    case StoredSetting::State::OtherType:
        return 0;
    case StoredSetting::State::Text:
        break;
    }
    // Text of 32 characters or more would not fit the buffer with its terminator.
    if (value.text.size() >= StoredTextLimit)
        return 0;
    bool ok = false;
    // toInt fails on digits beyond 32 bits rather than wrapping.
    const int delay = value.text.toInt(&ok, 10);
    if (!ok)
        return 0;
    // "250" gives 250, "-5" gives 0, and "abc" already gave 0 above.
    return delay < 0 ? 0 : delay;
}

int DesktopSettings::MenuShowDelayMs() const
{
    // Parsed on the first call and kept for this object's life, so later changes to the stored
    // value are not seen.
    if (!menuShowDelayMs_)
        menuShowDelayMs_ = ParseMenuShowDelay(MenuShowDelayValue());
    return *menuShowDelayMs_;
}

DesktopSettings& CurrentDesktopSettings()
{
    return installed != nullptr ? *installed : DefaultSettings();
}

FakeDesktopSettings::FakeDesktopSettings() : previous_(installed)
{
    installed = this;
}

FakeDesktopSettings::~FakeDesktopSettings()
{
    installed = previous_;
}

void FakeDesktopSettings::PlaySound(const QString& eventName)
{
    // Sounds are recorded only while soundScheme is set.
    if (soundScheme)
        played.append(eventName);
}

} // namespace platform
