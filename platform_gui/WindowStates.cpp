#include "platform_gui/WindowStates.h"

#include "platform_gui/WorkArea.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindowStateChangeEvent>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace platform {

namespace {

FakeWindowManager* installed = nullptr;

// A window manager holds the selection WM_S<n> of the screen it manages.
bool AskX()
{
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return true;
    const QByteArray name = "WM_S" + QByteArray::number(x11->display() ? DefaultScreen(x11->display()) : 0);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()),
            nullptr),
        &std::free);
    if (!atom)
        return true;
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    return owner && owner->owner != XCB_NONE;
}

// What the program did to the window in place of a window manager, kept until it is undone: its place
// and size before it was maximised, and whether it hid it as minimised. Whoever restores the window,
// the change of its state gives them back.
class StandIn : public QObject {
public:
    explicit StandIn(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(Name);
        window->installEventFilter(this);
    }
    static constexpr const char* Name = "WindowStateStandIn";

    static StandIn* Of(QWidget* window)
    {
        auto* standIn = window->findChild<StandIn*>(Name, Qt::FindDirectChildrenOnly);
        return standIn ? standIn : new StandIn(window);
    }

    QRect normal;
    bool hidden = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_ || event->type() != QEvent::WindowStateChange)
            return false;
        const Qt::WindowStates now = window_->windowState();
        if (hidden && !(now & Qt::WindowMinimized)) {
            hidden = false;
            window_->show();
        }
        if (normal.isValid() && !(now & (Qt::WindowMaximized | Qt::WindowMinimized)))
            window_->setGeometry(std::exchange(normal, QRect()));
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

void MaximizeWindow(QWidget* window)
{
    if (WindowManagerRuns()) {
        window->showMaximized();
        return;
    }
    StandIn* standIn = StandIn::Of(window);
    if (!window->isMaximized())
        standIn->normal = window->geometry();
    // The place first: a window's own move or resize would end its maximised state. The work area
    // leaves out the windows bar, which a bare X server knows nothing of.
    window->setGeometry(WorkAreaFor(window->geometry()));
    window->showMaximized();
}

void MinimizeWindow(QWidget* window)
{
    if (WindowManagerRuns()) {
        window->showMinimized();
        return;
    }
    StandIn* standIn = StandIn::Of(window);
    window->setWindowState(window->windowState() | Qt::WindowMinimized);
    standIn->hidden = true;
    window->hide();
}

bool WindowManagerRuns()
{
    return installed != nullptr ? installed->runs : AskX();
}

FakeWindowManager::FakeWindowManager(bool runs) : runs(runs), previous_(installed)
{
    installed = this;
}

FakeWindowManager::~FakeWindowManager()
{
    installed = previous_;
}

} // namespace platform
