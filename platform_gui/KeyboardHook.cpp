/*
 * Hands key events to an installed hook procedure and exports the C functions that procedure calls
 * back. DeliverKey sets a thread-local Ctrl flag that GetKeyState reads during the call.
 * KeyboardHook watches the application's keys from construction and starts an X grab when there is
 * a display. On a grab error it drops the grab, and keys then reach the procedure only through
 * StationKey.
 */
#include "platform_gui/KeyboardHook.h"

#include "platform/HookServices.h"
#include "platform_gui/Application.h"
#include "platform_gui/XKeyGrab.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

#include <atomic>

namespace {

// Thread-local and set only around a DeliverKey call, so GetKeyState answers for the delivery
// running on the same thread.
thread_local bool controlDownNow = false;
std::atomic<int> nextHookCalls{0};

// The virtual-key code of a key the station's windows saw; keys the hook never looks at get 0xFF.
uintptr_t VirtualKey(int key)
{
    // F1 maps to 0x70 and F12 to 0x7B. Letters and digits already share their virtual-key codes
    // with Qt's key values.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return uintptr_t(0x70 + (key - Qt::Key_F1));
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return uintptr_t(key);
    if (key == Qt::Key_Control)
        return VK_CONTROL;
    return 0xFF;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) intptr_t CallNextHookEx(void*, int, uintptr_t, intptr_t)
{
    ++nextHookCalls;
    return 0;
}

__attribute__((visibility("default"))) short GetKeyState(int virtualKey)
{
    // The sign bit (-32768) reports Ctrl as down. Every other key reads as up.
    return virtualKey == VK_CONTROL && controlDownNow ? short(-32768) : short(0);
}

__attribute__((visibility("default"))) void* FindWindow(const char* className, const char*)
{
    return platform::FindWindow(QString::fromLatin1(className));
}

__attribute__((visibility("default"))) int PostMessage(void* window, unsigned msg, uintptr_t wParam,
                                                       intptr_t lParam)
{
    return platform::PostMessage(static_cast<QObject*>(window), msg, wParam, lParam) ? 1 : 0;
}

} // extern "C"

namespace platform {

intptr_t DeliverKey(KeyboardHookProc proc, int code, uintptr_t virtualKey, intptr_t flags, bool controlDown)
{
    controlDownNow = controlDown;
    const intptr_t result = proc(code, virtualKey, flags);
    // Cleared after the call, so a GetKeyState outside any delivery reads Ctrl as up.
    controlDownNow = false;
    return result;
}

int NextHookCalls()
{
    return nextHookCalls;
}

KeyboardHook::KeyboardHook(KeyboardHookProc proc, const QString& displayName) : proc_(proc)
{
    // Watched from the start, with or without a grab; StationKey filters what the grab already
    // covers.
    Application::WatchKeys(this, [this](const QKeyEvent& key) { StationKey(key); });
    if (displayName.isEmpty()) {
        FallBack(QStringLiteral("there is no X display"));
        return;
    }
    // The grab's thread may outlive no one: the hook joins it before it goes.
    QPointer<KeyboardHook> self(this);
    // The error callback may run on the grab's thread, so the fallback is queued to the GUI
    // thread, and the QPointer skips it if the hook is gone by then.
    grab_ = std::make_unique<XKeyGrab>(proc, displayName, [self](const QString& reason) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, reason] {
                if (self)
                    self->FallBack(reason);
            },
            Qt::QueuedConnection);
    });
    if (!grab_->Error().isEmpty())
        FallBack(grab_->Error());
}

KeyboardHook::~KeyboardHook()
{
    Application::StopWatchingKeys(this);
}

void KeyboardHook::FallBack(const QString& reason)
{
    // OnFallBack fires only when a working grab is lost, not when the grab failed at start or was
    // never tried.
    const bool lost = grab_ != nullptr && grab_->Error().isEmpty();
    grab_.reset();
    limitation_ = reason;
    if (lost && OnFallBack)
        OnFallBack(reason);
}

void KeyboardHook::StationKey(const QKeyEvent& key)
{
    const bool release = key.type() == QEvent::KeyRelease;
    if (release && key.isAutoRepeat())
        return;
    const uintptr_t virtualKey = VirtualKey(key.key());
    if (grab_) {
        // Only what the grab would have taken: Ctrl+F12, with Shift or the locks at most.
        if (virtualKey != VK_F12)
            return;
        if (!release && !key.isAutoRepeat()) {
            // Shift and keypad bits are ignored. Ctrl+Shift+F12 counts as grabbed, but
            // Ctrl+Alt+F12 does not.
            const Qt::KeyboardModifiers others = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
            grabbedPress_ = others == Qt::ControlModifier;
        }
        if (!grabbedPress_)
            return;
        grabbedPress_ = !release;
    }
    // A release carries both flags, a repeated press only KeyWasDown, and a first press none.
    const intptr_t flags = release ? KeyReleased | KeyWasDown : key.isAutoRepeat() ? KeyWasDown : 0;
    DeliverKey(proc_, HC_ACTION, virtualKey, flags, key.modifiers().testFlag(Qt::ControlModifier));
}

} // namespace platform
