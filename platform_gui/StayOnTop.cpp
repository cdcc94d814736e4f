#include "platform_gui/StayOnTop.h"

#include "platform_gui/WindowStates.h"
#include "platform_gui/XAtoms.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QWidget>

#include <cstdlib>
#include <memory>

namespace platform {

namespace {

// A menu, a drop-down list or a tip: the toolkit's own, or the menu library's window no manager handles.
bool IsPopup(const QWidget* window)
{
    return window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip ||
           window->windowFlags().testFlag(Qt::X11BypassWindowManagerHint);
}

bool StaysOnTop(const QWidget* window)
{
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && !IsPopup(window);
}

// The layer a shown window of the program is kept in, from the bottom: 0 any window, 1 stay-on-top, 2 the
// modal box, 3 a menu.
int Layer(const QWidget* window)
{
    if (IsPopup(window))
        return 3;
    if (window == QApplication::activeModalWidget())
        return 2;
    return StaysOnTop(window) ? 1 : 0;
}

class OnTopKeeper : public QObject {
public:
    explicit OnTopKeeper(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() != QEvent::Show && event->type() != QEvent::ZOrderChange) || raising_ ||
            pending_ || !watched->isWidgetType())
            return false;
        const auto* window = static_cast<const QWidget*>(watched);
        if (!window->isWindow() || Layer(window) != 0 || WindowManagerRuns())
            return false;
        // Once the window is mapped: it comes on top as it maps.
        pending_ = true;
        QMetaObject::invokeMethod(
            this, [this] { RaiseLayers(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void RaiseLayers()
    {
        pending_ = false;
        xcb_connection_t* connection = XConnection();
        const xcb_screen_t* screen =
            connection ? xcb_setup_roots_iterator(xcb_get_setup(connection)).data : nullptr;
        if (screen == nullptr)
            return;
        QHash<xcb_window_t, QWidget*> shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->internalWinId() != 0 && Layer(window) > 0)
                shown.insert(static_cast<xcb_window_t>(window->internalWinId()), window);
        if (shown.isEmpty())
            return;
        // The server's stacking, bottom to top: each layer keeps its own order.
        const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr), &std::free);
        if (!tree)
            return;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        raising_ = true;
        for (int layer = 1; layer <= 3; ++layer)
            for (int i = 0; i < count; ++i)
                if (QWidget* window = shown.value(children[i]); window && Layer(window) == layer)
                    window->raise();
        raising_ = false;
    }

    bool pending_ = false;
    bool raising_ = false;
};

} // namespace

void KeepStayOnTopWindowsAbove()
{
    qApp->installEventFilter(new OnTopKeeper(qApp));
}

} // namespace platform
