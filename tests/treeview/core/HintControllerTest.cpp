// The hint controller without a widget: whether a hint shows, what it says and the
// rectangle that keeps it, by hint mode and by what lies under the mouse, against a fake
// control with one 18-pixel row under a 20-pixel header in a 200 × 100 viewport.
#include <gtest/gtest.h>

#include <string>

#include "treeview/LazyNodeStore.h"
#include "treeview/LazyTreeHintController.h"

namespace {

constexpr QPoint kGlobalOrigin(1000, 500);  // where the viewport's origin lies on the screen
constexpr int kRowHeight = 18;
constexpr int kTextLeft = 22;  // indent 18 + margin 4

// The header lies above the viewport at negative y, and the single row covers y 0 to 17. Columns
// are 100 pixels wide, so x / 100 is the column.
class FakeHintHost : public TLazyTreeHintHost {
public:
  // The control, its columns and its owner.
  PLazyNode node = nullptr;
  int columns = 2;  // 100 pixels each; 0: a tree without header columns
  bool spanEmptyCells = false;
  bool secondCellEmpty = false;
  int textWidth = 30;
  TLTAlignment alignment = taLeftJustify;
  bool checkBoxes = false;
  int stateImage = 0;
  QString columnHint, ownerHint, cellText = QStringLiteral("the whole cell text");
  bool editing = false, focused = true, grabbed = false, leftButton = false, headerBusy = false;
  bool animationsStopped = false;
  // The view state the controller reads; DoStateChange moves it as the control does.
  TLazyTreeViewState view;
  // What the controller did.
  int ownerAsked = 0;
  bool windowShowing = false;
  QString windowText, toolTipText;
  TLTHintInfo windowInfo;

  THitInfo HitAt(QPoint pos) override {
    THitInfo hit;
    if (pos.y() >= 0 && pos.y() < kRowHeight) hit.HitNode = node;
    // With no header columns the column is -1, so hints fall back to the whole row.
    hit.HitColumn = columns > 0 ? pos.x() / 100 : -1;
    return hit;
  }
  int ColumnCount() const override { return columns; }
  int MainColumn() const override { return columns > 0 ? 0 : -1; }
  int NextVisibleColumn(int c) const override { return c + 1 < columns ? c + 1 : -1; }
  int ColumnAtX(int x) const override { return x >= 0 && x < columns * 100 ? x / 100 : -1; }
  QRect ColumnBounds(int c) const override { return QRect(c * 100, 0, 100, 20); }
  TLTAlignment ColumnAlignment(int) const override { return alignment; }
  QString ColumnHint(int c) const override { return c == 0 ? columnHint : QString(); }
  int HeaderHeight() const override { return 20; }
  bool HeaderShowsHints() const override { return true; }
  bool HeaderIsBusy() const override { return headerBusy; }
  // A negative column gives the full 200-pixel row.
  QRect CellRect(PLazyNode, int c) override {
    return c < 0 ? QRect(0, 0, 200, kRowHeight) : QRect(c * 100, 0, 100, kRowHeight);
  }
  int IndentOf(PLazyNode) override { return 18; }
  int Margin() const override { return 4; }
  bool CheckBoxesShown() const override { return checkBoxes; }
  int CheckImageWidth() const override { return 13; }
  int StateImageWidth(PLazyNode, int) override { return stateImage; }
  int NormalImageWidth(PLazyNode, int) override { return 0; }
  int NodeWidth(PLazyNode, int) override { return textWidth; }
  bool SpansEmptyCells() const override { return spanEmptyCells; }
  // Only the second column can be empty. An empty second cell is what lets a spanning first cell
  // grow to 200 pixels.
  bool CellIsEmpty(PLazyNode, int c) override { return c == 1 && secondCellEmpty; }
  int ClientWidth() const override { return 200; }
  QRect ViewportRect() const override { return QRect(0, 0, 200, 100); }
  QPoint ViewportToGlobal(QPoint pos) const override { return pos + kGlobalOrigin; }
  bool IsEditing() const override { return editing; }
  bool HasFocusOrIsActive() const override { return focused; }
  bool MouseGrabbed() const override { return grabbed; }
  bool LeftButtonDown() const override { return leftButton; }
  void DoStateChange(TLazyTreeStates enter, TLazyTreeStates leave) override {
    // Enter is added before leave is removed, matching how the control moves its state.
    view.states = view.states + enter - leave;
  }
  QString HintCellText(PLazyNode, int) override { return cellText; }
  QString OwnerHint(PLazyNode, int) override {
    // The count lets tests see whether a hint was worked out afresh or kept.
    ++ownerAsked;
    return ownerHint;
  }
  bool HintAnimationsStopped() const override { return animationsStopped; }
  bool HintWindowShowing() const override { return windowShowing; }
  bool ShowHintWindow(const TLTHintInfo& info) override {
    windowInfo = info;
    // The window measures nothing for an empty text.
    windowShowing = !info.Text.isEmpty();
    windowText = windowShowing ? info.Text : QString();
    return windowShowing;
  }
  void CancelHintWindow() override {
    windowShowing = false;
    windowText.clear();
  }
  void ShowToolTip(QPoint, const QString& text) override { toolTipText = text; }
  void HideToolTip() override { toolTipText.clear(); }
};

class HintSettings : public TLazyTreeHintSettings {};

// One node under the root of a store with no owner. Hints are switched on before each test picks a
// mode.
class HintController : public ::testing::Test {
protected:
  HintController() {
    host.node = store.NewNode();
    store.Link(host.node, store.Root(), amAddChildLast);
    settings.SetShowHint(true);
  }
  TLazyNodeStore store{nullptr};
  FakeHintHost host;
  HintSettings settings;
  // Declared last, so host, settings and view exist before the controller holds references to
  // them.
  TLazyTreeHintController controller{host, settings, host.view};
};

enum TPlace { pHeader, pRow, pEmpty };
enum TRectKind { rkNone, rkHeaderCell, rkRowSpan, rkCellText, rkViewport };

// x = 30 lies in the first column and inside a 30-pixel text that starts at 22. y = -5 falls in
// the header, 5 in the row, and 60 below the only row.
QPoint PointOver(TPlace place) {
  switch (place) {
    case pHeader:
      return {30, -5};
    case pRow:
      return {30, 5};
    case pEmpty:
      return {30, 60};
  }
  return {};
}

QRect RectOf(TRectKind kind, int textWidth) {
  switch (kind) {
    case rkNone:
      return {};
    case rkHeaderCell:
      // The header cell sits above the viewport origin, from y -20 to 0.
      return QRect(0, -20, 100, 20);
    case rkRowSpan:
      return QRect(0, 0, 100, kRowHeight);
    case rkCellText:
      // With textWidth 150 this runs from 22 to 172, past the first column's edge at 100. That is
      // why 150 counts as cut off.
      return QRect(kTextLeft, 0, textWidth, kRowHeight);
    case rkViewport:
      return QRect(0, 0, 200, 100);
  }
  return {};
}

struct ShowCase {
  const char* name;
  TLTHintMode mode;
  TPlace place;
  int textWidth;  // 30 fits the first column, 150 is cut off at its edge
  bool spansEmptySecondCell;
  const char* ownerHint;
  const char* columnHint;
  const char* controlHint;
  bool shows;        // a hint opens, the window's or the desktop's tooltip
  bool ownWindow;    // in the tree's window
  const char* text;  // what it says
  TRectKind rect;    // the rectangle that keeps it (HintShow's cursor rectangle)
};

// In default mode the control's hint is shown as the desktop tooltip up to the bar, so "Tasks|All
// your tasks" shows "Tasks", kept by the whole viewport. When the owner has nothing to say, the
// hint is still decided with a rectangle but nothing shows. With an empty spanned neighbour the
// cell reaches 200, so 172 fits and no tooltip is needed.
const ShowCase kShowCases[] = {
    {"default: the control's hint up to the bar", hmDefault, pRow, 30, false, "owner", "", "Tasks|All your tasks", true,
     false, "Tasks", rkViewport},
    {"default without a control hint", hmDefault, pRow, 30, false, "owner", "", "", false, false, "", rkNone},
    {"hint: the owner's text below the row", hmHint, pRow, 30, false, "Due today", "", "Tasks", true, true, "Due today",
     rkRowSpan},
    {"hint: the owner has nothing to say", hmHint, pRow, 30, false, "", "", "Tasks", false, true, "", rkRowSpan},
    {"hint: no node below the rows", hmHint, pEmpty, 30, false, "Due today", "", "Tasks", false, false, "", rkNone},
    {"hint and default: the owner's text over a node", hmHintAndDefault, pRow, 30, false, "Due today", "", "Tasks",
     true, true, "Due today", rkRowSpan},
    {"hint and default: the control's hint below the rows", hmHintAndDefault, pEmpty, 30, false, "Due today", "",
     "Tasks", true, false, "Tasks", rkViewport},
    {"tooltip: a text that fits needs none", hmTooltip, pRow, 30, false, "owner", "", "Tasks", false, false, "",
     rkNone},
    {"tooltip: a cut-off text shows whole over itself", hmTooltip, pRow, 150, false, "owner", "", "Tasks", true, true,
     "the whole cell text", rkCellText},
    {"tooltip: an empty neighbour takes the text in", hmTooltip, pRow, 150, true, "owner", "", "Tasks", false, false,
     "", rkNone},
    {"tooltip: nothing below the rows", hmTooltip, pEmpty, 150, false, "owner", "", "Tasks", false, false, "", rkNone},
    {"header: the column's hint in every mode", hmTooltip, pHeader, 150, false, "owner", "Title column", "Tasks", true,
     true, "Title column", rkHeaderCell},
    {"header: the column's hint before the control's", hmDefault, pHeader, 30, false, "owner", "Title column", "Tasks",
     true, true, "Title column", rkHeaderCell},
    {"header: a column without a hint", hmHint, pHeader, 30, false, "owner", "", "Tasks", false, false, "", rkNone},
};

TEST_F(HintController, WhetherWhatAndWhereByModeAndPlace) {
  for (const ShowCase& c : kShowCases) {
    SCOPED_TRACE(c.name);
    // A fresh host per case keeps window text and tooltip text from one case out of the next. The
    // settings are shared, but each case sets both mode and hint.
    FakeHintHost fresh;
    fresh.node = host.node;
    fresh.textWidth = c.textWidth;
    // One flag both allows spanning and empties the second cell, since spanning has no effect
    // without an empty neighbour.
    fresh.spanEmptyCells = fresh.secondCellEmpty = c.spansEmptySecondCell;
    fresh.ownerHint = QString::fromUtf8(c.ownerHint);
    fresh.columnHint = QString::fromUtf8(c.columnHint);
    settings.SetHintMode(c.mode);
    settings.SetHint(QString::fromUtf8(c.controlHint));
    TLazyTreeHintController hints(fresh, settings, fresh.view);

    TLTHintInfo info;
    const bool decided = hints.HintShow(PointOver(c.place), info);
    EXPECT_EQ(decided ? info.CursorRect : QRect(), RectOf(c.rect, c.textWidth));
    // A rectangle is decided exactly when the table names one, even where nothing ends up shown.
    EXPECT_EQ(decided, c.rect != rkNone);

    // Cleared so that tsHint afterwards reflects only what ShowHintFor did.
    fresh.view.states = {};
    hints.ShowHintFor(PointOver(c.place));
    const QString shown = c.ownWindow ? fresh.windowText : fresh.toolTipText;
    EXPECT_EQ(shown, QString::fromUtf8(c.text));
    EXPECT_EQ(fresh.windowShowing, c.shows && c.ownWindow);
    EXPECT_EQ(!fresh.toolTipText.isEmpty(), c.shows && !c.ownWindow);
    // tsHint stands exactly while a hint shows; a window with nothing to say leaves it.
    EXPECT_EQ(fresh.view.states.Contains(tsHint), c.shows) << "state";
    // Only a hint in the tree's own window leaves a rectangle to stay in. Tooltips leave none.
    EXPECT_EQ(hints.LastHintRect(), c.shows && c.ownWindow ? RectOf(c.rect, c.textWidth) : QRect());
  }
}

struct BlockCase {
  const char* name;
  // Applied to a fresh host and settings before the controller is built.
  void (*set)(FakeHintHost&, HintSettings&);
  bool shows;
};

const BlockCase kBlockCases[] = {
    {"nothing in the way", [](FakeHintHost&, HintSettings&) {}, true},
    {"hints switched off", [](FakeHintHost&, HintSettings& s) { s.SetShowHint(false); }, false},
    {"another widget holds the mouse", [](FakeHintHost& h, HintSettings&) { h.grabbed = true; }, false},
    {"the header sizes a column", [](FakeHintHost& h, HintSettings&) { h.headerBusy = true; }, false},
    {"neither focus nor an active window", [](FakeHintHost& h, HintSettings&) { h.focused = false; }, false},
    {"scrolling", [](FakeHintHost& h, HintSettings&) { h.view.states.Include(tsScrolling); }, false},
    {"drawing a selection rectangle", [](FakeHintHost& h, HintSettings&) { h.view.states.Include(tsDrawSelecting); },
     false},
    {"editing the node under the mouse",
     [](FakeHintHost& h, HintSettings&) {
       h.editing = true;
       // The focused node is the one under the mouse, so its own edit keeps the hint away.
       h.view.focusedNode = h.node;
     },
     false},
    {"editing another node, without focus",
     [](FakeHintHost& h, HintSettings&) {
       h.editing = true;
       // No focused node is set, so the edit is elsewhere. The case expects the edit to stand in
       // for the missing focus.
       h.focused = false;
     },
     true},
};

TEST_F(HintController, WhatKeepsAHintAway) {
  for (const BlockCase& c : kBlockCases) {
    SCOPED_TRACE(c.name);
    FakeHintHost fresh;
    fresh.node = host.node;
    fresh.ownerHint = QStringLiteral("Due today");
    HintSettings s;
    s.SetShowHint(true);
    // Hint mode with an owner text shows by default, so the setter alone decides each result.
    s.SetHintMode(hmHint);
    c.set(fresh, s);
    TLazyTreeHintController hints(fresh, s, fresh.view);
    TLTHintInfo info;
    EXPECT_EQ(hints.HintShow(PointOver(pRow), info), c.shows);
  }
}

TEST_F(HintController, APressedLeftButtonKeepsHeaderHintsAway) {
  host.columnHint = QStringLiteral("Title column");
  TLTHintInfo info;
  EXPECT_TRUE(controller.HintShow(PointOver(pHeader), info));
  host.leftButton = true;
  // The same header point that just gave a hint gives none while the left button is down.
  EXPECT_FALSE(controller.HintShow(PointOver(pHeader), info));
}

TEST_F(HintController, HintsPlacedBelowWhatTheyName) {
  settings.SetHintMode(hmHint);
  host.ownerHint = QStringLiteral("Due today");
  TLTHintInfo info;
  ASSERT_TRUE(controller.HintShow(QPoint(30, 5), info));
  // A row hint opens 2 pixels below the 18-pixel row. With the origin at (1000, 500) that is
  // (1030, 520).
  EXPECT_EQ(info.HintPos, kGlobalOrigin + QPoint(30, kRowHeight + 2));
  host.columnHint = QStringLiteral("Title column");
  ASSERT_TRUE(controller.HintShow(QPoint(30, -5), info));
  // A header hint opens at y 0, just under the header that ends there.
  EXPECT_EQ(info.HintPos, kGlobalOrigin + QPoint(30, 0));
  settings.SetHintMode(hmTooltip);
  host.textWidth = 150;
  ASSERT_TRUE(controller.HintShow(QPoint(30, 5), info));
  EXPECT_EQ(info.HintPos, kGlobalOrigin + QPoint(kTextLeft, 0));  // laid over the text itself
}

TEST_F(HintController, AHintStaysWhileTheMouseStaysInsideIt) {
  settings.SetHintMode(hmHint);
  host.ownerHint = QStringLiteral("Due today");
  controller.ShowHintFor(QPoint(30, 5));
  ASSERT_TRUE(host.windowShowing);
  // (60, 10) is still inside the row span of the first column, so the shown hint is kept and the
  // owner is not asked again.
  controller.ShowHintFor(QPoint(60, 10));
  EXPECT_EQ(host.ownerAsked, 1);
  controller.ShowHintFor(QPoint(130, 10));  // the next cell: asked afresh
  EXPECT_EQ(host.ownerAsked, 2);
  // A window that closed on its own leaves no rectangle to stay in.
  controller.HintWindowHidden();
  host.windowShowing = false;
  controller.ShowHintFor(QPoint(130, 10));
  EXPECT_EQ(host.ownerAsked, 3);
  // Cancelling closes the window, leaves tsHint and forgets the rectangle.
  controller.CancelHint();
  EXPECT_FALSE(host.windowShowing);
  EXPECT_FALSE(host.view.states.Contains(tsHint));
  EXPECT_EQ(controller.LastHintRect(), QRect());
}

TEST_F(HintController, PauseBeforeAHintOpens) {
  struct Case {
    TLTHintMode mode;
    QPoint at;
    bool animationsStopped;
    int pause;
  };
  const Case cases[] = {
      {hmTooltip, {30, 5}, false, 0},    // tooltips at once
      {hmTooltip, {30, -5}, false, -1},  // the header waits for the desktop's delay
      {hmHint, {30, 5}, false, -1},
      {hmHint, {30, -5}, true, 0},  // once animations were stopped, header hints come at once
  };
  for (const Case& c : cases) {
    settings.SetHintMode(c.mode);
    host.animationsStopped = c.animationsStopped;
    // Mode and y are printed with a mismatch to tell the cases apart.
    EXPECT_EQ(controller.HintShowPause(c.at), c.pause) << c.mode << " " << c.at.y();
  }
}

TEST_F(HintController, WhereACellsTextStands) {
  struct Case {
    const char* name;
    int column;
    TLTAlignment alignment;
    bool checkBox;
    int stateImage;
    int left;
  };
  // Check box 13 plus 2 and state image 16 plus 2 give 22 + 33 = 55. Right-aligned gives 100 − 30
  // = 70. Centred gives 22 + (100 − 22 − 30) / 2 = 46. In another column only the margin counts:
  // 100 + 4 = 104.
  const Case cases[] = {
      {"main column: indent and margin", 0, taLeftJustify, false, 0, kTextLeft},
      {"a check box and a state image before it", 0, taLeftJustify, true, 16, kTextLeft + 13 + 2 + 16 + 2},
      {"right-aligned in the room left", 0, taRightJustify, false, 0, 100 - 30},
      {"centred in the room left", 0, taCenter, false, 0, kTextLeft + (100 - kTextLeft - 30) / 2},
      {"another column: no indent, no check box", 1, taLeftJustify, true, 0, 100 + 4},
  };
  // The node needs a check type for the checkBoxes flag to move its text.
  host.node->CheckType = ctCheckBox;
  for (const Case& c : cases) {
    host.alignment = c.alignment;
    host.checkBoxes = c.checkBox;
    host.stateImage = c.stateImage;
    EXPECT_EQ(controller.CellTextRect(host.node, c.column), QRect(c.left, 0, 30, kRowHeight)) << c.name;
  }
}

}  // namespace
