#include "controls/TabRowBar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStyleOptionTabBarBase>
#include <QStylePainter>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <numeric>

TTabRowBar::TTabRowBar(QWidget* parent) : QWidget(parent) {
  // As QTabBar: reached by Tab, not taken by a click, so the page keeps the keyboard.
  setFocusPolicy(Qt::TabFocus);
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto makeButton = [this](const char* name, int step) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    connect(button, &QToolButton::clicked, this, [this, step] { Scroll(step); });
    return button;
  };
  // QTabBar's names, so tests and style sheets find them the same way.
  scrollBack_ = makeButton("ScrollLeftButton", -1);
  scrollForward_ = makeButton("ScrollRightButton", 1);
}

// ---- Tabs ------------------------------------------------------------------------------

int TTabRowBar::addTab(const QString& text) {
  tabs_.push_back(Tab{text, QIcon(), QVariant()});
  lengths_.push_back(-1);
  thicknesses_.push_back(0);
  const int index = count() - 1;
  const bool first = current_ < 0;
  if (first) current_ = index;
  TabsChanged();
  if (first) emit currentChanged(current_);
  return index;
}

void TTabRowBar::removeTab(int index) {
  if (!ValidIndex(index)) return;
  const int before = current_;
  tabs_.erase(tabs_.begin() + index);
  lengths_.erase(lengths_.begin() + index);
  thicknesses_.erase(thicknesses_.begin() + index);
  hot_ = -1;
  if (tabs_.empty())
    current_ = -1;
  else if (index < current_)
    --current_;
  else if (index == current_)
    current_ = std::min(index, count() - 1);
  TabsChanged();
  if (current_ != before || index == before) emit currentChanged(current_);
}

QString TTabRowBar::tabText(int index) const { return ValidIndex(index) ? tabs_[size_t(index)].text : QString(); }

void TTabRowBar::setTabIcon(int index, const QIcon& icon) {
  if (!ValidIndex(index)) return;
  tabs_[size_t(index)].icon = icon;
  lengths_[size_t(index)] = -1;
  TabsChanged();
}

QIcon TTabRowBar::tabIcon(int index) const { return ValidIndex(index) ? tabs_[size_t(index)].icon : QIcon(); }

void TTabRowBar::setTabData(int index, const QVariant& data) {
  if (ValidIndex(index)) tabs_[size_t(index)].data = data;
}

QVariant TTabRowBar::tabData(int index) const { return ValidIndex(index) ? tabs_[size_t(index)].data : QVariant(); }

void TTabRowBar::setCurrentIndex(int index) {
  if (!ValidIndex(index) || index == current_) return;
  current_ = index;
  // On several lines the new tab's row moves next to the page; on one line it scrolls
  // into view.
  MakeCurrentVisible();
  LayOut();
  emit currentChanged(current_);
}

// ---- Look ------------------------------------------------------------------------------

void TTabRowBar::setShape(QTabBar::Shape shape) {
  if (shape == shape_) return;
  shape_ = shape;
  setSizePolicy(Vertical() ? QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred)
                           : QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed));
  Remeasure();
  TabsChanged();
}

TTabSide TTabRowBar::Side() const {
  switch (shape_) {
    case QTabBar::RoundedSouth:
    case QTabBar::TriangularSouth: return TTabSide::Bottom;
    case QTabBar::RoundedWest:
    case QTabBar::TriangularWest: return TTabSide::Left;
    case QTabBar::RoundedEast:
    case QTabBar::TriangularEast: return TTabSide::Right;
    default: return TTabSide::Top;
  }
}

bool TTabRowBar::Vertical() const { return Side() == TTabSide::Left || Side() == TTabSide::Right; }

void TTabRowBar::SetMultiLine(bool on) {
  if (on == multiLine_) return;
  multiLine_ = on;
  firstShown_ = 0;
  TabsChanged();
}

void TTabRowBar::SetHotTrack(bool on) {
  if (on == hotTrack_) return;
  hotTrack_ = on;
  update();
}

void TTabRowBar::SetHot(int index) {
  if (index == hot_) return;
  hot_ = index;
  if (hotTrack_) update();
}

// ---- Geometry --------------------------------------------------------------------------

void TTabRowBar::Measure() const {
  // As QTabBar sizes a tab: the caption, the icon and the style's spaces, then the style's
  // own size for a tab of that content. Only tabs not measured yet are, so that filling
  // a bar one tab at a time stays cheap. The rows are as thick as the thickest tab.
  QStyleOptionTab option;
  option.initFrom(this);
  option.shape = shape_;
  const int iconExtent = style()->pixelMetric(QStyle::PM_TabBarIconSize, nullptr, this);
  option.iconSize = QSize(iconExtent, iconExtent);
  const int hSpace = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
  const int vSpace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
  const QFontMetrics metrics = fontMetrics();
  const bool vertical = Vertical();
  rowThickness_ = 0;
  for (size_t i = 0; i < tabs_.size(); ++i) {
    if (lengths_[i] < 0) {
      const Tab& tab = tabs_[i];
      option.text = tab.text;
      option.icon = tab.icon;
      const QSize icon = tab.icon.isNull() ? QSize(0, 0) : option.iconSize;
      const int padding = tab.icon.isNull() ? 0 : 4;
      const int along = metrics.size(Qt::TextShowMnemonic, tab.text).width() + icon.width() + hSpace + padding;
      const int across = std::max(metrics.height(), icon.height()) + vSpace;
      const QSize size = style()->sizeFromContents(QStyle::CT_TabBarTab, &option,
                                                   vertical ? QSize(across, along) : QSize(along, across), this);
      lengths_[i] = vertical ? size.height() : size.width();
      thicknesses_[i] = vertical ? size.width() : size.height();
    }
    rowThickness_ = std::max(rowThickness_, thicknesses_[i]);
  }
}

void TTabRowBar::Remeasure() { std::fill(lengths_.begin(), lengths_.end(), -1); }

int TTabRowBar::ScrollButtonLength() const {
  return style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth, nullptr, this);
}

TTabRowsInput TTabRowBar::RowsInput(int edgeLength) const {
  Measure();
  TTabRowsInput input;
  input.lengths = lengths_;
  input.rowThickness = rowThickness_;
  input.edgeLength = edgeLength;
  input.multiLine = multiLine_;
  input.current = current_;
  input.firstShown = firstShown_;
  input.scrollButtonsLength = 2 * ScrollButtonLength();
  return input;
}

int TTabRowBar::RowThickness() const {
  Measure();
  return tabs_.empty() ? 0 : rowThickness_;
}

int TTabRowBar::ThicknessFor(int length) const {
  if (tabs_.empty()) return 0;
  if (!multiLine_) return RowThickness();
  return LayOutTabRows(RowsInput(length)).thickness;
}

QSize TTabRowBar::sizeHint() const {
  Measure();
  const int along = std::accumulate(lengths_.begin(), lengths_.end(), 0);
  const int across = RowThickness();
  return Vertical() ? QSize(across, along) : QSize(along, across);
}

QSize TTabRowBar::minimumSizeHint() const {
  Measure();
  int along = 0;
  if (!lengths_.empty())
    along = multiLine_ ? *std::max_element(lengths_.begin(), lengths_.end())
                       : std::min(std::accumulate(lengths_.begin(), lengths_.end(), 0), 2 * ScrollButtonLength());
  const int across = RowThickness();
  return Vertical() ? QSize(across, along) : QSize(along, across);
}

void TTabRowBar::TabsChanged() {
  Measure();
  MakeCurrentVisible();
  LayOut();
  // The layout that holds the bar gives it the thickness its rows now need.
  updateGeometry();
}

void TTabRowBar::MakeCurrentVisible() {
  if (multiLine_ || !ValidIndex(current_)) return;
  const TTabRows rows = LayOutTabRows(RowsInput(AlongEdge(Side(), size())));
  if (rows.scrollButtons) firstShown_ = FirstShownFor(lengths_, rows.tabRoom, rows.firstShown, current_);
}

void TTabRowBar::LayOut() {
  rows_ = LayOutTabRows(RowsInput(AlongEdge(Side(), size())));
  firstShown_ = rows_.firstShown;
  PlaceScrollButtons();
  update();
}

QRect TTabRowBar::tabRect(int index) const {
  if (!ValidIndex(index) || size_t(index) >= rows_.tabs.size()) return QRect();
  const QRect r = TabRectOnSide(Side(), rows_.tabs[size_t(index)], size(), rows_.thickness);
  return Vertical() ? r : QStyle::visualRect(layoutDirection(), rect(), r);
}

QRect TTabRowBar::TabRoomRect() const {
  if (!rows_.scrollButtons) return rect();
  if (Vertical()) return QRect(0, 0, width(), rows_.tabRoom);
  return QStyle::visualRect(layoutDirection(), rect(), QRect(0, 0, rows_.tabRoom, height()));
}

int TTabRowBar::tabAt(const QPoint& pos) const {
  if (!TabRoomRect().contains(pos)) return -1;
  for (int i = 0; i < count(); ++i)
    if (tabRect(i).contains(pos)) return i;
  return -1;
}

void TTabRowBar::PlaceScrollButtons() {
  if (!rows_.scrollButtons) {
    scrollBack_->hide();
    scrollForward_->hide();
    return;
  }
  const int length = ScrollButtonLength();
  const bool vertical = Vertical();
  const bool mirrored = !vertical && layoutDirection() == Qt::RightToLeft;
  int along = rows_.tabRoom;
  for (QToolButton* button : {scrollBack_, scrollForward_}) {
    const QRect r = TabRectOnSide(Side(), QRect(along, 0, length, rows_.thickness), size(), rows_.thickness);
    button->setGeometry(mirrored ? QStyle::visualRect(layoutDirection(), rect(), r) : r);
    along += length;
  }
  const bool forwardRight = !mirrored;
  scrollBack_->setArrowType(vertical ? Qt::UpArrow : forwardRight ? Qt::LeftArrow : Qt::RightArrow);
  scrollForward_->setArrowType(vertical ? Qt::DownArrow : forwardRight ? Qt::RightArrow : Qt::LeftArrow);
  scrollBack_->setEnabled(rows_.canScrollBack);
  scrollForward_->setEnabled(rows_.canScrollForward);
  for (QToolButton* button : {scrollBack_, scrollForward_}) {
    button->show();
    button->raise();
  }
}

void TTabRowBar::Scroll(int step) {
  if (tabs_.empty()) return;
  // The layout moves the first tab back again where the tabs after it would leave room.
  firstShown_ = std::clamp(firstShown_ + step, 0, count() - 1);
  LayOut();
}

// ---- Events ----------------------------------------------------------------------------

void TTabRowBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  MakeCurrentVisible();
  LayOut();
}

void TTabRowBar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    Remeasure();
    TabsChanged();
  }
  else if (event->type() == QEvent::LayoutDirectionChange)
    LayOut();
}

void TTabRowBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  const int index = tabAt(event->position().toPoint());
  if (index >= 0) setCurrentIndex(index);
  event->accept();
}

void TTabRowBar::mouseMoveEvent(QMouseEvent* event) {
  SetHot(tabAt(event->position().toPoint()));
  QWidget::mouseMoveEvent(event);
}

void TTabRowBar::leaveEvent(QEvent* event) {
  SetHot(-1);
  QWidget::leaveEvent(event);
}

void TTabRowBar::Step(int step, bool wrap) {
  if (tabs_.empty()) return;
  int index = current_ < 0 ? (step > 0 ? -1 : count()) : current_;
  index += step;
  index = wrap ? (index + count()) % count() : std::clamp(index, 0, count() - 1);
  setCurrentIndex(index);
}

void TTabRowBar::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (event->modifiers() & Qt::ControlModifier) {
    // Ctrl+Tab and Ctrl+Page Down go round the tabs forward, with Shift or Page Up back.
    if (key == Qt::Key_Tab || key == Qt::Key_PageDown)
      Step(1, true);
    else if (key == Qt::Key_Backtab || key == Qt::Key_PageUp)
      Step(-1, true);
    else
      event->ignore();
    return;
  }
  // The arrows along the bar step to the neighbouring tab (Left and Right always, as
  // QTabBar's do), Home and End to the first and the last.
  const bool mirrored = !Vertical() && layoutDirection() == Qt::RightToLeft;
  const bool back = key == (mirrored ? Qt::Key_Right : Qt::Key_Left) || (Vertical() && key == Qt::Key_Up);
  const bool forward = key == (mirrored ? Qt::Key_Left : Qt::Key_Right) || (Vertical() && key == Qt::Key_Down);
  if (back)
    Step(-1, false);
  else if (forward)
    Step(1, false);
  else if (key == Qt::Key_Home && !tabs_.empty())
    setCurrentIndex(0);
  else if (key == Qt::Key_End && !tabs_.empty())
    setCurrentIndex(count() - 1);
  else
    event->ignore();
}

void TTabRowBar::wheelEvent(QWheelEvent* event) {
  // As QTabBar's wheel: a notch away steps to the next tab, toward the user to the one
  // before.
  const QPoint delta = event->angleDelta();
  const int notch = std::abs(delta.y()) >= std::abs(delta.x()) ? delta.y() : delta.x();
  if (notch == 0 || tabs_.empty() ||
      !style()->styleHint(QStyle::SH_TabBar_AllowWheelScrolling, nullptr, this)) {
    event->ignore();
    return;
  }
  Step(notch > 0 ? -1 : 1, false);
  event->accept();
}

// ---- Painting --------------------------------------------------------------------------

QStyleOptionTab TTabRowBar::TabOption(int index) const {
  QStyleOptionTab option;
  option.initFrom(this);
  option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
  const Tab& tab = tabs_[size_t(index)];
  option.rect = tabRect(index);
  option.shape = shape_;
  option.text = tab.text;
  option.icon = tab.icon;
  const int iconExtent = style()->pixelMetric(QStyle::PM_TabBarIconSize, nullptr, this);
  option.iconSize = QSize(iconExtent, iconExtent);
  option.documentMode = false;
  // Each row is a bar of its own to the style: its first and last tab, and the current
  // tab's neighbours on its row.
  const int row = rows_.rows[size_t(index)];
  option.row = row;
  const bool firstInRow = index == 0 || rows_.rows[size_t(index - 1)] != row;
  const bool lastInRow = index + 1 == count() || rows_.rows[size_t(index + 1)] != row;
  option.position = firstInRow && lastInRow ? QStyleOptionTab::OnlyOneTab
                    : firstInRow           ? QStyleOptionTab::Beginning
                    : lastInRow            ? QStyleOptionTab::End
                                           : QStyleOptionTab::Middle;
  if (!firstInRow && index - 1 == current_)
    option.selectedPosition = QStyleOptionTab::PreviousIsSelected;
  else if (!lastInRow && index + 1 == current_)
    option.selectedPosition = QStyleOptionTab::NextIsSelected;
  else
    option.selectedPosition = QStyleOptionTab::NotAdjacent;
  if (index == current_) {
    option.state |= QStyle::State_Selected;
    if (hasFocus()) option.state |= QStyle::State_HasFocus;
  }
  return option;
}

void TTabRowBar::DrawTab(QStylePainter& painter, int index) const {
  QStyleOptionTab option = TabOption(index);
  // Styles turn a bottom or right tab about the bar's edge, as if every tab touched it:
  // each tab is drawn at the origin and moved to its row.
  painter.save();
  painter.translate(option.rect.topLeft());
  option.rect.moveTopLeft(QPoint(0, 0));
  DrawTabAtOrigin(painter, index, option);
  painter.restore();
}

void TTabRowBar::DrawTabAtOrigin(QStylePainter& painter, int index, QStyleOptionTab& option) const {
  const bool hot = hotTrack_ && index == hot_ && index != current_ && isEnabled();
  if (!hot) {
    painter.drawControl(QStyle::CE_TabBarTab, option);
    return;
  }
  // The styles draw no hover look of their own for a tab: the hot tab gets a light wash
  // of the selection colour and its caption the colour of links, as hot tracking shows
  // the tab under the pointer.
  option.state |= QStyle::State_MouseOver;
  painter.drawControl(QStyle::CE_TabBarTabShape, option);
  QColor wash = option.palette.color(QPalette::Highlight);
  wash.setAlpha(64);
  constexpr int kInset = 3;
  painter.fillRect(option.rect.adjusted(kInset, kInset, -kInset, -kInset), wash);
  const QColor hotText = option.palette.color(QPalette::Link);
  option.palette.setColor(QPalette::WindowText, hotText);
  option.palette.setColor(QPalette::ButtonText, hotText);
  painter.drawControl(QStyle::CE_TabBarTabLabel, option);
}

void TTabRowBar::paintEvent(QPaintEvent*) {
  if (tabs_.empty()) return;
  QStylePainter painter(this);
  // The base line along the page, under the tabs, as QTabBar draws it.
  QStyleOptionTabBarBase base;
  base.initFrom(this);
  base.shape = shape_;
  base.documentMode = false;
  base.tabBarRect = rect();
  base.selectedTabRect = tabRect(current_);
  const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
  base.rect = TabRectOnSide(Side(), QRect(0, rows_.thickness - overlap, AlongEdge(Side(), size()), overlap), size(),
                            rows_.thickness);
  painter.drawPrimitive(QStyle::PE_FrameTabBarBase, base);

  const QRect room = TabRoomRect();
  painter.setClipRect(room);
  // The current tab last, over its neighbours.
  for (int i = 0; i < count(); ++i)
    if (i != current_ && tabRect(i).intersects(room)) DrawTab(painter, i);
  if (ValidIndex(current_)) DrawTab(painter, current_);
}
