#pragma once
// The rows of a tab bar (TTabRowBar) as plain arithmetic over the tabs' measured lengths,
// so that wrapping, which row lies next to the page and scrolling can be worked out
// without a window.
//
// Rows are laid out in an edge frame: x runs along the bar's edge, y across it, from the
// side away from the page (0) to the page. TabRectOnSide maps a rectangle of that frame
// onto the bar for each of the four sides.
#include <QRect>
#include <QSize>

#include <vector>

// The side of the page that the bar stands on.
enum class TTabSide { Top, Bottom, Left, Right };

struct TTabRowsInput {
  std::vector<int> lengths;  // each tab's extent along the edge
  int rowThickness = 0;      // one row's extent across the edge
  int edgeLength = 0;        // room along the edge
  bool multiLine = false;
  int current = -1;  // the selected tab; -1 for none
  // One line only: the first tab shown, and the room the two scroll buttons take when
  // the tabs reach past the edge.
  int firstShown = 0;
  int scrollButtonsLength = 0;
};

struct TTabRows {
  int rowCount = 0;
  std::vector<int> rows;    // each tab's row in wrapping order: row 0 holds the first tabs
  std::vector<QRect> tabs;  // each tab in the edge frame
  int thickness = 0;        // of all rows together
  // One line only: whether the tabs reach past the edge (the scroll buttons show), the
  // room left to the tabs before the buttons, the first tab shown (moved back when the
  // tabs after it leave room empty) and which ways the buttons can scroll.
  bool scrollButtons = false;
  int tabRoom = 0;
  int firstShown = 0;
  bool canScrollBack = false;
  bool canScrollForward = false;
};

// Several lines: the rows fill greedily in tab order (a row always takes its first tab),
// rows of a bar with more than one are stretched to the full edge, and the selected tab's
// row lies next to the page with the rows after it beyond, wrapping round. One line: the
// tabs in their natural lengths, from the first one shown.
TTabRows LayOutTabRows(const TTabRowsInput& input);

// The first tab to show on one line of `room` so that tab `index` shows whole, moving
// from `firstShown` as little as it can.
int FirstShownFor(const std::vector<int>& lengths, int room, int firstShown, int index);

// A rectangle of the edge frame on a bar of size `bar` standing on `side`, whose rows
// take `thickness` next to the page.
QRect TabRectOnSide(TTabSide side, const QRect& frameRect, QSize bar, int thickness);
// The bar's extent along its edge and across it.
int AlongEdge(TTabSide side, QSize size);
int AcrossEdge(TTabSide side, QSize size);
