/*
 * Stands in for the program's dialogs so that a main-window test never blocks on a modal window.
 * Each override appends its tag to log and then passes the arguments it was given to the matching
 * std::function member. A test sets the functions it needs before triggering a command. Afterwards
 * it reads log to see which dialogs were asked for and in what order.
 */
#pragma once
// The main window's dialogs as a test scripts them: each call is logged ("edit-todo:new",
// "options", ...) and answered by the matching function, or cancelled when none is set.
#include "core/BTodo.h"
#include "ui/TdMainDialogs.h"

#include <QStringList>

#include <functional>

class FakeMainDialogs : public TMainDialogs {
public:
  std::function<bool(TTdTodo&, bool isNew)> onEditTodo;
  std::function<bool(TTdAppOptions&)> onOptions;
  std::function<bool(TTdAppOptions&)> onFilter;
  std::function<bool(TTdAppOptions&)> onSort;
  std::function<bool(int32_t&, TIdArray&, TIdArray&)> onLookup;
  std::function<int()> onArchive;
  QStringList log;

  bool EditTodo(TTodoAppHandler&, TTdTodo& task, bool isNew, bool editable) override {
    log << QStringLiteral("edit-todo:%1%2").arg(isNew ? "new" : "edit", editable ? "" : ":view");
    return onEditTodo ? onEditTodo(task, isNew) : false;
  }
  bool EditOptions(TTodoAppHandler&, TTdAppOptions& options) override {
    log << QStringLiteral("options");
    return onOptions ? onOptions(options) : false;
  }
  bool EditFilter(TTodoAppHandler&, TTdAppOptions& options) override {
    log << QStringLiteral("filter");
    return onFilter ? onFilter(options) : false;
  }
  bool EditSort(TTdAppOptions& options) override {
    log << QStringLiteral("sort");
    return onSort ? onSort(options) : false;
  }
  bool EditLookupList(LookupEditor::TLookupKind kind, TTodoAppHandler&, int32_t& id, TIdArray& incl, bool,
                      TIdArray& excl) override {
    using LookupEditor::TLookupKind;
    // Any kind other than Category or Resource is logged as "types".
    log << (kind == TLookupKind::Category   ? QStringLiteral("categories")
            : kind == TLookupKind::Resource ? QStringLiteral("resources")
                                            : QStringLiteral("types"));
    return onLookup ? onLookup(id, incl, excl) : false;
  }
  int ViewArchive(const QString& file, TTodoAppHandler&, bool) override {
    log << QStringLiteral("archive:") + file;
    // With no function set, the archive view answers 0 where every other dialog answers false.
    return onArchive ? onArchive() : 0;
  }
  bool RunPrintWizard(TTdAppOptions&, TTodoAppHandler&, TLazyStringTree&, bool&) override {
    log << QStringLiteral("print");
    return false;
  }
  void Backup(TTodoAppHandler&) override { log << QStringLiteral("backup"); }
  void ShowAbout(bool, const QIcon&) override { log << QStringLiteral("about"); }
};
