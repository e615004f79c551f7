#include "capture/window_picture_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPixmap>
#include <QWidget>

namespace runora {

// Grabs the top-level window holding the widget; a null widget gives an empty pixmap, which is
// still put on the clipboard.
QPixmap window_picture(QWidget* window) {
  if (window == nullptr) return {};
  return window->window()->grab();
}

void copy_window_picture_to_clipboard(QWidget* window) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return;
  const QPixmap picture = window_picture(window);
  clipboard->clear();
  clipboard->setPixmap(picture);
}

}  // namespace runora
