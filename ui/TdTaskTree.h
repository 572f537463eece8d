#pragma once
// The main window's task list: binds the task tree (TaskTree), the quick-filter tab bar,
// the notes pane and the shared images to the application handler's stores. The main
// window makes one after its controls and calls it; every handler of the tree is here.
//
//   TTaskTreeView view(handler, taskTree, tabBar, notesEdit, CommonModule(), window);
//   view.Requests.EditTask = [..] { acEditTodo };   // Enter, double-click on a cell
//   view.Requests.Check = [..](task, done) { Refresh(model.SetTaskDone(task, done)); };
//   ...                                            // Rename, ToggleFlag, WriteNotes, Refresh
//   view.Setup();                 // columns, fixed options, events; one node per task
//   view.ApplyViewSettings();     // captions, visibility, fonts, grid, header, notes pane
//
// What the user does in the list (a check box, a title edited in place, the flag, the
// notes, another tab, another row) goes out as a request; the window has its model carry
// it out and refreshes. A refresh runs its steps (TdRefresh.h) between BeginRefresh and
// EndRefresh; RunRefreshStep runs those of the list, each doing the work of the change:
//   Rows       the task change (TTaskChange) on the rows: nodes made for appended tasks,
//              dropped for removed ones, a changed task's row filtered again and moved to
//              its place in the order by a binary search; O(log n) comparisons a task
//   Tabs       the tabs counted afresh; TabCounts: the kept counts moved by the change
//              and the captions with them; the rows are filtered again only when the
//              selected tab's value changed
//   Refilter   every row tested against the filter (a tab, the filter's criteria)
//   Sort       the order of the options' sort keys; nothing to do when the rows are in it
//   FitColumns the widest text of each column over the visible rows, kept between
//              changes (ColumnFit): only changed rows are measured
//   Focus      the change's row when it shows; else the focused row; else the row after
//              it before the change, else the one before; else the first row
//   Notes      the notes pane shows the focused task
// and reads: SelectedTask(), SelectedNode(), TaskOf(node), NodeOf(task), QuickFilterTabs(),
// IgnoreTabFilter (set by the print wizard), MemoTask, NotesChangeGuard, ColumnMinWidths.
//
// A node holds its task for life (and the task's title order number), never a
// position in the store; the last search hit is kept as its task, so deleting nodes never
// leaves it dangling. The clock is read at most every 50 ms (set Now before Setup).
//
// The tab bar is a TTabRowBar rather than the control library's notebook: the notebook is
// made of pages, and the quick-filter tabs have none (the one tree beside them is
// filtered instead).
#include "controls/TabRowBar.h"
#include "platform/ApplicationError.h"
#include "treeview/LazyStringTree.h"
#include "ui/ColumnFit.h"
#include "ui/ColumnMeasureAside.h"
#include "ui/QuickFilterTabs.h"
#include "ui/TaskCompare.h"
#include "ui/TaskFilter.h"
#include "ui/TaskViewContext.h"
#include "ui/TdRefresh.h"
#include "ui/TextWidthBound.h"
#include "ui/TitleKeyWorker.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPlainTextEdit;
class TCommonModule;
class TTodoAppHandler;
class TTdTodo;

class TTaskTreeView : public QObject {
  Q_OBJECT

public:
  TTaskTreeView(TTodoAppHandler& handler, TLazyStringTree* taskTree, TTabRowBar* tabControl, QPlainTextEdit* notes,
                TCommonModule& common, QObject* parent = nullptr);
  ~TTaskTreeView() override;

  // What the user asks of the list; the window carries it out and refreshes.
  struct TRequests {
    std::function<void()> EditTask;  // the Edit Task action
    std::function<void(TTdTodo& task, bool done)> Check;
    std::function<void(TTdTodo& task, const QString& text)> Rename;
    std::function<void(TTdTodo& task)> ToggleFlag;
    std::function<void(TTdTodo& task, const QString& notes)> WriteNotes;
    // Another tab, another focused row: nothing but the list changed.
    std::function<void(TMainChange change)> Refresh;
  };
  TRequests Requests;
  // The moment "now" for due states and day counts; the clock of the context by default.
  std::function<TDateTime()> Now;

  // Configures the tree once (columns, fixed options, images, events) and creates one
  // node per task, filtered.
  void Setup();
  // Captions by ShortColumnNames, ColumnMinWidths, column visibility, header font and
  // height, grid lines, sort marks, notes pane font and colour; all nodes re-initialised.
  void ApplyViewSettings();

  // ---- Tree events (each also bound to the tree's event of the same name) ----------
  void TaskTreeInitNode(PLazyNode node, TLazyNodeInitStates& states);
  QString TaskTreeGetText(PLazyNode node, int column);
  int TaskTreeGetImageIndex(PLazyNode node, TLTImageKind kind, int column);
  QString TaskTreeGetHint(PLazyNode node, int column);
  void TaskTreePaintText(QPainter& canvas, PLazyNode node, int column);
  void TaskTreeBeforeItemErase(PLazyNode node, QColor& color, TItemEraseAction& action);
  int TaskTreeCompareNodes(PLazyNode a, PLazyNode b, int column);
  void TaskTreeHeaderClick(int column, Qt::MouseButton button);
  bool TaskTreeEditing(PLazyNode node, int column);
  void TaskTreeNewText(PLazyNode node, int column, const QString& text);
  void TaskTreeChecked(PLazyNode node);
  // With a selected node and no edit: the flag column toggles the flag, the link column
  // opens the association, any other asks to edit the task.
  void TaskTreeDblClick(int column);
  // Enter asks to edit the task; false when the key was taken.
  bool TaskTreeKeyDown(int key);
  // 0 when the title starts with the typed text, ignoring case; an empty title never matches.
  int TaskTreeIncrementalSearch(PLazyNode node, const QString& text);
  static bool TitleBeginsWith(const TTdTodo& task, const QString& text);
  // The whole search from `node` on (once round, in the rows' order) over the kept rows,
  // the next rows' nodes, tasks and titles fetched while one is compared: the rows of a
  // sorted list lie scattered in memory, and a search that reads them one after the
  // other waits for each. False when the rows are not at hand (the tree walks instead).
  bool SeekTitle(PLazyNode node, const QString& text, bool forward, PLazyNode& found);
  // The case-folded first unit of a task's title, as the rows' initials keep it; 0xFFFF
  // for no task or an empty title.
  static char16_t TitleInitial(const TTdTodo* task);
  void TaskTreeFocusChanged(PLazyNode node);
  // Shows the task's notes in the pane (none: empty) with the guard on; MemoTask := task.
  // Very long notes are shown in part, read-only (NotesPaneText).
  void ShowNotes(TTdTodo* task);
  void meNotesChange();
  void meNotesEnter();

  // ---- Refreshing ------------------------------------------------------------------
  // Around the steps of one refresh: the tree's own reports (a new focus) wait for the
  // steps, and what the focus rule needs is remembered first.
  void BeginRefresh(const TMainChange& change);
  void EndRefresh();
  bool Refreshing() const { return refresh_.Active; }
  // Runs a step of the list; false for a step that is not the list's.
  bool RunRefreshStep(TRefreshStep step, const TMainChange& change);

  // ---- Filtering and tabs ----------------------------------------------------------
  bool IsTaskVisible(const TTdTodo& task) const;
  // The tabs built again (counted afresh with `recount`, else from the kept counts), the
  // tab kept by its index; the rows are filtered again when the selected tab's value
  // changed. The first tab is selected with `reset`.
  void UpdateTabs(bool recount, bool reset = false);
  int TabControlGetImageIndex(int tab) const;
  // The tabs as built (text, value, image), in tab order.
  const std::vector<TQuickFilterTab>& QuickFilterTabs() const { return tabs_; }
  bool IgnoreTabFilter = false;

  // ---- Sorting ---------------------------------------------------------------------
  // With SortElement1 set: the header's sort column cleared and the tree sorted by the
  // options' keys in SortAsc1's direction; otherwise a repaint when asked.
  void ApplySorting(bool repaint);
  // Titles or lookup names changed, or tasks came or went: the next sort starts afresh.
  void InvalidateSortKeys() {
    keysDirty_ = true;
    sortedBy_.reset();
  }
  // Has the title keys made on a thread of its own, unless they are there already: the
  // first sort by title finds them ready. Runs by itself once the list is first painted;
  // a sort that needs them before they come makes them itself, in the same order.
  void PrepareTitleKeysAside();
  // From this many tasks on, a start sorted by title has them collated on the worker
  // from the set-up on: below, a thread's start costs about as much as the collation.
  static constexpr int kTitlesCollatedAside = 4096;
  // Whether the titles have keys now (so a sort by title collates nothing).
  bool TitleKeysReady() const;
  // None before the first sort.
  const TTaskComparer* Comparer() const { return comparer_.get(); }
  // The worker of PrepareTitleKeysAside: tests drive it to decide when it collates.
  void SetTitleKeyRunner(std::function<void(std::function<void()>)> runner);

  // Between the user's actions, a few milliseconds a turn of the event loop, the view
  // makes ready what the first change of a kind would otherwise pay for: the rows in their
  // order, the title keys' ranks, the widths of rows not in view. Starts once the list is
  // first painted and after every refresh; stops when all is ready.
  void PrepareAside();
  bool PreparedAside() const { return !asideScheduled_ && asideReady_; }

  // A lookup list was edited: names the rows show changed, so their order and the widths
  // measured for them are out of date.
  void LookupListChanged() {
    InvalidateSortKeys();
    measureAside_.Cancel();
    fitter_->ForgetAll();
    asideMeasured_ = 0;
  }

  // ---- Columns ---------------------------------------------------------------------
  void FitColumnWidths();
  // At the start, once the nodes are made: every task's texts of a long list are measured
  // on worker threads while the window is built (on `workers` of them; by default as
  // TColumnMeasureAside decides), and the first fit (which must come before the event
  // loop runs) takes their widths instead of measuring.
  void MeasureColumnsAside(int workers = -1);
  int GetFitColumnWidth(int column);
  int MeasureColumnText(int column);
  void MeasureHeaderCaptions();
  void ApplyColumnVisibility();
  TFontOption GetTaskFont(const TTdTodo& task) const;
  void SetTaskFont(QPainter& canvas, PLazyNode node);
  std::array<int, 19> ColumnMinWidths{};

  // ---- Focus, find, notes ----------------------------------------------------------
  void FocusFirst();
  // Searches from after the focused node (or the first node for a new search) for the
  // text in titles, then notes, ignoring case; hidden nodes are skipped. The task found
  // (its row is to take the focus), or none.
  TTdTodo* FindNextTask(const QString& text);
  // A new search starts at the first node.
  void ForgetLastFound() { lastFound_ = nullptr; }
  TTdTodo* MemoTask = nullptr;
  bool NotesChangeGuard = false;

  // ---- Nodes and tasks -------------------------------------------------------------
  TTdTodo* TaskOf(PLazyNode node) const;
  // The task a node of a tree set up by a view holds; a node not yet initialised is
  // initialised first. For those that have the tree but not the view (the print wizard).
  static TTdTodo* TaskOfNode(TLazyStringTree& tree, PLazyNode node);
  // The node of a task, or none: O(1) for the focused row, else O(n). The task is
  // compared by its address only, so it may have left the store.
  PLazyNode NodeOf(const TTdTodo* task) const;
  TTdTodo* SelectedTask() const;
  PLazyNode SelectedNode() const;
  // The rows follow the change (the Rows step).
  void ApplyTaskChange(const TTaskChange& change);
  // The tree gets one node per task again (after archiving, or over reopened stores:
  // `otherStores`, then nothing kept about the old tasks holds).
  void ResetNodes(bool otherStores = true);
  // Every row tested against the filter again: only the visibility of each node is
  // decided again (the tasks did not change).
  void Refilter();
  void ReinitAll();
  // The focus rule of a refresh (the Focus step): the change's FocusTask when its row
  // shows; else the focused row when it shows; else, when the change took the focused
  // task's row away, the row after it before the change, else the one before it; else
  // the first row.
  void SettleFocus(const TMainChange& change);

  TTabRowBar* TabControl() const { return tabs_bar_.data(); }
  // The view context of this moment (the clock read at most every 50 ms).
  const TTaskViewContext& Context() const;
  TDateTime CurrentNow() const;

  // A node's data: its task for life, and the task's title order number written before a
  // sort (or when its title changes), so the sort compares two numbers in the nodes
  // instead of looking up tasks.
  struct TTaskNode {
    TTdTodo* Task;
    int64_t TitleOrder;
  };

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The steps of Setup.
  void AddColumns();
  void SetFixedTreeOptions();
  void ConnectTreeEvents();
  void ConnectNotesAndTabs();
  // One node per task, the title keys started aside for a large list sorted by title.
  void MakeNodes();
  TTdAppOptions& Options() const;
  // The comparer, its keys up to date; the title keys only when the sort by `column`
  // (NoColumn: the options' keys) compares titles, or when there are title keys to keep.
  void SyncComparer(int column);
  bool SortComparesTitles(int column) const;
  void AdoptTitleKeys();
  void RepaintNode(PLazyNode node);
  // Sorts by a column (NoColumn: the options' keys) with the title order in the nodes.
  void SortNodes(int column, bool ascending);
  // The options' sort keys and direction; whether the rows are in their order now.
  std::array<int, 4> SortSignature() const;
  bool InOptionsOrder() const;
  // Whether the order of the options' keys moves with the clock (days gone or left).
  bool OrderFollowsClock() const;
  // ---- The rows of a refresh (TdTaskTreeRows.cpp) ----------------------------------
  // The rows in their order, kept between changes (a change at 100,000 rows must not walk
  // them all); walked again when the tree's sibling order changed otherwise.
  void EnsureRowsInOrder();
  // Whether rows_ holds every row in the tree's order.
  bool RowsKept() const {
    return !rows_.empty() && rows_.size() == tree_->RootNodeCount() && rowsStamp_ == tree_->SiblingOrderStamp();
  }
  // The initials hold one entry a kept row, in the rows' order, for as long as every
  // change of the rows and of their titles is made to them too.
  bool InitialsFollowRows() const {
    return !rows_.empty() && rowInitials_.size() == rows_.size() && initialsStamp_ == rowsStamp_;
  }
  // After a change of the kept rows that followed (`follow`: InitialsFollowRows before it),
  // the initials are in step again; otherwise they are dropped, to be made again aside.
  void InitialsChanged(bool follow) {
    if (follow) initialsStamp_ = rowsStamp_;
    else rowInitials_.clear();
  }
  // One turn's share of making the initials of the kept rows; true when more is left.
  bool MakeInitialsTurn(const std::function<bool()>& spent);
  // Where a stable sort of the kept rows puts a task that stood at `from` among them
  // before (the rows hold it no more): behind the rows that go before it, and among the
  // rows equal to it where it stood. O(log n) comparisons.
  size_t PlaceInOrder(const TTdTodo& task, size_t from) const;
  // Whether a change keeps the order of the options' keys by placing its rows one by
  // one, or leaves the rows to a whole sort.
  bool PlacesRowsOneByOne(const TTaskChange& change) const;
  void AppendRows(int count, bool inPlace);
  void RemoveRow(const TRemovedTask& removed);
  // `node`: the task's node when the caller looked it up already.
  void ChangeRow(const TChangedTask& edit, bool inPlace, PLazyNode node = nullptr);
  // The kept rows that compare equal to the task: [first, last).
  std::pair<size_t, size_t> EqualRows(const TTdTodo& task) const;
  // The node of a task that was `before` moved to its place in the order.
  void PlaceRow(PLazyNode node, const TTdTodo& task, const TTdTodo& before);
  // The fitter and the tab counts learn that a row came into view or left it.
  void VisibilityChanged(PLazyNode node, bool wasVisible);
  void Forget(const TTdTodo* task);
  std::optional<int> SelectedTabValue() const;
  void RebuildTabBar(int index);
  // The tabs at the start: the first one selected, then the one of the last run.
  void StartTabs();
  TTabFilter CurrentTabFilter() const;
  void ShowFocusedNotes(const TMainChange& change);
  // Marks the rows as not in any order and drops the rows kept in it.
  void OrderLost() {
    sortedBy_.reset();
    rows_.clear();
    rowInitials_.clear();
  }

  // One turn's share of PrepareAside; true when more is left.
  bool PrepareAsideTurn();
  bool asideScheduled_ = false;
  bool asideReady_ = false;
  bool asideStarted_ = false;  // the list has been painted
  std::vector<PLazyNode> asideRows_;  // the rows in order, walked so far
  PLazyNode asideNext_ = nullptr;     // ... and the next one to walk
  std::uint64_t asideStamp_ = 0;      // the sibling order that walk is of
  size_t asideMeasured_ = 0;          // of NodesByAddress, the tasks measured aside so far

  // What a refresh remembers before its steps run: the row the focus rule starts from
  // and its visible neighbours, as nodes and as tasks (for a refresh that makes every
  // row afresh).
  struct TRefreshState {
    bool Active = false;
    bool Filtered = false;        // every row tested again in this refresh
    bool AnchorIsTarget = false;  // the anchor is the change's FocusTask, not the focused row
    PLazyNode Anchor = nullptr;
    PLazyNode After = nullptr;
    PLazyNode Before = nullptr;
    const TTdTodo* AnchorTask = nullptr;
    const TTdTodo* AfterTask = nullptr;
    const TTdTodo* BeforeTask = nullptr;
    PLazyNode Added = nullptr;  // the last row made for an appended task
  };
  TRefreshState refresh_;

  TTodoAppHandler& handler_;
  // The window owns the controls and may take them down before the view.
  QPointer<TLazyStringTree> tree_;
  QPointer<TTabRowBar> tabs_bar_;
  QPointer<QPlainTextEdit> notes_;
  // The tree's viewport, compared by identity in the event filter: the filter also sees
  // events while the tree is half destroyed, when its typed pointer must not be used.
  QPointer<QWidget> treeViewport_;
  TCommonModule& common_;
  // The errors of the tree's events that run once per row (paint, sort, search).
  TRepeatedErrors rowErrors_;

  std::vector<TQuickFilterTab> tabs_;
  std::unique_ptr<TTaskComparer> comparer_;
  std::unique_ptr<TTitleKeyWorker> titleKeyWorker_;
  TColumnMeasureAside measureAside_;
  // The fitter, with what was measured aside taken in first: nothing reaches the fitter
  // while workers measure.
  TColumnFitter& Fitter();
  bool titleKeysAsked_ = false;  // after the first paint
  bool keysDirty_ = true;
  bool ranksReady_ = false;  // the nodes hold their title order (during a sort of ours)
  // The nodes' title order numbers are those of the comparer at this version (a task
  // whose title changed since took its new one); a new node has none until the next sort.
  bool nodeRanksFilled_ = false;
  uint64_t nodeRanksVersion_ = 0;
  // Where a node's data lies in its block, during a sort of ours (else 0).
  std::ptrdiff_t sortDataOffset_ = 0;
  int sortColumn_ = -1;     // of that sort: the header's column, or -1 for the options' keys
  bool titleSort_ = false;  // ... and whether the title decides first
  // The options' keys and direction the rows are in the order of; none when tasks
  // changed since.
  std::optional<std::array<int, 4>> sortedBy_;
  std::uint64_t sortedStamp_ = 0;  // the tree's sibling order stamp the rows were in that order at
  // After a change of the rows of ours that keeps their order (`before`: the stamp before it).
  void OrderKept(std::uint64_t before) {
    if (sortedStamp_ == before) sortedStamp_ = tree_->SiblingOrderStamp();
  }
  // Every node, by address: a pass over all rows reads their nodes (and, as nodes and
  // tasks are made in the same order, their tasks) in memory order, not in the jumps of a
  // sorted list's links. Kept as nodes come and go.
  std::vector<PLazyNode> nodesByAddress_;
  const std::vector<PLazyNode>& NodesByAddress();
  std::vector<PLazyNode> rows_;  // the rows in the tree's order as the last change left them
  std::uint64_t rowsStamp_ = 0;  // the tree's sibling order stamp rows_ was in order at
  // The first character of each kept row's title, case-folded (TitleInitial): a typed
  // letter passes over the rows whose titles cannot begin with it without reading them,
  // a scattered read or three each. Made between actions, kept through changes.
  std::vector<char16_t> rowInitials_;
  std::uint64_t initialsStamp_ = 0;         // the rowsStamp_ they follow
  std::vector<char16_t> initialsMaking_;    // made so far, for the rows at makingStamp_
  std::uint64_t makingStamp_ = 0;
  TQuickFilterCounts tabCounts_;  // the tasks per tab value, kept through changes
  std::unique_ptr<TRowStateMeasurer> measurer_;
  std::unique_ptr<TColumnFitter> fitter_;
  TTdTodo* lastFound_ = nullptr;
  bool building_ = false;
  // The pane shows MemoTask's notes whole: only then is its text written back.
  bool notesWhole_ = true;
  mutable TTaskViewContext context_;
  mutable bool contextValid_ = false;
  mutable TDateTime now_ = 0;
  mutable bool nowValid_ = false;
  mutable QElapsedTimer nowAge_;
};
