#include "ui/TdTaskTree.h"

#include "core/BCat.h"
#include "core/BRes.h"
#include "core/BTodo.h"
#include "core/BType.h"
#include "core/TdApp.h"
#include "core/UtShell.h"
#include "platform/ApplicationError.h"
#include "platform/FormatSettings.h"
#include "platform/GuardedHandler.h"
#include "treeview/LazyTreeColumns.h"
#include "treeview/LazyTreeHeader.h"
#include "ui/NotesPaneText.h"
#include "ui/TaskCellTexts.h"
#include "ui/TaskRowState.h"
#include "treeview/LazyTreeDrawing.h"
#include "ui/TdCommon.h"
#include "ui/TdTreeHelpers.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

using TTaskNode = TTaskTreeView::TTaskNode;

// A node's data at the offset the tree keeps it at: sorts read every node's, and a call
// to the tree per node would cost as much as the comparison.
TTaskNode* TaskNodeAt(PLazyNode node, std::ptrdiff_t offset) {
  return reinterpret_cast<TTaskNode*>(reinterpret_cast<char*>(node) + offset);
}

template <typename Set, typename E>
void SetIn(Set& set, E element, bool on) {
  if (on) set.Include(element);
  else set.Exclude(element);
}

}  // namespace

TTaskTreeView::TTaskTreeView(TTodoAppHandler& handler, TLazyStringTree* taskTree, TTabRowBar* tabControl,
                             QPlainTextEdit* notes, TCommonModule& common, QObject* parent)
    : QObject(parent),
      handler_(handler),
      tree_(taskTree),
      tabs_bar_(tabControl),
      notes_(notes),
      common_(common),
      measurer_(std::make_unique<TRowStateMeasurer>()) {
  Now = [] { return DateTime::Now(); };
  measurer_->Reset(Options());
  fitter_ = std::make_unique<TColumnFitter>(*measurer_);
}

TTaskTreeView::~TTaskTreeView() {
  // The tree may outlive the view: it must not call into it any more.
  if (!tree_) return;
  tree_->OnInitNode = nullptr;
  tree_->OnGetText = nullptr;
  tree_->OnGetImageIndex = nullptr;
  tree_->OnGetHint = nullptr;
  tree_->OnPaintText = nullptr;
  tree_->OnBeforeItemErase = nullptr;
  tree_->OnCompareNodes = nullptr;
  tree_->OnGetSortKey = nullptr;
  tree_->OnHeaderClick = nullptr;
  tree_->OnEditing = nullptr;
  tree_->OnNewText = nullptr;
  tree_->OnChecked = nullptr;
  tree_->OnKeyAction = nullptr;
  tree_->OnIncrementalSearch = nullptr;
  tree_->OnFocusChanged = nullptr;
}

TTdAppOptions& TTaskTreeView::Options() const { return handler_.OptionsHandler().Options(); }

TDateTime TTaskTreeView::CurrentNow() const {
  // Reading the clock goes through the time zone and costs a file look-up; the rows of
  // one pass or one paint share one reading.
  if (!nowValid_ || nowAge_.elapsed() > 50) {
    now_ = Now();
    nowValid_ = true;
    nowAge_.start();
  }
  return now_;
}

const TTaskViewContext& TTaskTreeView::Context() const {
  if (!contextValid_) {
    context_.Options = &Options();
    context_.Categories = &handler_.CategoryHandler();
    context_.Resources = &handler_.ResourceHandler();
    context_.Types = &handler_.TypeHandler();
    TTodoAppHandler* handler = &handler_;
    context_.AssociationImage = [handler](const TTdTodo& task) { return handler->AssociationIconIndex(task); };
    contextValid_ = true;
  }
  context_.Now = CurrentNow();
  return context_;
}

void TTaskTreeView::RepaintNode(PLazyNode node) {
  if (node) tree_->InvalidateNodeRow(node);
}

// ---------------------------------------------------------------------------------------
// Set-up

void TTaskTreeView::Setup() {
  AddColumns();
  SetFixedTreeOptions();
  ConnectTreeEvents();
  ConnectNotesAndTabs();
  MakeNodes();
}

void TTaskTreeView::MakeNodes() {
  tree_->SetRootNodeCount(static_cast<unsigned>(handler_.TodoHandler().TaskCount()));
  // A large list sorted by title at the start: its titles are collated beside what the
  // start does before the sort.
  if (SortComparesTitles(NoColumn) && handler_.TodoHandler().TaskCount() >= kTitlesCollatedAside)
    PrepareTitleKeysAside();
  ReinitAll();
}

void TTaskTreeView::AddColumns() {
  TLTHeader& header = tree_->Header();
  TLazyTreeColumns& columns = header.Columns();
  columns.BeginUpdate();
  columns.Clear();
  for (int k = 0; k < kColumnCount; ++k) {
    TLazyTreeColumn* column = columns.Add();
    column->SetText(ColumnCaption(k));
    column->SetHint(ColumnHeaderHint(k));
    column->SetWidth(k == tcDone ? 20 : 80);
  }
  columns.EndUpdate();
  header.SetMainColumn(tcDone);
  header.SetOptions({hoColumnResize, hoDrag, hoRestrictDrag, hoShowHint, hoShowImages, hoShowSortGlyphs, hoVisible});
  header.SetSortColumn(NoColumn);
}

void TTaskTreeView::SetFixedTreeOptions() {
  TCustomLazyTreeOptions& o = tree_->TreeOptions();
  o.SetPaintOptions({toHideFocusRect, toShowHorzGridLines, toShowVertGridLines, toThemeAware});
  o.SetSelectionOptions({toFullRowSelect, toExtendedFocus});
  o.SetMiscOptions({toCheckSupport, toEditable, toFullRepaintOnResize});
  o.SetAutoOptions({});
  tree_->SetNodeDataSize(static_cast<int>(sizeof(TTaskNode)));
  tree_->SetDefaultText(QString());
  tree_->SetCheckImageKind(ckDarkTick);
  tree_->SetIncrementalSearch(isAll);
  tree_->SetHintMode(hmHint);
  tree_->SetShowHint(true);
  tree_->SetMargin(0);
  tree_->SetImages(common_.TaskTreeImages());
}

void TTaskTreeView::ConnectTreeEvents() {
  // Each event runs guarded: an error shows in the error box instead of crossing the tree.
  // The events of a paint, a sort or a search run once per row: one fault shows once.
  TRepeatedErrors& perRow = rowErrors_;
  tree_->OnInitNode = GuardedHandler(
      perRow, [this](TBaseLazyTree*, PLazyNode, PLazyNode node, TLazyNodeInitStates& states) {
        TaskTreeInitNode(node, states);
      });
  tree_->OnGetText =
      GuardedHandler(perRow, [this](TBaseLazyTree*, PLazyNode node, int column, TLSTTextType type, QString& text) {
        if (type == ttNormal) text = TaskTreeGetText(node, column);
      });
  tree_->OnGetImageIndex = GuardedHandler(
      perRow, [this](TBaseLazyTree*, PLazyNode node, TLTImageKind kind, int column, bool&, int& index) {
        index = TaskTreeGetImageIndex(node, kind, column);
      });
  tree_->OnGetHint = GuardedHandler(perRow, [this](TBaseLazyTree*, PLazyNode node, int column, QString& hint) {
    hint = TaskTreeGetHint(node, column);
  });
  tree_->OnPaintText =
      GuardedHandler(perRow, [this](TBaseLazyTree*, QPainter& canvas, PLazyNode node, int column, TLSTTextType) {
        TaskTreePaintText(canvas, node, column);
      });
  tree_->OnBeforeItemErase =
      GuardedHandler(perRow, [this](TBaseLazyTree*, QPainter&, PLazyNode node, QRect, QColor& color,
                                    TItemEraseAction& action) { TaskTreeBeforeItemErase(node, color, action); });
  tree_->OnCompareNodes =
      GuardedHandler(perRow, [this](TBaseLazyTree*, PLazyNode a, PLazyNode b, int column, int& result) {
        result = TaskTreeCompareNodes(a, b, column);
      });
  // In a sort of ours the comparison orders by a number first (the title's order
  // number, an ID, a date): the tree puts the rows in that order without comparing
  // pairs, and compares only rows with equal numbers.
  tree_->OnGetSortKey = GuardedHandler(perRow, [this](TBaseLazyTree*, PLazyNode node, int, std::int64_t& key,
                                                      bool& known) {
    if (!ranksReady_ || !sortDataOffset_) return;
    const TTaskNode* data = TaskNodeAt(node, sortDataOffset_);
    if (titleSort_) {
      key = data->TitleOrder;
      known = true;
    } else if (!data->Task) {
      key = std::numeric_limits<std::int64_t>::min();  // rows without a task come first
      known = true;
    } else {
      known = comparer_->SortNumber(sortColumn_ >= 0 ? sortColumn_ : Options().SortElement1, *data->Task, key);
    }
  });
  tree_->OnIncrementalSearch =
      GuardedHandler(perRow, [this](TBaseLazyTree*, PLazyNode node, const QString& text, int& result) {
        result = TaskTreeIncrementalSearch(node, text);
      });
  tree_->OnIncrementalSearchSeek = GuardedHandler(
      perRow, [this](TBaseLazyTree*, PLazyNode node, const QString& text, bool forward, bool& handled,
                     PLazyNode& found) { handled = SeekTitle(node, text, forward, found); });
  tree_->OnHeaderClick = GuardedHandler(
      [this](TBaseLazyTree*, TColumnIndex column, Qt::MouseButton button, TShiftState, int, int) {
        TaskTreeHeaderClick(column, button);
      });
  tree_->OnEditing = GuardedHandler([this](TBaseLazyTree*, PLazyNode node, int column, bool& allowed) {
    allowed = TaskTreeEditing(node, column);
  });
  tree_->OnNewText = GuardedHandler([this](TBaseLazyTree*, PLazyNode node, int column, const QString& text) {
    TaskTreeNewText(node, column, text);
  });
  tree_->OnChecked = GuardedHandler([this](TBaseLazyTree*, PLazyNode node) { TaskTreeChecked(node); });
  tree_->OnKeyAction = GuardedHandler([this](TBaseLazyTree*, int& key, TShiftState&, bool& doDefault) {
    doDefault = TaskTreeKeyDown(key);
  });
  tree_->OnFocusChanged = GuardedHandler([this](TBaseLazyTree*, PLazyNode node, int) { TaskTreeFocusChanged(node); });
}

void TTaskTreeView::ConnectNotesAndTabs() {
  treeViewport_ = tree_->viewport();
  treeViewport_->installEventFilter(this);
  if (notes_) {
    notes_->installEventFilter(this);
    ConnectGuarded(notes_.get(), &QPlainTextEdit::textChanged, this, [this] {
      if (tree_) meNotesChange();
    });
  }
  if (tabs_bar_)
    ConnectGuarded(tabs_bar_.get(), &TTabRowBar::currentChanged, this, [this] {
      if (!building_ && tree_ && Requests.Refresh) Requests.Refresh(TMainChange(TListEvent::TabSwitched));
    });
}

void TTaskTreeView::ApplyViewSettings() {
  const TTdAppOptions& o = Options();
  TLazyTreeColumns& columns = tree_->Header().Columns();
  for (int k = 0; k < kColumnCount && k < columns.Count(); ++k) columns[k]->SetText(ColumnHeaderCaption(k, o));
  TLTHeader& header = tree_->Header();
  header.SetFont(FontFromOption(o.ColHeaderFont));
  header.SetFontColor(ColorFromCode(o.ColHeaderFont.Color));
  header.SetHeight(o.ColHeaderFont.Size + 10);
  MeasureHeaderCaptions();
  ApplyColumnVisibility();

  TLTHeaderOptions ho = header.Options();
  SetIn(ho, hoShowSortGlyphs, o.ShowSortMarkers);
  SetIn(ho, hoHotTrack, o.HeaderHotTrack);
  header.SetOptions(ho);
  TCustomLazyTreeOptions& to = tree_->TreeOptions();
  TLTPaintOptions paint = to.PaintOptions();
  SetIn(paint, toShowHorzGridLines, o.ShowHorzGridLines);
  SetIn(paint, toShowVertGridLines, o.ShowVertGridLines);
  to.SetPaintOptions(paint);
  TLTAutoOptions autoOptions = to.AutoOptions();
  SetIn(autoOptions, toAutoSort, o.AutoSort);
  to.SetAutoOptions(autoOptions);
  tree_->SetLineStyle(o.DottedGrid ? lsDotted : lsSolid);
  tree_->Colors().SetColor(TLTColors::GridLineColor, ColorFromCode(o.GridColor));
  tree_->Colors().SetColor(TLTColors::FocusedSelectionColor, ColorFromCode(o.SelectedBkColor));
  tree_->Colors().SetColor(TLTColors::FocusedSelectionBorderColor, ColorFromCode(o.SelectedBkColor));

  if (notes_) {
    QPalette palette = notes_->palette();
    palette.setColor(QPalette::Base, ColorFromCode(o.NotesBkColor));
    palette.setColor(QPalette::Text, ColorFromCode(o.NotesFont.Color));
    notes_->setPalette(palette);
    notes_->setFont(FontFromOption(o.NotesFont));
  }
  // The start applies the options the texts are being measured in: what is measured
  // aside stays good. Other options drop it.
  if (measureAside_.Running() && !measureAside_.Measures(o)) measureAside_.Cancel();
  measurer_->Reset(o);
  fitter_->ForgetAll();
  asideMeasured_ = 0;
  InvalidateSortKeys();
  ReinitAll();
}

// ---------------------------------------------------------------------------------------
// Nodes and tasks

TTdTodo* TTaskTreeView::TaskOf(PLazyNode node) const {
  if (!node) return nullptr;
  auto* data = tree_->GetNodeData<TTaskNode>(node);
  return data ? data->Task : nullptr;
}

TTdTodo* TTaskTreeView::TaskOfNode(TLazyStringTree& tree, PLazyNode node) {
  if (!node) return nullptr;
  auto* data = tree.GetNodeData<TTaskNode>(node);
  if (data && !data->Task) {
    tree.InitializeNode(node);
    data = tree.GetNodeData<TTaskNode>(node);
  }
  return data ? data->Task : nullptr;
}

PLazyNode TTaskTreeView::SelectedNode() const {
  // The list selects one row, which is the focused one; asking the focus is O(1).
  PLazyNode node = tree_->FocusedNode();
  if (node && tree_->GetNodeSelected(node)) return node;
  return tree_->SelectionCount() ? tree_->GetFirstSelectedNode() : nullptr;
}

TTdTodo* TTaskTreeView::SelectedTask() const {
  PLazyNode node = SelectedNode();
  return node && tree_->GetNodeVisible(node) ? TaskOf(node) : nullptr;
}

void TTaskTreeView::TaskTreeInitNode(PLazyNode node, TLazyNodeInitStates&) {
  auto* data = tree_->GetNodeData<TTaskNode>(node);
  const TTdTodoList& list = handler_.TodoHandler().Todos();
  // A node keeps its task for life; only a new node takes the task at its position.
  if (!data->Task || !list.Contains(data->Task)) {
    const unsigned index = tree_->NodeIndex(node);
    data->Task = index < static_cast<unsigned>(list.TaskCount()) ? list.GetItem(static_cast<int>(index)) : nullptr;
    nodeRanksFilled_ = false;
  }
  TTdTodo* task = data->Task;
  node->CheckType = ctCheckBox;
  node->CheckState = task && task->IsOK() ? csCheckedNormal : csUncheckedNormal;
  if (!task) {
    tree_->SetNodeVisible(node, false);
    return;
  }
  tree_->SetNodeVisible(node, IsTaskVisible(*task));
  tree_->SetNodeHeight(node, RowHeight(TaskRowState(*task, Options(), CurrentNow()), Options()));
}

QString TTaskTreeView::TaskTreeGetText(PLazyNode node, int column) {
  const TTdTodo* task = TaskOf(node);
  return task ? TaskCellText(*task, column, Context()) : QString();
}

int TTaskTreeView::TaskTreeGetImageIndex(PLazyNode node, TLTImageKind kind, int column) {
  const TTdTodo* task = TaskOf(node);
  if (!task || (kind != ikNormal && kind != ikSelected)) return -1;
  return TaskCellImage(*task, column, Context());
}

QString TTaskTreeView::TaskTreeGetHint(PLazyNode node, int column) {
  const TTdTodo* task = TaskOf(node);
  return task ? TaskCellHint(*task, column, Context()) : QString();
}

TFontOption TTaskTreeView::GetTaskFont(const TTdTodo& task) const {
  return RowStateFont(TaskRowState(task, Options(), CurrentNow()), Options());
}

void TTaskTreeView::SetTaskFont(QPainter& canvas, PLazyNode node) {
  const TTdTodo* task = TaskOf(node);
  if (!task) return;
  const TFontOption font = GetTaskFont(*task);
  canvas.setFont(FontFromOption(font));
  canvas.setPen(ColorFromCode(font.Color));
}

void TTaskTreeView::TaskTreePaintText(QPainter& canvas, PLazyNode node, int) { SetTaskFont(canvas, node); }

void TTaskTreeView::TaskTreeBeforeItemErase(PLazyNode node, QColor& color, TItemEraseAction& action) {
  const TTdTodo* task = TaskOf(node);
  if (!task) return;
  // While the list has the focus a selected row's own colour is the selection colour;
  // without it the tree covers the whole row (the part right of the last column too) with
  // the unfocused selection, over the state's colour.
  const bool selected = tree_->GetNodeSelected(node) && tree_->hasFocus();
  color = ColorFromCode(RowBkColor(*task, selected, Options(), CurrentNow()));
  action = eaColor;
}

// ---------------------------------------------------------------------------------------
// Sorting

bool TTaskTreeView::SortComparesTitles(int column) const {
  if (column >= 0) return column == tcTitle;
  const TTdAppOptions& o = Options();
  if (o.SortElement1 == kNoSortElement) return false;
  return o.SortElement1 == tcTitle || o.SortElement2 == tcTitle || o.SortElement3 == tcTitle;
}

void TTaskTreeView::SyncComparer(int column) {
  const TTaskViewContext& context = Context();
  if (!comparer_) {
    comparer_ = std::make_unique<TTaskComparer>(context);
    nodeRanksFilled_ = false;
  }
  const bool titles = SortComparesTitles(column);
  if (titles && !comparer_->KeysPrepared() && titleKeyWorker_ && titleKeyWorker_->Busy()) {
    // The worker started on them at the set-up: what it has not done yet is less than
    // collating them all here.
    titleKeyWorker_->Wait();
    AdoptTitleKeys();
  }
  if (keysDirty_ || (titles && !comparer_->KeysPrepared())) {
    // Unchanged titles keep their keys. A sort that compares no titles leaves them to
    // the worker rather than collate them all now.
    comparer_->PrepareKeys(handler_.TodoHandler().Todos(), 0, titles);
    keysDirty_ = false;
    if (comparer_->KeysPrepared() && titleKeyWorker_) titleKeyWorker_->Cancel();
  }
  comparer_->SetNow(context.Now);
}

bool TTaskTreeView::TitleKeysReady() const { return comparer_ && comparer_->KeysPrepared(); }

void TTaskTreeView::SetTitleKeyRunner(std::function<void(std::function<void()>)> runner) {
  titleKeyWorker_ = std::make_unique<TTitleKeyWorker>(nullptr, std::move(runner));
  ConnectGuarded(titleKeyWorker_.get(), &TTitleKeyWorker::Ready, this, [this] { AdoptTitleKeys(); });
}

void TTaskTreeView::PrepareTitleKeysAside() {
  if (comparer_ && comparer_->KeysPrepared()) return;  // kept up to date task by task, or at the next sort
  if (!titleKeyWorker_) SetTitleKeyRunner({});
  if (titleKeyWorker_->Busy()) return;  // the titles it took are brought up to date when it is done
  const QLocale locale = comparer_ ? comparer_->Locale() : QLocale();
  titleKeyWorker_->Start(handler_.TodoHandler().Todos(), locale);
}

void TTaskTreeView::AdoptTitleKeys() {
  const std::shared_ptr<TTitleKeys> keys = titleKeyWorker_ ? titleKeyWorker_->Take() : nullptr;
  if (!keys) return;
  if (!comparer_) {
    comparer_ = std::make_unique<TTaskComparer>(Context());
    nodeRanksFilled_ = false;
    keysDirty_ = true;  // the lookup names are ranked at the next sort
  }
  // Tasks added, retitled or deleted since the titles were taken are collated anew or
  // dropped in the adoption; the nodes take the new order numbers at the next sort.
  comparer_->AdoptTitleKeys(*keys, handler_.TodoHandler().Todos());
  if (asideStarted_) PrepareAside();
}

int TTaskTreeView::TaskTreeCompareNodes(PLazyNode a, PLazyNode b, int) {
  // During a sort of ours the tree asks this about a million times at 100,000 rows:
  // the node's data is found at its offset in the node, without a call per node.
  const TTaskNode* x = sortDataOffset_ ? TaskNodeAt(a, sortDataOffset_) : tree_->GetNodeData<TTaskNode>(a);
  const TTaskNode* y = sortDataOffset_ ? TaskNodeAt(b, sortDataOffset_) : tree_->GetNodeData<TTaskNode>(b);
  if (!x->Task || !y->Task) return int(x->Task != nullptr) - int(y->Task != nullptr);
  if (ranksReady_) {
    // A sort of ours: the title order is in the nodes and the keys are fresh.
    // Without branches: which way it goes is as good as random, a branch on it a miss
    // half the time.
    if (titleSort_ && (sortColumn_ >= 0 || x->TitleOrder != y->TitleOrder))
      return int(x->TitleOrder > y->TitleOrder) - int(x->TitleOrder < y->TitleOrder);
    return comparer_->CompareForSort(sortColumn_, *x->Task, *y->Task);
  }
  const int column = tree_->Header().SortColumn();
  if (!comparer_ || keysDirty_) SyncComparer(column);
  return comparer_->CompareForSort(column, *x->Task, *y->Task);
}

void TTaskTreeView::SortNodes(int column, bool ascending) {
  SyncComparer(column);
  // The rows listed between actions are in the tree's order still when no sibling list
  // changed since: the walks below take them instead of following the links through the
  // pool, a cache miss a node once an earlier sort scattered them.
  const bool rowsKept = RowsKept();
  // Walking every node costs about as much as the sort itself: the order numbers they
  // hold are copied again only when the numbers changed or a node came since.
  if (!nodeRanksFilled_ || nodeRanksVersion_ != comparer_->OrderVersion()) {
    // Looking up a task's number reads the task, a cache miss of its own: the nodes are
    // listed first and looked up on several threads.
    const std::ptrdiff_t offset = tree_->NodeDataOffset();
    std::vector<TTaskNode*> nodes;
    nodes.reserve(tree_->TotalCount());
    if (rowsKept)
      for (PLazyNode node : rows_) nodes.push_back(TaskNodeAt(node, offset));
    else
      for (PLazyNode node = tree_->GetFirstRaw(); node; node = tree_->GetNextRaw(node))
        nodes.push_back(TaskNodeAt(node, offset));
    const TTaskComparer& comparer = *comparer_;
    ForRangesInParallel(nodes.size(), [&nodes, &comparer](size_t from, size_t to) {
      for (size_t i = from; i < to; ++i)
        nodes[i]->TitleOrder = nodes[i]->Task ? comparer.TitleOrder(*nodes[i]->Task) : std::numeric_limits<int64_t>::min();
    });
    nodeRanksFilled_ = true;
    nodeRanksVersion_ = comparer_->OrderVersion();
  }
  sortColumn_ = column;
  titleSort_ = column == tcTitle || (column < 0 && Options().SortElement1 == tcTitle);
  ranksReady_ = true;
  if (rowsKept) tree_->KnowChildOrder(nullptr, std::move(rows_));
  rows_.clear();
  sortDataOffset_ = tree_->NodeDataOffset();
  tree_->SortTree(column, ascending, false);
  sortDataOffset_ = 0;
  ranksReady_ = false;
  // The sort's own list of the rows is their order now: nothing is left to walk aside.
  rows_ = tree_->TakeChildOrder(nullptr);
  if (!rows_.empty()) rowsStamp_ = tree_->SiblingOrderStamp();
}

std::array<int, 4> TTaskTreeView::SortSignature() const {
  const TTdAppOptions& o = Options();
  return {o.SortElement1, o.SortElement2, o.SortElement3, int(o.SortAsc1)};
}

bool TTaskTreeView::InOptionsOrder() const {
  // Another hand on the order (the print wizard's own sort) leaves the rows in none the
  // view knows.
  return sortedBy_ == SortSignature() && !keysDirty_ && sortedStamp_ == tree_->SiblingOrderStamp();
}

void TTaskTreeView::ApplySorting(bool repaint) {
  const TTdAppOptions& o = Options();
  if (o.SortElement1 == kNoSortElement) {
    sortedBy_.reset();
    if (repaint) tree_->InvalidateTree();
    return;
  }
  // Re-filtering keeps the order of the rows: a sort by the same keys over unchanged
  // tasks would find nothing to do, and at 100,000 rows it is most of a filter's time.
  // A header click leaves the rows in the order of the options' keys it set: only its
  // sort column is cleared.
  const bool sorted = InOptionsOrder();
  if (!sorted || tree_->Header().SortColumn() != NoColumn) {
    tree_->BeginTreeUpdate();  // clearing the sort column must not start a sort of its own
    tree_->Header().SetSortColumn(NoColumn);
    tree_->EndTreeUpdate();
  }
  if (sorted) {
    if (repaint) tree_->InvalidateTree();
    return;
  }
  SortNodes(NoColumn, o.SortAsc1);
  sortedBy_ = SortSignature();
  sortedStamp_ = tree_->SiblingOrderStamp();
}

void TTaskTreeView::TaskTreeHeaderClick(int column, Qt::MouseButton button) {
  if (button != Qt::LeftButton || column < 0) return;
  TLTHeader& header = tree_->Header();
  const TSortDirection direction = header.SortDirection() == sdAscending ? sdDescending : sdAscending;
  tree_->BeginTreeUpdate();
  header.SetSortColumn(column);
  header.SetSortDirection(direction);
  tree_->EndTreeUpdate();
  SortNodes(column, direction == sdAscending);
  TTdAppOptions& o = Options();
  o.SortElement1 = static_cast<uint8_t>(column);
  o.SortAsc1 = direction == sdAscending;
  o.SortElement2 = o.SortElement3 = kNoSortElement;
  o.SortAsc2 = o.SortAsc3 = true;
  // One column alone orders the rows as the options' first key alone does.
  sortedBy_ = SortSignature();
  sortedStamp_ = tree_->SiblingOrderStamp();
  if (asideStarted_) PrepareAside();
}

// ---------------------------------------------------------------------------------------
// Editing, checks, clicks, keys

bool TTaskTreeView::TaskTreeEditing(PLazyNode node, int column) { return TaskOf(node) && column == tcTitle; }

void TTaskTreeView::TaskTreeNewText(PLazyNode node, int column, const QString& text) {
  TTdTodo* task = TaskOf(node);
  if (!task || column != tcTitle || !Requests.Rename) return;
  // The tree is still closing its editor and moves no row until it has: the rename and
  // what follows it come on the next turn of the event loop, if the task is still there.
  QMetaObject::invokeMethod(
      this,
      GuardedHandler([this, task, text] {
        if (tree_ && NodeOf(task)) Requests.Rename(*task, text);
      }),
      Qt::QueuedConnection);
}

void TTaskTreeView::TaskTreeChecked(PLazyNode node) {
  TTdTodo* task = TaskOf(node);
  if (!task || !Requests.Check) return;
  Requests.Check(*task, node->CheckState == csCheckedNormal || node->CheckState == csCheckedPressed);
}

void TTaskTreeView::TaskTreeDblClick(int column) {
  if (tree_->IsEditing()) return;
  TTdTodo* task = TaskOf(SelectedNode());
  if (!task) return;
  if (column == tcFlag) {
    if (Requests.ToggleFlag) Requests.ToggleFlag(*task);
  } else if (column == tcLink) {
    OpenDocument(task->Association);
  } else if (Requests.EditTask) {
    Requests.EditTask();
  }
}

bool TTaskTreeView::TaskTreeKeyDown(int key) {
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !tree_->IsEditing()) {
    if (Requests.EditTask) Requests.EditTask();
    return false;
  }
  return true;
}

int TTaskTreeView::TaskTreeIncrementalSearch(PLazyNode node, const QString& text) {
  const TTdTodo* task = TaskOf(node);
  return task && TitleBeginsWith(*task, text) ? 0 : 1;
}

bool TTaskTreeView::TitleBeginsWith(const TTdTodo& task, const QString& text) {
  if (task.Title.isEmpty() || text.isEmpty()) return false;
  // The search may pass many rows: only as much of each title as was typed is read, and
  // a plain-ASCII beginning is compared in place, with nothing decoded or copied.
  if (const std::optional<bool> same = task.Title.BeginsWithAsciiNoCase(text)) return *same;
  return task.Title.left(text.size()).compare(text, Qt::CaseInsensitive) == 0;
}

void TTaskTreeView::TaskTreeFocusChanged(PLazyNode) {
  // A refresh settles the focus and its follow-ups itself.
  if (refresh_.Active || building_) return;
  if (Requests.Refresh) Requests.Refresh(TMainChange(TListEvent::FocusMoved));
}

void TTaskTreeView::ShowNotes(TTdTodo* task) {
  if (notes_) {
    const TNotesPaneText shown = NotesPaneText(task ? task->Notes : QString());
    NotesChangeGuard = true;
    notes_->setReadOnly(!shown.Whole);
    notes_->setPlainText(shown.Text);
    NotesChangeGuard = false;
    notesWhole_ = shown.Whole;
  }
  MemoTask = task;
}

void TTaskTreeView::meNotesChange() {
  if (NotesChangeGuard || !MemoTask || !notes_ || !notesWhole_ || !Requests.WriteNotes) return;
  Requests.WriteNotes(*MemoTask, notes_->toPlainText());
}

void TTaskTreeView::meNotesEnter() {
  if (!SelectedTask()) tree_->setFocus();
}

bool TTaskTreeView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick && !treeViewport_.isNull() && watched == treeViewport_.get() &&
      !tree_.isNull()) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      THitInfo hit;
      const QPoint at = mouse->position().toPoint();
      tree_->HitTestAt(at.x(), at.y(), true, hit);
      if (hit.HitNode) {
        // The tree's own handling of the click comes first (focus and selection).
        const int column = hit.HitColumn;
        QMetaObject::invokeMethod(
            this, GuardedHandler([this, column] {
              if (tree_) TaskTreeDblClick(column);
            }),
            Qt::QueuedConnection);
      }
    }
  } else if (event->type() == QEvent::Paint && !titleKeysAsked_ && !treeViewport_.isNull() &&
             watched == treeViewport_.get()) {
    // The list is on the screen: the title keys are made now, beside the window's thread,
    // and what the first changes need between the user's actions.
    titleKeysAsked_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (tree_) RunGuarded([this] { PrepareTitleKeysAside(); });
          if (tree_) PrepareAside();
        },
        Qt::QueuedConnection);
  } else if (event->type() == QEvent::FocusIn && !tree_.isNull() && !notes_.isNull() && watched == notes_.get()) {
    RunGuarded([this] { meNotesEnter(); });
  }
  return QObject::eventFilter(watched, event);
}

bool TTaskTreeView::OrderFollowsClock() const {
  const TTdAppOptions& o = Options();
  for (int key : {o.SortElement1, o.SortElement2, o.SortElement3})
    if (key == tcDaysGone || key == tcDaysLeft) return true;
  return false;
}

// ---------------------------------------------------------------------------------------
// Columns

void TTaskTreeView::MeasureHeaderCaptions() {
  const QFontMetrics metrics(tree_->Header().Font());
  TLazyTreeColumns& columns = tree_->Header().Columns();
  for (int k = 0; k < kColumnCount && k < columns.Count(); ++k)
    ColumnMinWidths[static_cast<size_t>(k)] = HeaderMinWidth(metrics.horizontalAdvance(columns[k]->Text()));
}

void TTaskTreeView::ApplyColumnVisibility() {
  TLazyTreeColumns& columns = tree_->Header().Columns();
  for (int k = 0; k < kColumnCount && k < columns.Count(); ++k) {
    if (k == tcTitle) continue;
    TLTColumnOptions options = columns[k]->Options();
    SetIn(options, coVisible, ColumnShown(k, Options()));
    columns[k]->SetOptions(options);
  }
}

int TTaskTreeView::MeasureColumnText(int column) {
  if (column < 0 || column >= kColumnCount) return 0;
  const TTaskViewContext& context = Context();
  const TColumnWidths& largest = Fitter().LargestTexts(
      [this](const std::function<void(const TTdTodo&)>& visit) {
        // The list is flat: a row is in view when its node is visible. The order of the
        // visit does not matter, so the nodes are read in memory order.
        for (PLazyNode node : NodesByAddress())
          if (node->Has(nsVisible))
            if (const TTdTodo* task = TaskOf(node)) visit(*task);
      },
      context);
  return MeasuredColumnWidth(largest[static_cast<size_t>(column)], tree_->TextMargin());
}

int TTaskTreeView::GetFitColumnWidth(int column) {
  const bool fixed = column == tcDone || column == tcLink || column == tcFlag || column == tcRecurring;
  const int measured = fixed ? 0 : MeasureColumnText(column);
  return FitColumnWidth(column, measured, Options(), ColumnMinWidths[static_cast<size_t>(column)]);
}

TColumnFitter& TTaskTreeView::Fitter() {
  if (measureAside_.Running()) measureAside_.Finish(*fitter_);
  return *fitter_;
}

void TTaskTreeView::MeasureColumnsAside(int workers) {
  std::vector<const TTdTodo*> tasks;
  const TTdTodoList& todos = handler_.TodoHandler().Todos();
  tasks.reserve(static_cast<size_t>(todos.TaskCount()));
  for (const auto& task : todos) tasks.push_back(task.get());
  measureAside_.Start(std::move(tasks), Context(), workers);
}

void TTaskTreeView::FitColumnWidths() {
  TLazyTreeColumns& columns = tree_->Header().Columns();
  for (int k = 0; k < kColumnCount && k < columns.Count(); ++k) {
    TLazyTreeColumn* column = columns[k];
    if (column->Visible() && column->Options().Contains(coResizable)) column->SetWidth(GetFitColumnWidth(k));
  }
}

// ---------------------------------------------------------------------------------------
// Focus and find

void TTaskTreeView::FocusFirst() { FocusNode(tree_, tree_->GetFirstVisible()); }

TTdTodo* TTaskTreeView::FindNextTask(const QString& text) {
  PLazyNode start;
  if (lastFound_) {
    PLazyNode from = tree_->FocusedNode() ? tree_->FocusedNode() : NodeOf(lastFound_);
    start = from ? tree_->GetNextRaw(from) : tree_->GetFirstRaw();
  } else {
    start = tree_->GetFirstRaw();
  }
  const QString wanted = text.toUpper();
  TTdTodo* found = nullptr;
  for (PLazyNode node = start; node && !wanted.isEmpty(); node = tree_->GetNextRaw(node)) {
    TTdTodo* task = TaskOf(node);
    // Hidden rows are skipped: a hit there could not be shown, and the next search
    // would start from the focused row and find it again.
    if (!task || !tree_->GetNodeVisible(node)) continue;
    if (task->Title.toUpper().contains(wanted) || task->Notes.toUpper().contains(wanted)) {
      lastFound_ = task;
      found = task;
      break;
    }
  }
  tree_->setFocus();
  return found;
}
