#include "report/RP_PreviewPrint.h"

#include "platform/Desktop.h"
#include "report/RP_PreviewForm.h"
#include "report/RP_PrintForm.h"
#include "report/engine/RP_Class.h"
#include "report/engine/RP_EMFPages.h"
#include "report/engine/RP_Locale.h"
#include "report/engine/RP_Printer.h"
#include "report/engine/RP_StringTable.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSpinBox>

namespace {

constexpr int kPrint = 53207;

// The file a printer that writes files proposes: the report's own file under the
// ".pdf" ending when it has one, else the document's name, else the program's; in the
// folder the last such file went to, else the report's folder, else the home folder
// (FileDialogStartPath). A report that was never saved is only "Untitled".
FileDialogRequest PdfFileRequest(const TrpPreviewPrintTarget& target) {
  FileDialogRequest ask;
  ask.caption = rpLoadStr(kPrint);
  ask.filter = QStringLiteral("PDF (*.pdf)");
  ask.defaultSuffix = QStringLiteral("pdf");
  ask.folder = rpLastPrintFileFolder();
  const QString reportFile = target.ReportFileName();
  if (!reportFile.isEmpty() && reportFile != rpLoadStr(rpStrings::Untitled)) {
    const QFileInfo file(reportFile);
    const QString name = file.completeBaseName() + QStringLiteral(".pdf");
    ask.fileName = file.isAbsolute() && ask.folder.isEmpty() ? file.dir().filePath(name) : name;
    return ask;
  }
  QString name = target.DocumentName().trimmed();
  if (name.isEmpty()) name = QCoreApplication::applicationName();
  // A title is no path: a slash in it would name a folder.
  name.replace(QLatin1Char('/'), QLatin1Char('-'));
  ask.fileName = name + QStringLiteral(".pdf");
  return ask;
}

class TrpReportPrintTarget : public TrpPreviewPrintTarget {
public:
  TrpReportPrintTarget(TrpReport& report, TrpPreviewForm& form) : report_(report), form_(form) {}
  int DefaultCopies() const override { return report_.DefaultCopies(); }
  bool DefaultCollate() const override { return report_.DefaultCollate(); }
  bool ShowPrintDialog() const override { return report_.ShowPrintDialog(); }
  bool CanRebuildForPrinter() const override { return report_.RebuildPrinter() && report_.CanRebuild(); }
  bool ChangePrinterAndRebuild(int oldIndex, int newIndex) override {
    if (!report_.ChangePrinter(oldIndex, newIndex)) return false;
    // The build replaces the pages shown: the window lets go of them first, and
    // takes the new ones once printing is done.
    form_.DropPages();
    return report_.PrepareReport();
  }
  void PrintPreparedReport(const QString& pageNumbers, int copies, bool collate, int parity,
                           const QString& outputFile) override {
    report_.PrintFileName = outputFile;
    report_.PrintPreparedReport(pageNumbers, copies, collate, static_cast<TrpPageParity>(parity));
  }
  TrpEMFPages* PreparedPages() override { return &report_.EMFPages(); }
  QString ReportFileName() const override { return report_.FileName; }
  QString DocumentName() const override {
    return !report_.Title().isEmpty() ? report_.Title() : rpPrinter().Title;
  }

private:
  TrpReport& report_;
  TrpPreviewForm& form_;
};

}  // namespace

QString& rpLastPrintFileFolder() {
  static QString folder;
  return folder;
}

std::unique_ptr<TrpPreviewPrintTarget> rpReportPrintTarget(TrpReport& report, TrpPreviewForm& form) {
  return std::make_unique<TrpReportPrintTarget>(report, form);
}

bool rpPrintFromPreview(TrpPreviewPrintTarget& target, TrpPrinter& printer, int currentPage, QWidget* parent) {
  TrpEMFPages* pages = target.PreparedPages();
  // The virtual printer only measures; without another there is nothing to print on.
  if (!pages || pages->Count() == 0) return false;
  // Printers added or removed since the list was read are taken in now, before the
  // printer in use is noted, so a list that moved is not taken for another choice.
  printer.RefreshPrinters();
  if (printer.VirtualIndex == 0) return false;
  const int opening = printer.PrinterIndex;
  TrpPrintRequest request;
  request.printerIndex = opening;
  request.copies = target.DefaultCopies();
  request.collate = target.DefaultCollate();
  if (target.ShowPrintDialog()) {
    TrpPrintForm form(printer, parent);
    form.CopiesEdit()->setValue(request.copies);
    form.CollateCheck()->setChecked(request.collate);
    if (form.exec() != QDialog::Accepted) return false;
    request = form.Request();
  }
  if (request.printerIndex != opening && target.CanRebuildForPrinter() &&
      !target.ChangePrinterAndRebuild(opening, request.printerIndex)) {
    return false;
  }
  QString range;
  if (request.range == TrpPageRangeChoice::Current) range = QString::number(currentPage);
  if (request.range == TrpPageRangeChoice::Pages) range = request.pageText;

  QString outputFile;
  if (printer.Backend() && printer.Backend()->WritesFile()) {
    outputFile = Desktop().SaveFileName(PdfFileRequest(target), parent);
    if (outputFile.isEmpty()) return false;
    rpLastPrintFileFolder() = QFileInfo(outputFile).absolutePath();
  }
  target.PrintPreparedReport(range, request.copies, request.collate, int(request.parity), outputFile);
  return true;
}
