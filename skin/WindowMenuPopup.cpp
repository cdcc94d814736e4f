/*
 * Builds the engine's window menu and refills it from a list of items. The entry icons are cut
 * once from the caption glyph strip. Each command is queued onto the window and runs only if the
 * window still exists.
 */
#include "skin/WindowMenuPopup.h"

#include "skin/CaptionGlyphs.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMetaObject>
#include <QPixmap>
#include <QPointer>

#include <array>

namespace {

const std::array<QIcon, 4>& GlyphIcons()
{
    // The lambda runs once; icons 0 to 3 are the 16-pixel squares from the left of the strip.
    static const std::array<QIcon, 4> icons = [] {
        const QImage glyphs = CaptionGlyphs();
        std::array<QIcon, 4> made;
        for (int i = 0; i < 4; ++i)
            made[i] = QIcon(QPixmap::fromImage(glyphs.copy(16 * i, 0, 16, 16)));
        return made;
    }();
    return icons;
}

} // namespace

QMenu* NewWindowMenu(QWidget* window)
{
    auto* menu = new QMenu(window);
    menu->setProperty("Tag", WindowMenuTag);
    return menu;
}

void FillWindowMenu(QMenu& menu, QWidget* window, const std::vector<platform::WindowMenuItem>& items)
{
    menu.clear();
    QPointer<QWidget> target = window;
    for (const platform::WindowMenuItem& entry : items) {
        // An Id of 0 marks a separator, so such an entry gets no action.
        if (entry.Id == 0) {
            menu.addSeparator();
            continue;
        }
        // The shortcut is only shown: the window's own keys run it.
        const QString text = entry.ShortCut.isEmpty() ? entry.Text : entry.Text + u'\t' + entry.ShortCut;
        QAction* action = menu.addAction(text);
        action->setEnabled(entry.Enabled);
        // A glyph index outside 0 to 3, including a negative one, leaves the action without an
        // icon.
        if (entry.Glyph >= 0 && entry.Glyph < static_cast<int>(GlyphIcons().size()))
            action->setIcon(GlyphIcons()[static_cast<std::size_t>(entry.Glyph)]);
        const unsigned id = entry.Id;
        // Posted: the command may end the window, and the menu with it.
        QObject::connect(action, &QAction::triggered, window, [target, id] {
            QMetaObject::invokeMethod(
                target,
                [target, id] {
                    if (target)
                        platform::SysCommand(target, id);
                },
                Qt::QueuedConnection);
        });
    }
}
