#pragma once
// The print wizard's test fixture: the real main window over 30 tasks, the "PDF file"
// printer alone, and helpers that read the prepared pages back.
#include "core/TdAppTestSupport.h"

#include "core/BTodo.h"
#include "core/TdApp.h"
#include "platform/Exception.h"
#include "report/RP_Windows.h"
#include "report/RP_progr.h"
#include "report/TdPrnWiz.h"
#include "report/engine/RP_Printer.h"
#include "report/engine/RP_PrinterPdfFile.h"
#include "support/FakeDesktop.h"
#include "treeview/LazyStringTree.h"
#include "ui/TdCommon.h"
#include "ui/TdMain.h"
#include "ui/TdProgramDialogs.h"
#include "ui/TdTaskTree.h"
#include "ui/TreePrintTasks.h"

#include "controls/FmNumEdit.h"
#include "controls/TabRowBar.h"
#include "controls/clnbk.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "support/TempDir.h"

#include <algorithm>

class CollectTexts : public TrpExportFilter {
public:
  void OnText(const TrpView&, const QString& text, const QRect& rect, uint16_t) override {
    texts << text;
    right = std::max(right, rect.x() + rect.width());
  }
  void OnObject(TrpView&) override {}
  QStringList texts;
  int right = 0;  // the rightmost edge of a text, in report units
};

// The rightmost edge any text of the pages reaches.
inline int RightmostText(TrpEMFPages& pages) {
  int right = 0;
  for (int i = 0; i < pages.Count(); ++i) {
    CollectTexts collect;
    pages.ExportPage(i, collect);
    right = std::max(right, collect.right);
  }
  return right;
}

// Chooses the paper of that code in the wizard's paper list.
inline void ChoosePaper(TPrintWizardDialog& wizard, int code) {
  const int index = wizard.cmbPaperSizes->findData(code);
  ASSERT_GE(index, 0) << "paper " << code;
  wizard.cmbPaperSizes->setCurrentIndex(index);
}

inline QStringList PageTexts(TrpEMFPages& pages) {
  QStringList texts;
  for (int i = 0; i < pages.Count(); ++i) {
    CollectTexts collect;
    pages.ExportPage(i, collect);
    texts << collect.texts;
  }
  return texts;
}

inline QStringList Titles(const QStringList& texts) {
  QStringList titles;
  for (const QString& text : texts)
    if (text.startsWith(QLatin1String("Task "))) titles << text;
  return titles;
}

// The prepared report printed on the "PDF file" printer.
inline bool PrintToPdf(TrpReport& report, const QString& file) {
  report.PrintFileName = file;
  report.PrintPreparedReport(QString(), 1, true, TrpPageParity::All);
  return QFile::exists(file);
}

// The main window's task list as the program hands it to the wizard.
class FormTasks : public TTreePrintTasks {
public:
  explicit FormTasks(TTodoMainForm& form) : TTreePrintTasks(form.TaskTree(), form.TaskView().IgnoreTabFilter) {}
};

class PrintWizardTest : public ::testing::Test {
protected:
  void SetUp() override {
    rpSetPrinterBackend(nullptr);  // the "PDF file" printer alone
    TTdAppOptions o = handler.GetOptions();
    o.QuickFilterMode = 0;
    o.SortElement1 = 255;
    o.ConfirmExit = false;
    o.PrinterName = QStringLiteral("PDF file");
    o.PaperName = QStringLiteral("A4");
    o.BinName = rpPrinter().BinNames.value(0).trimmed();  // the printer's default bin
    o.PrintColumn = {14, 23, 21};
    o.UseNotes = o.UsePriority = o.UseType = o.UseCategory = o.UseResource = o.UsePercent = o.UseDTDue = true;
    o.UseDTReminder = o.UseAssociation = o.UseFlagged = true;
    handler.PutOptions(o);
    for (int i = 1; i <= 30; ++i) {
      TTdTodo* task = handler.TodoHandler().AddTodo();
      task->ID = i;
      task->Title = QStringLiteral("Task %1").arg(i, 2, 10, QLatin1Char('0'));
      task->SetStatus(i % 3 == 0 ? tsOK : tsOpen);
    }
    form = std::make_unique<TTodoMainForm>(handler, &dialogs);
    tasks = std::make_unique<FormTasks>(*form);
  }
  void TearDown() override {
    form.reset();
    rpSetPrinterBackend(nullptr);
  }

  // A wizard on a copy of the options, shown (so FormShow has run).
  std::unique_ptr<TPrintWizardDialog> ShownWizard() {
    auto wizard = std::make_unique<TPrintWizardDialog>(handler.Options(), handler, *tasks, CommonModule().TaskTreeImages());
    wizard->show();
    return wizard;
  }

  QStringList VisibleTitles() {
    QStringList titles;
    TLazyStringTree& tree = form->TaskTree();
    for (PLazyNode node = tree.GetFirstVisible(); node; node = tree.GetNextVisible(node)) titles << form->TaskOf(node)->Title;
    return titles;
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
