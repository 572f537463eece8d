/*
 * Finds the window a dialog should belong to, and gives an ownerless dialog the stay-on-top hint
 * when another visible window of the program already stays on top.
 */
#include "platform/DialogOwner.h"

#include <QApplication>
#include <QWidget>

QWidget* ActiveDialogOwner() {
  // A plain core application has no widgets, so there is no owner to find.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  QWidget* active = QApplication::activeWindow();
  // A popup or tooltip is only briefly active and would make a poor owner, so it counts as no
  // window.
  if (active == nullptr || active->windowType() == Qt::Popup || active->windowType() == Qt::ToolTip) return nullptr;
  return active;
}

bool AnyWindowStaysOnTop(const QWidget* except) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (window != except && window->isVisible() && window->windowType() != Qt::Popup &&
        window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
      return true;
  }
  return false;
}

void KeepAboveWindowsOnTop(QWidget& dialog) {
  if (dialog.parentWidget() == nullptr && AnyWindowStaysOnTop(&dialog)) dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}
