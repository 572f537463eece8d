// The desktop's font dialog chooses the text colour too, through a button of its own.
#include "support/FakeDesktop.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QPushButton* ButtonWithText(QWidget* dialog, const QString& text) {
  for (QPushButton* button : dialog->findChildren<QPushButton*>())
    if (button->text() == text) return button;
  return nullptr;
}

TEST(SessionFontDialogTest, TheColourButtonChoosesTheTextColour) {
  SessionDesktopScope session;
  QFont font(QStringLiteral("DejaVu Sans"), 9);
  QColor color(Qt::black);
  bool sawColourDialog = false;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    auto* fonts = dialog->findChild<QFontDialog*>();
    ASSERT_NE(fonts, nullptr);
    QFont larger = fonts->currentFont();
    larger.setPointSize(14);
    fonts->setCurrentFont(larger);
    QPushButton* colourButton = ButtonWithText(dialog, QStringLiteral("&Color..."));
    ASSERT_NE(colourButton, nullptr);
    QTimer::singleShot(0, [&] {
      auto* colours = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(colours, nullptr);
      sawColourDialog = true;
      colours->setCurrentColor(QColor(0, 0, 255));
      colours->accept();
    });
    colourButton->click();
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  ASSERT_TRUE(Desktop().ChooseFont(font, color, QStringLiteral("Font")));
  EXPECT_TRUE(sawColourDialog);
  EXPECT_EQ(font.pointSize(), 14);
  EXPECT_EQ(color, QColor(0, 0, 255));
}

TEST(SessionFontDialogTest, CancelChangesNothing) {
  SessionDesktopScope session;
  QFont font(QStringLiteral("DejaVu Sans"), 9);
  QColor color(Qt::red);
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
  });
  EXPECT_FALSE(Desktop().ChooseFont(font, color, QStringLiteral("Font")));
  EXPECT_EQ(color, QColor(Qt::red));
  EXPECT_EQ(font.pointSize(), 9);
}

// Enter and Escape typed in the chooser end the whole dialog, as in any dialog, from its
// text boxes and from its lists alike: the chooser inside must not take them for itself.
TEST(SessionFontDialogTest, EnterConfirmsAndEscapeCancelsFromInsideTheChooser) {
  SessionDesktopScope session;
  const struct {
    Qt::Key key;
    bool inList;  // typed into the list of families, else into the box that has the focus
    bool confirmed;
    int pointSize;
  } cases[] = {{Qt::Key_Return, false, true, 14},
               {Qt::Key_Return, true, true, 14},
               {Qt::Key_Escape, false, false, 9},
               {Qt::Key_Escape, true, false, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << (c.inList ? " in the list" : " in the text box"));
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    QColor color(Qt::black);
    bool stillOpen = false;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      auto* fonts = dialog->findChild<QFontDialog*>();
      QFont larger = fonts->currentFont();
      larger.setPointSize(14);
      fonts->setCurrentFont(larger);
      QWidget* typedInto = c.inList ? fonts->findChild<QAbstractItemView*>() : fonts->focusWidget();
      if (typedInto == nullptr) typedInto = fonts;
      typedInto->setFocus();
      QTest::keyClick(typedInto, c.key);
      // Runs only while the dialog is still there: left open, it is closed here so
      // that the test ends.
      QTimer::singleShot(0, dialog, [&, dialog] {
        stillOpen = dialog->isVisible();
        if (stillOpen) static_cast<QDialog*>(dialog)->reject();
      });
    });
    EXPECT_EQ(Desktop().ChooseFont(font, color, QStringLiteral("Font")), c.confirmed);
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(font.pointSize(), c.pointSize);
  }
}

}  // namespace
