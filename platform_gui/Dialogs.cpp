/*
 * Builds each box as a DialogRequest and hands it to RunDialog with a lambda that shows the real
 * Qt dialog; an installed answerer gets the request instead, unless its ShowsReal asks for the
 * real one. A real box takes its owner from Owner and is placed by PrepareBox before exec. File
 * and folder dialogs all pass through RunFileDialog, which fills an empty start from the folder
 * last used and has CheckedDialogStart look at it first. The font and colour choices travel back
 * as strings, so an answerer and the real dialog give the same form.
 */
#include "platform_gui/Dialogs.h"

#include "platform_gui/DialogStart.h"
#include "platform_gui/FileDialog.h"
#include "platform_gui/FontColorDialog.h"
#include "platform_gui/WindowStack.h"
#include "platform_gui/WorkArea.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QtGlobal>

namespace platform {

namespace {

// One answerer at a time for every RunDialog call; nullptr means the real dialogs show.
// InstallDialogAnswerer hands back the one replaced, for the caller to put back.
DialogAnswerer* installedAnswerer = nullptr;

// Ok with the values; every other outcome of the lambdas is a default DialogAnswer, whose button
// is Cancel.
DialogAnswer Accepted(QStringList values)
{
    return {QMessageBox::Ok, std::move(values)};
}

// The window a box belongs to and opens over: the active one, unless that is a bar docked at an edge
// (the windows bar), which a box centred over it would cover; then none, and the box opens centred on
// the screen's work area.
QWidget* Owner()
{
    QWidget* active = QApplication::activeWindow();
    return active != nullptr && IsDockedBar(active) ? nullptr : active;
}

// A box of ours: over the stay-on-top windows, and centred over its owner or its work area.
void PrepareBox(QWidget& box)
{
    KeepOverStayOnTop(box);
    OpenCentred(&box);
}

// The folder of the files last chosen in a file dialog: where one told to start nowhere opens.
QString& LastUsedFolder()
{
    static QString folder;
    return folder;
}

// The chosen paths of a file or folder dialog: it opens where the start (or the folder last used) answered
// a look on a worker, and so does what an answerer is asked.
QStringList RunFileDialog(DialogKind kind, FileDialogOptions options)
{
    // A folder dialog keeps an empty start as given; only file dialogs fall back to the folder
    // last used.
    if (options.start.isEmpty() && kind != DialogKind::Folder)
        options.start = LastUsedFolder();
    // The request carries the checked start, so an answerer is told where the real dialog would
    // open.
    options.start = CheckedDialogStart(options.start);
    DialogRequest request;
    request.kind = kind;
    request.caption = options.caption;
    request.buttons = QMessageBox::Ok | QMessageBox::Cancel;
    request.value = options.start;
    request.filter = options.filter;
    request.defaultExtension = options.defaultExtension;
    request.multiSelect = options.multiSelect;
    request.promptOverwrite = options.promptOverwrite;
    // The lambda runs only when no answerer is installed or the answerer's ShowsReal returns true.
    const DialogAnswer answer = RunDialog(request, [&] {
        TFileDialog dialog(kind, options, Owner());
        PrepareBox(dialog);
        // An accepted dialog that chose nothing counts as cancelled, so the real dialog gives Ok
        // only with at least one path.
        if (dialog.exec() != QDialog::Accepted || dialog.SelectedPaths().isEmpty())
            return DialogAnswer{};
        return Accepted(dialog.SelectedPaths());
    });
    if (answer.button != QMessageBox::Ok)
        return {};
    // Only the first path's folder is kept, and folder choices leave it alone: choosing
    // "/data/logs/a.txt" makes "/data/logs" the next start. An answerer's Ok with no values keeps
    // the old one.
    if (kind != DialogKind::Folder && !answer.values.isEmpty())
        LastUsedFolder() = QFileInfo(answer.values.first()).path();
    return answer.values;
}

} // namespace

DialogAnswerer* InstallDialogAnswerer(DialogAnswerer* answerer)
{
    // A plain swap; nothing is deleted, the caller keeps ownership of both answerers.
    DialogAnswerer* previous = installedAnswerer;
    installedAnswerer = answerer;
    return previous;
}

DialogAnswer RunDialog(const DialogRequest& request, const std::function<DialogAnswer()>& showReal)
{
    // With an answerer whose ShowsReal is true, the real dialog shows even on the offscreen
    // platform, since the fatal check below needs no answerer at all.
    if (installedAnswerer != nullptr && !installedAnswerer->ShowsReal(request))
        return installedAnswerer->Answer(request);
    // Nobody could ever answer a modal window on the offscreen platform (tests): fail loudly
    // instead of hanging.
    if (installedAnswerer == nullptr && QGuiApplication::platformName() == QLatin1String("offscreen"))
        qFatal("Dialog \"%s\" (\"%s\") shown with no answerer installed", qUtf8Printable(request.caption),
               qUtf8Printable(request.text));
    return showReal();
}

QMessageBox::StandardButton MessageBox(const QString& caption, const QString& text, QMessageBox::Icon icon,
                                       QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton)
{
    DialogRequest request;
    request.kind = DialogKind::MessageBox;
    request.caption = caption;
    request.text = text;
    request.icon = icon;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    const DialogAnswer answer = RunDialog(request, [&] {
        QMessageBox box(icon, caption, text, buttons, Owner());
        PrepareBox(box);
        if (defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(defaultButton);
        // exec returns the pressed button's value, which is cast back to the button type.
        return DialogAnswer{static_cast<QMessageBox::StandardButton>(box.exec()), {}};
    });
    return answer.button;
}

void ShowMessage(const QString& text)
{
    // The defaults of MessageBox give no icon and a single Ok button.
    MessageBox(QGuiApplication::applicationDisplayName(), text);
}

bool AskYesNo(const QString& caption, const QString& text, QMessageBox::StandardButton defaultButton)
{
    // Any answer but Yes, including No from an answerer, gives false.
    return MessageBox(caption, text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                      defaultButton) == QMessageBox::Yes;
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    DialogRequest request;
    request.kind = DialogKind::Input;
    request.caption = caption;
    request.text = prompt;
    request.buttons = QMessageBox::Ok | QMessageBox::Cancel;
    request.defaultButton = QMessageBox::Ok;
    request.value = value;
    const DialogAnswer answer = RunDialog(request, [&] {
        QInputDialog dialog(Owner());
        PrepareBox(dialog);
        dialog.setWindowTitle(caption);
        dialog.setLabelText(prompt);
        dialog.setTextValue(value);
        if (dialog.exec() != QDialog::Accepted)
            return DialogAnswer{};
        return Accepted({dialog.textValue()});
    });
    // value is left as it was unless Ok came back; value(0) gives an empty text when an answerer's
    // Ok has no values.
    if (answer.button != QMessageBox::Ok)
        return false;
    value = answer.values.value(0);
    return true;
}

QStringList OpenFiles(const FileDialogOptions& options)
{
    return RunFileDialog(DialogKind::OpenFile, options);
}

QString SaveFile(const FileDialogOptions& options)
{
    // value(0) gives an empty string when the list is empty, as on cancel.
    return RunFileDialog(DialogKind::SaveFile, options).value(0);
}

QString ChooseFolder(const QString& caption, const QString& initialFolder)
{
    FileDialogOptions options;
    options.caption = caption;
    options.start = initialFolder;
    return RunFileDialog(DialogKind::Folder, options).value(0);
}

DialogAnswer FontAnswer(const QFont& font, TColor color)
{
    // The font as QFont::toString and the colour as a decimal number; ChooseFont and ChooseColor
    // parse these back.
    return {QMessageBox::Ok, {font.toString(), QString::number(color)}};
}

DialogAnswer ColorAnswer(TColor color)
{
    return {QMessageBox::Ok, {QString::number(color)}};
}

bool ChooseFont(QFont& font, TColor& color)
{
    DialogRequest request;
    request.kind = DialogKind::Font;
    request.caption = QStringLiteral("Font");
    request.buttons = QMessageBox::Ok | QMessageBox::Cancel;
    request.font = font;
    request.color = color;
    const DialogAnswer answer = RunDialog(request, [&] {
        TFontColorDialog dialog(font, color, Owner());
        PrepareBox(dialog);
        if (dialog.exec() != QDialog::Accepted)
            return DialogAnswer{};
        return FontAnswer(dialog.ChosenFont(), dialog.ChosenColor());
    });
    QFont chosen;
    bool known = false;
    // known stays false when the colour value is missing or not a number.
    const TColor chosenColor = static_cast<TColor>(answer.values.value(1).toLongLong(&known));
    // font and color change only when the button is Ok, the font text parses and the colour
    // parses; an empty font text fails to parse, so a cancelled answer is refused here as well.
    if (answer.button != QMessageBox::Ok || !chosen.fromString(answer.values.value(0)) || !known)
        return false;
    font = chosen;
    // The colour is passed through ColorToRGB before it is stored.
    color = ColorToRGB(chosenColor);
    return true;
}

bool ChooseColor(TColor& color)
{
    DialogRequest request;
    request.kind = DialogKind::Color;
    request.caption = QStringLiteral("Color");
    request.buttons = QMessageBox::Ok | QMessageBox::Cancel;
    request.color = color;
    const DialogAnswer answer = RunDialog(request, [&] {
        // The static dialog gets no PrepareBox; QColorDialog::getColor returns an invalid colour
        // when cancelled, which becomes the default Cancel answer.
        const QColor chosen = QColorDialog::getColor(ToQColor(color), Owner());
        return chosen.isValid() ? ColorAnswer(FromQColor(chosen)) : DialogAnswer{};
    });
    bool known = false;
    const TColor chosen = static_cast<TColor>(answer.values.value(0).toLongLong(&known));
    if (answer.button != QMessageBox::Ok || !known)
        return false;
    color = ColorToRGB(chosen);
    return true;
}

} // namespace platform
