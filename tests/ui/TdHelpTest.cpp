// The program's help: every context it asks for opens a page of its own help, at an
// anchor that page has, and the help window moves back, forward and to the contents.
#include "support/FakeDesktop.h"
#include "ui/TdHelpContexts.h"
#include "ui/TdHelpWindow.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

TEST(HelpPages, EveryContextOpensAPageAndAnchorThatExist) {
  QSet<int> seen;
  for (const THelpTopic& topic : kHelpTopics) {
    SCOPED_TRACE(topic.Context);
    EXPECT_FALSE(seen.contains(topic.Context)) << "listed twice";
    seen.insert(topic.Context);
    const QUrl url(HelpTopicUrl(topic.Context));
    QFile page(QLatin1Char(':') + url.path());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << url.toString().toStdString();
    const QByteArray html = page.readAll();
    EXPECT_TRUE(html.contains("<title>"));
    if (url.hasFragment()) {
      EXPECT_TRUE(html.contains("id=\"" + url.fragment().toUtf8() + "\"")) << url.fragment().toStdString();
    }
  }
  EXPECT_TRUE(seen.contains(kHelpContents));
  EXPECT_TRUE(seen.contains(kHelpMainWindow));
}

TEST(HelpPages, AnUnknownContextOpensTheContents) {
  EXPECT_EQ(HelpTopicUrl(999), QStringLiteral("qrc:/help/index.html"));
}

TEST(HelpWindow, GoesToTheTopicBackForwardAndToTheContents) {
  TTdHelpWindow window;
  window.ShowContext(61);
  EXPECT_EQ(window.Browser()->source(), QUrl(QStringLiteral("qrc:/help/task.html#reminder")));
  EXPECT_TRUE(window.Browser()->toPlainText().contains(QStringLiteral("Reminder")));
  EXPECT_FALSE(window.BackButton()->isEnabled());

  QTest::mouseClick(window.ContentsButton(), Qt::LeftButton);
  EXPECT_EQ(window.Browser()->source(), QUrl(QStringLiteral("qrc:/help/index.html")));
  ASSERT_TRUE(window.BackButton()->isEnabled());
  QTest::mouseClick(window.BackButton(), Qt::LeftButton);
  EXPECT_EQ(window.Browser()->source().path(), QStringLiteral("/help/task.html"));
  ASSERT_TRUE(window.ForwardButton()->isEnabled());
  QTest::mouseClick(window.ForwardButton(), Qt::LeftButton);
  EXPECT_EQ(window.Browser()->source(), QUrl(QStringLiteral("qrc:/help/index.html")));
}

// Help asked for from a modal dialog: the help window comes up above that dialog,
// centred over it, and takes clicks and keys while the dialog is open (a window of its
// own would be blocked behind it). It outlives the dialog, and Esc closes it.
TEST(HelpWindow, FromAModalDialogItComesUpAboveItAndCanBeUsed) {
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Edit Task"));
  dialog.resize(420, 360);
  dialog.move(300, 200);
  bool ran = false;
  // Checked inside the dialog's own event loop; the dialog closes whatever they find.
  const auto check = [&] {
    ran = true;
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    ShowHelpWindow(61);
    TTdHelpWindow* help = HelpWindowShown();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    ASSERT_NE(help->windowHandle(), nullptr);
    EXPECT_EQ(help->windowHandle()->transientParent(), dialog.windowHandle()) << "not above the dialog";
    const QPoint offset = help->frameGeometry().center() - dialog.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 4) << "not centred over the dialog";

    // A click through the window system, which drops input to blocked windows.
    QToolButton* contents = help->ContentsButton();
    QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {},
                      contents->mapTo(help, contents->rect().center()));
    EXPECT_EQ(help->Browser()->source(), QUrl(QStringLiteral("qrc:/help/index.html"))) << "the help is blocked";
  };
  QTimer::singleShot(0, &dialog, [&] {
    check();
    dialog.reject();
  });
  dialog.exec();
  ASSERT_TRUE(ran);

  QPointer<TTdHelpWindow> help = HelpWindowShown();
  ASSERT_NE(help, nullptr) << "closing the dialog took the help with it";
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->parentWidget(), nullptr);
  help->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(help));
  QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return help.isNull(); })) << "Esc did not close the help";
  EXPECT_EQ(HelpWindowShown(), nullptr);
}

// Without a modal dialog the help opens centred over the window that asked, inside
// the screen, never at the screen's top-left corner.
TEST(HelpWindow, OpensCentredOverTheActiveWindow) {
  QWidget main;
  main.setWindowTitle(QStringLiteral("Velmora"));
  main.resize(705, 595);
  main.move(150, 120);
  main.show();
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  ShowHelpWindow(1);
  QPointer<TTdHelpWindow> help = HelpWindowShown();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->parentWidget(), nullptr);
  const QPoint offset = help->frameGeometry().center() - main.frameGeometry().center();
  EXPECT_LE(offset.manhattanLength(), 4);
  EXPECT_NE(help->pos(), QPoint(0, 0));
  CloseHelpWindow();
  EXPECT_TRUE(QTest::qWaitFor([&] { return help.isNull(); }));
}

// The page's text has the keyboard when the help opens: the paging keys scroll it (Space
// does not press a button), and Tab goes on from its links to the buttons.
TEST(HelpWindow, ThePageTakesTheKeyboardAndTabReachesTheButtons) {
  ShowHelpWindow(kHelpMainWindow);
  QPointer<TTdHelpWindow> help = HelpWindowShown();
  ASSERT_NE(help, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(help));
  QTextBrowser* page = help->Browser();
  EXPECT_EQ(QApplication::focusWidget(), page);
  EXPECT_EQ(help->windowTitle(), QStringLiteral("Velmora Help - The main window"));

  QScrollBar* bar = page->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 3 * bar->pageStep()) << "the page must be long enough to scroll";
  int last = bar->value();
  ASSERT_EQ(last, 0);
  for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_Space, Qt::Key_Down}) {
    QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_GT(bar->value(), last) << "key " << key;
    last = bar->value();
  }
  EXPECT_EQ(page->source().path(), QStringLiteral("/help/main.html")) << "a key pressed a button";
  QTest::keyClick(page, Qt::Key_End);
  EXPECT_EQ(bar->value(), bar->maximum());
  QTest::keyClick(page, Qt::Key_Home);
  EXPECT_EQ(bar->value(), 0);

  int tabs = 0;
  while (QApplication::focusWidget() == page && tabs < 200) {
    QTest::keyClick(page, Qt::Key_Tab);
    ++tabs;
  }
  EXPECT_EQ(QApplication::focusWidget(), help->ContentsButton()) << "after " << tabs << " tabs";
  QTest::keyClick(help->ContentsButton(), Qt::Key_Space);
  EXPECT_EQ(page->source().path(), QStringLiteral("/help/index.html"));
  EXPECT_EQ(help->windowTitle(), QStringLiteral("Velmora Help"));

  // A new request gives the page the keyboard again.
  ShowHelpWindow(61);
  EXPECT_EQ(QApplication::focusWidget(), page);
  CloseHelpWindow();
  EXPECT_TRUE(QTest::qWaitFor([&] { return help.isNull(); }));
}
