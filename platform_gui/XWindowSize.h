#pragma once
// Asks the window system for a top-level window's size alone. The toolkit sends its idea of the window's
// position with every size, and until the window system has answered a move that position may be
// reckoned without the frame a window manager has just put on: the window would shift by the frame.
#include <QSize>

class QWidget;

namespace platform {

// The window's client gets the size, which the caller keeps within the window's size limits (the
// request passes the toolkit by); its corner stays where the window system has it. Without an X server
// (another platform) the toolkit resizes it.
void ResizeInPlace(QWidget* window, const QSize& size);

} // namespace platform
