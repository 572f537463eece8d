/*
 * Tests the to-do store in memory: deleting and undoing tasks, moving closed tasks into an archive
 * file, building the archive list, renumbering lookup values after one is deleted, and counting
 * tasks with or without templates. Most stores use a path in a folder that is never written, so
 * nothing touches disk. Tests that save or load use a temporary folder, in which the store derives
 * the archive's file name from the task file. The helpers add numbered tasks and read the titles
 * back in list order.
 */
#include "TodoTestSupport.h"

#include "platform/Exception.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Gives each task the id LastId + 1 and moves LastId on, so tasks added one after another get ids
// 1, 2, 3 and so on.
TTdTodo* AddTask(TTdTodoHandler& store, const QString& title, int32_t status = tsOpen) {
  TTdTodo* t = store.AddTodo();
  t->ID = ++store.LastId;
  t->Title = title;
  t->Status = status;
  return t;
}

QStringList Titles(const TTdTodoHandler& store) {
  QStringList titles;
  for (const auto& t : store.Todos()) titles << t->Title;
  return titles;
}

}  // namespace

// Eleven tasks are deleted from the front, so task "1" goes first. The ring holds ten, so "1"
// drops out and undo gives back "11" down to "2".
TEST(TodoStore, UndoRingKeepsTheLastTenNewestFirst) {
  TTdTodoHandler store("/x/todo.tbl");
  for (int i = 1; i <= 11; ++i) AddTask(store, QString::number(i));
  for (int i = 0; i < 11; ++i) store.Delete(store.GetTodo(0));
  EXPECT_EQ(store.TaskCount(), 0);
  EXPECT_EQ(store.UndoCount(), 10);
  // Clearing the flag here means the later Modified check shows that undoing alone marks the store
  // changed.
  store.SetModified(false);

  QStringList undone;
  QList<int> ids;
  while (store.UndoCount() > 0) {
    EXPECT_EQ(store.UndoTitle(), QString::number(11 - undone.size()));
    TTdTodo* t = store.Undo();
    undone << t->Title;
    ids << t->ID;
  }
  EXPECT_EQ(undone, QStringList({"11", "10", "9", "8", "7", "6", "5", "4", "3", "2"}));
  EXPECT_EQ(ids, QList<int>({11, 10, 9, 8, 7, 6, 5, 4, 3, 2})) << "undone tasks keep their ids";
  EXPECT_TRUE(store.Modified());
  EXPECT_EQ(store.Undo(), nullptr);
  EXPECT_EQ(store.UndoTitle(), QString());
  // Undo puts tasks back with their old ids and leaves LastId alone, so new ids never clash with
  // restored ones.
  EXPECT_EQ(store.LastId, 11);
  EXPECT_EQ(AddTask(store, "new")->ID, 12) << "the next new task still gets LastId + 1";
}

TEST(TodoStore, UndoRestoresEveryField) {
  TTdTodoHandler store("/x/todo.tbl");
  TTdTodo* t = store.AddTodo();
  FillEveryField(*t, true);
  const TTdTodo copy = *t;
  store.Delete(t);
  ExpectSameTask(*store.Undo(), copy);
}

// tsOK and tsCancelled count as closed here, and tsOpen and tsWaiting stay. Tasks a, c and e move.
// The archive keeps "old" first, then takes the closed tasks from the end of the list backwards:
// e, c, a. So GetTodo(1) is e, whose id is 5.
TEST(TodoStore, ArchiveMovesClosedTasksLastFirst) {
  TempDir dir;
  const QString todo = dir.File("todo.tbl");
  {
    TTdTodoHandler archive(dir.File("archive.tbl"));
    AddTask(archive, "old", tsOK);
    archive.Save();
  }
  TTdTodoHandler store(todo);
  AddTask(store, "a", tsOK);
  AddTask(store, "b", tsOpen);
  AddTask(store, "c", tsCancelled);
  AddTask(store, "d", tsWaiting);
  AddTask(store, "e", tsOK);
  store.SetModified(false);

  EXPECT_EQ(store.ArchiveClosed(), 3);
  EXPECT_EQ(Titles(store), QStringList({"b", "d"}));
  EXPECT_TRUE(store.Modified());

  TTdTodoHandler archive(store.ArchiveFileName());
  archive.Load();
  EXPECT_EQ(Titles(archive), QStringList({"old", "e", "c", "a"}));
  EXPECT_EQ(archive.GetTodo(1)->ID, 5) << "archived tasks keep their ids";
  // Saving over an existing archive leaves a safety copy with a "~" before the extension.
  EXPECT_TRUE(QFile::exists(dir.File("archive.~tbl")));
}

// The store is marked modified even when no task moves, and no archive file is created for
// nothing.
TEST(TodoStore, ArchiveWithNothingClosedLeavesArchiveAlone) {
  TempDir dir;
  TTdTodoHandler store(dir.File("todo.tbl"));
  AddTask(store, "a", tsOpen);
  store.SetModified(false);
  EXPECT_EQ(store.ArchiveClosed(), 0);
  EXPECT_TRUE(store.Modified());
  EXPECT_FALSE(QFile::exists(dir.File("archive.tbl")));
}

// The save error reaches the caller, and the in-memory store keeps its tasks and its unmodified
// state. Closed tasks are therefore never dropped unless the archive took them.
TEST(TodoStore, FailedArchiveLosesNothing) {
  TempDir dir;
  {
    TTdTodoHandler archive(dir.File("archive.tbl"));
    AddTask(archive, "old", tsOK);
    archive.Save();
  }
  TTdTodoHandler store(dir.File("todo.tbl"));
  AddTask(store, "a", tsOK);
  AddTask(store, "b", tsOpen);
  store.SetModified(false);
  // A folder in the way of the archive's safety copy makes its save fail.
  ASSERT_TRUE(QDir(dir.Path()).mkpath("archive.~tbl/x"));
  EXPECT_THROW(store.ArchiveClosed(), EWriteError);
  EXPECT_EQ(Titles(store), QStringList({"a", "b"}));
  EXPECT_FALSE(store.Modified());
  TTdTodoHandler archive(dir.File("archive.tbl"));
  archive.Load();
  EXPECT_EQ(Titles(archive), QStringList({"old"}));
}

// Entries run newest completion first. Under the pinned formats each reads "status:
// day.month.year-title", with no time even when one was set. The object points back to the task
// itself.
TEST(TodoStore, ArchiveListNewestFirstWithTasks) {
  FormatPin formats;
  TTdTodoHandler archive("/x/archive.tbl");
  TTdTodo* bank = AddTask(archive, "Call the bank", tsOK);
  bank->Completed = DateTime::EncodeDateTime(2004, 5, 3, 14, 0);
  TTdTodo* trip = AddTask(archive, "Trip", tsCancelled);
  trip->Completed = DateTime::EncodeDate(2004, 6, 1);
  TTodoStringList list;
  archive.FillArchiveList(list);
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].text, "Cancelled: 01.06.2004-Trip");
  EXPECT_EQ(list[0].object, trip);
  EXPECT_EQ(list[1].text, "OK: 03.05.2004-Call the bank");
  EXPECT_EQ(list[1].object, bank);
}

// The three renumber methods are looped through pointers to member. Renumbering value 5, which no
// task holds, changes nothing. Removing value 2 turns 2 into 0 and moves every higher value down
// one: {0,1,2,3,4} becomes {0,1,0,2,3}.
TEST(TodoStore, RenumberAfterLookupDeletion) {
  struct Case {
    void (TTdTodoHandler::*renumber)(int32_t);
    int32_t TTdTodo::*field;
  };
  const Case cases[] = {{&TTdTodoHandler::RenumberCategory, &TTdTodo::Category},
                        {&TTdTodoHandler::RenumberResource, &TTdTodo::Resource},
                        {&TTdTodoHandler::RenumberType, &TTdTodo::Type}};
  for (const Case& c : cases) {
    TTdTodoHandler store("/x/todo.tbl");
    for (int32_t v : {0, 1, 2, 3, 4}) store.AddTodo()->*c.field = v;
    store.SetModified(false);
    (store.*c.renumber)(5);
    EXPECT_FALSE(store.Modified()) << "nothing changed";
    (store.*c.renumber)(2);
    EXPECT_TRUE(store.Modified());
    QList<int> values;
    for (const auto& t : store.Todos()) values << (*t).*c.field;
    EXPECT_EQ(values, QList<int>({0, 1, 0, 2, 3}));
  }
}

// The clock is pinned at 17:00 on 3 May, so a due date of 4 May falls in day group 1 and week
// group 0. The bool argument decides whether templates count: 2 with the template, 1 without. The
// closed "done" task never counts in a group.
TEST(TodoStore, CountsHonourTemplates) {
  ClockPin clock(DateTime::EncodeDateTime(2004, 5, 3, 17, 0));
  TTdTodoHandler store("/x/todo.tbl");
  TTdTodo* open = AddTask(store, "open", tsOpen);
  open->Due = DateTime::EncodeDate(2004, 5, 4);
  open->Category = 2;
  TTdTodo* templ = AddTask(store, "template", tsOpen);
  templ->Due = DateTime::EncodeDate(2004, 5, 4);
  templ->Category = 2;
  templ->SetIsTemplate(true);
  TTdTodo* done = AddTask(store, "done", tsOK);
  done->Due = DateTime::EncodeDate(2004, 5, 4);
  EXPECT_EQ(store.CountByStatus(tsOpen, false), 1);
  EXPECT_EQ(store.CountByStatus(tsOpen, true), 2);
  EXPECT_EQ(store.CountByCategory(2, true), 2);
  EXPECT_EQ(store.CountOpenInDayGroup(1, true), 2) << "closed tasks are not in groups";
  EXPECT_EQ(store.CountOpenInDayGroup(1, false), 1);
  EXPECT_EQ(store.CountOpenInWeekGroup(0, true), 2);
  EXPECT_EQ(store.ClosedCount(), 1);
  EXPECT_TRUE(store.HasOK());
  EXPECT_FALSE(store.HasCancelled());
}

// CountPerValue returns size counters, one per value 0 to size-1, and skips 7 and -1. Priority 2
// is held by two open tasks, one closed task and one template, so every task gives 4. Open tasks
// without templates give 2. A size of 3 also leaves out value 4.
TEST(TodoStore, CountPerValueTakesTheScopeAndIgnoresValuesOutsideTheRange) {
  TTdTodoHandler store("/x/todo.tbl");
  for (int32_t priority : {0, 2, 2, 4, 7, -1}) AddTask(store, "open")->Priority = priority;
  AddTask(store, "done", tsOK)->Priority = 2;
  TTdTodo* templ = AddTask(store, "template");
  templ->Priority = 2;
  templ->SetIsTemplate(true);
  const auto priority = [](const TTdTodo& t) { return t.Priority; };
  struct Case {
    const char* name;
    TTdTodoHandler::TCountScope scope;
    int size;
    std::vector<int> want;
  };
  const Case cases[] = {
      {"every task", {true, false}, 5, {1, 0, 4, 0, 1}},
      {"without templates", {false, false}, 5, {1, 0, 3, 0, 1}},
      {"open ones only", {true, true}, 5, {1, 0, 3, 0, 1}},
      {"open ones without templates", {false, true}, 3, {1, 0, 2}},
      {"no values", {true, false}, 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(store.CountPerValue(c.size, c.scope, priority), c.want) << c.name;
}
