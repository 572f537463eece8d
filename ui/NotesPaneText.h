#pragma once
// What the notes pane shows of a task's notes. The pane lays a paragraph out whole, every
// character of it, before it shows anything: notes of millions of characters (a file
// pasted or imported into a task) would hold the window up for many seconds. Such notes
// are shown by their beginning and a line that says how long they are; the pane is then
// read-only, so the notes are kept exactly as they are.
#include <QString>

// Notes up to this many characters are shown whole and can be edited in the pane (the
// task editor takes at most 5000).
constexpr qsizetype kLongestNotesInPane = 100000;
// How much of longer notes the pane shows.
constexpr qsizetype kNotesPreviewLength = 10000;

struct TNotesPaneText {
  QString Text;
  bool Whole = true;  // false: Text is a preview, and the pane must not write it back
};

TNotesPaneText NotesPaneText(const QString& notes);
