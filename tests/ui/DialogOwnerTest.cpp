// With "Always on top" the main window stays above every window that does not belong to
// it: message boxes, the folder picker and the help window must come up in front of it,
// not behind it where the user cannot see them.
#include "controls/FolderDialog.h"
#include "platform/DialogOwner.h"
#include "support/FakeDesktop.h"
#include "ui/TdHelpWindow.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class AlwaysOnTop : public ::testing::Test {
protected:
  void SetUp() override {
    main.setWindowTitle(QStringLiteral("Velmora"));
    main.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    main.resize(705, 595);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  }

  // Runs `open`, which shows a modal dialog; `look` sees the dialog while it is up and
  // closes it.
  static void WhileOpen(const std::function<void()>& open, const std::function<void(QDialog&)>& look) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      seen = true;
      look(*dialog);
      dialog->reject();
    });
    open();
    EXPECT_TRUE(seen);
  }

  QWidget main;
};

struct NoFolderEvents : FolderDialogEvents {
  void Initialized(FolderDialogWindow&) override {}
  void SelectionChanged(const QString&) override {}
  void Closed() override {}
};

TEST_F(AlwaysOnTop, AMessageBoxWithoutOwnerBelongsToTheActiveWindow) {
  SessionDesktopScope session;
  WhileOpen([] { Desktop().MessageBox(QStringLiteral("Message"), QStringLiteral("Quit Velmora?"), Msg::Question,
                                      Msg::Yes | Msg::No | Msg::Cancel); },
            [&](QDialog& box) { EXPECT_EQ(box.parentWidget(), &main); });
}

TEST_F(AlwaysOnTop, TheFolderPickerWithoutOwnerBelongsToTheActiveWindow) {
  NoFolderEvents events;
  FolderDialogRequest request;
  request.title = QStringLiteral("Select a backup folder");
  WhileOpen([&] { FolderDialogs().Run(request, events); },
            [&](QDialog& picker) { EXPECT_EQ(picker.window()->parentWidget(), &main); });
}

TEST_F(AlwaysOnTop, TheHelpOnItsOwnStaysOnTopToo) {
  ShowHelpWindow(1);
  QPointer<TTdHelpWindow> help = HelpWindowShown();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->parentWidget(), nullptr);
  EXPECT_TRUE(help->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(help->isVisible());
  CloseHelpWindow();
  EXPECT_TRUE(QTest::qWaitFor([&] { return help.isNull(); }));
}

TEST_F(AlwaysOnTop, AnOwnerlessDialogStaysOnTopWhileAWindowDoes) {
  QDialog alone;
  KeepAboveWindowsOnTop(alone);
  EXPECT_TRUE(alone.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  main.setWindowFlag(Qt::WindowStaysOnTopHint, false);
  main.show();
  QDialog later;
  KeepAboveWindowsOnTop(later);
  EXPECT_FALSE(later.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

}  // namespace
