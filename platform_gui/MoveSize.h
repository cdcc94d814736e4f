#pragma once
// The window menu's Move and Size, run by the program itself with or without a window manager, as the
// skinned caption's move is: the arrow keys move the window, or size it by its right and bottom edges,
// a step at a press, and the mouse moves or sizes it as far as it moves. Enter or a click keeps the new
// place; Escape puts the window back. The window holds the keyboard and the mouse meanwhile.
class QWidget;

namespace platform {

enum class MoveSizeKind { Move, Size };

// The pixels an arrow key moves the window, or its edges.
inline constexpr int MoveSizeStep = 8;

// Nothing while one runs on the window, or while it is hidden.
void StartMoveSize(QWidget* window, MoveSizeKind kind);

} // namespace platform
