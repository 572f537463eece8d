/*
 * Compares two option records key by key through the option key table and collects the group of
 * every key whose value differs.
 */
#include "core/TdChangeGroups.h"

#include "core/TdOptionKeys.h"

#include <type_traits>

TChangeGroups ChangedGroups(const TTdAppOptions& before, const TTdAppOptions& after) {
  // The field accessors hand out writable pointers; this walk only reads through them.
  auto& a = const_cast<TTdAppOptions&>(before);
  auto& b = const_cast<TTdAppOptions&>(after);
  TChangeGroups changed;
  for (const TOptionKey& key : OptionKeys()) {
    // Once a group is marked, its remaining keys are skipped, since one difference is enough.
    if (changed.Has(key.Group)) continue;
    const TOptionField fieldA = key.Field(a);
    const TOptionField fieldB = key.Field(b);
    const bool same = std::visit(
        [&fieldB](auto* x) { return *x == *std::get<std::remove_cvref_t<decltype(x)>>(fieldB); }, fieldA);
    if (!same) changed.Add(key.Group);
  }
  return changed;
}
