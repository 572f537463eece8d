#pragma once
// The main window's actions by name ("acAddTodo"), as the menus, the tool bar, the tray
// menu and the tree's popup menu share them. The window owns the actions (they are its
// children); the registry only finds them.
#include <QString>

#include <map>

class QAction;

class TMainActions {
public:
  // Keeps the action under its object name, which must be new.
  void Add(QAction* action);
  // The action of that name; raises when there is none, so a misspelt name fails at once.
  QAction* operator[](const QString& name) const;
  QAction* operator[](const char* name) const { return (*this)[QString::fromLatin1(name)]; }

private:
  std::map<QString, QAction*> byName_;
};
