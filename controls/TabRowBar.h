#pragma once
// A bar of tabs over a page, on any of the four sides, that wraps its tabs onto several
// rows when asked (the standard tab control's several-lines mode: every tab shows, and
// the selected tab's row lies next to the page) or keeps them on one line with two
// scroll buttons. The tabs look as the style draws QTabBar's; with hot tracking the tab
// under the pointer is highlighted. Its calls are named as QTabBar's, so code written
// for one reads the same; the rows are TabRows' arithmetic.
//
//   TTabRowBar* bar = new TTabRowBar(holder);
//   bar->setShape(QTabBar::RoundedWest);
//   bar->SetMultiLine(true);
//   bar->addTab(QStringLiteral("Open (3)"));
//   connect(bar, &TTabRowBar::currentChanged, ...);
//
// A TTabBarLayout puts the bar beside its page, as thick as its rows are at the page's
// length.
#include "controls/TabRows.h"

#include <QIcon>
#include <QTabBar>
#include <QVariant>
#include <QWidget>

#include <vector>

class QStyleOptionTab;
class QStylePainter;
class QToolButton;

class TTabRowBar : public QWidget {
  Q_OBJECT

public:
  explicit TTabRowBar(QWidget* parent = nullptr);

  int count() const { return static_cast<int>(tabs_.size()); }
  // The first tab added to an empty bar becomes the current one.
  int addTab(const QString& text);
  // The current tab removed: the one after it, else the one before, becomes current.
  void removeTab(int index);
  QString tabText(int index) const;
  void setTabIcon(int index, const QIcon& icon);
  QIcon tabIcon(int index) const;
  void setTabData(int index, const QVariant& data);
  QVariant tabData(int index) const;
  int currentIndex() const { return current_; }
  // An index that is no tab is ignored.
  void setCurrentIndex(int index);

  // Only the side counts: a triangular shape draws as the rounded one of its side.
  QTabBar::Shape shape() const { return shape_; }
  void setShape(QTabBar::Shape shape);
  TTabSide Side() const;

  // Several rows instead of one scrolled line.
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool on);
  // The tab under the pointer highlighted.
  bool HotTrack() const { return hotTrack_; }
  void SetHotTrack(bool on);
  // The tab under the pointer, hot tracking or not; -1 for none.
  int HotIndex() const { return hot_; }

  // A tab's rectangle in the bar; on one line a tab scrolled away lies outside it.
  QRect tabRect(int index) const;
  // The tab shown at a point of the bar; -1 for none (the scroll buttons included).
  int tabAt(const QPoint& pos) const;
  int RowCount() const { return rows_.rowCount; }

  // One row's extent across the edge (none without tabs), and the extent of all rows
  // when the bar is `length` long along its edge.
  int RowThickness() const;
  int ThicknessFor(int length) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

signals:
  void currentChanged(int index);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

private:
  struct Tab {
    QString text;
    QIcon icon;
    QVariant data;
  };
  bool Vertical() const;
  bool ValidIndex(int index) const { return index >= 0 && index < count(); }
  // Each tab's length along the edge and the rows' thickness, as the style sizes tabs:
  // the tabs not measured yet, or all after Remeasure (a new side, font or style).
  void Measure() const;
  void Remeasure();
  TTabRowsInput RowsInput(int edgeLength) const;
  int ScrollButtonLength() const;
  // The tabs changed in number, size or side: measured again, laid out again, and the
  // layout that holds the bar told.
  void TabsChanged();
  void LayOut();
  void PlaceScrollButtons();
  void Scroll(int step);
  void MakeCurrentVisible();
  void SetHot(int index);
  // Moves the current tab by `step` tabs; `wrap` goes round from the last to the first.
  void Step(int step, bool wrap);
  QRect TabRoomRect() const;
  QStyleOptionTab TabOption(int index) const;
  void DrawTab(QStylePainter& painter, int index) const;
  void DrawTabAtOrigin(QStylePainter& painter, int index, QStyleOptionTab& option) const;

  std::vector<Tab> tabs_;
  int current_ = -1;
  int hot_ = -1;
  QTabBar::Shape shape_ = QTabBar::RoundedNorth;
  bool multiLine_ = false;
  bool hotTrack_ = false;
  int firstShown_ = 0;
  // By tab: the length along the edge (-1 until measured) and the thickness across it.
  mutable std::vector<int> lengths_;
  mutable std::vector<int> thicknesses_;
  mutable int rowThickness_ = 0;
  TTabRows rows_;
  QToolButton* scrollBack_ = nullptr;
  QToolButton* scrollForward_ = nullptr;
};
