/*
 * Picks the screen area that the window's title-bar strip overlaps most. It then shrinks the size
 * so the window and its frame fit that area, and clamps the corner so the whole title bar lies
 * inside it. Centred bounds keep their position.
 */
#include "core/TdWindowFit.h"

#include <algorithm>

namespace {

// Wide enough for any sum of two stored values.
qint64 Overlap(qint64 from1, qint64 length1, qint64 from2, qint64 length2) {
  return std::max<qint64>(0, std::min(from1 + length1, from2 + length2) - std::max(from1, from2));
}

qint64 TitleBarOn(const QRect& area, const TWindowBounds& b) {
  return Overlap(area.left(), area.width(), b.Left, std::max<qint64>(b.Width, 1) + 2 * kFrameBorder) *
         Overlap(area.top(), area.height(), b.Top, kTitleBarReach);
}

}  // namespace

TWindowBounds FitWindowToScreens(TWindowBounds b, const QList<QRect>& areas) {
  if (areas.isEmpty()) return b;
  const bool centred = b.Left == -1 || b.Top == -1;
  QRect area = areas.first();
  if (!centred) {
    qint64 best = 0;
    for (const QRect& candidate : areas) {
      const qint64 overlap = TitleBarOn(candidate, b);
      // Only a strictly greater overlap wins, so ties keep the earlier area, and with no overlap
      // anywhere the first (primary) area stays.
      if (overlap > best) {
        best = overlap;
        area = candidate;
      }
    }
  }
  // On an area shorter than the bar, the bar takes the whole height and the height bound falls
  // back to 1.
  const int titleBar = std::min(kTitleBarReach, area.height());
  b.Width = std::min(b.Width, std::max(area.width() - 2 * kFrameBorder, 1));
  b.Height = std::min(b.Height, std::max(area.height() - titleBar - kFrameBorder, 1));
  if (!centred) {
    const int frameWidth = std::max(b.Width, 0) + 2 * kFrameBorder;
    b.Left = std::clamp(b.Left, area.left(), std::max(area.left(), area.left() + area.width() - frameWidth));
    b.Top = std::clamp(b.Top, area.top(), area.top() + area.height() - titleBar);
  }
  return b;
}
