/*
 * Draws close glyphs on the tabs of a tab widget or page control that carries CloseTag and has its
 * tabs at the top, and acts on clicks on them. WatchCloseGlyphs adds a filter object as a child of
 * the bound control. That object maps each left press to a tab through the same painted rectangles
 * the glyphs are drawn in, sends WM_SKINTABCLOSE to the page control's window, and on an answer of
 * 0 deletes the page. The object name keeps one watcher per control and lets Unwatch find it
 * again.
 */
#include "skin/TabCloseGlyphs.h"

#include "platform/Messages.h"
#include "platform_gui/PageControl.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>

namespace {

// ShowsCloseGlyphs compares this with the page control's Tag property.
constexpr int CloseTag = 7777;

// Only direct children with this name are looked up, so Watch adds a watcher only once and Unwatch
// finds only that watcher.
const QString WatcherName = QStringLiteral("skinTabCloseGlyphs");

// The tab rectangles as painted: top tabs one pixel lower.
QList<QRect> PaintedTabs(QWidget& control)
{
    QList<QRect> tabs;
    if (auto* bar = qobject_cast<QTabBar*>(&control))
        for (int i = 0; i < bar->count(); ++i)
            tabs.append(bar->tabRect(i));
    else if (auto* pages = qobject_cast<platform::TPageControl*>(&control))
        tabs = pages->TabRects();
    // This matches PaintTab's one-pixel drop of top tabs, so the hit box lies where the glyph is
    // drawn; glyphs show only with tabs at the top.
    for (QRect& tab : tabs)
        tab.translate(0, 1);
    return tabs;
}

// The page control a tab bar or page control stands for.
QWidget* PageControlOf(QWidget& control)
{
    // For a tab bar the result is its parent, or null when that parent is not a QTabWidget.
    if (qobject_cast<QTabBar*>(&control))
        return qobject_cast<QTabWidget*>(control.parentWidget());
    return qobject_cast<platform::TPageControl*>(&control);
}

class TCloseGlyphClicks final : public QObject {
public:
    // Parenting the watcher to the control deletes it with the control.
    explicit TCloseGlyphClicks(QWidget& control) : QObject(&control), control_(control)
    {
        setObjectName(WatcherName);
        control.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton)
            return false;
        const QList<QRect> tabs = PaintedTabs(control_);
        for (int i = 0; i < tabs.size(); ++i)
            if (CloseGlyphBox(tabs[i]).contains(press->position().toPoint())) {
                Close(i);
                // Consuming the press keeps the tab bar from also switching to the clicked tab.
                return true;
            }
        return false;
    }

private:
    void Close(int index)
    {
        QWidget* pages = PageControlOf(control_);
        if (!pages)
            return;
        // The message is sent, so the window answers before anything is freed; any answer other
        // than 0 keeps the page.
        const platform::LParam answer = platform::SendMessage(
            pages->window(), WM_SKINTABCLOSE, reinterpret_cast<platform::WParam>(pages), index);
        if (answer != 0)
            return;
        // Deleting the page widget takes its tab out of the control.
        if (auto* tabs = qobject_cast<QTabWidget*>(pages))
            delete tabs->widget(index);
        else if (auto* own = qobject_cast<platform::TPageControl*>(pages))
            delete own->Page(index);
    }

    QWidget& control_;
};

} // namespace

bool ShowsCloseGlyphs(const QWidget& control)
{
    QWidget* pages = PageControlOf(const_cast<QWidget&>(control));
    if (!pages || pages->property("Tag").toInt() != CloseTag)
        return false;
    if (const auto* tabs = qobject_cast<const QTabWidget*>(pages))
        return tabs->tabPosition() == QTabWidget::North;
    // A non-null result that is not a QTabWidget can only be a TPageControl here, because
    // PageControlOf returns nothing else.
    return static_cast<const platform::TPageControl*>(pages)->TabPosition() == platform::TTabPosition::tpTop;
}

QRect CloseGlyphBox(const QRect& tab)
{
    // left + width lies one past QRect::right(). For a tab at left 0 with width 80, right is 80
    // and the box spans x 72 to 77, 6 pixels square.
    const int right = tab.left() + tab.width();
    return QRect(QPoint(right - 8, tab.top() + 2), QPoint(right - 3, tab.top() + 7));
}

void DrawCloseGlyph(QPainter& painter, const QRect& tab)
{
    const QRect box = CloseGlyphBox(tab);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // Shrinking the rectangle by one keeps the outline inside the same 6 by 6 pixels that the
    // diagonals and the hit test cover.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.bottomLeft(), box.topRight());
    painter.restore();
}

void WatchCloseGlyphs(QWidget& control)
{
    // A control that shows no glyphs gets no watcher; a second call on a watched control adds
    // nothing.
    if (ShowsCloseGlyphs(control) && !control.findChild<QObject*>(WatcherName, Qt::FindDirectChildrenOnly))
        new TCloseGlyphClicks(control);
}

void UnwatchCloseGlyphs(QWidget& control)
{
    // Found by its name: the watcher carries no meta-object of its own.
    delete control.findChild<QObject*>(WatcherName, Qt::FindDirectChildrenOnly);
}
