// The expand and collapse buttons and the line pattern, drawn for the tree's look.
#include "treeview/LazyTreeDrawing.h"
#include "treeview/LazyTrees.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>

// ---- Buttons and the line pattern ---------------------------------------------------------------

namespace {
// Width and height of each button image in pixels. The plus and minus strokes (2 to 6, centred on
// 4) and the triangle points are placed to fit inside this 9 by 9 box.
constexpr int kButtonSize = 9;

// Starts fully transparent, so any pixel a branch below leaves unpainted stays see-through.
QImage EmptyButton() {
  QImage image(kButtonSize, kButtonSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// True only when every pixel has alpha zero. RebuildButtons uses it to tell that the style drew
// nothing into the image.
bool IsBlank(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) return false;
  return true;
}
}  // namespace

void TBaseLazyTree::RebuildButtons() {
  const QColor frame = PaintColor(TLTColors::TreeLineColor);
  const QColor sign = palette().color(QPalette::Text);
  // fmTransparent leaves this an invalid QColor. The rectangle is then not filled, and the
  // triangle is drawn with no brush.
  QColor fill;
  switch (appearance_.buttonFillMode) {
    case fmTreeColor: fill = Color(); break;
    case fmWindowColor: fill = palette().color(QPalette::Base); break;
    case fmShaded: fill = palette().color(QPalette::Button); break;
    case fmTransparent: break;
  }
  // Builds the collapsed image (false) and then the expanded one (true), and hands each to
  // paint_.SetButton under the same flag.
  for (bool expanded : {false, true}) {
    QImage image = EmptyButton();
    QPainter p(&image);
    if (view_.states.Contains(tsUseThemes)) {
      QStyleOption option;
      option.initFrom(this);
      option.rect = image.rect();
      option.state = QStyle::State_Children | QStyle::State_Item | QStyle::State_Enabled;
      if (expanded) option.state |= QStyle::State_Open;
      style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &p, this);
      // Painting is finished before IsBlank reads the pixels and before the image may be replaced.
      p.end();
      // A style without a branch glyph of its own: the XP-style pictures.
      if (IsBlank(image)) image = BuiltInImage(expanded ? QStringLiteral("LT_XPBUTTONMINUS") : QStringLiteral("LT_XPBUTTONPLUS"));
    } else if (appearance_.buttonStyle == bsRectangle) {
      const QRect box(0, 0, kButtonSize, kButtonSize);
      if (appearance_.buttonFillMode == fmShaded) {
        QLinearGradient gradient(0, 0, kButtonSize, kButtonSize);
        gradient.setColorAt(0, palette().color(QPalette::Base));
        gradient.setColorAt(1, fill);
        p.fillRect(box, gradient);
      } else if (fill.isValid()) {
        p.fillRect(box, fill);
      }
      p.setPen(frame);
      // Shrunk by one pixel because a one-pixel pen outline covers width plus one, so the frame's
      // right and bottom edges stay inside the 9 by 9 image.
      p.drawRect(box.adjusted(0, 0, -1, -1));
      p.setPen(sign);
      // The horizontal stroke alone is the minus sign; a collapsed button adds the vertical stroke
      // to make a plus.
      p.drawLine(2, 4, 6, 4);
      if (!expanded) p.drawLine(4, 2, 4, 6);
    } else {
      // Triangles: pointing right when collapsed, down when expanded.
      QPainterPath path;
      if (expanded) {
        path.moveTo(0, 2), path.lineTo(8, 2), path.lineTo(4, 7);
      } else {
        path.moveTo(2, 0), path.lineTo(2, 8), path.lineTo(7, 4);
      }
      path.closeSubpath();
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(frame);
      p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
      p.drawPath(path);
    }
    paint_.SetButton(expanded, image);
  }
  // Eight rows of eight bits each. lsSolid sets every bit, while dotted rows alternate 0x55
  // (01010101) and 0xAA (10101010), so the set bits form a checkerboard.
  TLazyTreePaintResources::TLinePattern pattern{};
  switch (appearance_.lineStyle) {
    case lsSolid: pattern.fill(0xFF); break;
    case lsDotted:
      for (int row = 0; row < 8; ++row) pattern[row] = (row % 2 == 0) ? 0x55 : 0xAA;
      break;
    // A custom style starts from the dotted pattern, so an owner handler that changes nothing
    // still gets dots.
    case lsCustomStyle:
      for (int row = 0; row < 8; ++row) pattern[row] = (row % 2 == 0) ? 0x55 : 0xAA;
      DoGetLineStyle(pattern);
      break;
  }
  paint_.SetLinePattern(pattern);
}

// With no OnGetLineStyle handler, the bits stay as they were passed in.
void TBaseLazyTree::DoGetLineStyle(std::array<std::uint8_t, 8>& bits) {
  if (OnGetLineStyle) OnGetLineStyle(this, bits);
}
