#pragma once
// Widths of texts by font, as QFontMetrics::horizontalAdvance gives them. The cells of a
// column repeat a few texts (a status, a priority, a date) and measuring a text shapes it
// each time: a lookup costs a hash of the text instead. Bounded: a font's table is
// dropped whole when it is full, and all tables when too many fonts were seen.
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>

#include <vector>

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
