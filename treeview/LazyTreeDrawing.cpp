/*
 * Drawing helpers for the tree on Qt. They blend 32-bit images pixel by pixel with a colour bias,
 * fit text into a width with an ellipsis, and map DrawText-style format flags and colour codes
 * onto Qt. They also load built-in image strips with a colour key and optional palette remapping,
 * and draw check images with the current style. The resource bundle is registered once before the
 * first built-in image loads, and strip decoding is serialised by one mutex.
 */
#include "treeview/LazyTreeDrawing.h"

#include "treeview/LazyTreeImageList.h"
#include "treeview/TextWidthCache.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <mutex>

// Outside any namespace, as the resource system wants it.
static void InitTreeResources() { Q_INIT_RESOURCE(LazyTreeImages); }

namespace {

// call_once registers the bundle on the first request for any built-in image, whichever thread
// makes it, and never again.
void EnsureResources() {
  static std::once_flag once;
  std::call_once(once, InitTreeResources);
}

// Strips are decoded one at a time: a palette change may rebuild them while another list
// is still being filled.
std::mutex& StripLock() {
  static std::mutex lock;
  return lock;
}

int Saturate(int v) { return std::clamp(v, 0, 255); }

// Each channel: (s * a + t * (255 - a)) / 255 rounded, plus the bias on the three colour
// channels (a bias on the alpha channel would make pixels lighter than their coverage allows).
inline QRgb BlendPixel(QRgb s, QRgb t, int a, int bias) {
  // Each channel is taken out at its shift, mixed and rounded by the +127 before the division,
  // then biased and clamped; for example s = 200, t = 100, a = 128 gives (25600 + 12700 + 127) /
  // 255 = 150.
  auto ch = [&](int shift, int b) {
    const int sv = int((s >> shift) & 0xFF), tv = int((t >> shift) & 0xFF);
    return QRgb(Saturate((sv * a + tv * (255 - a) + 127) / 255 + b)) << shift;
  };
  // The alpha channel (shift 24) is mixed with bias 0.
  return ch(0, bias) | ch(8, bias) | ch(16, bias) | ch(24, 0);
}

}  // namespace

// ---- Blending ------------------------------------------------------------------------------

void BlendBitmaps(const QImage& source, QImage& target, QRect rect, int bias, int opacity, TBlendMode mode,
                  QPoint targetPoint, QColor colour) {
  if (target.isNull()) return;
  // A target that is not 32 bits deep is replaced by a premultiplied copy, so the caller's image
  // changes format; any 32-bit format is kept as it is.
  if (target.depth() != 32) target = target.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  opacity = std::clamp(opacity, 0, 255);
  QImage src;
  // A constant colour reads no source, so the rectangle is clipped only to the target.
  if (mode != blendColour) {
    if (source.isNull()) return;
    src = source.depth() == 32 ? source : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    rect = rect.intersected(src.rect());
  }
  // Cut the area to the target, moving the source origin along.
  QRect destination(targetPoint, rect.size());
  const QRect cut = destination.intersected(target.rect());
  if (cut.isEmpty()) return;
  // For example, targetPoint (-3, 5) and rect at (10, 10) clip the destination's left edge to 0,
  // so reading starts at source x = 13.
  const QPoint sourceOrigin = rect.topLeft() + (cut.topLeft() - destination.topLeft());
  // An invalid colour blends as 0, transparent black.
  const QRgb constant = colour.isValid() ? colour.rgba() : 0;
  for (int y = 0; y < cut.height(); ++y) {
    auto* out = reinterpret_cast<QRgb*>(target.scanLine(cut.top() + y)) + cut.left();
    // In colour mode no source line exists; the switch never reads in then.
    const QRgb* in =
        mode == blendColour ? nullptr : reinterpret_cast<const QRgb*>(src.constScanLine(sourceOrigin.y() + y)) + sourceOrigin.x();
    for (int x = 0; x < cut.width(); ++x) {
      switch (mode) {
        case blendUniform: out[x] = BlendPixel(in[x], out[x], opacity, bias); break;
        case blendPerPixel: out[x] = BlendPixel(in[x], out[x], int(qAlpha(in[x])), bias); break;
        // The pixel's alpha is scaled by the opacity: alpha 200 at opacity 128 blends with 100.
        case blendPerPixelScaled: out[x] = BlendPixel(in[x], out[x], int(qAlpha(in[x])) * opacity / 255, bias); break;
        case blendColour: out[x] = BlendPixel(constant, out[x], opacity, bias); break;
      }
    }
  }
}

// ---- Text ----------------------------------------------------------------------------------

QString FitTextWithEllipsis(const QFontMetrics& metrics, const QString& text, int width, bool rightToLeft,
                            int ellipsisWidth) {
  static const QString kEllipsis = QStringLiteral("...");
  // Empty text or no width gives an empty string, and so does a width no wider than the ellipsis.
  if (text.isEmpty() || width <= 0) return {};
  if (ellipsisWidth < 0) ellipsisWidth = metrics.horizontalAdvance(kEllipsis);
  if (width <= ellipsisWidth) return {};
  // The search never checks whether the whole text fits in width: the result always carries the
  // ellipsis.
  const int room = width - ellipsisWidth;
  // No cell shows more than the part of a text that its width is measured by; the rest
  // could not be measured anyway (the toolkit's widths overflow beyond some millions of
  // pixels).
  const int length = static_cast<int>(std::min(text.size(), kLongestMeasuredText));
  auto piece = [&](int n) { return rightToLeft ? text.right(n) : text.left(n); };
  int lo = 0, hi = length;  // the longest n whose piece fits lies in [lo, hi]
  // Pieces twice as long each time until one overflows: a text of millions of characters
  // costs what the part that fits costs, not the whole text measured twenty times.
  for (qint64 n = 64; n < length; n *= 2) {
    if (metrics.horizontalAdvance(piece(static_cast<int>(n))) > room) {
      hi = static_cast<int>(n) - 1;
      break;
    }
    lo = static_cast<int>(n);
  }
  while (lo < hi) {
    // Rounding mid up makes lo = mid a real step, so the loop always ends.
    const int mid = (lo + hi + 1) / 2;
    if (metrics.horizontalAdvance(piece(mid)) <= room)
      lo = mid;
    else
      hi = mid - 1;
  }
  // Never cut a character in two.
  if (lo > 0 && lo < text.size()) {
    if (!rightToLeft && text.at(lo - 1).isHighSurrogate()) --lo;
    if (rightToLeft && text.at(text.size() - lo).isLowSurrogate()) --lo;
  }
  return rightToLeft ? kEllipsis + piece(lo) : piece(lo) + kEllipsis;
}

void DrawWideText(QPainter& canvas, const QString& text, QRect& rect, unsigned format) {
  int flags = 0;
  // Centre wins over right, and vertical centre over bottom.
  flags |= (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
  if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
  if (format & DT_SINGLELINE) flags |= Qt::TextSingleLine;
  // Mnemonic markers show unless DT_NOPREFIX is set.
  if (!(format & DT_NOPREFIX)) flags |= Qt::TextShowMnemonic;
  // The painter's direction is saved and restored after drawing or measuring, so DT_RTLREADING
  // affects only this call.
  const Qt::LayoutDirection direction = canvas.layoutDirection();
  if (format & DT_RTLREADING) canvas.setLayoutDirection(Qt::RightToLeft);
  // DT_CALCRECT measures instead of drawing: rect keeps its top-left corner and takes the measured
  // size.
  if (format & DT_CALCRECT) {
    // Without word breaks the text keeps its own width; with them it wraps at the rectangle's.
    const QRect room(rect.left(), rect.top(), (format & DT_WORDBREAK) ? std::max(rect.width(), 1) : 0x3FFFFFFF,
                     0x3FFFFFFF);
    // The alignment flags are removed so that measuring inside the huge room is not affected by
    // centring or right alignment.
    const QRect extent = canvas.fontMetrics().boundingRect(room, flags & ~(Qt::AlignHCenter | Qt::AlignRight |
                                                                            Qt::AlignVCenter | Qt::AlignBottom),
                                                           text);
    rect = QRect(rect.topLeft(), extent.size());
  } else {
    canvas.drawText(rect, flags, text);
  }
  canvas.setLayoutDirection(direction);
}

// ---- Colours -------------------------------------------------------------------------------

namespace {
// Maps a system colour index onto the application palette; any index not listed gives the Window
// colour.
QColor SystemColour(int index) {
  const QPalette p = QGuiApplication::palette();
  switch (index) {
    case COLOR_WINDOW: return p.color(QPalette::Base);
    case COLOR_WINDOWTEXT: return p.color(QPalette::Text);
    case COLOR_HIGHLIGHT: return p.color(QPalette::Highlight);
    case COLOR_BTNFACE: return p.color(QPalette::Button);
    case COLOR_BTNSHADOW: return p.color(QPalette::Dark);
    case COLOR_GRAYTEXT: return p.color(QPalette::Disabled, QPalette::Text);
    case COLOR_BTNTEXT: return p.color(QPalette::ButtonText);
    case COLOR_BTNHIGHLIGHT: return p.color(QPalette::Light);
    default: return p.color(QPalette::Window);
  }
}
// A code with every bit of its top byte set is a system colour whose index is the low byte.
bool IsSystemCode(TColorCode code) { return (static_cast<std::uint32_t>(code) & 0xFF000000u) == 0xFF000000u; }
// Red sits in the low byte, then green, then blue, so 0x0000FF is pure red.
QColor FromRGBCode(TColorCode code) {
  const auto v = static_cast<std::uint32_t>(code);
  return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}
}  // namespace

// clNone gives opaque white and clDefault opaque black; every result has alpha 255.
QRgb ColorToRGBA(TColorCode colour) {
  if (colour == clNone) return qRgba(255, 255, 255, 255);
  if (colour == clDefault) return qRgba(0, 0, 0, 255);
  if (IsSystemCode(colour)) return SystemColour(colour & 0xFF).rgb() | 0xFF000000u;
  return FromRGBCode(colour).rgb() | 0xFF000000u;
}

// Unlike ColorToRGBA, clNone becomes transparent and clDefault an invalid colour, which
// ColorToCode turns back into clNone and clDefault.
QColor ColorFromCode(TColorCode colour) {
  if (colour == clNone) return QColor(Qt::transparent);
  if (colour == clDefault) return QColor();
  if (IsSystemCode(colour)) return SystemColour(colour & 0xFF);
  return FromRGBCode(colour);
}

// The reverse of ColorFromCode for plain colours. Alpha other than 0 is dropped, and a system code
// is never produced.
TColorCode ColorToCode(const QColor& colour) {
  if (!colour.isValid()) return clDefault;
  if (colour.alpha() == 0) return clNone;
  const QRgb rgb = colour.rgb();
  return static_cast<TColorCode>(std::uint32_t(qRed(rgb)) | (std::uint32_t(qGreen(rgb)) << 8) |
                                 (std::uint32_t(qBlue(rgb)) << 16));
}

// ---- Rectangles and alignment --------------------------------------------------------------

QRect NormalizeRect(const QRect& r) {
  // On exclusive edges: (x1, y1) to (x2 + 1, y2 + 1) of QRect.
  const int left = std::min(r.left(), r.right() + 1), right = std::max(r.left(), r.right() + 1);
  // For example, QRect(10, 10, -4, h) has right() = 5, so its exclusive edges are 10 and 6, and
  // the result spans 6 to 9 with width 4.
  const int top = std::min(r.top(), r.bottom() + 1), bottom = std::max(r.top(), r.bottom() + 1);
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Alignment 0 counts alignValue up from the bottom, 1 counts down from the top, and any other
// value is a percentage. With an item, that percentage places the item's centre: node 40, item 16
// and 50 give 24 * 50 / 100 + 8 = 20.
int NodeAlignmentCentre(int nodeAlignment, int nodeHeight, int alignValue, int itemHeight) {
  switch (nodeAlignment) {
    case 0: return nodeHeight - alignValue;
    case 1: return alignValue;
    default:
      if (itemHeight > 0) return (nodeHeight - itemHeight) * alignValue / 100 + itemHeight / 2;
      return nodeHeight * alignValue / 100;
  }
}

// ---- Image strips ---------------------------------------------------------------------------

namespace {
QImage LoadBuiltIn(const QString& path) {
  EnsureResources();
  QImage image(path);
  // A missing image comes back null; others are converted so that their scan lines read as QRgb.
  return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32);
}
}  // namespace

QImage BuiltInImage(const QString& name) { return LoadBuiltIn(QStringLiteral(":/treeview/%1.png").arg(name)); }
QImage BuiltInCursorImage(const QString& name) {
  return LoadBuiltIn(QStringLiteral(":/treeview/cursors/%1.png").arg(name));
}

void LoadImageStrip(TLTImageList& list, const QString& name, bool remap) {
  // The lock covers loading as well as decoding.
  std::lock_guard<std::mutex> guard(StripLock());
  QImage strip = BuiltInImage(name);
  // A missing image, zero height, or a strip narrower than it is tall throws.
  if (strip.isNull() || strip.height() <= 0 || strip.width() < strip.height())
    throw ELazyTreeError(QStringLiteral("Internal image \"%1\" is missing or corrupt.").arg(name), 0);
  // The top-left pixel is the colour key: every pixel equal to it becomes fully transparent.
  const QRgb mask = strip.pixel(0, 0);
  const QPalette p = QGuiApplication::palette();
  const QRgb window = p.color(QPalette::Base).rgb(), face = p.color(QPalette::Button).rgb(),
             shadow = p.color(QPalette::Dark).rgb();
  for (int y = 0; y < strip.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
    for (int x = 0; x < strip.width(); ++x) {
      const QRgb px = line[x];
      if (px == mask) {
        line[x] = 0;
      } else if (remap) {
        // Only exact white, light grey and grey are remapped to the palette's base, button and
        // dark colours.
        if (px == qRgb(255, 255, 255)) line[x] = window;
        else if (px == qRgb(192, 192, 192)) line[x] = face;
        else if (px == qRgb(128, 128, 128)) line[x] = shadow;
      }
    }
  }
  // Cells are squares whose side is the strip's height.
  list.SetSize(strip.height(), strip.height());
  list.AddStrip(strip.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// ---- Check images --------------------------------------------------------------------------

void DrawStyledCheckImage(QPainter& canvas, const QRect& cell, int index, bool flat, QStyle* style,
                          const QWidget* widget) {
  // Only indices 1 to 24 draw; 0 and any other index leave the cell untouched.
  if (index < 1 || index > 24 || !style) return;
  QStyleOptionButton option;
  if (widget) option.initFrom(widget);
  // Indices 1–16 come in groups of eight, 17–24 in groups of four. Index 14 gives k = 5: a hot,
  // checked check box, matching CheckImageIndexFor.
  const int k = index <= 16 ? (index - 1) % 8 : (index - 17) % 4;
  const int mode = k % 4;  // normal, hot, pressed, disabled
  option.state = QStyle::State_None;
  if (mode != 3) option.state |= QStyle::State_Enabled;
  if (mode == 1) option.state |= QStyle::State_MouseOver;
  if (mode == 2) option.state |= QStyle::State_Sunken;
  // Indices 1–8 are radio buttons and 9–16 check boxes, with the second four of each eight on;
  // 17–20 are mixed; 21–24 are buttons.
  if (index <= 16) option.state |= k >= 4 ? QStyle::State_On : QStyle::State_Off;
  else if (index <= 20) option.state |= QStyle::State_NoChange;
  QStyle::PrimitiveElement element = QStyle::PE_IndicatorCheckBox;
  int side = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget);
  if (index <= 8) {
    element = QStyle::PE_IndicatorRadioButton;
    side = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, widget);
  } else if (index >= 21) {
    element = QStyle::PE_PanelButtonCommand;
    option.state |= mode == 2 ? QStyle::State_Sunken : QStyle::State_Raised;
    // A button fills the smaller side of the cell; the indicators take the style's size.
    side = std::min(cell.width(), cell.height());
  }
  // The side is clipped to the cell and centred in it.
  side = std::min({side, cell.width(), cell.height()});
  option.rect = QRect(cell.left() + (cell.width() - side) / 2, cell.top() + (cell.height() - side) / 2, side, side);
  style->drawPrimitive(element, &option, &canvas, widget);
  if (flat) {
    // A flat frame: one line of the shadow colour over the style's edge.
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, element == QStyle::PE_IndicatorRadioButton);
    canvas.setPen(option.palette.color(QPalette::Dark));
    canvas.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the one-pixel antialiased pen inside the indicator's rectangle.
    if (element == QStyle::PE_IndicatorRadioButton)
      canvas.drawEllipse(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5));
    else
      canvas.drawRect(option.rect.adjusted(0, 0, -1, -1));
    canvas.restore();
  }
}

void BuildSystemCheckImages(TLTImageList& list, bool flat, QStyle* style) {
  // The button cells come from the built-in strip rather than from the style.
  TLTImageList buttons(16, 16);
  LoadImageStrip(buttons, flat ? QStringLiteral("LT_FLAT") : QStringLiteral("LT_CHECK_DARK"), true);
  list.SetSize(16, 16);
  // Twenty-five cells are built; cell 0 stays transparent, so index 0 means no image.
  for (int i = 0; i <= 24; ++i) {
    QImage cell(16, 16, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    if (i >= 21) {
      cell = buttons.Image(i);
    } else if (i > 0) {
      // The painter lives only inside this branch, so it has finished before the cell is added.
      QPainter p(&cell);
      DrawStyledCheckImage(p, cell.rect(), i, flat, style, nullptr);
    }
    list.Add(cell);
  }
}

int CheckImageIndexFor(TCheckType type, TCheckState state, bool enabled, bool hot) {
  // ctNone gives -1, no image.
  if (type == ctNone) return -1;
  const bool pressed = state == csUncheckedPressed || state == csCheckedPressed || state == csMixedPressed;
  const bool mixed = state == csMixedNormal || state == csMixedPressed;
  const bool checked = state == csCheckedNormal || state == csCheckedPressed;
  // Each group of four: normal, hot, pressed, disabled.
  int base;
  // Mixed takes precedence over the type, so a mixed radio button or button uses the mixed group.
  if (mixed)
    base = 17;
  else if (type == ctRadioButton)
    base = checked ? 5 : 1;
  else if (type == ctButton)
    base = 21;
  else
    base = checked ? 13 : 9;
  // Disabled wins over pressed, and pressed over hot; a pressed, enabled, checked radio button
  // gives 5 + 2 = 7.
  if (!enabled) return base + 3;
  if (pressed) return base + 2;
  return hot ? base + 1 : base;
}

TCheckState PressedCheckState(TCheckState state) {
  switch (state) {
    case csUncheckedNormal:
    case csUncheckedPressed: return csUncheckedPressed;
    case csCheckedNormal:
    case csCheckedPressed: return csCheckedPressed;
    // Mixed states, and any other state, become mixed pressed.
    default: return csMixedPressed;
  }
}

// The counterpart of PressedCheckState: the same state without the press.
TCheckState NormalCheckState(TCheckState state) {
  switch (state) {
    case csUncheckedNormal:
    case csUncheckedPressed: return csUncheckedNormal;
    case csCheckedNormal:
    case csCheckedPressed: return csCheckedNormal;
    default: return csMixedNormal;
  }
}
