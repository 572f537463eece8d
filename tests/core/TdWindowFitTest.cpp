// Window bounds from the settings file are fitted to the screens: a window never larger
// than its screen, and its whole title bar on a screen, whatever the file says.
#include "OptionsTestSupport.h"

#include "core/TdWindowFit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

QRect Fitted(TWindowBounds b, const QList<QRect>& areas) {
  const TWindowBounds f = FitWindowToScreens(b, areas);
  return {f.Left, f.Top, f.Width, f.Height};
}

}  // namespace

TEST(WindowFit, BoundsAreFittedToTheScreenTheTitleBarIsOn) {
  const QList<QRect> one = {QRect(0, 0, 1280, 1024)};
  // A panel at the top and a second screen on the left of the primary one.
  const QList<QRect> two = {QRect(0, 24, 1280, 1000), QRect(-1024, 0, 1024, 768)};
  struct Case {
    const char* name;
    TWindowBounds stored;
    QList<QRect> areas;
    QRect expected;
  } cases[] = {
      {"AWindowThatFitsStaysAsItIs", {100, 80, 700, 500}, one, {100, 80, 700, 500}},
      {"AHugeSizeTakesTheScreenBelowTheTitleBar", {0, 0, 100000, 100000}, one, {0, 0, 1264, 984}},
      {"TheLargestSizeAndCorner", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, one, {0, 992, 1264, 984}},
      {"FarOffLeftAndTopMoveIn", {-99999, -99999, 700, 500}, one, {0, 0, 700, 500}},
      {"AWindowPartlyOffTheRightMovesLeft", {1000, 100, 700, 500}, one, {564, 100, 700, 500}},
      {"ATopNearTheBottomKeepsTheTitleBarOn", {100, 1020, 700, 500}, one, {100, 992, 700, 500}},
      {"CentredKeepsMinusOneAndLosesItsSize", {-1, 50, 5000, 5000}, one, {-1, 50, 1264, 984}},
      {"ThePanelIsLeftFree", {100, 0, 700, 5000}, two, {100, 24, 700, 960}},
      {"TheOtherScreenKeepsItsWindow", {-900, 100, 700, 500}, two, {-900, 100, 700, 500}},
      {"TheOtherScreenFitsItsOwnSize", {-900, 100, 1200, 2000}, two, {-1024, 100, 1008, 728}},
      {"OffEveryScreenGoesToThePrimaryOne", {-5000, 3000, 700, 500}, two, {0, 992, 700, 500}},
  };
  for (const Case& c : cases) EXPECT_EQ(Fitted(c.stored, c.areas), c.expected) << c.name;
}

// Only the bounds are fitted; every other key of the file reads as it is stored.
TEST(WindowFit, TheSettingsFileReadsFittedBounds) {
  OptionsPins pins({1280, 1024});
  pins.Desktop().screenAreas = {QRect(0, 30, 1280, 994)};
  TempDir dir;
  WriteAll(dir.File("pendra.ini"),
           "[General]\nLeft=-99999\nTop=-99999\nWidth=2147483647\nHeight=100000\nSplitterPercent=63\n");
  TTdAppOptionsHandler handler(dir.File("pendra.ini"));
  handler.ReadOptions();
  const TTdAppOptions& o = handler.Options();
  EXPECT_EQ(QRect(o.Left, o.Top, o.Width, o.Height), QRect(0, 30, 1264, 954));
  EXPECT_EQ(o.SplitterPercent, 63);
}
