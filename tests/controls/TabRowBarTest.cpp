// The tab bar as a user meets it beside its page: several rows on each side with every tab
// in sight, one scrolled line, keys and clicks, and tabs coming and going.
#include "controls/TabBarLayout.h"
#include "controls/TabRowBar.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// A bar and its page in a holder, shown, as the main window holds the quick-filter tabs.
class TabRowBarTest : public ::testing::Test {
protected:
  void SetUp() override {
    bar = new TTabRowBar(&holder);
    page = new QWidget(&holder);
    page->setMinimumSize(100, 100);
    new TTabBarLayout(&holder, bar, page);
    holder.resize(600, 400);
  }

  void AddTabs(int count) {
    for (int i = 1; i <= count; ++i) bar->addTab(QStringLiteral("Category %1").arg(i));
  }

  void Show() {
    holder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
    Settle();
  }

  // The holder's layout runs when its request comes round.
  void Settle() { QApplication::processEvents(); }

  QRect BarRect() const { return bar->geometry(); }

  QWidget holder;
  TTabRowBar* bar = nullptr;
  QWidget* page = nullptr;
};

struct SideCase {
  QTabBar::Shape shape;
  // The bar beside the page on its side, and a tab against the page.
  bool (*beside)(const QRect& bar, const QRect& page);
  bool (*againstPage)(const QRect& tab, const QRect& barInHolder, const QRect& page);
};

const SideCase kSides[] = {
    {QTabBar::RoundedNorth, [](const QRect& b, const QRect& p) { return b.bottom() < p.top(); },
     [](const QRect& t, const QRect& b, const QRect& p) { return b.top() + t.bottom() + 1 == p.top(); }},
    {QTabBar::RoundedSouth, [](const QRect& b, const QRect& p) { return b.top() > p.bottom(); },
     [](const QRect& t, const QRect& b, const QRect& p) { return b.top() + t.top() == p.bottom() + 1; }},
    {QTabBar::RoundedWest, [](const QRect& b, const QRect& p) { return b.right() < p.left(); },
     [](const QRect& t, const QRect& b, const QRect& p) { return b.left() + t.right() + 1 == p.left(); }},
    {QTabBar::RoundedEast, [](const QRect& b, const QRect& p) { return b.left() > p.right(); },
     [](const QRect& t, const QRect& b, const QRect& p) { return b.left() + t.left() == p.right() + 1; }},
};

TEST_F(TabRowBarTest, SeveralLinesShowEveryTabOnEverySideAndTheSelectedRowAgainstThePage) {
  AddTabs(31);
  bar->SetMultiLine(true);
  Show();
  // The same bar turned from side to side, as the options move it while the window is up.
  for (const SideCase& side : kSides) {
    SCOPED_TRACE(int(side.shape));
    bar->setShape(side.shape);
    Settle();
    EXPECT_TRUE(side.beside(BarRect(), page->geometry()));
    EXPECT_GE(page->width(), 100);
    EXPECT_GE(page->height(), 100);
    EXPECT_GT(bar->RowCount(), 1);
    for (int i = 0; i < bar->count(); ++i) {
      EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << "tab " << i << " is cut";
      for (int j = 0; j < i; ++j) EXPECT_FALSE(bar->tabRect(i).intersects(bar->tabRect(j))) << j << " and " << i;
    }
    EXPECT_FALSE(bar->findChild<QToolButton*>(QStringLiteral("ScrollRightButton"))->isVisible());
    // Every tab is painted where it lies, in rows away from the page too: its inside is
    // the tab's own colour, not the bare bar with a caption on it.
    const QImage picture = bar->grab().toImage();
    const QRgb bare = bar->palette().color(QPalette::Window).rgb();
    for (int i = 0; i < bar->count(); ++i) {
      if (i == bar->currentIndex()) continue;
      const QRect inside = bar->tabRect(i).adjusted(4, 4, -4, -4);
      int bareCount = 0;
      for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) bareCount += picture.pixel(x, y) == bare;
      EXPECT_LT(bareCount * 2, inside.width() * inside.height()) << "tab " << i << " is not drawn";
    }
    // A click on the farthest tab brings its row to the page.
    const int last = bar->count() - 1;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(last).center());
    EXPECT_EQ(bar->currentIndex(), last);
    EXPECT_TRUE(side.againstPage(bar->tabRect(last), BarRect(), page->geometry()));
    bar->setCurrentIndex(0);
    EXPECT_TRUE(side.againstPage(bar->tabRect(0), BarRect(), page->geometry()));
  }
}

TEST_F(TabRowBarTest, OneLineScrollsToTheLastTab) {
  AddTabs(31);
  Show();
  for (const SideCase& side : kSides) {
    SCOPED_TRACE(int(side.shape));
    bar->setShape(side.shape);
    bar->setCurrentIndex(0);
    Settle();
    EXPECT_TRUE(side.beside(BarRect(), page->geometry()));
    EXPECT_EQ(bar->RowCount(), 1);
    QToolButton* forward = bar->findChild<QToolButton*>(QStringLiteral("ScrollRightButton"));
    const int last = bar->count() - 1;
    ASSERT_TRUE(forward->isVisible() && forward->isEnabled());
    for (int press = 0; press < bar->count() && forward->isEnabled(); ++press) forward->click();
    EXPECT_FALSE(forward->isEnabled()) << "the end is not reached";
    EXPECT_TRUE(bar->rect().contains(bar->tabRect(last)));
    EXPECT_FALSE(bar->tabRect(last).intersects(forward->geometry())) << "the last tab lies under the buttons";
    EXPECT_EQ(bar->tabAt(forward->geometry().center()), -1);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(last).center());
    EXPECT_EQ(bar->currentIndex(), last);
    // Selecting the first tab by program scrolls it back into sight.
    bar->setCurrentIndex(0);
    EXPECT_TRUE(bar->rect().contains(bar->tabRect(0)));
  }
}

TEST_F(TabRowBarTest, KeysAndTheWheelStepThroughTheTabs) {
  AddTabs(5);
  const struct {
    QTabBar::Shape shape;
    int from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int to;
  } cases[] = {
      {QTabBar::RoundedNorth, 2, Qt::Key_Right, {}, 3},
      {QTabBar::RoundedNorth, 2, Qt::Key_Left, {}, 1},
      {QTabBar::RoundedNorth, 4, Qt::Key_Right, {}, 4},
      {QTabBar::RoundedNorth, 0, Qt::Key_Left, {}, 0},
      {QTabBar::RoundedNorth, 2, Qt::Key_Down, {}, 2},
      {QTabBar::RoundedNorth, 2, Qt::Key_End, {}, 4},
      {QTabBar::RoundedNorth, 2, Qt::Key_Home, {}, 0},
      {QTabBar::RoundedNorth, 4, Qt::Key_Tab, Qt::ControlModifier, 0},
      {QTabBar::RoundedNorth, 0, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 4},
      {QTabBar::RoundedSouth, 1, Qt::Key_PageDown, Qt::ControlModifier, 2},
      {QTabBar::RoundedWest, 2, Qt::Key_Down, {}, 3},
      {QTabBar::RoundedEast, 2, Qt::Key_Up, {}, 1},
      {QTabBar::RoundedWest, 2, Qt::Key_Right, {}, 3},
  };
  Show();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "shape " << c.shape << " from " << c.from << " key " << c.key);
    bar->setShape(c.shape);
    bar->setCurrentIndex(c.from);
    QTest::keyClick(bar, c.key, c.modifiers);
    EXPECT_EQ(bar->currentIndex(), c.to);
  }
  // A notch away from the user steps back, toward the user forward.
  bar->setCurrentIndex(2);
  for (const auto& [notch, to] : {std::pair{-120, 3}, std::pair{120, 2}, std::pair{120, 1}}) {
    const QPointF at = bar->tabRect(0).center();
    QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
    EXPECT_EQ(bar->currentIndex(), to) << "notch " << notch;
  }
}

TEST_F(TabRowBarTest, TabsComeAndGoAsOnQTabBar) {
  QSignalSpy changes(bar, &TTabRowBar::currentChanged);
  AddTabs(3);
  EXPECT_EQ(bar->currentIndex(), 0) << "the first tab added is current";
  ASSERT_EQ(changes.count(), 1);
  bar->setCurrentIndex(7);
  EXPECT_EQ(bar->currentIndex(), 0) << "no such tab";
  bar->setCurrentIndex(1);
  bar->removeTab(1);
  EXPECT_EQ(bar->currentIndex(), 1) << "the tab after the removed current one";
  bar->removeTab(1);
  EXPECT_EQ(bar->currentIndex(), 0) << "the last went: the one before";
  bar->removeTab(0);
  EXPECT_EQ(bar->currentIndex(), -1);
  EXPECT_EQ(changes.count(), 5);
  EXPECT_EQ(changes.last().first().toInt(), -1);
  EXPECT_EQ(bar->ThicknessFor(600), 0) << "no tabs, no bar";
}

}  // namespace
