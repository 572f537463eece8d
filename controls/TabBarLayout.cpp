/*
 * Lays out exactly two widget items, the bar and then its page, and drops any other item it is
 * given. Both size hints take the page's size and add, on the bar's axis, the thickness the bar
 * reports. sizeHint asks for that thickness at the page's length along the edge, and minimumSize
 * for a single row. setGeometry gives the bar its wanted thickness at the current length, cut to
 * what is left above the page's minimum, and gives the page the rest.
 */
#include "controls/TabBarLayout.h"

#include "controls/TabRowBar.h"

#include <QWidgetItem>

#include <algorithm>

TTabBarLayout::TTabBarLayout(QWidget* parent, TTabRowBar* bar, QWidget* page)
    : QLayout(parent), bar_(bar), page_(page) {
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);
  for (QWidget* widget : {static_cast<QWidget*>(bar), page}) {
    addChildWidget(widget);
    items_.push_back(new QWidgetItem(widget));
  }
}

TTabBarLayout::~TTabBarLayout() {
  // The layout owns its items; the widgets in them belong to the parent widget.
  for (QLayoutItem* item : items_) delete item;
}

void TTabBarLayout::addItem(QLayoutItem* item) {
  // The layout holds its bar and its page and nothing else.
  delete item;
}

int TTabBarLayout::count() const { return static_cast<int>(items_.size()); }

QLayoutItem* TTabBarLayout::itemAt(int index) const {
  return index >= 0 && index < count() ? items_[static_cast<size_t>(index)] : nullptr;
}

QLayoutItem* TTabBarLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  QLayoutItem* item = items_[static_cast<size_t>(index)];
  // The caller takes ownership of the item that is returned.
  items_.erase(items_.begin() + index);
  return item;
}

Qt::Orientations TTabBarLayout::expandingDirections() const { return Qt::Horizontal | Qt::Vertical; }

namespace {

// The page's size with `across` added on the bar's axis.
QSize WithBar(TTabSide side, QSize page, int across) {
  return side == TTabSide::Top || side == TTabSide::Bottom ? QSize(page.width(), page.height() + across)
                                                           : QSize(page.width() + across, page.height());
}

}  // namespace

QSize TTabBarLayout::sizeHint() const {
  // Keeps the hint at least as large as the page's minimum hint.
  const QSize page = page_->sizeHint().expandedTo(page_->minimumSizeHint());
  // For a top bar over a 300x200 page whose rows need 40, the hint is 300x240.
  return WithBar(bar_->Side(), page, bar_->ThicknessFor(AlongEdge(bar_->Side(), page)));
}

QSize TTabBarLayout::minimumSize() const {
  // One row of tabs: the bar wraps or scrolls along whatever length it is given, so it
  // asks nothing of the window along its edge.
  QSize page = page_->minimumSize();
  // An unset minimum size falls back to the page's minimum hint.
  if (!page.isValid() || page.isEmpty()) page = page_->minimumSizeHint();
  // Clamping at zero keeps an invalid hint's negative sides out of the sum.
  return WithBar(bar_->Side(), page.expandedTo(QSize(0, 0)), bar_->RowThickness());
}

void TTabBarLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const TTabSide side = bar_->Side();
  const QRect r = contentsRect();
  QSize pageMinimum = page_->minimumSize().expandedTo(page_->minimumSizeHint()).expandedTo(QSize(0, 0));
  const int room = std::max(0, AcrossEdge(side, r.size()) - AcrossEdge(side, pageMinimum));
  // For a top bar with 100 pixels of height and a page minimum of 80, room is 20, so a bar wanting
  // 40 gets 20.
  const int thickness = std::min(bar_->ThicknessFor(AlongEdge(side, r.size())), room);
  QRect bar, page;
  switch (side) {
    case TTabSide::Top:
      bar = QRect(r.left(), r.top(), r.width(), thickness);
      page = r.adjusted(0, thickness, 0, 0);
      break;
    case TTabSide::Bottom:
      // bottom() is the last pixel row, so the +1 makes the bar end flush with the rectangle: top
      // 0, height 100, thickness 20 puts the bar at 80.
      bar = QRect(r.left(), r.bottom() - thickness + 1, r.width(), thickness);
      page = r.adjusted(0, 0, 0, -thickness);
      break;
    case TTabSide::Left:
      bar = QRect(r.left(), r.top(), thickness, r.height());
      page = r.adjusted(thickness, 0, 0, 0);
      break;
    case TTabSide::Right:
      // As for the bottom side: right() is the last column, hence the +1.
      bar = QRect(r.right() - thickness + 1, r.top(), thickness, r.height());
      page = r.adjusted(0, 0, -thickness, 0);
      break;
  }
  bar_->setGeometry(bar);
  page_->setGeometry(page);
}
