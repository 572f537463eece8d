// The string tree: cell texts from the owner, their painting, measuring, shortening and
// searching, and the default editor.
#include "treeview/LazyStringTree.h"

#include "treeview/LazyTreeAssert.h"
#include "treeview/LazyTreeEditLink.h"

#include <QCollator>
#include <QCoreApplication>
#include <QPainter>
#include <QTextLayout>

#include <cstring>

namespace {
const QString kEllipsis = QStringLiteral("...");

// Draws the lines of WrapTextWithEllipsis from the top of R; returns what they cover.
QRect DrawWrappedText(QPainter& canvas, const QRect& r, Qt::Alignment alignment, const QString& text) {
  // Each line is drawn in its own rect one font height tall and single-line, so drawText cannot
  // wrap it again; the next line starts lineSpacing lower.
  const QFontMetrics metrics(canvas.font());
  QRect covered;
  int y = r.top();
  for (const QString& line : WrapTextWithEllipsis(canvas.font(), text, r.width(), r.height())) {
    QRect drawn;
    canvas.drawText(QRect(r.left(), y, r.width(), metrics.height()), int(alignment) | Qt::TextSingleLine, line, &drawn);
    // The union of the rects actually drawn, not the whole area, tells the caller where the text
    // ended.
    covered |= drawn;
    y += metrics.lineSpacing();
  }
  return covered;
}

bool IsPlainAscii(const QString& s) {
  for (QChar c : s)
    if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
  return true;
}
}  // namespace

// ---- Options --------------------------------------------------------------------------

TStringTreeOptions::TStringTreeOptions(TCustomLazyStringTree* owner) : TCustomLazyTreeOptions(owner), stringOwner_(owner) {}

void TStringTreeOptions::SetStringOptions(TStringOptions value) {
  if (value == stringOptions_) return;
  const TStringOptions old = stringOptions_;
  // Stored before the owner is told, so the owner already reads the new options.
  stringOptions_ = value;
  stringOwner_->StringOptionsChanged(old, value);
}

void TStringTreeOptions::Assign(const TCustomLazyTreeOptions& source) {
  TCustomLazyTreeOptions::Assign(source);
  // Options of another kind copy only the base part; the string options keep their current value.
  if (auto* other = dynamic_cast<const TStringTreeOptions*>(&source)) SetStringOptions(other->StringOptions());
}

QStringList WrapTextWithEllipsis(const QFont& font, const QString& text, int width, int height) {
  const QFontMetrics metrics(font);
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  int y = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // Widths below 1 are raised to 1 so the layout still breaks lines.
    line.setLineWidth(std::max(width, 1));
    const bool more = line.textStart() + line.textLength() < text.size();
    // The first line always shows; a later one only when it fits.
    if (y > 0 && y + metrics.height() > height) break;
    // When text remains and a further line would not fit, this line takes all the rest, whitespace
    // collapsed and elided on the right. Example: height 40, font height 16, spacing 18: line one
    // fits (0+18+16 is 34); line two with more after it needs 18+18+16, which is 52, so it carries
    // the elided rest.
    if (more && y + metrics.lineSpacing() + metrics.height() > height) {
      lines << metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
      break;
    }
    QString part = text.mid(line.textStart(), line.textLength());
    while (!part.isEmpty() && part.back().isSpace()) part.chop(1);
    lines << part;
    y += metrics.lineSpacing();
  }
  layout.endLayout();
  return lines;
}

// ---- Construction ---------------------------------------------------------------------

TCustomLazyStringTree::TCustomLazyStringTree(QWidget* parent) : TBaseLazyTree(parent), scratch_(1, 1, QImage::Format_ARGB32) {
  // Four bytes in every node block hold the main column's measured text width; this must run
  // before any node exists, since the reservation fails once one does.
  widthOffset_ = ReserveInternalData(sizeof(std::int32_t));
  auto options = std::make_unique<TStringTreeOptions>(this);
  // The new options copy the settings of the base options they replace, so nothing set before this
  // point is lost; stringOptions_ stays valid because options_ owns the object.
  options->TCustomLazyTreeOptions::Assign(*options_);
  stringOptions_ = options.get();
  options_ = std::move(options);
  collator_ = std::make_unique<QCollator>();
  // The collator only serves the locale-aware prefix match in SearchNodeText.
  collator_->setCaseSensitivity(Qt::CaseSensitive);
  // Font height and ellipsis width must be known before anything is measured or shortened.
  MeasureFont();
  // Ending the program with an edit open closes it without asking the owner anything.
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { DropEditSilently(); });
}

TCustomLazyStringTree::~TCustomLazyStringTree() {
  DropEditSilently();
  // The texts are rendered while the string tree still answers for them.
  FlushClipboard();
}

void TCustomLazyStringTree::SetDefaultText(const QString& value) {
  if (value == defaultText_) return;
  defaultText_ = value;
  // The default text is what every cell starts from before the owner answers, so every measured
  // width may change.
  ResetAllTextWidths();
  InvalidateTree();
}

void TCustomLazyStringTree::StringOptionsChanged(TStringOptions old, TStringOptions now) {
  // Only the static-text option changes what is painted; while loading, nothing is invalidated.
  if (old.Contains(toShowStaticText) != now.Contains(toShowStaticText) && !IsLoading()) InvalidateTree();
}

void TCustomLazyStringTree::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange) {
    MeasureFont();
    // Widths measured in the old font are all wrong now.
    ResetAllTextWidths();
  }
  TBaseLazyTree::changeEvent(e);
}

void TCustomLazyStringTree::MeasureFont() {
  const QFontMetrics metrics(font());
  textHeight_ = metrics.height();
  ellipsisWidth_ = metrics.horizontalAdvance(kEllipsis);
}

// ---- The per-node text width ----------------------------------------------------------

int TCustomLazyStringTree::CachedTextWidth(PLazyNode node) const {
  if (!IsRealNode(node)) return 0;
  std::int32_t width;
  // memcpy reads the int from raw block bytes without relying on their alignment. 0 means not
  // measured yet; the root and null have no cached width.
  std::memcpy(&width, reinterpret_cast<const std::byte*>(node) + widthOffset_, sizeof width);
  return width;
}

void TCustomLazyStringTree::SetCachedTextWidth(PLazyNode node, int width) {
  if (!IsRealNode(node)) return;
  const std::int32_t value = width;
  std::memcpy(reinterpret_cast<std::byte*>(node) + widthOffset_, &value, sizeof value);
}

void TCustomLazyStringTree::ResetAllTextWidths() {
  textWidths_.Clear();
  textLines_.Clear();
  // Every node's cached width is zeroed along with the shared caches, so the next request measures
  // again.
  for (PLazyNode run = GetFirstRaw(); run; run = GetNextRaw(run)) SetCachedTextWidth(run, 0);
}

void TCustomLazyStringTree::InvalidateNodeRow(PLazyNode node) {
  // A row repainted for new content must not keep the width measured for the old text.
  SetCachedTextWidth(node, 0);
  TBaseLazyTree::InvalidateNodeRow(node);
}

void TCustomLazyStringTree::ReinitializeNode(PLazyNode node, bool recursive) {
  SetCachedTextWidth(node, 0);
  TBaseLazyTree::ReinitializeNode(node, recursive);
}

void TCustomLazyStringTree::DoInitNode(PLazyNode parent, PLazyNode node, TLazyNodeInitStates& initStates) {
  // A node initialised again may get another text, so its old width is dropped first.
  SetCachedTextWidth(node, 0);
  TBaseLazyTree::DoInitNode(parent, node, initStates);
}

// ---- Texts ----------------------------------------------------------------------------

void TCustomLazyStringTree::DoGetText(PLazyNode node, int column, TLSTTextType textType, QString& text) {
  // The text arrives holding the default text (static texts start empty); without a handler it is
  // returned unchanged.
  if (OnGetText) OnGetText(this, node, column, textType, text);
}

void TCustomLazyStringTree::DoPaintText(QPainter& canvas, PLazyNode node, int column, TLSTTextType textType) {
  if (OnPaintText) OnPaintText(this, canvas, node, column, textType);
}

QString TCustomLazyStringTree::DoShortenString(QPainter& canvas, PLazyNode node, int column, const QString& s,
                                               int width, bool rightToLeft) {
  bool done = false;
  QString result;
  // A handler that sets done supplies the shortened text itself; otherwise the default shortening
  // runs.
  if (OnShortenString) OnShortenString(this, canvas, node, column, s, width, rightToLeft, result, done);
  if (done) return result;
  // The cached ellipsis width is valid only for the widget font; -1 makes the fitting measure it
  // in the canvas font.
  const int ellipsis = canvas.font() == font() ? ellipsisWidth_ : -1;
  return FitTextWithEllipsis(QFontMetrics(canvas.font()), s, width, rightToLeft, ellipsis);
}

QString TCustomLazyStringTree::GetCellText(PLazyNode node, int column) {
  if (!LazyTreeCheck(node != nullptr, "Node must not be nil.")) return {};
  // The owner is asked only about initialised nodes, so reading a text may initialise the node
  // first; the hidden root is never initialised.
  if (node != RootNode() && !node->Has(nsInitialized)) InitializeNode(node);
  QString text = defaultText_;
  DoGetText(node, column, ttNormal, text);
  return text;
}

QString TCustomLazyStringTree::NodeText(PLazyNode node, int column) const {
  // Reading a text may initialise the node and call the owner, so the const call goes through the
  // non-const path.
  return const_cast<TCustomLazyStringTree*>(this)->GetCellText(node, column);
}

void TCustomLazyStringTree::SetCellText(PLazyNode node, int column, const QString& text) {
  if (!IsRealNode(node)) return;
  // The tree keeps no texts; the owner stores the new one, and the row invalidation then drops the
  // cached width.
  if (OnNewText) OnNewText(this, node, column, text);
  InvalidateNodeRow(node);
}

QString TCustomLazyStringTree::DoGetHint(PLazyNode node, int column) {
  QString hint;
  if (OnGetHint) OnGetHint(this, node, column, hint);
  return hint;
}

bool TCustomLazyStringTree::DoGetCellIsEmpty(PLazyNode node, int column) {
  if (OnGetCellIsEmpty) return TBaseLazyTree::DoGetCellIsEmpty(node, column);
  // Without a handler, a cell is empty only when its text, default included, is empty.
  return GetCellText(node, column).isEmpty();
}

// ---- Measuring ------------------------------------------------------------------------

QFont TCustomLazyStringTree::OwnerFont(PLazyNode node, int column, TLSTTextType textType) {
  if (!OnPaintText) return font();
  // A handler may change the canvas font; painting into the 1x1 scratch image learns the font it
  // would choose without drawing on screen.
  QPainter canvas(&scratch_);
  canvas.setFont(font());
  DoPaintText(canvas, node, column, textType);
  return canvas.font();
}

QFont TCustomLazyStringTree::CellFont(PLazyNode node, int column) { return OwnerFont(node, column, ttNormal); }

int TCustomLazyStringTree::TextWidthOf(PLazyNode node, const QString& text, int column) {
  // Even an empty text takes both margins: with a text margin of 4 the width is 8.
  if (text.isEmpty()) return 2 * appearance_.textMargin;
  return textWidths_.Width(OwnerFont(node, column, ttNormal), text) + 2 * appearance_.textMargin;
}

int TCustomLazyStringTree::ContentWidthOf(PLazyNode node, int column) {
  if (!IsRealNode(node)) return 0;
  // A wrapped text fills its column, so the column's width is the content width.
  if (node->Has(nsMultiline) && column >= 0 && column < ColumnCount()) return ColumnBounds(column).width();
  if (!IsMainColumn(column)) return TextWidthOf(node, GetCellText(node, column), column);
  // Only the main column caches its width per node: the first call measures, say, 120 and stores
  // it, and later calls return 120 without asking the owner.
  int width = CachedTextWidth(node);
  if (width == 0) {
    width = TextWidthOf(node, GetCellText(node, column), column);
    SetCachedTextWidth(node, width);
  }
  return width;
}

int TCustomLazyStringTree::DoGetNodeWidth(PLazyNode node, int column) { return ContentWidthOf(node, column); }

int TCustomLazyStringTree::ComputeNodeHeight(PLazyNode node, int column) {
  if (!IsRealNode(node)) return 0;
  // A single-line node keeps its own row height; only wrapped text is measured.
  if (!node->Has(nsMultiline)) return node->NodeHeight;
  // Wrapped in the cell's own width: the text may run over neither the window's edge nor
  // a neighbour column.
  int width = ColumnCount() > 0 && column >= 0 ? ColumnBounds(column).width() : ClientWidth();
  if (IsMainColumn(column))
    width -= (static_cast<int>(LevelOfNode(node)) + (options_->PaintOptions().Contains(toShowRoot) ? 1 : 0)) * appearance_.indent +
             appearance_.margin;
  const QRect r(0, 0, std::max(width, 1), 1);
  const TLTAlignment alignment = ColumnAlignment(column);
  const int align = alignment == taRightJustify ? Qt::AlignRight : alignment == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
  const QFontMetrics metrics(OwnerFont(node, column, ttNormal));
  // Margins come off both sides before wrapping, with the width kept at least 1; the height of the
  // wrapped bounding rect is the node's height.
  const QRect needed =
      metrics.boundingRect(QRect(0, 0, std::max(r.width() - 2 * appearance_.textMargin, 1), 0), align | Qt::TextWordWrap,
                           GetCellText(node, column));
  return needed.height();
}

void TCustomLazyStringTree::GetTextInfo(PLazyNode node, int column, QFont& cellFont, QRect& r, QString& text) {
  text = GetCellText(node, column);
  cellFont = OwnerFont(node, column, ttNormal);
  const bool multiline = node->Has(nsMultiline);
  // The editor covers the cell's content; a single line is as high as the font needs,
  // centred on the row.
  r = GetDisplayRect(node, column, false);
  if (!multiline) {
    const int level = static_cast<int>(LevelOfNode(node)) + (options_->PaintOptions().Contains(toShowRoot) ? 1 : 0);
    if (IsMainColumn(column)) r.setLeft(r.left() + level * appearance_.indent + appearance_.margin);
    const int height = QFontMetrics(cellFont).height() + 4;
    // Example: a font 13 high gives an editor 17 high; in a row 24 high its top sits (24-17)/2 = 3
    // below the row's top.
    r = QRect(r.left(), r.top() + (r.height() - height) / 2, r.width(), height);
  } else if (IsMainColumn(column)) {
    const int level = static_cast<int>(LevelOfNode(node)) + (options_->PaintOptions().Contains(toShowRoot) ? 1 : 0);
    r.setLeft(r.left() + level * appearance_.indent + appearance_.margin);
  }
  // The last pixel row stays free for the horizontal grid line.
  if (options_->PaintOptions().Contains(toShowHorzGridLines)) r.setBottom(r.bottom() - 1);
}

// ---- Searching ------------------------------------------------------------------------

int TCustomLazyStringTree::SearchNodeText(PLazyNode node, const QString& text) {
  // A search handler takes over. Otherwise 0 means the cell text starts with the search text, 1
  // means no match; null, the root and empty search text never match.
  if (OnIncrementalSearch) return TBaseLazyTree::SearchNodeText(node, text);
  if (!IsRealNode(node) || text.isEmpty()) return 1;
  // When no column has focus but columns exist, the main column is searched.
  const QString cell = GetCellText(node, view_.focusedColumn < 0 && ColumnCount() > 0 ? MainColumn() : view_.focusedColumn);
  if (cell.size() < text.size()) return 1;
  const QStringView head = QStringView(cell).left(text.size());
  if (head == text) return 0;
  // Plain ASCII texts that differ by code are different under any locale's rules; only
  // the rest needs the locale's comparison.
  if (IsPlainAscii(text) && IsPlainAscii(head.toString())) return 1;
  // Composed and decomposed spellings are the same text to the user.
  const QString composedCell = cell.normalized(QString::NormalizationForm_C);
  const QString composedText = text.normalized(QString::NormalizationForm_C);
  // Normalising can change lengths, so the prefix length is checked again on the composed forms,
  // and the prefix of the composed cell is compared.
  if (composedCell.size() < composedText.size()) return 1;
  return collator_->compare(QStringView(composedCell).left(composedText.size()), QStringView(composedText)) == 0 ? 0 : 1;
}

// ---- Editing --------------------------------------------------------------------------

std::shared_ptr<ILTEditLink> TCustomLazyStringTree::CreateEditLink() {
  std::shared_ptr<ILTEditLink> link = TBaseLazyTree::CreateEditLink();
  // The base supplies an editor when it has one; otherwise the default string editor serves.
  if (!link) link = std::make_shared<TStringEditLink>();
  return link;
}

bool TCustomLazyStringTree::AbortEdit() {
  const bool ended = TBaseLazyTree::AbortEdit();
  // The edit may have changed texts, so all widths are measured again, except while the tree is
  // being destroyed.
  if (ended && !destroying_) ResetAllTextWidths();
  return ended;
}

// ---- Painting -------------------------------------------------------------------------

QColor TCustomLazyStringTree::SelectedTextColor(const TLTPaintInfo& info) const {
  const TLTPaintOptions paint = options_->PaintOptions();
  // An invalid colour means no override. The highlight text colour applies only where the
  // selection is shown, in the focused column (or any column with full-row select), and when the
  // tree has focus or is in popup mode.
  const bool selectionShown = info.Selected && !paint.Contains(toAlwaysHideSelection) &&
                              (hasFocus() || !paint.Contains(toHideSelection));
  const bool inFocusedColumn = info.Column == view_.focusedColumn || info.Column < 0 ||
                               options_->SelectionOptions().Contains(toFullRowSelect);
  if (selectionShown && inFocusedColumn && (hasFocus() || paint.Contains(toPopupMode)))
    return palette().color(QPalette::HighlightedText);
  return {};
}

// The static text beside the normal one (after it, or before it in right-aligned cells),
// in the tree's font and the normal, disabled or selected colour.
void TCustomLazyStringTree::PaintStaticText(QPainter& canvas, PLazyNode node, int column, const QRect& area,
                                            TLTAlignment alignment, const QColor& selected, bool hasText, int textLeft,
                                            int textRight) {
  QString staticText;
  DoGetText(node, column, ttStatic, staticText);
  if (!staticText.isEmpty()) {
    canvas.setFont(font());
    QColor color = palette().color(QPalette::Text);
    if (node->Has(nsDisabled) || !isEnabled())
      color = appearance_.colors->Color(TLTColors::DisabledColor).isValid() ? appearance_.colors->Color(TLTColors::DisabledColor)
                                                                 : palette().color(QPalette::Disabled, QPalette::Text);
    else if (selected.isValid())
      color = selected;
    canvas.setPen(color);
    // The default colour is set first, so the owner's handler can still override the font and
    // colour.
    DoPaintText(canvas, node, column, ttStatic);
    QRect r = area;
    int flags = Qt::TextSingleLine | Qt::AlignVCenter;
    if (alignment == taRightJustify) {
      // Right-aligned static text ends a text margin plus one pixel left of the normal text;
      // otherwise it starts a text margin after it. Without normal text it takes the whole area.
      r.setRight(!hasText ? area.right() : textLeft - appearance_.textMargin - 1);
      flags |= Qt::AlignRight;
    } else {
      r.setLeft(!hasText ? area.left() : textRight + appearance_.textMargin);
      flags |= Qt::AlignLeft;
    }
    canvas.drawText(r, flags, staticText);
  }
}

void TCustomLazyStringTree::DoPaintNode(const TLTPaintInfo& info) {
  QPainter& canvas = *info.Canvas;
  PLazyNode node = info.Node;
  const int column = info.Column;
  // Saving the painter keeps the owner's changes to font, pen and brush inside this cell.
  canvas.save();
  canvas.setFont(font());
  QColor textColor = palette().color(QPalette::Text);
  if (options_->PaintOptions().Contains(toHotTrack) && node == view_.hotNode) {
    QFont hot = canvas.font();
    hot.setUnderline(true);
    canvas.setFont(hot);
    if (appearance_.colors->Color(TLTColors::HotColor).isValid()) textColor = appearance_.colors->Color(TLTColors::HotColor);
  }
  const QColor selected = SelectedTextColor(info);
  if (selected.isValid()) textColor = selected;
  canvas.setPen(textColor);

  const bool rightToLeft = ColumnIsRightToLeft(column);
  const bool multiline = node->Has(nsMultiline);
  const bool inColumn = column >= 0 && ColumnCount() > 0;
  TLTAlignment alignment = inColumn ? ColumnAlignment(column) : appearance_.alignment;
  const QRect area = info.ContentRect.adjusted(appearance_.textMargin, 0, -appearance_.textMargin, 0);
  int textRight = area.left();
  int textLeft = area.right();

  const QString text = GetCellText(node, column);
  if (!text.isEmpty()) {
    const QFont before = canvas.font();
    // The brush is cleared before the owner paints, so a brush found afterwards means the owner
    // asked for an opaque background.
    canvas.setBrush(Qt::NoBrush);
    DoPaintText(canvas, node, column, ttNormal);
    int width;
    const bool fontChanged = canvas.font() != before;
    // When the owner changed the main column's font, the width is measured in that font and
    // replaces the cached one.
    if (fontChanged && IsMainColumn(column)) {
      width = MeasuredAdvance(QFontMetrics(canvas.font()), text) + 2 * appearance_.textMargin;
      SetCachedTextWidth(node, width);
    } else if (fontChanged || multiline || !IsMainColumn(column)) {
      width = textWidths_.Width(canvas.font(), text) + 2 * appearance_.textMargin;
    } else {
      width = ContentWidthOf(node, column);  // the main column's width is kept per node
    }
    QString shown = text;
    // A text longer than its measured part is always shown shortened: all of it would be
    // laid out to be drawn.
    const bool overlong = text.size() > kLongestMeasuredText;
    // Only single-line text is shortened: when it is wider than the cell without margins, or too
    // long to be measured in full.
    if (!multiline && ((inColumn && area.width() < width - 2 * appearance_.textMargin) || overlong)) {
      shown = DoShortenString(canvas, node, column, text, area.width(), rightToLeft);
      // A shortened text starts at the cell's edge; only right-aligned cells keep their side.
      if (alignment != taRightJustify) alignment = taLeftJustify;
    }
    // No prefix processing: drawText shows & as it is.
    int flags = alignment == taRightJustify ? Qt::AlignRight : alignment == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    flags |= multiline ? (Qt::TextWordWrap | Qt::AlignTop) : (Qt::TextSingleLine | Qt::AlignVCenter);
    canvas.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    if (canvas.brush().style() != Qt::NoBrush) {
      // The owner asked for an opaque text background.
      canvas.fillRect(canvas.boundingRect(area, flags, shown), canvas.brush());
    }
    QRect drawn;
    if (multiline)
      drawn = DrawWrappedText(canvas, area, Qt::Alignment(flags) & Qt::AlignHorizontal_Mask, shown);
    else if (!textLines_.Draw(canvas, area, flags, shown, &drawn))
      canvas.drawText(area, flags, shown, &drawn);
    textLeft = drawn.left();
    textRight = drawn.right() + 1;
  }

  // Static text is skipped in centred and wrapped cells.
  if (StringOptions().Contains(toShowStaticText) && alignment != taCenter && !multiline)
    PaintStaticText(canvas, node, column, area, alignment, selected, !text.isEmpty(), textLeft, textRight);
  canvas.restore();
}
