#include "platform_gui/WindowStates.h"

#include "platform_gui/WorkArea.h"
#include "platform_gui/XAtoms.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>

#include <utility>

namespace platform {

namespace {

FakeWindowManager* installed = nullptr;

// A window manager holds the selection WM_S<n> of the screen it manages; with no X server to ask, the
// platform's own manager is taken to run.
bool AskX()
{
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    const QByteArray name =
        "WM_S" + QByteArray::number(x11 && x11->display() ? DefaultScreen(x11->display()) : 0);
    return SelectionOwned(name).value_or(true);
}

// What the program did to the window in place of a window manager, kept until it is undone: its place
// and size before it was maximised. Whoever restores the window, the change of its state gives them back.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_ || event->type() != QEvent::WindowStateChange)
            return false;
        if (normal.isValid() && !(window_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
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
    // Only hidden: with no manager to take the minimised state off again, the window system would
    // keep it on the window once it shows (by any road), and the window would count as minimised.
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
