/*
 * Turns one task into what the print wizard's columns show. PrintColumnText gives the text of a
 * text column by its code, PrintColumnImage gives the image index of a picture column, and
 * PrintRowColor alternates the two background colours of the options. PrintValueSourcesOf gathers
 * the app's category, resource and type handlers and an association-icon lookup. Both value
 * functions read only those sources, and a missing handler yields the no-entry name or image 0.
 * TPrintTaskCursor walks a tree's visible nodes in order, counting rows, and hands out each node's
 * task through its taskOf_ function.
 */
#include "report/TdPrnWizValues.h"

#include "core/BCat.h"
#include "core/BRes.h"
#include "core/BTodo.h"
#include "core/BType.h"
#include "core/TdApp.h"
#include "core/TdOption.h"
#include "platform/FormatSettings.h"
#include "report/TdPrnWizModel.h"
#include "treeview/LazyStringTree.h"

namespace {

// Looks the name up in the handler. With no handler it gives the traits' no-entry name, so the
// column still prints a placeholder.
template <typename Handler>
QString NameOf(const Handler* handler, int32_t id, const char* noEntry) {
  return handler ? handler->NameOf(id) : QString::fromLatin1(noEntry);
}

// An entry's own image, 0 when it has none or the id is outside the list.
template <typename Handler>
int EntryImage(const Handler* handler, int32_t id) {
  if (!handler || id < 0 || id >= handler->Count()) return 0;
  // A negative ImageIndex from the list also becomes 0, the index the picture cells treat as no
  // image.
  const int image = handler->Items().GetItem(id)->ImageIndex;
  return image < 0 ? 0 : image;
}

// 0 stands for "no date".
QString DateOrDash(TDateTime value, bool withTime) {
  // A TDateTime of exactly 0 prints "-" whether or not the time is asked for.
  if (value == 0) return QStringLiteral("-");
  return withTime ? DateTimeText(value) : ShortDateText(value);
}

QString DueText(const TTdTodo& task, bool withTime) {
  // A template task prints TEMPLATE instead of any due date it carries.
  return task.IsTemplate() ? QStringLiteral("TEMPLATE") : DateOrDash(task.Due, withTime);
}

// Fixed notation with one decimal, the locale's decimal separator, no digit grouping.
QString DaySpanText(double days) {
  QLocale locale = FormatSettings().Locale;
  // Example: 1234.56 prints as "1234.6" in an English locale, never as "1,234.6", because grouping
  // is switched off.
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(days, 'f', 1);
}

// Reminder types without an image of their own (0) print no image, like a switched-off
// reminder.
int ReminderPicture(const TTdTodo& task) {
  // A reminder that is switched off gives 0 without looking at its type.
  return task.ReminderActivated() ? ReminderTypeImageIndex(task.ReminderType, 0) : 0;
}

}  // namespace

TPrintValueSources PrintValueSourcesOf(TTodoAppHandler& app) {
  TPrintValueSources sources;
  sources.Categories = &app.CategoryHandler();
  sources.Resources = &app.ResourceHandler();
  sources.Types = &app.TypeHandler();
  // The lambda holds the app by reference, so the sources must not be used after the app handler
  // is gone.
  sources.AssociationImage = [&app](const TTdTodo& task) { return app.AssociationIconIndex(task); };
  return sources;
}

QString PrintColumnText(int code, const TTdTodo& task, const TPrintValueSources& s) {
  // Picture-column codes and unknown codes fall to the default and print an empty string.
  switch (code) {
    case pwCode::LinkText: return task.Association;
    case pwCode::CategoryText: return NameOf(s.Categories, task.Category, TCategoryTraits::NoEntryName);
    // A check-box cell treats text that does not start with '0' as true, so it shows its mark only
    // for tasks whose status is tsOK.
    case pwCode::OK: return task.Status == tsOK ? QStringLiteral("1") : QStringLiteral("0");
    case pwCode::DateCompleted: return DateOrDash(task.Completed, false);
    case pwCode::DateTimeCompleted: return DateOrDash(task.Completed, true);
    case pwCode::DateCreated: return DateOrDash(task.Created, false);
    case pwCode::DateTimeCreated: return DateOrDash(task.Created, true);
    case pwCode::DateDue: return DueText(task, false);
    case pwCode::DateTimeDue: return DueText(task, true);
    case pwCode::ReminderText:
      // The reminder's date and time are printed only when the reminder is activated.
      return task.ReminderActivated() ? DateTimeText(task.ReminderDateTime) : QStringLiteral("-");
    case pwCode::Title: return task.Title;
    case pwCode::Notes: return task.Notes;
    case pwCode::Percent: return QString::number(task.Percent);
    case pwCode::PriorityText: return task.PriorityText();
    case pwCode::Resource: return NameOf(s.Resources, task.Resource, TResourceTraits::NoEntryName);
    case pwCode::StatusText: return task.StatusText();
    case pwCode::ID: return QString::number(task.ID);
    case pwCode::DaysGone: return DaySpanText(task.DaysGone());
    case pwCode::DaysLeft: return DaySpanText(task.DaysLeft());
    case pwCode::TypeText: return NameOf(s.Types, task.Type, TTypeTraits::NoEntryName);
    default: return QString();
  }
}

int PrintColumnImage(int code, const TTdTodo& task, const TPrintValueSources& s) {
  switch (code) {
    case pwCode::LinkImage: {
      // A task with no association, or sources without a lookup, gets -1 here. A negative icon
      // from the lookup likewise ends as image 0.
      const int icon = !task.Association.isEmpty() && s.AssociationImage ? s.AssociationImage(task) : -1;
      return icon < 0 ? 0 : icon;
    }
    case pwCode::CategoryImage: return EntryImage(s.Categories, task.Category);
    case pwCode::ReminderImage: return ReminderPicture(task);
    case pwCode::PriorityImage: return PriorityImageIndex(task.Priority, 0);
    case pwCode::StatusImage: return StatusImageIndex(task.Status, 0);
    case pwCode::Flag: return FlagImage(task.Flagged());
    case pwCode::TypeImage: return EntryImage(s.Types, task.Type);
    // Templates and tasks made from a template both get the recurring image.
    case pwCode::Recurring: return RecurringImage(task.IsTemplate() || task.FromTemplate());
    default: return 0;
  }
}

int32_t PrintRowColor(int row, const TTdAppOptions& options) {
  // Row is 0-based. Row 0 gives (0+1)%2 == 1 and takes BackColorOdd, while row 1 takes
  // BackColorEven, so the first printed row has the odd colour.
  return (row + 1) % 2 == 1 ? options.BackColorOdd : options.BackColorEven;
}

void TPrintTaskCursor::First() {
  // Restarts the row count at 0, so call First before Next to begin each walk.
  node_ = tree_.GetFirstVisible();
  row_ = 0;
}

void TPrintTaskCursor::Next() {
  // Past the last node, Next stays put and row_ stops growing, so row_ never counts beyond the
  // visible rows walked.
  if (!node_) return;
  node_ = tree_.GetNextVisible(node_);
  ++row_;
}

// Null past the end, or when no taskOf_ function was given.
TTdTodo* TPrintTaskCursor::Task() const { return node_ && taskOf_ ? taskOf_(node_) : nullptr; }
