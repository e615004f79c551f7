#pragma once
// Copies a window's picture to the clipboard, in place of a print-screen of the active window.
class QWidget;
class QPixmap;

namespace runora {

// The window as drawn now, its contents at their present size.
QPixmap window_picture(QWidget* window);
// The clipboard is emptied and receives the window's picture.
void copy_window_picture_to_clipboard(QWidget* window);

}  // namespace runora
