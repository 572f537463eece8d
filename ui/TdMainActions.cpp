/*
 * Registers each action under its object name, refusing a second one of that name, and raises on
 * looking up a name never registered.
 */
#include "ui/TdMainActions.h"

#include "platform/Exception.h"

#include <QAction>

void TMainActions::Add(QAction* action) {
  const QString name = action->objectName();
  if (!byName_.emplace(name, action).second) throw Exception(QStringLiteral("Two actions are named %1").arg(name));
}

QAction* TMainActions::operator[](const QString& name) const {
  const auto found = byName_.find(name);
  if (found == byName_.end()) throw Exception(QStringLiteral("There is no action %1").arg(name));
  return found->second;
}
