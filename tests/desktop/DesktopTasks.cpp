// Writes the task file a desktop test starts from, and reads back what the program saved.
//
//   desktop_tasks write FILE TASK...   TASK is "TITLE", "remind:TITLE" (a reminder
//                                       that is due, with a beep only), "done:TITLE"
//                                       (a task checked off) or "link:TITLE=LINK"
//                                       (LINK the task's link)
//   desktop_tasks titles FILE          prints each task's title, one a line
//   desktop_tasks reminders FILE       prints each task's title and whether its reminder
//                                       is still active, e.g. "Call Ann active"
//   desktop_tasks states FILE          prints each task's title, status code and priority
//                                       code, e.g. "Call Ann|1|4"
#include "core/BTodo.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

void Print(const QString& line) { std::printf("%s\n", line.toUtf8().constData()); }

int Write(const QString& file, int count, char** tasks) {
  TTdTodoHandler store(file);
  for (int i = 0; i < count; ++i) {
    QString title = QString::fromUtf8(tasks[i]);
    TTdTodo* t = store.AddTodo();
    t->ID = ++store.LastId;
    t->Created = 45000.5;
    if (title.startsWith(QStringLiteral("remind:"))) {
      title = title.mid(7);
      t->SetReminderActivated(true);
      t->ReminderType = 1;
      t->ReminderDateTime = 45000.5;  // long past: due at the first pass
    } else if (title.startsWith(QStringLiteral("done:"))) {
      title = title.mid(5);
      t->SetStatus(tsOK);
    } else if (title.startsWith(QStringLiteral("link:"))) {
      const qsizetype equals = title.indexOf(QLatin1Char('='));
      t->Association = title.mid(equals + 1);
      title = title.mid(5, equals - 5);
    }
    t->Title = title;
  }
  store.SetModified(true);
  store.Save();
  return 0;
}

enum class Shown { Titles, Reminders, States };

int Read(const QString& file, Shown shown) {
  TTdTodoHandler store(file);
  store.Load();
  for (int i = 0; i < store.TaskCount(); ++i) {
    const TTdTodo& t = *store.GetTodo(i);
    switch (shown) {
      case Shown::Titles: Print(t.Title); break;
      case Shown::Reminders:
        Print(t.Title + (t.ReminderActivated() ? QStringLiteral(" active") : QStringLiteral(" off")));
        break;
      case Shown::States: Print(QStringLiteral("%1|%2|%3").arg(t.Title).arg(t.Status).arg(t.Priority)); break;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) return 2;
  const QString file = QString::fromLocal8Bit(argv[2]);
  try {
    if (std::strcmp(argv[1], "write") == 0) return Write(file, argc - 3, argv + 3);
    if (std::strcmp(argv[1], "titles") == 0) return Read(file, Shown::Titles);
    if (std::strcmp(argv[1], "reminders") == 0) return Read(file, Shown::Reminders);
    if (std::strcmp(argv[1], "states") == 0) return Read(file, Shown::States);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 2;
}
