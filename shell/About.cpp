/*
 * Builds the fixed-size about dialog. Its picture fills the window, and a black band with white
 * release text lies over the picture's top edge. Ctrl+Alt+A opens the author window when one has
 * been set.
 */
#include "shell/About.h"

#include "foundation_gui/WindowHelpers.h"
#include "platform/Messages.h"
#include "platform_gui/Color.h"
#include "platform_gui/WindowMeta.h"
#include "shell/MyAbout.h"
#include "shell/Pictures.h"

#include <QKeyEvent>
#include <QLabel>

namespace {
constexpr platform::TColor AboutColor = 0xC3F8;
constexpr int ReleaseHeight = 20;
} // namespace

bool OpensAuthorWindow(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is masked off, but any other extra modifier, such as Shift, makes the test
    // fail.
    return key == Qt::Key_A && (modifiers & ~Qt::KeypadModifier) == (Qt::ControlModifier | Qt::AltModifier);
}

TFAbout::TFAbout()
    : QDialog(nullptr,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      IAbout(Named(new QLabel(this), "IAbout")), LRelease(Named(new QLabel(this), "LRelease"))
{
    setObjectName(QStringLiteral("FAbout"));
    setWindowTitle(QStringLiteral("About of"));
    platform::RegisterWindow(this, QStringLiteral("TFAbout"));
    // A single border with the window menu only, not a dialog's frame: its caption shows the icon.
    platform::SetWindowMeta(this, {platform::BorderStyle::Single, true, false, false});
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, platform::ToQColor(AboutColor));
    setPalette(palette);
    setAutoFillBackground(true);

    const QPixmap picture = AboutPicture();
    IAbout->setPixmap(picture);
    IAbout->setGeometry(0, 0, picture.width(), picture.height());
    // The window takes exactly the picture's size, so the picture label at 0,0 covers it whole.
    setFixedSize(picture.size());

    LRelease->setText(QStringLiteral("Sonvela 1.5"));
    LRelease->setAlignment(Qt::AlignCenter);
    LRelease->setAutoFillBackground(true);
    QPalette release = LRelease->palette();
    release.setColor(QPalette::Window, Qt::black);
    release.setColor(QPalette::WindowText, Qt::white);
    LRelease->setPalette(release);
    // The band is laid over the top ReleaseHeight rows of the picture, across its full width.
    LRelease->setGeometry(0, 0, picture.width(), ReleaseHeight);
    // Centred on the screen however it is shown: the settings window's menu shows it without waiting.
    CentreWhenShown(this);
}

void TFAbout::ShowModal()
{
    ShowModalWindow(this, LRelease->text());
}

void TFAbout::keyPressEvent(QKeyEvent* event)
{
    // Without an author window, the key goes to the dialog's usual handling.
    if (OpensAuthorWindow(event->key(), event->modifiers()) && FMyAbout) {
        FMyAbout->ShowModal();
        return;
    }
    QDialog::keyPressEvent(event);
}
