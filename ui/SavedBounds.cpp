/*
 * Sizes a window to the saved width and height, placing it at the saved corner, or centred when
 * either coordinate is -1.
 */
#include "ui/SavedBounds.h"

#include "core/TdOption.h"
#include "platform/Desktop.h"

#include <QWidget>

void PlaceAtSavedBounds(QWidget& window, const TTdAppOptions& o) {
  window.resize(o.Width, o.Height);
  if (o.Left == -1 || o.Top == -1) {
    const QSize screen = Desktop().ScreenSize();
    window.move((screen.width() - o.Width) / 2, (screen.height() - o.Height) / 2);
  } else {
    window.move(o.Left, o.Top);
  }
}
