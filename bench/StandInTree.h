#pragma once
// What a plain Qt program over our store does, the peer our start is compared with: the
// same files loaded, the rows our window shows (the same filter) sorted as our window
// sorts them (the options' keys; titles by QCollator sort keys, made once per title), one
// QTreeWidgetItem per row with the texts of the columns our window shows, columns sized
// to their contents as QHeaderView does it, at the window's size from the settings.
#include "core/BCat.h"
#include "core/BRes.h"
#include "core/BTodo.h"
#include "core/BType.h"
#include "core/TdOption.h"
#include "ui/TaskCellTexts.h"
#include "ui/TaskFilter.h"
#include "ui/TdTaskTree.h"

#include <QCollator>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

struct StandIn {
  TTdAppOptionsHandler options;
  TTdCategoryHandler categories;
  TTdResourceHandler resources;
  TTdTypeHandler types;
  TTdTodoHandler todos;
  std::unique_ptr<QTreeWidget> tree;

  explicit StandIn(const QString& folder)
      : options(folder + QStringLiteral("pendra.ini")),
        categories(folder + QStringLiteral("cat.tbl")),
        resources(folder + QStringLiteral("res.tbl")),
        types(folder + QStringLiteral("type.tbl")),
        todos(folder + QStringLiteral("todo.tbl")) {
    options.ReadOptions();
    categories.Load();
    resources.Load();
    types.Load();
    todos.Load();
  }
};

inline int Sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

inline std::vector<const TTdTodo*> StandInOrder(const StandIn& s, const TTaskViewContext& context) {
  const TTdAppOptions& o = s.options.Options();
  const TDateTime today = DateTime::DateOf(context.Now);
  std::vector<const TTdTodo*> rows;
  for (const auto& task : s.todos.Todos())
    if (IsTaskVisible(*task, o, TTabFilter{}, today)) rows.push_back(task.get());
  if (o.SortElement1 == 255) return rows;
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::unordered_map<const TTdTodo*, size_t> at;
  std::vector<QCollatorSortKey> titleKeys;
  titleKeys.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    at.emplace(rows[i], i);
    titleKeys.push_back(collator.sortKey(rows[i]->Title));
  }
  const auto compareBy = [&](int column, const TTdTodo& a, const TTdTodo& b) {
    switch (column) {
      case tcTitle: return titleKeys[at[&a]].compare(titleKeys[at[&b]]);
      case tcCategory:
      case tcResource:
      case tcType: return collator.compare(TaskCellText(a, column, context), TaskCellText(b, column, context));
      case tcCreated: return Sign(a.Created - b.Created);
      case tcCompleted: return Sign(a.Completed - b.Completed);
      case tcDue:
        if (a.IsTemplate() || b.IsTemplate()) return int(b.IsTemplate()) - int(a.IsTemplate());
        return Sign(a.Due - b.Due);
      case tcPriority: return a.Priority - b.Priority;
      case tcStatus: return a.Status - b.Status;
      case tcID: return a.ID < b.ID ? -1 : 1;
      default: return 0;
    }
  };
  const auto compare = [&](const TTdTodo* a, const TTdTodo* b) {
    int result = 0;
    for (int column : {o.SortElement1, o.SortElement2, o.SortElement3})
      if (result == 0 && column != 255) result = compareBy(column, *a, *b);
    return o.SortAsc1 ? result < 0 : result > 0;
  };
  std::stable_sort(rows.begin(), rows.end(), compare);
  return rows;
}


// Loads the folder's files and fills the tree (not yet shown).
inline std::unique_ptr<StandIn> BuildStandIn(const QString& folder) {
  auto s = std::make_unique<StandIn>(folder);
  const TTdAppOptions& o = s->options.Options();
  TTaskViewContext context;
  context.Options = &o;
  context.Categories = &s->categories;
  context.Resources = &s->resources;
  context.Types = &s->types;
  context.Now = DateTime::Now();
  std::vector<int> columns;
  QStringList captions;
  for (int k = 0; k < kColumnCount; ++k)
    if (ColumnShown(k, o)) {
      columns.push_back(k);
      captions << ColumnHeaderCaption(k, o);
    }
  s->tree = std::make_unique<QTreeWidget>();
  QTreeWidget& tree = *s->tree;
  tree.setRootIsDecorated(false);
  tree.setUniformRowHeights(true);
  tree.setColumnCount(static_cast<int>(columns.size()));
  tree.setHeaderLabels(captions);
  QList<QTreeWidgetItem*> items;
  const std::vector<const TTdTodo*> rows = StandInOrder(*s, context);
  items.reserve(static_cast<qsizetype>(rows.size()));
  for (const TTdTodo* task : rows) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(columns.size()));
    for (int k : columns) texts << TaskCellText(*task, k, context);
    items << new QTreeWidgetItem(texts);
  }
  tree.addTopLevelItems(items);
  for (int c = 0; c < tree.columnCount(); ++c) tree.resizeColumnToContents(c);
  tree.resize(o.Width, o.Height);
  return s;
}

// The tree's column of the titles.
inline int StandInTitleColumn(const StandIn& s) {
  int c = 0;
  for (int k = 0; k < tcTitle; ++k) c += ColumnShown(k, s.options.Options());
  return c;
}
