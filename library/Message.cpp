#include "library/Message.h"

#include "foundation_gui/WindowHelpers.h"
#include "platform/Messages.h"
#include "platform_gui/Color.h"
#include "platform_gui/Font.h"
#include "platform_gui/RaiseWindow.h"
#include "platform_gui/WindowStates.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr platform::TColor Maroon = 0x000080;

} // namespace

TFMessage::TFMessage()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      PMensaje(new QLabel(this))
{
    setObjectName(QStringLiteral("FMessage"));
    platform::RegisterWindow(this, QStringLiteral("TFMessage"));
    setModal(false);
    setFixedSize(360, 38);
    PMensaje->setObjectName(QStringLiteral("PMensaje"));
    PMensaje->setAlignment(Qt::AlignCenter);
    PMensaje->setFrameShape(QFrame::Panel);
    PMensaje->setFrameShadow(QFrame::Raised);
    PMensaje->setFont(platform::MakeQFont(QStringLiteral("Courier New"), -13, platform::fsBold));
    QPalette colours = PMensaje->palette();
    colours.setColor(QPalette::WindowText, platform::ToQColor(Maroon));
    PMensaje->setPalette(colours);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PMensaje);
}

void TFMessage::SetText(const QString& text)
{
    PMensaje->setText(text);
}

QString TFMessage::Text() const
{
    return PMensaje->text();
}

void TFMessage::showEvent(QShowEvent* event)
{
    CentreOnScreen(this);
    QDialog::showEvent(event);
    // Where no window manager keeps it on top, a window shown after it (channel 1 as the start lays the
    // windows out) would cover it: it comes back over each.
    if (!platform::WindowManagerRuns())
        qApp->installEventFilter(this);
}

void TFMessage::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

bool TFMessage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || watched == this || !watched->isWidgetType())
        return false;
    const auto* shown = static_cast<const QWidget*>(watched);
    // A menu, a tip or a box the operator must answer stays over the message.
    const bool above = shown->windowType() == Qt::Popup || shown->windowType() == Qt::ToolTip ||
                       shown->windowFlags().testFlag(Qt::X11BypassWindowManagerHint) || shown->isModal();
    if (shown->isWindow() && !above)
        // Once the window is mapped: it comes on top as it maps.
        QMetaObject::invokeMethod(
            this, [this] { platform::RaiseWindow(this); }, Qt::QueuedConnection);
    return false;
}
