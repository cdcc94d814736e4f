#include "platform_gui/OpeningPlace.h"

#include "platform_gui/WindowFrame.h"
#include "platform_gui/WorkArea.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

// The height of the first row of controls a window holds under its caption.
constexpr int HeadRow = 24;
// The spacing of the corners a window opening is tried at.
constexpr int OpeningStep = 8;

// The heads of the shown windows other than this one, the docked bars and the menus.
QList<QRect> OtherHeads(const QWidget* window)
{
    QList<QRect> heads;
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible() && !IsDockedBar(other) &&
            other->windowType() != Qt::Popup && other->windowType() != Qt::ToolTip)
            heads.append(HeadOf(other));
    return heads;
}

} // namespace

QRect HeadOf(const QWidget* window)
{
    const QRect outer = OuterRect(window);
    const int caption = window->geometry().top() - outer.top() + PaintedFrame(window).top();
    return QRect(outer.topLeft(), QSize(outer.width(), std::min(outer.height(), caption + HeadRow)));
}

QPoint ClearOfHeads(const QRect& outer, const QRect& area, const QList<QRect>& heads)
{
    const auto clear = [&](const QRect& place) {
        return std::none_of(heads.begin(), heads.end(),
                            [&](const QRect& head) { return head.intersects(place); });
    };
    if (clear(outer))
        return outer.topLeft();
    for (int top = area.top(); top + outer.height() <= area.bottom() + 1; top += OpeningStep)
        for (int left = area.left(); left + outer.width() <= area.right() + 1; left += OpeningStep)
            if (clear(QRect(QPoint(left, top), outer.size())))
                return {left, top};
    return outer.topLeft();
}

void MoveClearOfHeads(QWidget* window)
{
    const QRect outer = OuterRect(window);
    const QPoint corner = ClearOfHeads(outer, WorkAreaFor(outer), OtherHeads(window));
    if (corner != outer.topLeft())
        SetOuterGeometry(window, QRect(corner, outer.size()));
}

} // namespace platform
