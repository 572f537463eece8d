#pragma once
// What a command did to the task list, as data: tasks appended to the store, tasks changed
// (with what they were and which of their fields differ), tasks removed, or the list
// replaced as a whole (archiving, a lookup entry renumbered, other stores). The main
// window refreshes by it as it refreshes by the option groups (TdChangeGroups): each
// follow-up does the work the change calls for, not the work of the whole list.
//
// A removed task stays alive in the change until the change is dropped: whoever refreshes
// by it may still read the task and find what showed it, though the store holds it no
// longer.
#include "core/BTodo.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

enum class TTaskField : uint8_t {
  Id,
  Title,
  Notes,
  Status,  // with the completion it brings or clears
  Priority,
  Category,
  Resource,
  Type,
  Percent,
  Created,
  Due,
  Completed,
  Reminder,  // on or off, time, kind, sound, given, accepted
  Flag,
  Link,
  Template,  // the template bits and the recurrence rule
};

class TTaskFields {
public:
  constexpr TTaskFields() = default;
  constexpr TTaskFields(std::initializer_list<TTaskField> fields) {
    for (TTaskField field : fields) Add(field);
  }
  static constexpr TTaskFields All() {
    TTaskFields all;
    all.bits_ = (uint32_t(1) << (static_cast<unsigned>(TTaskField::Template) + 1)) - 1;
    return all;
  }

  constexpr void Add(TTaskField field) { bits_ |= Bit(field); }
  constexpr bool Has(TTaskField field) const { return (bits_ & Bit(field)) != 0; }
  constexpr bool HasAny(TTaskFields other) const { return (bits_ & other.bits_) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr TTaskFields& operator|=(TTaskFields other) {
    bits_ |= other.bits_;
    return *this;
  }
  friend constexpr TTaskFields operator|(TTaskFields a, TTaskFields b) { return a |= b; }
  friend constexpr bool operator==(TTaskFields, TTaskFields) = default;
  constexpr uint32_t Bits() const { return bits_; }

private:
  static constexpr uint32_t Bit(TTaskField field) { return uint32_t(1) << static_cast<unsigned>(field); }
  uint32_t bits_ = 0;
};

// The fields whose values differ between the two records.
TTaskFields ChangedFields(const TTdTodo& before, const TTdTodo& after);

struct TChangedTask {
  TTdTodo* Task = nullptr;
  TTdTodo Before{0.0};  // the task as it was before the change
  TTaskFields Fields;
};

struct TRemovedTask {
  std::unique_ptr<TTdTodo> Task;
  int FormerIndex = -1;  // its place in the store before it left
};

class TTaskChange {
public:
  TTaskChange() = default;
  TTaskChange(TTaskChange&&) noexcept = default;
  TTaskChange& operator=(TTaskChange&&) noexcept = default;
  TTaskChange(const TTaskChange&) = delete;
  TTaskChange& operator=(const TTaskChange&) = delete;

  // The store grew at its end by `count` tasks.
  static TTaskChange Appended(int count);
  // The task as it is now against `before`; nothing when no field differs.
  static TTaskChange Edited(TTdTodo& task, const TTdTodo& before);
  static TTaskChange Removed(TRemovedTask removed);
  // The list as a whole: every row is made afresh. `otherStores`: the stores themselves
  // were replaced, so nothing kept about their tasks holds.
  static TTaskChange Replaced(bool otherStores = false);

  // Takes the other change in after this one.
  TTaskChange& operator|=(TTaskChange&& later);

  bool Empty() const { return appended_ == 0 && changed_.empty() && removed_.empty() && !reset_; }
  int AppendedCount() const { return appended_; }
  const std::vector<TChangedTask>& Changed() const { return changed_; }
  const std::vector<TRemovedTask>& Removed() const { return removed_; }
  bool Reset() const { return reset_; }
  bool OtherStores() const { return otherStores_; }
  // Every field that changed in any task.
  TTaskFields ChangedFieldsOfAll() const;

  // Keeps tasks that left the store with the change (archiving takes many at once).
  void KeepRemoved(std::vector<std::unique_ptr<TTdTodo>> tasks);

private:
  int appended_ = 0;
  std::vector<TChangedTask> changed_;
  std::vector<TRemovedTask> removed_;
  bool reset_ = false;
  bool otherStores_ = false;
};
