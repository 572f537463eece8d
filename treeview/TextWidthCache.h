#pragma once
// Widths of texts by font, as MeasuredAdvance gives them. The cells of a
// column repeat a few texts (a status, a priority, a date) and measuring a text shapes it
// each time: a lookup costs a hash of the text instead. Bounded: a font's table is
// dropped whole when it is full, and all tables when too many fonts were seen.
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>

#include <vector>

// Texts longer than this are measured by their first kLongestMeasuredText characters.
// That part alone is wider than any cell or column can be (column widths are kept in 16
// bits, and no glyph that shows is narrower than 2 pixels), and shaping all of a text of
// millions of characters (a file pasted into a title) would hold the window up for
// seconds each time it is measured.
constexpr qsizetype kLongestMeasuredText = 32768;

// QFontMetrics::horizontalAdvance of the text, or of its first kLongestMeasuredText
// characters (a character outside the basic plane is not cut in two).
int MeasuredAdvance(const QFontMetrics& Metrics, const QString& Text);

class TTextWidthCache {
public:
  static constexpr int kMaxTextsPerFont = 4096;
  static constexpr int kMaxFonts = 8;

  int Width(const QFont& Font, const QString& Text);
  void Clear() { fonts_.clear(); }

private:
  struct TFontTable {
    QFont font;
    QFontMetrics metrics;
    QHash<QString, int> widths;
  };
  TFontTable& TableFor(const QFont& Font);
  std::vector<TFontTable> fonts_;
};
