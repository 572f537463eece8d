// The print wizard over the real main window and its task tree: what it shows from the
// options, what Close and Cancel hand back, the "all tasks" mode and its restoring, the
// progress window's Cancel, and File -> Print through to the pages and a PDF file.
#include "PrintWizardFixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Each test sets stored options through the handler before the wizard opens, then drives it with
// simulated clicks. Previews are caught by swapping OnShowPreview for a lambda that reads the
// report's pages, so no preview window opens except in the size test. Modal windows such as File
// -> Print's wizard, the progress form and the preview are reached by a zero-delay timer set
// before the blocking call; it fires inside that window's event loop and finds the window as the
// active modal widget. Messages go to the fake desktop, which answers them from messageAnswers.
TEST_F(PrintWizardTest, ShowsTheStoredChoices) {
  TTdAppOptions o = handler.GetOptions();
  o.MarginLeft = 12;
  o.UseMargins = false;
  o.Orientation = 1;
  o.UseFlagged = false;
  // Zero slots are gaps, and 22 is dropped while UseFlagged is off, so the wizard shows only {14,
  // 23} as selected (see the check below).
  o.PrintColumn = {0, 22, 14, 0, 23};
  handler.PutOptions(o);
  auto wizard = ShownWizard();
  EXPECT_EQ(wizard->lbPrinters->count(), 1) << "the virtual printer is left out";
  EXPECT_EQ(wizard->lbPrinters->currentItem()->text(), "PDF file");
  EXPECT_EQ(wizard->cmbPaperSizes->currentText(), "A4");
  EXPECT_EQ(wizard->lbBins->count(), 1) << "a file has the default bin alone";
  EXPECT_EQ(wizard->ColumnLists().Selected, (std::vector<int>{14, 23}));
  EXPECT_EQ(wizard->lbSelectedColumns->item(0)->text(), "Title");
  // Of 28 columns, one is hidden because UseFlagged is off and the two selected ones leave the
  // visible list: 28 - 1 - 2 = 25.
  EXPECT_EQ(wizard->lbVisibleColumns->count(), 28 - 1 - 2) << "no Flag without UseFlagged";
  EXPECT_TRUE(wizard->rbLandscape->isChecked());
  EXPECT_FALSE(wizard->imgLandScape->isHidden());
  EXPECT_TRUE(wizard->imgPortrait->isHidden());
  // The stored margin is still shown while margins are off; only its field is disabled.
  EXPECT_EQ(wizard->txtLeft->text(), "12");
  EXPECT_FALSE(wizard->txtLeft->isEnabled()) << "margins off";
  EXPECT_FALSE(wizard->rgSelection->isEnabled()) << "no quick-filter tabs";
  EXPECT_TRUE(wizard->CmdPreview->isEnabled());
  EXPECT_EQ(wizard->lblMessage->text(), QString());
  EXPECT_TRUE(wizard->pnlNormalFont->text().endsWith(QLatin1String(" pt")));

  // Without a paper size nothing but the printer and paper pages can be used.
  wizard->cmbPaperSizes->setCurrentIndex(-1);
  // Index -1 leaves no paper chosen, which is enough to disable Preview and show the message.
  EXPECT_FALSE(wizard->CmdPreview->isEnabled());
  EXPECT_EQ(wizard->lblMessage->text(), "You must select a paper source and a size");
}

TEST_F(PrintWizardTest, CloseWithAMarginThatIsNoNumberStaysOpenOnThatField) {
  auto wizard = ShownWizard();
  wizard->lbSelectedColumns->setCurrentRow(1);
  QTest::mouseClick(wizard->CmdDeSelect, Qt::LeftButton);
  ASSERT_EQ(wizard->ColumnLists().Selected, (std::vector<int>{14, 21}));
  // "1-2" cannot be read as a number, so Close must refuse and keep the dialog up.
  wizard->txtExtraGap->setText(QStringLiteral("1-2"));
  QTest::mouseClick(wizard->CmdClose, Qt::LeftButton);
  EXPECT_TRUE(wizard->isVisible()) << "the wizard stays open";
  ASSERT_FALSE(desktop.Messages().empty());
  EXPECT_TRUE(desktop.Messages().back().text.contains(QLatin1String("Extra gap, mm")))
      << desktop.Messages().back().text.toStdString();
  // The wizard turns to the page that holds the faulty field.
  EXPECT_EQ(wizard->Notebook->PageIndex(), TPrintWizardDialog::pgLayout);
  EXPECT_EQ(wizard->ColumnLists().Selected, (std::vector<int>{14, 21})) << "nothing chosen is lost";
  wizard->txtExtraGap->setText(QStringLiteral("3"));
  QTest::mouseClick(wizard->CmdClose, Qt::LeftButton);
  EXPECT_FALSE(wizard->isVisible());
  EXPECT_EQ(wizard->result(), QDialog::Accepted);
  EXPECT_EQ(wizard->Options().ExtraGap, 3);
  // PrintColumn keeps the selected order from slot 0 and fills the freed slot with 0: {14, 21, 0,
  // ...}.
  EXPECT_EQ(wizard->Options().PrintColumn[1], 21);
  EXPECT_EQ(wizard->Options().PrintColumn[2], 0);
}

TEST_F(PrintWizardTest, PreviewPrintsEveryVisibleTaskOnceEmptyValuesEmpty) {
  auto wizard = ShownWizard();
  // Notes printed; no task has any.
  wizard->lbVisibleColumns->setCurrentRow(
      wizard->lbVisibleColumns->row(wizard->lbVisibleColumns->findItems(QStringLiteral("Notes"), Qt::MatchExactly)[0]));
  // Notes joins the selected columns, which lets the test check that tasks without notes print no
  // text for that column.
  QTest::mouseClick(wizard->CmdSelect, Qt::LeftButton);
  int shown = 0;
  QStringList texts;
  wizard->OnShowPreview = [&](TrpReport& report, TPreviewWindowState& state, bool) {
    ++shown;
    texts = PageTexts(report.EMFPages());
    // The callback changes the preview state so the test can see the wizard copy it into its
    // options.
    state.Width = 777;
  };
  QTest::mouseClick(wizard->CmdPreview, Qt::LeftButton);
  ASSERT_EQ(shown, 1);
  EXPECT_EQ(Titles(texts), VisibleTitles());
  EXPECT_EQ(Titles(texts).size(), 30);
  // Task 15's ID appears once, so no other column prints "15" and empty notes add nothing.
  EXPECT_EQ(texts.count(QStringLiteral("15")), 1) << "task 15's ID; no notes text for tasks without notes";
  EXPECT_TRUE(texts.contains(QStringLiteral("OK")) && texts.contains(QStringLiteral("Open")));
  EXPECT_EQ(wizard->Options().PreviewWindowWidth, 777);
  EXPECT_TRUE(wizard->CmdPreview->isEnabled());
}

TEST_F(PrintWizardTest, AllTasksModePrintsEveryTaskAndRestoresTheTree) {
  TTdAppOptions o = handler.GetOptions();
  o.QuickFilterMode = 1;  // a tab per status
  o.SortElement1 = 2;     // by title
  o.SortAsc1 = false;
  o.AllTasks = true;
  // Refresh re-lays the tree with the per-status tabs and the descending title sort.
  form->Refresh(handler.PutOptions(o));
  TTabRowBar* tabs = form->TabControl();
  // Choosing the OK tab narrows the tree to the 10 finished tasks, with Task 30 first in
  // descending title order.
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->tabText(i).startsWith(QLatin1String("OK"))) tabs->setCurrentIndex(i);
  const QStringList onTab = VisibleTitles();
  ASSERT_EQ(onTab.size(), 10);
  ASSERT_EQ(onTab.first(), "Task 30");

  auto wizard = ShownWizard();
  ASSERT_TRUE(wizard->rgSelection->isEnabled());
  QStringList printed;
  wizard->OnShowPreview = [&](TrpReport& report, TPreviewWindowState&, bool) {
    printed = Titles(PageTexts(report.EMFPages()));
    // Checked inside the callback because the tree must already be back to normal while the
    // preview is up, not only after it closes.
    EXPECT_EQ(form->TaskTree().UpdateCount(), 0) << "the tree is restored before the preview shows";
  };
  QTest::mouseClick(wizard->CmdPreview, Qt::LeftButton);
  ASSERT_EQ(printed.size(), 30);
  EXPECT_EQ(printed.first(), "Task 30") << "sorted by title, descending";
  EXPECT_EQ(printed.last(), "Task 01");
  // After the preview, the tree shows the tab's tasks again and the filter flag is cleared.
  EXPECT_EQ(VisibleTitles(), onTab);
  EXPECT_FALSE(form->TaskView().IgnoreTabFilter);
  EXPECT_EQ(form->TaskTree().UpdateCount(), 0);

  // A preview that fails restores the tree the same way.
  wizard->OnShowPreview = [](TrpReport&, TPreviewWindowState&, bool) { throw Exception(QStringLiteral("no window")); };
  // The callback throws, which models a preview that fails; the wizard must still restore the tree
  // and re-enable Preview.
  QTest::mouseClick(wizard->CmdPreview, Qt::LeftButton);
  EXPECT_EQ(VisibleTitles(), onTab);
  EXPECT_FALSE(form->TaskView().IgnoreTabFilter);
  EXPECT_EQ(form->TaskTree().UpdateCount(), 0);
  EXPECT_TRUE(wizard->CmdPreview->isEnabled());

  // Only the selected tab: the tree is left alone.
  wizard->rgOnlyTab->setChecked(true);
  // With only the selected tab chosen, the printed titles match the tab's ten in the same order.
  wizard->OnShowPreview = [&](TrpReport& report, TPreviewWindowState&, bool) { printed = Titles(PageTexts(report.EMFPages())); };
  QTest::mouseClick(wizard->CmdPreview, Qt::LeftButton);
  EXPECT_EQ(printed, onTab);
}

// Columns wider than the printable width: the Title column narrows (its text wraps)
// so the rest fits whole; when even that is not enough the wizard names the columns
// that do not fit before any preview, and the user goes back or goes on.
TEST_F(PrintWizardTest, ColumnsWiderThanThePaperNarrowTheTitleOrAreNamedFirst) {
  TLazyStringTree& tree = form->TaskTree();
  for (PLazyNode node = tree.GetFirstVisible(); node; node = tree.GetNextVisible(node))
    form->TaskOf(node)->Title += QStringLiteral(" with a tail of words that makes its title wider than any sheet");
  TTdAppOptions o = handler.GetOptions();
  o.MaxWidthTitle = 400;
  handler.PutOptions(o);
  // Three of these codes (4, 5 and 20) are not among the codes the other tests in this file use,
  // so these columns differ from the wizard's defaults.
  const std::vector<int> sixColumns = {14, 5, 4, 18, 10, 20, 21};
  std::vector<int> everyColumn = {pwCode::Title};
  // Every column code except Notes, with Title kept first, gives more width than A4 portrait can
  // hold.
  for (int code = 1; code <= pwCode::Count; ++code)
    if (code != pwCode::Notes && code != pwCode::Title) everyColumn.push_back(code);
  struct Case {
    const char* what;
    std::vector<int> columns;
    bool landscape;
    int paper;  // A4 9, Letter 1
    bool fits;
    Msg::Button answer;  // to the message that columns do not fit
  } cases[] = {
      {"six columns on A4 portrait", sixColumns, false, 9, true, Msg::NoButton},
      {"six columns on Letter across", sixColumns, true, 1, true, Msg::NoButton},
      {"every column on A4 portrait, and back to choose", everyColumn, false, 9, false, Msg::No},
      {"every column on A4 portrait, and the preview anyway", everyColumn, false, 9, false, Msg::Yes},
  };
  for (const Case& c : cases) {
    TTdAppOptions stored = handler.GetOptions();
    // Clearing every slot first leaves the slots past this case's columns at 0, which is read as
    // an empty slot.
    stored.PrintColumn.fill(0);
    for (size_t k = 0; k < c.columns.size(); ++k) stored.PrintColumn[k] = static_cast<uint8_t>(c.columns[k]);
    handler.PutOptions(stored);
    auto wizard = ShownWizard();
    (c.landscape ? wizard->rbLandscape : wizard->rbPortrait)->setChecked(true);
    ChoosePaper(*wizard, c.paper);
    // One queued answer for the "do not fit" message; NoButton is queued for fitting cases, where
    // no message is expected.
    desktop.messageAnswers.assign(1, c.answer);
    const size_t messagesBefore = desktop.Messages().size();
    QStringList texts;
    int right = 0;
    bool shown = false;
    wizard->OnShowPreview = [&](TrpReport& report, TPreviewWindowState&, bool) {
      shown = true;
      texts = PageTexts(report.EMFPages());
      right = RightmostText(report.EMFPages());
    };
    QTest::mouseClick(wizard->CmdPreview, Qt::LeftButton);
    // Only the messages raised by this preview are kept, so earlier cases cannot count.
    const std::vector<FakeDesktop::Message> said(desktop.Messages().begin() + static_cast<std::ptrdiff_t>(messagesBefore),
                                                 desktop.Messages().end());
    TrpPageInfo paper;
    // The printer's printable area, in report units, bounds the rightmost text drawn.
    rpPrinter().FillPageInfo(paper);
    if (c.fits) {
      EXPECT_TRUE(said.empty()) << c.what;
      ASSERT_TRUE(shown) << c.what;
      // A memo's text box takes in one unit past its cell, where a right frame line stands.
      EXPECT_LE(right - 1, paper.OffsetX + paper.PrintWidth) << c.what << ": a cell runs past the printable edge";
      for (const char* caption : {"Title", "OK", "Category", "Priority", "Due", "Status"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(caption))) << c.what << ": " << caption;
      EXPECT_TRUE(texts.contains(QStringLiteral("Open"))) << c.what << ": the last column's values";
      continue;
    }
    ASSERT_EQ(said.size(), 1u) << c.what;
    EXPECT_TRUE(said[0].text.contains(QStringLiteral("do not fit"))) << said[0].text.toStdString();
    // The last column of the list is named directly before the message's line break.
    EXPECT_TRUE(said[0].text.contains(QStringLiteral(", Re\n"))) << "the last column is named";
    EXPECT_FALSE(said[0].text.contains(QStringLiteral("Title,"))) << "the title is not among them";
    // The preview is built only when the user answers Yes to go on.
    EXPECT_EQ(shown, c.answer == Msg::Yes) << c.what;
    if (c.answer == Msg::No) {
      // Answering No returns to the content page with the same column choice, so the user can drop
      // some columns.
      EXPECT_EQ(wizard->Notebook->PageIndex(), TPrintWizardDialog::pgContent) << c.what;
      EXPECT_EQ(wizard->ColumnLists().Selected, c.columns) << c.what << ": nothing chosen is lost";
      EXPECT_TRUE(wizard->CmdPreview->isEnabled()) << c.what;
    }
  }
}

TEST_F(PrintWizardTest, CancelInTheProgressWindowStopsTheBuildAndLeavesTheWizardUsable) {
  TrpQtWindowsScope windows;
  auto wizard = ShownWizard();
  bool previewDisabled = false, cancelled = false;
  // The timer fires once the progress window's modal loop is running; Preview must already be
  // disabled by then.
  QTimer::singleShot(0, [&] {
    previewDisabled = !wizard->CmdPreview->isEnabled();
    auto* progress = qobject_cast<TrpProgressForm*>(QApplication::activeModalWidget());
    if (!progress) return;
    QTest::mouseClick(progress->CancelButton(), Qt::LeftButton);
    cancelled = true;
  });
  int shown = 0;
  wizard->OnShowPreview = [&](TrpReport&, TPreviewWindowState&, bool) { ++shown; };
  QTest::mouseClick(wizard->CmdPreview, Qt::LeftButton);
  EXPECT_TRUE(previewDisabled);
  ASSERT_TRUE(cancelled) << "the progress window was up";
  EXPECT_EQ(shown, 0);
  // A cancelled build keeps no pages, so the next Preview starts from scratch.
  EXPECT_EQ(wizard->PreparedPages().Count(), 0);
  EXPECT_TRUE(wizard->CmdPreview->isEnabled());
  EXPECT_EQ(wizard->focusWidget(), wizard->CmdPreview) << "not Cancel, where Enter would drop the choices";
  QTest::mouseClick(wizard->CmdPreview, Qt::LeftButton);
  EXPECT_EQ(shown, 1) << "the next preview runs";
}

TEST_F(PrintWizardTest, FilePrintOpensTheWizardAndItsPagesPrintToAPdfFile) {
  TempDir dir;
  const QString file = dir.File(QStringLiteral("tasks.pdf"));
  QStringList texts;
  bool printed = false, ran = false;
  // Set before the action fires, because trigger blocks inside the wizard's own modal loop until
  // it closes.
  QTimer::singleShot(0, [&] {
    auto* wizard = qobject_cast<TPrintWizardDialog*>(QApplication::activeModalWidget());
    if (!wizard) return;
    ran = true;
    wizard->OnShowPreview = [&](TrpReport& report, TPreviewWindowState&, bool) {
      texts = PageTexts(report.EMFPages());
      printed = PrintToPdf(report, file);
    };
    wizard->rbPortrait->setChecked(true);
    QTest::mouseClick(wizard->CmdPreview, Qt::LeftButton);
    // Close accepts the dialog, which is what hands the portrait choice back to the handler.
    QTest::mouseClick(wizard->CmdClose, Qt::LeftButton);
  });
  form->Action("acFilePrint")->trigger();
  ASSERT_TRUE(ran) << "the wizard opened";
  EXPECT_EQ(Titles(texts), VisibleTitles());
  EXPECT_EQ(handler.Options().Orientation, 0) << "Close hands the choices back";
  ASSERT_TRUE(printed);
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  // Unlike the helper used elsewhere, only the process's finish is checked here, not its exit
  // code.
  ASSERT_TRUE(pdftotext.waitForFinished(60000));
  const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
  for (const QString& title : VisibleTitles()) EXPECT_TRUE(text.contains(title)) << title.toStdString();
}

TEST_F(PrintWizardTest, ThePreviewWindowOpensAtTheStoredSizeAndHandsItsSizeBack) {
  TTdAppOptions o = handler.GetOptions();
  o.PreviewWindowWidth = 520;
  o.PreviewWindowHeight = 410;
  handler.PutOptions(o);
  auto wizard = ShownWizard();
  QSize opened;
  QTimer::singleShot(0, [&] {
    QWidget* preview = QApplication::activeModalWidget();
    // The guard skips the case where the wizard itself is still the active modal widget, so only
    // the preview window is measured.
    if (!preview || preview == wizard.get()) return;
    opened = preview->size();
    // The new size must come back through the wizard's options after the preview closes.
    preview->resize(600, 450);
    if (auto* close = preview->findChild<QPushButton*>(QStringLiteral("btnClose")))
      QTest::mouseClick(close, Qt::LeftButton);
  });
  QTest::mouseClick(wizard->CmdPreview, Qt::LeftButton);
  EXPECT_EQ(opened, QSize(520, 410));
  EXPECT_EQ(wizard->Options().PreviewWindowWidth, 600);
  EXPECT_EQ(wizard->Options().PreviewWindowHeight, 450);
}

TEST_F(PrintWizardTest, CancelHandsNothingBack) {
  // Landscape is chosen and then cancelled, so the handler keeps its stored orientation, 0.
  QTimer::singleShot(0, [&] {
    auto* wizard = qobject_cast<TPrintWizardDialog*>(QApplication::activeModalWidget());
    if (!wizard) return;
    wizard->rbLandscape->setChecked(true);
    QTest::mouseClick(wizard->CmdCancel, Qt::LeftButton);
  });
  form->Action("acFilePrint")->trigger();
  EXPECT_EQ(handler.Options().Orientation, 0);
}

}  // namespace
