// Painting of the header: background, one button per visible column in the four styles
// (or the style's own header sections with themes), header glyph, caption with ellipsis,
// sort glyph and drop mark, and the places these take inside a button.
#include "treeview/LazyTreeDrawing.h"
#include "treeview/LazyTreeHeader.h"
#include "treeview/LazyTreeHeaderArea.h"
#include "treeview/LazyTreeImageList.h"
#include "treeview/LazyTreeResources.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QWidget>

namespace {

// The classic 3D edges: which borders and what they do to the rectangle.
enum : unsigned {
  BDR_RAISEDOUTER = 0x1, BDR_SUNKENOUTER = 0x2, BDR_RAISEDINNER = 0x4, BDR_SUNKENINNER = 0x8,
  // BF_RECT is the four side bits together, so passing it draws a ring on every side.
  BF_LEFT = 0x1, BF_TOP = 0x2, BF_RIGHT = 0x4, BF_BOTTOM = 0x8, BF_RECT = 0xF,
  // BF_MIDDLE fills the inside, BF_SOFT swaps in the softer shades below, BF_ADJUST writes the
  // inner rectangle back into R, and BF_FLAT replaces the 3D shades with Dark and the face colour.
  BF_MIDDLE = 0x800, BF_SOFT = 0x1000, BF_ADJUST = 0x2000, BF_FLAT = 0x4000,
};

// Draws up to two rings of lines on the chosen sides of R, outer first, fills the middle
// with Face when asked, and with BF_ADJUST leaves R at the inside.
void DrawEdge(QPainter& canvas, QRect& r, unsigned edge, unsigned flags, const QPalette& p, const QColor& face) {
  struct Ring {
    QColor topLeft, bottomRight;
  };
  std::vector<Ring> rings;
  // Flat: the outer ring is Dark on every drawn side and the inner ring takes the face colour, so
  // only one dark line shows.
  if (flags & BF_FLAT) {
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) rings.push_back({p.color(QPalette::Dark), p.color(QPalette::Dark)});
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) rings.push_back({face, face});
  } else {
    const bool soft = flags & BF_SOFT;
    // Raised wins over sunken when both bits of a ring are set. Each ring keeps one colour for
    // left and top and one for right and bottom: raised outer without BF_SOFT gives Midlight
    // top-left and Shadow bottom-right.
    if (edge & BDR_RAISEDOUTER)
      rings.push_back({p.color(soft ? QPalette::Light : QPalette::Midlight), p.color(QPalette::Shadow)});
    else if (edge & BDR_SUNKENOUTER)
      rings.push_back({p.color(soft ? QPalette::Shadow : QPalette::Dark), p.color(QPalette::Light)});
    if (edge & BDR_RAISEDINNER)
      rings.push_back({p.color(soft ? QPalette::Midlight : QPalette::Light), p.color(QPalette::Dark)});
    else if (edge & BDR_SUNKENINNER)
      rings.push_back({p.color(soft ? QPalette::Dark : QPalette::Shadow), p.color(QPalette::Midlight)});
  }
  // Each ring shrinks inner by one pixel on each drawn side: two rings with BF_RECT turn a 20x10
  // rectangle into 16x6.
  QRect inner = r;
  for (const Ring& ring : rings) {
    // A rectangle used up by earlier rings stops the later ones, so tiny buttons get no lines
    // drawn on top of each other.
    if (inner.width() <= 0 || inner.height() <= 0) break;
    if (flags & BF_LEFT) canvas.fillRect(QRect(inner.left(), inner.top(), 1, inner.height()), ring.topLeft);
    if (flags & BF_TOP) canvas.fillRect(QRect(inner.left(), inner.top(), inner.width(), 1), ring.topLeft);
    // QRect::right() is left + width - 1, so the right and bottom lines fall on the last pixel
    // inside the rectangle.
    if (flags & BF_RIGHT) canvas.fillRect(QRect(inner.right(), inner.top(), 1, inner.height()), ring.bottomRight);
    if (flags & BF_BOTTOM) canvas.fillRect(QRect(inner.left(), inner.bottom(), inner.width(), 1), ring.bottomRight);
    inner.adjust((flags & BF_LEFT) ? 1 : 0, (flags & BF_TOP) ? 1 : 0, (flags & BF_RIGHT) ? -1 : 0,
                 (flags & BF_BOTTOM) ? -1 : 0);
  }
  // The middle is filled only when something is left inside the rings.
  if ((flags & BF_MIDDLE) && inner.width() > 0 && inner.height() > 0) canvas.fillRect(inner, face);
  // Without BF_ADJUST the caller's rectangle stays as it was.
  if (flags & BF_ADJUST) r = inner;
}

// A fifth of the way from the button face to the highlight.
QColor HotSectionFace(const QPalette& p) {
  const QColor face = p.color(QPalette::Button), tint = p.color(QPalette::Highlight);
  // Integer weighting of 4 to 1 per channel: face 240 and highlight 0 give (960 + 0) / 5 = 192.
  const auto mix = [](int a, int b) { return (a * 4 + b) / 5; };
  return QColor(mix(face.red(), tint.red()), mix(face.green(), tint.green()), mix(face.blue(), tint.blue()));
}

// Each channel is lowered by `by` and clamped at 0; the result is built from red, green and blue
// only, so it is opaque.
QColor Darker(const QColor& c, int by) { return QColor(std::max(c.red() - by, 0), std::max(c.green() - by, 0), std::max(c.blue() - by, 0)); }

}  // namespace

// ---- Layout of one button -----------------------------------------------------------------------

namespace {

// The pieces of one header button while ButtonLayout places them, relative to the
// button's client rectangle.
struct TButtonPieces {
  // Held by reference, so the pieces must not outlive the column; the placing functions read its
  // Layout().
  const TLazyTreeColumn& column;
  QSize glyph, sort, text;
  // textSpacing is the column's spacing only when there is a caption and 0 otherwise; width is the
  // client width; margin is kept free at both sides; spacing separates the glyphs from their
  // neighbours.
  int textSpacing, width, margin, spacing;
  // stacked is true only when a glyph is used and the layout puts it above or below the caption.
  bool rtl, useGlyph, useSort, useText, stacked;
  // All positions are relative to the client rectangle; ButtonLayout shifts them into place at the
  // end.
  QPoint glyphPos, sortPos, textPos;
};

// Glyph and caption centred side by side, or stacked with the glyph above or below.
void PlaceVertically(TButtonPieces& b, int height) {
  if (!b.stacked) {
    // Side by side, glyph and caption are each centred on their own: height 20 and a 16-pixel
    // glyph give y = 2.
    b.glyphPos.setY((height - b.glyph.height()) / 2);
    b.textPos.setY((height - b.text.height()) / 2);
    return;
  }
  // Stacked, glyph, gap and caption are centred as one block: height 40, glyph 16, caption 14, gap
  // 4 give top = 3, so the glyph sits at 3 and the caption at 23.
  const int top = (height - b.glyph.height() - b.text.height() - b.textSpacing) / 2;
  if (b.column.Layout() == blGlyphTop) {
    b.glyphPos.setY(top);
    b.textPos.setY(top + b.glyph.height() + b.textSpacing);
  } else {
    b.textPos.setY(top);
    b.glyphPos.setY(top + b.text.height() + b.textSpacing);
  }
}

// Glyph and caption side by side from x on; returns where the next element may start.
int LineUp(TButtonPieces& b, int x) {
  // Only glyph-left puts the glyph before the caption; the other layouts leave its x to the later
  // step.
  if (b.useGlyph && b.column.Layout() == blGlyphLeft) {
    b.glyphPos.setX(x);
    x += b.glyph.width() + b.spacing;
  }
  b.textPos.setX(x);
  x += b.text.width() + b.textSpacing;
  if (b.useGlyph && b.column.Layout() == blGlyphRight) {
    b.glyphPos.setX(x);
    x += b.glyph.width() + b.spacing;
  }
  // The returned x is past the last piece plus its gap, where the sort glyph goes in left-to-right
  // order.
  return x;
}

// Walks right from the left margin; right-to-left columns put the sort glyph first.
void PlaceLeftAligned(TButtonPieces& b) {
  int x = b.margin;
  if (b.useSort && b.rtl) {
    b.sortPos.setX(x);
    x += b.sort.width() + b.spacing;
  }
  if (b.stacked) {
    b.textPos.setX(x);
    // A stacked glyph is centred in the button but never starts left of the caption's start.
    b.glyphPos.setX(std::max((b.width - b.glyph.width()) / 2, x));
    // The next piece starts after whichever of caption and glyph reaches further right.
    x = std::max(x + b.text.width() + b.textSpacing, b.glyphPos.x() + b.glyph.width() + b.spacing);
  } else {
    x = LineUp(b, x);
  }
  if (b.useSort && !b.rtl) b.sortPos.setX(x);
}

// The mirror of PlaceLeftAligned: walks left from the right margin, with the sort glyph first in
// left-to-right order.
void PlaceRightAligned(TButtonPieces& b) {
  int x = b.width - b.margin;
  if (b.useSort && !b.rtl) {
    x -= b.sort.width();
    b.sortPos.setX(x);
    x -= b.spacing;
  }
  if (b.stacked) {
    b.textPos.setX(x - b.text.width());
    // A stacked glyph is centred but never ends right of x.
    b.glyphPos.setX(std::min((b.width - b.glyph.width()) / 2, x - b.glyph.width()));
    x = std::min(b.textPos.x(), b.glyphPos.x()) - b.spacing;
  } else {
    // Walking leftwards, a glyph-right glyph is placed before the caption and a glyph-left glyph
    // after it.
    if (b.useGlyph && b.column.Layout() == blGlyphRight) {
      x -= b.glyph.width();
      b.glyphPos.setX(x);
      x -= b.spacing;
    }
    x -= b.text.width();
    b.textPos.setX(x);
    x -= b.textSpacing;
    if (b.useGlyph && b.column.Layout() == blGlyphLeft) {
      x -= b.glyph.width();
      b.glyphPos.setX(x);
      x -= b.spacing;
    }
  }
  // In right-to-left order the sort glyph goes left of everything placed.
  if (b.useSort && b.rtl) b.sortPos.setX(x - b.sort.width());
}

void PlaceCentred(TButtonPieces& b) {
  if (b.stacked) {
    b.textPos.setX((b.width - b.text.width()) / 2);
    b.glyphPos.setX((b.width - b.glyph.width()) / 2);
    if (b.useSort)
      b.sortPos.setX(b.rtl ? b.textPos.x() - b.spacing - b.sort.width() : b.textPos.x() + b.text.width() + b.textSpacing);
    return;
  }
  // Total width of caption and glyph with their gaps: width 100, caption 40, spacing 4 and glyph
  // 16 give 64, so LineUp starts at 18 (glyph-left puts the glyph at 18, the caption at 38 and the
  // sort glyph at 82).
  const int textAndGlyph = b.text.width() + b.textSpacing + (b.useGlyph ? b.glyph.width() + b.spacing : 0);
  const int x = LineUp(b, (b.width - textAndGlyph) / 2);
  if (b.useSort) b.sortPos.setX(b.rtl ? b.textPos.x() - b.spacing - b.sort.width() : x);
}

// Everything stays inside the margins; the caption gives way. Returns the caption's
// bounds (empty without a caption).
QRect KeepInsideMargins(TButtonPieces& b) {
  // The range the caption may use; the sort glyph and a side glyph narrow it below.
  int minLeft = b.margin, maxRight = b.width - b.margin;
  if (b.useSort) {
    // The sort glyph is kept inside the margins. The std::max keeps the upper bound no lower than
    // the lower one, as std::clamp requires: width 20, margin 4 and glyph 16 give an upper bound
    // of 0, raised to 4.
    b.sortPos.setX(std::clamp(b.sortPos.x(), b.margin, std::max(b.width - b.margin - b.sort.width(), b.margin)));
    // The caption gives up the side where the sort glyph sits.
    if (!b.rtl)
      maxRight = b.sortPos.x() - b.spacing;
    else
      minLeft = b.sortPos.x() + b.sort.width() + b.spacing;
  }
  if (b.useGlyph) {
    // A glyph is only pushed right of minLeft, never moved left.
    b.glyphPos.setX(std::max(b.glyphPos.x(), minLeft));
    // Only a side-by-side glyph takes room from the caption; a stacked one sits in its own row.
    if (!b.stacked && b.column.Layout() == blGlyphLeft) minLeft = std::max(minLeft, b.glyphPos.x() + b.glyph.width() + b.spacing);
    if (!b.stacked && b.column.Layout() == blGlyphRight) maxRight = std::min(maxRight, b.glyphPos.x() - b.spacing);
  }
  if (!b.useText) return {};
  b.textPos.setX(std::max(b.textPos.x(), minLeft));
  QRect bounds(b.textPos, b.text);
  // The caption is cut at maxRight: maxRight 80 and a caption spanning 70 to 100 end at 79. A
  // caption with no room left gets a width of 0 or less, which DrawCaption skips.
  if (bounds.right() + 1 > maxRight) bounds.setRight(maxRight - 1);
  return bounds;
}

}  // namespace

THeaderButtonLayout TLTHeader::ButtonLayout(const TLazyTreeColumn& column, const QRect& client, bool useGlyph,
                                            bool useSort) const {
  THeaderButtonLayout out;
  const QString& text = column.Text();
  const bool useText = !text.isEmpty();
  // With nothing to show, the default layout comes back untranslated.
  if (!useText && !useGlyph && !useSort) return out;
  const QFontMetrics metrics(font_);
  // The caption is measured 2 pixels wider than its advance; the glyph size comes from images_
  // only when it exists.
  TButtonPieces b{column,
                  useGlyph && images_ ? QSize(images_->Width(), images_->Height()) : QSize(),
                  useSort ? QSize(UtilityImages().Width(), UtilityImages().Height()) : QSize(),
                  useText ? QSize(metrics.horizontalAdvance(text) + 2, metrics.height()) : QSize(),
                  useText ? column.Spacing() : 0,
                  client.width(),
                  column.Margin(),
                  column.Spacing(),
                  column.RightToLeft(),
                  useGlyph,
                  useSort,
                  useText,
                  useGlyph && (column.Layout() == blGlyphTop || column.Layout() == blGlyphBottom),
                  {},
                  {},
                  {}};
  // The sort glyph is centred vertically whatever the alignment.
  b.sortPos.setY((client.height() - b.sort.height()) / 2);
  // A lone sort glyph is centred across the whole client width, ignoring the margins.
  if (useSort && !useText && !useGlyph) {
    b.sortPos.setX((b.width - b.sort.width()) / 2);
  } else {
    PlaceVertically(b, client.height());
    // For an alignment outside these cases the x positions stay at 0 and only KeepInsideMargins
    // moves them.
    switch (column.DisplayAlignment()) {
      case taLeftJustify: PlaceLeftAligned(b); break;
      case taRightJustify: PlaceRightAligned(b); break;
      case taCenter: PlaceCentred(b); break;
    }
    out.TextBounds = KeepInsideMargins(b);
  }
  // Positions become widget coordinates even for glyphs not used; callers look at the Show flags.
  out.GlyphPos = b.glyphPos + client.topLeft();
  out.SortGlyphPos = b.sortPos + client.topLeft();
  // Without a caption TextBounds stays an empty rectangle at the origin.
  if (useText) out.TextBounds.translate(client.topLeft());
  return out;
}

// ---- Painting -----------------------------------------------------------------------------------

void TLTHeader::DrawXPButton(QPainter& canvas, QRect r, bool pressed, bool hot, bool last) {
  // Pressed takes precedence over hot when choosing the fill.
  const QColor fill = pressed ? QColor(222, 223, 216) : hot ? QColor(250, 248, 243) : QColor(235, 234, 219);
  canvas.fillRect(r, fill);
  // A pressed button gets a frame and two shaded lines under its top edge, and no separator or
  // bottom shading.
  if (pressed) {
    canvas.setPen(QColor(165, 165, 151));
    canvas.drawRect(r.adjusted(0, 0, -1, -1));
    canvas.setPen(QColor(193, 194, 184));
    canvas.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
    canvas.setPen(QColor(208, 209, 201));
    canvas.drawLine(r.left() + 1, r.top() + 2, r.right() - 1, r.top() + 2);
    return;
  }
  // The last button gets no separator.
  if (!last) {
    // A two-pixel separator near the right edge.
    canvas.fillRect(QRect(r.right() - 1, r.top() + 3, 1, r.height() - 8), QColor(199, 197, 178));
    // The separator starts 3 pixels below the top and ends 5 pixels above the bottom.
    canvas.fillRect(QRect(r.right(), r.top() + 3, 1, r.height() - 8), Qt::white);
  }
  if (hot) {
    TLTImageList& pieces = UtilityImages();
    // Pieces are placed 15 pixels up from the bottom and, at the right, 15 from the right edge, so
    // a 16-pixel piece ends on the button's last row and column.
    const int y = r.bottom() - 15;
    canvas.save();
    // The clip keeps the pieces inside the button; restore() removes it again.
    canvas.setClipRect(r, Qt::IntersectClip);
    // Wide buttons get the left piece, middle pieces tiled every 16 pixels, and the right piece
    // last over any overlap.
    if (r.width() > 32) {
      pieces.Draw(canvas, QPoint(r.left(), y), 6);
      for (int x = r.left() + 16; x < r.right() - 16; x += 16) pieces.Draw(canvas, QPoint(x, y), 7);
      pieces.Draw(canvas, QPoint(r.right() - 15, y), 8);
    } else {
      pieces.Draw(canvas, QPoint(r.right() - 15, y), 8);
      // Narrow buttons draw the right piece, then the left one clipped to the left half: at width
      // 24 the left piece covers only the first 12 pixels.
      canvas.setClipRect(QRect(r.left(), r.top(), r.width() / 2, r.height()), Qt::IntersectClip);
      pieces.Draw(canvas, QPoint(r.left(), y), 6);
    }
    canvas.restore();
    return;
  }
  // Three shades darker than the fill along the bottom, the last a fixed one.
  canvas.fillRect(QRect(r.left(), r.bottom() - 2, r.width(), 1), Darker(fill, 11));
  canvas.fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 1), Darker(fill, 22));
  canvas.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QColor(203, 199, 184));
}

void TLTHeader::DrawCaption(QPainter& canvas, const TLazyTreeColumn& column, QRect r, bool hot, bool enabled) {
  if (r.width() <= 0) return;
  const QFontMetrics metrics(font_);
  QString text = column.Text();
  // The caption is shortened only when it is wider than its rectangle.
  if (metrics.horizontalAdvance(text) > r.width()) text = FitTextWithEllipsis(metrics, text, r.width(), column.RightToLeft());
  canvas.setFont(font_);
  const unsigned flags = DT_NOPREFIX | DT_LEFT | (column.RightToLeft() ? DT_RTLREADING : 0u);
  const QPalette& p = tree_->palette();
  if (enabled) {
    // The hot colour is used only without themes; themed buttons keep fontColor_.
    canvas.setPen(hot && !tree_->TreeStates().Contains(tsUseThemes) ? tree_->PaintColor(TLTColors::HeaderHotColor)
                                                                      : fontColor_);
    DrawWideText(canvas, text, r, flags);
  } else {
    // Disabled captions are embossed: a Light copy one pixel down and right, then the Dark copy on
    // top. Swapping the order would hide the dark text.
    QRect shifted = r.translated(1, 1);
    canvas.setPen(p.color(QPalette::Light));
    DrawWideText(canvas, text, shifted, flags);
    canvas.setPen(p.color(QPalette::Dark));
    DrawWideText(canvas, text, r, flags);
  }
}

namespace {
// The classic look's edges of a button: which rings and on which sides.
std::pair<unsigned, unsigned> ClassicButtonEdge(TLTHeaderStyle style, const THeaderPaintInfo& info, bool allowClick) {
  unsigned edge = 0, flags = 0;
  switch (style) {
    case hsThickButtons:
      edge = BDR_RAISEDOUTER | BDR_RAISEDINNER;
      // A pressed thick button turns flat on every side; otherwise the right side is left out
      // unless ShowRightBorder adds it.
      flags = info.IsDownIndex ? BF_RECT | BF_MIDDLE | BF_SOFT | BF_ADJUST | BF_FLAT
                               : BF_LEFT | BF_TOP | BF_BOTTOM | BF_MIDDLE | BF_SOFT | BF_ADJUST;
      break;
    case hsFlatButtons:
      edge = info.IsDownIndex ? BDR_SUNKENOUTER : BDR_RAISEDINNER;
      flags = info.IsDownIndex ? BF_RECT | BF_MIDDLE | BF_ADJUST : BF_LEFT | BF_TOP | BF_BOTTOM | BF_MIDDLE | BF_ADJUST;
      break;
    default:  // plates
      if (info.IsDownIndex) {
        edge = BDR_SUNKENOUTER;
        flags = BF_RECT | BF_MIDDLE | BF_ADJUST;
      } else if (info.IsHoverIndex && allowClick && info.IsEnabled) {
        edge = BDR_RAISEDINNER;
        flags = BF_LEFT | BF_TOP | BF_BOTTOM | BF_MIDDLE | BF_ADJUST;
      } else {
        edge = BDR_RAISEDINNER;
        // A plain plate always has a right edge, whatever ShowRightBorder says.
        flags = BF_LEFT | BF_TOP | BF_BOTTOM | BF_MIDDLE | BF_SOFT | BF_ADJUST | BF_RIGHT;
      }
      break;
  }
  // Every style gets a right border when ShowRightBorder asks for one.
  if (info.ShowRightBorder) flags |= BF_RIGHT;
  return {edge, flags};
}
}  // namespace

// The state a button is painted in: hot, pressed, enabled, its glyphs and drop mark.
THeaderPaintInfo TLTHeader::ButtonPaintInfo(QPainter& canvas, TLazyTreeColumn& column, QRect r, bool last) const {
  const TLTColumnOptions co = column.Options();
  const int index = column.Index();
  THeaderPaintInfo info;
  info.TargetCanvas = &canvas;
  info.Column = &column;
  info.PaintRectangle = r;
  // Hover needs the hot index, the hoHotTrack option and an enabled column.
  info.IsHoverIndex = index == columns_->hotIndex_ && options_.Contains(hoHotTrack) && co.Contains(coEnabled);
  info.IsDownIndex = index == columns_->pressedIndex_;
  // Enabled needs both the column and the tree to be enabled.
  info.IsEnabled = co.Contains(coEnabled) && tree_->isEnabled();
  info.ShowHeaderGlyph = options_.Contains(hoShowImages) && images_ && column.ImageIndex() >= 0;
  info.ShowSortGlyph = index == sortColumn_ && options_.Contains(hoShowSortGlyphs);
  // The dragged column never shows a drop mark on itself; dropBefore_ picks the side.
  if (co.Contains(coShowDropMark) && index == columns_->dropTarget_ && index != columns_->draggedIndex_)
    info.DropMark = columns_->dropBefore_ ? dmmLeft : dmmRight;
  // The right border is dropped only for the last button, and only when the style is not thick
  // buttons, hoAutoResize is set and the tree has a bevel.
  info.ShowRightBorder = !last || !(style_ != hsThickButtons && options_.Contains(hoAutoResize) &&
                                    tree_->BevelKind() != bkNone);
  return info;
}

// The button itself: the style's header section with themes, else the header style's look.
void TLTHeader::PaintButtonFace(QPainter& canvas, const THeaderPaintInfo& info, bool last) {
  const QRect r = info.PaintRectangle;
  if (tree_->TreeStates().Contains(tsUseThemes)) {
    QStyleOptionHeader option;
    option.initFrom(area_);
    // The style paints (and caches) whole sections: only the part in view, with a little
    // over at each side so that no border shows at the cut.
    const int width = area_ ? area_->width() : r.right() + 1;
    option.rect = r.intersected(QRect(-4, r.top(), width + 8, r.height()));
    option.section = info.Column->Index();
    // Every section is painted as a middle one, whatever its place.
    option.position = QStyleOptionHeader::Middle;
    option.state = QStyle::State_Raised | QStyle::State_Horizontal;
    if (info.IsEnabled) option.state |= QStyle::State_Enabled;
    if (info.IsDownIndex) option.state |= QStyle::State_Sunken;
    if (info.IsHoverIndex) {
      option.state |= QStyle::State_MouseOver;
      // Not every style draws a hot section apart from a plain one (Fusion does not), so
      // the hot section's face takes a tint of the highlight: the column under the
      // pointer shows whatever the style.
      option.palette.setColor(QPalette::Button, HotSectionFace(option.palette));
    }
    tree_->style()->drawControl(QStyle::CE_HeaderSection, &option, &canvas, area_);
  } else if (style_ == hsXPStyle) {
    DrawXPButton(canvas, r, info.IsDownIndex, info.IsHoverIndex, last);
  } else {
    // The face fills r; inner is only a scratch copy for BF_ADJUST and is then discarded.
    const auto [edge, flags] = ClassicButtonEdge(style_, info, info.Column->Options().Contains(coAllowClick));
    QRect inner = r;
    DrawEdge(canvas, inner, edge, flags, tree_->palette(), background_);
  }
}

// Header glyph, caption, sort glyph and drop mark, each unless the owner claimed it.
void TLTHeader::PaintButtonElements(QPainter& canvas, const THeaderPaintInfo& info, const THeaderPaintElements& claimed) {
  const TLazyTreeColumn& column = *info.Column;
  const QRect r = info.PaintRectangle;
  const bool themed = tree_->TreeStates().Contains(tsUseThemes);
  // The clip keeps glyphs and caption from painting over neighbouring buttons.
  canvas.save();
  canvas.setClipRect(r, Qt::IntersectClip);
  if (info.ShowHeaderGlyph && !claimed.Contains(hpeHeaderGlyph)) {
    TLTImageDrawStyle look;
    // Disabled header glyphs are drawn as a silhouette in the palette's Dark colour.
    if (!info.IsEnabled) look.Silhouette = tree_->palette().color(QPalette::Dark);
    images_->Draw(canvas, info.GlyphPos, column.ImageIndex(), look);
  }
  if (!column.Text().isEmpty() && !claimed.Contains(hpeText))
    DrawCaption(canvas, column, info.TextRectangle, info.IsHoverIndex, info.IsEnabled);
  if (info.ShowSortGlyph && !claimed.Contains(hpeSortGlyph)) {
    // The utility image used depends on both the sort direction and whether themes are on.
    const int glyph = sortDirection_ == sdAscending ? (themed ? 5 : 3) : (themed ? 4 : 2);
    UtilityImages().Draw(canvas, info.SortGlyphPos, glyph);
  }
  if (info.DropMark != dmmNone && !claimed.Contains(hpeDropMark)) {
    // The drop mark is centred vertically as a 16-pixel image, flush with the left or right edge.
    const int y = r.top() + (r.height() - 16) / 2;
    if (info.DropMark == dmmLeft)
      UtilityImages().Draw(canvas, QPoint(r.left(), y), 0);
    else
      UtilityImages().Draw(canvas, QPoint(r.right() + 1 - 16, y), 1);
  }
  canvas.restore();
}

void TLTHeader::PaintButton(QPainter& canvas, TLazyTreeColumn& column, QRect r, bool last) {
  THeaderPaintInfo info = ButtonPaintInfo(canvas, column, r, last);
  // The advanced path needs both owner handlers; with only one, the simple owner draw or the
  // default painting applies.
  const bool advanced = options_.Contains(hoOwnerDraw) && tree_->OnAdvancedHeaderDraw && tree_->OnHeaderDrawQueryElements;
  // The face is always painted first, so owner drawing and the elements come on top of it.
  PaintButtonFace(canvas, info, last);
  // Simple owner drawing replaces layout and elements completely, which is why it returns here.
  if (column.Style() == vsOwnerDraw && options_.Contains(hoOwnerDraw) && tree_->OnHeaderDraw && !advanced) {
    tree_->OnHeaderDraw(tree_, canvas, &column, r, info.IsHoverIndex, info.IsDownIndex, info.DropMark);
    return;
  }
  // Pieces are laid out 2 pixels inside the button's edges.
  const QRect client = r.adjusted(2, 2, -2, -2);
  const THeaderButtonLayout layout = ButtonLayout(column, client, info.ShowHeaderGlyph, info.ShowSortGlyph);
  info.GlyphPos = layout.GlyphPos;
  info.SortGlyphPos = layout.SortGlyphPos;
  info.TextRectangle = layout.TextBounds;
  THeaderPaintElements claimed;
  // The owner marks the elements it will draw; PaintButtonElements skips those.
  if (advanced) tree_->OnHeaderDrawQueryElements(tree_, info, claimed);
  PaintButtonElements(canvas, info, claimed);
  // The owner draws its claimed elements after the default ones.
  if (advanced && !claimed.Empty()) tree_->OnAdvancedHeaderDraw(tree_, info, claimed);
}

void TLTHeader::PaintHeaderTo(QPainter& canvas, const QRect& r, int horizontalOffset) {
  const bool themed = tree_->TreeStates().Contains(tsUseThemes);
  // The background spans at least the area's width and always reaches r's right edge.
  const QRect whole(0, 0, std::max(area_ ? area_->width() : r.right() + 1, r.right() + 1), height_);
  // Background first: the owner's, the style's empty header, an XP button or the fill.
  bool painted = false;
  // An advanced owner may claim the whole background before the buttons are painted.
  if (options_.Contains(hoOwnerDraw) && tree_->OnAdvancedHeaderDraw && tree_->OnHeaderDrawQueryElements) {
    THeaderPaintInfo info;
    info.TargetCanvas = &canvas;
    info.PaintRectangle = r;
    THeaderPaintElements elements;
    tree_->OnHeaderDrawQueryElements(tree_, info, elements);
    if (elements.Contains(hpeBackground)) {
      tree_->OnAdvancedHeaderDraw(tree_, info, {hpeBackground});
      painted = true;
    }
  }
  if (!painted) {
    if (themed) {
      QStyleOptionHeader option;
      if (area_) option.initFrom(area_);
      // r is widened 4 pixels at each side, as for the sections, and kept inside the header.
      option.rect = whole.intersected(r.adjusted(-4, 0, 4, 0));
      option.state = QStyle::State_Raised | QStyle::State_Horizontal | QStyle::State_Enabled;
      tree_->style()->drawControl(QStyle::CE_HeaderEmptyArea, &option, &canvas, area_);
    } else if (style_ == hsXPStyle) {
      // The XP background is one button over the whole width, drawn as the last one so that it has
      // no separator.
      DrawXPButton(canvas, whole, false, false, true);
    } else {
      canvas.fillRect(r, background_);
    }
  }
  // Shown columns in the order the list gives; painting walks it once.
  const QVector<TColumnIndex> shown = columns_->ShownColumnList();
  for (int i = 0; i < shown.size(); ++i) {
    TLazyTreeColumn& column = *columns_->Items(shown[i]);
    const QRect button(column.Left() + horizontalOffset, 0, column.Width(), height_);
    // Buttons wholly left of r are skipped. The break below stops at the first button that starts
    // right of r, taking later columns in the list to lie further right.
    if (button.right() < r.left()) continue;
    if (button.left() > r.right()) break;
    // Only the final shown column counts as last, for its separator and right border.
    PaintButton(canvas, column, button, i == shown.size() - 1);
  }
}
