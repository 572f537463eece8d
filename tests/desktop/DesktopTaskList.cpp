// Fills a data folder for the desktop tests: desktop_task_list FOLDER COUNT [WORDS
// [CATEGORIES]] writes COUNT tasks (titles of 3 to WORDS words, 7 unless given; a category,
// priority, status and due date each), CATEGORIES categories (5 unless given), and
// settings that print on the "PDF file" printer the columns Title, OK, Category,
// Priority, Due date and Status (image and text), so a long task list is one File ->
// Print -> Preview away.
#include "core/BCat.h"
#include "core/BRes.h"
#include "core/BTodo.h"
#include "core/BType.h"
#include "core/TdOption.h"
#include "platform/AppContext.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bool ok = false;
  const int count = argc >= 3 && argc <= 5 ? QByteArray(argv[2]).toInt(&ok) : 0;
  const int maxWords = argc >= 4 ? QByteArray(argv[3]).toInt() : 7;
  const int categoryCount = argc == 5 ? QByteArray(argv[4]).toInt() : 5;
  if (!ok || count < 0 || maxWords < 3 || categoryCount < 1) {
    std::fprintf(stderr, "usage: desktop_task_list FOLDER COUNT [WORDS [CATEGORIES]]\n");
    return 2;
  }
  const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
  QDir().mkpath(folder);
  const TAppContextScope dataFolder(ContextWith([&](TAppContext& c) { c.DataFolder = folder; }));

  static const char* const kCategories[] = {"Home", "Work", "Finance", "Health", "Garden"};
  TTdCategoryHandler categories(folder + QStringLiteral("cat.tbl"));
  categories.Load();
  for (int i = 0; i < categoryCount; ++i)
    categories.AddCategory()->Name = i < int(std::size(kCategories)) ? QString::fromLatin1(kCategories[i])
                                                                       : QStringLiteral("Category %1").arg(i + 1);
  categories.Save();
  TTdResourceHandler resources(folder + QStringLiteral("res.tbl"));
  resources.Load();
  resources.Save();
  TTdTypeHandler types(folder + QStringLiteral("type.tbl"));
  types.Load();
  types.Save();

  static const char* const kWords[] = {"call", "supplier", "invoice", "meeting", "review", "draft",
                                       "order", "report", "budget", "plan", "team", "printer"};
  TTdTodoHandler todos(folder + QStringLiteral("todo.tbl"));
  const TDateTime today = DateTime::Now();
  for (int i = 0; i < count; ++i) {
    TTdTodo* task = todos.AddTodo();
    task->ID = ++todos.LastId;
    QStringList words;
    for (int w = 0; w < 3 + i % (maxWords - 2); ++w) words << QString::fromLatin1(kWords[(i * 7 + w * 5) % std::size(kWords)]);
    task->Title = QStringLiteral("Task %1 ").arg(i + 1) + words.join(QLatin1Char(' '));
    // Entry 0 of the categories and priority 0 stand for "unknown".
    task->Category = 1 + i % categoryCount;
    task->Priority = 1 + i % 4;
    task->Status = i % 6;
    task->Created = today - i % 300;
    task->Due = today + i % 400 - 100;
  }
  todos.SetModified(true);
  todos.Save();

  TTdAppOptionsHandler options(folder + QStringLiteral("pendra.ini"));
  options.ReadOptions();
  TTdAppOptions& o = options.Options();
  o.PrinterName = QStringLiteral("PDF file");
  o.UseCategory = o.UsePriority = o.UseDTDue = true;
  o.PrintColumn.fill(0);
  const uint8_t columns[] = {14, 5, 4, 18, 10, 20, 21};
  std::copy(std::begin(columns), std::end(columns), o.PrintColumn.begin());
  // The preview shows a page at 100 %, its whole width, in most of the screen's height.
  o.PreviewWindowWidth = 880;
  o.PreviewWindowHeight = 900;
  o.PreviewZoomMode = 1;
  options.WriteOptions(-1, -1, 900, 650);
  std::printf("%d tasks in %s\n", count, qPrintable(folder));
  return 0;
}
