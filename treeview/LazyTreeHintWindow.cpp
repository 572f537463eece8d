// The tree's hint window: measuring, placing, painting and the fade and slide animations.
#include "treeview/LazyTreeHintWindow.h"

#include "treeview/LazyTrees.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

namespace {
// Codes for animation_, matching the header's 0 none, 1 fade, 2 slide.
enum { kNoAnimation, kFade, kSlide };
// Milliseconds between animation ticks. A step's progress comes from the tree's clock, not from
// counting ticks.
constexpr int kStepMs = 15;
}  // namespace

// The function lives in a function-local static, so assigning through the returned reference
// replaces the lookup for every hint window. The default uses the screen under the point, then the
// primary screen, and a fixed rectangle at the origin when there is no screen at all.
std::function<QRect(QPoint)>& TLazyTreeHintWindow::AvailableAreaAt() {
  static std::function<QRect(QPoint)> area = [](QPoint p) {
    QScreen* screen = QGuiApplication::screenAt(p);
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  };
  return area;
}

// One flag shared by every hint window: the constructor and hideEvent clear it, and the destructor
// and the tree's CancelHint during destruction set it.
bool& TLazyTreeHintWindow::StopAnimations() {
  static bool stop = false;
  return stop;
}

// Qt::ToolTip makes a top-level window. The attributes keep focus on the tree, let mouse events
// pass through, and leave the whole area for paintEvent to fill.
TLazyTreeHintWindow::TLazyTreeHintWindow(QWidget* parent) : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  StopAnimations() = false;
  stepTimer_.setInterval(kStepMs);
  // Each tick runs one step on the tree's clock. With the tree gone, a time far past the start is
  // passed, and AnimationStep, which also sees no tree, ends the animation.
  connect(&stepTimer_, &QTimer::timeout, this, [this] {
    TBaseLazyTree* tree = data_.Tree;
    AnimationStep(tree ? tree->Now() : animationStart_ + 1000000);
  });
}

TLazyTreeHintWindow::~TLazyTreeHintWindow() { StopAnimations() = true; }

// Copies the data, then picks the font, alignment and text. The result is a size at the origin,
// empty when there is no tree, no text, or a multiline tooltip whose text is already shown whole.
QRect TLazyTreeHintWindow::MeasureHintRect(int maxWidth, const TLTHintData* hintData) {
  if (!hintData || !hintData->Tree) return {};
  data_ = *hintData;
  setLayoutDirection(Qt::LeftToRight);
  TBaseLazyTree* tree = data_.Tree;
  // Cell-shaped sizing applies only in hmTooltip mode with a node. Any other hint is free text
  // wrapped to maxWidth.
  const bool tooltip = tree->HintMode() == hmTooltip && data_.Node;
  rightToLeft_ = tree->ColumnIsRightToLeft(data_.Column);
  const TLTAlignment alignment = tree->ColumnAlignment(data_.Column);
  alignment_ = alignment == taRightJustify ? Qt::AlignRight : alignment == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
  // In a right-to-left column left and right swap: taRightJustify ends as AlignLeft, while centred
  // text stays centred.
  if (rightToLeft_ && alignment_ != Qt::AlignHCenter) alignment_ = alignment_ == Qt::AlignLeft ? Qt::AlignRight : Qt::AlignLeft;
  // A tooltip uses the cell's font so it matches the cell text it covers; other hints use the
  // system tooltip font.
  font_ = tooltip ? tree->CellFont(data_.Node, data_.Column) : QToolTip::font();
  lineHeight_ = QFontMetrics(font_).height();

  text_ = data_.Text;
  if (text_.isEmpty()) return {};

  const QFontMetrics metrics(font_);
  QRect r;
  if (!tooltip) {
    // A width of at least 1 keeps the bounding box defined when maxWidth is zero or negative.
    const QRect text = metrics.boundingRect(QRect(0, 0, std::max(maxWidth, 1), 0), Qt::TextWordWrap, text_);
    // Adds the tree's text margin on both sides plus 2 pixels of width, and 6 pixels of height.
    r = QRect(0, 0, text.width() + 2 * tree->TextMargin() + 2, text.height() + 6);
  } else if (data_.Node->Has(nsMultiline)) {
    const QRect cell = tree->CellTextRect(data_.Node, data_.Column);
    // A multiline tooltip wraps at the width of the cell's text rectangle, as the cell itself
    // does.
    const QRect text = metrics.boundingRect(QRect(0, 0, std::max(cell.width(), 1), 0), Qt::TextWordWrap, text_);
    r = QRect(cell.topLeft(), QSize(text.width() + 1, text.height()));
    // Text that is shown whole already needs no tooltip.
    if (r.height() <= data_.Node->NodeHeight + 2 && tree->viewport()->rect().contains(r)) return {};
    // One pixel more on each side for the border RenderHint draws.
    r.adjust(-1, -1, 1, 1);
  } else {
    r = tree->CellTextRect(data_.Node, data_.Column);
    // With horizontal grid lines, the cell's last row is left out of the tooltip.
    if (tree->TreeOptions().PaintOptions().Contains(toShowHorzGridLines)) r.setHeight(r.height() - 1);
    r.adjust(-1, -1, 1, 1);
  }
  // Only the size counts here; ShowHintAt receives it moved to the global position.
  return r.translated(-r.topLeft());
}

// Paints at the window's current size, so it must run after setGeometry. The text area lies inside
// the border and the margin on both sides.
void TLazyTreeHintWindow::RenderHint() {
  rendered_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  QPainter p(&rendered_);
  p.fillRect(rendered_.rect(), palette().color(QPalette::ToolTipBase));
  p.setPen(Qt::black);
  p.drawRect(rendered_.rect().adjusted(0, 0, -1, -1));
  TBaseLazyTree* tree = data_.Tree;
  const int margin = tree ? tree->TextMargin() : 4;
  const bool tooltip = tree && tree->HintMode() == hmTooltip && data_.Node;
  const bool multiline = data_.Node && data_.Node->Has(nsMultiline);
  QRect area = rendered_.rect().adjusted(margin + 1, 1, -(margin + 1), -1);
  int flags = alignment_;
  if (tooltip) {
    // Multiline tooltips wrap from the top like the cell; single-line tooltips are centred
    // vertically in the cell's height.
    flags |= multiline ? (Qt::AlignTop | Qt::TextWordWrap) : (Qt::AlignVCenter | Qt::TextSingleLine);
    if (multiline) area.setTop(1);
  } else {
    area.setTop(2);
    flags |= Qt::AlignTop | Qt::TextWordWrap;
  }
  p.setFont(font_);
  p.setPen(palette().color(QPalette::ToolTipText));
  p.setLayoutDirection(rightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight);
  p.drawText(area, flags, text_);
}

void TLazyTreeHintWindow::ShowHintAt(QRect r) {
  if (r.isEmpty()) {
    CancelHint();
    return;
  }
  TBaseLazyTree* tree = data_.Tree;
  // An animation that is still running ends first, so tsInAnimation is cleared before a new one
  // may start.
  if (tree && tree->TreeStates().Contains(tsInAnimation)) tree->DoStateChange({}, {tsInAnimation});
  stepTimer_.stop();
  animation_ = kNoAnimation;
  // Kept on the screen that holds the mouse, which need not start at the origin.
  const QRect area = AvailableAreaAt()(QCursor::pos());
  // Bottom and right are checked before top and left, so a hint larger than the area ends up
  // aligned to the area's top-left corner.
  if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
  if (r.top() < area.top()) r.moveTop(area.top());
  if (r.right() > area.right()) r.moveRight(area.right());
  if (r.left() < area.left()) r.moveLeft(area.left());
  setGeometry(r);
  RenderHint();
  // Stays transparent when no screen holds the rectangle's centre or the grab fails.
  background_ = QImage(r.size(), QImage::Format_ARGB32_Premultiplied);
  background_.fill(Qt::transparent);
  if (QScreen* screen = QGuiApplication::screenAt(r.center())) {
    // grabWindow(0) takes coordinates relative to the screen, hence the subtraction of the
    // screen's origin.
    const QPixmap under = screen->grabWindow(0, r.x() - screen->geometry().x(), r.y() - screen->geometry().y(),
                                             r.width(), r.height());
    if (!under.isNull()) background_ = under.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  const THintAnimationType type = tree ? tree->GetHintAnimationType() : hatNone;
  if (type == hatFade || type == hatSlide) {
    animation_ = type == hatFade ? kFade : kSlide;
    animationStart_ = tree->Now();
    if (tree) tree->DoStateChange({tsInAnimation});
    // Frame 0 is composed before show(), so the first paint already shows a zero-opacity fade or a
    // slide with no rows.
    ComposeFrame(0);
    stepTimer_.start();
  } else {
    // Any other animation type shows the finished hint at once.
    frame_ = rendered_;
  }
  show();
  raise();
}

// The frame starts as a copy of the grabbed background when its size matches, otherwise as a
// transparent image. A duration of at least 1 avoids a division by zero.
void TLazyTreeHintWindow::ComposeFrame(qint64 elapsed) {
  TBaseLazyTree* tree = data_.Tree;
  const int duration = std::max(tree ? tree->AnimationDuration() : 200, 1);
  frame_ = background_.size() == rendered_.size() ? background_.copy() : QImage(rendered_.size(), rendered_.format());
  if (background_.size() != rendered_.size()) frame_.fill(Qt::transparent);
  QPainter p(&frame_);
  if (animation_ == kFade) {
    // 255 steps over twice the duration, the hint blended over what was under it.
    const int step = static_cast<int>(std::min<qint64>(255, elapsed * 255 / (2 * duration)));
    p.setOpacity(step * 256.0 / 255.0 / 256.0);
    p.drawImage(0, 0, rendered_);
  } else if (animation_ == kSlide) {
    // Step s shows the bottom s rows of the hint at the top of the window.
    const int rows = static_cast<int>(std::min<qint64>(height(), elapsed * height() / duration));
    if (rows > 0) p.drawImage(QRect(0, 0, width(), rows), rendered_, QRect(0, height() - rows, width(), rows));
  } else {
    p.drawImage(0, 0, rendered_);
  }
}

// Returns true while the animation goes on. A fade lasts twice the duration, a slide lasts the
// duration once.
bool TLazyTreeHintWindow::AnimationStep(qint64 now) {
  if (animation_ == kNoAnimation) return false;
  TBaseLazyTree* tree = data_.Tree;
  const qint64 elapsed = now - animationStart_;
  const int duration = std::max(tree ? tree->AnimationDuration() : 200, 1);
  const qint64 total = animation_ == kFade ? 2 * duration : duration;
  // Ends early on the shared stop flag, a hidden window, a lost tree, or the tree's
  // tsCancelHintAnimation state.
  const bool stopped = StopAnimations() || !isVisible() || !tree || tree->TreeStates().Contains(tsCancelHintAnimation);
  if (stopped || elapsed >= total) {
    // The last step always shows the whole hint.
    animation_ = kNoAnimation;
    stepTimer_.stop();
    frame_ = rendered_;
    // Clears both states so the next hint can animate.
    if (tree) tree->DoStateChange({}, {tsInAnimation, tsCancelHintAnimation});
    update();
    return false;
  }
  ComposeFrame(elapsed);
  update();
  return true;
}

// hide() triggers hideEvent, which tells the tree and drops the data.
void TLazyTreeHintWindow::CancelHint() {
  stepTimer_.stop();
  animation_ = kNoAnimation;
  hide();
}

void TLazyTreeHintWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Source mode copies the frame's pixels, alpha included, instead of blending them over the
  // window.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, frame_.isNull() ? rendered_ : frame_);
}

void TLazyTreeHintWindow::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  // Clears the shared stop flag so the next hint may animate. The reset data has no tree, so a
  // late step ends at once.
  StopAnimations() = false;
  if (TBaseLazyTree* tree = data_.Tree) tree->HintWindowHidden();
  data_ = TLTHintData();
}
