#pragma once
// The one owner of the order the program's top-level windows stand in and of the keyboard focus the
// program gives. Bottom to top: the normal windows, the stay-on-top ones, the bar docked at a screen
// edge, the boxes the operator must answer, then menus and tips. At each showing and raise the window
// comes to the top of its layer, and at those and each activation the windows of the layers over it are
// raised over it again: on a bare X server nothing else would stack them, and a window manager keeps
// only two layers (the stay-on-top windows are marked above for it), in which the bar and the boxes would
// go under a window it raises. The focus is asked of the window manager, or set on a bare server.
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QWidget;

namespace platform {

enum class StackLayer { Normal, StayOnTop, Bar, Box, Popup };

StackLayer LayerOf(const QWidget* window);

// The order of windows of these layers, given bottom to top, once the one at `raised` (-1: none) has come
// to the top of its own layer: their indices, bottom to top.
std::vector<int> StackOrder(const std::vector<StackLayer>& layers, int raised);

// Brings the window to the top of its layer, as a window manager does with a window clicked, maximised or
// restored.
void RaiseWindow(QWidget* window);
// Shows the window, brings it to the top of its layer and gives it the keyboard focus: a window the
// operator opens.
void BringForward(QWidget* window);
// A box that belongs to no window stands over the stay-on-top windows: modal, it would otherwise wait
// unseen under one, which it keeps the operator from moving away.
void KeepOverStayOnTop(QWidget& box);

// The program's stacking order. Created with the application, it sees every window shown.
class WindowStack : public QObject {
public:
    // Raises the shown windows in turn, so they stand in this order over the others, bottom to top.
    using Restacker = std::function<void(const std::vector<QWidget*>&)>;

    static WindowStack& Instance();

    void Raise(QWidget* window);
    // The raises go to the restacker (a test's) instead of the window system; the previous one is given
    // back.
    Restacker SetRestacker(Restacker restacker);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowStack();
    // The windows shown since the last restack come to the top of their layers, in turn, and the layers
    // over the windows activated since are raised over them again.
    void RestackPending();
    // The window comes to the top of its layer in the program's order.
    void Lift(QWidget* window);
    // The windows lifted, and every shown window over the lowest of them, are raised in the program's
    // order.
    void Restack(const std::vector<QWidget*>& lifted);

    // Every window seen, bottom to top, as the program last stacked them.
    std::vector<QPointer<QWidget>> order_;
    std::vector<QPointer<QWidget>> shown_;
    std::vector<QPointer<QWidget>> activated_;
    Restacker restacker_;
};

} // namespace platform
