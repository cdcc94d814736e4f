#include "platform_gui/WindowStack.h"

#include "platform_gui/WorkArea.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <algorithm>
#include <numeric>

namespace platform {

namespace {

// Raising each window in turn, bottom to top, leaves them in that order over every other window.
void RaiseInOrder(const std::vector<QWidget*>& windows)
{
    for (QWidget* window : windows)
        window->raise();
}

} // namespace

StackLayer LayerOf(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen ||
        window->windowFlags().testFlag(Qt::X11BypassWindowManagerHint))
        return StackLayer::Popup;
    if (IsDockedBar(window))
        return StackLayer::Bar;
    if (window->isModal())
        return StackLayer::Box;
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return StackLayer::StayOnTop;
    return StackLayer::Normal;
}

std::vector<int> StackOrder(const std::vector<StackLayer>& layers, int raised)
{
    std::vector<int> order(layers.size());
    std::iota(order.begin(), order.end(), 0);
    if (raised >= 0 && raised < int(order.size()))
        std::rotate(order.begin() + raised, order.begin() + raised + 1, order.end());
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return layers[a] < layers[b]; });
    return order;
}

void RaiseWindow(QWidget* window)
{
    WindowStack::Instance().Raise(window->window());
}

void BringForward(QWidget* window)
{
    window = window->window();
    window->show();
    WindowStack::Instance().Raise(window);
    // A window manager is asked for the focus; on a bare server the window takes it once it is mapped.
    window->activateWindow();
}

void KeepOverStayOnTop(QWidget& box)
{
    // A window manager keeps it so once it is marked; a bare server's stacking takes it as a box.
    if (box.parentWidget() == nullptr)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
}

WindowStack& WindowStack::Instance()
{
    // Owned by the application, so it goes before the windows' display does.
    static QPointer<WindowStack> instance;
    if (instance.isNull())
        instance = new WindowStack;
    return *instance;
}

WindowStack::WindowStack() : QObject(QCoreApplication::instance()), restacker_(RaiseInOrder)
{
    QCoreApplication::instance()->installEventFilter(this);
}

void WindowStack::Raise(QWidget* window)
{
    Lift(window);
    Restack({window});
}

WindowStack::Restacker WindowStack::SetRestacker(Restacker restacker)
{
    return std::exchange(restacker_, std::move(restacker));
}

bool WindowStack::eventFilter(QObject* watched, QEvent* event)
{
    const bool shown = event->type() == QEvent::Show && !event->spontaneous();
    if ((!shown && event->type() != QEvent::WindowActivate) || !watched->isWidgetType() ||
        !static_cast<QWidget*>(watched)->isWindow())
        return false;
    // Once the window is mapped, and once for all the windows a layout shows in one go.
    if (shown_.empty() && activated_.empty())
        QMetaObject::invokeMethod(this, &WindowStack::RestackPending, Qt::QueuedConnection);
    (shown ? shown_ : activated_).emplace_back(static_cast<QWidget*>(watched));
    return false;
}

void WindowStack::RestackPending()
{
    std::vector<QWidget*> from;
    // A window shown comes to the top of its layer, as a new one does on the window system.
    for (const QPointer<QWidget>& window : std::exchange(shown_, {}))
        if (!window.isNull()) {
            Lift(window);
            from.push_back(window);
        }
    // A window manager raises a window it activates in its own layer, over the bar when it is a stay-on-top
    // one: the layers over the window's go over it again.
    for (const QPointer<QWidget>& window : std::exchange(activated_, {})) {
        const auto over = std::find_if(order_.begin(), order_.end(), [&](const QPointer<QWidget>& known) {
            return !window.isNull() && !known.isNull() && LayerOf(known) > LayerOf(window);
        });
        if (over != order_.end())
            from.push_back(*over);
    }
    Restack(from);
}

void WindowStack::Lift(QWidget* window)
{
    std::erase_if(order_, [](const QPointer<QWidget>& known) { return known.isNull(); });
    auto at = std::find(order_.begin(), order_.end(), window);
    if (at == order_.end())
        at = order_.insert(order_.end(), window);
    std::vector<StackLayer> layers;
    for (const QPointer<QWidget>& known : order_)
        layers.push_back(LayerOf(known));
    std::vector<QPointer<QWidget>> stacked;
    for (int i : StackOrder(layers, int(at - order_.begin())))
        stacked.push_back(order_[i]);
    order_ = std::move(stacked);
}

void WindowStack::Restack(const std::vector<QWidget*>& lifted)
{
    // Under the lowest of them everything stands as it did; from it up, each shown window is raised in
    // turn. A window manager keeps its own layers (normal, above) and takes the order within them.
    auto from =
        std::find_first_of(order_.begin(), order_.end(), lifted.begin(), lifted.end(),
                           [](const QPointer<QWidget>& known, QWidget* window) { return known == window; });
    std::vector<QWidget*> raised;
    for (; from != order_.end(); ++from)
        if (!from->isNull() && (*from)->isVisible())
            raised.push_back(*from);
    if (!raised.empty())
        restacker_(raised);
}

} // namespace platform
