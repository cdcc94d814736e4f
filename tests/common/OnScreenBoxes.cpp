#include "OnScreenBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

OnScreenBoxes::OnScreenBoxes(std::function<void(QMessageBox&)> look)
    : look_(std::move(look)), previous_(platform::InstallDialogAnswerer(this))
{
    qApp->installEventFilter(this);
}

OnScreenBoxes::~OnScreenBoxes()
{
    qApp->removeEventFilter(this);
    platform::InstallDialogAnswerer(previous_);
}

platform::DialogAnswer OnScreenBoxes::Answer(const platform::DialogRequest& request)
{
    return previous_ ? previous_->Answer(request) : platform::DialogAnswer{};
}

bool OnScreenBoxes::ShowsReal(const platform::DialogRequest& request) const
{
    return request.kind == platform::DialogKind::MessageBox;
}

bool OnScreenBoxes::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QMessageBox*>(watched);
    // The program's showing, not the window system's mapping of the box.
    if (event->type() != QEvent::Show || event->spontaneous() || !box || box == last_)
        return false;
    // A skin's window skinner may show a box again as it frames it: that box is looked at once.
    last_ = box;
    ++shown_;
    // Once the showing is done and the box runs its own loop.
    QTimer::singleShot(0, box, [this, box = QPointer<QMessageBox>(box)] {
        if (!box)
            return;
        look_(*box);
        if (box && !box->buttons().isEmpty())
            box->buttons().constFirst()->click();
    });
    return false;
}
