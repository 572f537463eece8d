// The tree lines and bands of a row, worked out from the node's links and drawn.
#include "treeview/LazyTreeLines.h"

#include <QPainter>

namespace {
// Walks forward over the siblings and ignores hidden ones, so a line only continues down past this
// level when a visible sibling still follows below.
bool HasLaterVisibleSibling(PLazyNode node) {
  for (PLazyNode run = node->NextSibling; run; run = run->NextSibling)
    if (run->Has(nsVisible)) return true;
  return false;
}
// The same walk backward: it tells whether a visible sibling stands above.
bool HasEarlierVisibleSibling(PLazyNode node) {
  for (PLazyNode run = node->PrevSibling; run; run = run->PrevSibling)
    if (run->Has(nsVisible)) return true;
  return false;
}
// The four types that draw a horizontal stub into the node's own row; the band image closes such a
// level with a bottom edge.
bool IsConnector(TLTLineType t) { return t == ltBottomRight || t == ltTopDownRight || t == ltRight || t == ltTopRight; }
}  // namespace

// The image has one entry per indent column, from the top-level ancestor down to the node. With
// showRoot false, index 0 is skipped, so top-level nodes get none. For a grandchild B under
// top-level A with showRoot set, the chain is [A, B]: A gives ltTopDown when a visible sibling
// follows it, else ltNone, and B gives ltTopDownRight or ltTopRight.
TLineImage ComputeLineImage(PLazyNode node, PLazyNode root, bool showRoot) {
  // The chain from the top-level ancestor down to the node.
  QVector<PLazyNode> chain;
  for (PLazyNode run = node; run && run != root; run = run->Parent) chain.prepend(run);
  TLineImage image;
  // The chain is empty for the root itself or a null node.
  if (chain.isEmpty()) return image;
  const int levels = static_cast<int>(chain.size());
  image.reserve(levels);
  for (int i = showRoot ? 0 : 1; i < levels; ++i) {
    PLazyNode level = chain[i];
    const bool later = HasLaterVisibleSibling(level);
    if (i == 0) {
      if (level != node) {
        image.append(later ? ltTopDown : ltNone);
      } else {
        // A top-level node with nothing visible above starts its line at the row's centre
        // (ltBottomRight), or draws only the stub (ltRight) when it has no visible siblings at
        // all.
        const bool first = !HasEarlierVisibleSibling(level);
        image.append(first ? (later ? ltBottomRight : ltRight) : (later ? ltTopDownRight : ltTopRight));
      }
    } else if (level == node) {
      image.append(later ? ltTopDownRight : ltTopRight);
    } else {
      image.append(later ? ltTopDown : ltNone);
    }
  }
  return image;
}

// Expanded rows keep a plain left edge on each level, because the children's rows continue the
// band. For collapsed rows the walk runs from the deepest level up. Lines [ltNone,
// ltTopDownRight]: level 1 becomes ltLeftBottom and level 0 becomes ltLeft. Lines [ltNone,
// ltTopRight]: level 0 copies ltLeftBottom, because no deeper band continues below.
TLineImage ComputeBandImage(const TLineImage& lines, bool expanded) {
  TLineImage bands(lines.size(), ltLeft);
  if (expanded) return bands;
  for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
    if (IsConnector(lines[i])) {
      bands[i] = ltLeftBottom;
    } else if (i + 1 < lines.size()) {
      const TLTLineType deeper = lines[i + 1];
      bands[i] = deeper != ltNone && deeper != ltTopRight ? ltLeft : bands[i + 1];
    }
  }
  return bands;
}

void DrawLineImage(QPainter& canvas, const TLineImage& image, const QRect& cell, int indent, int lineY, bool rtl,
                   const QBrush& pattern) {
  const int top = cell.top(), bottom = cell.bottom();
  auto vline = [&](int x, int y1, int y2) {
    if (y2 >= y1) canvas.fillRect(QRect(x, y1, 1, y2 - y1 + 1), pattern);
  };
  auto hline = [&](int x1, int x2, int y) {
    if (x2 >= x1) canvas.fillRect(QRect(x1, y, x2 - x1 + 1, 1), pattern);
  };
  for (int i = 0; i < image.size(); ++i) {
    // With indent 16 and cell left 0, column 2 spans 32..47 and its middle is 40. Right to left
    // with width 200, it spans 152..167.
    const int left = rtl ? cell.left() + cell.width() - (i + 1) * indent : cell.left() + i * indent;
    const int right = left + indent - 1;
    const int middle = left + indent / 2;
    // The stub runs from the middle toward the content, which is rightward left to right and
    // leftward right to left.
    auto connector = [&] {
      if (rtl)
        hline(left, middle, lineY);
      else
        hline(middle, right, lineY);
    };
    switch (image[i]) {
      case ltNone: break;
      case ltBottomRight: vline(middle, lineY, bottom), connector(); break;
      case ltTopDown: vline(middle, top, bottom); break;
      case ltTopDownRight: vline(middle, top, bottom), connector(); break;
      case ltRight: connector(); break;
      case ltTopRight: vline(middle, top, lineY), connector(); break;
      case ltLeft: vline(rtl ? right : left, top, bottom); break;
      case ltLeftBottom:
        vline(rtl ? right : left, top, bottom);
        // The bottom edge across the whole column closes the band.
        hline(left, right, bottom);
        break;
    }
  }
}
