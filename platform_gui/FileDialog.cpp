#include "platform_gui/FileDialog.h"

#include <QCoreApplication>
#include <QSettings>

namespace platform {

namespace {

// The toolkit keeps its dialogs' last folder, history and shortcuts in its own user settings and reads
// them back as a dialog is built. "/dev/null" is no folder: nothing is read from there nor written.
void ForgetToolkitDialogSettings()
{
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
        QSettings::setPath(QSettings::NativeFormat, scope, QStringLiteral("/dev/null"));
}

} // namespace

QString ToQtFilter(const QString& toolkitFilter)
{
    const QStringList parts = toolkitFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            // "*.*" meant every file on the original platform; here it would miss names without a dot.
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

std::unique_ptr<QFileDialog> MakeFileDialog(DialogKind kind, const FileDialogOptions& options,
                                            QWidget* parent)
{
    ForgetToolkitDialogSettings();
    // A desktop's own dialog keeps and reads its own remembered places, out of our hands.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    auto dialog =
        std::make_unique<QFileDialog>(parent, options.caption, options.start,
                                      kind == DialogKind::Folder ? QString() : ToQtFilter(options.filter));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    switch (kind) {
    case DialogKind::Folder:
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        break;
    case DialogKind::SaveFile:
        dialog->setOption(QFileDialog::DontConfirmOverwrite, !options.promptOverwrite);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        break;
    default:
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(options.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        break;
    }
    dialog->setDefaultSuffix(options.defaultExtension);
    return dialog;
}

} // namespace platform
