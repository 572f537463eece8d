// The print wizard and the printers: the paper and source it chooses when the stored
// ones are not offered, the paper and orientation the printer's set-up shows, the title
// the print job carries, and a print server queue added while the wizard is closed,
// offered on its printer page and in the print dialog when it opens again. The queue
// test needs the print server that scripts/start-cups.sh sets up and is skipped, saying
// why, without it.
#include "PrintWizardFixture.h"

#include "../report/FakePrinterBackend.h"
#include "report/RP_PrintForm.h"
#include "report/RP_QtPrinterBackend.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QRegularExpression>

#include <cups/cups.h>

namespace {

std::optional<QString> RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return std::nullopt;
  return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList ListTexts(const QListWidget& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
  return texts;
}

QStringList ComboTexts(const QComboBox& combo) {
  QStringList texts;
  for (int i = 0; i < combo.count(); ++i) texts << combo.itemText(i);
  return texts;
}

// Lets go of the printers a test installed before they go.
struct DetachPrinters {
  ~DetachPrinters() { rpSetPrinterBackend(nullptr); }
};

TEST_F(PrintWizardTest, AStoredPaperOrSourceNotOfferedGivesWayToThePrintersDefault) {
  FakePrinter office = NamedPrinter("Office");
  office.papers = {{9, QStringLiteral("A4")}, {1, QStringLiteral("Letter")}, {300, QStringLiteral(" A4 ")}};
  office.bins = {{256, QStringLiteral("Tray 1")}, {257, QStringLiteral("Manual feed")}};
  FakePrinterBackend backend({office});
  backend.mode.paperSize = 1;        // the printer's default paper: Letter
  backend.mode.defaultSource = 257;  // and its default source
  rpSetPrinterBackend(&backend);
  const DetachPrinters detach;
  struct Case {
    const char* what;
    const char* paper;
    const char* bin;
    const char* shownPaper;
    const char* shownBin;
  } cases[] = {
      {"nothing stored yet", "", "", "Letter", "Manual feed"},
      {"stored ones the printer no longer offers", "Tabloid", "Upper tray", "Letter", "Manual feed"},
      {"stored ones still offered", "A4", "Tray 1", "A4", "Tray 1"},
  };
  for (const Case& c : cases) {
    TTdAppOptions o = handler.GetOptions();
    o.PrinterName = QStringLiteral("Office");
    o.PaperName = QString::fromLatin1(c.paper);
    o.BinName = QString::fromLatin1(c.bin);
    handler.PutOptions(o);
    auto wizard = ShownWizard();
    EXPECT_EQ(ComboTexts(*wizard->cmbPaperSizes), (QStringList{"A4", "Letter"})) << "each paper once";
    EXPECT_EQ(ListTexts(*wizard->lbBins), (QStringList{"default", "Tray 1", "Manual feed"}));
    EXPECT_EQ(wizard->cmbPaperSizes->currentText(), QString::fromLatin1(c.shownPaper)) << c.what;
    ASSERT_NE(wizard->lbBins->currentItem(), nullptr) << c.what;
    EXPECT_EQ(wizard->lbBins->currentItem()->text(), QString::fromLatin1(c.shownBin)) << c.what;
    EXPECT_TRUE(wizard->CmdPreview->isEnabled()) << c.what << ": Preview works at once";
    EXPECT_EQ(wizard->lblMessage->text(), QString()) << c.what;
  }
}

// What the print dialog's printer list holds.
QStringList PrintDialogPrinters() {
  TrpPrintForm dialog(rpPrinter());
  return ComboTexts(*dialog.PrinterList());
}

TEST_F(PrintWizardTest, TheSetUpShowsThePaperChosenAndTheJobCarriesTheWizardsTitle) {
  TrpQtPrinterBackend backend;
  std::optional<QPageLayout> setUpShowed;
  backend.PageSetup = [&setUpShowed](QPrinter& copy) {
    setUpShowed = copy.pageLayout();
    return false;  // cancelled: nothing changes
  };
  rpSetPrinterBackend(&backend);
  const DetachPrinters detach;
  TempDir dir;
  const QString file = dir.File(QStringLiteral("tasks.pdf"));
  auto wizard = ShownWizard();
  EXPECT_EQ(ListTexts(*wizard->lbPrinters), PrintDialogPrinters()) << "the same printers in both";
  wizard->rbLandscape->setChecked(true);
  ChoosePaper(*wizard, 1);  // Letter
  bool printed = false;
  wizard->OnShowPreview = [&](TrpReport& report, TPreviewWindowState&, bool) {
    TrpPrintForm dialog(rpPrinter());
    QTest::mouseClick(dialog.PropertiesButton(), Qt::LeftButton);
    printed = PrintToPdf(report, file);
  };
  QTest::mouseClick(wizard->CmdPreview, Qt::LeftButton);
  ASSERT_TRUE(setUpShowed) << "the printer's set-up was shown";
  EXPECT_EQ(setUpShowed->orientation(), QPageLayout::Landscape);
  EXPECT_EQ(setUpShowed->pageSize().id(), QPageSize::Letter);
  ASSERT_TRUE(printed);
  if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
    GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  const std::optional<QString> info = RunTool(QStringLiteral("pdfinfo"), {file});
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->contains(QRegularExpression(QStringLiteral("(^|\\n)Title: +Velmora\\n")))) << info->toStdString();
  // Letter across: 792 x 612 points.
  EXPECT_TRUE(info->contains(QRegularExpression(QStringLiteral("Page size: +792 x 612")))) << info->toStdString();
}

// The print server's record of a job: its title, or nothing when it has none.
std::optional<QString> JobTitle(const QByteArray& queue, int jobId) {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 0, CUPS_WHICHJOBS_ALL);
  std::optional<QString> title;
  for (int i = 0; i < count; ++i)
    if (jobs[i].id == jobId) title = QString::fromUtf8(jobs[i].title);
  cupsFreeJobs(count, jobs);
  return title;
}

// A print server queue that writes PDF files, added for one test and removed after it.
class ScratchQueue {
public:
  explicit ScratchQueue(const QString& name) : name_(name) {}
  ~ScratchQueue() {
    if (added_) RunTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name_});
  }
  bool Add() {
    added_ = RunTool(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name_, QStringLiteral("-v"),
                                                 QStringLiteral("cups-pdf:/"), QStringLiteral("-P"),
                                                 QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"),
                                                 QStringLiteral("-E")})
                 .has_value();
    return added_;
  }

private:
  QString name_;
  bool added_ = false;
};

TEST_F(PrintWizardTest, AQueueAddedWhileTheWizardIsClosedIsOfferedWhenItOpensAgain) {
  if (QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty() ||
      !RunTool(QStringLiteral("lpstat"), {QStringLiteral("-r")}).value_or(QString()).contains(
          QStringLiteral("scheduler is running")))
    GTEST_SKIP() << "no print server is running; scripts/start-cups.sh starts one";
  TrpQtPrinterBackend backend;
  rpSetPrinterBackend(&backend);
  const DetachPrinters detach;
  const QString name = QStringLiteral("velmora-added-%1").arg(QCoreApplication::applicationPid());
  ShownWizard()->reject();  // the list as it was before the queue

  ScratchQueue queue(name);
  if (!queue.Add()) GTEST_SKIP() << "lpadmin could not add a queue (no rights on this print server)";
  auto wizard = ShownWizard();
  const QStringList onPrinterPage = ListTexts(*wizard->lbPrinters);
  ASSERT_TRUE(onPrinterPage.contains(name)) << onPrinterPage.join(u',').toStdString();
  EXPECT_EQ(onPrinterPage, PrintDialogPrinters()) << "the same printers in both";
  wizard->lbPrinters->setCurrentRow(static_cast<int>(onPrinterPage.indexOf(name)));
  ASSERT_TRUE(wizard->CmdPreview->isEnabled()) << wizard->lblMessage->text().toStdString();

  QStringList inPrintDialog;
  wizard->OnShowPreview = [&](TrpReport& report, TPreviewWindowState&, bool) {
    inPrintDialog = PrintDialogPrinters();
    report.PrintPreparedReport(QString(), 1, true, TrpPageParity::All);
  };
  QTest::mouseClick(wizard->CmdPreview, Qt::LeftButton);
  EXPECT_TRUE(inPrintDialog.contains(name)) << inPrintDialog.join(u',').toStdString();
  const int jobId = backend.SpooledJobId();
  ASSERT_NE(jobId, 0) << "the queue took no job";
  EXPECT_EQ(JobTitle(name.toUtf8(), jobId).value_or(QStringLiteral("(no such job)")).toStdString(), "Velmora");
}

}  // namespace
