/*
 * Builds and runs each window's menu. AddWindowMenuItem keeps application commands in a named
 * child object of the window, which CommandsOf finds again. WindowMenuItems lists seven standard
 * entries, enabled from the window's state and its WindowMeta, then a separator and the added
 * commands. SysCommand acts on the standard ids directly and hands any other id to the first added
 * command with that id.
 */
#include "platform_gui/WindowMenu.h"

#include "platform/Messages.h"
#include "platform_gui/MoveSize.h"
#include "platform_gui/WindowStack.h"
#include "platform_gui/WindowStates.h"

#include <QObject>
#include <QWidget>

#include <utility>

namespace platform {

namespace {

// The application's commands of one window, a child of it so they go with it.
class AddedCommands : public QObject {
public:
    // The name lets CommandsOf find this object; as the window's child it goes when the window
    // does.
    explicit AddedCommands(QWidget* window) : QObject(window) { setObjectName(Name); }
    static constexpr const char* Name = "WindowMenuCommands";
    struct Command {
        unsigned Id;
        QString Text;
        std::function<void()> Run;
    };
    // Kept in the order added; ids may repeat, and SysCommand runs only the first match that has a
    // function.
    std::vector<Command> Commands;
};

AddedCommands* CommandsOf(const QWidget* window)
{
    // Only direct children, so a child widget's own commands are never taken for this window's.
    return window->findChild<AddedCommands*>(AddedCommands::Name, Qt::FindDirectChildrenOnly);
}

} // namespace

void AddWindowMenuItem(QWidget* window, unsigned id, const QString& text, std::function<void()> command)
{
    AddedCommands* added = CommandsOf(window);
    // Created on the first command added, so a window with no commands has no such object.
    if (!added)
        added = new AddedCommands(window);
    added->Commands.push_back({id, text, std::move(command)});
}

std::vector<WindowMenuItem> WindowMenuItems(const QWidget* window, const WindowMeta& meta)
{
    const bool minimized = window->isMinimized();
    const bool maximized = window->isMaximized();
    // For a minimised window: Restore and Move are enabled, while Size and Minimize are disabled.
    const bool normal = !minimized && !maximized;
    std::vector<WindowMenuItem> items{
        {SC_RESTORE, QStringLiteral("&Restore"), {}, !normal, 0},
        {SC_MOVE, QStringLiteral("&Move"), {}, !maximized, -1},
        {SC_SIZE, QStringLiteral("&Size"), {}, !maximized && !minimized && IsSizeable(meta.Border), -1},
        {SC_MINIMIZE, QStringLiteral("Mi&nimize"), {}, !minimized && meta.MinimizeBox, 2},
        {SC_MAXIMIZE, QStringLiteral("Ma&ximize"), {}, !maximized && meta.MaximizeBox, 1},
        {0, {}, {}, true, -1},
        {SC_CLOSE, QStringLiteral("&Close"), QStringLiteral("Alt+F4"), meta.SystemMenu, 3},
    };
    if (const AddedCommands* added = CommandsOf(window)) {
        // The object exists only after a command was added, so this separator always has commands
        // after it.
        items.push_back({0, {}, {}, true, -1});
        for (const AddedCommands::Command& command : added->Commands)
            items.push_back({command.Id, command.Text, {}, true, -1});
    }
    return items;
}

void SysCommand(QWidget* window, unsigned id)
{
    switch (id) {
    case SC_RESTORE:
        window->showNormal();
        RaiseWindow(window);
        return;
    case SC_MAXIMIZE:
        MaximizeWindow(window);
        RaiseWindow(window);
        return;
    case SC_MINIMIZE:
        MinimizeWindow(window);
        return;
    case SC_CLOSE:
        window->close();
        return;
    case SC_MOVE:
        StartMoveSize(window, MoveSizeKind::Move);
        return;
    case SC_SIZE:
        StartMoveSize(window, MoveSizeKind::Size);
        return;
    default:
        break;
    }
    if (AddedCommands* added = CommandsOf(window))
        for (const AddedCommands::Command& command : added->Commands)
            if (command.Id == id && command.Run) {
                // The push_back may reallocate the vector and invalidate the reference, so the
                // function is copied out before it runs.
                const std::function<void()> run = command.Run; // the command may add to the list
                run();
                return;
            }
}

} // namespace platform
