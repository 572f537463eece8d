#pragma once
// What the input handler (LazyTreeInputHandler.h) asks of the tree: one virtual call a
// question, no widget in a signature. The check boxes' own questions come with it
// (TLazyTreeCheckBoxHost), so the tree answers both through one object.
#include "treeview/LazyTreeCheckBoxes.h"
#include "treeview/LazyTreeOptions.h"

#include <QChar>
#include <QPoint>
#include <QString>

class TLazyTreeInputHost : public TLazyTreeCheckBoxHost {
public:
  // ---- Options ----
  virtual TLTSelectionOptions SelectionOptions() const = 0;
  virtual TLTMiscOptions MiscOptions() const = 0;
  // Tab walks the columns instead of leaving the tree.
  virtual bool WantTabs() const = 0;

  // ---- Rows in display order ----
  virtual PLazyNode FirstNode() = 0;
  virtual PLazyNode FirstVisible() = 0;
  virtual PLazyNode LastVisible() = 0;
  virtual PLazyNode NextVisible(PLazyNode Node) = 0;
  virtual PLazyNode PreviousVisible(PLazyNode Node) = 0;
  virtual PLazyNode FirstVisibleChild(PLazyNode Node) = 0;
  virtual unsigned NodeLevel(PLazyNode Node) = 0;

  // ---- Columns ----
  virtual int ColumnCount() const = 0;
  virtual int MainColumn() const = 0;
  virtual int FirstVisibleColumn() const = 0;
  virtual int LastVisibleColumn() const = 0;
  virtual int NextVisibleColumn(int Column) const = 0;
  virtual int PreviousVisibleColumn(int Column) const = 0;
  virtual bool ColumnCanFocus(int Column) const = 0;
  virtual void SetFocusedColumn(int Column) = 0;
  virtual void FitColumnsToContent() = 0;
  virtual void RestoreColumnWidths() = 0;

  // ---- Focus and selection ----
  // The tree's ChangeFocus, asking the owner.
  virtual bool ChangeFocus(PLazyNode Node) = 0;
  // The owner's OnFocusChanging and OnFocusChanged.
  virtual bool FocusChanging(PLazyNode OldNode, PLazyNode NewNode, int OldColumn, int NewColumn) = 0;
  virtual void FocusChanged(PLazyNode Node, int Column) = 0;
  // Moves the focus to Node and selects as a key with Shift does.
  virtual void FocusAndSelect(PLazyNode Node, TShiftState Shift) = 0;
  virtual void SelectRange(PLazyNode From, PLazyNode To, bool AddOnly) = 0;
  virtual bool AddToSelection(PLazyNode Node) = 0;
  virtual void RemoveFromSelection(PLazyNode Node) = 0;
  virtual void UnselectAll() = 0;
  virtual void SelectAllVisible() = 0;
  // The widget takes the keyboard focus when it may have it and has not.
  virtual void TakeKeyboardFocus() = 0;

  // ---- Expanding ----
  virtual void ToggleExpanded(PLazyNode Node) = 0;
  virtual void ExpandAll(PLazyNode Node) = 0;
  virtual void CollapseAll(PLazyNode Node) = 0;

  // ---- Scrolling ----
  virtual int ClientHeight() const = 0;
  virtual int DefaultNodeHeight() const = 0;
  virtual int Indent() const = 0;
  virtual void SetOffsetX(int Value) = 0;
  virtual void SetOffsetY(int Value) = 0;
  virtual void ScrollIntoView(PLazyNode Node) = 0;

  // ---- Editing ----
  virtual bool IsEditing() const = 0;
  virtual bool EndEdit() = 0;
  virtual void CancelEdit() = 0;
  virtual bool CanEdit(PLazyNode Node, int Column) = 0;
  virtual bool CanEditCell(PLazyNode Node, int Column) = 0;
  virtual void EditNode(PLazyNode Node, int Column) = 0;
  virtual int EditDelay() const = 0;

  // ---- Search, hints, drags, the clipboard, menus and help ----
  // The incremental search's say on a key: one a running search takes, and a key that
  // starts a search when no command took it; true when the search took it.
  virtual bool RunningSearchKey(int Key, const QString& Text) = 0;
  virtual bool StartingSearchKey(const QString& Text, TShiftState Shift) = 0;
  virtual void CancelHint() = 0;
  virtual bool DragAllowed(PLazyNode Node, int Column) = 0;
  virtual void CopyToClipboard() = 0;
  virtual void CutToClipboard() = 0;
  virtual void PasteFromClipboard() = 0;
  // Nil node: the menu for the tree as a whole.
  virtual void ShowPopupMenu(PLazyNode Node, int Column) = 0;
  virtual void ShowHelp(PLazyNode Node, int Column) = 0;

  // ---- The selection rectangle ----
  // A rectangle may start at Start (content coordinates) once the mouse moves.
  virtual void BeginSelectionRectangle(QPoint Start, TShiftState Shift) = 0;
  // The button came up: no rectangle is left.
  virtual void EndSelectionRectangle() = 0;
  // The rectangle follows the mouse to At (viewport coordinates).
  virtual void DragSelectionRectangle(QPoint At) = 0;

  // ---- Wheel, wheel panning and auto-scroll ----
  virtual int ClientWidth() const = 0;
  virtual int WheelScrollLines() const = 0;
  virtual int AutoScrollInterval() const = 0;
  virtual void SetOffsets(QPoint Offsets) = 0;
  // Shows the panning picture at Position, grabs the mouse and shows the cursor for the
  // directions the view can move; EndPanning undoes all three.
  virtual void BeginPanning(QPoint Position, const QString& Picture, bool Horizontal, bool Vertical) = 0;
  virtual void EndPanning() = 0;
  virtual void RaisePanningPicture() = 0;
  virtual QPoint MouseInViewport() const = 0;
  // Where auto-scroll looks: a drag's last point while one is over the tree, else the mouse.
  virtual QPoint AutoScrollPoint() const = 0;
  // Whether the view scrolls from At, and one step of it (true when it moved).
  virtual bool AutoScrollsAt(QPoint At) = 0;
  virtual bool AutoScrollStep(QPoint At) = 0;
};
