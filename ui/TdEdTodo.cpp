/*
 * The task editor: a four-page notebook (General, Reminder, Link, Recurring) whose controls are
 * filled from one task, kept consistent while the user edits, and read back on OK. The constructor
 * only builds the pages and wires the signals; the first show runs FormShow, which hides unused
 * fields, fills the controls, drops the pages the options turn off, goes read-only if needed and
 * sizes the window. `settingControls_` is raised whenever the code sets controls itself, so that
 * the change handlers and UpdateControls stay quiet until one final pass. On OK, Values() and the
 * options go to Apply, and a returned text keeps the dialog open.
 */
#include "ui/TdEdTodo.h"

#include "controls/FmNumEdit.h"
#include "controls/clnbk.h"
#include "core/BCat.h"
#include "core/BRes.h"
#include "core/BTodo.h"
#include "core/BType.h"
#include "core/GSapi.h"
#include "core/TdOption.h"
#include "core/UtShell.h"
#include "platform/Desktop.h"
#include "platform/FormatSettings.h"
#include "platform/GuardedHandler.h"
#include "platform/HelpRequest.h"
#include "ui/TdComboFill.h"
#include "ui/TdImageIcons.h"
#include "ui/TdLookupCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace EditTodo;

namespace {

// The notebook's default page; the General page is created first, at index 0.
constexpr int kPageGeneral = 0;
// The task images' empty picture, which the list shows for an entry without one.
constexpr int kNoPictureImage = 0;
// Monday first: box d gets the object name chkWeekday(d+1), so chkWeekday1 is Monday.
constexpr const char* kWeekdayNames[7] = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                          "Friday", "Saturday", "Sunday"};
// Eight day boxes per row, so indices 0..30 fill rows 0..3, and the last row holds days 25..31 in
// columns 0..6.
constexpr int kDayColumns = 8;
// Four weekdays per row: Monday to Thursday in row 0, Friday to Sunday in row 1.
constexpr int kWeekdayColumns = 4;

// A caption above its control, hidden and shown as one.
QWidget* Field(const QString& caption, QWidget* control, QWidget* parent) {
  auto* field = new QWidget(parent);
  auto* layout = new QVBoxLayout(field);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto* label = new QLabel(caption, field);
  // The buddy ties the caption to its control; the control is then moved into the wrapper, so the
  // page's layout only ever sees the wrapper.
  label->setBuddy(control);
  layout->addWidget(label);
  control->setParent(field);
  layout->addWidget(control);
  return field;
}

// The trailing stretch keeps the widgets packed at the left instead of spread over the row.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  for (QWidget* w : widgets) row->addWidget(w);
  row->addStretch();
  return row;
}

QDateEdit* DateEdit(const char* name, QWidget* parent) {
  auto* edit = new QDateEdit(parent);
  edit->setObjectName(QLatin1String(name));
  // Dates use the platform's short format, not Qt's default, and pick from a calendar popup.
  edit->setDisplayFormat(FormatSettings().ShortDateFormat);
  edit->setCalendarPopup(true);
  return edit;
}

QTimeEdit* TimeEdit(const char* name, QWidget* parent) {
  auto* edit = new QTimeEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setDisplayFormat(FormatSettings().ShortTimeFormat);
  return edit;
}

// Three digits at most, range minimum..kIntervalMax with range checking on; `minimum` is 1 for
// intervals and 0 for lead days.
TFmNumericEdit* NumberEdit(const char* name, int minimum, QWidget* parent) {
  auto* edit = new TFmNumericEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setMaxLength(3);
  edit->SetMin(minimum);
  edit->SetMax(kIntervalMax);
  edit->SetCheckRange(true);
  // Wide enough for four zeros plus 12 pixels; the cap is at least 60 and never below that
  // minimum, so the two never cross.
  edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
  edit->setMaximumWidth(std::max(60, edit->minimumWidth()));
  return edit;
}

// The small ".." and play buttons beside an edit: as wide as their content needs.
QPushButton* SmallButton(const QString& text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  // The width of "..." or 16 pixels, whichever is larger, plus 12: if "..." measures 10 pixels,
  // the button is at most 28 wide.
  const int side = std::max(button->fontMetrics().horizontalAdvance(QStringLiteral("...")), 16) + 12;
  button->setMaximumWidth(side);
  return button;
}

// Names the widget and hands it back with its own type, so creating, naming and storing fit in one
// expression.
template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

// A line that says something only when there is something to say.
QLabel* Notice(const char* name, QWidget* parent) {
  auto* notice = Named(new QLabel(parent), name);
  // Plain text, so a message that happens to contain markup shows literally.
  notice->setTextFormat(Qt::PlainText);
  notice->setWordWrap(true);
  notice->hide();
  return notice;
}

// `time` may be null for date-only edits. When the value cannot be split, the date falls back to
// DateTime::ToQDate(0) and the time to midnight, so the edits never keep an earlier task's value.
void SetDateAndTime(QDateEdit* date, QTimeEdit* time, TDateTime value) {
  QDate d;
  QTime t;
  if (!DateTime::SplitDateAndTime(value, &d, &t)) {
    d = DateTime::ToQDate(0);
    t = QTime(0, 0);
  }
  date->setDate(d);
  if (time != nullptr) time->setTime(t);
}

// A plain message carries the program's name.
QString PlainMessageCaption() {
  // Falls back to a fixed name when the application has none set.
  const QString name = QCoreApplication::applicationName();
  return name.isEmpty() ? QStringLiteral("Velmora") : name;
}

}  // namespace

// `completion_` starts from the task's completion stamp; only status and percent choices move it,
// and Values() passes it on.
TEditTodoDialog::TEditTodoDialog(TTdTodo& task, const TEditTodoSources& sources, bool isNew, bool editable,
                                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      task_(task),
      sources_(sources),
      isNew_(isNew),
      editable_(editable),
      completion_(task.Completed) {
  setObjectName(QStringLiteral("EditTodoDialog"));
  setWindowTitle(QStringLiteral("Edit Task"));

  // A hidden holder, owned by the dialog, that adopts the content panels of removed pages and
  // keeps them alive.
  removedPages_ = new QWidget(this);
  removedPages_->hide();
  Notebook = new TClNotebook(this);
  Notebook->setObjectName(QStringLiteral("Notebook"));
  // Page creation sits between BeginLoading and EndLoading; the default page is set before the
  // bracket closes.
  Notebook->BeginLoading();
  // The caption order fixes the page indices 0..3; kPageHelpContexts, pages[1..3] and the keep
  // array in RemovePages all rely on it.
  const char* captions[4] = {"General", "Reminder", "Link", "Recurring"};
  std::array<TClTabPage*, 4> pages{};
  for (int i = 0; i < 4; ++i) {
    pages[static_cast<size_t>(i)] = new TClTabPage(Notebook);
    pages[static_cast<size_t>(i)]->SetCaption(QLatin1String(captions[i]));
    pages[static_cast<size_t>(i)]->SetHelpContext(kPageHelpContexts[static_cast<size_t>(i)]);
    // Object names come out as PageGeneral, PageReminder, PageLink and PageRecurring.
    pages[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Page") + QLatin1String(captions[i]));
  }
  // These three pointers are set to null by RemovePages when their page is dropped.
  pageReminder_ = pages[1];
  pageLink_ = pages[2];
  pageRecurring_ = pages[3];
  // Each page's controls sit on a panel of their own, which outlives the page when the
  // options remove it: the controls are still read and written, only not shown.
  for (size_t i = 0; i < 4; ++i) {
    contents_[i] = new QWidget(pages[i]);
    auto* pageLayout = new QVBoxLayout(pages[i]);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(contents_[i]);
  }
  // Every control exists after these four calls; ConnectChanges, at the end of the constructor,
  // relies on that.
  BuildGeneralPage(contents_[0]);
  BuildReminderPage(contents_[1]);
  BuildLinkPage(contents_[2]);
  BuildRecurringPage(contents_[3]);
  Notebook->SetDefaultPageIndex(kPageGeneral);
  Notebook->EndLoading();

  // OK is the default button. With auto-default off on all three, a focused Cancel or Help does
  // not take over Enter.
  btnOK = Named(new QPushButton(QStringLiteral("OK"), this), "OkButton");
  btnOK->setDefault(true);
  btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton");
  btnHelp = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpButton");
  btnOK->setAutoDefault(false);
  btnCancel->setAutoDefault(false);
  btnHelp->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {btnOK, btnCancel, btnHelp}) {
    b->setMinimumWidth(75);
    buttons->addWidget(b);
  }

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Notebook, 1);
  layout->addLayout(buttons);

  ConnectGuarded(btnOK, &QPushButton::clicked, this, &TEditTodoDialog::CmdOKClick);
  // Cancel rejects directly: nothing is read or applied.
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  ConnectGuarded(btnHelp, &QPushButton::clicked, this, &TEditTodoDialog::btnHelpClick);
  // The help key clicks the Help button, so it gets the same page-dependent help context.
  InstallHelpKey(this, [this] { btnHelp->click(); });
  // Connected last, after the buttons and every page exist.
  ConnectChanges();
}

TEditTodoDialog::~TEditTodoDialog() = default;

void TEditTodoDialog::BuildGeneralPage(QWidget* page) {
  txtHeader = Named(new QLineEdit(page), "txtHeader");
  // The edit caps the title by itself; the notes get the same treatment from a handler in
  // ConnectChanges.
  txtHeader->setMaxLength(kTitleMaxLength);
  meNotes = Named(new QPlainTextEdit(page), "meNotes");
  // Tab moves the focus on instead of typing a tab into the notes.
  meNotes->setTabChangesFocus(true);
  // The notes take whatever height the dialog has left; two lines at the least.
  meNotes->setMinimumHeight(meNotes->fontMetrics().lineSpacing() * 2 + 2 * meNotes->frameWidth() + 8);
  cmbCategory = Named(new QComboBox(page), "cmbCategory");
  cmbPriority = Named(new QComboBox(page), "cmbPriority");
  cmbStatus = Named(new QComboBox(page), "cmbStatus");
  cmbType = Named(new QComboBox(page), "cmbType");
  cmbResource = Named(new QComboBox(page), "cmbResource");
  dtpDueDate = DateEdit("dtpDueDate", page);
  dtpDueTime = TimeEdit("dtpDueTime", page);
  cmbPercent = Named(new QComboBox(page), "cmbPercent");
  // Item i shows PercentOfIndex(i); FillControls maps the task's percent back with PercentIndexOf.
  for (int i = 0; i < kPercentItemCount; ++i) cmbPercent->addItem(QString::number(PercentOfIndex(i)));
  chkFlagged = Named(new QCheckBox(QStringLiteral("Flagged"), page), "chkFlagged");

  // Title and status are always shown, so their wrappers are not kept; ApplyVisibility toggles the
  // fld* wrappers.
  auto* title = Field(QStringLiteral("Title:"), txtHeader, page);
  fldNotes_ = Field(QStringLiteral("Notes:"), meNotes, page);
  fldCategory_ = Field(QStringLiteral("Category:"), cmbCategory, page);
  fldPriority_ = Field(QStringLiteral("Priority:"), cmbPriority, page);
  auto* status = Field(QStringLiteral("Status:"), cmbStatus, page);
  fldType_ = Field(QStringLiteral("Type:"), cmbType, page);
  fldResource_ = Field(QStringLiteral("Resource:"), cmbResource, page);
  fldDueDate_ = Field(QStringLiteral("Date due:"), dtpDueDate, page);
  fldDueTime_ = Field(QStringLiteral("Time due:"), dtpDueTime, page);
  fldPercent_ = Field(QStringLiteral("Percent completed:"), cmbPercent, page);
  for (QComboBox* box : {cmbCategory, cmbPriority, cmbStatus, cmbType, cmbResource}) box->setMinimumWidth(120);

  // The panel's title is set later from InfoCaption; the values go in column 1, which takes the
  // spare width.
  pnlInfo = Named(new QGroupBox(QStringLiteral(" Information "), page), "pnlInfo");
  lblCreated = Named(new QLabel(pnlInfo), "lblCreated");
  lblCompleted = Named(new QLabel(pnlInfo), "lblCompleted");
  lblRecurring = Named(new QLabel(pnlInfo), "lblRecurring");
  auto* info = new QGridLayout(pnlInfo);
  int row = 0;
  for (auto [caption, value] : {std::pair{"Created:", lblCreated}, {"Completed:", lblCompleted},
                                {"Recurring:", lblRecurring}}) {
    info->addWidget(new QLabel(QLatin1String(caption), pnlInfo), row, 0);
    // `row` advances only after the value is placed, so caption and value share a row.
    info->addWidget(value, row++, 1);
  }
  info->setColumnStretch(1, 1);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(title);
  // Stretch 1: the notes get whatever height the other rows leave over.
  layout->addWidget(fldNotes_, 1);
  layout->addLayout(Row({fldCategory_, fldPriority_, status}));
  layout->addLayout(Row({fldType_, fldResource_}));
  layout->addLayout(Row({fldDueDate_, fldDueTime_, fldPercent_}));
  layout->addWidget(chkFlagged);
  layout->addWidget(pnlInfo);
}

void TEditTodoDialog::BuildReminderPage(QWidget* page) {
  chkUseReminder = Named(new QCheckBox(QStringLiteral("Use reminder"), page), "chkUseReminder");
  dtpReminderDate = DateEdit("dtpReminderDate", page);
  dtpReminderTime = TimeEdit("dtpReminderTime", page);
  auto* types = Named(new QGroupBox(QStringLiteral("Reminder Type"), page), "grpReminderType");
  chkBeep = Named(new QCheckBox(QStringLiteral("Beep"), types), "chkBeep");
  chkSound = Named(new QCheckBox(QStringLiteral("Sound"), types), "chkSound");
  chkSpeech = Named(new QCheckBox(QStringLiteral("Speech"), types), "chkSpeech");
  auto* typeLayout = new QHBoxLayout(types);
  for (QCheckBox* box : {chkBeep, chkSound, chkSpeech}) typeLayout->addWidget(box);
  typeLayout->addStretch();
  // Kept as a member so UpdateControls can enable and disable it together with the edit.
  lblSoundFile = new QLabel(QStringLiteral("Activated file for sound reminder:"), page);
  txtSoundFile = Named(new QLineEdit(page), "txtSoundFile");
  lblSoundFile->setBuddy(txtSoundFile);
  btnBrowseSound = SmallButton(QStringLiteral(".."), "btnBrowseSound", page);
  // Icon-only; the tooltip carries the word.
  btnPlaySound = SmallButton(QString(), "btnPlaySound", page);
  btnPlaySound->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  btnPlaySound->setToolTip(QStringLiteral("Play"));
  btnTest = Named(new QPushButton(QStringLiteral("Test"), page), "btnTest");
  lblReminderState = Named(new QLabel(page), "lblReminderState");
  // Both notices start hidden; see UpdateControls and AddPlayNotice.
  lblUseReminderWhy = Notice("lblUseReminderWhy", page);
  lblPlayNotice = Notice("lblPlayNotice", page);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(chkUseReminder);
  layout->addWidget(lblUseReminderWhy);
  layout->addLayout(Row({Field(QStringLiteral("Reminder date:"), dtpReminderDate, page),
                         Field(QStringLiteral("Time:"), dtpReminderTime, page)}));
  layout->addWidget(types);
  layout->addWidget(lblSoundFile);
  auto* file = new QHBoxLayout;
  file->addWidget(txtSoundFile, 1);
  file->addWidget(btnBrowseSound);
  file->addWidget(btnPlaySound);
  layout->addLayout(file);
  layout->addLayout(Row({btnTest}));
  layout->addWidget(lblPlayNotice);
  layout->addWidget(lblReminderState);
  layout->addStretch();
}

// One path edit with a browse button and an open button, all enabled by editable_ and
// UpdateControls.
void TEditTodoDialog::BuildLinkPage(QWidget* page) {
  txtLink = Named(new QLineEdit(page), "txtLink");
  btnBrowseLink = SmallButton(QStringLiteral(".."), "btnBrowseLink", page);
  btnRunLink = SmallButton(QString(), "btnRunLink", page);
  btnRunLink->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  btnRunLink->setToolTip(QStringLiteral("Open"));
  auto* caption = new QLabel(QStringLiteral("Activated file:"), page);
  caption->setBuddy(txtLink);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(caption);
  auto* row = new QHBoxLayout;
  row->addWidget(txtLink, 1);
  row->addWidget(btnBrowseLink);
  row->addWidget(btnRunLink);
  layout->addLayout(row);
  layout->addStretch();
}

// Builds one grid row per recurrence kind; index k matches TRecurKind, as UpdateControls and
// Values() cast k to it.
void TEditTodoDialog::BuildRecurringPage(QWidget* page) {
  chkTemplate = Named(new QCheckBox(QStringLiteral("Template for recurring task"), page), "chkTemplate");
  auto* dueDates = Named(new QGroupBox(QStringLiteral("Due dates"), page), "grpDueDates");
  auto* grid = new QGridLayout(dueDates);
  const char* kinds[3] = {"Daily", "Weekly", "Monthly"};
  const char* units[3] = {"day(s)", "week(s)", "month(s)"};
  const char* names[3] = {"rbDaily", "rbWeekly", "rbMonthly"};
  const char* edits[3] = {"edDailyInterval", "edWeeklyInterval", "edMonthlyInterval"};
  int row = 0;
  for (size_t k = 0; k < 3; ++k) {
    // The three radios share `dueDates` as parent, so Qt's auto-exclusivity keeps exactly one of
    // them checked once any is.
    rbKind[k] = Named(new QRadioButton(QLatin1String(kinds[k]), dueDates), names[k]);
    auto* every = new QLabel(QStringLiteral("Every"), dueDates);
    edInterval[k] = NumberEdit(edits[k], 1, dueDates);
    auto* unit = new QLabel(QLatin1String(units[k]), dueDates);
    grid->addWidget(rbKind[k], row, 0);
    grid->addWidget(every, row, 1);
    grid->addWidget(edInterval[k], row, 2);
    grid->addWidget(unit, row, 3);
    ++row;
    // kindControls_[k] gathers "Every", the interval and the unit, plus the day boxes for weekly
    // and monthly; UpdateControls enables them by e.kinds[k].
    kindControls_[k] = {every, edInterval[k], unit};
    // The day grids take a row of their own below their radio, spanning columns 1 to 4.
    if (k == rkWeekly) {
      auto* boxes = new QGridLayout;
      for (int d = 0; d < 7; ++d) {
        chkWeekday[static_cast<size_t>(d)] = new QCheckBox(QLatin1String(kWeekdayNames[d]), dueDates);
        chkWeekday[static_cast<size_t>(d)]->setObjectName(QStringLiteral("chkWeekday%1").arg(d + 1));
        boxes->addWidget(chkWeekday[static_cast<size_t>(d)], d / kWeekdayColumns, d % kWeekdayColumns);
        kindControls_[k] << chkWeekday[static_cast<size_t>(d)];
      }
      grid->addLayout(boxes, row++, 1, 1, 4);
    } else if (k == rkMonthly) {
      auto* boxes = new QGridLayout;
      boxes->setHorizontalSpacing(2);
      boxes->setVerticalSpacing(0);
      for (int d = 0; d < 31; ++d) {
        chkDay[static_cast<size_t>(d)] = new QCheckBox(QString::number(d + 1), dueDates);
        chkDay[static_cast<size_t>(d)]->setObjectName(QStringLiteral("chkDay%1").arg(d + 1));
        boxes->addWidget(chkDay[static_cast<size_t>(d)], d / kDayColumns, d % kDayColumns);
        kindControls_[k] << chkDay[static_cast<size_t>(d)];
      }
      grid->addLayout(boxes, row++, 1, 1, 4);
    }
  }
  // Column 4 is empty and takes the spare width, so columns 0 to 3 stay compact.
  grid->setColumnStretch(4, 1);

  grpSettings = Named(new QGroupBox(QStringLiteral("Settings"), page), "grpSettings");
  dtpFirstDate = DateEdit("dtpFirstDate", grpSettings);
  dtpLastDate = DateEdit("dtpLastDate", grpSettings);
  // Lead days may be 0, while intervals start at 1.
  edLeadDays = NumberEdit("edLeadDays", 0, grpSettings);
  chkOnlyOneOpen = Named(new QCheckBox(QStringLiteral("Show next only when previous task is completed"), grpSettings),
                         "chkOnlyOneOpen");
  auto* settings = new QGridLayout(grpSettings);
  settings->addWidget(new QLabel(QStringLiteral("First date:"), grpSettings), 0, 0);
  settings->addWidget(dtpFirstDate, 0, 1);
  settings->addWidget(new QLabel(QStringLiteral("Last date:"), grpSettings), 0, 2);
  settings->addWidget(dtpLastDate, 0, 3);
  auto* lead = new QHBoxLayout;
  lead->addWidget(new QLabel(QStringLiteral("Show"), grpSettings));
  lead->addWidget(edLeadDays);
  lead->addWidget(new QLabel(QStringLiteral("day(s) before due date"), grpSettings));
  lead->addStretch();
  // The lead-days row and the checkbox span all five columns under the two dates.
  settings->addLayout(lead, 1, 0, 1, 5);
  settings->addWidget(chkOnlyOneOpen, 2, 0, 1, 5);
  settings->setColumnStretch(4, 1);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(chkTemplate);
  layout->addWidget(dueDates);
  layout->addWidget(grpSettings);
  layout->addStretch();
}

void TEditTodoDialog::ConnectChanges() {
  // Title, file and link texts feed UpdateControls, so OK, Test, Play and Open follow them as they
  // are typed.
  ConnectGuarded(txtHeader, &QLineEdit::textChanged, this, &TEditTodoDialog::UpdateControls);
  ConnectGuarded(txtSoundFile, &QLineEdit::textChanged, this, &TEditTodoDialog::UpdateControls);
  ConnectGuarded(txtLink, &QLineEdit::textChanged, this, &TEditTodoDialog::UpdateControls);
  for (QCheckBox* box : {chkUseReminder, chkBeep, chkSound, chkSpeech, chkTemplate})
    ConnectGuarded(box, &QCheckBox::toggled, this, &TEditTodoDialog::UpdateControls);
  for (QRadioButton* rb : rbKind) ConnectGuarded(rb, &QRadioButton::toggled, this, &TEditTodoDialog::UpdateControls);
  // Status and percent have their own handlers, which correct each other before UpdateControls
  // runs.
  ConnectGuarded(cmbStatus, &QComboBox::currentIndexChanged, this, &TEditTodoDialog::cmbStatusChange);
  ConnectGuarded(cmbPercent, &QComboBox::currentIndexChanged, this, &TEditTodoDialog::cmbPercentChange);
  // characterCount counts the trailing paragraph separator, hence the -1. Over the limit, the text
  // is cut and the cursor put back, capped at the limit: with a limit of 10 and a paste leaving 13
  // characters and the cursor at 13, the text keeps 10 and the cursor sits at 10.
  ConnectGuarded(meNotes, &QPlainTextEdit::textChanged, this, [this] {
    // The notes hold at most so many characters, as the title's edit does by itself.
    if (meNotes->document()->characterCount() - 1 <= kNotesMaxLength) return;
    // Blocks textChanged during setPlainText, which would otherwise re-enter this handler.
    const QSignalBlocker block(meNotes);
    QTextCursor cursor = meNotes->textCursor();
    const int at = std::min(cursor.position(), kNotesMaxLength);
    meNotes->setPlainText(meNotes->toPlainText().left(kNotesMaxLength));
    cursor = meNotes->textCursor();
    cursor.setPosition(at);
    meNotes->setTextCursor(cursor);
  });
  ConnectGuarded(btnBrowseSound, &QPushButton::clicked, this, &TEditTodoDialog::btnBrowseSoundClick);
  ConnectGuarded(btnBrowseLink, &QPushButton::clicked, this, &TEditTodoDialog::btnBrowseLinkClick);
  ConnectGuarded(btnPlaySound, &QPushButton::clicked, this, &TEditTodoDialog::btnPlaySoundClick);
  ConnectGuarded(btnRunLink, &QPushButton::clicked, this, &TEditTodoDialog::btnRunLinkClick);
  ConnectGuarded(btnTest, &QPushButton::clicked, this, &TEditTodoDialog::btnTestClick);
  // Focus-out on these two edits reaches eventFilter, which capitalizes on leaving.
  txtHeader->installEventFilter(this);
  meNotes->installEventFilter(this);
}

void TEditTodoDialog::showEvent(QShowEvent* event) {
  // FormShow runs on the first show only; a later show keeps the user's edits.
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
  QDialog::showEvent(event);
}

bool TEditTodoDialog::eventFilter(QObject* watched, QEvent* event) {
  // The event still goes on to the base filter, so leaving the field works as usual.
  if (event->type() == QEvent::FocusOut) CapitalizeOnLeave(watched);
  return QDialog::eventFilter(watched, event);
}

void TEditTodoDialog::CapitalizeOnLeave(QObject* watched) {
  // Only with the option set and an editable task; a read-only task is never changed.
  if (!sources_.options.AlwaysCapitalizeFirst || !editable_) return;
  if (watched == txtHeader) {
    const QString text = CapitalizeFirst(txtHeader->text());
    // Sets the text only when capitalizing changed it.
    if (text != txtHeader->text()) txtHeader->setText(text);
  } else if (watched == meNotes) {
    const QString text = meNotes->toPlainText();
    // Only the first character is replaced, through a cursor, so the rest of the notes and their
    // undo history stay as they are.
    if (!text.isEmpty() && text.at(0) != text.at(0).toUpper()) {
      QTextCursor cursor(meNotes->document());
      cursor.setPosition(0);
      cursor.setPosition(1, QTextCursor::KeepAnchor);
      cursor.insertText(text.at(0).toUpper());
    }
  }
}

void TEditTodoDialog::FormShow() {
  // With the flag raised, the handlers and UpdateControls ignore the changes the filling makes.
  settingControls_ = true;
  ApplyVisibility();
  FillControls();
  // After FillControls, so removed pages' controls hold the task's values too, and Values() reads
  // them.
  RemovePages();
  setWindowTitle(DialogCaption(isNew_, editable_));
  if (!editable_) MakeReadOnly();
  // For a read-only task UpdateControls returns at once, so these stay off; otherwise
  // UpdateControls sets them again when the reminder and association options are on.
  btnTest->setEnabled(editable_);
  btnRunLink->setEnabled(editable_);
  settingControls_ = false;
  // One pass of the enabling rules over the filled form, now that the flag is down.
  UpdateControls();
  // Sized after fields are hidden and pages removed, so only what shows counts.
  FitSize();
  txtHeader->setFocus();
}

void TEditTodoDialog::ApplyVisibility() {
  const TTdAppOptions& o = sources_.options;
  fldNotes_->setVisible(o.UseNotes);
  fldType_->setVisible(o.UseType);
  fldCategory_->setVisible(o.UseCategory);
  fldPriority_->setVisible(o.UsePriority);
  fldResource_->setVisible(o.UseResource);
  fldDueDate_->setVisible(o.UseDTDue);
  // The time shows only when both due dates and due times are in use.
  fldDueTime_->setVisible(o.UseDTDue && o.UseDTDueTime);
  fldPercent_->setVisible(o.UsePercent);
  chkFlagged->setVisible(o.UseFlagged);
}

void TEditTodoDialog::FillControls() {
  const TTdTodo& t = task_;
  const TImageSource images = ImageSourceOf(sources_.images);
  pnlInfo->setTitle(InfoCaption(t));
  lblCreated->setText(DateTimeText(t.Created));
  lblRecurring->setText(RecurringText(t));

  txtHeader->setText(t.Title);
  meNotes->setPlainText(t.Notes);
  // An entry without a picture takes the empty one, as in the list's columns, so that
  // every name ("-- unknown --" too) stands after the picture's room.
  FillComboBox(cmbCategory, sources_.categories, kNoPictureImage, images);
  // Resources are plain names, without pictures.
  cmbResource->clear();
  for (const auto& entry : sources_.resources.Items()) cmbResource->addItem(entry->Name);
  FillComboBox(cmbType, sources_.types, kNoPictureImage, images);
  // A task index of -1 shows the first item; any other index is taken as it is.
  const auto select = [](QComboBox* box, int index) { box->setCurrentIndex(index == -1 ? 0 : index); };
  select(cmbCategory, t.Category);
  select(cmbResource, t.Resource);
  select(cmbType, t.Type);
  FillPriorityComboBox(cmbPriority, images);
  FillStatusComboBox(cmbStatus, images);
  // Priority and status are taken as indices straight into the lists just filled.
  cmbPriority->setCurrentIndex(t.Priority);
  cmbStatus->setCurrentIndex(t.Status);
  cmbPercent->setCurrentIndex(PercentIndexOf(t.Percent));
  chkFlagged->setChecked(t.Flagged());
  // After the status is set, since the text depends on cmbStatus's current index.
  ShowCompleted();
  SetDateAndTime(dtpDueDate, dtpDueTime, t.Due);

  lblReminderState->setText(ReminderStateText(t));
  chkUseReminder->setChecked(t.ReminderActivated());
  // The edits show ReminderShown of the stored time and now, which need not be the stored time.
  SetDateAndTime(dtpReminderDate, dtpReminderTime, ReminderShown(t.ReminderDateTime, DateTime::Now()));
  chkBeep->setChecked(TTdTodo::ReminderHasBeep(t.ReminderType));
  chkSound->setChecked(TTdTodo::ReminderHasSound(t.ReminderType));
  chkSpeech->setChecked(TTdTodo::ReminderHasSpeech(t.ReminderType));
  txtSoundFile->setText(t.ReminderPath);
  txtLink->setText(t.Association);

  // Without due dates the recurring controls keep their built defaults, and UpdateControls leaves
  // them alone too.
  if (sources_.options.UseDTDue) {
    // A task made from a template cannot itself be turned into a template here.
    chkTemplate->setEnabled(!t.FromTemplate());
    chkTemplate->setChecked(t.IsTemplate());
    // Out-of-range kinds are clamped: 5 shows as Monthly (2), -1 as Daily (0).
    const int kind = std::clamp(t.RecurKind, 0, 2);
    rbKind[static_cast<size_t>(kind)]->setChecked(true);
    SetDateAndTime(dtpFirstDate, nullptr, t.RecurFirstDate);
    SetDateAndTime(dtpLastDate, nullptr, t.RecurLastDate);
    edLeadDays->SetAsInteger(t.RecurLeadDays);
    chkOnlyOneOpen->setChecked(t.OnlyOneOpen());
    // Only the task's own kind gets its interval; the other two show 1. A weekly task every 2
    // weeks shows 1, 2, 1.
    for (size_t k = 0; k < 3; ++k) edInterval[k]->SetAsInteger(static_cast<int>(k) == kind ? t.RecurInterval : 1);
    // Only the boxes of the task's own kind show its mask; a daily task has none.
    const auto weekdays = kind == rkWeekly ? WeekdaysOf(t.RecurDayMask) : std::array<bool, 7>{};
    const auto days = kind == rkMonthly ? DaysOf(t.RecurDayMask) : std::array<bool, 31>{};
    for (size_t d = 0; d < 7; ++d) chkWeekday[d]->setChecked(weekdays[d]);
    for (size_t d = 0; d < 31; ++d) chkDay[d]->setChecked(days[d]);
  }
}

void TEditTodoDialog::RemovePages() {
  // The General page is always kept; pages 1 to 3 go when PagesOf says so.
  const TPages pages = PagesOf(sources_.options);
  // From the last page on, so the earlier pages keep their numbers meanwhile.
  const std::array<bool, 4> keep{true, pages.reminder, pages.link, pages.recurring};
  for (int i = 3; i > 0; --i) {
    if (keep[static_cast<size_t>(i)]) continue;
    // The panel is hidden and moved to removedPages_ before the page is dropped, so it no longer
    // belongs to that page and its controls live on.
    contents_[static_cast<size_t>(i)]->hide();
    contents_[static_cast<size_t>(i)]->setParent(removedPages_);
    Notebook->DeletePage(i);
  }
  // A null pointer marks a page that is no longer in the notebook.
  if (!pages.recurring) pageRecurring_ = nullptr;
  if (!pages.link) pageLink_ = nullptr;
  if (!pages.reminder) pageReminder_ = nullptr;
}

void TEditTodoDialog::MakeReadOnly() {
  // OK becomes Close, which CmdOKClick answers with a plain accept; Cancel is hidden.
  btnOK->setText(QStringLiteral("&Close"));
  btnCancel->hide();
  // Goes through every panel, removed ones too, and disables buttons, combos, line edits and spin
  // boxes (date and time edits included), leaving labels alone.
  for (QWidget* content : contents_) {
    for (QWidget* child : content->findChildren<QWidget*>()) {
      // The notes and their direct children are skipped so that they can still be scrolled and
      // selected.
      if (child == meNotes || child->parentWidget() == meNotes || qobject_cast<QLabel*>(child)) continue;
      if (child->inherits("QAbstractButton") || child->inherits("QComboBox") || child->inherits("QLineEdit") ||
          child->inherits("QAbstractSpinBox"))
        child->setEnabled(false);
    }
  }
  // The notes stay scrollable.
  meNotes->setReadOnly(true);
}

void TEditTodoDialog::FitSize() {
  // The notebook must hold its largest page below the tabs.
  QSize pageSize;
  // Takes, per dimension, the largest layout minimum among the pages still in the notebook.
  for (int i = 0; i < Notebook->CountPages(); ++i) {
    if (QLayout* l = Notebook->PageAt(i)->layout()) pageSize = pageSize.expandedTo(l->minimumSize());
  }
  // Adds 4 pixels of width and, in height, one tab height per tab row (at least one) plus 6.
  Notebook->setMinimumSize(pageSize + QSize(4, Notebook->TabHeight() * std::max(1, Notebook->TabRows()) + 6));
  const QSize designed(kDesignedWidth, kDesignedHeight - HeightReduction(sources_.options));
  // Activated first, so the minimum just set on the notebook reaches the dialog's layout minimum.
  layout()->activate();
  // Fixed at the larger of the designed size and the layout minimum, per dimension: a designed
  // width of 400 against a minimum of 450 gives 450.
  setFixedSize(designed.expandedTo(layout()->minimumSize()));
}

void TEditTodoDialog::ShowCompleted() { lblCompleted->setText(CompletedText(cmbStatus->currentIndex(), completion_)); }

void TEditTodoDialog::UpdateControls() {
  // Returns while the code sets controls itself, and for a read-only task, so MakeReadOnly's
  // disabled state is never undone.
  if (!editable_ || settingControls_) return;
  TControlState state;
  state.status = cmbStatus->currentIndex();
  state.useReminder = chkUseReminder->isChecked();
  state.beep = chkBeep->isChecked();
  state.sound = chkSound->isChecked();
  state.speech = chkSpeech->isChecked();
  state.soundFile = txtSoundFile->text();
  state.link = txtLink->text();
  state.title = txtHeader->text();
  state.isTemplate = chkTemplate->isChecked();
  for (size_t k = 0; k < 3; ++k)
    if (rbKind[k]->isChecked()) state.kind = static_cast<TRecurKind>(k);
  const TEnabling e = EnablingOf(state);

  cmbPercent->setEnabled(e.percent);
  if (sources_.options.UseDTReminder) {
    // Unchecked under the flag, so the toggled signal's call back into UpdateControls returns at
    // once; then the refusal is remembered.
    if (e.clearUseReminder) {
      settingControls_ = true;
      chkUseReminder->setChecked(false);
      settingControls_ = false;
      useReminderRefused_ = true;
    }
    // The box went off by itself: the reason stays in view until it no longer holds.
    const QString why = UseReminderRefusal(state);
    // The refusal is forgotten as soon as UseReminderRefusal has no reason left; the label shows
    // only while it is remembered.
    if (why.isEmpty()) useReminderRefused_ = false;
    lblUseReminderWhy->setText(why);
    lblUseReminderWhy->setVisible(useReminderRefused_);
    btnTest->setEnabled(e.test);
    for (QCheckBox* box : {chkBeep, chkSound, chkSpeech}) box->setEnabled(e.reminderTypes);
    dtpReminderDate->setEnabled(e.reminderDates);
    dtpReminderTime->setEnabled(e.reminderDates);
    lblSoundFile->setEnabled(e.soundFile);
    txtSoundFile->setEnabled(e.soundFile);
    btnBrowseSound->setEnabled(e.soundFile);
    btnPlaySound->setEnabled(e.play);
  }
  // The open button follows the link only when links are in use; otherwise it keeps what FormShow
  // gave it.
  if (sources_.options.UseAssociation) btnRunLink->setEnabled(e.run);
  btnOK->setEnabled(e.ok);
  // Recurring controls are touched only with due dates in use, as in FillControls.
  if (sources_.options.UseDTDue) {
    grpSettings->setEnabled(e.recurrence);
    chkOnlyOneOpen->setEnabled(e.recurrence);
    for (size_t k = 0; k < 3; ++k) {
      rbKind[k]->setEnabled(e.recurrence);
      for (QWidget* w : kindControls_[k]) w->setEnabled(e.kinds[k]);
    }
  }
}

void TEditTodoDialog::SetStatusAndPercent(const TStatusPercent& value) {
  // Both combos change under the flag, so neither change handler answers the other; completion and
  // enabling are then updated once.
  settingControls_ = true;
  cmbStatus->setCurrentIndex(value.status);
  cmbPercent->setCurrentIndex(value.percentIndex);
  completion_ = value.completion;
  settingControls_ = false;
  ShowCompleted();
  UpdateControls();
}

void TEditTodoDialog::cmbStatusChange() {
  if (settingControls_) return;
  // The combo already shows the new choice, so now.status is the chosen status; StatusChosen
  // returns the matching triple for the current time.
  const TStatusPercent now{cmbStatus->currentIndex(), cmbPercent->currentIndex(), completion_};
  SetStatusAndPercent(StatusChosen(now, now.status, DateTime::Now()));
}

void TEditTodoDialog::cmbPercentChange() {
  if (settingControls_) return;
  // As for status: now.percentIndex is the chosen index, and PercentChosen may adjust the status
  // and completion with it.
  const TStatusPercent now{cmbStatus->currentIndex(), cmbPercent->currentIndex(), completion_};
  SetStatusAndPercent(PercentChosen(now, now.percentIndex, DateTime::Now()));
}

TValues TEditTodoDialog::Values() const {
  // Reads every control whether shown, hidden or on a removed page; the options go to Apply
  // alongside.
  TValues v;
  v.title = txtHeader->text();
  v.notes = meNotes->toPlainText();
  v.category = cmbCategory->currentIndex();
  v.resource = cmbResource->currentIndex();
  v.priority = cmbPriority->currentIndex();
  v.status = cmbStatus->currentIndex();
  v.type = cmbType->currentIndex();
  v.percentIndex = cmbPercent->currentIndex();
  v.flagged = chkFlagged->isChecked();
  v.dueDate = dtpDueDate->date();
  v.dueTime = dtpDueTime->time();
  v.reminderDate = dtpReminderDate->date();
  v.reminderTime = dtpReminderTime->time();
  v.useReminder = chkUseReminder->isChecked();
  v.beep = chkBeep->isChecked();
  v.sound = chkSound->isChecked();
  v.speech = chkSpeech->isChecked();
  v.soundFile = txtSoundFile->text();
  v.completion = completion_;
  v.link = txtLink->text();
  v.isTemplate = chkTemplate->isChecked();
  for (size_t k = 0; k < 3; ++k) {
    if (rbKind[k]->isChecked()) v.kind = static_cast<TRecurKind>(k);
    // All three intervals are read, not only the checked kind's.
    v.intervals[k] = edInterval[k]->AsInteger();
  }
  v.firstDate = dtpFirstDate->date();
  v.lastDate = dtpLastDate->date();
  v.leadDays = edLeadDays->AsInteger();
  v.onlyOneOpen = chkOnlyOneOpen->isChecked();
  for (size_t d = 0; d < 7; ++d) v.weekdays[d] = chkWeekday[d]->isChecked();
  for (size_t d = 0; d < 31; ++d) v.days[d] = chkDay[d]->isChecked();
  return v;
}

void TEditTodoDialog::CmdOKClick() {
  // A read-only dialog's Close just accepts, with nothing applied.
  if (!editable_) {
    accept();
    return;
  }
  const QString failed = Apply(task_, Values(), sources_.options);
  // A non-empty text from Apply is shown in a plain message box and the dialog stays open for a
  // correction.
  if (!failed.isEmpty()) {
    Desktop().MessageBox(PlainMessageCaption(), failed, Msg::NoIcon, Msg::Ok, Msg::Ok, this);
    return;
  }
  accept();
}

void TEditTodoDialog::btnHelpClick() {
  // Help for the current page's context, or the dialog's when there is no current page.
  const TClTabPage* page = Notebook->PageAt(Notebook->PageIndex());
  ShowHelpContext(page != nullptr ? page->HelpContext() : kDialogHelpContext);
}

QString TEditTodoDialog::BrowseFile(const QString& current) {
  FileDialogRequest request;
  request.caption = QStringLiteral("Open");
  const QFileInfo info(current);
  // Starts in the folder of the current path, if there is one, with it preselected.
  request.folder = current.isEmpty() ? QString() : info.absolutePath();
  request.fileName = current;
  request.filter = QStringLiteral("All files (*)");
  return Desktop().OpenFileName(request, this);
}

void TEditTodoDialog::btnBrowseSoundClick() {
  const QString chosen = BrowseFile(txtSoundFile->text());
  // An empty result leaves the edit unchanged.
  if (!chosen.isEmpty()) txtSoundFile->setText(chosen);
}

void TEditTodoDialog::btnBrowseLinkClick() {
  const QString chosen = BrowseFile(txtLink->text());
  if (!chosen.isEmpty()) txtLink->setText(chosen);
}

void TEditTodoDialog::btnPlaySoundClick() {
  // Clears the notices of an earlier try first.
  ClearPlayNotice();
  const QString file = txtSoundFile->text();
  // The report may come later: the guarded pointer skips the notice if the dialog is gone by then,
  // and the path is captured as it was at the click.
  QPointer<TEditTodoDialog> self(this);
  OpenDocumentAndReport(file, GuardedHandler([self, file](bool opened) {
                          if (!opened && self != nullptr) self->AddPlayNotice(SoundFileNotOpenedText(file));
                        }));
}

// Opens the link with no report back.
void TEditTodoDialog::btnRunLinkClick() { OpenDocument(txtLink->text()); }

void TEditTodoDialog::btnTestClick() {
  ClearPlayNotice();
  // The reminder type combines the three boxes as they are now, saved or not.
  const int type = TTdTodo::ReminderTypeOf(chkBeep->isChecked(), chkSound->isChecked(), chkSpeech->isChecked());
  // A new test ends the one before; every part that cannot be heard is told here, at
  // once, not only when the reminder comes.
  testAlert_ = std::make_unique<TReminderAlert>();
  // Each playback trouble is appended to the notice, cleared just before.
  ConnectGuarded(testAlert_.get(), &TReminderAlert::playbackTrouble, this,
                 [this](TPlaybackTrouble, const QString& message) { AddPlayNotice(message); });
  testAlert_->Start(type, txtHeader->text(), txtSoundFile->text());
}

void TEditTodoDialog::AddPlayNotice(const QString& message) {
  const QString shown = lblPlayNotice->text();
  // A further message goes on a new line under those already shown.
  lblPlayNotice->setText(shown.isEmpty() ? message : shown + QLatin1Char('\n') + message);
  lblPlayNotice->show();
}

void TEditTodoDialog::ClearPlayNotice() {
  lblPlayNotice->clear();
  lblPlayNotice->hide();
}

bool ShowEditTodoDialog(TTdTodo& task, const TEditTodoSources& sources, bool isNew, bool editable,
                        QWidget* parent) {
  std::unique_ptr<TEditTodoDialog> dialog;
  {
    // The wait cursor covers only construction; it ends before the dialog runs.
    const ScopedWaitCursor wait;
    dialog = std::make_unique<TEditTodoDialog>(task, sources, isNew, editable, parent);
    // Set before exec shows the dialog, so the window appears on top from the start.
    if (sources.options.AlwaysOnTop) dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  }
  // True on accept, which a read-only dialog's Close also gives; the dialog is destroyed on
  // return.
  return dialog->exec() == QDialog::Accepted;
}
