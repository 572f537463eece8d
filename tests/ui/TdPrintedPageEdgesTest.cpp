// Twenty known tasks printed through the print wizard's own report to the "PDF file"
// printer, on A4 upright and across and on Letter, with margins off (the wizard's
// defaults) and with margins on at zero, then read back from the file with poppler:
// every title is there, and no word lies nearer the paper's edge than the border the
// printer cannot print on. Only the edges are checked, not how the columns are laid out.
#include "PrintWizardFixture.h"

#include "core/BTodo.h"
#include "core/TdApp.h"
#include "report/TdPrnWiz.h"
#include "report/engine/RP_Printer.h"
#include "report/engine/RP_PrinterPdfFile.h"
#include "support/FakeDesktop.h"
#include "support/TempDir.h"
#include "ui/TdCommon.h"
#include "ui/TdMain.h"
#include "ui/TdProgramDialogs.h"
#include "ui/TdTaskTree.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace {

// A poppler tool's standard output, or nothing when it did not run to a clean end.
std::optional<QString> PopplerOutput(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return std::nullopt;
  return QString::fromUtf8(process.readAllStandardOutput());
}

struct PrintedWord {
  QString text;
  int page;
  double xMin, yMin, xMax, yMax, pageWidth, pageHeight;  // points
};

// The words of every page with their boxes, as "pdftotext -bbox" gives them.
std::vector<PrintedWord> PrintedWordsOf(const QString& bboxHtml) {
  static const QRegularExpression tag(QStringLiteral(
      R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  std::vector<PrintedWord> words;
  int page = 0;
  double width = 0, height = 0;
  for (auto it = tag.globalMatch(bboxHtml); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.capturedLength(1) > 0) {
      ++page;
      width = m.captured(1).toDouble();
      height = m.captured(2).toDouble();
      continue;
    }
    words.push_back({m.captured(7), page, m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5).toDouble(),
                     m.captured(6).toDouble(), width, height});
  }
  return words;
}

class PrintedPageEdgesTest : public ::testing::Test {
protected:
  void SetUp() override {
    rpSetPrinterBackend(nullptr);  // the "PDF file" printer alone
    TTdAppOptions o = handler.GetOptions();
    o.QuickFilterMode = 0;
    o.SortElement1 = 255;
    o.ConfirmExit = false;
    o.PrinterName = QStringLiteral("PDF file");
    o.BinName = rpPrinter().BinNames.value(0).trimmed();
    o.PrintColumn = {pwCode::Title, pwCode::ID, pwCode::StatusText};
    handler.PutOptions(o);
    for (int i = 1; i <= 20; ++i) {
      TTdTodo* task = handler.TodoHandler().AddTodo();
      task->ID = i;
      task->Title = QStringLiteral("Printed task %1").arg(i, 2, 10, QLatin1Char('0'));
      task->SetStatus(i % 3 == 0 ? tsOK : tsOpen);
    }
    form = std::make_unique<TTodoMainForm>(handler, &dialogs);
    tasks = std::make_unique<FormTasks>(*form);
  }
  void TearDown() override {
    form.reset();
    rpSetPrinterBackend(nullptr);
  }

  // Runs File -> Print with these choices, prints the preview's pages to the file and
  // closes the wizard; false when the wizard did not open or nothing was written.
  bool PrintThroughTheWizard(const QString& paperName, int orientation, bool useMargins, const QString& file) {
    TTdAppOptions o = handler.GetOptions();
    o.PaperName = paperName;
    o.Orientation = orientation;
    o.UseMargins = useMargins;
    o.MarginLeft = o.MarginTop = o.MarginRight = o.MarginBottom = 0;
    handler.PutOptions(o);
    bool printed = false;
    QTimer::singleShot(0, [&] {
      auto* wizard = qobject_cast<TPrintWizardDialog*>(QApplication::activeModalWidget());
      if (!wizard) return;
      wizard->OnShowPreview = [&](TrpReport& report, TPreviewWindowState&, bool) {
        report.PrintFileName = file;
        report.PrintPreparedReport(QString(), 1, true, TrpPageParity::All);
        printed = true;
      };
      QTest::mouseClick(wizard->CmdPreview, Qt::LeftButton);
      QTest::mouseClick(wizard->CmdCancel, Qt::LeftButton);
    });
    form->Action("acFilePrint")->trigger();
    return printed && QFile::exists(file);
  }

  FakeDesktop desktop;
  DataFolderPin data;
  FormatPin formats;
  ClockPin clock{DateTime::EncodeDateTime(2024, 3, 10, 12, 0)};
  TProgramDialogs dialogs{CommonModule()};
  TTodoAppHandler handler;
  std::unique_ptr<TTodoMainForm> form;
  std::unique_ptr<FormTasks> tasks;
};

TEST_F(PrintedPageEdgesTest, NoWordLiesNearerThePaperEdgeThanThePrintersBorder) {
  for (const char* tool : {"pdftotext"})
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
      GTEST_SKIP() << tool << " (poppler-utils) is not installed";
  // The paper names as the printer offers them (Letter's name is the toolkit's).
  TrpPrinter& printer = rpPrinter();
  auto nameOf = [&printer](int code) {
    const auto at = std::find(printer.PaperCodes.begin(), printer.PaperCodes.end(), code);
    return at == printer.PaperCodes.end() ? QString() : printer.PaperNames.value(int(at - printer.PaperCodes.begin()));
  };
  struct Case {
    const char* what;
    int paper;
    int orientation;
    bool useMargins;
    double widthPt, heightPt;
  };
  const Case cases[] = {
      {"A4 upright, margins off", 9, 0, false, 595.3, 841.9},
      {"A4 upright, margins on at zero", 9, 0, true, 595.3, 841.9},
      {"A4 across, margins off", 9, 1, false, 841.9, 595.3},
      {"A4 across, margins on at zero", 9, 1, true, 841.9, 595.3},
      {"Letter upright, margins off", 1, 0, false, 612, 792},
      {"Letter upright, margins on at zero", 1, 0, true, 612, 792},
  };
  // The border the printer cannot print on, in points.
  const double border = TrpPdfFilePrinter::kUnprintable * 72.0 / TrpPdfFilePrinter::kResolution;
  ASSERT_GT(border, 14);  // about 5 mm
  TempDir dir;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString paperName = nameOf(c.paper);
    ASSERT_FALSE(paperName.isEmpty());
    const QString file = dir.File(QStringLiteral("tasks-%1.pdf").arg(++n));
    ASSERT_TRUE(PrintThroughTheWizard(paperName, c.orientation, c.useMargins, file));

    const std::optional<QString> layout = PopplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    ASSERT_TRUE(layout);
    for (int i = 1; i <= 20; ++i) {
      const QString title = QStringLiteral("Printed task %1").arg(i, 2, 10, QLatin1Char('0'));
      EXPECT_TRUE(layout->contains(title)) << title.toStdString();
    }

    const std::optional<QString> boxes = PopplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    ASSERT_TRUE(boxes);
    const std::vector<PrintedWord> words = PrintedWordsOf(*boxes);
    ASSERT_GE(words.size(), 20u * 3);
    for (const PrintedWord& w : words) {
      EXPECT_NEAR(w.pageWidth, c.widthPt, 1) << "page " << w.page;
      EXPECT_NEAR(w.pageHeight, c.heightPt, 1) << "page " << w.page;
      const double nearest = std::min({w.xMin, w.yMin, w.pageWidth - w.xMax, w.pageHeight - w.yMax});
      EXPECT_GE(nearest, border) << '"' << w.text.toStdString() << "\" on page " << w.page << " at (" << w.xMin << ", "
                                 << w.yMin << ")-(" << w.xMax << ", " << w.yMax << ")";
    }
  }
}

}  // namespace
