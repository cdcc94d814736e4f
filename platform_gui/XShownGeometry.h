#pragma once
// Where the window system shows a top-level window now. The toolkit's geometry takes a move or a size
// the moment the program asks for it, while a window manager answers it later, maybe elsewhere: only the
// server's own answer says the window stands there.
#include <QRect>

#include <optional>

class QWidget;

namespace platform {

// The window's client rectangle on the screen as the X server has it, while the window is mapped and
// shown; nothing while it is not. Without an X server (another platform) the toolkit's geometry is
// what shows.
std::optional<QRect> ShownGeometry(QWidget* window);

} // namespace platform
