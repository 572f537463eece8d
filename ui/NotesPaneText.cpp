#include "ui/NotesPaneText.h"

TNotesPaneText NotesPaneText(const QString& notes) {
  if (notes.size() <= kLongestNotesInPane) return {notes, true};
  qsizetype length = kNotesPreviewLength;
  // A character outside the basic plane is kept whole or left out, never halved.
  if (notes.at(length - 1).isHighSurrogate()) --length;
  return {notes.left(length) + QStringLiteral("\u2026\n\n(Only the first %1 of the %2 characters of these notes are "
                                              "shown here. The notes are kept whole; they cannot be changed here.)")
                                   .arg(length)
                                   .arg(notes.size()),
          false};
}
