// The reminder tick keeps the armed reminders and the open templates between passes and
// counts open instances in one walk. These tests run it beside the plain passes it
// replaced, which look at every task for every template and read the clock per task, on
// twin stores that see the same changes, and expect the same windows, the same tasks and
// the same template dates after every change.
#include "TodoTestSupport.h"

#include "core/TdReminders.h"

#include <QStringList>

#include <cmath>
#include <functional>

using DateTime::EncodeDate;

namespace {

constexpr int32_t kDaily = 0, kWeekly = 1;

// The plain recurrence pass: for each template, a look at every task for an open instance.
bool PlainHasOpenInstance(const TTdTodoList& list, const TTdTodo& tmpl) {
  for (const auto& t : list) {
    if (t.get() != &tmpl && !t->IsClosed() && t->OnlyOneOpen() && t->TemplateId == tmpl.ID) return true;
  }
  return false;
}

int PlainGenerateRecurring(TTdTodoHandler& store) {
  const TDateTime now = DateTime::Now();
  const TDateTime today = DateTime::DateOf(now);
  const TDateTime oldestKept = today - 365;
  TTdTodoList& list = store.Todos();
  const int n = list.TaskCount();
  int count = 0;
  for (int i = 0; i < n; ++i) {
    TTdTodo& tmpl = *list.GetItem(i);
    if (!tmpl.IsTemplate() || tmpl.IsClosed()) continue;
    if (tmpl.OnlyOneOpen() && PlainHasOpenInstance(list, tmpl)) continue;
    bool created = false;
    for (;;) {
      if (created && tmpl.OnlyOneOpen()) break;
      TDateTime next = 0, creationDate = 0;
      if (!tmpl.NextOccurrence(next, creationDate)) break;
      if (DateTime::DateOf(creationDate) > today) break;
      if (DateTime::DateOf(next) < oldestKept) {
        tmpl.RecurLastGenerated = next;
        continue;
      }
      const double reminderOffset =
          tmpl.ReminderActivated() ? std::trunc(std::fabs(tmpl.ReminderDateTime - tmpl.Due)) : 0.0;
      tmpl.RecurLastGenerated = next;
      auto instance = std::make_unique<TTdTodo>(now);
      instance->Assign(tmpl);
      instance->ID = ++store.LastId;
      instance->Created = now;
      instance->SetIsTemplate(false);
      instance->SetFromTemplate(true);
      instance->TemplateId = tmpl.ID;
      instance->Due = next;
      instance->ReminderDateTime = next - reminderOffset;
      list.Append(std::move(instance));
      created = true;
      ++count;
    }
  }
  return count;
}

// The plain reminder pass: every task in list order, the clock read for each.
int PlainCheckReminders(TTdTodoHandler& store, const TShowReminderFunc& show) {
  int shown = 0;
  for (int i = 0; i < store.TaskCount(); ++i) {
    TTdTodo& task = *store.GetTodo(i);
    if (!(task.ReminderActivated() && !task.ReminderAccepted() && DateTime::Now() > task.ReminderDateTime &&
          !task.IsClosed()))
      continue;
    task.SetReminderGiven(true);
    store.SetModified(true);
    ++shown;
    show(store, task, 30);
  }
  return shown;
}

const TDateTime kToday = EncodeDate(2024, 3, 10);

// Templates of both kinds (one with the id of another, one that names itself), their
// instances open and closed, plain tasks, and reminders armed, accepted, closed and not
// yet due, mixed through the list.
void Fill(TTdTodoHandler& store) {
  auto add = [&](const char* title) -> TTdTodo& {
    TTdTodo& t = *store.Todos().Add();
    t.ID = ++store.LastId;
    t.Title = QString::fromLatin1(title);
    t.Status = tsOpen;
    return t;
  };
  auto addTemplate = [&](const char* title, int32_t kind, TDateTime first, bool onlyOne) -> TTdTodo& {
    TTdTodo& t = add(title);
    t.SetIsTemplate(true);
    t.SetOnlyOneOpen(onlyOne);
    t.RecurKind = kind;
    t.RecurInterval = 1;
    t.RecurDayMask = 0x7f;
    t.RecurLeadDays = 1;
    t.RecurFirstDate = first;
    t.RecurLastDate = kToday + 60;
    return t;
  };
  auto addReminder = [&](const char* title, TDateTime at) -> TTdTodo& {
    TTdTodo& t = add(title);
    t.SetReminderActivated(true);
    t.ReminderDateTime = at;
    return t;
  };
  const int32_t water = addTemplate("water", kDaily, kToday - 4 + 0.25, true).ID;
  addReminder("call", kToday - 1);
  addTemplate("report", kWeekly, kToday - 9, false);
  TTdTodo& instance = add("water, open");
  instance.TemplateId = water;
  add("plain");
  addReminder("accepted", kToday - 2).SetReminderAccepted(true);
  TTdTodo& twin = addTemplate("water's twin", kDaily, kToday - 2, true);
  twin.ID = water;  // a damaged file can repeat an id
  TTdTodo& self = addTemplate("names itself", kDaily, kToday - 3, true);
  self.TemplateId = self.ID;
  addReminder("closed", kToday - 3).SetStatus(tsOK);
  addReminder("tonight", kToday + 0.9);
  TTdTodo& done = add("water, done");
  done.TemplateId = water;
  done.SetStatus(tsOK);
  TTdTodo& remindingTemplate = addTemplate("remind me", kDaily, kToday - 1 + 0.5, true);
  remindingTemplate.Due = remindingTemplate.RecurFirstDate;
  remindingTemplate.SetReminderActivated(true);
  remindingTemplate.ReminderDateTime = remindingTemplate.Due - 1;
  addReminder("after the templates", kToday - 0.5);
}

int Find(const TTdTodoHandler& store, const char* title) {
  for (int i = 0; i < store.TaskCount(); ++i)
    if (store.GetTodo(i)->Title == QLatin1String(title)) return i;
  return -1;
}

TTdTodo& Named(TTdTodoHandler& store, const char* title) {
  const int i = Find(store, title);
  EXPECT_GE(i, 0) << title;
  return *store.GetTodo(std::max(i, 0));
}

// One change, made the same way to each twin, and the days the clock moves with it.
struct Change {
  const char* name;
  int days;
  std::function<void(TTdTodoHandler&)> apply;
};
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

void ExpectSameStores(const TTdTodoHandler& tick, const TTdTodoHandler& plain) {
  EXPECT_EQ(tick.LastId, plain.LastId);
  ASSERT_EQ(tick.TaskCount(), plain.TaskCount());
  for (int i = 0; i < tick.TaskCount(); ++i) {
    SCOPED_TRACE(i);
    ExpectSameTask(*tick.GetTodo(i), *plain.GetTodo(i));
  }
}

class ReminderTickTest : public ::testing::TestWithParam<Change> {
protected:
  ClockPin clock{kToday + 0.5};
  TTdTodoHandler tick{"/x/todo.tbl"};
  TTdTodoHandler plain{"/x/todo.tbl"};

  // One tick on each twin: reminders, then templates, as the program runs them.
  void ExpectSameTick(const char* when) {
    SCOPED_TRACE(when);
    QStringList tickShown, plainShown;
    const int tickCount =
        CheckReminders(tick, true, 30, [&](TTdTodoHandler&, TTdTodo& t, int) { tickShown << t.Title; });
    const int plainCount = PlainCheckReminders(plain, [&](TTdTodoHandler&, TTdTodo& t, int) { plainShown << t.Title; });
    EXPECT_EQ(tickCount, plainCount);
    EXPECT_EQ(tickShown, plainShown);
    EXPECT_EQ(tick.GenerateRecurring(), PlainGenerateRecurring(plain));
    ExpectSameStores(tick, plain);
  }
};

}  // namespace

TEST_P(ReminderTickTest, GivesWhatThePlainPassesGive) {
  Fill(tick);
  Fill(plain);
  ExpectSameTick("first tick");
  ExpectSameTick("an idle tick");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    clock.Set(kToday + 0.5 + (round + 1) * GetParam().days);
    GetParam().apply(tick);
    GetParam().apply(plain);
    ExpectSameTick("after the change");
    ExpectSameTick("an idle tick after it");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ReminderTickTest,
    ::testing::Values(
        Change{"NextDay", 1, [](TTdTodoHandler&) {}},
        Change{"NextWeek", 7, [](TTdTodoHandler&) {}},
        Change{"DeleteTheOpenInstance", 0,
               [](TTdTodoHandler& s) {
                 const int i = Find(s, "water, open");
                 if (i >= 0) s.Delete(s.GetTodo(i));
               }},
        Change{"DeleteThenUndo", 0,
               [](TTdTodoHandler& s) {
                 s.Delete(&Named(s, "call"));
                 s.Delete(s.GetTodo(0));  // a template
                 s.Undo();
                 s.Undo();
               }},
        Change{"UndoTheLastDeletes", 0,
               [](TTdTodoHandler& s) {
                 s.Delete(&Named(s, "tonight"));
                 s.Undo();
                 s.Delete(s.GetTodo(s.TaskCount() - 1));
                 s.Undo();
               }},
        Change{"CloseEveryInstance", 0,
               [](TTdTodoHandler& s) {
                 for (int i = 0; i < s.TaskCount(); ++i)
                   if (s.GetTodo(i)->FromTemplate() || s.GetTodo(i)->TemplateId != 0) s.GetTodo(i)->SetStatus(tsOK);
               }},
        Change{"ReopenAndArchive", 0,
               [](TTdTodoHandler& s) {
                 Named(s, "water, done").SetStatus(tsOpen);
                 Named(s, "closed").SetStatus(tsOpen);
                 Named(s, "closed").SetReminderActivated(true);
                 s.Todos().RemoveClosed();
               }},
        Change{"CloseAndReopenTemplates", 1,
               [](TTdTodoHandler& s) {
                 // Closed in the first round, along with a new task the tick sees them
                 // closed by; reopened alone in the second.
                 const bool closing = !Named(s, "report").IsClosed();
                 for (const char* name : {"report", "names itself"})
                   Named(s, name).SetStatus(closing ? tsCancelled : tsWaiting);
                 if (closing) s.AddTodo()->Title = QStringLiteral("while closed");
               }},
        Change{"EditThroughACopy", 0,
               [](TTdTodoHandler& s) {
                 // The editor works on a copy and assigns it back.
                 TTdTodo edited = Named(s, "names itself");
                 edited.SetOnlyOneOpen(!edited.OnlyOneOpen());
                 edited.SetReminderActivated(true);
                 edited.ReminderDateTime = kToday - 5;
                 Named(s, "names itself").Assign(edited);
                 TTdTodo plainTask = Named(s, "plain");
                 plainTask.SetIsTemplate(true);
                 plainTask.RecurFirstDate = kToday - 1;
                 plainTask.RecurLastDate = kToday + 30;
                 Named(s, "plain").Assign(plainTask);
               }},
        Change{"ArmAcceptAndSwitchOff", 0,
               [](TTdTodoHandler& s) {
                 Named(s, "accepted").SetReminderActivated(true);  // forgets that it was accepted
                 Named(s, "call").SetReminderAccepted(true);
                 Named(s, "after the templates").SetReminderActivated(false);
                 Named(s, "plain").SetReminderActivated(true);
                 Named(s, "plain").ReminderDateTime = kToday;
               }},
        Change{"AddTasksAndTemplates", 0,
               [](TTdTodoHandler& s) {
                 TTdTodo& t = *s.AddTodo();
                 t.ID = ++s.LastId;
                 t.Title = QStringLiteral("new reminder");
                 t.SetReminderActivated(true);
                 t.ReminderDateTime = kToday - 0.1;
                 TTdTodo& m = *s.AddTodo();
                 m.ID = ++s.LastId;
                 m.Title = QStringLiteral("new template");
                 m.SetIsTemplate(true);
                 m.RecurFirstDate = kToday - 2;
                 m.RecurLastDate = kToday + 10;
               }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// A reminder window waits for the user, who may change the list meanwhile: the pass goes
// on after the place the shown task held, as a walk by position does.
TEST(ReminderTickWindowTest, ChangesWhileAWindowIsUpAreSeenAsByAWalkByPosition) {
  struct Case {
    const char* name;
    std::function<void(TTdTodoHandler&, TTdTodo& shown)> answer;
  };
  const Case cases[] = {
      {"accept", [](TTdTodoHandler&, TTdTodo& t) { t.SetReminderAccepted(true); }},
      {"delete the next one",
       [](TTdTodoHandler& s, TTdTodo& t) {
         const int i = s.Todos().IndexOf(&t);
         if (i + 1 < s.TaskCount()) s.Delete(s.GetTodo(i + 1));
       }},
      {"delete an earlier one",
       [](TTdTodoHandler& s, TTdTodo& t) {
         if (s.Todos().IndexOf(&t) > 0) s.Delete(s.GetTodo(0));
       }},
      {"delete the shown one", [](TTdTodoHandler& s, TTdTodo& t) { s.Delete(&t); }},
      {"arm the first and the last",
       [](TTdTodoHandler& s, TTdTodo&) {
         s.GetTodo(0)->SetReminderActivated(true);
         s.GetTodo(s.TaskCount() - 1)->SetReminderActivated(true);
       }},
      {"add an armed one",
       [](TTdTodoHandler& s, TTdTodo& t) {
         if (t.Title.size() > 12) return;
         TTdTodo& added = *s.AddTodo();
         added.Title = t.Title + QStringLiteral("+");
         added.SetReminderActivated(true);
         added.ReminderDateTime = kToday;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClockPin clock{kToday + 0.5};
    TTdTodoHandler tick{"/x/todo.tbl"}, plain{"/x/todo.tbl"};
    for (TTdTodoHandler* s : {&tick, &plain}) {
      for (int i = 0; i < 8; ++i) {
        TTdTodo& t = *s->AddTodo();
        t.Title = QStringLiteral("task %1").arg(i);
        t.SetReminderActivated(i % 3 != 2);
        t.ReminderDateTime = kToday - i;
      }
    }
    QStringList tickShown, plainShown;
    CheckReminders(tick, true, 30, [&](TTdTodoHandler& s, TTdTodo& t, int) {
      tickShown << t.Title;
      c.answer(s, t);
    });
    PlainCheckReminders(plain, [&](TTdTodoHandler& s, TTdTodo& t, int) {
      plainShown << t.Title;
      c.answer(s, t);
    });
    EXPECT_EQ(tickShown, plainShown);
    ExpectSameStores(tick, plain);
  }
}

// Between two passes the user closes or reopens a template, arms a reminder or turns a
// task into a template; the next pass sees each change without anything else happening.
TEST(ReminderTickChangeTest, EachChangeAloneReachesTheNextPass) {
  struct Case {
    const char* name;
    std::function<void(TTdTodo&)> before;  // made before the first pass
    std::function<void(TTdTodo&)> change;  // made alone between the passes
    int reminders, instances;              // what the second pass gives
  };
  const Case cases[] = {
      {"reopen a template", [](TTdTodo& t) { t.SetStatus(tsCancelled); }, [](TTdTodo& t) { t.SetStatus(tsOpen); }, 0,
       1},
      {"make a template", [](TTdTodo& t) { t.SetIsTemplate(false); }, [](TTdTodo& t) { t.SetIsTemplate(true); }, 0, 1},
      {"arm a reminder", [](TTdTodo& t) { t.SetIsTemplate(false); },
       [](TTdTodo& t) { t.SetReminderActivated(true); }, 1, 0},
      {"forget an acceptance",
       [](TTdTodo& t) {
         t.SetIsTemplate(false);
         t.SetReminderActivated(true);
         t.SetReminderAccepted(true);
       },
       [](TTdTodo& t) { t.SetReminderActivated(true); }, 1, 0},
      {"reopen a task whose reminder stayed on",
       [](TTdTodo& t) {
         t.SetIsTemplate(false);
         t.SetStatus(tsOK);
         t.SetReminderActivated(true);
       },
       [](TTdTodo& t) { t.SetStatus(tsOpen); }, 1, 0},
      {"assign an edited copy",
       [](TTdTodo& t) { t.SetStatus(tsOK); },
       [](TTdTodo& t) {
         TTdTodo edited = t;
         edited.Status = tsOpen;
         edited.Flags |= tfReminderActivated;
         t.Assign(edited);
       },
       1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClockPin clock{kToday + 0.5};
    TTdTodoHandler store{"/x/todo.tbl"};
    TTdTodo& t = *store.AddTodo();
    t.ID = ++store.LastId;
    t.Status = tsOpen;
    t.SetIsTemplate(true);
    t.SetOnlyOneOpen(false);
    t.RecurFirstDate = kToday;
    t.RecurLastDate = kToday;
    t.ReminderDateTime = kToday;
    c.before(t);
    EXPECT_EQ(CheckReminders(store, true, 30, {}), 0);
    EXPECT_EQ(store.GenerateRecurring(), 0);
    c.change(t);
    EXPECT_EQ(CheckReminders(store, true, 30, {}), c.reminders);
    EXPECT_EQ(store.GenerateRecurring(), c.instances);
  }
}
