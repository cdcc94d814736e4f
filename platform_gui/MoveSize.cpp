#include "platform_gui/MoveSize.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

constexpr int GrabRetryMs = 20;

// One move or size of one window: a child of it, so it ends with the window at the latest.
class MoveSizeRun : public QObject {
public:
    MoveSizeRun(QWidget* window, MoveSizeKind kind)
        : QObject(window), window_(window), kind_(kind), place_(window->pos()), size_(window->size()),
          pointer_(QCursor::pos())
    {
        setObjectName(Name);
        qApp->installEventFilter(this);
        window->grabKeyboard();
        window->grabMouse(kind == MoveSizeKind::Move ? Qt::SizeAllCursor : Qt::SizeFDiagCursor);
        HoldGrabs();
    }
    ~MoveSizeRun() override
    {
        qApp->removeEventFilter(this);
        ReleaseGrabs();
    }

    static constexpr const char* Name = "MoveSizeRun";

    bool Ended() const { return ended_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (ended_) {
            // Ended by a click: its release is the move's too.
            if (event->type() != QEvent::MouseButtonRelease)
                return false;
            deleteLater();
            return true;
        }
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Every key is the move's: no shortcut of the window takes one meanwhile.
            event->accept();
            return true;
        case QEvent::KeyPress:
            Key(static_cast<QKeyEvent*>(event)->key());
            return true;
        case QEvent::KeyRelease:
            return true;
        case QEvent::MouseMove:
            mouse_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - pointer_;
            Apply();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            End(false);
            return true;
        case QEvent::MouseButtonRelease:
            return true;
        case QEvent::Hide:
            if (watched == window_)
                End(true);
            return false;
        default:
            return false;
        }
    }

private:
    void Key(int key)
    {
        switch (key) {
        case Qt::Key_Left:
            keys_ += QPoint(-MoveSizeStep, 0);
            break;
        case Qt::Key_Right:
            keys_ += QPoint(MoveSizeStep, 0);
            break;
        case Qt::Key_Up:
            keys_ += QPoint(0, -MoveSizeStep);
            break;
        case Qt::Key_Down:
            keys_ += QPoint(0, MoveSizeStep);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            End(true);
            return;
        case Qt::Key_Escape:
            window_->resize(size_);
            window_->move(place_);
            End(true);
            return;
        default:
            return;
        }
        Apply();
    }

    void Apply()
    {
        const QPoint by = keys_ + mouse_;
        if (kind_ == MoveSizeKind::Move) {
            window_->move(place_ + by);
            return;
        }
        const QSize size = (size_ + QSize(by.x(), by.y()))
                               .expandedTo(window_->minimumSize().expandedTo(QSize(1, 1)))
                               .boundedTo(window_->maximumSize());
        window_->resize(size);
        // Past a limit the keys do not pile up: a press the other way sizes at once.
        keys_ += QPoint(size.width() - size_.width(), size.height() - size_.height()) - by;
    }

    // The window system refuses a grab while another client holds the pointer or the keyboard for a
    // moment (the menu this was chosen from, closing): asked again until it is given, while the run lasts.
    void HoldGrabs()
    {
        QWindow* handle = window_ ? window_->window()->windowHandle() : nullptr;
        if (ended_ || handle == nullptr)
            return;
        const bool held = handle->setKeyboardGrabEnabled(true) && handle->setMouseGrabEnabled(true);
        if (!held)
            QTimer::singleShot(GrabRetryMs, this, [this] { HoldGrabs(); });
    }

    // Done: with a key at once; with a click once its release came too.
    void End(bool now)
    {
        ended_ = true;
        ReleaseGrabs();
        if (now)
            deleteLater();
    }

    void ReleaseGrabs()
    {
        if (window_) {
            window_->releaseKeyboard();
            window_->releaseMouse();
        }
    }

    QPointer<QWidget> window_;
    MoveSizeKind kind_;
    QPoint place_;
    QSize size_;
    QPoint pointer_;
    QPoint keys_;
    QPoint mouse_;
    bool ended_ = false;
};

} // namespace

void StartMoveSize(QWidget* window, MoveSizeKind kind)
{
    auto* running = window->findChild<MoveSizeRun*>(MoveSizeRun::Name, Qt::FindDirectChildrenOnly);
    if (running && !running->Ended())
        return;
    delete running;
    if (window->isVisible())
        new MoveSizeRun(window, kind);
}

} // namespace platform
