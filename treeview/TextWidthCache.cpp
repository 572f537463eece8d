/*
 * Widths come from QFontMetrics with the measured length capped, and are memoised per font in
 * bounded hash tables.
 */
#include "treeview/TextWidthCache.h"

int MeasuredAdvance(const QFontMetrics& metrics, const QString& text) {
  if (text.size() <= kLongestMeasuredText) return metrics.horizontalAdvance(text);
  qsizetype length = kLongestMeasuredText;
  // When the cut would split a surrogate pair, one character fewer is measured. Example: a
  // 40000-character text with a high surrogate at index 32767 is measured over 32767 characters.
  if (text.at(length - 1).isHighSurrogate()) --length;
  return metrics.horizontalAdvance(QStringView(text).left(length).toString());
}

TTextWidthCache::TFontTable& TTextWidthCache::TableFor(const QFont& font) {
  for (TFontTable& table : fonts_)
    if (table.font == font) return table;
  // Seeing one more font than kMaxFonts drops every table, not just the oldest.
  if (static_cast<int>(fonts_.size()) >= kMaxFonts) fonts_.clear();
  fonts_.push_back({font, QFontMetrics(font), {}});
  return fonts_.back();
}

int TTextWidthCache::Width(const QFont& font, const QString& text) {
  TFontTable& table = TableFor(font);
  const auto found = table.widths.constFind(text);
  if (found != table.widths.constEnd()) return found.value();
  // A full table is emptied before the new width is stored.
  if (table.widths.size() >= kMaxTextsPerFont) table.widths.clear();
  const int width = MeasuredAdvance(table.metrics, text);
  table.widths.insert(text, width);
  return width;
}
