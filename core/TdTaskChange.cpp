/*
 * Builds the change records a command hands to the refresh. ChangedFields compares two task
 * records field by field into a bit set. The factory methods each wrap one kind of change: an
 * append count, one edit, one removal, or a reset of the whole list. Changes are merged with |=,
 * which moves the later change into this one and leaves the later one empty. An edited task is
 * kept by pointer along with a copy of its earlier record, so its fields can be recomputed when a
 * second edit of the same task arrives.
 */
#include "core/TdTaskChange.h"

#include <algorithm>
#include <iterator>

TTaskFields ChangedFields(const TTdTodo& a, const TTdTodo& b) {
  using F = TTaskField;
  TTaskFields fields;
  const auto mark = [&fields](F field, bool differs) {
    if (differs) fields.Add(field);
  };
  // Bits of the flag word by the field they belong to; bits nobody names count as the
  // template's, the one part of a task no row shows apart.
  constexpr uint32_t kReminderBits = tfReminderActivated | tfReminderGiven | tfReminderAccepted;
  // XOR leaves set only the flag bits that differ, and each field below tests its own mask of
  // them.
  const uint32_t flags = a.Flags ^ b.Flags;
  mark(F::Id, a.ID != b.ID);
  mark(F::Title, !(a.Title == b.Title));
  mark(F::Notes, !(a.Notes == b.Notes));
  mark(F::Status, a.Status != b.Status);
  mark(F::Priority, a.Priority != b.Priority);
  mark(F::Category, a.Category != b.Category);
  mark(F::Resource, a.Resource != b.Resource);
  mark(F::Type, a.Type != b.Type);
  mark(F::Percent, a.Percent != b.Percent);
  mark(F::Created, a.Created != b.Created);
  mark(F::Due, a.Due != b.Due);
  mark(F::Completed, a.Completed != b.Completed);
  mark(F::Reminder, (flags & kReminderBits) != 0 || a.ReminderDateTime != b.ReminderDateTime ||
                        a.ReminderType != b.ReminderType || !(a.ReminderPath == b.ReminderPath));
  mark(F::Flag, (flags & tfFlagged) != 0);
  mark(F::Link, !(a.Association == b.Association));
  // Every flag bit outside the reminder and flagged masks lands here, so a flag bit that no mask
  // names marks the template as changed.
  mark(F::Template, (flags & ~(kReminderBits | tfFlagged)) != 0 || a.RecurKind != b.RecurKind ||
                        a.RecurInterval != b.RecurInterval || a.RecurDayMask != b.RecurDayMask ||
                        a.RecurLeadDays != b.RecurLeadDays || a.RecurFirstDate != b.RecurFirstDate ||
                        a.RecurLastDate != b.RecurLastDate || a.RecurLastGenerated != b.RecurLastGenerated ||
                        a.TemplateId != b.TemplateId);
  return fields;
}

TTaskChange TTaskChange::Appended(int count) {
  TTaskChange change;
  // A negative count becomes zero, so Appended(-3) is an empty change.
  change.appended_ = std::max(count, 0);
  return change;
}

TTaskChange TTaskChange::Edited(TTdTodo& task, const TTdTodo& before) {
  TTaskChange change;
  const TTaskFields fields = ChangedFields(before, task);
  // An edit that left every field as it was adds nothing, and the change stays empty.
  if (!fields.Empty()) change.changed_.push_back({&task, before, fields});
  return change;
}

TTaskChange TTaskChange::Removed(TRemovedTask removed) {
  TTaskChange change;
  if (removed.Task) change.removed_.push_back(std::move(removed));
  return change;
}

TTaskChange TTaskChange::Replaced(bool otherStores) {
  TTaskChange change;
  change.reset_ = true;
  change.otherStores_ = otherStores;
  return change;
}

TTaskChange& TTaskChange::operator|=(TTaskChange&& later) {
  appended_ += later.appended_;
  for (TChangedTask& edit : later.changed_) {
    // A task changed twice counts once, from what it was before the first change.
    const auto kept = std::find_if(changed_.begin(), changed_.end(),
                                   [&edit](const TChangedTask& c) { return c.Task == edit.Task; });
    if (kept == changed_.end()) {
      changed_.push_back(std::move(edit));
    } else {
      // The later entry's own Before is dropped and the kept one is compared afresh with the task
      // as it is now. A title changed from A to B and back to A thus leaves no field, and the
      // entry is erased.
      kept->Fields = ChangedFields(kept->Before, *kept->Task);
      if (kept->Fields.Empty()) changed_.erase(kept);
    }
  }
  std::move(later.removed_.begin(), later.removed_.end(), std::back_inserter(removed_));
  reset_ = reset_ || later.reset_;
  otherStores_ = otherStores_ || later.otherStores_;
  later = TTaskChange();
  return *this;
}

TTaskFields TTaskChange::ChangedFieldsOfAll() const {
  TTaskFields all;
  for (const TChangedTask& edit : changed_) all |= edit.Fields;
  return all;
}

void TTaskChange::KeepRemoved(std::vector<std::unique_ptr<TTdTodo>> tasks) {
  for (auto& task : tasks) removed_.push_back({std::move(task), -1});
}
