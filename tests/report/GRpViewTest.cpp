// The program's preview window: its zoom choice read and written by the wizard, the
// page buttons, keys that reach the preview whatever has the focus, Esc that leaves the
// window open, Close, Print, and a picture of a two-page task list as the user sees it.
#include "ReportFakes.h"
#include "ReportTestSupport.h"
#include "report/GRpView.h"
#include "report/RP_Ctrls.h"
#include "report/RP_Preview.h"
#include "report/RP_PreviewPrint.h"
#include "report/engine/RP_EMFPages.h"
#include "support/FakeDesktop.h"
#include "support/GoldenPicture.h"
#include "TaskListPages.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTest>
#include <QWheelEvent>

namespace {

QFont FixedFont(int pixelSize) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(QFont::NoSubpixelAntialias);
  return font;
}

class PreviewDialogTest : public ReportEngineTest {
protected:
  void SetUp() override {
    ReportEngineTest::SetUp();
    rpLastScale() = {};
    BuildTaskList(pages, 40);
  }
  void TearDown() override {
    rpLastScale() = {};
    ReportEngineTest::TearDown();
  }
  void Show(TFrPreviewDialog& dialog) {
    dialog.rpPreview()->Connect(&pages);
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  }
  static void Click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  }

  FakeDesktop desktop;
  FakeWindows windows;
  TrpEMFPages pages;
};

TEST_F(PreviewDialogTest, ZoomChoiceIsAppliedAndReadBack) {
  TFrPreviewDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preview"));
  EXPECT_TRUE(dialog.btnZoomTo100()->Down());
  EXPECT_EQ(dialog.btnZoomToWidth()->toolTip(), QStringLiteral("Zoom to page width"));
  EXPECT_EQ(dialog.btnLast()->toolTip(), QStringLiteral("Last page"));
  dialog.SetZoomMode(0);
  Show(dialog);
  TrpPreview& preview = *dialog.rpPreview();
  EXPECT_TRUE(dialog.btnZoomToFit()->Down());
  EXPECT_EQ(preview.ZoomMode(), TrpZoomMode::OnePage);
  EXPECT_EQ(preview.Layout().Rects.at(0).height(), preview.Box()->height() - 20);

  Click(dialog.btnZoomToWidth());
  EXPECT_EQ(dialog.ZoomMode(), 2);
  EXPECT_TRUE(dialog.btnZoomToWidth()->Down());
  EXPECT_FALSE(dialog.btnZoomToFit()->Down());
  EXPECT_EQ(preview.Layout().Rects.at(0).width(), preview.Box()->width() - 20);

  Click(dialog.btnZoomTo100());
  EXPECT_EQ(dialog.ZoomMode(), 1);
  EXPECT_DOUBLE_EQ(preview.Zoom(), 1.0);
  // The next preview opens at 100 % too.
  EXPECT_EQ(rpLastScale().Mode, TrpZoomMode::Free);
  EXPECT_DOUBLE_EQ(rpLastScale().Factor, 1.0);
}

TEST_F(PreviewDialogTest, PageButtonsKeysAndWheelReachThePreview) {
  TFrPreviewDialog dialog;
  Show(dialog);
  TrpPreview& preview = *dialog.rpPreview();
  Click(dialog.btnLast());
  EXPECT_EQ(preview.CurrentPage(), 2);
  Click(dialog.btnPrev());
  EXPECT_EQ(preview.CurrentPage(), 1);
  Click(dialog.btnNext());
  EXPECT_EQ(preview.CurrentPage(), 2);
  Click(dialog.btnFirst());
  EXPECT_EQ(preview.CurrentPage(), 1);

  // Keys go to the preview first, even from the Print button.
  dialog.btnPrint()->setFocus();
  QTest::keyClick(dialog.btnPrint(), Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(preview.CurrentPage(), 2);
  QTest::keyClick(dialog.btnPrint(), Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(preview.VerticalBar()->value(), 0);

  // The wheel turned anywhere in the window scrolls three small steps a notch.
  QWheelEvent wheel(QPointF(300, 10), QPointF(300, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&dialog, &wheel);
  EXPECT_EQ(preview.VerticalBar()->value(), 30);
}

TEST_F(PreviewDialogTest, SpaceOpensTheZoomMenuOverThePages) {
  TFrPreviewDialog dialog;
  Show(dialog);
  QTest::keyClick(&dialog, Qt::Key_Space);
  QMenu* menu = dialog.rpPreview()->Form().ZoomMenu();
  ASSERT_TRUE(menu->isVisible());
  const QRect pages(dialog.rpPreview()->mapToGlobal(QPoint(0, 0)), dialog.rpPreview()->size());
  EXPECT_TRUE(pages.contains(menu->geometry().topLeft())) << menu->geometry().x() << "," << menu->geometry().y();
  menu->hide();
}

TEST_F(PreviewDialogTest, EscLeavesTheWindowOpenCloseEndsItPrintPrints) {
  TFrPreviewDialog dialog;
  Show(dialog);
  int printed = 0;
  dialog.rpPreview()->Form().OnPrint = [&] { ++printed; };
  QTest::keyClick(dialog.rpPreview()->Box(), Qt::Key_Escape);
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());
  Click(dialog.btnPrint());
  EXPECT_EQ(printed, 1);
  EXPECT_EQ(dialog.rpPreview()->CurrentPage(), 1);
  dialog.btnClose()->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PreviewDialogTest, TwoPageTaskListAsTheUserSeesIt) {
  TFrPreviewDialog dialog;
  dialog.setFont(FixedFont(12));
  dialog.resize(640, 520);
  dialog.SetZoomMode(2);
  Show(dialog);
  ASSERT_EQ(dialog.rpPreview()->GetAllPages(), 2);
  // Page 2 turned to, then a screen back: the end of page 1 above the start of page 2.
  QTest::keyClick(dialog.rpPreview()->Box(), Qt::Key_PageDown, Qt::ControlModifier);
  QTest::keyClick(dialog.rpPreview()->Box(), Qt::Key_PageUp);
  ASSERT_EQ(dialog.rpPreview()->CurrentPage(), 1);
  QApplication::processEvents();
  const QImage shot = dialog.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_TRUE(golden::MatchesGolden(shot, QStringLiteral(VELMORA_REPORT_GOLDEN_DIR),
                                    QStringLiteral("preview-task-list"), {24, 40},
                                    QStringLiteral(VELMORA_REPORT_ACTUAL_DIR)));
}

// The preview opens wholly on the screen, frame and all, centred on the part of it no
// panel takes: at the size the wizard gives it, made smaller where that part is too
// small for that size. Its owner, the wizard, stands shown, as it does when the preview
// is asked for.
TEST_F(PreviewDialogTest, ThePreviewOpensWhollyOnTheScreenAndCentred) {
  desktop.screenSize = QSize(1024, 768);
  QWidget wizard;
  wizard.setGeometry(40, 60, 460, 384);
  wizard.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
  for (const QRect area : {QRect(0, 0, 1024, 768), QRect(0, 40, 1024, 728)}) {
    desktop.screenAreas = {area};
    for (const QSize given : {QSize(400, 400), QSize(450, 346), QSize(1024, 768), QSize(3000, 2000)}) {
      SCOPED_TRACE(testing::Message() << "area top " << area.top() << ", " << given.width() << " x " << given.height());
      TFrPreviewDialog dialog(&wizard);
      dialog.resize(given);
      Show(dialog);
      const QRect outer = dialog.frameGeometry();
      EXPECT_TRUE(area.contains(outer)) << outer.x() << ", " << outer.y() << " " << outer.width() << " x " << outer.height();
      EXPECT_LE(std::abs(outer.left() - area.left() - (area.right() - outer.right())), 1) << "centred across";
      EXPECT_LE(std::abs(outer.top() - area.top() - (area.bottom() - outer.bottom())), 1) << "centred up and down";
      if (given.width() <= 900 && given.height() <= 600) {
        EXPECT_EQ(dialog.size(), given);
      }
      dialog.close();
    }
  }
}

// Every dialog the preview opens belongs to the preview window the user sees: the find,
// print and file dialogs are its children (the window manager keeps them over it) and
// open over it, not over the engine's window whose page area the preview borrows, which
// is never shown.
TEST_F(PreviewDialogTest, EveryDialogOfThePreviewBelongsToThePreviewWindow) {
  struct Target : TrpPreviewPrintTarget {
    TrpEMFPages* shown = nullptr;
    int DefaultCopies() const override { return 1; }
    bool DefaultCollate() const override { return true; }
    bool ShowPrintDialog() const override { return true; }
    bool CanRebuildForPrinter() const override { return false; }
    bool ChangePrinterAndRebuild(int, int) override { return false; }
    void PrintPreparedReport(const QString&, int, bool, int, const QString&) override {}
    TrpEMFPages* PreparedPages() override { return shown; }
  } target;
  target.shown = &pages;
  TFrPreviewDialog dialog;
  Show(dialog);
  dialog.rpPreview()->Form().SetPrintTarget(&target);
  ASSERT_TRUE(dialog.rpPreview()->Form().PrintEnabled()) << "the PDF file printer prints";

  // A modal dialog of the preview, as it comes up: whose it is and where it stands.
  QStringList modal;
  auto answerModal = [&] {
    QTimer::singleShot(0, [&] {
      QWidget* up = QApplication::activeModalWidget();
      ASSERT_NE(up, nullptr);
      modal << QString::fromLatin1(up->metaObject()->className());
      EXPECT_EQ(up->parentWidget(), &dialog) << up->metaObject()->className();
      EXPECT_TRUE(dialog.frameGeometry().contains(up->frameGeometry().center())) << up->metaObject()->className();
      static_cast<QDialog*>(up)->accept();
    });
  };
  answerModal();
  QTest::keyClick(dialog.rpPreview()->Box(), Qt::Key_F, Qt::ControlModifier);
  answerModal();
  QTest::keyClick(dialog.rpPreview()->Box(), Qt::Key_P, Qt::ControlModifier);  // then the PDF file's name
  QTest::keyClick(dialog.rpPreview()->Box(), Qt::Key_S, Qt::ControlModifier);
  QTest::keyClick(dialog.rpPreview()->Box(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(modal, (QStringList{QStringLiteral("TrpPreviewSearchForm"), QStringLiteral("TrpPrintForm")}));
  ASSERT_EQ(desktop.fileRequests.size(), 3u);
  for (size_t i = 0; i < desktop.fileRequests.size(); ++i)
    EXPECT_EQ(desktop.fileParents[i], &dialog) << desktop.fileRequests[i].caption.toStdString();
}

}  // namespace
