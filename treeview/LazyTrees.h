#pragma once
// The lazy tree control: a scroll area that keeps only small node records, asks its
// owner for everything else through events, creates nodes in bulk and initialises them
// the first time they are needed, and paints only the rows in view.
//
// The class is a face over objects, each given a narrow host at construction (none needs
// a widget unless marked W):
//   LazyNodeStore, LazyNodePool, LazyNodeWalker.h  nodes, links, running totals, orders
//   LazySelection        selected nodes by address, the range anchor, cut and copy marks
//   LazyTreeLayouter     heights, row tops, the position cache (LazyTreeCache, LazyTreeWorker)
//   LazyTreeViewState.h  states, update depth, offsets, focus, hot node: one shared record
//   LazyTreeInputHandler clicks, keys, wheel, panning (W; host LazyTreeInputHost.h) over
//                        LazyTreeInputController; owns LazyTreeCheckBoxes (the check rules)
//   LazyTreeSearchController  the incremental search (W) over LazyTreeIncrementalSearch
//   LazyTreeEditController  the in-place edit (W) over LazyTreeEditSession
//   LazyTreeRowPainter   a row and its cells over a read-only look (W; LazyTreePaintResources)
//   LazyTreeHintController  whether, where and what a hint shows (window: LazyTreeHintWindow)
//   LazyTreeDragDropController  drop target, drag source, auto-scroll (W; LazyTreeDragDropHost.h);
//                        a drop's effect: LazyTreeDropEffectRule
//   LazyTreeTransferController  clipboard and drag data, cut and copy marks, paste (W)
//   LazyTreeSorting      sibling chains in the owner's order; LazyTreeStreaming the tree stream (W)
// Bases: LazyTreeNavigation, LazyTreeCacheControl, LazyTreeTotalsAudit (no widget),
// LazyTreeColumnQueries, LazyTreeOwnerHooks (one virtual operation per owner event, its
// default the event; TreeFaceEvents.cpp), settings and looks that own no objects
// (LazyTreeAppearanceProperties, LazyTreeImageLists, LazyTreeBehaviourSettings.h,
// LazyTreeHintSettings.h, LazyTreeDragSettings), and two that own controllers and forward
// to them: LazyTreeInteraction (input, search, edit) and LazyTreeDataTransfer (transfer).
// The face's own files are in face/, named TreeFace*: Structure, Expand (and the update
// bracket, LazyTreeUpdateGuard.h), Selection, SelectionList, SelectionRectangle, NodeOrder,
// Input (Qt input events, timer expiry), Options (construction), Scroll, HitTest, Layout,
// Header, Paint and Lines, DragDrop, Hints, SortStream, Events; each *Host.h is the face
// as one controller sees it.
// Vocabulary: LazyTreeTypes.h, LazyTreeControlTypes.h, LazyTreeHeaderTypes.h,
// LazyTreeOptions.h, LazyTreeEvents.h (owner events), LazyTreeTimers.h. The rest of
// treeview/ stands beside the class: the header and columns, drawing routines and pictures,
// the editor link, the stream format, clipboard and drag data, LazyDrawTree, LazyStringTree.
//
// Costs: node count, subtree height and child count are O(1) through running totals;
// creating N children is O(N) without owner calls; NodeAtPosition is O(depth × siblings
// skipped) (the position cache shortens it); painting touches only the rows in view.
#include "treeview/LazyNodeStore.h"
#include "treeview/LazyTreeAnimation.h"
#include "treeview/LazyTreeAppearanceProperties.h"
#include "treeview/LazyTreeBehaviourSettings.h"
#include "treeview/LazyTreeCacheControl.h"
#include "treeview/LazyTreeInputHandler.h"
#include "treeview/LazyTreeColumnQueries.h"
#include "treeview/LazySelection.h"
#include "treeview/LazyTreeLayouter.h"
#include "treeview/LazyTreeControlTypes.h"
#include "treeview/LazyTreeDataTransfer.h"
#include "treeview/LazyTreeDragDropController.h"
#include "treeview/LazyTreeHintSettings.h"
#include "treeview/LazyTreeHeaderTypes.h"
#include "treeview/LazyTreeImageLists.h"
#include "treeview/LazyTreeEvents.h"
#include "treeview/LazyTreeOwnerHooks.h"
#include "treeview/LazyTreeOptions.h"
#include "treeview/LazyTreeRowPainter.h"
#include "treeview/LazyTreeInteraction.h"
#include "treeview/LazyTreeNavigation.h"
#include "treeview/LazyTreeTotalsAudit.h"
#include "treeview/LazyTreeSorting.h"
#include "treeview/LazyTreeStreaming.h"
#include "treeview/LazyTreeTypes.h"
#include "treeview/LazyTreeViewState.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QMenu>
#include <QVector>

#include <array>
#include <memory>

class TLTHeader;
class TLazyTreeHintWindow;
class TLTImageList;
class TLazyTreeColumns;
class QDragEnterEvent;
class QDragMoveEvent;
class QDragLeaveEvent;
class QDropEvent;

class TBaseLazyTree : public QAbstractScrollArea,
                      public TLazyTreeOwnerHooks,
                      public TLazyTreeAppearanceProperties,
                      public TLazyTreeBehaviourSettings,
                      public TLazyTreeImageLists,
                      public TLazyTreeCacheControl,
                      public TLazyTreeNavigation,
                      public TLazyTreeTotalsAudit,
                      public TLazyTreeColumnQueries,
                      public TLazyTreeInteraction,
                      public TLazyTreeDataTransfer,
                      public TLazyTreeHintSettings,
                      public TLazyTreeDragSettings {
  Q_OBJECT

public:
  explicit TBaseLazyTree(QWidget* parent = nullptr);
  ~TBaseLazyTree() override;

  // ---- Nodes and structure -------------------------------------------------------
  unsigned RootNodeCount() const;
  void SetRootNodeCount(unsigned value);
  // nil means the hidden root. O(new count) for growth, O(removed subtree) for shrinking.
  void SetNodeChildCount(PLazyNode Node, unsigned NewCount);
  int NodeDataSize() const { return store_.NodeDataSize(); }
  void SetNodeDataSize(int value);
  // The owner's bytes of a node; nil for nil and for the hidden root.
  void* GetNodeData(PLazyNode Node) { return store_.NodeData(Node); }
  template <typename T>
  T* GetNodeData(PLazyNode Node) { return static_cast<T*>(GetNodeData(Node)); }
  // Where those bytes start in every real node; 0 while nodes carry none.
  std::ptrdiff_t NodeDataOffset() const { return store_.NodeDataOffset(); }
  // Reserves an area in every node for a descendant; only before the first node exists.
  int ReserveInternalData(int Size);
  int InternalDataSize() const { return store_.InternalDataSize(); }
  // Creates a single node next to or inside Destination (nil = root). O(depth): the
  // siblings after it are numbered when a position is next asked for (NodeIndex).
  PLazyNode InsertNode(PLazyNode Destination, TLTNodeAttachMode Mode);
  PLazyNode AddChild(PLazyNode Parent) { return InsertNode(Parent, amAddChildLast); }
  void DeleteNode(PLazyNode Node, bool Reindex = true);
  void DeleteNodeChildren(PLazyNode Node, bool ResetHasChildren = false);
  virtual void DeleteSelectedItems();
  virtual void Clear();
  // True when the node (or its children) moved; false when refused or nothing to do.
  bool MoveNode(PLazyNode Source, PLazyNode Target, TLTNodeAttachMode Mode, bool ChildrenOnly);
  void InitializeNode(PLazyNode Node);
  void InitializeChildren(PLazyNode Node);
  virtual void ReinitializeNode(PLazyNode Node, bool Recursive);
  virtual void ReinitializeChildren(PLazyNode Node, bool Recursive);
  virtual void UninitializeNode(PLazyNode Node);
  // Sorting and the tree stream: see LazyTreeSorting.h and LazyTreeStreaming.h.
  virtual void SortChildren(PLazyNode Node, int Column, bool Ascending, bool DoInit);
  virtual void SortTree(int Column, bool Ascending, bool DoInit);
  // The children of Parent (nil = the root) in their order, for the next sort to take
  // instead of walking the links; see TLazyTreeSorter::KnowChildOrder.
  void KnowChildOrder(PLazyNode Parent, std::vector<PLazyNode> Children) {
    sorter_.KnowChildOrder(Parent, std::move(Children));
  }
  const std::vector<PLazyNode>* KnownChildOrder(PLazyNode Parent) const { return sorter_.KnownChildOrder(Parent); }
  std::vector<PLazyNode> TakeChildOrder(PLazyNode Parent) { return sorter_.TakeChildOrder(Parent); }
  virtual void WriteTreeStream(TLazyTreeStream& Stream, PLazyNode Node = nullptr);
  virtual void ReadTreeStream(TLazyTreeStream& Stream);
  virtual void ReadTreeFile(const QString& FileName);
  void AddNodesFromStream(TLazyTreeStream& Stream, int Version, PLazyNode TargetNode);
  void WriteNodeChunk(TLazyTreeStream& Stream, PLazyNode Node) { streamer_.WriteNodeChunk(Stream, Node); }
  // Walks Node's subtree (nil = whole tree) in tree order; the tree refuses structural
  // changes while it runs.
  void IterateSubtree(PLazyNode Node, const std::function<void(PLazyNode, bool& Abort)>& Callback);

  // ---- Expand and collapse ---------------------------------------------------------
  void ToggleExpanded(PLazyNode Node);
  virtual void ExpandAll(PLazyNode Node);
  virtual void CollapseAll(PLazyNode Node);
  void SetExpanded(PLazyNode Node, bool Value);

  // ---- Update bracket --------------------------------------------------------------
  // An update holds the viewport's painting and repaints it whole at its end. An owner
  // that repaints what it changed itself (a row changed in place) begins one without
  // holding the painting (none happens before the event loop turns anyway) and ends it
  // without the whole repaint.
  void BeginTreeUpdate(bool holdRedraw = true);
  void EndTreeUpdate(bool repaintAll = true);

  // ---- Row positions (the navigation family is the base TLazyTreeNavigation) --------
  // The visible node whose row holds Y, or nil below the last row.
  PLazyNode NodeAtPosition(int Y, bool Relative, int* NodeTop = nullptr);
  // The top of Node's row in content coordinates, -1 when it is not in view. O(rows above
  // skipped by subtree).
  int NodeTop(PLazyNode Node) const;
  // The tree a node belongs to, found by walking up to the hidden root.
  static TBaseLazyTree* TreeFromNode(PLazyNode Node);

  // ---- Node accessors --------------------------------------------------------------
  // Node's position among its siblings, from 0. Read it here, not from the node's Index
  // field: an insert or a delete among many siblings leaves the ones after it to be
  // numbered when a position is next asked for. O(1), or O(siblings left to number).
  unsigned NodeIndex(PLazyNode Node) const { return Node ? store_.IndexOf(Node) : 0; }
  // Changes with every change of any sibling list's members or order: an owner that keeps
  // rows in order learns whether they still are without asking each row's position.
  std::uint64_t SiblingOrderStamp() const { return store_.SiblingOrderStamp(); }
  int NodeHeight(PLazyNode Node);
  void SetNodeHeight(PLazyNode Node, int Value);
  bool GetNodeVisible(PLazyNode Node);
  void SetNodeVisible(PLazyNode Node, bool Value);
  void SetNodeFullyVisible(PLazyNode Node, bool Value);
  bool GetNodeSelected(PLazyNode Node) const { return Node && Node->Has(nsSelected); }
  void SetNodeSelected(PLazyNode Node, bool Value);
  void SetNodeDisabled(PLazyNode Node, bool Value);
  void SetNodeFreeNotify(PLazyNode Node, bool Value);
  PLazyNode TopNode();
  void SetTopNode(PLazyNode Node);
  unsigned TotalCount() const;   // real nodes, the hidden root not counted
  unsigned VisibleCount() const { return store_.VisibleCount(); }
  PLazyNode RootNode() const { return store_.Root(); }

  // ---- Focus and selection ---------------------------------------------------------
  void SetFocusedNode(PLazyNode Node);
  void SetFocusedColumn(int Column);
  virtual bool ChangeFocus(PLazyNode Node, bool Ask);
  bool AddToSelection(PLazyNode Node);
  void RemoveFromSelection(PLazyNode Node);
  void UnselectAll();
  void SelectAllNodes(bool VisibleOnly);
  // Counts slots marked by deletions inside an update until EndTreeUpdate packs them.
  unsigned SelectionCount() const { return selection_.Count(); }
  QVector<PLazyNode> SortedSelection(bool Resolve);
  PLazyNode RangeAnchor() const { return selection_.Anchor(); }
  bool ScrollIntoView(PLazyNode Node, bool Center, bool Horizontally = false);

  // ---- Selection lists (TreeFaceSelectionList.cpp) -----------------------------------
  // Adds many nodes in one merge: O(k log k + n). True when any node was added.
  // ForceInsert takes every node as it is (used when loading).
  bool AddToSelection(const QVector<PLazyNode>& Nodes, bool ForceInsert = false);

  // ---- Where the tree stands (TLazyTreeViewState) -----------------------------------
  int UpdateCount() const { return view_.updateCount; }
  TLazyTreeStates TreeStates() const { return view_.states; }
  int OffsetX() const { return view_.offsetX; }
  int OffsetY() const { return view_.offsetY; }
  int RangeX() const { return view_.rangeX; }
  int RangeY() const { return view_.rangeY; }
  PLazyNode FocusedNode() const { return view_.focusedNode; }
  int FocusedColumn() const { return view_.focusedColumn; }
  PLazyNode HotNode() const { return view_.hotNode; }
  // The one way in and out of states; fires OnStateChange when anything really changes.
  virtual void DoStateChange(TLazyTreeStates Enter, TLazyTreeStates Leave = {});

  // ---- Options and properties (the looks and settings are bases) ---------------------
  // Reactions of the option setters (called by the option objects).
  virtual void PaintOptionsChanged(TLTPaintOptions Old, TLTPaintOptions New);
  virtual void AutoOptionsChanged(TLTAutoOptions Old, TLTAutoOptions New);
  virtual void SelectionOptionsChanged(TLTSelectionOptions Old, TLTSelectionOptions New);
  virtual void MiscOptionsChanged(TLTMiscOptions Old, TLTMiscOptions New);
  virtual void ColorChanged(int Index);
  virtual void ScrollBarOptionsChanged();
  // Copies every published property of Source (nothing while this tree is read-only).
  virtual void Assign(const TBaseLazyTree& Source);

  // The toggle animation follows its duration; a running timer its new delay.
  void SetAnimationDuration(int v);
  void SetAutoExpandDelay(int v);
  void SetChangeDelay(int v);
  int DefaultNodeHeight() const { return store_.DefaultNodeHeight(); }
  void SetDefaultNodeHeight(int v);
  QColor Color() const;
  // Form scaling by M/D: with toAutoChangeScale the default row height follows.
  virtual void ChangeScale(int M, int D);
  // Runs the steps a form performs once every stored property is read.
  void BeginLoading();
  virtual void Loaded();
  bool IsLoading() const { return loading_; }
  bool IsDestroying() const { return destroying_; }

  // ---- Scrolling (the offsets and ranges are in the view state) ----------------------
  void SetOffsetX(int Value);
  void SetOffsetY(int Value);
  virtual bool SetOffsets(QPoint NewOffsets, TScrollUpdateOptions Options = DefaultScrollUpdateFlags,
                          QRect ClipRect = QRect());
  int ClientWidth() const;
  int ClientHeight() const;
  virtual void RefreshScrollBars(bool DoRepaint);
  void UpdateScrollBars(bool DoRepaint);

  // ---- Repainting ------------------------------------------------------------------
  virtual void InvalidateNodeRow(PLazyNode Node);
  // Whether a row's place is found without counting the rows above it (the position
  // cache is in use, or the list is short): only then is repainting a few rows by their
  // places cheaper than repainting the view.
  bool LocatesRowsQuickly() const;
  void InvalidateFromNode(PLazyNode Node);
  void InvalidateChildren(PLazyNode Node, bool Recursive);
  void InvalidateColumnStrip(int Column);
  void RedrawNodeRow(PLazyNode Node);
  void InvalidateTree();
  // The node's row in window coordinates (empty when not in view).
  QRect GetDisplayRect(PLazyNode Node, int Column = -1, bool TextOnly = false);

  // ---- Header, columns, painting and images (TreeFaceHeader, Paint, NodeOrder) -------
  TLTHeader& Header() const { return *header_; }
  TLazyTreeColumns& Columns() const;
  // Right to left when the control's layout runs right to left.
  TBiDiMode BiDiMode() const;
  // The widest content of a column over all visible nodes (-1: the tree without columns).
  // O(visible nodes).
  int GetColumnContentWidth(TColumnIndex Column);
  // The rows' width without header columns: the widest row among those in the window.
  int HorizontalRangeWithoutColumns();
  // Paints Window (tree coordinates) to TargetCanvas at Target, one row at a time through
  // an off-screen row image. O(rows in Window).
  void PaintTree(QPainter& TargetCanvas, const QRect& Window, QPoint Target, TLTPaintSwitches PaintOptions);
  // A cell in window coordinates (column -1: the whole row); with TextOnly only where the
  // content goes; with Unclipped content wider than the cell keeps its own width.
  QRect CellDisplayRect(PLazyNode Node, TColumnIndex Column, bool TextOnly, bool Unclipped = false);
  // The list that CheckImageKind selects (the image lists are LazyTreeImageLists.h).
  TLTImageList* CheckImages() const;
  // Where a drop would go while something is dragged over the tree.
  void SetDropTarget(PLazyNode Node, TDropMode Mode);
  // 0 for the same node, positive when A comes after B in display order: 1 when A is in
  // B's subtree, -1 when B is in A's, else the sibling index of A's branch minus B's under
  // their common parent. O(depth + siblings left to number).
  int NodeOrder(PLazyNode A, PLazyNode B) const;
  // Moves the entries without the low bit set together; -1 for an empty array.
  static int CompactNodeArray(quintptr* Array, int Count);
  // The expand and collapse buttons and the line pattern, after a change of their look.
  void RebuildButtons();
  const QImage& ButtonImage(bool Expanded) const { return paint_.Button(Expanded); }

  // ---- Hints (the rules: TLazyTreeHintController; the window: TreeFaceHints.cpp) ------
  using THintInfo = TLTHintInfo;
  bool HintShow(QPoint ViewportPos, THintInfo& Info);
  int HintShowPause(QPoint ViewportPos) const;
  void ShowHintFor(QPoint ViewportPos);
  TLazyTreeHintWindow* HintWindow() const;
  QRect CellTextRect(PLazyNode Node, int Column);
  void HintWindowHidden();
  virtual THintAnimationType GetHintAnimationType() const;
  // A tooltip's text and font, and the owner's hint text; the string tree answers them.
  virtual QString HintCellText(PLazyNode, int) { return {}; }
  virtual QString DoGetHint(PLazyNode, int) { return {}; }
  virtual QFont CellFont(PLazyNode, int);
  virtual void CancelHint();

  // ---- Drag and drop (TLazyTreeDragDropController) -----------------------------------
  TLTDragManager* DragManager() { return dragDrop_.DragManager(); }
  void BeginDrag() { dragDrop_.BeginDrag(); }
  void PrepareDragImage(QDrag& Drag) { dragDrop_.PrepareDragImage(Drag); }
  THResult OLEDragEnter(QObject* Source, TShiftState KeyState, QPoint Pt, std::uint32_t& Effect);
  THResult OLEDragOver(QObject* Source, TShiftState KeyState, QPoint Pt, std::uint32_t& Effect);
  void OLEDragLeave() { dragDrop_.OLEDragLeave(); }
  THResult OLEDragDrop(QObject* Source, const QMimeData* DataObject, TShiftState KeyState, QPoint Pt,
                       std::uint32_t& Effect);
  TDropMode DropModeAt(PLazyNode Node, const THitInfo& Hit, QPoint Pt) { return dragDrop_.DropModeAt(Node, Hit, Pt); }
  TAutoScrollDirections AutoScrollDirections(QPoint Pt) { return dragDrop_.AutoScrollDirections(Pt); }
  bool DoAutoScroll(QPoint Pt) { return dragDrop_.DoAutoScroll(Pt); }
  bool AutoScrollStep(QPoint Pt) { return dragDrop_.AutoScrollStep(Pt); }
  TDropEffect SuggestDropEffect(QObject* Source, TShiftState Shift, TDropEffects AllowedEffects) const;

  // ---- Hit testing and queries for accessibility tools ------------------------------
  virtual void HitTestAt(int X, int Y, bool Relative, THitInfo& HitInfo);

  PLazyNode TVMGetNextItem(TTreeViewQuery Query, PLazyNode Item);
  bool TVMGetItemRect(PLazyNode Item, bool TextOnly, QRect& Rect);
  bool TVMGetItem(TTreeViewItem& Item);

  // ---- Timers (the driver, the clock and stopping are the base TLazyTreeInteraction) --
  // What a timer's expiry does, by id.
  virtual void HandleTimer(int Id);

  // ---- Check boxes (the rules are LazyTreeCheckBoxes; these forward to them) ---------
  virtual TCheckState CheckStateAfterClick(TCheckType CheckType, TCheckState CheckState) const;
  void SetNodeCheckState(PLazyNode Node, TCheckState State);
  TCheckState GetCheckState(PLazyNode Node) const { return TLazyTreeCheckBoxController::GetCheckState(Node); }
  void SetCheckType(PLazyNode Node, TCheckType Value);
  // Bytes held for nodes (blocks live or free, and the hidden root).
  std::size_t NodeMemoryBytes() const { return store_.MemoryBytes(); }

  static QString PanningCursorName(int dx, int dy, bool CanScrollHorizontally, bool CanScrollVertically);

  // ---- What the header and its columns call back (its events are owner events) -------
  // The colour a painting step uses: the set's colour, or the palette's for a default one.
  QColor PaintColor(int Index) const;
  // The header moved the main column: an open edit ends, and without extended focus the
  // focus goes to the new main column (no focus events: the node stays).
  void MainColumnChanged(TColumnIndex Column);
  // The header's height or visibility changed: the rows start below it.
  void ApplyFrame();

protected:
  // ---- Owner hooks that are no single event (those that are: LazyTreeOwnerHooks.h) ---
  virtual bool HasPopupMenu(PLazyNode Node, int Column, QPoint Position);

  // Mouse input goes to the header first while it is dragging or sizing a column.
  virtual bool HeaderHandlesMouse(QMouseEvent*) { return false; }
  // ---- Painting steps (TreeFacePaint.cpp) ---------------------------------------------
  // The column where the cell that starts at Column ends (the next visible column; with
  // toAutoSpanColumns empty cells of left-to-right columns are spanned).
  virtual TColumnIndex NextCellColumn(PLazyNode Node, TColumnIndex Column);
  virtual int CheckImageIndex(PLazyNode Node);
  virtual void PaintCheckImage(QPainter& Canvas, const TLTPaintInfo& PaintInfo, bool Selected);
  virtual void PaintNodeImage(QPainter& Canvas, const TLTPaintInfo& PaintInfo, const TLTCellImage& Image,
                              bool Selected, int OverlayIndex);
  virtual void PaintDropMark(QPainter& Canvas, PLazyNode Node, const QRect& R);
  virtual void PaintSelectionRectangle(QPainter& Canvas, const QRect& Window);
  // The row image rows are painted into, and its copy to the target; tests record instead.
  virtual QPaintDevice* RowBuffer(QSize Size);
  virtual void FlushRowBuffer(QPainter& Target, QPoint At);
  virtual void DoGetLineStyle(std::array<std::uint8_t, 8>& Bits);
  // The whole paint of the client area: rows in view, then the area below them.
  virtual void PaintTree(QPainter& Canvas, const QRect& Window);
  // Moves into another tree: the node format comes with the tree stream.
  virtual PLazyNode CopyNodeInto(PLazyNode Source, TBaseLazyTree& TargetTree, PLazyNode Target,
                                 TLTNodeAttachMode Mode);
  // Node clicks: focus, selection and the expand button.
  virtual void HandleMouseDown(Qt::MouseButton Button, TShiftState Shift, const THitInfo& HitInfo);
  virtual void HandleMouseUp(Qt::MouseButton Button, TShiftState Shift, const THitInfo& HitInfo);
  virtual void HandleMouseDblClick(Qt::MouseButton Button, TShiftState Shift, const THitInfo& HitInfo);
  // The key handling after OnKeyAction allowed it; false when the key was not ours.
  virtual bool HandleKeyDown(int Key, TShiftState Shift, const QString& Text);
  // Tri-state propagation and radio groups; false when refused (LazyTreeCheckBoxes.h).
  virtual bool ApplyCheckState(PLazyNode Node, TCheckState State);
  // The text of a cell for tools that read the tree; the string tree answers it.
  virtual QString NodeText(PLazyNode, int) const { return {}; }
  // The cursor for a wheel-panning direction by its name.
  virtual QCursor PanningCursor(const QString& Name) const;
  void ShowPopupAt(PLazyNode Node, int Column, QPoint ViewportPos);
  THitInfo HitAt(QPoint ViewportPos);
  void PaintBevels();  // in the margins between the border and the rows (TreeFaceInput.cpp)
  virtual void AnimateToggleStep(PLazyNode Node, int Delta, bool Expanding);
  // The parts of a node's chunk in the tree stream; a descendant adds its own parts.
  virtual void WriteNodeParts(TLazyTreeStream& Stream, PLazyNode Node);
  virtual bool ReadNodePart(TLazyTreeStream& Stream, int Version, PLazyNode Node, std::uint32_t ChunkType,
                            std::uint32_t ChunkSize);
  virtual void SkipNodeChunk(TLazyTreeStream& Stream);

  // ---- Working with the tree: hooks and helpers --------------------------------------
  // Widths of what stands before the label in a cell (image lists come with painting).
  virtual int CheckImageWidth() const;
  virtual int ImageWidth(PLazyNode Node, int Column, TLTImageKind Kind);
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void CheckDragStart(QPoint ViewportPos) { dragDrop_.CheckDragStart(ViewportPos); }
  void ForgetDropTarget() { dragDrop_.ForgetDropTarget(); }
  // The cell span with empty neighbours: [left, right) in content coordinates.
  QPair<int, int> CellSpan(PLazyNode Node, int Column);
  void HitTestRow(PLazyNode Node, int Column, int X, int CellWidth, THitInfo& Hit);
  void HitTestRowRightToLeft(PLazyNode Node, int Column, int X, int CellWidth, THitInfo& Hit);
  // The selection rectangle follows the mouse; which nodes it selects comes with painting.
  void DragSelectionRectangle(QPoint ViewportPos);
  // Selects and deselects the nodes the dragged rectangle (normalised, content
  // coordinates) takes in or leaves; toggles them when the drag started with Ctrl.
  virtual void HandleDrawSelection(QRect OldRect, QRect NewRect);
  QPair<int, int> LabelSpanInMainColumn(PLazyNode Node, int MainLeft, int MainRight, bool Rtl, TLTAlignment Alignment);
  // A node about to be freed leaves the search, a pending check and an open edit.
  void ForgetWorkingNode(PLazyNode Node);

  // ---- Qt events -----------------------------------------------------------------
  bool event(QEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool focusNextPrevChild(bool next) override;
  void changeEvent(QEvent* e) override;
  QSize sizeHint() const override { return {200, 100}; }

  // ---- Helpers shared by the concern files ---------------------------------------
  // The node store's bookkeeping, as the concern files call it (see LazyNodeStore.h).
  PLazyNode MakeNewNode();
  bool IsRealNode(PLazyNode Node) const { return store_.IsRealNode(Node); }
  void InternalConnectNode(PLazyNode Node, PLazyNode Destination, TLTNodeAttachMode Mode);
  void StructureChange(PLazyNode Node, TChangeReason Reason);
  void Change(PLazyNode Node);
  void DeliverStructureChange();
  void DeliverChange();
  void AnimationTick();
  void SelectRange(PLazyNode From, PLazyNode To, bool AddOnly);
  void FocusAndSelect(PLazyNode Node, TShiftState Shift);
  void StopWheelPanning();
  void UpdateHotNode(QPoint ViewportPos);
  void ApplyScrollBarPolicies();
  void SetWindowRedraw(bool On);

  // ---- State ---------------------------------------------------------------------
  TLazyNodeStore store_{this};
  TLazyTreeViewState view_;
  bool destroying_ = false;
  bool loading_ = false;
  unsigned storedRootCount_ = 0;
  TLazySelection selection_{store_};
  // The running expand or collapse animation, its node and direction (TreeFaceExpand.cpp).
  std::unique_ptr<TToggleAnimation> animation_;
  PLazyNode animatedNode_ = nullptr;
  bool animationExpanding_ = false;

  // The control as each of its objects sees it: face/TreeFace<name>.h.
  class TLayoutHost;
  class TDragDropHost;
  class TSortStreamHost;
  class TRowPainterHost;
  class THintHost;
  class TInputHost;
  class TTransferHost;
  class TInteractionHost;
  std::unique_ptr<TLayoutHost> layoutHost_;
  TLazyTreeLayouter layouter_;
  std::unique_ptr<TDragDropHost> dragDropHost_;
  TLazyTreeDragDropController dragDrop_;
  std::unique_ptr<TSortStreamHost> sortStreamHost_;
  TLazyTreeSorter sorter_;
  TLazyTreeStreamer streamer_;

  std::unique_ptr<TLTHeader> header_;
  TShiftState drawSelectionShift_;  // the keys held when the selection rectangle started
  TLazyTreePaintResources paint_;  // buttons, line pattern, brushes, the row image
  std::unique_ptr<TRowPainterHost> rowPainterHost_;
  std::unique_ptr<TLazyTreeRowPainter> rowPainter_;
  QRect selectRectangle_;  // the dragged selection rectangle in content coordinates
  std::unique_ptr<THintHost> hints_;  // owns the hint controller
  std::unique_ptr<TInputHost> inputHost_;
  std::unique_ptr<TLazyTreeInputHandler> inputs_;  // the click and key rules, the check boxes
private:
  // The steps of deleting nodes (TreeFaceStructure.cpp, which says more).
  void InternalDisconnectNode(PLazyNode Node, bool KeepFocus, bool Reindex);
  void ForgetPendingNode(PLazyNode Node);
  void BeginNodeDeletion(PLazyNode Node);
  void FinishNodeDeletion(PLazyNode Node, bool Reindex);
  void EndClearing(PLazyNode Node, bool ResetHasChildren);
  void DropAllNodes();
  // The toggle animation and the change advice (TreeFaceExpand.cpp).
  void RunToggleAnimation(PLazyNode Node, int Distance, bool Expanding);
  void FinishToggleAnimation();
  void AdviseChangeEvent(bool StructureChange);
};

// The owner-drawn tree stands in its own file; the files that know it by this header keep
// finding it here.
#include "treeview/LazyDrawTree.h"
