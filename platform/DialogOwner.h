#pragma once
// Which window a dialog or message box without an owner of its own belongs to. A box
// that belongs to no window opens behind a window that stays on top ("Always on top"),
// where the user cannot see it while it blocks the program.
class QWidget;

// The modal dialog in front, else the active window (a popup menu is none); null when
// the program has no active window.
QWidget* ActiveDialogOwner();

// Whether a shown window of the program (other than `except`) stays on top: a box that
// finds no owner must then stay on top too, or it opens behind that window.
bool AnyWindowStaysOnTop(const QWidget* except = nullptr);

// Gives an ownerless top-level dialog the stay-on-top hint when a window of the program
// stays on top. Call before it is shown.
void KeepAboveWindowsOnTop(QWidget& dialog);
