#pragma once
// The data folders a start is timed on: filled lookup lists, a settings file, and a task
// file of realistic tasks whose titles are realistic (a few words) or numbered ("Task
// 000001"...: many distinct titles of one width, where no measured width can stand for
// another's). Made once per size and kind, kept for the whole run.
#include "RealisticTasks.h"
#include "core/BCat.h"
#include "core/BRes.h"
#include "core/BTodo.h"
#include "core/BType.h"
#include "core/TdOption.h"
#include "platform/AppContext.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <random>

enum class Titles { Realistic, Numbered };

inline const char* TitlesName(Titles titles) { return titles == Titles::Numbered ? "numbered" : "realistic"; }

inline const QStringList kFiles = {"pendra.ini", "cat.tbl", "res.tbl", "type.tbl", "todo.tbl"};

// A data folder of realistic tasks: short titles, notes on half of them, file links on
// some, reminders on some, a few templates; filled lookup lists and a settings file.
struct Fixture {
  QTemporaryDir dir;
  QString folder;
  qint64 bytes = 0;
};

inline Fixture& FixtureFor(int count, Titles titles = Titles::Realistic) {
  static std::map<std::pair<int, Titles>, std::unique_ptr<Fixture>> fixtures;
  auto& f = fixtures[{count, titles}];
  if (f) return *f;
  f = std::make_unique<Fixture>();
  f->folder = f->dir.path() + QStringLiteral("/");
  std::mt19937 rng(42);

  TTdCategoryHandler categories(f->folder + QStringLiteral("cat.tbl"));
  categories.Load();
  for (int i = 0; i < 12; ++i) categories.AddCategory()->Name = Words(rng, 2);
  categories.Save();
  TTdResourceHandler resources(f->folder + QStringLiteral("res.tbl"));
  resources.Load();
  for (int i = 0; i < 8; ++i) resources.AddResource()->Name = Words(rng, 1);
  resources.Save();
  TTdTypeHandler types(f->folder + QStringLiteral("type.tbl"));
  types.Load();
  types.Save();

  TTdTodoHandler todos(f->folder + QStringLiteral("todo.tbl"));
  AddRealisticTasks(todos, count, rng, true);
  if (titles == Titles::Numbered) {
    const int digits = std::max(6, static_cast<int>(QString::number(count).size()));
    for (int i = 0; i < count; ++i)
      todos.GetTodo(i)->Title = QStringLiteral("Task %1").arg(i + 1, digits, 10, QLatin1Char('0'));
  }
  todos.SetModified(true);
  todos.Save();

  const TAppContextScope dataFolder(ContextWith([&](TAppContext& c) { c.DataFolder = f->folder; }));
  TTdAppOptionsHandler options(f->folder + QStringLiteral("pendra.ini"));
  options.ReadOptions();
  options.WriteOptions(-1, -1, 800, 600);
  for (const QString& name : kFiles) f->bytes += QFile(f->folder + name).size();
  return *f;
}

