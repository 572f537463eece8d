// The wizard's steps: showing the stored choices, the enabled states, the column list
// moves, collecting the choices and building, preparing and showing the report.
#include "report/TdPrnWiz.h"

#include "controls/FmNumEdit.h"
#include "controls/clnbk.h"
#include "core/BTodo.h"
#include "platform/Desktop.h"
#include "platform/HelpRequest.h"
#include "report/RP_Windows.h"
#include "report/engine/RP_Context.h"
#include "report/engine/RP_DSet.h"
#include "report/engine/RP_Page.h"
#include "report/engine/RP_Printer.h"
#include "report/engine/RP_TextMeasurer.h"
#include "report/engine/RP_View.h"
#include "treeview/LazyStringTree.h"
#include "treeview/LazyTreeDrawing.h"
#include "treeview/LazyTreeHeader.h"
#include "treeview/LazyTreeImageList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

// One help context per notebook page, looked up by the page index in CmdHelpClick; kDialogHelp
// answers for an index outside 0..pgCount-1.
constexpr std::array<int, TPrintWizardDialog::pgCount> kPageHelp = {52, 53, 54, 55, 57, 60};
constexpr int kDialogHelp = 14;
// A SortElement1 equal to this means the task tree has no stored sort key, so Refilter only
// rebuilds the rows and leaves their order alone.
constexpr uint8_t kNoSortKey = 255;

// The "all tasks" state of the task tree while a preview is built: every task that
// passes the other filters is shown, inside one update bracket that only this scope
// opens and closes. The tree is filtered and sorted again when the scope ends, whether
// the preview was shown, failed or raised.
class TAllTasksScope {
public:
  // An inactive scope touches nothing, so its Restore and its destructor are no-ops. An active one
  // lifts the tab filter, opens the tree's update bracket and rebuilds the rows at once, so that
  // measuring and printing see the widened set.
  TAllTasksScope(TPrintTaskList& tasks, const TTdAppOptions& options, bool active)
      : tasks_(tasks), options_(options), active_(active) {
    if (!active_) return;
    tasks_.SetIgnoreTabFilter(true);
    tasks_.TaskTree().BeginTreeUpdate();
    Refilter();
  }
  ~TAllTasksScope() { Restore(); }
  TAllTasksScope(const TAllTasksScope&) = delete;
  TAllTasksScope& operator=(const TAllTasksScope&) = delete;

  // Can be called early, as BuildAndShow does before the preview opens. Because active_ is cleared
  // first, the destructor then does nothing, and a Refilter that throws is not retried.
  void Restore() {
    if (!active_) return;
    active_ = false;
    tasks_.SetIgnoreTabFilter(false);
    // The update bracket opened in the constructor is closed on both paths, also when Refilter
    // throws, and the exception still reaches the caller.
    try {
      Refilter();
    } catch (...) {
      tasks_.TaskTree().EndTreeUpdate();
      throw;
    }
    tasks_.TaskTree().EndTreeUpdate();
  }

private:
  // Rebuilds the tree's rows under the filters now in force. When a sort key is stored, it clears
  // the header's sort column and sorts the tree by that key and its direction.
  void Refilter() {
    TLazyStringTree& tree = tasks_.TaskTree();
    tree.ReinitializeChildren(nullptr, true);
    if (options_.SortElement1 == kNoSortKey) return;
    tree.Header().SetSortColumn(NoColumn);
    tree.SortTree(options_.SortElement1, options_.SortAsc1, false);
  }

  TPrintTaskList& tasks_;
  const TTdAppOptions& options_;
  bool active_;
};

// The rows of the data set as the sizing walks them.
class TCursorRows : public TPrintRows {
public:
  // Adapts the wizard's data set callbacks to TPrintRows, so the sizing walks the same cursor_
  // that the report prints from. Value passes the code as decimal text, the only name form
  // rpReportGetValue accepts.
  TCursorRows(TPrintWizardDialog& wizard) : wizard_(wizard) {}
  void First() override { wizard_.rpUserDatasetFirst(); }
  void Next() override { wizard_.rpUserDatasetNext(); }
  bool Eof() const override {
    bool eof = false;
    wizard_.rpUserDatasetCheckEOF(eof);
    return eof;
  }
  QString Value(int code) override {
    QString value;
    wizard_.rpReportGetValue(QString::number(code), value);
    return value;
  }

private:
  TPrintWizardDialog& wizard_;
};

// A font of the options measured as the wizard's window measures text.
TrpFontMeasurer MeasurerOf(const TFontOption& option) {
  // The point size becomes a pixel height through rpMeasuringPixelHeight, and the QFont is built
  // at that pixel height, so the widths match what the engine will lay out.
  const TrpFont font = PrintFontOf(option);
  const int pixels = rpMeasuringPixelHeight(font.size);
  return TrpFontMeasurer(font.ToQFont(pixels), pixels);
}

void SelectText(QListWidget* list, const QString& text) {
  // Matching is exact. The first of several equal items is chosen, and no match clears the
  // selection to row -1.
  const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
  list->setCurrentRow(found.isEmpty() ? -1 : list->row(found.first()));
}

void FillList(QListWidget* list, const std::vector<int>& codes, int current) {
  // Signals are blocked, so clearing and refilling do not fire the list's selection handlers. Each
  // item keeps its column code under Qt::UserRole, and a current of -1 leaves no row selected.
  const QSignalBlocker quiet(list);
  list->clear();
  for (int code : codes) {
    auto* item = new QListWidgetItem(PrintColumnListCaption(code), list);
    item->setData(Qt::UserRole, code);
  }
  list->setCurrentRow(current);
}

}  // namespace

// Returns false on Cancel and leaves options as they were. On OK, options receives the settings
// the dialog collected. Engine windows are created only when none exist, and they live until this
// function returns.
bool RunPrintWizard(TTdAppOptions& options, TTodoAppHandler& app, TPrintTaskList& tasks, const TLTImageList* images) {
  std::optional<ScopedWaitCursor> wait(std::in_place);
  // The engine's progress window (whose Cancel stops a build) needs its windows.
  std::optional<TrpQtWindowsScope> windows;
  if (!rpWindows()) windows.emplace();
  TPrintWizardDialog dialog(options, app, tasks, images);
  if (options.AlwaysOnTop) dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
  // The wait cursor covers only the dialog's construction. It is dropped before the modal loop
  // starts, so it does not stay over the wizard.
  wait.reset();
  if (dialog.exec() == QDialog::Rejected) return false;
  options = dialog.Options();
  return true;
}

// ---- FormShow and the printer ------------------------------------------------------

void TPrintWizardDialog::FormShow() {
  // Without an image list, or without the colour glyph in it, the font and colour buttons keep no
  // icon.
  if (images_ && images_->IsValidIndex(kColorGlyphImage)) {
    const QIcon fontGlyph(QPixmap::fromImage(images_->Image(kFontGlyphImage)));
    const QIcon colorGlyph(QPixmap::fromImage(images_->Image(kColorGlyphImage)));
    for (QPushButton* b : {btnHeaderFont, btnNormalFont, btnNotesFont}) b->setIcon(fontGlyph);
    for (QPushButton* b : {btnOddColor, btnEvenColor}) b->setIcon(colorGlyph);
  }
  std::vector<int> all;
  // Every code from 1 to pwCode::Count is offered. RemoveUnusedColumns then trims those the
  // options do not offer, and only after that is the stored selection applied.
  for (int code = 1; code <= pwCode::Count; ++code) all.push_back(code);
  lists_.Fill(all);
  RemoveUnusedColumns();
  lists_.SelectStored(StoredColumns(options_));
  ShowColumnLists();

  {
    const QSignalBlocker quiet(lbPrinters);
    // Blocked signals keep the selection handlers from firing while the list is refilled.
    lbPrinters->clear();
    // The printers the print server has now, as the print dialog lists them.
    rpPrinter().RefreshPrinters();
    QStringList printers = rpPrinter().Printers;
    if (!printers.isEmpty()) printers.removeLast();  // the virtual printer
    lbPrinters->addItems(printers);
    SelectText(lbPrinters, options_.PrinterName);
  }
  rbPortrait->setChecked(options_.Orientation == 0);
  rbLandscape->setChecked(options_.Orientation != 0);
  ShowOrientation();
  txtLeft->SetAsInteger(options_.MarginLeft);
  txtTop->SetAsInteger(options_.MarginTop);
  txtRight->SetAsInteger(options_.MarginRight);
  txtBottom->SetAsInteger(options_.MarginBottom);
  txtExtraGap->SetAsInteger(options_.ExtraGap);
  txtMaxWidthTitle->SetAsInteger(options_.MaxWidthTitle);
  chkUseMargins->setChecked(options_.UseMargins);
  // The wizard always opens on its first page.
  Notebook->SetPageIndex(0);
  PaintColorPanels();
  (options_.AllTasks ? rgAllTasks : rgOnlyTab)->setChecked(true);
  // The all-tasks choice is only offered under a quick filter mode, and BuildAndShow also honours
  // rgAllTasks only in that case.
  rgSelection->setEnabled(options_.QuickFilterMode != 0);
  ShowFontSamples();
  FillPaperAndBins();
  // Set only at the end, so that the UpdateStatus calls made while the controls were being filled
  // returned early. The closing UpdateStatus then sets every enabled state once, from the full
  // picture.
  formShown_ = true;
  lists_.Shown = true;
  UpdateStatus();
}

void TPrintWizardDialog::RemoveUnusedColumns() {
  std::erase_if(lists_.Available, [this](int code) { return !IsColumnOffered(code, options_); });
  // Keeps the index inside the shrunk list. For example, 5 entries with index 4, less 2 removed,
  // leaves 3 entries and index min(4, 2) = 2. An emptied list gives -1.
  lists_.AvailableIndex = std::min(lists_.AvailableIndex, static_cast<int>(lists_.Available.size()) - 1);
}

void TPrintWizardDialog::FillPaperAndBins() {
  TrpPrinter& printer = rpPrinter();
  const int row = lbPrinters->currentRow();
  if (row >= 0) {
    // The row is used as the printer's index. This holds because lbPrinters lists the printer
    // names in order, with only the last one dropped.
    printer.SelectPrinterIndex(row);
    printer.UpdatePrinterInfo();
  }
  // A stored source or paper that is empty or no longer offered gives way to the
  // printer's own default, so a first preview needs no visit to the Paper page.
  {
    const QSignalBlocker quiet(lbBins);
    lbBins->clear();
    int defaultRow = -1;
    for (int i = 0; i < printer.BinNames.size(); ++i) {
      const QString name = printer.BinNames[i].trimmed();
      if (name.isEmpty()) continue;
      // defaultRow counts list rows, not BinNames indices, because blank names are skipped. With
      // names {"", "Tray 1"}, "Tray 1" lands on row 0.
      if (i < static_cast<int>(printer.BinCodes.size()) && printer.BinCodes[static_cast<size_t>(i)] == printer.Bin)
        defaultRow = lbBins->count();
      lbBins->addItem(name);
    }
    SelectText(lbBins, options_.BinName);
    // If the stored bin is not listed, the printer's current bin is selected, or row 0 when that
    // bin is not among the names.
    if (lbBins->currentRow() < 0 && lbBins->count() > 0) lbBins->setCurrentRow(std::max(defaultRow, 0));
  }
  {
    const QSignalBlocker quiet(cmbPaperSizes);
    cmbPaperSizes->clear();
    int defaultIndex = -1;
    for (int i = 0; i < printer.PaperNames.size() && i < static_cast<int>(printer.PaperCodes.size()); ++i) {
      // A paper some printers list twice is offered once.
      const QString name = printer.PaperNames[i].trimmed();
      // The duplicate check compares the trimmed names, and the first code met for a name is the
      // one kept.
      if (cmbPaperSizes->findText(name) >= 0) continue;
      const int code = printer.PaperCodes[static_cast<size_t>(i)];
      if (code == printer.PaperSize && defaultIndex < 0) defaultIndex = cmbPaperSizes->count();
      cmbPaperSizes->addItem(name, code);
    }
    // An empty stored name skips the search. If the printer's own paper is not listed either,
    // index -1 leaves the box with no selection.
    int index = options_.PaperName.isEmpty() ? -1 : cmbPaperSizes->findText(options_.PaperName);
    if (index < 0) index = defaultIndex;
    cmbPaperSizes->setCurrentIndex(index);
  }
  UpdateStatus();
}

void TPrintWizardDialog::UpdateStatus() {
  if (!formShown_) return;
  // The current choices are packed into TPrintWizardChoice, and ComputeWizardStatus decides every
  // enabled state and the message shown. Preview also stays off while building_ is set.
  TPrintWizardChoice choice;
  choice.PrinterSelected = lbPrinters->currentRow() >= 0;
  choice.BinSelected = lbBins->currentRow() >= 0;
  choice.BinCount = lbBins->count();
  choice.PaperSelected = cmbPaperSizes->currentIndex() >= 0;
  choice.UseMargins = chkUseMargins->isChecked();
  const TPrintWizardStatus s = ComputeWizardStatus(lists_, choice);
  CmdSelect->setEnabled(s.Select);
  CmdDeSelect->setEnabled(s.DeSelect);
  CmdMoveUp->setEnabled(s.MoveUp);
  CmdMoveDown->setEnabled(s.MoveDown);
  for (QLabel* label : marginLabels) label->setEnabled(s.Margins);
  for (TFmNumericEdit* edit : {txtLeft, txtRight, txtTop, txtBottom}) edit->setEnabled(s.Margins);
  Notebook->PageAt(pgPaper)->SetEnabled(s.PaperPage);
  for (int page : {pgLayout, pgFonts, pgColors, pgContent}) Notebook->PageAt(page)->SetEnabled(s.OtherPages);
  CmdPreview->setEnabled(s.Preview && !building_);
  lblMessage->setText(s.Message);
}

// ---- Column lists ------------------------------------------------------------------

void TPrintWizardDialog::ShowColumnLists() {
  // lists_ holds the column state, and the two list widgets are rebuilt from it after every
  // change, together with their current rows.
  FillList(lbVisibleColumns, lists_.Available, lists_.AvailableIndex);
  FillList(lbSelectedColumns, lists_.Selected, lists_.SelectedIndex);
}

// Each column button changes lists_ first, then redraws both lists and recomputes the buttons that
// the new positions allow.
void TPrintWizardDialog::CmdSelectClick() {
  lists_.Select();
  ShowColumnLists();
  UpdateStatus();
}

void TPrintWizardDialog::CmdDeSelectClick() {
  lists_.DeSelect();
  ShowColumnLists();
  UpdateStatus();
}

void TPrintWizardDialog::CmdMoveUpClick() {
  lists_.MoveUp();
  ShowColumnLists();
  UpdateStatus();
}

void TPrintWizardDialog::CmdDownClick() {
  lists_.MoveDown();
  ShowColumnLists();
  UpdateStatus();
}

// ---- Fonts, colours, orientation, help -----------------------------------------------

void TPrintWizardDialog::ShowFontSamples() {
  // Each sample label shows its font in that font and colour, with text such as "Arial, 10 pt".
  const std::array<std::pair<QLabel*, const TFontOption*>, 3> samples = {{{pnlHeaderFont, &options_.PrintHeaderFont},
                                                                         {pnlNormalFont, &options_.PrintNormalFont},
                                                                         {pnlNotesFont, &options_.PrintNotesFont}}};
  for (const auto& [panel, font] : samples) {
    panel->setFont(PrintFontOf(*font).ToQFont());
    QPalette palette = panel->palette();
    palette.setColor(QPalette::WindowText, ColorFromCode(font->Color));
    panel->setPalette(palette);
    panel->setText(font->Name + QStringLiteral(", ") + QString::number(font->Size) + QStringLiteral(" pt"));
  }
}

void TPrintWizardDialog::EditFont(TFontOption& option) {
  QFont font = PrintFontOf(option).ToQFont();
  QColor color = ColorFromCode(option.Color);
  // A cancelled font dialog leaves the option and its sample untouched.
  if (!Desktop().ChooseFont(font, color, QStringLiteral("Font"), this)) return;
  option.Name = font.family();
  // A font sized in pixels reports a point size of -1, so in that case the stored size is kept.
  if (font.pointSize() > 0) option.Size = font.pointSize();
  option.Bold = font.bold();
  option.Italic = font.italic();
  option.Underline = font.underline();
  option.StrikeOut = font.strikeOut();
  option.Color = ColorToCode(color);
  ShowFontSamples();
}

void TPrintWizardDialog::EditColor(int32_t& color) {
  QColor chosen = ColorFromCode(color);
  // A cancelled colour dialog leaves the colour and its panels as they were.
  if (!Desktop().ChooseColor(chosen, QStringLiteral("Color"), this)) return;
  color = ColorToCode(chosen);
  PaintColorPanels();
}

void TPrintWizardDialog::PaintColorPanels() {
  for (const auto& [panel, color] : {std::pair{pnlOddColor, options_.BackColorOdd}, std::pair{pnlEvenColor, options_.BackColorEven}}) {
    QPalette palette = panel->palette();
    // The option colour becomes the panel's Window role, which is its background.
    palette.setColor(QPalette::Window, ColorFromCode(color));
    panel->setPalette(palette);
  }
}

void TPrintWizardDialog::ShowOrientation() {
  imgPortrait->setVisible(rbPortrait->isChecked());
  imgLandScape->setVisible(!rbPortrait->isChecked());
}

void TPrintWizardDialog::CmdHelpClick() {
  const int page = Notebook->PageIndex();
  ShowHelpContext(page >= 0 && page < pgCount ? kPageHelp[static_cast<size_t>(page)] : kDialogHelp);
}

// ---- Collecting and closing ---------------------------------------------------------

bool TPrintWizardDialog::CollectSettings() {
  // The texts are read in the same order as the edits array below, so error->Field picks the edit
  // at fault. Parsing writes into a copy, which means options_ changes only when every field is
  // valid.
  const TPrintLayoutTexts texts{txtLeft->text(),   txtTop->text(),      txtRight->text(),
                                txtBottom->text(), txtExtraGap->text(), txtMaxWidthTitle->text()};
  TTdAppOptions collected = options_;
  if (const std::optional<TPrintLayoutError> error = ReadLayoutTexts(texts, collected)) {
    const std::array<TFmNumericEdit*, 6> edits = {txtLeft, txtTop, txtRight, txtBottom, txtExtraGap, txtMaxWidthTitle};
    TFmNumericEdit* edit = edits[static_cast<size_t>(error->Field)];
    if (Notebook->IsValidPage(pgLayout)) Notebook->SetPageIndex(pgLayout);
    // chopped(1) drops the last character of the field's label before it is quoted in the message.
    Desktop().MessageBox(QStringLiteral("Error"),
                         QStringLiteral("'%1' is not a valid integer value for \"%2\"")
                             .arg(error->Text, LayoutFieldLabel(error->Field).chopped(1)),
                         Msg::Critical, Msg::Ok, Msg::NoButton, this);
    edit->setFocus();
    edit->selectAll();
    return false;
  }
  StorePrintColumns(collected, lists_.Selected);
  const int printer = lbPrinters->currentRow();
  // An empty printer, paper or bin name is stored when nothing is selected. FillPaperAndBins then
  // falls back to the printer's defaults the next time.
  collected.PrinterName = printer >= 0 ? lbPrinters->item(printer)->text() : QString();
  collected.Orientation = rbPortrait->isChecked() ? 0 : 1;
  collected.PaperName = cmbPaperSizes->currentIndex() >= 0 ? cmbPaperSizes->currentText() : QString();
  collected.BinName = lbBins->currentRow() >= 0 ? lbBins->currentItem()->text() : QString();
  collected.UseMargins = chkUseMargins->isChecked();
  collected.AllTasks = rgAllTasks->isChecked();
  options_ = collected;
  return true;
}

void TPrintWizardDialog::accept() {
  // A margin that is no number keeps the wizard open on that field.
  if (building_ || !CollectSettings()) return;
  QDialog::accept();
}

// ---- The report -------------------------------------------------------------------

void TPrintWizardDialog::rpUserDatasetFirst() { cursor_.First(); }
void TPrintWizardDialog::rpUserDatasetNext() { cursor_.Next(); }
void TPrintWizardDialog::rpUserDatasetCheckEOF(bool& eof) { eof = cursor_.Eof(); }

// Returns false, leaving value unset, when the cursor has no task, when the name is outside
// 1..pwCode::Count, or when the column is a picture. Pictures are drawn in rpReportBeforePrint
// instead.
bool TPrintWizardDialog::rpReportGetValue(const QString& name, QString& value) {
  const TTdTodo* task = cursor_.Task();
  if (!task) return false;
  const std::optional<int> code = ParseInteger(name);
  // Only the exact decimal text names a column ("014" or " 14" do not).
  if (!code || QString::number(*code) != name || *code < 1 || *code > pwCode::Count || IsPictureColumn(*code))
    return false;
  value = PrintColumnText(*code, *task, sources_);
  return true;
}

void TPrintWizardDialog::rpReportBeforePrint(TrpView& view, bool inPageHeader) {
  const TTdTodo* task = cursor_.Task();
  if (!task) return;
  // Cells without a valid Tag get code 0. Any non-picture code passes image 0, which ApplyCellLook
  // treats as no image.
  const int code = CellCode(view);
  const int image = IsPictureColumn(code) ? PrintColumnImage(code, *task, sources_) : 0;
  ApplyCellLook(view, inPageHeader, PrintRowColor(cursor_.Row(), options_), image, images_);
}

TPrintColumnSizes TPrintWizardDialog::CalcColumnSizes() {
  // captions_ must already hold the current captions, as BuildAndShow sets them first. The rows
  // measured are those the task tree shows at the time of the call.
  TPrintSizeInput input{lists_.Selected, captions_, options_.ExtraGap, options_.MaxWidthTitle};
  const TrpFontMeasurer header = MeasurerOf(options_.PrintHeaderFont);
  const TrpFontMeasurer normal = MeasurerOf(options_.PrintNormalFont);
  TCursorRows rows(*this);
  return ::CalcColumnSizes(input, header, normal, rows);
}

// The paper size comes from the code stored with each combo item. Bin stays unset when no name
// matches, and BuildAndShow then passes -1. Orientation and margins are read from options_, so
// CollectSettings must have run first.
TPrintPaper TPrintWizardDialog::ChosenPaper() const {
  const TrpPrinter& printer = rpPrinter();
  TPrintPaper paper;
  if (cmbPaperSizes->currentIndex() >= 0) paper.Size = cmbPaperSizes->currentData().toInt();
  if (lbBins->currentRow() >= 0) {
    // The list leaves out empty names: the bin is found by its name.
    const QString name = lbBins->currentItem()->text();
    for (int i = 0; i < printer.BinNames.size() && i < static_cast<int>(printer.BinCodes.size()); ++i)
      if (printer.BinNames[i].trimmed() == name) {
        paper.Bin = printer.BinCodes[static_cast<size_t>(i)];
        break;
      }
  }
  paper.Orientation = options_.Orientation;
  paper.UseMargins = chkUseMargins->isChecked();
  paper.LeftMm = options_.MarginLeft;
  paper.TopMm = options_.MarginTop;
  paper.RightMm = options_.MarginRight;
  paper.BottomMm = options_.MarginBottom;
  return paper;
}

void TPrintWizardDialog::CmdPreviewClick() {
  if (building_) return;
  building_ = true;
  CmdPreview->setEnabled(false);
  // Done's destructor runs on every way out of this function, exceptions included. It clears
  // building_ and restores the enabled states, so Preview cannot stay disabled.
  struct Done {
    TPrintWizardDialog& wizard;
    ~Done() {
      wizard.building_ = false;
      wizard.UpdateStatus();
      // Disabled during the build, Preview passed the focus on to Cancel, where Enter
      // would drop every choice: it takes it back.
      if (wizard.CmdPreview->isEnabled()) wizard.CmdPreview->setFocus();
    }
  } done{*this};
  BuildAndShow();
}

bool TPrintWizardDialog::BuildAndShow() {
  // Captions are rebuilt on each preview from the current selection and the ShortColumnNames
  // choice.
  captions_ = PrintHeaderCaptions(lists_.Selected, options_.ShortColumnNames);
  const bool allTasks = options_.QuickFilterMode != 0 && rgAllTasks->isChecked();
  // A field that is no number is said before the tree is touched.
  if (!CollectSettings()) return false;
  // Filtering and measuring walk every task: the hourglass shows until the progress
  // window of the build takes over.
  std::optional<ScopedWaitCursor> wait(std::in_place);
  // The scope opens before measuring, so the widths fit exactly the tasks that will print. If an
  // early return or an exception happens, its destructor puts the tree back.
  TAllTasksScope scope(tasks_, options_, allTasks);
  TPrintColumnSizes sizes = CalcColumnSizes();
  const TPrintPaper paper = ChosenPaper();
  // The printer takes the paper now: the pages are measured on it, and its set-up
  // dialog, reached from the print dialog, shows the paper and orientation printed on.
  TrpPrinter& printer = rpPrinter();
  printer.SetPageFormat(paper.Size, 0, 0, paper.Orientation, paper.Bin.value_or(-1), false);
  TrpPageInfo info;
  printer.FillPageInfo(info);
  // The Title column can be shrunk no further than this width when the columns are too wide for
  // the page.
  const int minTitle = MinTitleWidth(MeasurerOf(options_.PrintHeaderFont),
                                     captions_[static_cast<size_t>(pwCode::Title)], options_.ExtraGap);
  const std::vector<int> cut =
      FitColumnsToWidth(sizes, lists_.Selected, PrintableColumnsWidth(paper, info), minTitle);
  wait.reset();
  // If the user declines the warning, the wizard switches to the Content page and no report is
  // built.
  if (!cut.empty() && Desktop().MessageBox(windowTitle(), ColumnsDoNotFitText(cut), Msg::Warning,
                                           Msg::Yes | Msg::No, Msg::No, this) != Msg::Yes) {
    if (Notebook->IsValidPage(pgContent)) Notebook->SetPageIndex(pgContent);
    return false;
  }
  const TPrintFonts fonts{PrintFontOf(options_.PrintHeaderFont), PrintFontOf(options_.PrintNormalFont),
                          PrintFontOf(options_.PrintNotesFont)};
  TrpPage* page = BuildPrintReport(*report_, lists_.Selected, captions_, sizes, fonts);
  ApplyPrintPaper(*page, paper);
  // If the report cannot be prepared, the preview is skipped, and the scope's destructor still
  // restores the tree.
  if (!report_->PrepareReport()) return false;
  // The tree returns to its own filter and sort before the preview window opens.
  scope.Restore();
  TPreviewWindowState state{options_.PreviewWindowHeight, options_.PreviewWindowWidth, options_.PreviewZoomMode};
  if (OnShowPreview)
    OnShowPreview(*report_, state, options_.AlwaysOnTop);
  else
    ShowPrintPreview(*report_, state, options_.AlwaysOnTop, this);
  // The preview's final size and zoom are kept in options_ for the next preview.
  options_.PreviewWindowHeight = state.Height;
  options_.PreviewWindowWidth = state.Width;
  options_.PreviewZoomMode = state.ZoomMode;
  return true;
}
