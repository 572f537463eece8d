// What an edit of the options reports: the groups of the keys it changed, and nothing
// when it changed nothing or failed.
#include "OptionsTestSupport.h"

#include "core/TdOptionKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <type_traits>

// Readable failures: the group numbers a set holds.
void PrintTo(const TChangeGroups& groups, std::ostream* os) {
  *os << "{";
  // Walks all 32 bit positions of Bits() and prints each one that is set, so a failing test shows
  // a set such as { 3 7 } instead of a raw number; an empty set prints { }.
  for (unsigned i = 0; i < 32; ++i)
    if (groups.Bits() & (1u << i)) *os << " " << i;
  *os << " }";
}

namespace {

using G = TChangeGroup;

// Every key is set to its default by SetKeyDefaults, so each test measures its change against a
// known record.
TTdAppOptions Defaults() {
  TTdAppOptions o;
  SetKeyDefaults(o);
  return o;
}

// Another value than the one the field holds.
struct Change {
  // Each overload moves a field away from the value it holds. A bool flips, numbers and date-times
  // step by one, strings gain an "x" and id lists gain a 7. A uint8_t at 255 wraps to 0, which
  // still differs.
  void operator()(bool* f) const { *f = !*f; }
  void operator()(uint8_t* f) const { ++*f; }
  void operator()(int32_t* f) const { ++*f; }
  void operator()(QString* f) const { *f += QStringLiteral("x"); }
  void operator()(TDateTime* f) const { *f += 1; }
  void operator()(TIdArray* f) const { f->append(7); }
};

// The test changes one key at a time on a copy of the defaults. std::visit picks the Change
// overload that matches the field's type. The reported set must equal that key's group alone, with
// no other bit set.
TEST(OptionGroups, EachKeyReportsItsOwnGroupAlone) {
  const TTdAppOptions before = Defaults();
  for (const TOptionKey& key : OptionKeys()) {
    SCOPED_TRACE(key.Key.toStdString());
    TTdAppOptions after = before;
    std::visit(Change{}, key.Field(after));
    const TChangeGroups changed = ChangedGroups(before, after);
    EXPECT_EQ(changed, TChangeGroups{key.Group});
  }
}

// The keys of the General section fall in the groups of what they are for.
TEST(OptionGroups, GeneralKeysGoByWhatTheyAreFor) {
  // Each row pairs a stored key name with the group it must report.
  const struct {
    const char* key;
    TChangeGroup group;
  } rows[] = {
      {"Left", G::Window},           {"SplitterPercent", G::Window},  {"CurrentTabIndex", G::Window},
      {"MenuXPStyle", G::View},      {"ShowSortMarkers", G::View},    {"HeaderStyle", G::View},
      {"ConfirmRestore", G::Confirm}, {"SpecialDbLocation", G::DataFolder}, {"DatabaseFolder", G::DataFolder},
      {"ExportPath", G::Files},      {"SaveMinutes", G::Files},       {"BackupFolder", G::Files},
      {"AlwaysOnTop", G::StayOnTop}, {"AutoStart", G::AutoStart},     {"MinimizeOnStart", G::Tray},
      {"UseSystemTray", G::Tray},    {"QuickFilterMode", G::Tabs},    {"ShowNumbersOnTabs", G::Tabs},
      {"ViewTemplates", G::Templates}, {"FilterOn", G::FilterSwitch}, {"FilterFlagMode", G::Filter},
      {"FilterReminderLast", G::Filter}, {"SortAsc3", G::Sort},       {"NotesBkColor", G::Notes},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    const auto key = std::find_if(OptionKeys().begin(), OptionKeys().end(),
                                  [&](const TOptionKey& k) { return k.Key == QLatin1String(row.key); });
    // A name missing from OptionKeys() stops that row here, instead of dereferencing end().
    ASSERT_NE(key, OptionKeys().end());
    EXPECT_EQ(key->Group, row.group);
  }
}

// An edit callback that throws must leave Options() as it was. This holds even though FilterOn was
// already set inside the callback. A callback that returns is taken in, and the handler reports
// the union of the groups it touched.
TEST(OptionGroups, TheHandlerTakesAnEditInOnlyWhenItReturns) {
  OptionsPins pins;
  TTdAppOptionsHandler handler(QStringLiteral("unused.ini"));
  handler.SetDefaultOptions();
  const TTdAppOptions before = handler.Options();

  // Putting back an equal record reports an empty set.
  EXPECT_TRUE(handler.PutOptions(before).Empty()) << "the same record changes nothing";
  EXPECT_THROW(handler.EditOptions([](TTdAppOptions& o) {
    o.FilterOn = true;
    throw std::runtime_error("the edit failed");
  }),
               std::runtime_error);
  EXPECT_EQ(handler.Options(), before);

  const TChangeGroups changed = handler.EditOptions([](TTdAppOptions& o) {
    o.FilterOn = true;
    o.FilterStatus = {1};
    o.SortElement1 = 4;
  });
  // Three fields give three different groups. FilterOn belongs to FilterSwitch, FilterStatus to
  // Filter and SortElement1 to Sort.
  EXPECT_EQ(changed, (TChangeGroups{G::FilterSwitch, G::Filter, G::Sort}));
  EXPECT_TRUE(handler.Options().FilterOn);
}

}  // namespace
