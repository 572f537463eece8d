/*
 * Forwards a help context number to AppContext's handler, and binds F1 in one window to a
 * callback; an empty handler does nothing.
 */
#include "platform/HelpRequest.h"

#include "platform/AppContext.h"

#include <QKeySequence>
#include <QShortcut>

void ShowHelpContext(int context) {
  const std::function<void(int)>& help = AppContext().Help;
  if (help) help(context);
}

void InstallHelpKey(QObject* window, std::function<void()> help) {
  auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
  key->setObjectName(QStringLiteral("HelpKey"));
  key->setContext(Qt::WindowShortcut);
  // With the key as context object, the connection and its copy of help end when the key is
  // deleted.
  QObject::connect(key, &QShortcut::activated, key, [help = std::move(help)] {
    if (help) help();
  });
}
