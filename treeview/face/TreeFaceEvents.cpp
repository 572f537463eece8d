// One virtual operation per question the tree asks its owner: it fires the event when
// the owner assigned one and supplies the default otherwise. Result parameters start at
// the default, so an owner that leaves them alone gets the default too.
#include "treeview/LazyTreeDragManager.h"
#include "treeview/LazyTrees.h"

#include <QApplication>
#include <QMenu>
#include <QStyle>

// This static_cast is valid only while the hooks object is a base of a TBaseLazyTree.
TBaseLazyTree* TLazyTreeOwnerHooks::Self() { return static_cast<TBaseLazyTree*>(this); }

void TLazyTreeOwnerHooks::DoInitNode(PLazyNode parent, PLazyNode node, TLazyNodeInitStates& initStates) {
  if (OnInitNode) OnInitNode(Self(), parent, node, initStates);
}

// The return value tells whether an owner handler ran; false means childCount was left as the
// caller passed it.
bool TLazyTreeOwnerHooks::DoInitChildren(PLazyNode node, std::uint32_t& childCount) {
  if (!OnInitChildren) return false;
  OnInitChildren(Self(), node, childCount);
  return true;
}

void TLazyTreeOwnerHooks::DoFreeNode(PLazyNode node) {
  if (OnFreeNode) OnFreeNode(Self(), node);
}

void TLazyTreeOwnerHooks::DoReset(PLazyNode node) {
  if (OnResetNode) OnResetNode(Self(), node);
}

// A size of 0 is returned when no handler is assigned or the handler leaves it alone.
int TLazyTreeOwnerHooks::DoGetNodeDataSize() {
  int size = 0;
  if (OnGetNodeDataSize) OnGetNodeDataSize(Self(), size);
  return size;
}

// Expanding, collapsing, moving, copying, focus changes and header drags are allowed unless a
// handler says otherwise.
bool TLazyTreeOwnerHooks::DoExpanding(PLazyNode node) {
  bool allowed = true;
  if (OnExpanding) OnExpanding(Self(), node, allowed);
  return allowed;
}

void TLazyTreeOwnerHooks::DoExpanded(PLazyNode node) {
  if (OnExpanded) OnExpanded(Self(), node);
}

bool TLazyTreeOwnerHooks::DoCollapsing(PLazyNode node) {
  bool allowed = true;
  if (OnCollapsing) OnCollapsing(Self(), node, allowed);
  return allowed;
}

void TLazyTreeOwnerHooks::DoCollapsed(PLazyNode node) {
  if (OnCollapsed) OnCollapsed(Self(), node);
}

void TLazyTreeOwnerHooks::DoStructureChange(PLazyNode node, TChangeReason reason) {
  // Structure, change and focus events are not fired while the tree is being destroyed.
  if (OnStructureChange && !Self()->IsDestroying()) OnStructureChange(Self(), node, reason);
}

void TLazyTreeOwnerHooks::DoChange(PLazyNode node) {
  if (OnChange && !Self()->IsDestroying()) OnChange(Self(), node);
}

void TLazyTreeOwnerHooks::DoUpdating(TLTUpdateState state) {
  if (OnUpdating) OnUpdating(Self(), state);
}

bool TLazyTreeOwnerHooks::DoNodeMoving(PLazyNode node, PLazyNode target) {
  bool allowed = true;
  if (OnNodeMoving) OnNodeMoving(Self(), node, target, allowed);
  return allowed;
}

void TLazyTreeOwnerHooks::DoNodeMoved(PLazyNode node) {
  if (OnNodeMoved) OnNodeMoved(Self(), node);
}

bool TLazyTreeOwnerHooks::DoNodeCopying(PLazyNode node, PLazyNode target) {
  bool allowed = true;
  if (OnNodeCopying) OnNodeCopying(Self(), node, target, allowed);
  return allowed;
}

void TLazyTreeOwnerHooks::DoNodeCopied(PLazyNode node) {
  if (OnNodeCopied) OnNodeCopied(Self(), node);
}

void TLazyTreeOwnerHooks::DoMeasureItem(PLazyNode node, int& nodeHeight) {
  if (OnMeasureItem) OnMeasureItem(Self(), node, nodeHeight);
}

int TLazyTreeOwnerHooks::DoCompare(PLazyNode node1, PLazyNode node2, int column) {
  int result = 0;
  if (OnCompareNodes) OnCompareNodes(Self(), node1, node2, column, result);
  return result;
}

bool TLazyTreeOwnerHooks::DoGetSortKey(PLazyNode node, int column, std::int64_t& key) {
  bool known = false;
  if (OnGetSortKey) OnGetSortKey(Self(), node, column, key, known);
  return known;
}

bool TLazyTreeOwnerHooks::DoFocusChanging(PLazyNode oldNode, PLazyNode newNode, int oldColumn, int newColumn) {
  bool allowed = true;
  if (OnFocusChanging) OnFocusChanging(Self(), oldNode, newNode, oldColumn, newColumn, allowed);
  return allowed;
}

void TLazyTreeOwnerHooks::DoFocusChange(PLazyNode node, int column) {
  if (OnFocusChanged && !Self()->IsDestroying()) OnFocusChanged(Self(), node, column);
}

bool TLazyTreeOwnerHooks::DoChecking(PLazyNode node, TCheckState& newState) {
  // Checking starts out refused in read-only trees; the handler may still change the answer either
  // way.
  bool allowed = !Self()->TreeOptions().MiscOptions().Contains(toReadOnly);
  if (OnChecking) OnChecking(Self(), node, newState, allowed);
  return allowed;
}

void TLazyTreeOwnerHooks::DoChecked(PLazyNode node) {
  if (OnChecked) OnChecked(Self(), node);
}

bool TLazyTreeOwnerHooks::DoCanEdit(PLazyNode node, int column) {
  // Editing starts out allowed only when toEditable is set, the widget is enabled and the tree is
  // not read-only.
  bool allowed = Self()->TreeOptions().MiscOptions().Contains(toEditable) && Self()->isEnabled() &&
                 !Self()->TreeOptions().MiscOptions().Contains(toReadOnly);
  if (OnEditing) OnEditing(Self(), node, column, allowed);
  return allowed;
}

void TLazyTreeOwnerHooks::DoCancelEdit() {
  if (OnEditCancelled) OnEditCancelled(Self(), Self()->EditColumn());
}

bool TLazyTreeOwnerHooks::DoEndEdit() {
  // Ending an edit always succeeds here; the handler is only notified with the focused node and
  // the edit column.
  if (OnEdited) OnEdited(Self(), Self()->FocusedNode(), Self()->EditColumn());
  return true;
}

void TLazyTreeOwnerHooks::DoEdit() {}

int TLazyTreeOwnerHooks::DoIncrementalSearch(PLazyNode node, const QString& text) {
  int result = 0;  // an owner that does not compare lets every node match
  if (OnIncrementalSearch) OnIncrementalSearch(Self(), node, text, result);
  return result;
}

bool TLazyTreeOwnerHooks::DoIncrementalSearchSeek(PLazyNode node, const QString& text, bool forward,
                                                  PLazyNode& found) {
  bool handled = false;
  // found is cleared before the call and again when the owner did not mark the search handled, so
  // an unhandled seek always yields null.
  found = nullptr;
  if (OnIncrementalSearchSeek) OnIncrementalSearchSeek(Self(), node, text, forward, handled, found);
  if (!handled) found = nullptr;
  return handled;
}

bool TLazyTreeOwnerHooks::DoGetCellIsEmpty(PLazyNode node, int column) {
  bool empty = false;
  if (OnGetCellIsEmpty) OnGetCellIsEmpty(Self(), node, column, empty);
  return empty;
}

bool TLazyTreeOwnerHooks::DoKeyAction(int& key, TShiftState& shift) {
  bool doDefault = true;
  if (OnKeyAction) OnKeyAction(Self(), key, shift, doDefault);
  return doDefault;
}

void TLazyTreeOwnerHooks::DoScroll(int deltaX, int deltaY) {
  if (OnScroll) OnScroll(Self(), deltaX, deltaY);
}

QMenu* TLazyTreeOwnerHooks::DoGetPopupMenu(PLazyNode node, int column, QPoint position) {
  // A node without a menu of its own may take its parent's: the owner is asked up the
  // chain of ancestors as long as it says so.
  if (!OnGetPopupMenu) return nullptr;
  QMenu* menu = nullptr;
  bool askParent = true;
  const PLazyNode root = Self()->RootNode();
  // For no node, or the root, the owner is asked exactly once, with a null node and column -1.
  if (!node || node == root) {
    OnGetPopupMenu(Self(), nullptr, -1, position, askParent, menu);
    return menu;
  }
  // The walk stops at the first menu, when the owner clears askParent, or at the root. Example: a
  // node with no menu of its own whose parent supplies one costs two calls.
  for (PLazyNode run = node; run && run != root && !menu && askParent; run = run->Parent)
    OnGetPopupMenu(Self(), run, column, position, askParent, menu);
  return menu;
}

bool TBaseLazyTree::HasPopupMenu(PLazyNode node, int column, QPoint position) {
  // The tree's own popup menu counts first; the owner is asked only when there is none.
  return popupMenu_ || DoGetPopupMenu(node, column, position);
}

void TLazyTreeOwnerHooks::DoGetCursor(QCursor& cursor) {
  if (OnGetCursor) OnGetCursor(Self(), cursor);
}

int TLazyTreeOwnerHooks::DoGetHelpContext(PLazyNode node, int column) {
  int context = 0;
  if (!OnGetHelpContext) return 0;
  // Ancestors are asked in turn until one gives a non-zero context; 0 means none was found.
  for (PLazyNode run = node; run && run != Self()->RootNode() && context == 0; run = run->Parent)
    OnGetHelpContext(Self(), run, column, context);
  return context;
}

void TLazyTreeOwnerHooks::DoHotChange(PLazyNode oldNode, PLazyNode newNode) {
  if (OnHotChange) OnHotChange(Self(), oldNode, newNode);
}

bool TLazyTreeOwnerHooks::DoDragAllowed(PLazyNode node, int column) {
  // Dragging starts out refused; the owner must allow it.
  bool allowed = false;
  if (OnDragAllowed) OnDragAllowed(Self(), node, column, allowed);
  return allowed;
}

bool TLazyTreeOwnerHooks::DoPaintBackground(QPainter& canvas, QRect r) {
  bool handled = false;
  if (OnPaintBackground) OnPaintBackground(Self(), canvas, r, handled);
  // A result of false tells the caller to paint the default background.
  return handled;
}

void TLazyTreeOwnerHooks::DoBeforePaint(QPainter& canvas) {
  if (OnBeforePaint) OnBeforePaint(Self(), canvas);
}

void TLazyTreeOwnerHooks::DoAfterPaint(QPainter& canvas) {
  if (OnAfterPaint) OnAfterPaint(Self(), canvas);
}

void TLazyTreeOwnerHooks::DoBeforeItemErase(QPainter& canvas, PLazyNode node, QRect itemRect, QColor& color,
                                      TItemEraseAction& eraseAction) {
  if (OnBeforeItemErase) OnBeforeItemErase(Self(), canvas, node, itemRect, color, eraseAction);
}

void TLazyTreeOwnerHooks::DoAfterItemErase(QPainter& canvas, PLazyNode node, QRect itemRect) {
  if (OnAfterItemErase) OnAfterItemErase(Self(), canvas, node, itemRect);
}

bool TLazyTreeOwnerHooks::DoBeforeItemPaint(QPainter& canvas, PLazyNode node, QRect itemRect) {
  bool customDraw = false;
  // A result of true means the owner draws the item itself.
  if (OnBeforeItemPaint) OnBeforeItemPaint(Self(), canvas, node, itemRect, customDraw);
  return customDraw;
}

void TLazyTreeOwnerHooks::DoAfterItemPaint(QPainter& canvas, PLazyNode node, QRect itemRect) {
  if (OnAfterItemPaint) OnAfterItemPaint(Self(), canvas, node, itemRect);
}

void TLazyTreeOwnerHooks::DoBeforeCellPaint(QPainter& canvas, PLazyNode node, int column, QRect cellRect) {
  if (OnBeforeCellPaint) OnBeforeCellPaint(Self(), canvas, node, column, cellRect);
}

void TLazyTreeOwnerHooks::DoAfterCellPaint(QPainter& canvas, PLazyNode node, int column, QRect cellRect) {
  if (OnAfterCellPaint) OnAfterCellPaint(Self(), canvas, node, column, cellRect);
}

int TLazyTreeOwnerHooks::DoGetImageIndex(PLazyNode node, TLTImageKind kind, int column, bool& ghosted) {
  // An index of -1 means no image.
  int index = -1;
  if (OnGetImageIndex) OnGetImageIndex(Self(), node, kind, column, ghosted, index);
  return index;
}

int TLazyTreeOwnerHooks::DoGetNodeWidth(PLazyNode, int) { return 0; }

void TLazyTreeOwnerHooks::DoPaintNode(const TLTPaintInfo&) {}

// ---- The tree stream and drag and drop ----------------------------------------------------------

void TLazyTreeOwnerHooks::DoSaveNode(PLazyNode node, TLazyTreeStream& stream) {
  // The root is passed to save and load handlers as null.
  if (OnSaveNode) OnSaveNode(Self(), node == Self()->RootNode() ? nullptr : node, stream);
}

void TLazyTreeOwnerHooks::DoLoadNode(PLazyNode node, TLazyTreeStream& stream) {
  if (OnLoadNode) OnLoadNode(Self(), node == Self()->RootNode() ? nullptr : node, stream);
}

bool TLazyTreeOwnerHooks::DoDragOver(QObject* source, TShiftState shift, TDragState state, QPoint pt, TDropMode mode,
                                     TDropEffect& effect) {
  // A drag over the tree is refused unless the handler accepts it.
  bool accept = false;
  if (OnDragOver) OnDragOver(Self(), source, shift, state, pt, mode, effect, accept);
  return accept;
}

void TLazyTreeOwnerHooks::DoDragDrop(QObject* source, const QMimeData* dataObject, const QStringList& formats,
                                     TShiftState shift, QPoint pt, TDropEffect& effect, TDropMode mode) {
  if (OnDragDrop) OnDragDrop(Self(), source, dataObject, formats, shift, pt, effect, mode);
}

// ---- Header events ----------------------------------------------------------------------------

void TLazyTreeOwnerHooks::DoColumnResize(TColumnIndex column) {
  if (OnColumnResize) OnColumnResize(Self(), column);
}

bool TLazyTreeOwnerHooks::DoHeaderDragging(TColumnIndex column) {
  bool allowed = true;
  if (OnHeaderDragging) OnHeaderDragging(Self(), column, allowed);
  return allowed;
}

void TLazyTreeOwnerHooks::DoHeaderDragged(TColumnIndex column, int oldPosition) {
  if (OnHeaderDragged) OnHeaderDragged(Self(), column, oldPosition);
}

void TLazyTreeOwnerHooks::DoHeaderDraggedOut(TColumnIndex column, QPoint dropPosition) {
  if (OnHeaderDraggedOut) OnHeaderDraggedOut(Self(), column, dropPosition);
}

void TLazyTreeOwnerHooks::DoHeaderClick(TColumnIndex column, Qt::MouseButton button, TShiftState shift, QPoint p) {
  // Header positions reach the handlers as separate x and y values.
  if (OnHeaderClick) OnHeaderClick(Self(), column, button, shift, p.x(), p.y());
}

void TLazyTreeOwnerHooks::DoHeaderDblClick(TColumnIndex column, Qt::MouseButton button, TShiftState shift, QPoint p) {
  if (OnHeaderDblClick) OnHeaderDblClick(Self(), column, button, shift, p.x(), p.y());
}

void TLazyTreeOwnerHooks::DoHeaderMouseDown(Qt::MouseButton button, TShiftState shift, QPoint p) {
  if (OnHeaderMouseDown) OnHeaderMouseDown(Self(), button, shift, p.x(), p.y());
}

void TLazyTreeOwnerHooks::DoHeaderMouseUp(Qt::MouseButton button, TShiftState shift, QPoint p) {
  if (OnHeaderMouseUp) OnHeaderMouseUp(Self(), button, shift, p.x(), p.y());
}

void TLazyTreeOwnerHooks::DoHeaderMouseMove(TShiftState shift, QPoint p) {
  if (OnHeaderMouseMove) OnHeaderMouseMove(Self(), shift, p.x(), p.y());
}

void TLazyTreeOwnerHooks::DoGetHeaderCursor(QCursor& cursor) {
  if (OnGetHeaderCursor) OnGetHeaderCursor(Self(), cursor);
}
