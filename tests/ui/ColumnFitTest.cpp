/*
 * Tests TColumnFitter, which keeps each column's widest text width across the visible rows, along
 * with the helpers that turn a measured width into a column width. FixedMeasurer gives exact,
 * predictable widths; KerningMeasurer adds kerning, upper bounds and width keys, so a fitter can
 * skip texts whose bound cannot win. The tests tell the fitter about shown, removed and edited
 * tasks and compare its kept maxima with a fresh fitter, or with one that measures every text, at
 * each step. Further tests cover widths adopted from another fitter and columns whose widths are
 * kept by value.
 */
#include "TaskPresentationFixture.h"

#include "ui/ColumnFit.h"
#include "ui/TaskCellTexts.h"
#include "ui/TaskRowState.h"

#include <functional>
#include <limits>

namespace {

// Every character 7 pixels wide; bold rows 8.
class FixedMeasurer : public TTextMeasurer {
public:
  // Holds a reference, so later changes to the fixture's options change which rows measure bold.
  explicit FixedMeasurer(const TTdAppOptions& options) : options_(options) {}
  int TextWidth(const QString& text, TRowState state) override {
    // Width is characters times 7, or times 8 in a bold font. For example, "Short" is 5 × 7 = 35,
    // and "A longer one" in an urgent row is 12 × 8 = 96.
    return static_cast<int>(text.size()) * (RowStateFont(state, options_).Bold ? 8 : 7);
  }

private:
  const TTdAppOptions& options_;
};

class ColumnFitTest : public TaskPresentationFixture {
protected:
  FixedMeasurer measurer{options};
  // Declared after measurer, so it is constructed with a measurer that already exists.
  TColumnFitter fitter{measurer};
  std::vector<const TTdTodo*> visible;

  // Advances the context's clock by `later`, in the same units as TDateTime; the days test uses
  // 0.005 for minutes and 0.2 for hours. The result is a reference into the fitter and is read
  // again after each fit.
  const TColumnWidths& Largest(TDateTime later = 0) {
    TTaskViewContext c = Context();
    c.Now += later;
    return fitter.LargestTexts(
        [this](const std::function<void(const TTdTodo&)>& visit) {
          // Iterates `visible` as it is when the fit runs, so tests can change the row set between
          // calls.
          for (const TTdTodo* t : visible) visit(*t);
        },
        c);
  }
};

TEST_F(ColumnFitTest, WidestTextOfEachColumnInTheRowsFont) {
  TTdTodo& a = AddTask(QStringLiteral("Short"));
  TTdTodo& b = AddTask(QStringLiteral("A longer one"));
  b.Priority = 4;  // urgent rows are bold
  visible = {&a, &b};
  const TColumnWidths& w = Largest();
  EXPECT_EQ(w[tcTitle], 12 * 8);
  EXPECT_EQ(w[tcPriority], 6 * 8);  // "Urgent"
  // Both rows have a due text of the same length, so the width comes from the bold row's 8 pixels
  // per character: 10 × 8 = 80.
  EXPECT_EQ(w[tcDue], 10 * 8) << "the bold row's date is the wider";
  EXPECT_EQ(w[tcID], 0) << "hidden column";
  EXPECT_EQ(w[tcDone], 0) << "no text";
}

TEST_F(ColumnFitTest, FitRulesPerColumn) {
  struct Case {
    const char* name;
    std::function<void()> change;
    int column, measured, minWidth, want;
  };
  // Each case gives the measured width and the header minimum for one column. Check and flag
  // columns come out at 20 whatever is measured. The title takes the larger of measured and
  // minimum. Status adds 20 to the text when an image shows too (50 → 70), and falls to 20 with
  // the image alone.
  const Case cases[] = {
      {"check column", [] {}, tcDone, 300, 10, 20},
      {"flag column", [] {}, tcFlag, 300, 10, 20},
      {"title", [] {}, tcTitle, 120, 40, 120},
      {"title below its caption", [] {}, tcTitle, 30, 40, 40},
      {"status text and image", [] {}, tcStatus, 50, 10, 70},
      {"status image only", [&] { options.DisplayTextStatus = false; }, tcStatus, 50, 10, 20},
      {"status text only", [&] { options.DisplayImageStatus = false; }, tcStatus, 50, 10, 50},
  };
  const TTdAppOptions saved = options;
  for (const Case& c : cases) {
    // Restored before each case, so a case that turns off a status display does not carry into the
    // next one.
    options = saved;
    c.change();
    EXPECT_EQ(FitColumnWidth(c.column, c.measured, options, c.minWidth), c.want) << c.name;
  }
  EXPECT_EQ(MeasuredColumnWidth(100, 4), 110);
  EXPECT_EQ(HeaderMinWidth(33), 53);
}

TEST_F(ColumnFitTest, NothingIsMeasuredAgainUntilSomethingChanges) {
  TTdTodo& a = AddTask(QStringLiteral("Short"));
  TTdTodo& b = AddTask(QStringLiteral("Medium long"));
  visible = {&a, &b};
  Largest();
  // The count after the first fit is the baseline; the later checks compare against it.
  const auto measured = fitter.MeasureCount();
  // "Medium long" is 11 × 7 = 77, found again without any measuring.
  EXPECT_EQ(Largest()[tcTitle], 11 * 7);
  EXPECT_EQ(fitter.MeasureCount(), measured) << "a fit with nothing changed measures nothing";

  visible = {&a};
  // Only the row set changed, so the new maximum comes from widths kept per task. "Short" gives 5
  // × 7 = 35 with no new measurement.
  fitter.VisibleRowsChanged();
  EXPECT_EQ(Largest()[tcTitle], 5 * 7) << "the maximum follows the visible rows";
  EXPECT_EQ(fitter.MeasureCount(), measured) << "from the widths kept per task";

  a.Title = QStringLiteral("Now the longest title");
  // Marks a's texts stale, so the next fit measures them: 21 × 7 = 147.
  fitter.TaskChanged(&a);
  EXPECT_EQ(Largest()[tcTitle], 21 * 7);
  EXPECT_GT(fitter.MeasureCount(), measured);
}

TEST_F(ColumnFitTest, MaximaKeptThroughChangesEqualAFreshCount) {
  // Each step changes the rows or a task and tells the fitter as the task list does; the
  // maxima it keeps must be those of a fitter that counts every visible row afresh.
  TTdTodo& a = AddTask(QStringLiteral("Short"));
  TTdTodo& b = AddTask(QStringLiteral("The longest title"));
  TTdTodo& c = AddTask(QStringLiteral("Medium title"));
  TTdTodo& d = AddTask(QStringLiteral("The longest title"));
  TTdTodo& e = AddTask(QStringLiteral("An even longer title than those"));
  TTdTodo& f = AddTask(QStringLiteral("Tiny"));
  visible = {&a, &b, &c};
  Largest();
  const auto show = [&](TTdTodo& t) {
    visible.push_back(&t);
    // Reports the newly visible row together with the context its texts depend on.
    fitter.RowShown(t, Context());
  };
  const auto remove = [&](const TTdTodo& t) {
    std::erase(visible, &t);
    // Erases the row first and then reports the removal, the same order the task list uses.
    fitter.TaskRemoved(&t);
  };
  const auto edit = [&](TTdTodo& t, const std::function<void()>& change) {
    // The change happens before TaskChanged, so the fitter sees the new text when it next
    // measures.
    change();
    fitter.TaskChanged(&t);
  };
  struct Step {
    const char* name;
    std::function<void()> apply;
  };
  // Steps run in sequence on one kept fitter, so each starts from the previous state. For example,
  // b, removed in the second step, is shown again near the end.
  const Step steps[] = {
      {"a row with an equal widest title added", [&] { show(d); }},
      {"one of two widest rows deleted", [&] { remove(b); }},
      {"a row with a wider title added", [&] { show(e); }},
      {"a narrower row added", [&] { show(f); }},
      {"the widest row deleted", [&] { remove(e); }},
      {"a title edited wider", [&] { edit(c, [&] { c.Title = QStringLiteral("Medium title, now the widest"); }); }},
      {"the widest title edited narrower", [&] { edit(c, [&] { c.Title = QStringLiteral("M"); }); }},
      {"a row's priority makes it bold", [&] { edit(f, [&] { f.Priority = 4; }); }},
      {"a row edited twice before a fit", [&] {
         edit(a, [&] { a.Title = QStringLiteral("Once"); });
         edit(a, [&] { a.Title = QStringLiteral("Twice, and wider than any other"); });
       }},
      {"an edited row deleted before a fit", [&] {
         edit(d, [&] { d.Title = QStringLiteral("Edited, then gone at once, the widest"); });
         remove(d);
       }},
      {"a deleted row's task added again", [&] { show(b); }},
      {"every row deleted", [&] {
         // Iterates over a copy because remove erases from `visible`.
         for (const TTdTodo* t : std::vector<const TTdTodo*>(visible)) remove(*t);
       }},
  };
  for (const Step& step : steps) {
    step.apply();
    // A new measurer and fitter are built at every step from the current options. This reference
    // has no kept state.
    FixedMeasurer freshMeasurer(options);
    TColumnFitter fresh(freshMeasurer);
    const TColumnWidths want = fresh.LargestTexts(
        [this](const std::function<void(const TTdTodo&)>& visit) {
          for (const TTdTodo* t : visible) visit(*t);
        },
        Context());
    EXPECT_EQ(Largest(), want) << step.name;
  }
}

TEST_F(ColumnFitTest, DaysColumnsFollowTheClock) {
  options.DisplayDaysGone = true;
  TTdTodo& a = AddTask(QStringLiteral("x"));
  // Created 9.9 days before now, so the text is "9.9": 3 × 7 = 21.
  a.Created = now - 9.9;
  visible = {&a};
  EXPECT_EQ(Largest()[tcDaysGone], 3 * 7);  // "9.9"
  EXPECT_EQ(Largest(0.005)[tcDaysGone], 3 * 7) << "minutes later the width is kept";
  // 0.2 later the age reads "10.1", one character more: 4 × 7 = 28.
  EXPECT_EQ(Largest(0.2)[tcDaysGone], 4 * 7) << "hours later it is measured again: 10.1";
}

// Letters 7 pixels wide, "W" and "M" 12, other characters 20, and "AV" kerned 3 pixels
// narrower; bounds are the plain sums, and texts beyond ASCII have neither a bound nor a
// width key.
class KerningMeasurer : public TTextMeasurer {
public:
  // Takes the plain sum, then subtracts 3 for each adjacent "AV". "AVAVAVAV" is 8 × 7 − 4 × 3 =
  // 44, narrower than "abcdefg" at 49 even though its bound of 56 is larger.
  int TextWidth(const QString& text, TRowState) override {
    int width = Sum(text);
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
      if (text[i] == QLatin1Char('A') && text[i + 1] == QLatin1Char('V')) width -= 3;
    return width;
  }
  // Returns -1, meaning no bound, for any non-ASCII character. Otherwise it returns the plain sum,
  // which is never below TextWidth because kerning only subtracts.
  int UpperBound(const QString& text, TRowState) override {
    for (const QChar c : text)
      if (c.unicode() > 0x7F) return -1;
    return Sum(text);
  }
  // "A" and "V" kern, "W" and "M" are alike, every other ASCII character is like "a".
  QString WidthKey(const QString& text, TRowState) override {
    QString key;
    for (const QChar c : text) {
      if (c.unicode() > 0x7F) return {};
      key += c == QLatin1Char('A') || c == QLatin1Char('V') ? c : c == QLatin1Char('M') ? QChar(u'W')
             : c == QLatin1Char('W')                         ? c
                                                             : QChar(u'a');
    }
    return key;
  }

private:
  // W and M are 12, non-ASCII characters 20 and everything else 7. "日本語の題名" is 6 × 20 = 120 and
  // "WWWWWWW" is 7 × 12 = 84.
  static int Sum(const QString& text) {
    int width = 0;
    for (const QChar c : text) width += c == QLatin1Char('W') || c == QLatin1Char('M') ? 12 : c.unicode() > 0x7F ? 20 : 7;
    return width;
  }
};

class BoundedColumnFitTest : public TaskPresentationFixture {
protected:
  KerningMeasurer measurer;
  // The second argument is a row count. With 0 this fitter uses bounds for any number of rows; the
  // reference fitters pass the int maximum and measure every text.
  TColumnFitter bounded{measurer, 0};  // bounds at any number of rows
  std::vector<const TTdTodo*> visible;

  TColumnFitter::VisibleTasks Visible() {
    // Captures `this`, so each call walks `visible` as it is at that moment.
    return [this](const std::function<void(const TTdTodo&)>& visit) {
      for (const TTdTodo* t : visible) visit(*t);
    };
  }
  // What a fitter that measures every text finds.
  TColumnWidths Measured() {
    KerningMeasurer exactMeasurer;
    // A fresh exact fitter on every call, so nothing is kept between comparisons.
    TColumnFitter exact(exactMeasurer, std::numeric_limits<int>::max());
    return exact.LargestTexts(Visible(), Context());
  }
};

TEST_F(BoundedColumnFitTest, BoundsFindTheSameWidestTexts) {
  struct Case {
    const char* name;
    std::vector<const char*> titles;
    int widest;
  };
  const Case cases[] = {
      {"a short text of wide characters beats a long one of narrow", {"iiiiiiiiiii", "WWWWWWW", "abc"}, 84},
      {"kerning narrows the text of the largest bound", {"AVAVAVAV", "abcdefg"}, 49},
      {"a text without a bound is the widest", {"Plain title", "日本語の題名"}, 120},
      {"a text without a bound is narrower", {"A much longer plain title", "日本"}, 25 * 7},
      {"equal widest texts", {"abc", "xyz", "ab"}, 21},
      {"no text in the column", {"", ""}, 0},
  };
  // The notes column is shown, but no row has notes, so its width must stay 0.
  options.DisplayNotes = true;  // shown, and empty in every row
  for (const Case& c : cases) {
    visible.clear();
    for (const char* title : c.titles) visible.push_back(&AddTask(QString::fromUtf8(title)));
    // A new bounded fitter per case, because the store keeps the tasks from earlier cases.
    TColumnFitter fitter(measurer, 0);
    const TColumnWidths& widths = fitter.LargestTexts(Visible(), Context());
    EXPECT_EQ(widths[tcTitle], c.widest) << c.name;
    EXPECT_EQ(widths[tcNotes], 0) << c.name;
    EXPECT_EQ(widths, Measured()) << c.name;
  }
}

TEST_F(BoundedColumnFitTest, OnlyTextsWhoseBoundReachesTheWidestAreMeasured) {
  // Titles of 1 to 200 x's give bounds from 7 to 1400. None kern, so the largest bound is the
  // exact widest, and only that title needs measuring.
  for (int i = 1; i <= 200; ++i) visible.push_back(&AddTask(QString(i, QLatin1Char('x'))));
  KerningMeasurer exactMeasurer;
  TColumnFitter exact(exactMeasurer, std::numeric_limits<int>::max());
  EXPECT_EQ(bounded.LargestTexts(Visible(), Context()), exact.LargestTexts(Visible(), Context()));
  // Other columns are measured equally by both fitters, so the difference counts only the titles
  // skipped.
  EXPECT_EQ(exact.MeasureCount() - bounded.MeasureCount(), 199) << "one title measured of 200";
}

// Titles of one width all reach the widest bound: those of one key are measured once,
// and the fit is still the one measuring every title finds.
TEST_F(BoundedColumnFitTest, TitlesOfOneKeyAreMeasuredOnce) {
  struct Case {
    const char* name;
    std::function<QString(int)> title;
    int widest;
    int mostMeasured;  // titles measured of 300
  };
  // "Task 000001" is 11 × 7 = 77, and every numbered title shares one key. In the kerned case,
  // "xxAVxx" has bound 42 but width 39, while "abcdef" and "ghijkl" share key "aaaaaa" at 42: two
  // keys, two measurements. "日本1" is 2 × 20 + 7 = 47 and has no key, so all 300 are measured.
  const Case cases[] = {
      {"numbered titles", [](int i) { return QStringLiteral("Task %1").arg(i, 6, 10, QLatin1Char('0')); }, 77, 1},
      {"wide letters alike", [](int i) { return QString(i % 2 ? "WMW" : "MWM"); }, 36, 1},
      {"one kerned title among equal ones",
       [](int i) { return QString(i == 77 ? "xxAVxx" : i % 2 ? "abcdef" : "ghijkl"); }, 42, 2},
      {"every title kerned", [](int i) { return QString(i % 2 ? "AVxx" : "xAVx"); }, 25, 2},
      {"titles without a key", [](int i) { return QStringLiteral("日本%1").arg(i % 10); }, 47, 300},
  };
  for (const Case& c : cases) {
    visible.clear();
    for (int i = 1; i <= 300; ++i) visible.push_back(&AddTask(c.title(i)));
    TColumnFitter fitter(measurer, 0);
    KerningMeasurer exactMeasurer;
    TColumnFitter exact(exactMeasurer, std::numeric_limits<int>::max());
    const TColumnWidths& widths = fitter.LargestTexts(Visible(), Context());
    EXPECT_EQ(widths[tcTitle], c.widest) << c.name;
    EXPECT_EQ(widths, exact.LargestTexts(Visible(), Context())) << c.name;
    // The other columns' texts are measured alike by both.
    EXPECT_GE(exact.MeasureCount() - fitter.MeasureCount(), 300 - c.mostMeasured) << c.name;
  }
}

TEST_F(BoundedColumnFitTest, RowsLeftAtTheirBoundAreMeasuredWhenTheyCanBeWidest) {
  TTdTodo& a = AddTask(QStringLiteral("The widest title of all"));
  TTdTodo& b = AddTask(QStringLiteral("A second title"));
  // 12 × 7 = 84 bound, minus 6 × 3 kerning = 66.
  TTdTodo& c = AddTask(QStringLiteral("AVAVAVAVAVAV"));  // bound 84, text 66
  TTdTodo& d = AddTask(QStringLiteral("A second title"));
  TTdTodo& e = AddTask(QStringLiteral("Another one"));  // 77
  visible = {&a, &b, &c, &d, &e};
  // Only "The widest title of all" (161) is measured. Every other bound is below it, so those rows
  // are left at their bounds.
  bounded.LargestTexts(Visible(), Context());
  const auto remove = [&](const TTdTodo& t) {
    std::erase(visible, &t);
    bounded.TaskRemoved(&t);
  };
  struct Step {
    const char* name;
    std::function<void()> apply;
  };
  // After a, d and b go, c's bound of 84 is the largest left, so c must now be measured and gives
  // 66. Showing e then makes 77 the widest.
  const Step steps[] = {
      {"a row left at its bound hidden", [&] {
         std::erase(visible, &e);
         bounded.VisibleRowsChanged();
       }},
      {"the widest row deleted", [&] { remove(a); }},
      {"one of two equal widest rows deleted", [&] { remove(d); }},
      {"the other deleted", [&] { remove(b); }},
      {"the hidden row shown again, now the widest", [&] {
         visible.push_back(&e);
         bounded.RowShown(e, Context());
       }},
      {"a row edited wider", [&] {
         c.Title = QStringLiteral("Edited to be the widest title");
         bounded.TaskChanged(&c);
       }},
  };
  for (const Step& step : steps) {
    step.apply();
    EXPECT_EQ(bounded.LargestTexts(Visible(), Context()), Measured()) << step.name;
  }
}

}  // namespace

// Widths another fitter measured (a worker's, over all the tasks, some only by a bound)
// serve the fitter that takes them: whatever rows are visible, it finds what measuring
// every visible text finds, and measures only texts whose bound can be the widest.
TEST_F(BoundedColumnFitTest, AdoptedWidthsFitAsAFullMeasure) {
  std::vector<const TTdTodo*> all;
  for (const char* title : {"The widest title of all", "AVAVAVAVAVAVAVAVAV", "A second title", "Another one",
                            "WWW", "日本語の題名", "abc"})
    all.push_back(&AddTask(QString::fromUtf8(title)));
  struct Case {
    const char* name;
    std::vector<int> visible;  // indexes into all
  };
  const Case cases[] = {
      {"every row", {0, 1, 2, 3, 4, 5, 6}},
      {"the widest hidden: a row left at its bound can be the widest now", {1, 2, 3, 4, 6}},
      {"no row", {}},
  };
  for (const Case& c : cases) {
    KerningMeasurer asideMeasurer;
    // Fits over every task, with bounds. The non-ASCII title has no bound and is measured,
    // alongside the widest bounded title.
    TColumnFitter aside(asideMeasurer, 0);
    visible = all;
    aside.LargestTexts(Visible(), Context());
    KerningMeasurer ownMeasurer;
    TColumnFitter fitter(ownMeasurer, 0);
    fitter.Adopt(aside);
    visible.clear();
    for (int i : c.visible) visible.push_back(all[static_cast<size_t>(i)]);
    EXPECT_EQ(fitter.LargestTexts(Visible(), Context()), Measured()) << c.name;
    // With row 0 hidden, "AVAVAVAVAVAVAVAVAV" has the largest bound, 126 against 98 for "A second
    // title". It is measured once: 126 − 9 × 3 = 99, which wins by one pixel.
    EXPECT_LE(fitter.MeasureCount(), 1) << c.name << ": the adopted widths are not measured again";
  }
  // Kept through a change as its own widths are.
  KerningMeasurer asideMeasurer, ownMeasurer;
  TColumnFitter aside(asideMeasurer, 0), fitter(ownMeasurer, 0);
  visible = all;
  aside.LargestTexts(Visible(), Context());
  fitter.Adopt(aside);
  fitter.LargestTexts(Visible(), Context());
  // The store's first task, the first one added in this test, "The widest title of all".
  TTdTodo& widest = *store.GetTodo(0);
  widest.Title = QStringLiteral("short");
  fitter.TaskChanged(&widest);
  EXPECT_EQ(fitter.LargestTexts(Visible(), Context()), Measured()) << "the widest row edited narrower";
}

// Columns whose widths are kept by a key cheaper than the text (a lookup index, a code,
// a day) fit as measuring each row's text does, in every display of their values.
TEST_F(ColumnFitTest, WidthsKeptByValueEqualThoseOfTheTexts) {
  // Percent follows status (status × 20), so the percent column varies with the rows too.
  const auto add = [&](const char* title, TDateTime created, TDateTime due, int status, int category) -> TTdTodo& {
    TTdTodo& t = AddTask(QString::fromLatin1(title));
    t.Created = created;
    t.Due = due;
    t.SetStatus(status);
    t.Category = category;
    t.Percent = static_cast<uint8_t>(status * 20);
    return t;
  };
  const TDateTime day = EncodeDateTime(2024, 12, 28, 0, 0);
  // The midnight row first: its text, without a time, is the shortest of its day.
  visible = {&add("d", day, day, tsWaiting, 0), &add("a", day + 0.1, day + 0.9, tsOpen, 1),
             &add("b", day, 0, tsOK, 2), &add("c", day - 400, day + 1, tsCancelled, 7)};
  // A template row whose created and due dates still feed the date columns.
  visible.push_back(&add("template", day - 2, day, tsOpen, 1));
  store.GetTodo(store.TaskCount() - 1)->SetIsTemplate(true);
  struct Case {
    const char* name;
    std::function<void(TTdAppOptions&)> set;
  };
  const Case cases[] = {
      {"dates alone", [](TTdAppOptions&) {}},
      {"dates with their times", [](TTdAppOptions& o) { o.DisplayDTCreatedTime = o.DisplayDTDueTime = o.DisplayDTCompletedTime = true; }},
      {"texts of images hidden", [](TTdAppOptions& o) { o.DisplayTextCategory = o.DisplayTextStatus = false; }},
  };
  const TTdAppOptions saved = options;
  for (const Case& c : cases) {
    options = saved;
    options.DisplayDTCreated = options.DisplayDTCompleted = options.DisplayPercent = true;
    c.set(options);
    // Drops widths kept under the previous case's options, so this case is measured only with its
    // own options.
    fitter.ForgetAll();
    const TTaskViewContext context = Context();
    TColumnWidths want{};
    // The expected widths come from measuring every shown text column of every row directly with
    // the fixture's measurer.
    for (const TTdTodo* t : visible)
      for (int k = 0; k < 19; ++k)
        if (ColumnShown(k, options) && ColumnShowsText(k, options))
          want[static_cast<size_t>(k)] = std::max(want[static_cast<size_t>(k)],
                                                  measurer.TextWidth(TaskCellText(*t, k, context), TaskRowState(*t, options, now)));
    EXPECT_EQ(Largest(), want) << c.name;
  }
}
