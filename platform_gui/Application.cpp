#include "platform_gui/Application.h"

#include "platform/HandOver.h"
#include "platform_gui/Dialogs.h"
#include "platform_gui/WindowStack.h"

#include <QKeyEvent>

namespace platform {

namespace {

const QObject* keyWatcherOwner = nullptr;
Application::KeyWatcher keyWatcher;

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // Before any window shows, so the stacking owner sees each one.
    WindowStack::Instance();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    TakingOver();
    return Guard([&] {
        // A key reaches a window first and its controls after: seen at the window, it counts once.
        const QEvent::Type type = event->type();
        if (keyWatcher && (type == QEvent::KeyPress || type == QEvent::KeyRelease) &&
            receiver->isWindowType())
            keyWatcher(*static_cast<const QKeyEvent*>(event));
        return QApplication::notify(receiver, event);
    });
}

void Application::WatchKeys(const QObject* owner, KeyWatcher watcher)
{
    keyWatcherOwner = owner;
    keyWatcher = std::move(watcher);
}

void Application::StopWatchingKeys(const QObject* owner)
{
    if (keyWatcherOwner != owner)
        return;
    keyWatcherOwner = nullptr;
    keyWatcher = nullptr;
}

void Application::ShowException(const QString& text)
{
    MessageBox(applicationDisplayName(), text, QMessageBox::Critical, QMessageBox::Ok);
}

} // namespace platform
