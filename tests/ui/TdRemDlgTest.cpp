/*
 * Tests the reminder window: its layout, how a snooze time in minutes is split over the day, hour
 * and minute fields, what OK, Snooze, Help and closing do to the task and its store, and the alert
 * played when the window first shows. Each test builds the dialog over a store holding one task
 * that came due a minute before the pinned clock, while a fake desktop and voice record what is
 * played. The alert can start after show() returns, so tests wait on alertStarted or
 * Alert()->Finished() before reading the log. The later tests run the window modally through
 * ShowReminder and CheckReminders, with a WindowAnswerer clicking its buttons from timers.
 */
#include "support/ContextPins.h"
#include "core/TodoTestSupport.h"

#include "ui/TdRemDlg.h"
#include "core/TdReminders.h"
#include "core/GSapi.h"
#include "platform/HelpRequest.h"
#include "support/FakeDesktop.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimer>

using DateTime::EncodeDateTime;

namespace {

class ReminderDialogTest : public ::testing::Test {
protected:
  // Times are in days, so 1.0 / 1440 is one minute; the clock is pinned to this moment so snoozed
  // times can be compared with it to the minute.
  const TDateTime now = EncodeDateTime(2024, 3, 10, 12, 0);
  ClockPin clock{now};
  FakeDesktop desktop;
  FakeVoicePin voice;
  TTdTodoHandler store{"/x/todo.tbl"};
  TTdTodo& task = *store.Todos().Add();

  void SetUp() override {
    task.ID = 7;
    task.Title = QStringLiteral("Call the dentist");
    task.Status = tsOpen;
    task.ReminderType = 7;
    task.ReminderPath = QStringLiteral("/s/ding.wav");
    task.SetReminderActivated(true);
    // One minute before the pinned clock, so the reminder is already due when a window shows it.
    task.ReminderDateTime = now - 1.0 / 1440;
    task.SetReminderGiven(true);
  }

  // Finds the child by object name; a wrong name returns null and the test crashes on use rather
  // than failing.
  static QSpinBox* Field(const QDialog& d, const char* name) { return d.findChild<QSpinBox*>(name); }
  static QPushButton* Button(const QDialog& d, const char* name) { return d.findChild<QPushButton*>(name); }
  // Read in the order days, hours, minutes, matching the Case lists below.
  static QList<int> Fields(const QDialog& d) {
    return {Field(d, "DaysEdit")->value(), Field(d, "HoursEdit")->value(), Field(d, "MinutesEdit")->value()};
  }
  // Shows the window and runs the event loop until its alert has started.
  static void ShowAndAlert(TReminderDialog& dialog) {
    QSignalSpy started(&dialog, &TReminderDialog::alertStarted);
    dialog.show();
    // The alert may already be running by the time show() returns; waiting then would miss the
    // signal and time out.
    if (dialog.Alert() == nullptr) {
      ASSERT_TRUE(started.wait(30000)) << "the alert never started";
    }
  }
};

// Writes the window's paintings into the desktop's log, between its sounds.
class PaintNotes : public QObject {
public:
  // Installed on the dialog itself, so only the window's own paint events are noted, in the same
  // log as the beeps and sounds, which lets a test compare their order.
  PaintNotes(QWidget& window, FakeDesktop& desktop) : desktop_(desktop) { window.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) desktop_.Note(QStringLiteral("paint"));
    // Returns false so painting goes on as usual.
    return false;
  }

private:
  FakeDesktop& desktop_;
};

}  // namespace

TEST_F(ReminderDialogTest, LayoutAndCaptions) {
  TReminderDialog dialog(store, task, 60);
  EXPECT_EQ(dialog.windowTitle(), "Reminder");
  EXPECT_GE(dialog.width(), 602);
  EXPECT_GE(dialog.height(), 149);
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "a dialog border: no resizing";
  // Expects the window centred on a 1024 by 768 screen; a 602-wide window gives x = (1024 - 602) /
  // 2 = 211.
  EXPECT_EQ(dialog.pos(), QPoint((1024 - dialog.width()) / 2, (768 - dialog.height()) / 2))
      << "centred on the screen";
  EXPECT_EQ(Button(dialog, "OkButton")->text(), "OK, I've got it");
  EXPECT_EQ(Button(dialog, "SnoozeButton")->text(), "Snooze");
  EXPECT_EQ(Button(dialog, "HelpButton")->text(), "&Help");
  QStringList labels;
  for (const QLabel* l : dialog.findChildren<QLabel*>()) labels << l->text();
  for (const char* text : {"Next reminder in:", "days", "hours", "minutes"}) EXPECT_TRUE(labels.contains(text)) << text;
  const struct {
    const char* name;
    int maximum;
  } ranges[] = {{"DaysEdit", 100}, {"HoursEdit", 23}, {"MinutesEdit", 59}};
  for (const auto& r : ranges) {
    EXPECT_EQ(Field(dialog, r.name)->minimum(), 0) << r.name;
    EXPECT_EQ(Field(dialog, r.name)->maximum(), r.maximum) << r.name;
  }
}

TEST_F(ReminderDialogTest, ShowingFillsTheFieldsAndPlaysTheReminderOnce) {
  struct Case {
    int snooze;
    QList<int> fields;
  };
  // The snooze is split into whole days, hours and minutes: 1500 gives 1 day and 60 minutes, so
  // {1, 1, 0}; 2 * 1440 + 23 * 60 + 59 = 4319 gives {2, 23, 59}; 200 days and 5 minutes gives
  // {100, 0, 5}, the days held at their maximum.
  for (const Case& c : {Case{60, {0, 1, 0}}, Case{1500, {1, 1, 0}}, Case{0, {0, 0, 0}}, Case{59, {0, 0, 59}},
                        Case{2 * 1440 + 23 * 60 + 59, {2, 23, 59}}, Case{200 * 1440 + 5, {100, 0, 5}}}) {
    // The desktop log is shared by every case, so it is emptied before each dialog.
    desktop.Clear();
    TReminderDialog dialog(store, task, c.snooze);
    EXPECT_TRUE(desktop.Log().isEmpty()) << "nothing plays before the window shows";
    ShowAndAlert(dialog);
    EXPECT_TRUE(dialog.Shown());
    EXPECT_EQ(Fields(dialog), c.fields) << c.snooze;
    EXPECT_TRUE(Button(dialog, "SnoozeButton")->isEnabled()) << "enabled at first, even for 0";
    EXPECT_EQ(dialog.findChild<QLabel*>("TitleLabel")->text(), "Call the dentist");
    // This task's alert logs a beep and then its sound file; the title is spoken through the
    // voice, which is checked after the loop.
    EXPECT_EQ(desktop.Log(), QStringList({"beep", "sound:/s/ding.wav"}));
    // Hiding the window before the alert finishes could cut it short, so the test waits it out
    // first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Alert()->Finished(); }, 30000));
    dialog.hide();
    dialog.show();
    // Lets any alert queued by the second show() run before the log is counted again.
    QTest::qWait(0);
    EXPECT_EQ(desktop.Log().size(), 2) << "played only when first shown";
  }
  // One spoken title per case, six cases in all.
  EXPECT_EQ(voice.Spoken().size(), 6);
  EXPECT_EQ(voice.Spoken().front(), "Call the dentist");
  // Neither building nor showing the dialog marks the store modified; only a button does.
  EXPECT_FALSE(store.Modified()) << "showing changes nothing";
}

TEST_F(ReminderDialogTest, FieldsTakeNoTypingButTheArrowsStepThem) {
  TReminderDialog dialog(store, task, 60);
  dialog.show();
  QSpinBox* hours = Field(dialog, "HoursEdit");
  hours->setFocus();
  hours->selectAll();
  // The field starts at 1 hour from the 60-minute snooze; a typed 5 would give 5 if typing were
  // accepted.
  QTest::keyClicks(hours, "5");
  EXPECT_EQ(hours->value(), 1) << "typing is refused";
  QTest::keyClick(hours, Qt::Key_Up);
  EXPECT_EQ(hours->value(), 2);

  // The down arrow's rectangle is asked of the field's own style, so the click lands on it
  // whatever style the platform uses.
  QStyleOptionSpinBox option;
  option.initFrom(hours);
  option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
  option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
  option.buttonSymbols = QAbstractSpinBox::UpDownArrows;
  const QRect down = hours->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, hours);
  QTest::mouseClick(hours, Qt::LeftButton, Qt::NoModifier, down.center());
  EXPECT_EQ(hours->value(), 1) << "the down arrow";
}

// The button is enabled while the three fields add up to more than zero, checked field by field.
TEST_F(ReminderDialogTest, SnoozeIsOfferedOnlyForATimeAboveZero) {
  TReminderDialog dialog(store, task, 0);
  dialog.show();
  QPushButton* snooze = Button(dialog, "SnoozeButton");
  // stepUp and stepDown emit valueChanged, which is what updates the button; the field starts at 0
  // from a zero snooze.
  Field(dialog, "MinutesEdit")->stepUp();
  EXPECT_TRUE(snooze->isEnabled());
  Field(dialog, "MinutesEdit")->stepDown();
  EXPECT_FALSE(snooze->isEnabled());
  Field(dialog, "DaysEdit")->setValue(3);
  EXPECT_TRUE(snooze->isEnabled());
  Field(dialog, "HoursEdit")->setValue(4);
  Field(dialog, "DaysEdit")->setValue(0);
  EXPECT_TRUE(snooze->isEnabled()) << "hours alone are enough";
  Field(dialog, "HoursEdit")->setValue(0);
  EXPECT_FALSE(snooze->isEnabled());
}

TEST_F(ReminderDialogTest, OkAcknowledgesTheReminder) {
  TReminderDialog dialog(store, task, 60);
  dialog.show();
  Button(dialog, "OkButton")->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(task.ReminderActivated());
  EXPECT_TRUE(task.ReminderAccepted());
  EXPECT_TRUE(task.ReminderGiven());
  EXPECT_EQ(task.ReminderDateTime, now - 1.0 / 1440) << "the time stays";
  EXPECT_TRUE(store.Modified());
}

TEST_F(ReminderDialogTest, SnoozeMovesTheReminderOn) {
  struct Case {
    int days, hours, minutes;
  };
  // With a snooze of 0 every field starts at 0, and setValue(0) on a field already at 0 emits no
  // change, so the Snooze button stays enabled as it was at first and the 0, 0, 0 case can still
  // click it.
  for (const Case& c : {Case{1, 2, 3}, Case{0, 0, 0}, Case{100, 23, 59}}) {
    TReminderDialog dialog(store, task, 0);
    dialog.show();
    Field(dialog, "DaysEdit")->setValue(c.days);
    Field(dialog, "HoursEdit")->setValue(c.hours);
    Field(dialog, "MinutesEdit")->setValue(c.minutes);
    // Cleared per case so each case sees its own change; the previous case has already written to
    // the store.
    store.SetModified(false);
    Button(dialog, "SnoozeButton")->click();
    EXPECT_FALSE(dialog.isVisible());
    // For 100, 23, 59: (100 * 24 + 23) * 60 + 59 = 145439 minutes after the pinned now.
    const int total = (c.days * 24 + c.hours) * 60 + c.minutes;
    EXPECT_NEAR((task.ReminderDateTime - now) * 1440, total, 1e-6) << total;
    EXPECT_TRUE(task.ReminderActivated());
    EXPECT_FALSE(task.ReminderAccepted());
    EXPECT_TRUE(store.Modified());
  }
}

TEST_F(ReminderDialogTest, ClosingWithoutAChoiceChangesNothing) {
  // A copy of the task before both closings, compared field by field at the end.
  const TTdTodo before = task;
  for (int way = 0; way < 2; ++way) {
    TReminderDialog dialog(store, task, 60);
    dialog.show();
    // A changed field that no button applies, to show closing drops it.
    Field(dialog, "HoursEdit")->setValue(5);
    if (way == 0) {
      // The first pass closes the window, the second presses Escape; both must reject without
      // touching the task.
      dialog.close();
    } else {
      QTest::keyClick(&dialog, Qt::Key_Escape);
    }
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  ExpectSameTask(task, before);
  EXPECT_FALSE(store.Modified());
}

TEST_F(ReminderDialogTest, TheWindowIsPaintedBeforeItsAlertSounds) {
  TReminderDialog dialog(store, task, 60);
  PaintNotes paints(dialog, desktop);
  ShowAndAlert(dialog);
  const QStringList log = desktop.Log();
  ASSERT_TRUE(log.contains("beep"));
  // Index 0 means the first paint comes before anything is played.
  EXPECT_EQ(log.indexOf("paint"), 0) << log.join(", ").toStdString();
  EXPECT_LT(log.indexOf("paint"), log.indexOf("beep"));
}

TEST_F(ReminderDialogTest, ALargeFontMakesTheWindowGrowInsteadOfClipping) {
  const QFont saved = QApplication::font();
  QFont big = saved;
  // The larger font is in force only while the dialog is built; the application font is restored
  // at once so later tests are not affected.
  big.setPointSizeF(saved.pointSizeF() * 2.5);
  QApplication::setFont(big);
  TReminderDialog dialog(store, task, 60);
  QApplication::setFont(saved);

  EXPECT_GT(dialog.width(), 602);
  EXPECT_GT(dialog.height(), 149);
  const QRect client = dialog.rect();
  QList<QRect> row;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    // The title label is skipped, so its text can be any length and it is left out of the overlap
    // check.
    if (label->objectName() == "TitleLabel") continue;
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
    EXPECT_TRUE(client.contains(label->geometry())) << label->text().toStdString();
    row << label->geometry();
  }
  for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
    EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    EXPECT_TRUE(client.contains(button->geometry())) << button->text().toStdString();
  }
  for (const QSpinBox* field : dialog.findChildren<QSpinBox*>()) row << field->geometry();
  // Every pair of labels and spin boxes is checked, so no two of them may overlap.
  for (int i = 0; i < row.size(); ++i)
    for (int j = i + 1; j < row.size(); ++j) EXPECT_FALSE(row[i].intersects(row[j])) << i << " and " << j;
}

TEST_F(ReminderDialogTest, HelpAsksForItsTopic) {
  QList<int> asked;
  // HelpPin routes help requests to this lambda for its lifetime, collecting the topic numbers
  // asked for.
  const HelpPin help([&](int context) { asked << context; });
  TReminderDialog dialog(store, task, 60);
  dialog.show();
  Button(dialog, "HelpButton")->click();
  EXPECT_EQ(asked, QList<int>({22}));
  // Asking for help leaves the window open.
  EXPECT_TRUE(dialog.isVisible());
}

// ---------------------------------------------------------------------------------------
// The modal window, alone and from the reminder pass

namespace {

// Answers every reminder window that comes up with the given button once its alert has
// played, as a user who hears it out: a click while the sound plays stops it, and the
// sounds logged would then depend on which of two due timers the event loop ran first.
// Closes any window still up after a while so a broken test fails instead of hanging.
class WindowAnswerer {
public:
  explicit WindowAnswerer(const char* button) : button_(button) {
    // Every 20 ms, which keeps running inside the modal window's own event loop.
    QObject::connect(&poll_, &QTimer::timeout, [this] { Answer(); });
    poll_.start(20);
    guard_.setSingleShot(true);
    // After 10 seconds a window still up fails the test and is closed, which ends its modal loop
    // so the test returns.
    QObject::connect(&guard_, &QTimer::timeout, [] {
      ADD_FAILURE() << "a reminder window was not answered";
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    guard_.start(10000);
  }

  struct Seen {
    QString title;
    bool topmost;
    bool modal;
  };
  // One entry per window answered, in the order they were answered.
  std::vector<Seen> seen;

private:
  void Answer() {
    auto* dialog = qobject_cast<TReminderDialog*>(QApplication::activeModalWidget());
    // Waits until the active modal window is a visible reminder window whose alert has played out;
    // anything else is left for a later tick.
    if (dialog == nullptr || !dialog->isVisible() || dialog->Alert() == nullptr || !dialog->Alert()->Finished()) {
      return;
    }
    seen.push_back({dialog->findChild<QLabel*>("TitleLabel")->text(),
                    dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint), dialog->isModal()});
    // The click ends the modal loop; a dialog without the named button would crash here.
    dialog->findChild<QPushButton*>(button_)->click();
  }

  const char* button_;
  QTimer poll_;
  QTimer guard_;
};

int OpenReminderWindows() {
  int count = 0;
  // Hidden windows count too, so a nonzero result means a reminder window object still exists
  // after the call.
  for (QWidget* w : QApplication::topLevelWidgets()) count += qobject_cast<TReminderDialog*>(w) != nullptr;
  return count;
}

}  // namespace

TEST_F(ReminderDialogTest, ShowReminderRunsATopmostModalWindowAndFreesIt) {
  WindowAnswerer answerer("OkButton");
  // Returns only once the modal window is closed, here by the answerer's OK.
  ShowReminder(store, task, 60);
  ASSERT_EQ(answerer.seen.size(), 1u);
  EXPECT_EQ(answerer.seen[0].title, "Call the dentist");
  EXPECT_TRUE(answerer.seen[0].topmost);
  EXPECT_TRUE(answerer.seen[0].modal);
  EXPECT_TRUE(task.ReminderAccepted());
  // No reminder window remains as an object once ShowReminder returns.
  EXPECT_EQ(OpenReminderWindows(), 0);
}

TEST_F(ReminderDialogTest, TwoDueTasksGiveTwoWindowsInOnePass) {
  TTdTodo& second = *store.Todos().Add();
  second.Title = QStringLiteral("Feed the cat");
  second.ReminderType = 1;
  second.SetReminderActivated(true);
  // Half a day overdue, and sorted after the fixture task.
  second.ReminderDateTime = now - 0.5;
  desktop.Clear();

  WindowAnswerer answerer("SnoozeButton");
  // One pass shows both due tasks in turn and returns how many it showed; the 30 becomes the
  // snooze offered in the fields.
  EXPECT_EQ(CheckReminders(store, true, 30, ShowReminder), 2);
  ASSERT_EQ(answerer.seen.size(), 2u);
  EXPECT_EQ(answerer.seen[0].title, "Call the dentist");
  EXPECT_EQ(answerer.seen[1].title, "Feed the cat");
  // The first task's alert gives a beep and its sound, the second's a beep only.
  EXPECT_EQ(desktop.Log(), QStringList({"beep", "sound:/s/ding.wav", "beep"}));
  for (const TTdTodo* t : {&task, &second}) {
    EXPECT_TRUE(t->ReminderGiven());
    // Snooze took the 30 minutes from the fields, measured from the pinned now.
    EXPECT_NEAR((t->ReminderDateTime - now) * 1440, 30, 1e-6) << "snoozed";
  }
  // Both reminders now lie 30 minutes ahead of a clock that has not moved.
  EXPECT_EQ(CheckReminders(store, true, 30, ShowReminder), 0) << "not due again before the snooze ends";
}

// A sound file that cannot be heard is told in the reminder window, in words, the first
// time only: the next reminder window of the run stays as it was designed.
TEST_F(ReminderDialogTest, ASoundThatCannotBeHeardIsToldInTheFirstWindowOnly) {
  // Clears the record of notices already given, so this test's first window counts as the first;
  // it is cleared again at the end for the tests after.
  ForgetPlaybackNotices();
  // The sound fails to play while the beep still succeeds.
  desktop.soundResult = false;
  task.ReminderType = 2;
  int firstHeight = 0;
  {
    TReminderDialog dialog(store, task, 60);
    const int designed = dialog.height();
    ShowAndAlert(dialog);
    // The notice shows once playback has reported failing, which can be after the alert started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Notice()->isVisible(); }, 30000));
    EXPECT_TRUE(dialog.Notice()->text().contains(QStringLiteral("ding.wav")));
    EXPECT_TRUE(dialog.Notice()->text().contains(QStringLiteral("was not found")));
    EXPECT_GT(dialog.height(), designed) << "the window grew to hold the line";
    EXPECT_TRUE(dialog.rect().contains(dialog.Notice()->geometry()));
    firstHeight = dialog.height();
  }
  TReminderDialog second(store, task, 60);
  ShowAndAlert(second);
  ASSERT_TRUE(QTest::qWaitFor([&] { return second.Alert()->Finished(); }, 30000));
  // Lets queued layout and show events settle before the notice and height are read.
  QCoreApplication::processEvents();
  EXPECT_FALSE(second.Notice()->isVisible());
  // The second window stays at its designed height, smaller than the first which grew for the
  // notice.
  EXPECT_LT(second.height(), firstHeight);
  ForgetPlaybackNotices();
}

// One alert in which nothing can be heard: the window names the beep, the sound file and
// the speech, each on a line of its own.
TEST_F(ReminderDialogTest, EveryPartThatCannotBeHeardIsNamed) {
  // A voice that never speaks and at once reports failure through the callback.
  class UnheardSpeech : public SpeechVoice {
  public:
    void Speak(const QString&) override {}
    void SpeakAndReport(const QString&, std::function<void(bool)> finished) override { finished(false); }
    void Cancel() override {}
  };
  // Replaces the fixture's voice while this test runs.
  const VoicePin unheard(std::make_unique<UnheardSpeech>());
  ForgetPlaybackNotices();
  desktop.beepResult = false;
  desktop.soundResult = false;
  TReminderDialog dialog(store, task, 60);
  ShowAndAlert(dialog);
  // Two line breaks mean three lines: the beep, the sound file and the speech, in that order.
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Notice()->text().count(QLatin1Char('\n')) == 2; }, 30000))
      << dialog.Notice()->text().toStdString();
  const QStringList lines = dialog.Notice()->text().split(QLatin1Char('\n'));
  EXPECT_TRUE(lines[0].contains(QStringLiteral("beep"))) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].contains(QStringLiteral("ding.wav"))) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].contains(QStringLiteral("spoken"))) << lines[2].toStdString();
  EXPECT_TRUE(dialog.rect().contains(dialog.Notice()->geometry()));
  ForgetPlaybackNotices();
}
