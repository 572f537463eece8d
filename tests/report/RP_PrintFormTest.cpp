// The print dialog driven as a user drives it, over printers described in memory.
#include "FakePrinterBackend.h"
#include "ReportTestSupport.h"
#include "report/RP_PrintForm.h"
#include "report/engine/RP_Printer.h"
#include "support/FakeDesktop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Three printers, the second marked unusable, so moving down from the first reaches a printer the
// form must refuse.
class PrintFormTest : public ReportEngineTest {
protected:
  void SetUp() override {
    ReportEngineTest::SetUp();
    printer.AttachPrinter(&backend);
  }

  // Moves through the printer list with the keyboard, as a user does; each step chooses.
  static void ChoosePrinter(TrpPrintForm& form, std::initializer_list<Qt::Key> keys) {
    QComboBox* list = form.PrinterList();
    list->setFocus();
    // Each arrow or End key in the combo box changes the current item and emits activated, so the
    // form handles every step as a separate user choice.
    for (Qt::Key key : keys) QTest::keyClick(list, key);
  }

  // A radio button takes a click on its circle or text only.
  static void Click(QRadioButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }

  FakeDesktop desktop;
  FakePrinterBackend backend{{NamedPrinter("Laser"), NamedPrinter("Broken", false), NamedPrinter("Ink")}};
  TrpPrinter printer;
};

TEST_F(PrintFormTest, OpensWithThePrinterInUseAndTheDefaults) {
  TrpPrintForm form(printer);
  EXPECT_EQ(form.objectName(), QStringLiteral("rpPrintForm"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Print"));
  // The virtual printer only measures: it is not offered while a real one is in use.
  EXPECT_EQ(form.PrinterList()->count(), 3);
  EXPECT_EQ(form.PrinterList()->itemText(2), QStringLiteral("Ink"));
  EXPECT_EQ(form.PrinterList()->currentIndex(), 0);
  EXPECT_EQ(form.PagesEdit()->text(), QString());
  const TrpPrintRequest request = form.Request();
  EXPECT_EQ(request.printerIndex, 0);
  EXPECT_EQ(request.copies, 1);
  // Collation is on by default here, unlike the preview target's default.
  EXPECT_TRUE(request.collate);
  EXPECT_EQ(request.range, TrpPageRangeChoice::All);
  EXPECT_EQ(request.parity, TrpPageParity::All);
}

TEST_F(PrintFormTest, CopiesGoUpAndNeverBelowOne) {
  TrpPrintForm form(printer);
  QSpinBox* copies = form.CopiesEdit();
  copies->setFocus();
  // Down at 1 leaves 1. Then Up, Up, Down goes 1 to 2 to 3 to 2.
  QTest::keyClick(copies, Qt::Key_Down);
  EXPECT_EQ(copies->text(), QStringLiteral("1"));
  QTest::keyClick(copies, Qt::Key_Up);
  QTest::keyClick(copies, Qt::Key_Up);
  QTest::keyClick(copies, Qt::Key_Down);
  EXPECT_EQ(form.Request().copies, 2);
}

TEST_F(PrintFormTest, CollateAndThePictureFollowEachOther) {
  TrpPrintForm form(printer);
  form.show();
  // The picture is grabbed in each state. The second click must bring back exactly the first
  // image, not merely a different one.
  const QImage collated = form.CollatePicture()->grab().toImage();
  QTest::mouseClick(form.CollateCheck(), Qt::LeftButton);
  EXPECT_FALSE(form.Request().collate);
  const QImage uncollated = form.CollatePicture()->grab().toImage();
  EXPECT_NE(collated, uncollated);
  QTest::mouseClick(form.CollateCheck(), Qt::LeftButton);
  EXPECT_EQ(form.CollatePicture()->grab().toImage(), collated);
}

TEST_F(PrintFormTest, PageTextAndPagesChoiceGoTogether) {
  TrpPrintForm form(printer);
  form.show();
  // Focus checks below need the window active first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  // Clicking into the page text alone selects the Pages choice.
  QTest::mouseClick(form.PagesEdit(), Qt::LeftButton);
  EXPECT_TRUE(form.PagesButton()->isChecked());
  QTest::keyClicks(form.PagesEdit(), QStringLiteral("1,3-4"));
  // Choosing All keeps the typed text. Choosing Pages again returns focus to the edit, and the
  // earlier text becomes the request's page text.
  Click(form.AllButton());
  EXPECT_EQ(form.Request().range, TrpPageRangeChoice::All);
  Click(form.PagesButton());
  EXPECT_TRUE(form.PagesEdit()->hasFocus());
  const TrpPrintRequest request = form.Request();
  EXPECT_EQ(request.range, TrpPageRangeChoice::Pages);
  EXPECT_EQ(request.pageText, QStringLiteral("1,3-4"));
}

TEST_F(PrintFormTest, AMalformedPageTextIsSaidAndTheDialogStays) {
  TrpPrintForm form(printer);
  form.show();
  Click(form.PagesButton());
  // "2-x" is refused with one error message and the dialog stays open. "2-", an open-ended range,
  // is then accepted.
  form.PagesEdit()->setText(QStringLiteral("2-x"));
  form.accept();
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(desktop.Log().size(), 1);
  EXPECT_TRUE(desktop.Log().front().startsWith(QStringLiteral("message:Error|"))) << desktop.Log().front().toStdString();
  form.PagesEdit()->setText(QStringLiteral("2-"));
  form.accept();
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(PrintFormTest, AnInvalidPrinterIsSaidAndThePrinterInUseStays) {
  TrpPrintForm form(printer);
  // Down moves from Laser onto Broken. The form says so and puts both the list and the printer
  // back on index 0.
  ChoosePrinter(form, {Qt::Key_Down});
  EXPECT_EQ(desktop.Log(), QStringList{QStringLiteral("message:Error|Printer selected is not valid")});
  EXPECT_EQ(printer.PrinterIndex, 0);
  EXPECT_EQ(form.PrinterList()->currentIndex(), 0);
}

TEST_F(PrintFormTest, ChoosingSwitchesAtOnceAndCancelPutsTheOldPrinterBack) {
  TrpPrintForm form(printer);
  // End jumps to Ink, and the printer switches at once. reject then restores Laser.
  ChoosePrinter(form, {Qt::Key_End});
  EXPECT_EQ(printer.Device, QStringLiteral("Ink"));
  form.reject();
  EXPECT_EQ(printer.PrinterIndex, 0);
  EXPECT_EQ(printer.Device, QStringLiteral("Laser"));
}

TEST_F(PrintFormTest, OkKeepsTheChosenPrinter) {
  TrpPrintForm form(printer);
  ChoosePrinter(form, {Qt::Key_End});
  // Down moves parity from All to Odd.
  QTest::keyClick(form.ParityList(), Qt::Key_Down);
  form.accept();
  EXPECT_EQ(printer.Device, QStringLiteral("Ink"));
  const TrpPrintRequest request = form.Request();
  EXPECT_EQ(request.printerIndex, 2);
  EXPECT_EQ(request.parity, TrpPageParity::Odd);
}

TEST_F(PrintFormTest, EachOpeningListsThePrintersTheSystemHasThen) {
  {
    // The inner scope destroys the first form before the printer list changes, so the second form
    // is a fresh opening.
    TrpPrintForm form(printer);
    ChoosePrinter(form, {Qt::Key_End});
    form.accept();
  }
  ASSERT_EQ(printer.Device, QStringLiteral("Ink"));
  // A printer added and one removed while the dialog is closed; the one in use stays.
  backend.changed = {NamedPrinter("Laser"), NamedPrinter("Ink"), NamedPrinter("Plotter")};
  TrpPrintForm form(printer);
  QStringList listed;
  for (int i = 0; i < form.PrinterList()->count(); ++i) listed << form.PrinterList()->itemText(i);
  EXPECT_EQ(listed, (QStringList{"Laser", "Ink", "Plotter"}));
  EXPECT_EQ(form.PrinterList()->currentText(), QStringLiteral("Ink"));
  EXPECT_EQ(printer.PrinterIndex, 1);
  ChoosePrinter(form, {Qt::Key_End});
  EXPECT_EQ(printer.Device, QStringLiteral("Plotter"));
  form.reject();
  // Cancel restores Ink, the printer in use when this dialog opened, not Laser.
  EXPECT_EQ(printer.Device, QStringLiteral("Ink")) << "Cancel puts back the printer in use when it opened";
}

TEST_F(PrintFormTest, TheJobsPaperAndOrientationGoWithItToThePrinterChosen) {
  // After switching to Ink the printer keeps paper 1 and Orientation 1, while the backend's device
  // mode receives paper 1 and orientation 2.
  printer.SetPageFormat(1, 0, 0, 1, -1, true);  // Letter across, as the pages are
  TrpPrintForm form(printer);
  ChoosePrinter(form, {Qt::Key_End});
  ASSERT_EQ(printer.Device, QStringLiteral("Ink"));
  EXPECT_EQ(printer.PaperSize, 1);
  EXPECT_EQ(printer.Orientation, 1);
  EXPECT_EQ(backend.mode.orientation, 2) << "the printer itself, whose set-up shows it";
  EXPECT_EQ(backend.mode.paperSize, 1);
}

TEST_F(PrintFormTest, PropertiesShowsThePrinterSetUp) {
  // The properties answer's orientation 2 reads back as the printer's Orientation 1, the same
  // pairing the previous test checks in the other direction.
  TrpDeviceMode landscape;
  landscape.orientation = 2;
  backend.propertiesAnswer = landscape;
  TrpPrintForm form(printer);
  QTest::mouseClick(form.PropertiesButton(), Qt::LeftButton);
  EXPECT_EQ(printer.Orientation, 1);
}

}  // namespace
