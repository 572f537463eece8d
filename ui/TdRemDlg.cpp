/*
 * Shows a reminder for one task: a header with the task's title, three arrow-only fields for the
 * snooze time in days, hours and minutes, and OK, Snooze and Help buttons. The first show fills
 * the fields from the snooze minutes. The first paint after that queues the alert for the task's
 * reminder type, and playback troubles appear as a wrapped notice below the buttons. LayOut places
 * everything from fixed design measures widened to the font, fixes the window size, and runs again
 * whenever a notice is added. OK marks the reminder accepted and inactive, Snooze moves its time
 * forward, and both mark the store modified.
 */
#include "ui/TdRemDlg.h"

#include "core/BTodo.h"
#include "core/GSapi.h"
#include "platform/DateTime.h"
#include "platform/Desktop.h"
#include "platform/GuardedHandler.h"
#include "platform/HelpRequest.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {
// The window's designed measures; a larger font makes it grow, never shrink.
constexpr int kClientWidth = 602;
constexpr int kHeaderHeight = 49;
constexpr int kMargin = 12;
constexpr int kCaptionLeft = 16;
constexpr int kCaptionWidth = 110;
constexpr int kFieldGapBelowHeader = 17;
constexpr int kFieldWidth = 50;
constexpr int kFieldHeight = 23;
constexpr int kUnitGap = 6;
constexpr int kUnitWidth = 50;
constexpr int kGroupGap = 4;
constexpr int kButtonGapBelowFields = 23;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 6;
constexpr int kOkWidth = 120;
constexpr int kButtonWidth = 85;
// Also the divisor that turns snooze minutes into the fraction of a day added to the reminder
// time.
constexpr int kSnoozeMinutesPerDay = 1440;

// A number field that takes no typing; its arrows (and the arrow keys) still step it.
class TArrowOnlySpinBox : public QSpinBox {
public:
  // With typing blocked, values change only by steps, which stay within the range set in AddField.
  explicit TArrowOnlySpinBox(QWidget* parent) : QSpinBox(parent) { lineEdit()->setReadOnly(true); }
};

// Four pixels beyond the text's advance give the label room so it does not clip at its edge.
int TextWidth(const QLabel* label) { return label->fontMetrics().horizontalAdvance(label->text()) + 4; }
}  // namespace

// A fixed-size dialog with only a title bar and a close button.
TReminderDialog::TReminderDialog(TTdTodoHandler& store, TTdTodo& task, int snoozeMinutes, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      store_(store),
      task_(task),
      snoozeMinutes_(snoozeMinutes) {
  setObjectName(QStringLiteral("ReminderDialog"));
  setWindowTitle(QStringLiteral("Reminder"));

  auto* header = new QFrame(this);
  header->setObjectName(QStringLiteral("HeaderPanel"));
  header->setFrameShape(QFrame::StyledPanel);
  header->setBackgroundRole(QPalette::Base);
  header->setAutoFillBackground(true);
  header_ = header;
  title_ = new QLabel(header);
  title_->setObjectName(QStringLiteral("TitleLabel"));
  QFont titleFont = title_->font();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
  title_->setFont(titleFont);
  // Plain text, so a task title is never read as rich text.
  title_->setTextFormat(Qt::PlainText);

  caption_ = new QLabel(QStringLiteral("Next reminder in:"), this);
  // The maxima of 100 days, 23 hours and 59 minutes cap a snooze at 145439 minutes.
  days_ = AddField(QStringLiteral("DaysEdit"), 100, QStringLiteral("days"), &daysUnit_);
  hours_ = AddField(QStringLiteral("HoursEdit"), 23, QStringLiteral("hours"), &hoursUnit_);
  minutes_ = AddField(QStringLiteral("MinutesEdit"), 59, QStringLiteral("minutes"), &minutesUnit_);

  ok_ = new QPushButton(QStringLiteral("OK, I've got it"), this);
  ok_->setObjectName(QStringLiteral("OkButton"));
  snooze_ = new QPushButton(QStringLiteral("Snooze"), this);
  snooze_->setObjectName(QStringLiteral("SnoozeButton"));
  help_ = new QPushButton(QStringLiteral("&Help"), this);
  help_->setObjectName(QStringLiteral("HelpButton"));
  ConnectGuarded(ok_, &QPushButton::clicked, this, &TReminderDialog::btnOKClick);
  ConnectGuarded(snooze_, &QPushButton::clicked, this, &TReminderDialog::btnSnoozeClick);
  ConnectGuarded(help_, &QPushButton::clicked, this, &TReminderDialog::btnHelpClick);
  // The help key clicks the button, so both go through btnHelpClick.
  InstallHelpKey(this, [this] { help_->click(); });

  notice_ = new QLabel(this);
  notice_->setObjectName(QStringLiteral("NoticeLabel"));
  notice_->setTextFormat(Qt::PlainText);
  notice_->setWordWrap(true);
  // Hidden until the first playback trouble; LayOut makes room for it only while it is shown.
  notice_->hide();

  LayOut();
  const QSize screen = Desktop().ScreenSize();
  // LayOut must run first, because it fixes the size that this centring uses.
  move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
}

TReminderDialog::~TReminderDialog() = default;

QSpinBox* TReminderDialog::AddField(const QString& name, int maximum, const QString& unit, QLabel** unitLabel) {
  auto* field = new TArrowOnlySpinBox(this);
  field->setObjectName(name);
  field->setRange(0, maximum);
  field->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  ConnectGuarded(field, &QSpinBox::valueChanged, this, &TReminderDialog::SnoozeFieldChange);
  *unitLabel = new QLabel(unit, this);
  return field;
}

// The designed positions, each width and height taken larger where the font needs it,
// and everything to its right or below moved on by as much.
void TReminderDialog::LayOut() {
  // The title sits 4 pixels from the top with the same margin below, so the header takes the
  // larger of 49 and the title's height plus 8.
  const int headerHeight = std::max(kHeaderHeight, title_->sizeHint().height() + 8);
  const int fieldTop = headerHeight + kFieldGapBelowHeader;
  const int fieldHeight = std::max(kFieldHeight, days_->sizeHint().height());
  const int fieldWidth = std::max(kFieldWidth, days_->sizeHint().width());
  const int labelHeight = std::max(21, caption_->sizeHint().height());
  // Centres the labels on the fields: a field 23 high and a label 21 high put the label 1 pixel
  // below the field's top.
  const int labelTop = fieldTop + (fieldHeight - labelHeight) / 2;

  int x = kCaptionLeft;
  const int captionWidth = std::max(kCaptionWidth, TextWidth(caption_));
  caption_->setGeometry(x, labelTop, captionWidth, labelHeight);
  x += captionWidth + kGroupGap;
  // Each group is a field, a 6-pixel gap, a unit label and a 4-pixel gap. With the design measures
  // x goes 16, then 130 after the caption, then 110 per group, so fieldsRight is 460.
  for (const auto& [field, unit] : {std::pair{days_, daysUnit_}, {hours_, hoursUnit_}, {minutes_, minutesUnit_}}) {
    field->setGeometry(x, fieldTop, fieldWidth, fieldHeight);
    x += fieldWidth + kUnitGap;
    const int unitWidth = std::max(kUnitWidth, TextWidth(unit));
    unit->setGeometry(x, labelTop, unitWidth, labelHeight);
    x += unitWidth + kGroupGap;
  }
  const int fieldsRight = x;

  const int buttonTop = fieldTop + fieldHeight + kButtonGapBelowFields;
  const int buttonHeight = std::max(kButtonHeight, ok_->sizeHint().height());
  const int okWidth = std::max(kOkWidth, ok_->sizeHint().width());
  const int snoozeWidth = std::max(kButtonWidth, snooze_->sizeHint().width());
  const int helpWidth = std::max(kButtonWidth, help_->sizeHint().width());
  const int buttonsWidth = okWidth + snoozeWidth + helpWidth + 2 * kButtonGap;

  // With the design measures the buttons need 120+85+85+12 = 302, plus margins 326, and the fields
  // need 472, so 602 wins.
  const int clientWidth = std::max({kClientWidth, fieldsRight + kMargin, buttonsWidth + 2 * kMargin});
  // Buttons are placed right-aligned, from Help leftward.
  int right = clientWidth - kMargin;
  help_->setGeometry(right - helpWidth, buttonTop, helpWidth, buttonHeight);
  right -= helpWidth + kButtonGap;
  snooze_->setGeometry(right - snoozeWidth, buttonTop, snoozeWidth, buttonHeight);
  right -= snoozeWidth + kButtonGap;
  ok_->setGeometry(right - okWidth, buttonTop, okWidth, buttonHeight);

  header_->setGeometry(0, 0, clientWidth, headerHeight);
  title_->setGeometry(kMargin, 4, clientWidth - 2 * kMargin, headerHeight - 8);
  int bottom = buttonTop + buttonHeight + kMargin;
  // The notice goes below the buttons; with word wrap, heightForWidth gives the height its text
  // needs at that width.
  if (!notice_->isHidden()) {
    const int noticeWidth = clientWidth - 2 * kMargin;
    const int noticeHeight = notice_->heightForWidth(noticeWidth);
    notice_->setGeometry(kMargin, bottom, noticeWidth, noticeHeight);
    bottom += noticeHeight + kMargin;
  }
  setFixedSize(clientWidth, bottom);
}

void TReminderDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // shown_ limits the filling to the first show.
  if (!shown_) FormShow();
}

void TReminderDialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // Started from the event loop, once this painting has reached the screen.
  if (shown_ && !alertScheduled_) {
    alertScheduled_ = true;
    QTimer::singleShot(0, this, &TReminderDialog::StartAlert);
  }
}

void TReminderDialog::FormShow() {
  title_->setText(task_.Title);
  // 1500 minutes gives 1 day, 60 % 1440 / 60 = 1 hour and 1500 % 60 = 0 minutes.
  const int m = snoozeMinutes_;
  days_->setValue(m / kSnoozeMinutesPerDay);
  hours_->setValue(m % kSnoozeMinutesPerDay / 60);
  minutes_->setValue(m % 60);
  snooze_->setEnabled(true);
  // Set after the values, so the valueChanged calls made while filling are ignored by
  // SnoozeFieldChange.
  shown_ = true;
}

void TReminderDialog::StartAlert() {
  alert_ = new TReminderAlert(this);
  ConnectGuarded(alert_, &TReminderAlert::playbackTrouble, this,
                 [this](TPlaybackTrouble trouble, const QString& message) {
                   if (FirstNoticeOf(trouble)) ShowNotice(message);
                 });
  alert_->Start(task_.ReminderType, task_.Title, task_.ReminderPath);
  emit alertStarted();
}

void TReminderDialog::ShowNotice(const QString& message) {
  const QString shown = notice_->text();
  // Each later message goes on its own line below the earlier ones.
  notice_->setText(shown.isEmpty() ? message : shown + QLatin1Char('\n') + message);
  notice_->show();
  // Laid out again so the window grows to show the notice.
  LayOut();
}

void TReminderDialog::SnoozeFieldChange() {
  if (!shown_) return;
  // Snooze is off while all three fields are zero.
  snooze_->setEnabled(SnoozeTotalMinutes() != 0);
}

int TReminderDialog::SnoozeTotalMinutes() const {
  return days_->value() * kSnoozeMinutesPerDay + hours_->value() * 60 + minutes_->value();
}

void TReminderDialog::btnOKClick() {
  task_.SetReminderActivated(false);
  task_.SetReminderAccepted(true);
  store_.SetModified(true);
  accept();
}

void TReminderDialog::btnSnoozeClick() {
  // DateTime counts in days, so the minutes become a fraction of a day: 90 minutes adds 0.0625.
  // Dividing as a double keeps short snoozes from rounding to zero.
  task_.ReminderDateTime = DateTime::Now() + SnoozeTotalMinutes() / static_cast<double>(kSnoozeMinutesPerDay);
  store_.SetModified(true);
  accept();
}

void TReminderDialog::btnHelpClick() { ShowHelpContext(kReminderHelpContext); }

void ShowReminder(TTdTodoHandler& store, TTdTodo& task, int snoozeMinutes) {
  auto dialog = std::make_unique<TReminderDialog>(store, task, snoozeMinutes);
  // The dialog has no parent and stays on top; the unique_ptr deletes it once exec returns.
  dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  dialog->exec();
}
