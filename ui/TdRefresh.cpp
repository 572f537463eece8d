#include "ui/TdRefresh.h"

#include <bitset>

namespace {

using G = TChangeGroup;
using S = TRefreshStep;
using F = TTaskField;

// The tab modes that group by a lookup list, by the list's group.
struct TLookupGroup {
  TChangeGroup Group;
  int TabMode;
};
constexpr TLookupGroup kLookupGroups[] = {{G::Categories, 3}, {G::Resources, 4}, {G::Types, 5}};

}  // namespace

bool FieldsMoveTabCounts(TTaskFields fields, int mode) {
  // Templates count only while they are listed, so making or ending one moves a count.
  switch (mode) {
    case 1: return fields.HasAny({F::Status, F::Template});
    case 2: return fields.HasAny({F::Priority, F::Template});
    case 3: return fields.HasAny({F::Category, F::Template});
    case 4: return fields.HasAny({F::Resource, F::Template});
    case 5: return fields.HasAny({F::Type, F::Template});
    default: break;
  }
  // The due-date groups count open tasks by their due date.
  return mode >= 6 && mode <= 10 && fields.HasAny({F::Due, F::Status, F::Template});
}

TRefreshSteps RefreshSteps(const TMainChange& change, const TTdAppOptions& o) {
  std::bitset<static_cast<size_t>(S::Status) + 1> steps;
  auto add = [&steps](S step) { steps.set(static_cast<size_t>(step)); };
  auto fit = [&] {
    if (o.AutoFitColumns) add(S::FitColumns);
  };
  // The list shown afresh as a tab change shows it: filtered, sorted, fitted, a visible
  // row focused with its notes. The filter's own switches fit the columns in any case.
  auto showAfresh = [&](bool fitAlways) {
    add(S::Refilter);
    add(S::Sort);
    if (fitAlways) add(S::FitColumns);
    else fit();
    add(S::Focus);
    add(S::Notes);
    add(S::Status);
  };

  const TChangeGroups changed = change.Options;
  // How the list looks: the settings applied, then the list shown afresh.
  for (G group : {G::View, G::Toolbar, G::Fields, G::Fonts, G::Colors, G::Notes})
    if (changed.Has(group)) {
      add(S::ViewSettings);
      add(S::Tabs);
      showAfresh(false);
    }
  if (changed.Has(G::StayOnTop)) add(S::StayOnTop);
  if (changed.Has(G::Tray)) add(S::Tray);
  // The tables of another folder are in use: other tasks, counts and names.
  if (changed.Has(G::DataFolder)) {
    add(S::LookupNames);
    add(S::Tabs);
    showAfresh(false);
  }
  if (changed.Has(G::Tabs)) {
    add(S::Tabs);
    showAfresh(false);
  }
  if (changed.Has(G::Templates)) {
    add(S::TemplatesCheck);
    if (o.QuickFilterMode != 0) add(S::Tabs);  // the tabs count templates or not
    showAfresh(true);
  }
  if (changed.Has(G::FilterSwitch)) {
    add(S::FilterButton);
    showAfresh(true);
  }
  if (changed.Has(G::Filter) && o.FilterOn) showAfresh(true);
  if (changed.Has(G::Sort)) add(S::Sort);
  for (const TLookupGroup& list : kLookupGroups) {
    if (!changed.Has(list.Group)) continue;
    // Rows show the names and sort by them; tabs grouped by the list show them too.
    add(S::LookupNames);
    if (o.QuickFilterMode == list.TabMode) add(S::Tabs);
    add(S::Sort);
    fit();
  }

  const TTaskChange& tasks = change.Tasks;
  if (!tasks.Empty()) {
    add(S::Rows);
    const TTaskFields fields = tasks.ChangedFieldsOfAll();
    if (tasks.Reset()) {
      // Every row made afresh: the counts too. Archiving fits the columns to the rows
      // left in any case.
      add(S::Tabs);
      add(S::Sort);
      if (!tasks.Removed().empty()) add(S::FitColumns);
      else fit();
    } else {
      if (o.QuickFilterMode != 0 && (tasks.AppendedCount() > 0 || !tasks.Removed().empty() ||
                                     FieldsMoveTabCounts(fields, o.QuickFilterMode)))
        add(S::TabCounts);
      // A row whose notes or link alone changed keeps its place: no column sorts by them.
      constexpr TTaskFields kOrdering{F::Id,       F::Title,   F::Status,    F::Priority, F::Category,
                                      F::Resource, F::Type,    F::Percent,   F::Created,  F::Due,
                                      F::Completed, F::Reminder, F::Flag, F::Template};
      if (tasks.AppendedCount() > 0 || fields.HasAny(kOrdering)) add(S::Sort);
      fit();
    }
    if (change.Event != TListEvent::NotesTyped) {
      add(S::Focus);
      add(S::Notes);
    }
    add(S::Status);
  }

  switch (change.Event) {
    case TListEvent::None:
    case TListEvent::NotesTyped: break;
    case TListEvent::Started:
      // The columns are fitted at the start whatever AutoFitColumns says.
      add(S::Tabs);
      showAfresh(true);
      break;
    case TListEvent::TabSwitched: showAfresh(false); break;
    case TListEvent::FocusMoved:
      fit();
      add(S::Notes);
      add(S::Status);
      break;
  }
  if (change.FocusTask) add(S::Focus);
  // Whatever changed, the status bar and the actions' states follow.
  if (!steps.none() || !changed.Empty() || change.Status) add(S::Status);

  TRefreshSteps ordered;
  for (size_t i = 0; i < steps.size(); ++i)
    if (steps.test(i)) ordered.push_back(static_cast<S>(i));
  return ordered;
}
