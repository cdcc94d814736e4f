#include "foundation_gui/OwnColours.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace {

constexpr const char* OwnBackgroundName = "OwnBackground";

// Fills the window before each of its paints: a filter, so the window's own
// painting and a window skinner's frame around it go on as they were.
class OwnBackground : public QObject {
public:
    OwnBackground(QWidget* window, const QColor& colour) : QObject(window), colour_(colour)
    {
        setObjectName(OwnBackgroundName);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QPainter(static_cast<QWidget*>(watched))
                .fillRect(static_cast<QPaintEvent*>(event)->rect(), colour_);
        return false;
    }

private:
    QColor colour_;
};

} // namespace

void PaintOwnBackground(QWidget* window, const QColor& colour)
{
    // The filter fills it: the toolkit's own fill would paint the face a skin
    // gives the window.
    window->setAutoFillBackground(false);
    new OwnBackground(window, colour);
}

bool PaintsOwnBackground(const QWidget* window)
{
    return window->findChild<QObject*>(OwnBackgroundName, Qt::FindDirectChildrenOnly) != nullptr;
}
