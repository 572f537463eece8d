#pragma once
// What an edit of the program's settings changed, by group: the main window refreshes
// by group rather than each command picking its own refreshes. The option groups follow
// the settings file's sections (General split by what its keys are for); the lookup
// lists report their edits in the same set.
#include <cstdint>
#include <initializer_list>

enum class TChangeGroup : uint8_t {
  // General
  Window,      // bounds, split and tab kept for the next start
  Confirm,     // the questions asked before exit, delete, archive, undo, restore
  DataFolder,  // where the table files live
  Files,       // export and backup files, the auto-save interval
  StayOnTop,
  AutoStart,
  Tray,        // the tray icon and starting minimised
  View,        // menus, hints, header, grid, column captions and fitting
  Tabs,        // the quick-filter tabs: mode and look
  Templates,   // whether templates are listed
  // The other sections
  Defaults,
  Toolbar,
  Printing,
  Fields,  // Properties: the task fields in use and what the tree shows
  Fonts,
  Colors,
  Sort,
  Notes,
  Positions,
  FilterSwitch,  // FilterOn
  Filter,        // the filter's criteria
  // The lookup lists (names, images, entries gone)
  Categories,
  Resources,
  Types,
};

class TChangeGroups {
public:
  constexpr TChangeGroups() = default;
  constexpr TChangeGroups(std::initializer_list<TChangeGroup> groups) {
    for (TChangeGroup group : groups) Add(group);
  }

  constexpr void Add(TChangeGroup group) { bits_ |= Bit(group); }
  constexpr bool Has(TChangeGroup group) const { return (bits_ & Bit(group)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr TChangeGroups& operator|=(TChangeGroups other) {
    bits_ |= other.bits_;
    return *this;
  }
  friend constexpr TChangeGroups operator|(TChangeGroups a, TChangeGroups b) { return a |= b; }
  friend constexpr bool operator==(TChangeGroups, TChangeGroups) = default;
  constexpr uint32_t Bits() const { return bits_; }

private:
  static constexpr uint32_t Bit(TChangeGroup group) { return uint32_t(1) << static_cast<unsigned>(group); }
  uint32_t bits_ = 0;
};

struct TTdAppOptions;

// The groups of the keys whose values differ between the two records.
TChangeGroups ChangedGroups(const TTdAppOptions& before, const TTdAppOptions& after);
