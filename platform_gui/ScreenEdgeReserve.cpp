/*
 * Keeps the strip a docked bar covers reserved in the window manager's work area.
 * ReserveScreenEdge gives the bar an EdgeReserve child, which watches the bar's show, hide, move
 * and resize events and rewrites the bar window's strut properties after each one. Update works
 * out the area beside the bar on the whole X screen and turns the gap on each side into that
 * side's width. Both the twelve-value partial strut and its four-value prefix are written, then
 * flushed at once.
 */
#include "platform_gui/ScreenEdgeReserve.h"

#include "platform_gui/WorkArea.h"
#include "platform_gui/XAtoms.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform {

namespace {

// Keeps the bar's reservation as the bar is now: where it is shown, its strip; hidden, none.
class EdgeReserve : public QObject {
public:
    // As the bar's child it is deleted with the bar, so the filter never outlives the widget it
    // watches.
    explicit EdgeReserve(QWidget* bar) : QObject(bar), bar_(bar) { bar->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == bar_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
                                event->type() == QEvent::Move || event->type() == QEvent::Resize))
            Update();
        // Returns false so the bar still handles every event itself.
        return false;
    }

private:
    void Update()
    {
        xcb_connection_t* connection = XConnection();
        const QScreen* screen = bar_->screen();
        // Without a connection, a screen or a platform window, nothing is written; a later event
        // writes it.
        if (connection == nullptr || screen == nullptr || !bar_->windowHandle())
            return;
        // Struts are measured from the edges of the whole X screen.
        const QRect root = screen->virtualGeometry();
        // The frame is included, so the reserved strip also covers the bar's window-system frame.
        const QRect bar = bar_->frameGeometry();
        // A hidden bar leaves the whole root beside it, so all four widths come out zero and the
        // reservation is cleared.
        const QRect beside = bar_->isVisible() ? AreaBesideBars(root, {bar}) : root;
        // Struts are unsigned cardinals, so a bar partly off screen gives a negative gap, clamped
        // to zero.
        const auto cardinal = [](int value) { return static_cast<uint32_t>(std::max(value, 0)); };
        // left, right, top, bottom, then the first and last pixel each strip runs along.
        const std::array<uint32_t, 12> strut{cardinal(beside.left() - root.left()),
                                             cardinal(root.right() - beside.right()),
                                             cardinal(beside.top() - root.top()),
                                             cardinal(root.bottom() - beside.bottom()),
                                             cardinal(bar.top()),
                                             cardinal(bar.bottom()),
                                             cardinal(bar.top()),
                                             cardinal(bar.bottom()),
                                             cardinal(bar.left()),
                                             cardinal(bar.right()),
                                             cardinal(bar.left()),
                                             cardinal(bar.right())};
        const auto window = static_cast<xcb_window_t>(bar_->winId());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                            InternAtom(connection, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12,
                            strut.data());
        // Only the first four values, the widths, for managers that read just the older property.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                            InternAtom(connection, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4, strut.data());
        // Sends the requests now instead of leaving them buffered until the next flush.
        xcb_flush(connection);
    }

    QWidget* bar_;
};

} // namespace

void ReserveScreenEdge(QWidget* bar)
{
    new EdgeReserve(bar);
}

} // namespace platform
