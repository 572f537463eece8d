// The task list's side of a refresh: the rows, their order, the filter, the tabs, the
// focus and the notes after a change, each doing the work of the change only.
#include "ui/TdTaskTree.h"

#include "core/BCat.h"
#include "core/BRes.h"
#include "core/BTodo.h"
#include "core/BType.h"
#include "core/TdApp.h"
#include "platform/FormatSettings.h"
#include "ui/TaskCompare.h"
#include "ui/TaskRowState.h"
#include "ui/TdCommon.h"
#include "ui/TdTreeHelpers.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace {

// At most this many appended tasks are placed one by one; more are sorted in with the rest.
constexpr int kTasksPlacedOneByOne = 8;

bool Among(const TTaskChange& change, const TTdTodo* task) {
  if (!task) return false;
  for (const TChangedTask& edit : change.Changed())
    if (edit.Task == task) return true;
  for (const TRemovedTask& removed : change.Removed())
    if (removed.Task.get() == task) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// A refresh

void TTaskTreeView::BeginRefresh(const TMainChange& change) {
  refresh_ = {};
  refresh_.Active = true;
  if (!tree_) return;
  // The row whose neighbours the focus may go to: the changed row that is to take the
  // focus (a checked row), else the focused row.
  PLazyNode anchor = nullptr;
  for (const TChangedTask& edit : change.Tasks.Changed())
    if (edit.Task == change.FocusTask) anchor = NodeOf(edit.Task);
  refresh_.AnchorIsTarget = anchor != nullptr;
  if (!anchor) anchor = tree_->FocusedNode();
  if (!anchor || !tree_->GetNodeVisible(anchor)) return;
  refresh_.Anchor = anchor;
  refresh_.After = tree_->GetNextVisibleRaw(anchor);
  refresh_.Before = tree_->GetPreviousVisibleRaw(anchor);
  refresh_.AnchorTask = TaskOf(anchor);
  refresh_.AfterTask = TaskOf(refresh_.After);
  refresh_.BeforeTask = TaskOf(refresh_.Before);
}

void TTaskTreeView::EndRefresh() {
  refresh_ = {};
  if (asideStarted_) PrepareAside();
}

// ---------------------------------------------------------------------------------------
// Between actions

void TTaskTreeView::PrepareAside() {
  asideStarted_ = true;
  asideReady_ = false;
  if (asideScheduled_ || !tree_) return;
  asideScheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    asideScheduled_ = false;
    // While a cell is edited the rows stay as they are: the work waits for the refresh
    // that follows the edit instead of turning the event loop meanwhile.
    if (!tree_ || refresh_.Active || tree_->IsEditing()) return;
    bool more = false;
    if (!RunGuarded([&] { more = PrepareAsideTurn(); })) more = false;
    if (more) PrepareAside();
    else asideReady_ = true;
  });
}

bool TTaskTreeView::PrepareAsideTurn() {
  // Short turns: a key pressed meanwhile waits for one at most.
  constexpr qint64 kTurnNs = 4'000'000;
  QElapsedTimer turn;
  turn.start();
  const auto spent = [&turn] { return turn.nsecsElapsed() >= kTurnNs; };
  // The rows in their order, walked a piece a turn; a change of the order meanwhile
  // starts the walk again.
  const bool rowsKept = RowsKept();
  if (!rowsKept && Options().SortElement1 != kNoSortElement) {
    if (asideRows_.empty() || asideStamp_ != tree_->SiblingOrderStamp()) {
      asideRows_.clear();
      asideRows_.reserve(tree_->RootNodeCount() + 64);
      asideNext_ = tree_->GetFirstRaw();
      asideStamp_ = tree_->SiblingOrderStamp();
    }
    int walked = 0;
    while (asideNext_) {
      asideRows_.push_back(asideNext_);
      asideNext_ = tree_->GetNextRaw(asideNext_);
      if (++walked % 1024 == 0 && spent()) return true;
    }
    rows_ = std::move(asideRows_);
    asideRows_.clear();
    rowsStamp_ = asideStamp_;
    if (spent()) return true;
  }
  if (comparer_) comparer_->PrepareForChanges();
  if (spent()) return true;
  if (MakeInitialsTurn(spent) || spent()) return true;
  // The widths of the rows not in view, a few thousand a turn.
  const std::vector<PLazyNode>& nodes = NodesByAddress();
  if (asideMeasured_ > nodes.size()) asideMeasured_ = 0;
  const TTaskViewContext& context = Context();
  while (asideMeasured_ < nodes.size()) {
    std::vector<const TTdTodo*> tasks;
    const size_t end = std::min(nodes.size(), asideMeasured_ + 512);
    for (size_t i = asideMeasured_; i < end; ++i)
      if (const TTdTodo* task = TaskOf(nodes[i]); task && !nodes[i]->Has(nsVisible)) tasks.push_back(task);
    Fitter().MeasureAside(tasks, context);
    asideMeasured_ = end;
    if (spent()) return asideMeasured_ < nodes.size();
  }
  return false;
}

bool TTaskTreeView::RunRefreshStep(TRefreshStep step, const TMainChange& change) {
  if (!tree_) return false;
  using S = TRefreshStep;
  switch (step) {
    case S::LookupNames: LookupListChanged(); return true;
    case S::Rows: ApplyTaskChange(change.Tasks); return true;
    case S::Tabs:
      if (change.Event == TListEvent::Started) StartTabs();
      else UpdateTabs(true);
      return true;
    case S::TabCounts: UpdateTabs(false); return true;
    case S::Refilter:
      if (!refresh_.Filtered) Refilter();
      return true;
    case S::Sort: {
      // The sort dialog and the lookup lists repaint a list without sort keys.
      const TChangeGroups repainting{TChangeGroup::Sort, TChangeGroup::Categories, TChangeGroup::Resources,
                                     TChangeGroup::Types};
      ApplySorting((change.Options.Bits() & repainting.Bits()) != 0);
      return true;
    }
    case S::FitColumns: FitColumnWidths(); return true;
    case S::Focus: SettleFocus(change); return true;
    case S::Notes: ShowFocusedNotes(change); return true;
    default: return false;
  }
}

// ---------------------------------------------------------------------------------------
// Rows

PLazyNode TTaskTreeView::NodeOf(const TTdTodo* task) const {
  if (!task || !tree_) return nullptr;
  // Most changes are of the focused row.
  PLazyNode focused = tree_->FocusedNode();
  if (focused && TaskOf(focused) == task) return focused;
  for (PLazyNode node = tree_->GetFirstRaw(); node; node = tree_->GetNextRaw(node))
    if (TaskOf(node) == task) return node;
  return nullptr;
}

bool TTaskTreeView::PlacesRowsOneByOne(const TTaskChange& change) const {
  // More than one moved row at a time could meet another still out of place.
  return comparer_ && InOptionsOrder() && !OrderFollowsClock() && change.Changed().size() <= 1 &&
         change.AppendedCount() <= kTasksPlacedOneByOne;
}

void TTaskTreeView::ApplyTaskChange(const TTaskChange& change) {
  if (change.Reset()) {
    // What is kept by a task's address must not pass to a task made later at that address.
    for (const TRemovedTask& removed : change.Removed()) {
      Fitter().TaskRemoved(removed.Task.get());
      Forget(removed.Task.get());
    }
    ResetNodes(change.OtherStores());
    return;
  }
  // Rows not kept in the order of any keys are in none once they change.
  if (Options().SortElement1 == kNoSortElement) sortedBy_.reset();
  const bool inPlace = PlacesRowsOneByOne(change);
  // One task changed (a check-off, an edit): when its row keeps its place, its height and
  // whether it shows, that row alone is repainted, not the window.
  const bool oneChanged = change.Removed().empty() && change.AppendedCount() == 0 && change.Changed().size() == 1;
  PLazyNode changed = oneChanged ? NodeOf(change.Changed().front().Task) : nullptr;
  const std::uint64_t order = tree_->SiblingOrderStamp();
  const bool shown = changed && tree_->GetNodeVisible(changed);
  const int height = changed ? changed->NodeHeight : 0;
  tree_->BeginTreeUpdate(changed == nullptr);
  for (const TRemovedTask& removed : change.Removed()) RemoveRow(removed);
  for (const TChangedTask& edit : change.Changed()) {
    const bool removed = std::any_of(change.Removed().begin(), change.Removed().end(),
                                     [&edit](const TRemovedTask& r) { return r.Task.get() == edit.Task; });
    if (!removed) ChangeRow(edit, inPlace, changed);
  }
  if (change.AppendedCount() > 0) AppendRows(change.AppendedCount(), inPlace);
  const bool rowAlone = changed && tree_->SiblingOrderStamp() == order && tree_->GetNodeVisible(changed) == shown &&
                        changed->NodeHeight == height && tree_->LocatesRowsQuickly();
  tree_->EndTreeUpdate(!rowAlone);
  if (rowAlone) RepaintNode(changed);
}

void TTaskTreeView::Forget(const TTdTodo* task) {
  if (lastFound_ == task) lastFound_ = nullptr;
  if (MemoTask == task) MemoTask = nullptr;  // the pane follows in the Notes step
}

void TTaskTreeView::VisibilityChanged(PLazyNode node, bool wasVisible) {
  const bool visible = tree_->GetNodeVisible(node);
  const TTdTodo* task = TaskOf(node);
  if (visible == wasVisible || !task) return;
  if (visible) Fitter().RowShown(*task, Context());
  else Fitter().RowHidden(task);
}

void TTaskTreeView::RemoveRow(const TRemovedTask& removed) {
  const TTdTodo* task = removed.Task.get();
  // The other rows keep their order, their keys and their widths.
  if (!comparer_ || !comparer_->TaskRemoved(*task, removed.FormerIndex)) keysDirty_ = true;
  Fitter().TaskRemoved(task);
  tabCounts_.Add(*task, -1);
  Forget(task);
  PLazyNode node = NodeOf(task);
  if (!node) return;
  // A scan of the kept rows finds the node at memory speed; the tree's own numbering of
  // its rows may have to number many first.
  const bool rowsKept = !rows_.empty() && rowsStamp_ == tree_->SiblingOrderStamp();
  const auto kept = rowsKept ? std::find(rows_.begin(), rows_.end(), node) : rows_.end();
  for (PLazyNode* kept : {&refresh_.Anchor, &refresh_.After, &refresh_.Before})
    if (*kept == node) *kept = nullptr;
  const auto byAddress = std::lower_bound(nodesByAddress_.begin(), nodesByAddress_.end(), node, std::less<PLazyNode>());
  if (byAddress != nodesByAddress_.end() && *byAddress == node) {
    // The rows measured aside so far stay measured: the walk goes on where it was.
    if (static_cast<size_t>(byAddress - nodesByAddress_.begin()) < asideMeasured_) --asideMeasured_;
    nodesByAddress_.erase(byAddress);
  } else {
    nodesByAddress_.clear();
  }
  const std::uint64_t before = tree_->SiblingOrderStamp();
  const bool follow = kept != rows_.end() && InitialsFollowRows();
  tree_->DeleteNode(node);
  OrderKept(before);  // a row gone leaves the others in their order
  if (kept != rows_.end()) {
    if (follow) rowInitials_.erase(rowInitials_.begin() + (kept - rows_.begin()));
    rows_.erase(kept);
    rowsStamp_ = tree_->SiblingOrderStamp();
  } else {
    rows_.clear();
  }
  InitialsChanged(follow);
}

void TTaskTreeView::ChangeRow(const TChangedTask& edit, bool inPlace, PLazyNode node) {
  TTdTodo* task = edit.Task;
  Fitter().TaskChanged(task);
  tabCounts_.Add(edit.Before, -1);
  tabCounts_.Add(*task, 1);
  const bool titled = edit.Fields.Has(TTaskField::Title);
  const bool ranked = !titled || (comparer_ && comparer_->TitleChanged(*task));
  if (!ranked) keysDirty_ = true;
  if (!node) node = NodeOf(task);
  if (!node) return;
  // The other nodes keep their order numbers: this one takes its new one.
  if (titled && ranked && comparer_) tree_->GetNodeData<TTaskNode>(node)->TitleOrder = comparer_->TitleOrder(*task);
  const bool wasVisible = tree_->GetNodeVisible(node);
  tree_->ReinitializeNode(node, false);  // filter, check box and row height follow the task
  VisibilityChanged(node, wasVisible);
  bool placed = false;  // a placed row takes the initial of its new title with its place
  if (Options().SortElement1 != kNoSortElement) {
    placed = inPlace && InOptionsOrder();
    if (placed) PlaceRow(node, *task, edit.Before);
    else OrderLost();
  }
  if (titled && !placed) {
    // The row's initial follows its title.
    const auto kept = InitialsFollowRows() ? std::find(rows_.begin(), rows_.end(), node) : rows_.end();
    if (kept != rows_.end()) rowInitials_[static_cast<size_t>(kept - rows_.begin())] = TitleInitial(task);
    else rowInitials_.clear();
  }
  RepaintNode(node);
}

void TTaskTreeView::AppendRows(int count, bool inPlace) {
  const TTdTodoList& list = handler_.TodoHandler().Todos();
  const int total = list.TaskCount();
  count = std::min(count, total);
  // The keys learn the new titles alone; the rows, when they are in the order of the
  // options' keys, take the new tasks at their places instead of being sorted again.
  if (!comparer_ || !comparer_->TasksAppended(list)) keysDirty_ = true;
  const bool sorted = Options().SortElement1 != kNoSortElement;
  inPlace = inPlace && sorted && InOptionsOrder();
  if (sorted && !inPlace) OrderLost();
  const TTaskViewContext& context = Context();
  if (inPlace) {
    comparer_->SetNow(context.Now);
    EnsureRowsInOrder();
  }
  for (int i = total - count; i < total; ++i) {
    TTdTodo* task = list.GetItem(i);
    tabCounts_.Add(*task, 1);
    const size_t at = inPlace ? PlaceInOrder(*task, rows_.size()) : rows_.size();
    // Unsorted rows keep the order they were made in: the new one is the last.
    const bool rowsKept = inPlace || RowsKept();
    const std::uint64_t before = tree_->SiblingOrderStamp();
    PLazyNode node = inPlace && at < rows_.size() ? tree_->InsertNode(rows_[at], amInsertBefore)
                                                  : tree_->AddChild(nullptr);
    if (!node) continue;
    if (inPlace) OrderKept(before);
    TTaskNode* data = tree_->GetNodeData<TTaskNode>(node);
    data->Task = task;  // before the node is initialised
    // The other nodes keep their order numbers: this one takes its own.
    if (comparer_ && comparer_->KeysPrepared() && !keysDirty_) data->TitleOrder = comparer_->TitleOrder(*task);
    else nodeRanksFilled_ = false;
    if (nodesByAddress_.size() + 1 == tree_->RootNodeCount())
      nodesByAddress_.insert(std::lower_bound(nodesByAddress_.begin(), nodesByAddress_.end(), node, std::less<PLazyNode>()),
                             node);
    tree_->InitializeNode(node);
    const bool follow = rowsKept && InitialsFollowRows();
    if (rowsKept) {
      if (follow) rowInitials_.insert(rowInitials_.begin() + static_cast<std::ptrdiff_t>(at), TitleInitial(task));
      rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), node);
      rowsStamp_ = tree_->SiblingOrderStamp();
    } else {
      rows_.clear();
    }
    InitialsChanged(follow);
    if (tree_->GetNodeVisible(node)) Fitter().RowShown(*task, context);
    refresh_.Added = node;
  }
}

// ---------------------------------------------------------------------------------------
// Order

void TTaskTreeView::EnsureRowsInOrder() {
  if (RowsKept()) return;
  rows_.clear();
  rows_.reserve(tree_->RootNodeCount() + 64);
  for (PLazyNode node = tree_->GetFirstRaw(); node; node = tree_->GetNextRaw(node)) rows_.push_back(node);
  rowsStamp_ = tree_->SiblingOrderStamp();
}

std::pair<size_t, size_t> TTaskTreeView::EqualRows(const TTdTodo& task) const {
  const bool ascending = Options().SortAsc1;
  const auto compare = [this, &task](PLazyNode row) {
    const TTdTodo* other = TaskOf(row);
    // A row without a task compares below any task, as in a sort.
    return other ? comparer_->CompareForSort(NoColumn, *other, task) : -1;
  };
  const auto goesBefore = [&](PLazyNode row) {
    const int result = compare(row);
    return ascending ? result < 0 : result > 0;
  };
  const auto notAfter = [&](PLazyNode row) {
    const int result = compare(row);
    return ascending ? result <= 0 : result >= 0;
  };
  const auto low = std::partition_point(rows_.begin(), rows_.end(), goesBefore);
  const auto high = std::partition_point(low, rows_.end(), notAfter);
  return {static_cast<size_t>(low - rows_.begin()), static_cast<size_t>(high - rows_.begin())};
}

size_t TTaskTreeView::PlaceInOrder(const TTdTodo& task, size_t from) const {
  // A stable sort keeps rows that compare equal in the order they had, in both
  // directions: the task goes behind the rows that go before it and before the rows that
  // go after it, and among the equal ones where it stood.
  const auto [lo, hi] = EqualRows(task);
  return std::clamp(from, lo, hi);
}

void TTaskTreeView::PlaceRow(PLazyNode node, const TTdTodo& task, const TTdTodo& before) {
  EnsureRowsInOrder();
  comparer_->SetNow(Context().Now);
  // The rows are in order with the task as it was: its node is among the rows equal to
  // that, found by a binary search (asking the tree for the node's place would number
  // the rows a move left unnumbered, all of them at worst).
  const auto [lo, hi] = EqualRows(before);
  auto found = std::find(rows_.begin() + static_cast<std::ptrdiff_t>(lo),
                         rows_.begin() + static_cast<std::ptrdiff_t>(hi), node);
  if (found == rows_.begin() + static_cast<std::ptrdiff_t>(hi)) found = std::find(rows_.begin(), rows_.end(), node);
  if (found == rows_.end()) {
    OrderLost();
    return;
  }
  const size_t from = static_cast<size_t>(found - rows_.begin());
  const bool follow = InitialsFollowRows();
  rows_.erase(found);
  if (follow) rowInitials_.erase(rowInitials_.begin() + static_cast<std::ptrdiff_t>(from));
  const size_t to = PlaceInOrder(task, from);
  if (to != from) {
    const std::uint64_t before = tree_->SiblingOrderStamp();
    if (to < rows_.size()) tree_->MoveNode(node, rows_[to], amInsertBefore, false);
    else tree_->MoveNode(node, nullptr, amAddChildLast, false);
    OrderKept(before);
  }
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(to), node);
  if (follow) rowInitials_.insert(rowInitials_.begin() + static_cast<std::ptrdiff_t>(to), TitleInitial(&task));
  rowsStamp_ = tree_->SiblingOrderStamp();
  InitialsChanged(follow);
}

// ---------------------------------------------------------------------------------------
// Filter and tabs

TTabFilter TTaskTreeView::CurrentTabFilter() const {
  TTabFilter tab;
  tab.Ignore = IgnoreTabFilter;
  const int selected = tabs_bar_ ? tabs_bar_->currentIndex() : -1;
  tab.Active = selected >= 0 && static_cast<size_t>(selected) < tabs_.size();
  if (tab.Active) tab.Value = tabs_[static_cast<size_t>(selected)].Value;
  return tab;
}

bool TTaskTreeView::IsTaskVisible(const TTdTodo& task) const {
  return ::IsTaskVisible(task, Options(), CurrentTabFilter(), DateTime::DateOf(CurrentNow()));
}

std::optional<int> TTaskTreeView::SelectedTabValue() const {
  const TTabFilter tab = CurrentTabFilter();
  return tab.Active ? std::optional<int>(tab.Value) : std::nullopt;
}

void TTaskTreeView::RebuildTabBar(int index) {
  const TTdAppOptions& o = Options();
  building_ = true;
  while (tabs_bar_->count() > 0) tabs_bar_->removeTab(tabs_bar_->count() - 1);
  static constexpr QTabBar::Shape shapes[] = {QTabBar::RoundedNorth, QTabBar::RoundedSouth, QTabBar::RoundedWest,
                                              QTabBar::RoundedEast};
  // The shape also puts the bar on its side of the list (the window's TTabBarLayout).
  tabs_bar_->setShape(shapes[o.TabPosition < 4 ? o.TabPosition : 0]);
  tabs_bar_->SetMultiLine(o.MultiTabLines);
  tabs_bar_->SetHotTrack(o.TabHotTrack);
  for (size_t i = 0; i < tabs_.size(); ++i) {
    const int at = tabs_bar_->addTab(tabs_[i].Text);
    tabs_bar_->setTabData(at, tabs_[i].Value);
    const int image = TabControlGetImageIndex(at);
    if (image >= 0) tabs_bar_->setTabIcon(at, common_.TaskTreeIcon(image));
  }
  tabs_bar_->setCurrentIndex(index);
  building_ = false;
}

void TTaskTreeView::UpdateTabs(bool recount, bool reset) {
  if (!tabs_bar_) return;
  const TTdAppOptions& o = Options();
  const TDateTime today = DateTime::DateOf(CurrentNow());
  if (recount || !tabCounts_.Holds(o, today)) tabCounts_.Count(handler_.TodoHandler(), o, today);
  const std::optional<int> before = SelectedTabValue();
  std::vector<TQuickFilterTab> tabs =
      QuickFilterTabsOf({&handler_.TodoHandler(), &handler_.CategoryHandler(), &handler_.ResourceHandler(),
                         &handler_.TypeHandler()},
                        o, FormatSettings(), tabCounts_);
  const auto sameTab = [](const TQuickFilterTab& a, const TQuickFilterTab& b) {
    return a.Value == b.Value && a.Image == b.Image;
  };
  const bool sameTabs = !recount && !reset && tabs.size() == tabs_.size() &&
                        std::equal(tabs.begin(), tabs.end(), tabs_.begin(), sameTab);
  if (sameTabs) {
    // Only counts moved: the captions follow (the bar is made again with the few tabs it
    // has), the rows stay filtered as they were.
    const bool captions = !std::equal(tabs.begin(), tabs.end(), tabs_.begin(),
                                      [](const TQuickFilterTab& a, const TQuickFilterTab& b) { return a.Text == b.Text; });
    tabs_ = std::move(tabs);
    if (captions) RebuildTabBar(tabs_bar_->currentIndex());
    return;
  }
  const int previous = tabs_bar_->currentIndex();
  tabs_ = std::move(tabs);
  RebuildTabBar(ReselectTab(previous, static_cast<int>(tabs_.size()), reset));
  // The rows follow another selected tab; the same one filters as it did.
  if (SelectedTabValue() != before) Refilter();
}

void TTaskTreeView::StartTabs() {
  UpdateTabs(true, true);
  // The tab of the last run, when there is one of that index; the rows are filtered by
  // the step after.
  const int tab = Options().CurrentTabIndex;
  if (tabs_bar_ && tab != -1 && tab < tabs_bar_->count()) {
    building_ = true;
    tabs_bar_->setCurrentIndex(tab);
    building_ = false;
  }
}

int TTaskTreeView::TabControlGetImageIndex(int tab) const {
  if (!TabsUseImages(Options()) || tab < 0 || static_cast<size_t>(tab) >= tabs_.size()) return -1;
  return tabs_[static_cast<size_t>(tab)].Image;
}

const std::vector<PLazyNode>& TTaskTreeView::NodesByAddress() {
  if (nodesByAddress_.size() != tree_->RootNodeCount()) {
    nodesByAddress_.clear();
    nodesByAddress_.reserve(tree_->RootNodeCount() + tree_->RootNodeCount() / 8 + 64);
    for (PLazyNode node = tree_->GetFirstRaw(); node; node = tree_->GetNextRaw(node)) nodesByAddress_.push_back(node);
    std::sort(nodesByAddress_.begin(), nodesByAddress_.end(), std::less<PLazyNode>());
  }
  return nodesByAddress_;
}

void TTaskTreeView::Refilter() {
  const TTabFilter tab = CurrentTabFilter();
  const TTdAppOptions& options = Options();
  const TDateTime today = DateTime::DateOf(CurrentNow());
  // Visibility does not depend on the order of the rows: after a sort the sibling order
  // jumps around memory, so the rows are tested in the order their nodes lie in memory,
  // which is also the order of their tasks. The test reads only the task and the
  // options: a long list is tested by pieces on several threads, and the tree is told
  // on this one of the rows whose visibility changed.
  const std::vector<PLazyNode>& nodes = NodesByAddress();
  const std::ptrdiff_t dataOffset = tree_->NodeDataOffset();
  std::vector<uint8_t> shows(nodes.size());
  ForRangesInParallel(nodes.size(), [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      const TTdTodo* task = dataOffset ? reinterpret_cast<const TTaskNode*>(
                                             reinterpret_cast<const char*>(nodes[i]) + dataOffset)->Task
                                       : nullptr;
      shows[i] = task && ::IsTaskVisible(*task, options, tab, today);
    }
  });
  tree_->BeginTreeUpdate();
  for (size_t i = 0; i < nodes.size(); ++i) {
    PLazyNode node = nodes[i];
    if (!node->Has(nsInitialized)) tree_->InitializeNode(node);
    else if (node->Has(nsVisible) != (shows[i] != 0)) tree_->SetNodeVisible(node, shows[i] != 0);
  }
  tree_->EndTreeUpdate();
  Fitter().VisibleRowsChanged();
  refresh_.Filtered = true;
}

void TTaskTreeView::ReinitAll() {
  tree_->BeginTreeUpdate();
  tree_->ReinitializeChildren(nullptr, false);
  tree_->EndTreeUpdate();
  Fitter().VisibleRowsChanged();
}

void TTaskTreeView::ResetNodes(bool otherStores) {
  if (otherStores) {
    // The stores are new ones (a database folder move reopens them): nothing read from
    // the old ones is kept.
    contextValid_ = false;
    if (titleKeyWorker_) titleKeyWorker_->Cancel();
    titleKeysAsked_ = false;
    comparer_.reset();
    measureAside_.Cancel();
    fitter_->ForgetAll();
    asideMeasured_ = 0;
  } else {
    // The same stores, other tasks: the measured widths of the tasks still there hold.
    Fitter().VisibleRowsChanged();
  }
  OrderLost();
  refresh_.Anchor = refresh_.After = refresh_.Before = refresh_.Added = nullptr;
  nodesByAddress_.clear();
  tree_->Clear();
  lastFound_ = nullptr;
  MemoTask = nullptr;
  InvalidateSortKeys();
  tabCounts_.Forget();
  MakeNodes();
  if (refresh_.Active) {
    // The rows the focus rule knows are new nodes now.
    refresh_.Anchor = NodeOf(refresh_.AnchorTask);
    refresh_.After = NodeOf(refresh_.AfterTask);
    refresh_.Before = NodeOf(refresh_.BeforeTask);
  }
}

// ---------------------------------------------------------------------------------------
// Focus and notes

void TTaskTreeView::SettleFocus(const TMainChange& change) {
  const auto shows = [this](PLazyNode node) { return node && tree_->GetNodeVisible(node); };
  const auto focusNeighbour = [&] {
    // The row after the one that went, else the one before it, as a deleted or
    // checked-off row's neighbour takes the focus.
    for (PLazyNode neighbour : {refresh_.After, refresh_.Before})
      if (shows(neighbour)) {
        FocusNode(tree_, neighbour);
        return true;
      }
    return false;
  };
  PLazyNode target = nullptr;
  if (change.FocusTask)
    target = refresh_.Added && TaskOf(refresh_.Added) == change.FocusTask ? refresh_.Added : NodeOf(change.FocusTask);
  if (shows(target)) {
    if (tree_->FocusedNode() != target || !tree_->GetNodeSelected(target)) FocusNode(tree_, target);
    return;
  }
  if (refresh_.AnchorIsTarget) {
    if (!focusNeighbour()) FocusNode(tree_, tree_->GetFirstVisible());
    return;
  }
  PLazyNode focused = tree_->FocusedNode();
  if (shows(focused) && tree_->GetNodeSelected(focused)) return;
  // The rows were made afresh: the row focused before, when it is still there.
  if (shows(refresh_.Anchor)) {
    FocusNode(tree_, refresh_.Anchor);
    return;
  }
  // The focused task's own change took its row away.
  if (Among(change.Tasks, refresh_.AnchorTask) && focusNeighbour()) return;
  // The commands on a task need one to work on.
  FocusNode(tree_, tree_->GetFirstVisible());
}

void TTaskTreeView::ShowFocusedNotes(const TMainChange& change) {
  PLazyNode node = tree_->FocusedNode();
  TTdTodo* task = node && tree_->GetNodeVisible(node) ? TaskOf(node) : nullptr;
  bool show = task != MemoTask || change.Tasks.Reset();
  if (!show && task)
    for (const TChangedTask& edit : change.Tasks.Changed())
      if (edit.Task == task && edit.Fields.Has(TTaskField::Notes)) show = true;
  if (show) ShowNotes(task);
}
