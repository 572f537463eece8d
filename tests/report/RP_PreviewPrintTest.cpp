// Printing from the preview: what the print dialog's choices become for the report, a
// printer change carried into the report, and the "PDF file" printer asking where to
// write.
#include "FakePrinterBackend.h"
#include "ReportTestSupport.h"
#include "report/RP_PreviewPrint.h"
#include "report/RP_PrintForm.h"
#include "report/engine/RP_EMFPages.h"
#include "report/engine/RP_Printer.h"
#include "report/engine/RP_PrinterPdfFile.h"
#include "support/FakeDesktop.h"
#include "support/FakeHome.h"
#include "platform/FileDialogStart.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace {

// Stands in for the report behind the preview. It answers the defaults rpPrintFromPreview reads
// and records each printer change and print call as one line in log, so a test can compare log
// with the exact calls made and their arguments.
class FakeTarget : public TrpPreviewPrintTarget {
public:
  // Three default pages give the target prepared pages to print.
  // NothingHappensWithoutPagesOrPrinters clears them to show that an empty set prints nothing.
  FakeTarget() {
    TrpPage paper;
    for (int i = 0; i < 3; ++i) pages.Add(paper);
  }
  int DefaultCopies() const override { return copies; }
  bool DefaultCollate() const override { return collate; }
  bool ShowPrintDialog() const override { return showDialog; }
  bool CanRebuildForPrinter() const override { return canRebuild; }
  // Logs "change:old>new" and returns changeSucceeds. When that is false, rpPrintFromPreview
  // returns false and no print line follows, as the refusal case checks.
  bool ChangePrinterAndRebuild(int oldIndex, int newIndex) override {
    log << QStringLiteral("change:%1>%2").arg(oldIndex).arg(newIndex);
    return changeSucceeds;
  }
  // Logs "print:range|copies|collate|parity|file". For example, "print:1-3|2|1|1|" means pages
  // 1-3, two copies, collated, parity list index 1 and no file, with collate written as 0 or 1.
  void PrintPreparedReport(const QString& range, int n, bool c, int parity, const QString& file) override {
    log << QStringLiteral("print:%1|%2|%3|%4|%5").arg(range).arg(n).arg(c).arg(parity).arg(file);
  }
  TrpEMFPages* PreparedPages() override { return &pages; }
  QString ReportFileName() const override { return reportFile; }
  QString DocumentName() const override { return documentName; }

  // "Untitled" is the name the PDF file proposal treats as a report never saved, so it falls back
  // to the document's or the program's name.
  QString reportFile = QStringLiteral("Untitled");
  QString documentName;
  // Two copies without collation are the defaults the dialog must open with; the "defaults" case
  // checks both.
  int copies = 2;
  bool collate = false;
  bool showDialog = true;
  bool canRebuild = true;
  bool changeSucceeds = true;
  QStringList log;
  TrpEMFPages pages;
};

class PreviewPrintTest : public ReportEngineTest {
protected:
  void SetUp() override {
    ReportEngineTest::SetUp();
    // Laser is index 0 and Ink index 1, which is where "change:0>1" in the printer test comes
    // from.
    printer.AttachPrinter(&backend);
    // The remembered PDF folder outlives a single print call. Clearing it before and after each
    // test keeps one test's folder from changing another's proposal.
    rpLastPrintFileFolder().clear();
  }
  void TearDown() override {
    rpLastPrintFileFolder().clear();
    ReportEngineTest::TearDown();
  }
  // Answers the print dialog, once it is up.
  void AnswerDialog(const std::function<void(TrpPrintForm&)>& fill, bool ok = true) {
    // rpPrintFromPreview shows the dialog modally and blocks. A zero-delay timer queued before the
    // call runs inside the dialog's event loop, finds the modal TrpPrintForm, fills it and closes
    // it. It must therefore be queued before each call.
    QTimer::singleShot(0, [=] {
      auto* form = qobject_cast<TrpPrintForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      fill(*form);
      // Accepting leads to printing; rejecting makes rpPrintFromPreview return false with nothing
      // logged.
      ok ? form->accept() : form->reject();
    });
  }

  FakeDesktop desktop;
  FakePrinterBackend backend{{NamedPrinter("Laser"), NamedPrinter("Ink")}};
  TrpPrinter printer;
  FakeTarget target;
};

TEST_F(PreviewPrintTest, TheDialogOpensWithTheDefaultsAndItsChoicesArePrinted) {
  struct Case {
    const char* name;
    std::function<void(TrpPrintForm&)> fill;
    QString printed;
  };
  const std::vector<Case> cases = {
      {"defaults", [](TrpPrintForm& f) {
         EXPECT_EQ(f.CopiesEdit()->value(), 2);
         EXPECT_FALSE(f.CollateCheck()->isChecked());
       }, "print:|2|0|0|"},
      {"current page", [](TrpPrintForm& f) { f.CurrentButton()->setChecked(true); }, "print:2|2|0|0|"},
      {"pages, odd", [](TrpPrintForm& f) {
         f.PagesButton()->setChecked(true);
         f.PagesEdit()->setText(QStringLiteral("1-3"));
         f.ParityList()->setCurrentIndex(1);
         f.CollateCheck()->setChecked(true);
       }, "print:1-3|2|1|1|"},
  };
  for (const Case& c : cases) {
    target.log.clear();
    AnswerDialog(c.fill);
    // The current page is passed as 2, which is why the "current page" case prints the range "2".
    EXPECT_TRUE(rpPrintFromPreview(target, printer, 2, nullptr)) << c.name;
    EXPECT_EQ(target.log, QStringList{c.printed}) << c.name;
  }
  AnswerDialog([](TrpPrintForm&) {}, false);
  EXPECT_FALSE(rpPrintFromPreview(target, printer, 2, nullptr));
}

TEST_F(PreviewPrintTest, WithoutTheDialogTheDefaultsPrintAtOnce) {
  target.showDialog = false;
  EXPECT_TRUE(rpPrintFromPreview(target, printer, 1, nullptr));
  EXPECT_EQ(target.log, QStringList{QStringLiteral("print:|2|0|0|")});
}

TEST_F(PreviewPrintTest, AnotherPrinterIsCarriedIntoTheReportAndARefusalPrintsNothing) {
  // activated is the signal a user's pick emits. Moving from Laser (0) to Ink (1) makes the target
  // rebuild before printing.
  AnswerDialog([&](TrpPrintForm& f) { f.PrinterList()->activated(1); });
  EXPECT_TRUE(rpPrintFromPreview(target, printer, 1, nullptr));
  EXPECT_EQ(target.log, (QStringList{"change:0>1", "print:|2|0|0|"}));

  target.log.clear();
  target.changeSucceeds = false;
  // The printer is still on Ink from the previous call, so choosing 0 logs "change:1>0". Because
  // the change fails, no print line follows.
  AnswerDialog([&](TrpPrintForm& f) { f.PrinterList()->activated(0); });
  EXPECT_FALSE(rpPrintFromPreview(target, printer, 1, nullptr));
  EXPECT_EQ(target.log, QStringList{"change:1>0"});

  // A report that cannot be rebuilt prints as it was laid out.
  target.log.clear();
  // With no rebuild possible, ChangePrinterAndRebuild is not called at all, and the print goes
  // ahead.
  target.canRebuild = false;
  AnswerDialog([&](TrpPrintForm& f) { f.PrinterList()->activated(1); });
  EXPECT_TRUE(rpPrintFromPreview(target, printer, 1, nullptr));
  EXPECT_EQ(target.log, QStringList{"print:|2|0|0|"});
}

TEST_F(PreviewPrintTest, ThePdfFilePrinterAsksWhereToWrite) {
  // This printer writes a file, so each print asks the desktop for a file name. The answers are
  // used in order: the first, an empty name, ends the print as cancelled.
  TrpPdfOnlyBackend pdf;
  printer.AttachPrinter(&pdf);
  target.showDialog = false;
  desktop.fileAnswers = {QString(), QStringLiteral("/tmp/list.pdf")};
  EXPECT_FALSE(rpPrintFromPreview(target, printer, 1, nullptr));  // cancelled: nothing printed
  EXPECT_TRUE(target.log.isEmpty());
  EXPECT_TRUE(rpPrintFromPreview(target, printer, 1, nullptr));
  EXPECT_EQ(target.log, QStringList{"print:|2|0|0|/tmp/list.pdf"});
  ASSERT_EQ(desktop.fileRequests.size(), 2u);
  EXPECT_EQ(desktop.fileRequests[0].defaultSuffix, QStringLiteral("pdf"));
  // printer belongs to the fixture, so the two-printer backend is put back for any later use.
  printer.AttachPrinter(&backend);
}

// The file dialog proposes the report's own file as a PDF file, or, for a report never
// saved ("Untitled"), the document's name or else the program's; in the folder the last
// PDF file of the run went to, else the report's folder, else the user's home, never the
// working folder.
TEST_F(PreviewPrintTest, ThePdfFileDialogProposesTheReportsOrTheProgramsName) {
  // FakeHome supplies the home folder the proposals fall back to. reports and lastUsed are real
  // folders, so checks for an existing folder succeed.
  const FakeHome home;
  TempDir reports, lastUsed;
  TrpPdfOnlyBackend pdf;
  printer.AttachPrinter(&pdf);
  target.showDialog = false;
  const QString program = QCoreApplication::applicationName() + QStringLiteral(".pdf");
  struct Case {
    QString lastFolder;
    QString reportFile;
    QString documentName;
    QString proposed;
    QString startsAt;
  };
  // Traced: an untitled report with a document name gives name.pdf in home. Without a document
  // name it gives the program's name. An empty report file acts as untitled, and "/" in the name
  // becomes "-". A saved report in an existing folder keeps its path with .pdf. A report in a
  // missing folder keeps its full path as the name but starts in home. A remembered folder wins,
  // and the name is then bare.
  const Case cases[] = {
      {{}, QStringLiteral("Untitled"), QStringLiteral("Velmora"), QStringLiteral("Velmora.pdf"),
       home.Path() + QStringLiteral("/Velmora.pdf")},
      {{}, QStringLiteral("Untitled"), {}, program, home.Path() + u'/' + program},
      {{}, {}, QStringLiteral("Week 12/13"), QStringLiteral("Week 12-13.pdf"), home.Path() + QStringLiteral("/Week 12-13.pdf")},
      {{}, reports.File(QStringLiteral("week.vrp")), QStringLiteral("Velmora"), reports.File(QStringLiteral("week.pdf")),
       reports.File(QStringLiteral("week.pdf"))},
      {{}, QStringLiteral("/no/such/folder/week.vrp"), {}, QStringLiteral("/no/such/folder/week.pdf"),
       home.Path() + QStringLiteral("/week.pdf")},
      {lastUsed.Path(), QStringLiteral("Untitled"), QStringLiteral("Velmora"), QStringLiteral("Velmora.pdf"),
       lastUsed.File(QStringLiteral("Velmora.pdf"))},
      {lastUsed.Path(), reports.File(QStringLiteral("week.vrp")), {}, QStringLiteral("week.pdf"),
       lastUsed.File(QStringLiteral("week.pdf"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.lastFolder + u'|' + c.reportFile + u'|' + c.documentName).toStdString());
    desktop.fileRequests.clear();
    rpLastPrintFileFolder() = c.lastFolder;
    target.reportFile = c.reportFile;
    target.documentName = c.documentName;
    // Each call returns false, so only the recorded file request is compared.
    EXPECT_FALSE(rpPrintFromPreview(target, printer, 1, nullptr));
    ASSERT_EQ(desktop.fileRequests.size(), 1u);
    EXPECT_EQ(desktop.fileRequests[0].fileName, c.proposed);
    EXPECT_EQ(FileDialogStartPath(desktop.fileRequests[0]), c.startsAt);
  }
  // The folder a file is written to is where the next one is proposed.
  desktop.fileRequests.clear();
  rpLastPrintFileFolder().clear();
  target.reportFile = QStringLiteral("Untitled");
  target.documentName = QStringLiteral("Velmora");
  // Writing tasks.pdf into lastUsed makes that folder the remembered one. The next proposal starts
  // there but still takes its name from the document, giving Velmora.pdf rather than tasks.pdf.
  desktop.fileAnswers = {lastUsed.File(QStringLiteral("tasks.pdf"))};
  EXPECT_TRUE(rpPrintFromPreview(target, printer, 1, nullptr));
  EXPECT_FALSE(rpPrintFromPreview(target, printer, 1, nullptr));
  ASSERT_EQ(desktop.fileRequests.size(), 2u);
  EXPECT_EQ(FileDialogStartPath(desktop.fileRequests[1]), lastUsed.File(QStringLiteral("Velmora.pdf")));
  printer.AttachPrinter(&backend);
}

TEST_F(PreviewPrintTest, NothingHappensWithoutPagesOrPrinters) {
  // Pages cleared while printers exist: no print. other has pages but no printer: no print.
  // Neither target may log anything.
  target.pages.Clear();
  EXPECT_FALSE(rpPrintFromPreview(target, printer, 1, nullptr));
  FakeTarget other;
  FakePrinterBackend none{{}};
  printer.AttachPrinter(&none);
  EXPECT_FALSE(rpPrintFromPreview(other, printer, 1, nullptr));
  EXPECT_TRUE(target.log.isEmpty());
  EXPECT_TRUE(other.log.isEmpty());
  printer.AttachPrinter(&backend);
}

}  // namespace
