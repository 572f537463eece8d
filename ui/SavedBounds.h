#pragma once
// The main window's place from the settings, shared by the window and the word shown
// while a long list loads, so that both stand in the same place.
class QWidget;
struct TTdAppOptions;

// The saved size, at the saved corner, else centred on the screen.
void PlaceAtSavedBounds(QWidget& window, const TTdAppOptions& o);
