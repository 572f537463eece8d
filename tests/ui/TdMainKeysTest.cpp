// The main window driven by keys as a user drives it: F4 adds, Del deletes, Ctrl+Z
// brings back, Ctrl+F finds; what is left is on disk at the next start.
#include "core/TdAppTestSupport.h"

#include "FakeMainDialogs.h"
#include "controls/Menus.h"
#include "core/BTodo.h"
#include "core/TdApp.h"
#include "support/FakeDesktop.h"
#include "treeview/LazyStringTree.h"
#include "ui/TdFindDlg.h"
#include "ui/TdMain.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <optional>

TEST(MainWindowKeys, AddDeleteUndoFindAndTheNextStart) {
  FakeDesktop desktop;
  DataFolderPin data;
  FakeMainDialogs dialogs;
  QStringList titles = {"Water the plants", "Pay the rent", "Call the bank"};
  dialogs.onEditTodo = [&](TTdTodo& task, bool isNew) {
    if (!isNew || titles.isEmpty()) return false;
    task.Title = titles.takeFirst();
    return true;
  };
  {
    TTodoAppHandler handler;
    TTdAppOptions o = handler.GetOptions();
    o.ConfirmDelete = false;
    o.ConfirmUndoDelete = false;
    o.ConfirmExit = false;
    handler.PutOptions(o);
    TTodoMainForm form(handler, &dialogs);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TLazyStringTree& tree = form.TaskTree();
    tree.setFocus();

    for (int i = 0; i < 3; ++i) QTest::keyClick(&tree, Qt::Key_F4);
    ASSERT_EQ(handler.TodoHandler().TaskCount(), 3);
    EXPECT_EQ(form.TaskOf(tree.FocusedNode())->Title, QStringLiteral("Call the bank")) << "the newest is focused";

    QTest::keyClick(&tree, Qt::Key_Delete);
    EXPECT_EQ(handler.TodoHandler().TaskCount(), 2);
    EXPECT_EQ(form.DeletedCount(), 1);
    QTest::keyClick(&tree, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(handler.TodoHandler().TaskCount(), 3);

    QTest::keyClick(&tree, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(form.FindDialog()->isVisible());
    QTest::keyClicks(form.FindDialog()->FindEdit(), QStringLiteral("rent"));
    QTest::keyClick(form.FindDialog()->FindEdit(), Qt::Key_Return);
    EXPECT_EQ(form.TaskOf(tree.FocusedNode())->Title, QStringLiteral("Pay the rent"));
    form.FindDialog()->close();

    EXPECT_TRUE(form.close());
  }
  TTodoAppHandler again;
  QStringList stored;
  for (const auto& task : again.TodoHandler().Todos()) stored << task->Title;
  EXPECT_EQ(stored, (QStringList{"Water the plants", "Pay the rent", "Call the bank"}));
  EXPECT_EQ(dialogs.log, (QStringList{"edit-todo:new", "edit-todo:new", "edit-todo:new"}));
}

namespace {

// Records where the list's menu opens instead of showing it.
class PopupPlace : public MenuTracker {
public:
  void Track(QMenu&, const QPoint& at) override { shownAt = at; }
  std::optional<QPoint> shownAt;

private:
  MenuTrackerScope scope_{*this};
};

}  // namespace

TEST(MainWindowKeys, TheMenuKeyOpensTheListMenuAtTheFocusedTask) {
  FakeDesktop desktop;
  DataFolderPin data;
  FakeMainDialogs dialogs;
  TTodoAppHandler handler;
  for (const char* title : {"Water the plants", "Pay the rent", "Call the bank"})
    handler.TodoHandler().AddTodo()->Title = QString::fromLatin1(title);
  // The key reaches the list as a key, and the desktop sends it as a context menu of
  // its own at the middle of the list as well.
  const std::function<void(TLazyStringTree&)> presses[] = {
      [](TLazyStringTree& tree) { QTest::keyClick(&tree, Qt::Key_Menu); },
      [](TLazyStringTree& tree) {
        const QPoint middle = tree.rect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, middle, tree.mapToGlobal(middle));
        QApplication::sendEvent(&tree, &menu);
      }};
  for (const auto& press : presses) {
    TTodoMainForm form(handler, &dialogs);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TLazyStringTree& tree = form.TaskTree();
    tree.setFocus();
    QTest::keyClick(&tree, Qt::Key_End);
    PLazyNode focused = tree.FocusedNode();
    ASSERT_NE(focused, nullptr);

    PopupPlace place;
    press(tree);
    ASSERT_TRUE(place.shownAt.has_value());
    // Wherever the mouse pointer is: the keyboard's menu belongs to the row it acts on.
    const QRect row = tree.GetDisplayRect(focused, -1, false);
    const QRect rowOnScreen(tree.viewport()->mapToGlobal(row.topLeft()), row.size());
    EXPECT_TRUE(rowOnScreen.contains(*place.shownAt))
        << place.shownAt->x() << "," << place.shownAt->y() << " outside the row at " << rowOnScreen.y();
  }
}
