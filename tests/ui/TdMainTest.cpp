// The main window's start, close query and destroy around the application handler.
#include "core/TdAppTestSupport.h"

#include "core/BTodo.h"
#include "core/TdApp.h"
#include "support/FakeDesktop.h"
#include "ui/TdMain.h"

#include <QFileInfo>

namespace {

class MainFormTest : public ::testing::Test {
protected:
  static void ModifyTasks(TTodoMainForm& form) {
    form.AppHandler().TodoHandler().AddTodo()->Title = QStringLiteral("Plant the roses");
    form.AppHandler().TodoHandler().SetModified(true);
  }

  FakeDesktop desktop;  // a 1024 x 768 screen
  DataFolderPin data;
};

// A start as the program makes it: the handler first, then the window it is given.
struct Started {
  Started() : handler(std::make_unique<TTodoAppHandler>()), form(std::make_unique<TTodoMainForm>(*handler)) {}
  std::unique_ptr<TTodoAppHandler> handler;
  std::unique_ptr<TTodoMainForm> form;
};

struct BoundsCase {
  const char* name;
  const char* settings;
  QRect expected;
};

class MainFormBoundsTest : public MainFormTest, public ::testing::WithParamInterface<BoundsCase> {};

}  // namespace

TEST_P(MainFormBoundsTest, StartsWithTheStoredBounds) {
  data.WriteSettings(QString::fromLatin1(GetParam().settings));
  Started start;
  const TTodoMainForm& form = *start.form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Velmora"));
  EXPECT_EQ(QRect(form.x(), form.y(), form.width(), form.height()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, MainFormBoundsTest,
    ::testing::Values(
        // No settings: nine tenths of the screen, centred.
        BoundsCase{"Default", "", QRect(51, 38, 921, 691)},
        BoundsCase{"Stored", "[General]\nLeft=30\nTop=40\nWidth=700\nHeight=500\n", QRect(30, 40, 700, 500)},
        BoundsCase{"LeftMinusOneCentres", "[General]\nLeft=-1\nTop=40\nWidth=700\nHeight=500\n",
                   QRect(162, 134, 700, 500)},
        BoundsCase{"TopMinusOneCentres", "[General]\nLeft=30\nTop=-1\nWidth=700\nHeight=500\n",
                   QRect(162, 134, 700, 500)}),
    [](const auto& info) { return std::string(info.param.name); });

// With no ConfirmExit setting, close() saves and returns true in one step. The status text set
// beforehand must survive the close query. All four tables and the settings file must exist on
// disk afterwards.
TEST_F(MainFormTest, TheCloseQuerySavesEverythingAndKeepsTheStatusText) {
  Started start;
  TTodoMainForm& form = *start.form;
  ModifyTasks(form);
  form.SetStatusText(QStringLiteral("1 task"));
  // Moving to 70,80 gives a position that differs from the centred default of 51,38. The stored
  // Left and Top can therefore only match if the close query wrote the window's current position.
  form.move(70, 80);

  EXPECT_TRUE(form.close());
  EXPECT_FALSE(form.AppHandler().TodoHandler().Modified());
  EXPECT_EQ(form.StatusText(), QStringLiteral("1 task"));
  // Each file name is streamed into the failure message, so a missing file names itself.
  for (const char* name : {"todo.tbl", "cat.tbl", "res.tbl", "type.tbl", "pendra.ini"})
    EXPECT_TRUE(QFileInfo(data.File(QString::fromLatin1(name))).isFile()) << name;
  // A separate options handler reads the settings file. The check therefore sees what reached the
  // disk, not what the running form holds in memory.
  TTdAppOptionsHandler saved(data.File(QStringLiteral("pendra.ini")));
  saved.ReadOptions();
  EXPECT_EQ(saved.Options().Left, 70);
  EXPECT_EQ(saved.Options().Top, 80);
  EXPECT_EQ(saved.Options().Width, form.width());
  EXPECT_EQ(saved.Options().Height, form.height());
  // Calls() filtered by the "message:" prefix returns every message box request. An empty list
  // means no box was shown at all.
  EXPECT_TRUE(desktop.Calls(QStringLiteral("message:")).isEmpty()) << "no question without ConfirmExit";
}

TEST_F(MainFormTest, WithConfirmExitOnlyYesCloses) {
  data.WriteSettings(QStringLiteral("[General]\nConfirmExit=1\n"));
  Started start;
  TTodoMainForm& form = *start.form;
  // The three answers run on one form in order. No and Cancel must leave it open, so the final Yes
  // still finds it there to close.
  for (const auto& [answer, closes] :
       {std::pair{Msg::No, false}, std::pair{Msg::Cancel, false}, std::pair{Msg::Yes, true}}) {
    // Each round modifies again because the previous round's close already saved and cleared the
    // flag. Clear() resets the recorded messages, so the size check counts only this round's
    // question.
    ModifyTasks(form);
    desktop.Clear();
    desktop.messageResult = answer;
    EXPECT_EQ(form.close(), closes) << answer;
    // The flag is false even after No or Cancel. The save runs before the question, so a refused
    // close has still written the data.
    EXPECT_FALSE(form.AppHandler().TodoHandler().Modified()) << "saved before asking";
    ASSERT_EQ(desktop.Messages().size(), 1u);
    EXPECT_EQ(desktop.Messages()[0].caption, QStringLiteral("Message"));
    EXPECT_EQ(desktop.Messages()[0].text, QStringLiteral("Quit Velmora?"));
    EXPECT_EQ(desktop.Messages()[0].icon, Msg::Question);
    EXPECT_EQ(desktop.Messages()[0].buttons, Msg::Yes | Msg::No | Msg::Cancel);
  }
}

// Closing anyway would lose what the save could not write.
TEST_F(MainFormTest, AFailedSaveIsShownAndTheWindowStaysOpen) {
  Started start;
  TTodoMainForm& form = *start.form;
  ModifyTasks(form);
  // A directory created at the task table's path makes its write fail. The save reports one error
  // box, keeps the modified flag, and close() returns false.
  ASSERT_TRUE(QDir().mkpath(data.File(QStringLiteral("todo.tbl"))));

  EXPECT_FALSE(form.close());
  ASSERT_EQ(desktop.Messages().size(), 1u);
  EXPECT_EQ(desktop.Messages()[0].caption, QStringLiteral("Application Error"));
  EXPECT_TRUE(form.AppHandler().TodoHandler().Modified());

  // With the directory gone, the same form closes. The failed attempt left it fully usable.
  ASSERT_TRUE(QDir(data.File(QStringLiteral("todo.tbl"))).removeRecursively());
  EXPECT_TRUE(form.close());
}

TEST_F(MainFormTest, TheLastSaveWritesTheTasksAndTheBoundsOfTheGoneWindow) {
  // CreateAppHandler returns null when the start fails (see the damaged-file test below), so the
  // pointer is checked before use.
  std::unique_ptr<TTodoAppHandler> handler = CreateAppHandler();
  ASSERT_NE(handler, nullptr);
  auto form = std::make_unique<TTodoMainForm>(*handler);
  ModifyTasks(*form);
  form->setGeometry(60, 70, 500, 400);
  // The bounds are read back from the form before reset. After reset the form no longer exists,
  // and the expectation must equal what the form itself reported, not the values passed to
  // setGeometry.
  const QRect bounds(form->x(), form->y(), form->width(), form->height());
  // The form is destroyed before FinalSave. The bounds found in the settings file afterwards can
  // only have come from the form's destruction.
  form.reset();
  EXPECT_TRUE(handler->FinalSave());
  handler.reset();

  // A fresh table handler loads the file, so only what reached the disk counts.
  TTdTodoHandler saved(data.File(QStringLiteral("todo.tbl")));
  saved.Load();
  ASSERT_EQ(saved.TaskCount(), 1);
  EXPECT_EQ(saved.GetTodo(0)->Title, QStringLiteral("Plant the roses"));
  TTdAppOptionsHandler settings(data.File(QStringLiteral("pendra.ini")));
  settings.ReadOptions();
  EXPECT_EQ(QRect(settings.Options().Left, settings.Options().Top, settings.Options().Width,
                  settings.Options().Height),
            bounds);
}

TEST_F(MainFormTest, AFailedLastSaveIsReportedAndTold) {
  auto handler = CreateAppHandler();
  ASSERT_NE(handler, nullptr);
  handler->TodoHandler().AddTodo()->Title = QStringLiteral("Plant the roses");
  handler->TodoHandler().SetModified(true);
  ASSERT_TRUE(QDir().mkpath(data.File(QStringLiteral("todo.tbl"))));
  // The task table path is a directory here too, so FinalSave returns false and shows one error
  // box.
  EXPECT_FALSE(handler->FinalSave());
  ASSERT_EQ(desktop.Messages().size(), 1u);
  EXPECT_EQ(desktop.Messages()[0].caption, QStringLiteral("Application Error"));
  handler.reset();
  // Destroying the handler after the failed FinalSave adds no second box. The count is still 1.
  EXPECT_EQ(desktop.Messages().size(), 1u) << "the handler does not save a second time";
}

TEST(WindowPositions, WaylandKeepsThemToItself) {
  // Only these four platform names are checked: both wayland names report false, xcb and offscreen
  // report true.
  for (const auto& [platform, reports] : {std::pair{"xcb", true}, std::pair{"offscreen", true},
                                          std::pair{"wayland", false}, std::pair{"wayland-egl", false}})
    EXPECT_EQ(PlatformReportsWindowPositions(QString::fromLatin1(platform)), reports) << platform;
}

TEST_F(MainFormTest, ADamagedTaskFileStopsTheStartWithItsMessage) {
  // The four bytes written here make the task table unreadable, so the start must stop.
  data.Write(QStringLiteral("todo.tbl"), QByteArray("\x07\0\0\0", 4));
  // Snapshot captures the data folder's contents before the start. The comparison at the end
  // proves the failed start created or changed no file.
  const auto before = data.Snapshot();

  EXPECT_EQ(CreateAppHandler(), nullptr);
  ASSERT_EQ(desktop.Messages().size(), 1u);
  EXPECT_EQ(desktop.Messages()[0].caption, QStringLiteral("Application Error"));
  // The message must begin with the fixed text, the full table path and a blank line. Whatever
  // follows is not checked; the whole text is printed on failure.
  EXPECT_TRUE(desktop.Messages()[0].text.startsWith(QStringLiteral("Wrong version in Todo-file ") +
                                                   data.File(QStringLiteral("todo.tbl")) + QStringLiteral("\n\n")))
      << desktop.Messages()[0].text.toStdString();
  EXPECT_EQ(data.Snapshot(), before) << "nothing written";
}

// The question about the safety copy said everything: declined, no error box follows.
TEST_F(MainFormTest, DecliningADamagedTableSafetyCopyEndsTheStartWithoutAnErrorBox) {
  data.Write(QStringLiteral("todo.tbl"), QByteArray());
  data.Write(QStringLiteral("todo.~tbl"), QByteArray("\x01\0\0\0", 4) + QByteArray(108, '\0'));
  // No is the answer to the one question that the damaged empty table and its safety copy lead to.
  // With that answer, CreateAppHandler returns null, and only the question's "Message" box
  // appears, never an "Application Error" box.
  desktop.messageResult = Msg::No;

  EXPECT_EQ(CreateAppHandler(), nullptr);
  ASSERT_EQ(desktop.Messages().size(), 1u);
  EXPECT_EQ(desktop.Messages()[0].caption, QStringLiteral("Message"));
}
