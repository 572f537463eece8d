// The six pages of the options dialog: their controls, each bound to its option, laid
// out so that they grow with the font.
#include "ui/TdOptDlg.h"

#include "controls/clnbk.h"
#include "core/BCat.h"
#include "core/BRes.h"
#include "core/BType.h"
#include "platform/GuardedHandler.h"
#include "ui/QuickFilterTabs.h"
#include "ui/TdComboFill.h"
#include "ui/TdFontOption.h"
#include "ui/TdGlyphListBox.h"
#include "ui/TdImageIcons.h"
#include "ui/TdLookupCombo.h"
#include "ui/TdOptSample.h"
#include "ui/TdUpDownEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>
#include <optional>

namespace {
using O = TTdAppOptions;

// A box that stands for a field every task has: always checked, never changed.
QCheckBox* FixedBox(QWidget* parent, const char* caption) {
  // Not added to boxes_, so no option flag is tied to it and nothing ever reads it back into the
  // record; it only shows that the field cannot be switched off.
  auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
  box->setChecked(true);
  box->setEnabled(false);
  return box;
}

// The group is parented at once, so it is deleted with the page even before it is placed in a
// layout.
QGroupBox* Group(const char* title, QWidget* parent) { return new QGroupBox(QString::fromLatin1(title), parent); }
}  // namespace

// Ties a box to its option only through the entry pushed into boxes_, which pairs the box with the
// flag it stands for; the spec's key becomes the object name. The box starts unchecked here,
// because filling it from the record is left to the dialog's other members.
QCheckBox* TTdOptionDialog::Bind(QWidget* parent, const TBoxSpec& spec) {
  auto* box = new QCheckBox(QString::fromLatin1(spec.Caption), parent);
  box->setObjectName(QString::fromLatin1(spec.Key));
  boxes_.push_back({box, spec.Flag});
  // Every click reruns the enabling rules at once, so boxes that depend on this one follow it
  // while the user is still on the page.
  ConnectGuarded(box, &QCheckBox::toggled, this, [this] { UpdateOptionControls(); });
  return box;
}

// The boxes come back in the order of the specs, and the callers add them to their layouts in that
// order, so the order of a spec list is the order on screen.
QList<QCheckBox*> TTdOptionDialog::BindAll(QWidget* parent, std::initializer_list<TBoxSpec> specs) {
  QList<QCheckBox*> made;
  for (const TBoxSpec& spec : specs) made << Bind(parent, spec);
  return made;
}

// The colour function captures the pointer, not a value, so it reads the font's colour each time
// it is called; callers pass members of options_, which live as long as the dialog.
QPushButton* TTdOptionDialog::FontButton(QWidget* parent, const char* key, TFontOption* font) {
  auto* button = new QPushButton(QStringLiteral("Font..."), parent);
  button->setObjectName(QString::fromLatin1(key) + QStringLiteral("FontButton"));
  glyphButtons_.push_back({button, [font] { return ColorOfOption(font->Color); }});
  // The font is edited in place in the dialog's copy; the pictures are refreshed only when the
  // editor reports a change, so a cancelled edit leaves them as they were.
  ConnectGuarded(button, &QPushButton::clicked, this, [this, font] {
            if (EditFontOption(*font, QStringLiteral("Font"), this)) UpdateGlyphs();
          });
  return button;
}

// Same pattern as FontButton, for a plain colour held as an int32_t and turned into a QColor by
// ColorOfOption each time the glyph function is called.
QPushButton* TTdOptionDialog::ColorButton(QWidget* parent, const char* key, int32_t* color) {
  auto* button = new QPushButton(QStringLiteral("Color..."), parent);
  button->setObjectName(QString::fromLatin1(key) + QStringLiteral("ColorButton"));
  glyphButtons_.push_back({button, [color] { return ColorOfOption(*color); }});
  // The edit writes straight into the copy's colour field; nothing reaches the caller's record
  // before OK.
  ConnectGuarded(button, &QPushButton::clicked, this, [this, color] {
            if (EditColorOption(*color, QStringLiteral("Color"), this)) UpdateGlyphs();
          });
  return button;
}

// The field is kept in numbers_ with a name for messages and the page that holds it. The minimum
// and maximum go to the edit itself; this function does no range check of its own.
TUpDownEdit* TTdOptionDialog::NumberField(QWidget* parent, const char* key, const QString& name, int page,
                                          int minimum, int maximum) {
  auto* field = new TUpDownEdit(minimum, maximum, parent);
  field->setObjectName(QString::fromLatin1(key));
  numbers_.push_back({field, name, page});
  return field;
}

// Four groups: Application and Confirmations side by side in row 0, Notes and Database each
// spanning both columns below.
void TTdOptionDialog::BuildGeneralPage(TClTabPage* page) {
  auto* application = Group("Application", page);
  auto* appLayout = new QVBoxLayout(application);
  for (QCheckBox* box : BindAll(application, {{"Always on top", &O::AlwaysOnTop, "AlwaysOnTop"},
                                              {"Use system tray", &O::UseSystemTray, "UseSystemTray"},
                                              {"Minimize on start", &O::MinimizeOnStart, "MinimizeOnStart"},
                                              {"XP style menus", &O::MenuXPStyle, "MenuXPStyle"},
                                              {"Menu shadows", &O::MenuShadows, "MenuShadows"},
                                              {"Always capitalize first letter in Title and Notes fields",
                                               &O::AlwaysCapitalizeFirst, "AlwaysCapitalizeFirst"},
                                              {"Autostart when the session starts", &O::AutoStart, "AutoStart"}}))
    appLayout->addWidget(box);
  // Application has seven boxes and Confirmations five, but both share grid row 0 and so get the
  // same height; the stretch keeps the boxes packed at the top instead of spread out.
  appLayout->addStretch(1);

  auto* confirmations = Group("Confirmations", page);
  auto* confLayout = new QVBoxLayout(confirmations);
  for (QCheckBox* box : BindAll(confirmations, {{"Confirm \"Exit\"", &O::ConfirmExit, "ConfirmExit"},
                                                {"Confirm \"Delete Task\"", &O::ConfirmDelete, "ConfirmDelete"},
                                                {"Confirm \"Archive Tasks\"", &O::ConfirmArchive, "ConfirmArchive"},
                                                {"Confirm \"Undo Delete Task\"", &O::ConfirmUndoDelete,
                                                 "ConfirmUndoDelete"},
                                                {"Confirm \"Restore Task\"", &O::ConfirmRestore, "ConfirmRestore"}}))
    confLayout->addWidget(box);
  confLayout->addStretch(1);

  auto* notes = Group("Notes", page);
  auto* notesLayout = new QGridLayout(notes);
  // The box spans both columns of row 0; the font and colour buttons sit in column 0 of rows 1 and
  // 2, and the sample fills column 1 across those two rows.
  notesLayout->addWidget(Bind(notes, {"Show notes in separate area", &O::ShowNotesInMemo, "ShowNotesInMemo"}), 0, 0,
                         1, 2);
  // Both buttons point into options_, so they change the dialog's copy, not the record the dialog
  // was given.
  notesFont_ = FontButton(notes, "Notes", &options_.NotesFont);
  notesColor_ = ColorButton(notes, "Notes", &options_.NotesBkColor);
  notesSample_ = new QLabel(QStringLiteral("Sample"), notes);
  notesSample_->setObjectName(QStringLiteral("NotesSample"));
  // A label paints no background of its own unless autofill is on, so without this a background
  // colour set in its palette would not show.
  notesSample_->setAutoFillBackground(true);
  notesSample_->setFrameShape(QFrame::StyledPanel);
  notesSample_->setAlignment(Qt::AlignCenter);
  notesSample_->setMinimumHeight(40);
  notesLayout->addWidget(notesFont_, 1, 0);
  notesLayout->addWidget(notesColor_, 2, 0);
  notesLayout->addWidget(notesSample_, 1, 1, 2, 1);
  notesLayout->setColumnStretch(1, 1);

  auto* database = Group("Database", page);
  auto* dbLayout = new QGridLayout(database);
  // The box spans all three columns: label, folder edit and browse button.
  dbLayout->addWidget(Bind(database, {"Custom database folder", &O::SpecialDbLocation, "SpecialDbLocation"}), 0, 0,
                      1, 3);
  dbLayout->addWidget(new QLabel(QStringLiteral("Database folder:"), database), 1, 0);
  databaseFolder_ = new QLineEdit(database);
  databaseFolder_->setObjectName(QStringLiteral("DatabaseFolder"));
  databaseBrowse_ = new QPushButton(QStringLiteral(".."), database);
  databaseBrowse_->setObjectName(QStringLiteral("DatabaseFolderButton"));
  // The button is capped at the width of four dots plus 16 pixels, so it stays narrow and still
  // grows with the font.
  databaseBrowse_->setMaximumWidth(databaseBrowse_->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
  ConnectGuarded(databaseBrowse_, &QPushButton::clicked, this, [this] { ChooseDatabaseFolder(); });
  dbLayout->addWidget(databaseFolder_, 1, 1);
  dbLayout->addWidget(databaseBrowse_, 1, 2);
  dbLayout->addWidget(new QLabel(QStringLiteral("Save frequency (minutes):"), database), 2, 0);
  // Accepts 0 to 99999; the field is registered for the General page, which is where the dialog
  // has to turn if its text is not a number.
  saveMinutes_ = NumberField(database, "SaveMinutes", QStringLiteral("Save frequency (minutes)"), opGeneral, 0, 99999);
  // The stretch after the field keeps it at its own width instead of letting it fill column 1.
  auto* saveRow = new QHBoxLayout;
  saveRow->addWidget(saveMinutes_);
  saveRow->addStretch(1);
  dbLayout->addLayout(saveRow, 2, 1, 1, 2);
  dbLayout->addWidget(new QLabel(QStringLiteral("Default:"), database), 3, 0);
  defaultFolder_ = new QLabel(database);
  defaultFolder_->setObjectName(QStringLiteral("DefaultFolderLabel"));
  // The label takes the width it is given, and the folder is shortened to it.
  defaultFolder_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  dbLayout->addWidget(defaultFolder_, 3, 1, 1, 2);
  // Only column 1 takes spare width, so the folder edit and the default-folder label widen with
  // the dialog while the captions keep theirs.
  dbLayout->setColumnStretch(1, 1);

  auto* grid = new QGridLayout(page);
  grid->addWidget(application, 0, 0);
  grid->addWidget(confirmations, 0, 1);
  grid->addWidget(notes, 1, 0, 1, 2);
  grid->addWidget(database, 2, 0, 1, 2);
}

// Four columns: available list, select and deselect arrows, selected list, and the move arrows in
// column 3.
void TTdOptionDialog::BuildToolbarPage(TClTabPage* page) {
  auto* layout = new QGridLayout(page);
  // Spans columns 0 to 2 only; column 3 holds just the move arrows.
  layout->addWidget(Bind(page, {"Show toolbar", &O::ShowToolbar, "ShowToolbar"}), 0, 0, 1, 3);
  layout->addWidget(new QLabel(QStringLiteral("Available buttons:"), page), 1, 0);
  layout->addWidget(new QLabel(QStringLiteral("Selected buttons:"), page), 1, 2);
  available_ = new TGlyphListBox(page);
  available_->setObjectName(QStringLiteral("AvailableButtons"));
  selected_ = new TGlyphListBox(page);
  selected_->setObjectName(QStringLiteral("SelectedButtons"));
  // Builds one arrow tool button on the page; the minimum size of 28 by 24 keeps a usable target
  // when the arrow alone would give a smaller button.
  const auto arrow = [page](const char* name, Qt::ArrowType type, const char* tip) {
    auto* button = new QToolButton(page);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(type);
    button->setToolTip(QString::fromLatin1(tip));
    button->setMinimumSize(28, 24);
    return button;
  };
  select_ = arrow("SelectButton", Qt::RightArrow, "Select");
  deselect_ = arrow("DeselectButton", Qt::LeftArrow, "Deselect");
  moveUp_ = arrow("MoveUpButton", Qt::UpArrow, "Move up");
  moveDown_ = arrow("MoveDownButton", Qt::DownArrow, "Move down");
  // Stretches above and below centre each pair of arrows against the height of the lists.
  auto* middle = new QVBoxLayout;
  middle->addStretch(1);
  middle->addWidget(select_);
  middle->addWidget(deselect_);
  middle->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addStretch(1);
  right->addWidget(moveUp_);
  right->addWidget(moveDown_);
  right->addStretch(1);
  layout->addWidget(available_, 2, 0);
  layout->addLayout(middle, 2, 1);
  layout->addWidget(selected_, 2, 2);
  layout->addLayout(right, 2, 3);
  // Row 2 holds the lists, so the three boxes go to rows 3, 4 and 5, each across columns 0 to 2.
  int row = 3;
  for (QCheckBox* box : BindAll(page, {{"Flat buttons", &O::FlatButtons, "FlatButtons"},
                                       {"Button text", &O::ButtonText, "ButtonText"},
                                       {"Show tool tips", &O::ShowToolTips, "ShowToolTips"}}))
    layout->addWidget(box, row++, 0, 1, 3);
  // Only the lists' row stretches, so any extra height goes to the two lists.
  layout->setRowStretch(2, 1);

  ConnectGuarded(select_, &QToolButton::clicked, this, [this] { SelectToolButton(); });
  ConnectGuarded(deselect_, &QToolButton::clicked, this, [this] { DeselectToolButton(); });
  ConnectGuarded(moveUp_, &QToolButton::clicked, this, [this] { MoveToolButton(-1); });
  ConnectGuarded(moveDown_, &QToolButton::clicked, this, [this] { MoveToolButton(1); });
  // A change of selection in either list reruns the toolbar enabling, so the arrows follow what is
  // selected.
  for (TGlyphListBox* list : {available_, selected_})
    ConnectGuarded(list, &QListWidget::itemSelectionChanged, this, [this] { UpdateToolbarControls(); });
  // A double-click does what the matching arrow does: in the available list it selects, in the
  // selected list it deselects.
  ConnectGuarded(available_, &QListWidget::itemDoubleClicked, this, [this] { SelectToolButton(); });
  ConnectGuarded(selected_, &QListWidget::itemDoubleClicked, this, [this] { DeselectToolButton(); });
}

void TTdOptionDialog::BuildTabFilterPage(TClTabPage* page) {
  auto* filter = Group("Tab Filter", page);
  filter->setObjectName(QStringLiteral("TabFilterGroup"));
  auto* filterLayout = new QGridLayout(filter);
  // Both groups are owned by the dialog, and each button's id is its index, so the checked id is
  // the mode number itself.
  tabFilter_ = new QButtonGroup(this);
  for (int i = 0; i < kQuickFilterModeCount; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(QuickFilterKind(i)->Name), filter);
    tabFilter_->addButton(radio, i);
    // Columns of six: index i goes to row i % 6, column i / 6; for example mode 7 lands in row 1
    // of column 1.
    filterLayout->addWidget(radio, i % 6, i / 6);
  }
  auto* position = Group("Tab Position", page);
  position->setObjectName(QStringLiteral("TabPositionGroup"));
  auto* positionLayout = new QVBoxLayout(position);
  tabPosition_ = new QButtonGroup(this);
  // Ids 0 to 3 follow this order: Top, Bottom, Left, Right.
  const char* sides[] = {"Top", "Bottom", "Left", "Right"};
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(sides[i]), position);
    tabPosition_->addButton(radio, i);
    positionLayout->addWidget(radio);
  }
  positionLayout->addStretch(1);
  // idClicked is emitted for clicks only, not for setChecked, so putting a position in the group
  // from the record does not call TabPositionClick.
  ConnectGuarded(tabPosition_, &QButtonGroup::idClicked, this, &TTdOptionDialog::TabPositionClick);

  auto* layout = new QGridLayout(page);
  layout->addWidget(filter, 0, 0);
  layout->addWidget(position, 0, 1);
  // The groups take row 0, so the five boxes fill rows 1 to 5 across both columns, and row 6 takes
  // the spare height.
  int row = 1;
  for (QCheckBox* box : BindAll(page, {{"Multi lines", &O::MultiTabLines, "MultiTabLines"},
                                       {"Hot track", &O::TabHotTrack, "TabHotTrack"},
                                       {"Show number of Tasks", &O::ShowNumbersOnTabs, "ShowNumbersOnTabs"},
                                       {"Show images", &O::UseImagesOnTabs, "UseImagesOnTabs"},
                                       {"Hide tabs with 0 Tasks", &O::HideZeroTabs, "HideZeroTabs"}}))
    layout->addWidget(box, row++, 0, 1, 2);
  layout->setRowStretch(row, 1);
}

void TTdOptionDialog::BuildFieldsPage(TClTabPage* page) {
  auto* use = Group("Use for tasks", page);
  use->setObjectName(QStringLiteral("UseGroup"));
  auto* useLayout = new QGridLayout(use);
  // Twenty widgets, bound boxes and fixed ones mixed, in the order they appear in the grid.
  const QList<QWidget*> useBoxes = {
      Bind(use, {"Notes", &O::UseNotes, "UseNotes"}),
      Bind(use, {"Priority", &O::UsePriority, "UsePriority"}),
      FixedBox(use, "Status"),
      Bind(use, {"Percent completed", &O::UsePercent, "UsePercent"}),
      Bind(use, {"Date due", &O::UseDTDue, "UseDTDue"}),
      FixedBox(use, "Date-time completed"),
      Bind(use, {"Link", &O::UseAssociation, "UseAssociation"}),
      Bind(use, {"Category", &O::UseCategory, "UseCategory"}),
      FixedBox(use, "Date-time created"),
      Bind(use, {"Time due", &O::UseDTDueTime, "UseDTDueTime"}),
      Bind(use, {"Reminder", &O::UseDTReminder, "UseDTReminder"}),
      Bind(use, {"Resource", &O::UseResource, "UseResource"}),
      FixedBox(use, "Title"),
      FixedBox(use, "OK"),
      Bind(use, {"Flagged", &O::UseFlagged, "UseFlagged"}),
      FixedBox(use, "ID"),
      FixedBox(use, "Days Left"),
      FixedBox(use, "Days Gone"),
      Bind(use, {"Type", &O::UseType, "UseType"}),
      FixedBox(use, "Recurring"),
  };
  // Four per row: index i goes to row i / 4, column i % 4; "Date due" at index 4 lands in row 1,
  // column 0, and the twenty boxes fill five rows.
  for (int i = 0; i < useBoxes.size(); ++i) useLayout->addWidget(useBoxes[i], i / 4, i % 4);

  auto* display = Group("Display in main window list", page);
  display->setObjectName(QStringLiteral("DisplayGroup"));
  auto* displayLayout = new QGridLayout(display);
  // A column box, and its image and text boxes beside it where it has them.
  struct Row {
    TBoxSpec main;
    std::optional<TBoxSpec> first, second;
  };
  // Eighteen rows; a missing first or second spec leaves that grid cell empty. The Type row puts
  // Text before Image, and it is laid out in exactly that order.
  const Row rows[] = {
      {{"Notes", &O::DisplayNotes, "DisplayNotes"}, {}, {}},
      {{"Priority", &O::DisplayPriority, "DisplayPriority"},
       TBoxSpec{"Image", &O::DisplayImagePriority, "DisplayImagePriority"},
       TBoxSpec{"Text", &O::DisplayTextPriority, "DisplayTextPriority"}},
      {{"Status", &O::DisplayStatus, "DisplayStatus"}, TBoxSpec{"Image", &O::DisplayImageStatus, "DisplayImageStatus"},
       TBoxSpec{"Text", &O::DisplayTextStatus, "DisplayTextStatus"}},
      {{"Percent completed", &O::DisplayPercent, "DisplayPercent"}, {}, {}},
      {{"Date due", &O::DisplayDTDue, "DisplayDTDue"}, TBoxSpec{"Time due", &O::DisplayDTDueTime, "DisplayDTDueTime"},
       {}},
      {{"Date completed", &O::DisplayDTCompleted, "DisplayDTCompleted"},
       TBoxSpec{"Time completed", &O::DisplayDTCompletedTime, "DisplayDTCompletedTime"}, {}},
      {{"Link (image)", &O::DisplayImageAssociation, "DisplayImageAssociation"}, {}, {}},
      {{"Category", &O::DisplayCategory, "DisplayCategory"},
       TBoxSpec{"Image", &O::DisplayImageCategory, "DisplayImageCategory"},
       TBoxSpec{"Text", &O::DisplayTextCategory, "DisplayTextCategory"}},
      {{"Date created", &O::DisplayDTCreated, "DisplayDTCreated"},
       TBoxSpec{"Time created", &O::DisplayDTCreatedTime, "DisplayDTCreatedTime"}, {}},
      {{"Reminder", &O::DisplayImageDTReminder, "DisplayImageDTReminder"}, {}, {}},
      {{"Resource", &O::DisplayResource, "DisplayResource"}, {}, {}},
      {{"OK (checkbox)", &O::DisplayDone, "DisplayDone"}, {}, {}},
      {{"Flagged", &O::DisplayFlagged, "DisplayFlagged"}, {}, {}},
      {{"ID", &O::DisplayID, "DisplayID"}, {}, {}},
      {{"Days Left", &O::DisplayDaysLeft, "DisplayDaysLeft"}, {}, {}},
      {{"Days Gone", &O::DisplayDaysGone, "DisplayDaysGone"}, {}, {}},
      {{"Type", &O::DisplayType, "DisplayType"}, TBoxSpec{"Text", &O::DisplayTextType, "DisplayTextType"},
       TBoxSpec{"Image", &O::DisplayImageType, "DisplayImageType"}},
      {{"Recurring (image)", &O::DisplayRecurring, "DisplayRecurring"}, {}, {}},
  };
  // Two halves side by side, the title (always shown) heading the first.
  constexpr int kHalf = 9;
  // Row 0 of the first half holds the fixed Title box, so the entries of the table start at row 1.
  displayLayout->addWidget(FixedBox(display, "Title"), 0, 0);
  for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
    const Row& r = rows[i];
    // For i = 9 (Reminder), row = 1 + 9 % 9 = 1 and column = 9 / 9 * 4 = 4, so it heads the second
    // half; each half uses three columns from its start, with one spare column between.
    const int row = 1 + i % kHalf;
    const int column = i / kHalf * 4;
    displayLayout->addWidget(Bind(display, r.main), row, column);
    if (r.first) displayLayout->addWidget(Bind(display, *r.first), row, column + 1);
    if (r.second) displayLayout->addWidget(Bind(display, *r.second), row, column + 2);
  }
  // Column 3 holds no widget; its minimum width of 12 pixels is the gap between the two halves.
  displayLayout->setColumnMinimumWidth(3, 12);

  // The trailing stretch keeps both groups at the top of a taller page.
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(use);
  layout->addWidget(display);
  layout->addStretch(1);
}

void TTdOptionDialog::BuildListPage(TClTabPage* page) {
  auto* header = Group("Header", page);
  auto* headerLayout = new QGridLayout(header);
  headerLayout->addWidget(new QLabel(QStringLiteral("Style:"), header), 0, 0);
  headerStyle_ = new QComboBox(header);
  headerStyle_->setObjectName(QStringLiteral("HeaderStyle"));
  headerStyle_->addItems({QStringLiteral("Thick buttons"), QStringLiteral("Flat buttons"), QStringLiteral("Plates"),
                          QStringLiteral("XP style")});
  // A change of header style reruns the enabling rules, just as a toggled box does.
  ConnectGuarded(headerStyle_, &QComboBox::currentIndexChanged, this, [this] { UpdateOptionControls(); });
  headerLayout->addWidget(headerStyle_, 0, 1);
  // The header font button is not kept in a member; it reaches the record only through the pointer
  // into options_.ColHeaderFont.
  headerLayout->addWidget(FontButton(header, "ColHeader", &options_.ColHeaderFont), 1, 0, 1, 2);
  headerLayout->addWidget(Bind(header, {"Hot track", &O::HeaderHotTrack, "HeaderHotTrack"}), 2, 0, 1, 2);
  headerLayout->addWidget(Bind(header, {"Show sort markers", &O::ShowSortMarkers, "ShowSortMarkers"}), 3, 0, 1, 2);

  auto* grid = Group("Grid lines", page);
  auto* gridLayout = new QVBoxLayout(grid);
  for (QCheckBox* box : BindAll(grid, {{"Horisontal", &O::ShowHorzGridLines, "ShowHorzGridLines"},
                                       {"Vertical", &O::ShowVertGridLines, "ShowVertGridLines"},
                                       {"Dotted", &O::DottedGrid, "DottedGrid"}}))
    gridLayout->addWidget(box);
  gridLayout->addWidget(ColorButton(grid, "Grid", &options_.GridColor));

  auto* misc = Group("Miscellaneous", page);
  auto* miscLayout = new QVBoxLayout(misc);
  for (QCheckBox* box : BindAll(misc, {{"Autofit columns", &O::AutoFitColumns, "AutoFitColumns"},
                                       {"Show notes as hint", &O::ShowNotesAsHint, "ShowNotesAsHint"},
                                       {"Short column captions", &O::ShortColumnNames, "ShortColumnNames"}}))
    miscLayout->addWidget(box);
  miscLayout->addStretch(1);

  // The sample is built on options_, the dialog's copy, which the font and colour buttons below
  // edit. Its minimum height is 8 * 20 + 24 = 184 pixels, room for eight rows of 20.
  sample_ = new TOptionSampleTree(options_, page);
  sample_->setMinimumSize(250, 8 * 20 + 24);

  auto* fonts = Group("Fonts && Colors", page);
  auto* fontsLayout = new QGridLayout(fonts);
  // One key for each sample row, in the order of TSampleRow; the key names the buttons, so "High"
  // gives "HighFontButton" and "HighColorButton".
  const char* keys[srCount] = {"Completed", "OverDue", "Urgent", "High", "Medium", "Low", "None", "Selected"};
  for (int r = 0; r < srCount; ++r) {
    const auto row = static_cast<TSampleRow>(r);
    fontsLayout->addWidget(new QLabel(SampleRowCaption(row), fonts), r, 0);
    // The selected row gets a colour button only, so column 1 of its row stays empty.
    if (row != srSelected) fontsLayout->addWidget(FontButton(fonts, keys[r], &SampleRowFont(options_, row)), r, 1);
    // SampleRowColor and SampleRowFont give references into options_, so the stored pointers stay
    // valid as long as the dialog does.
    fontsLayout->addWidget(ColorButton(fonts, keys[r], &SampleRowColor(options_, row)), r, 2);
  }

  // The three groups share row 0; the sample spans columns 0 and 1 of row 1 beside the Fonts &
  // Colors group, and only row 1 stretches.
  auto* layout = new QGridLayout(page);
  layout->addWidget(header, 0, 0);
  layout->addWidget(grid, 0, 1);
  layout->addWidget(misc, 0, 2);
  layout->addWidget(sample_, 1, 0, 1, 2);
  layout->addWidget(fonts, 1, 2);
  layout->setRowStretch(1, 1);
}

void TTdOptionDialog::BuildDefaultsPage(TClTabPage* page) {
  // One image source from the task-tree pictures serves the priority, status, category and type
  // combos.
  const TImageSource images = ImageSourceOf(sources_.TaskTreeImages);
  auto* defaults = Group("Defaults", page);
  auto* defaultsLayout = new QGridLayout(defaults);
  const auto combo = [defaults](const char* name) {
    auto* box = new QComboBox(defaults);
    box->setObjectName(QString::fromLatin1(name));
    return box;
  };
  defaultPriority_ = combo("DefaultPriority");
  FillPriorityComboBox(defaultPriority_, images);
  defaultCategory_ = combo("DefaultCategoryIndex");
  FillComboBox(defaultCategory_, sources_.Categories, 0, images);
  defaultResource_ = combo("DefaultResourceIndex");
  // Resources are listed by name only, without pictures, one entry per item in the order of the
  // store.
  for (const auto& entry : sources_.Resources.Items()) defaultResource_->addItem(entry->Name);
  defaultStatus_ = combo("DefaultStatus");
  FillStatusComboBox(defaultStatus_, images);
  defaultType_ = combo("DefaultType");
  FillComboBox(defaultType_, sources_.Types, 0, images);
  // Each caption is paired with its combo, giving rows 0 to 4; row 5 takes the spare height.
  const std::pair<const char*, QComboBox*> combos[] = {{"Priority:", defaultPriority_},
                                                       {"Category:", defaultCategory_},
                                                       {"Resource:", defaultResource_},
                                                       {"Status:", defaultStatus_},
                                                       {"Type:", defaultType_}};
  int row = 0;
  for (const auto& [caption, box] : combos) {
    defaultsLayout->addWidget(new QLabel(QString::fromLatin1(caption), defaults), row, 0);
    defaultsLayout->addWidget(box, row++, 1);
  }
  defaultsLayout->setRowStretch(row, 1);

  auto* reminder = Group("Default reminder values", page);
  auto* reminderLayout = new QGridLayout(reminder);
  reminderLayout->addWidget(new QLabel(QStringLiteral("Date delta:"), reminder), 0, 0);
  // Both date deltas accept 1 to 3650; closing is refused while the due delta is below this one.
  reminderDelta_ = NumberField(reminder, "DefaultReminderDateDelta", QStringLiteral("Date delta"), opDefaults, 1, 3650);
  reminderLayout->addWidget(reminderDelta_, 0, 1);
  reminderLayout->addWidget(new QLabel(QStringLiteral("Activated file for sound:"), reminder), 1, 0, 1, 4);
  soundPath_ = new QLineEdit(reminder);
  soundPath_->setObjectName(QStringLiteral("DefaultReminderSoundPath"));
  auto* soundBrowse = new QPushButton(QStringLiteral(".."), reminder);
  soundBrowse->setObjectName(QStringLiteral("SoundFileButton"));
  // Narrow like the database browse button: four dots plus 16 pixels.
  soundBrowse->setMaximumWidth(soundBrowse->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
  ConnectGuarded(soundBrowse, &QPushButton::clicked, this, [this] { ChooseSoundFile(); });
  auto* soundRow = new QHBoxLayout;
  soundRow->addWidget(soundPath_, 1);
  soundRow->addWidget(soundBrowse);
  reminderLayout->addLayout(soundRow, 2, 0, 1, 4);
  reminderLayout->addWidget(new QLabel(QStringLiteral("Next reminder in:"), reminder), 3, 0, 1, 4);
  // Hours stop at 23 and minutes at 59, so each part stays within its unit, while the days go to
  // 9999.
  days_ = NumberField(reminder, "RepeatDays", QStringLiteral("days"), opDefaults, 0, 9999);
  hours_ = NumberField(reminder, "RepeatHours", QStringLiteral("hours"), opDefaults, 0, 23);
  minutes_ = NumberField(reminder, "RepeatMinutes", QStringLiteral("minutes"), opDefaults, 0, 59);
  auto* snoozeRow = new QHBoxLayout;
  // Each field is followed by the label of its unit, all on one row.
  for (const auto& [field, unit] : {std::pair{days_, "days"}, {hours_, "hours"}, {minutes_, "minutes"}}) {
    snoozeRow->addWidget(field);
    snoozeRow->addWidget(new QLabel(QString::fromLatin1(unit), reminder));
  }
  snoozeRow->addStretch(1);
  reminderLayout->addLayout(snoozeRow, 4, 0, 1, 4);
  reminderLayout->addWidget(new QLabel(QStringLiteral("Type:"), reminder), 5, 0);
  // These three boxes are not made by Bind: they are not in boxes_, and toggling one does not
  // rerun the enabling rules.
  beep_ = new QCheckBox(QStringLiteral("Beep"), reminder);
  beep_->setObjectName(QStringLiteral("ReminderBeep"));
  sound_ = new QCheckBox(QStringLiteral("Sound"), reminder);
  sound_->setObjectName(QStringLiteral("ReminderSound"));
  speech_ = new QCheckBox(QStringLiteral("Speech"), reminder);
  speech_->setObjectName(QStringLiteral("ReminderSpeech"));
  auto* typeRow = new QHBoxLayout;
  for (QCheckBox* box : {beep_, sound_, speech_}) typeRow->addWidget(box);
  typeRow->addStretch(1);
  reminderLayout->addLayout(typeRow, 5, 1, 1, 3);
  // Only column 3 stretches, so the fields and captions in columns 0 to 2 keep their width.
  reminderLayout->setColumnStretch(3, 1);

  auto* due = Group("Default due date", page);
  auto* dueLayout = new QGridLayout(due);
  dueLayout->addWidget(new QLabel(QStringLiteral("Date delta:"), due), 0, 0);
  dueDelta_ = NumberField(due, "DefaultDueDateDelta", QStringLiteral("Date delta"), opDefaults, 1, 3650);
  dueLayout->addWidget(dueDelta_, 0, 1);
  dueLayout->addWidget(new QLabel(QStringLiteral("Hour:"), due), 1, 0);
  // Accepts 0 to 23, one value for each hour of the day.
  dueHour_ = NumberField(due, "DefaultDueHour", QStringLiteral("Hour"), opDefaults, 0, 23);
  dueLayout->addWidget(dueHour_, 1, 1);
  dueLayout->setColumnStretch(2, 1);
  dueLayout->setRowStretch(2, 1);

  // Defaults spans two rows in column 0; the reminder and due-date groups stack in column 1, and
  // row 2 takes the spare height.
  auto* layout = new QGridLayout(page);
  layout->addWidget(defaults, 0, 0, 2, 1);
  layout->addWidget(reminder, 0, 1);
  layout->addWidget(due, 1, 1);
  layout->setRowStretch(2, 1);
}

void TTdOptionDialog::FitNoteBook() {
  // The notebook is as large as its largest page wants, plus its tabs and frame.
  QSize largest;
  for (int i = 0; i < noteBook_->CountPages(); ++i) {
    // A page without a layout gives no hint and is skipped.
    if (QLayout* layout = noteBook_->PageAt(i)->layout()) largest = largest.expandedTo(layout->sizeHint());
  }
  // The extra 40 by 60 is a first guess for the tabs and frame; it only gives LayOutPages room to
  // place the pages before their real size is measured.
  noteBook_->resize(largest + QSize(40, 60));
  noteBook_->LayOutPages();
  // The gap between the notebook and page 0 after layout is the real room the tabs and frame take.
  // For example, with largest 600 by 400 the notebook becomes 640 by 460; if page 0 is laid out at
  // 610 by 420, the gap is 30 by 40 and the minimum becomes 630 by 440.
  const QSize page = noteBook_->PageAt(0)->size();
  noteBook_->setMinimumSize(largest + (noteBook_->size() - page));
}
