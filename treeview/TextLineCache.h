#pragma once
// One-line cell texts drawn from layouts kept by font and text. QPainter::drawText lays a
// text out (itemises, shapes, breaks) on every call, which is most of what painting a row
// costs; the cells of a list repeat a few texts (a status, a priority, a date) and a text
// already shown is shown again after every scroll or sort. A kept layout is drawn through
// the same line drawing drawText ends in, placed as drawText places it, so the pixels and
// the rectangle it answers are the same. Bounded like TTextWidthCache: a font's table is
// dropped whole when full, all tables when too many fonts were seen.
#include <QFont>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QRect;

class TTextLineCache {
public:
  static constexpr int kMaxTextsPerFont = 1024;
  static constexpr int kMaxFonts = 6;

  TTextLineCache();
  ~TTextLineCache();

  // Draws Text as Painter.drawText(Rect, Flags, Text, Drawn) would, with the painter's
  // font, pen and transform. False, with nothing drawn, for what it leaves to drawText:
  // wrapped or mnemonic text, control characters and tabs, right-to-left painting and
  // transforms beyond a scale.
  bool Draw(QPainter& Painter, const QRect& Rect, int Flags, const QString& Text, QRect* Drawn);
  void Clear() { fonts_.clear(); }

private:
  struct TLine;
  struct TFontTable {
    QFont font;
    int dpi;
    Qt::LayoutDirection direction;
    QHash<QString, std::shared_ptr<TLine>> lines;
  };
  const TLine& LineFor(const QFont& Font, int Dpi, Qt::LayoutDirection Direction, const QString& Text);
  std::vector<TFontTable> fonts_;
};
