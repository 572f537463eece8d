// The main window and the notification area: with the tray in use a close hides the
// window beside its icon and Restore brings it back; without a notification area the
// window behaves as with the tray options off.
#include "core/TdAppTestSupport.h"

#include "../controls/FakeTrayHost.h"
#include "FakeMainDialogs.h"
#include "controls/ActnPopupCtrl.h"
#include "controls/UtTrIcon.h"
#include "core/TdApp.h"
#include "support/FakeDesktop.h"
#include "ui/TdMain.h"

#include <QAction>
#include <QSignalSpy>
#include <QToolButton>

#include <functional>

namespace {

class MainTrayTest : public ::testing::Test {
protected:
  TTodoMainForm& Start(bool useTray) {
    handler = std::make_unique<TTodoAppHandler>();
    TTdAppOptions o = handler->GetOptions();
    o.UseSystemTray = useTray;
    o.ConfirmExit = false;
    o.ShowToolbar = true;
    o.ToolBarButtons.fill(0);
    o.ToolBarButtons[0] = tbAdd;
    o.ToolBarButtons[1] = tbExit;
    handler->PutOptions(o);
    form = std::make_unique<TTodoMainForm>(*handler, &dialogs);
    form->show();
    return *form;
  }

  FakeDesktop desktop;
  DataFolderPin data;
  FakeTrayHost tray;
  FakeMainDialogs dialogs;
  std::unique_ptr<TTodoAppHandler> handler;
  std::unique_ptr<TTodoMainForm> form;
};

}  // namespace

TEST_F(MainTrayTest, ClosingGoesToTheTrayAndRestoreComesBack) {
  TTodoMainForm& f = Start(true);
  ASSERT_NE(f.TrayIcon(), nullptr);
  EXPECT_EQ(f.TrayIcon()->Hint(), QStringLiteral("Velmora - manage your tasks"));
  EXPECT_EQ(f.TrayIcon()->PopupMenu(), static_cast<TPopupMenu*>(f.TrayPopupMenu()));

  EXPECT_FALSE(f.close());
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(tray.shown);
  f.Action("acRestoreFromTray")->trigger();
  EXPECT_TRUE(f.isVisible());
}

TEST_F(MainTrayTest, WithoutANotificationAreaTheWindowClosesAsUsual) {
  tray.available = false;
  TTodoMainForm& f = Start(true);
  EXPECT_EQ(f.TrayIcon(), nullptr);
  EXPECT_TRUE(f.close());
}

TEST_F(MainTrayTest, TheTrayOptionOffMeansNoIcon) {
  TTodoMainForm& f = Start(false);
  EXPECT_EQ(f.TrayIcon(), nullptr);
  EXPECT_FALSE(tray.shown);
  EXPECT_TRUE(f.close());
}

// Only the title bar's close goes to the tray; Exit, from the menu or the tool bar, is the
// program's own end: the close query saves and the window closes, which ends the run.
TEST_F(MainTrayTest, ExitEndsWithASaveWhileTheTitleBarsCloseGoesToTheTray) {
  struct Case {
    const char* how;
    std::function<void(TTodoMainForm&)> close;
    bool ends;
  };
  const Case cases[] = {
      {"the title bar's close", [](TTodoMainForm& f) { f.close(); }, false},
      {"File > Exit", [](TTodoMainForm& f) { f.Action("acFileExit")->trigger(); }, true},
      {"the tool bar's Exit", [](TTodoMainForm& f) { f.ToolButton(tbExit)->click(); }, true},
  };
  for (const Case& c : cases) {
    form.reset();
    TTodoMainForm& f = Start(true);
    ASSERT_NE(f.TrayIcon(), nullptr);
    ASSERT_NE(f.ToolButton(tbExit), nullptr);
    QSignalSpy closed(&f, &TTodoMainForm::closed);
    handler->TodoHandler().AddTodo()->Title = QStringLiteral("Water the plants");
    handler->TodoHandler().SetModified(true);

    c.close(f);
    EXPECT_FALSE(f.isVisible()) << c.how;
    EXPECT_EQ(closed.count(), c.ends ? 1 : 0) << c.how;
    EXPECT_EQ(handler->TodoHandler().Modified(), !c.ends) << c.how << ": saved only on the way out";
  }
}
