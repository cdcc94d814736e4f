// The settings window's twelve launcher buttons.
#include "foundation/General.h"
#include "platform/AnswerWait.h"
#include "platform/BoundedCall.h"
#include "platform/IniFile.h"
#include "platform/Process.h"
#include "platform_gui/Dialogs.h"
#include "shell/Main.h"

#include <QPushButton>

namespace {

const QString Section = QStringLiteral("launchers");

QString CommandKey(int n)
{
    return "cmd" + QString::number(n);
}

} // namespace

void TFMain::LoadLaunchers()
{
    for (int n = 1; n <= static_cast<int>(BCmd.size()); ++n) {
        QPushButton* button = BCmd[n - 1];
        const QString number = QString::number(n);
        button->setVisible(SettingsIni && SettingsIni->ReadBool(Section, "visible" + number, false));
        if (SettingsIni)
            button->setText(SettingsIni->ReadString(Section, "caption" + number, button->objectName()));
    }
}

void TFMain::BCmdClick(int n)
{
    if (SettingsIni)
        StartLauncher(n, SettingsIni->ReadString(Section, CommandKey(n), QString()), true);
}

void TFMain::StartLauncher(int n, const QString& commandLine, bool chooseOnFailure)
{
    // Starting looks at the program's path, which may hang on a share: the look is the share owner's, so
    // a dead share costs its one bound and one held thread, never the GUI thread.
    platform::RunBoundedCall(
        this, platform::CommandLineProgram(commandLine), platform::AnswerWaitMs,
        [commandLine] { return platform::RunProgram(commandLine, platform::SW_SHOWNORMAL, false) != 0; },
        [this, n, chooseOnFailure](platform::CallOutcome, bool started) {
            if (!started)
                LauncherFailed(n, chooseOnFailure);
        });
}

void TFMain::LauncherFailed(int n, bool chooseOnFailure)
{
    platform::ShowMessage(LangMain.GetText(QStringLiteral("Error launching the external application")));
    if (!chooseOnFailure || !SettingsIni)
        return;
    platform::FileDialogOptions options;
    options.filter = QStringLiteral("Programs|*");
    const QStringList chosen = platform::OpenFiles(options);
    if (chosen.isEmpty())
        return;
    // Stored so that it reads back, and splits, as this one program, blanks and quotes and all.
    const QString commandLine = platform::CommandLineWord(chosen.first());
    SettingsIni->WriteString(Section, CommandKey(n), platform::IniQuoted(commandLine));
    StartLauncher(n, commandLine, false);
}
