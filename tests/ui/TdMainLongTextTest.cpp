// Tasks with texts of millions of characters on one line (a log file pasted into a task):
// the main window starts on them, shows what it can of them without laying all of them
// out, lets nothing in the notes pane change them, and saves them again whole.
#include "core/TdAppTestSupport.h"

#include "core/BTodo.h"
#include "core/TdApp.h"
#include "support/FakeDesktop.h"
#include "treeview/LazyStringTree.h"
#include "ui/NotesPaneText.h"
#include "ui/TdMain.h"
#include "ui/TdTaskTree.h"

#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>

namespace {

constexpr qsizetype kNotesLength = 100'000'000;
constexpr qsizetype kTitleLength = 10'000'000;

// Words of seven letters, each word's letter the next of the alphabet, with no line break
// anywhere: a piece lost, doubled or moved shows. One period of it, 26 words.
QString Period(char16_t first) {
  QString period;
  for (int word = 0; word < 26; ++word)
    period += QString(7, QChar(static_cast<char16_t>(first + word))) + QLatin1Char(' ');
  return period;
}

QString LongText(qsizetype length, char16_t first) {
  const QString period = Period(first);
  QString text(length, Qt::Uninitialized);
  for (qsizetype at = 0; at < length; at += period.size())
    std::copy_n(period.constData(), std::min(period.size(), length - at), text.data() + at);
  return text;
}

// Compared period by period, so the test holds no second copy of a long text.
bool IsLongText(const QString& text, qsizetype length, char16_t first) {
  if (text.size() != length) return false;
  const QString period = Period(first);
  for (qsizetype at = 0; at < length; at += period.size()) {
    const qsizetype n = std::min(period.size(), length - at);
    if (QStringView(text).mid(at, n) != QStringView(period).left(n)) return false;
  }
  return true;
}

class LongTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    QDir().mkpath(data.Folder());
    TTdTodoHandler store(data.File(QStringLiteral("todo.tbl")));
    TTdTodo* notes = store.AddTodo();
    notes->ID = ++store.LastId;
    notes->Title = QStringLiteral("Server log");
    notes->Notes = LongText(kNotesLength, u'a');
    TTdTodo* title = store.AddTodo();
    title->ID = ++store.LastId;
    title->Title = LongText(kTitleLength, u'A');
    title->Notes = QStringLiteral("short");
    store.SetModified(true);
    store.Save();
  }

  FakeDesktop desktop;
  DataFolderPin data;
};

TTdTodo* TaskWithId(TTdTodoHandler& store, int id) {
  for (int i = 0; i < store.TaskCount(); ++i)
    if (store.GetTodo(i)->ID == id) return store.GetTodo(i);
  return nullptr;
}

}  // namespace

TEST_F(LongTextTest, TheWindowStartsOnHugeTextsShowsThemInPartAndSavesThemWhole) {
  auto handler = std::make_unique<TTodoAppHandler>();
  auto form = std::make_unique<TTodoMainForm>(*handler);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  TTdTodo* notesTask = TaskWithId(handler->TodoHandler(), 1);
  TTdTodo* titleTask = TaskWithId(handler->TodoHandler(), 2);
  ASSERT_TRUE(notesTask && titleTask);
  // The tree paints the long title in its row, shortened to the column.
  (void)form->grab();

  QPlainTextEdit& pane = *form->Notes();
  form->TaskTree().SetFocusedNode(form->TaskView().NodeOf(notesTask));
  ASSERT_EQ(form->TaskView().MemoTask, notesTask);
  // The pane holds the beginning and a line that says there is more, not the whole text.
  const QString shown = pane.toPlainText();
  EXPECT_LE(pane.document()->characterCount(), kNotesPreviewLength + 300);
  EXPECT_TRUE(shown.startsWith(notesTask->Notes.left(kNotesPreviewLength)));
  EXPECT_TRUE(shown.contains(QString::number(kNotesLength))) << "says how long the notes are";
  EXPECT_TRUE(pane.isReadOnly());

  // Typing into the pane cannot change what it shows only in part.
  pane.setFocus();
  QTest::keyClicks(&pane, QStringLiteral("xy"));
  QTest::keyClick(&pane, Qt::Key_Backspace);
  EXPECT_TRUE(IsLongText(notesTask->Notes, kNotesLength, u'a'));
  EXPECT_FALSE(handler->TodoHandler().Modified());

  // Short notes are shown whole and can be edited again.
  form->TaskTree().SetFocusedNode(form->TaskView().NodeOf(titleTask));
  EXPECT_EQ(pane.toPlainText(), QStringLiteral("short"));
  EXPECT_FALSE(pane.isReadOnly());
  (void)form->grab();

  // Saved again (something else changed), both come back whole.
  handler->TodoHandler().AddTodo()->Title = QStringLiteral("Rotate the logs");
  handler->TodoHandler().SetModified(true);
  ASSERT_TRUE(form->close());
  form.reset();
  handler.reset();

  TTdTodoHandler saved(data.File(QStringLiteral("todo.tbl")));
  saved.Load();
  ASSERT_EQ(saved.TaskCount(), 3);
  EXPECT_TRUE(IsLongText(TaskWithId(saved, 1)->Notes, kNotesLength, u'a'));
  EXPECT_TRUE(IsLongText(TaskWithId(saved, 2)->Title, kTitleLength, u'A'));
  EXPECT_EQ(TaskWithId(saved, 2)->Notes, QStringLiteral("short"));
}
