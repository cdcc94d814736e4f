/*
 * A tool window that lists a report on the audio mixer devices and saves it as a text file. Each
 * showing that is not spontaneous translates the captions the first time, then rebuilds the report
 * from a new TAudioMixer and centres the window. Save joins the listed lines and writes them on a
 * worker within AnswerWaitMs, so a share that hangs cannot block the GUI thread. A write error, or
 * no answer in time, is shown in a message box.
 */
#include "playout/DeviceInformation.h"

#include "controls/LXButton.h"
#include "foundation/General.h"
#include "foundation/Options.h"
#include "foundation_gui/WindowHelpers.h"
#include "platform/AnswerWait.h"
#include "platform/BoundedCall.h"
#include "platform/FileReplace.h"
#include "platform/Messages.h"
#include "platform_gui/Dialogs.h"
#include "playout/AudioMixer.h"
#include "playout/MixerReport.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QShowEvent>
#include <QVBoxLayout>

TFDeviceInformation::TFDeviceInformation() : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("FDeviceInformation");
    setWindowTitle("Device information");
    platform::RegisterWindow(this, "TFDeviceInformation");
    resize(520, 420);

    LBMemo = Named(new QListWidget(this), "LBMemo");
    LBMemo->setStyleSheet("QListWidget { background: black; color: white; }");
    LBMemo->setUniformItemSizes(true);
    LXBSave = Named(new TLXButton(this), "LXBSave");
    LXBSave->SetCaption("Save");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LBMemo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(LXBSave);
    layout->addLayout(buttons);

    LangDeviceInformation.Properties.append("FDeviceInformation.LXBSave.Caption");
    connect(LXBSave, &TLXButton::OnClick, this, &TFDeviceInformation::LXBSaveClick);
    CloseOnEscape(this);
}

void TFDeviceInformation::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous()) // the window system showing it again, not a new showing
        return;
    // The language file is read only at the first real showing. Later showings only rebuild the
    // report.
    if (firstShow_) {
        firstShow_ = false;
        LangDeviceInformation.LanguageFile = AppDir + StationOptions.Language + ".lng";
        LangDeviceInformation.Translate();
    }
    // The report is rebuilt on every showing, so it lists the devices present now and not those of
    // an earlier showing.
    BuildReport();
    CentreOnScreen(this);
}

void TFDeviceInformation::BuildReport()
{
    // The mixer exists only while the report is built. The window keeps no mixer between showings.
    TAudioMixer mixer;
    LBMemo->clear();
    LBMemo->addItems(MixerReport(mixer));
}

void TFDeviceInformation::LXBSaveClick()
{
    platform::FileDialogOptions options;
    options.filter = "Text files|*.txt|All files|*.*";
    options.defaultExtension = "txt";
    options.promptOverwrite = true;
    const QString path = platform::SaveFile(options);
    // An empty path means no file was chosen, and nothing is written.
    if (path.isEmpty())
        return;
    QString text;
    // Every line ends in a newline, the last included: rows "a" and "b" give "a\nb\n".
    for (int row = 0; row < LBMemo->count(); ++row)
        text += LBMemo->item(row)->text() + u'\n';
    // Written on a worker within the station's bound: the file may lie on a share that hangs.
    platform::RunBoundedCall(
        this, path, platform::AnswerWaitMs,
        [path, bytes = text.toUtf8()] {
            // This runs on the worker. An empty string means the file was replaced; anything else
            // is ReplaceFile's error text.
            QString error;
            return platform::ReplaceFile(path, bytes, error) ? QString() : error;
        },
        [path](platform::CallOutcome outcome, const QString& error) {
            // An answered call brings the worker's own text, which is empty on success. Any other
            // outcome means no answer came within AnswerWaitMs, and NoAnswerReason words it.
            const QString reason = outcome == platform::CallOutcome::Answered
                                       ? error
                                       : platform::NoAnswerReason(outcome, platform::AnswerWaitMs);
            if (!reason.isEmpty())
                platform::MessageBox("Error", "Cannot write " + path + ": " + reason, QMessageBox::Critical);
        });
}
