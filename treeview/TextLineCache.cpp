#include "treeview/TextLineCache.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

struct TTextLineCache::TLine {
  QTextLayout layout;
  qreal width = 0;    // the line's natural width: what the text's rectangle spans
  qreal advance = 0;  // where right and centred text is placed from
  qreal height = 0;
};

TTextLineCache::TTextLineCache() = default;
TTextLineCache::~TTextLineCache() = default;

namespace {

// What drawText lays out differently from one plain line: breaks and tabs (control
// characters), line and paragraph separators.
bool IsPlainLine(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0x2028 || u == 0x2029) return false;
  }
  return true;
}

constexpr int kHandledFlags = Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask | Qt::TextSingleLine |
                              Qt::TextDontClip;

}  // namespace

const TTextLineCache::TLine& TTextLineCache::LineFor(const QFont& font, int dpi, Qt::LayoutDirection direction,
                                                     const QString& text) {
  TFontTable* table = nullptr;
  for (TFontTable& t : fonts_)
    if (t.dpi == dpi && t.direction == direction && t.font == font) table = &t;
  if (!table) {
    if (static_cast<int>(fonts_.size()) >= kMaxFonts) fonts_.clear();
    fonts_.push_back({font, dpi, direction, {}});
    table = &fonts_.back();
  }
  const auto found = table->lines.constFind(text);
  if (found != table->lines.constEnd()) return *found.value();
  if (table->lines.size() >= kMaxTextsPerFont) table->lines.clear();

  // Laid out with the options drawText gives a single unwrapped line.
  auto line = std::make_shared<TLine>();
  line->layout.setFont(font);
  line->layout.setText(text);
  QTextOption option;
  option.setWrapMode(QTextOption::ManualWrap);
  option.setTextDirection(direction);
  line->layout.setTextOption(option);
  line->layout.setCacheEnabled(true);
  line->layout.beginLayout();
  QTextLine laid = line->layout.createLine();
  laid.setLineWidth(0x01000000);
  laid.setPosition(QPointF(0, 0));
  line->layout.endLayout();
  line->width = laid.naturalTextWidth();
  line->advance = laid.horizontalAdvance();
  line->height = laid.ascent() + laid.descent();  // unrounded, as drawText centres the line
  return *table->lines.insert(text, std::move(line)).value();
}

bool TTextLineCache::Draw(QPainter& painter, const QRect& rect, int flags, const QString& text, QRect* drawn) {
  if ((flags & ~kHandledFlags) || !(flags & Qt::TextSingleLine) || text.isEmpty()) return false;
  // Right-to-left painting mirrors the alignment first: left to drawText.
  const Qt::LayoutDirection direction = painter.layoutDirection();
  if (direction == Qt::RightToLeft || painter.transform().type() > QTransform::TxScale) return false;
  if (!IsPlainLine(text)) return false;
  if (painter.pen().style() == Qt::NoPen) return false;  // drawText draws nothing and answers nothing then
  QPaintDevice* device = painter.device();
  const int dpi = device ? device->logicalDpiY() : 0;
  // The painter's font is already the one made for its device.
  const TLine& line = LineFor(painter.font(), dpi, direction, text);

  const QRectF r(rect);
  qreal yoff = 0;
  if (flags & Qt::AlignBottom) yoff = r.height() - line.height;
  else if (flags & Qt::AlignVCenter) yoff = (r.height() - line.height) / 2;
  qreal xoff = 0;
  if (flags & Qt::AlignRight) xoff = r.width() - line.width;
  else if (flags & Qt::AlignHCenter) xoff = (r.width() - line.width) / 2;
  const QRectF bounds(r.x() + xoff, r.y() + yoff, line.width, line.height);
  if (drawn) *drawn = bounds.toAlignedRect();

  const bool clip = !(flags & Qt::TextDontClip) && !r.contains(bounds);
  if (clip) {
    painter.save();
    painter.setClipRect(r, Qt::IntersectClip);
  }
  xoff = 0;
  if (flags & Qt::AlignRight) xoff = r.width() - line.advance;
  else if (flags & Qt::AlignHCenter) xoff = (r.width() - line.advance) / 2;
  line.layout.lineAt(0).draw(&painter, QPointF(r.x() + xoff, r.y() + yoff));
  if (clip) painter.restore();
  return true;
}
