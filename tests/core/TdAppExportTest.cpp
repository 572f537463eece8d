// The export file, byte for byte.
#include "TdAppTestSupport.h"
#include "TodoTestSupport.h"

#include "core/BCat.h"
#include "core/BRes.h"
#include "core/TdApp.h"
#include "support/FakeDesktop.h"

#include <QFileInfo>

namespace {

// Sets every optional column switch to one value and stores the result through PutOptions. ID,
// Title, Status, Created and Completed have no switch, so with every switch off those five columns
// remain, as EverySwitchOff expects.
void SetSwitches(TTodoAppHandler& app, bool on) {
  TTdAppOptions o = app.GetOptions();
  o.UseCategory = o.UseResource = o.UseNotes = o.UsePriority = o.UseType = o.UsePercent = on;
  o.UseDTDue = o.UseDTReminder = o.UseFlagged = o.UseAssociation = on;
  app.PutOptions(o);
}

class ExportTest : public ::testing::Test {
protected:
  // The fixture holds three tasks: an open one with every field filled, a done one whose category
  // lies past the one category added, and a cancelled one left at its defaults except status and
  // dates.
  ExportTest() {
    // The open task's Category 1 and Resource 1 export as these two names, as the expected rows in
    // EverySwitchOn show.
    app.CategoryHandler().AddCategory()->Name = QStringLiteral("Work");
    app.ResourceHandler().AddResource()->Name = QStringLiteral("Anna");

    TTdTodo& open = *app.TodoHandler().AddTodo();
    open.ID = 7;
    open.Category = 1;
    open.Resource = 1;
    // The expected output keeps the inner quotes as they are, without doubling them, and writes
    // the non-ASCII letter as its UTF-8 bytes.
    open.Title = QString::fromUtf8("Say \"hi\" to Jürgen");
    open.Notes = QStringLiteral("line one\r\nline two");
    open.Priority = 3;
    open.Status = tsOpen;
    open.Type = 1;
    open.Percent = 40;
    // Dates are day counts with a fraction of a day. A quarter day is six hours, so 38000.25
    // exports as 14.01.2004 06:00, 38010.5 as 24.01.2004 12:00 and 38009.375 as 23.01.2004 09:00.
    open.Created = 38000.25;
    open.Due = 38010.5;
    open.Completed = 38011.75;  // an open task shows none
    open.SetReminderActivated(true);
    open.ReminderPath = QStringLiteral("/s/ding.wav");
    open.ReminderType = 4;
    open.ReminderDateTime = 38009.375;
    open.SetFlagged(true);
    open.Association = QStringLiteral("/home/anna/Brief.doc");

    TTdTodo& done = *app.TodoHandler().AddTodo();
    done.ID = 8;
    done.Category = 5;  // beyond the list
    done.Title = QStringLiteral("Done");
    done.Status = tsOK;
    done.Percent = 100;
    done.Created = 45000;
    // A whole number of days exports with no time part, as 15.03.2023. The cancelled task's
    // 45001.5 gives 16.03.2023 12:00.
    done.Completed = 45000;  // midnight: no time

    TTdTodo& cancelled = *app.TodoHandler().AddTodo();
    cancelled.ID = 9;
    cancelled.Title = QStringLiteral("Dropped");
    cancelled.Status = tsCancelled;
    cancelled.Created = 45000;
    cancelled.Completed = 45001.5;
  }

  // Creates the output folder first, because exporting into a missing folder raises an error (see
  // the last test). It returns the file's raw bytes so that comparisons are byte exact.
  QByteArray Export() {
    const QString file = data.Root() + QStringLiteral("/out/tasks.txt");
    QDir().mkpath(QFileInfo(file).path());
    app.ExportTasks(file);
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    return in.readAll();
  }

  // Members are built in declaration order, so the desktop, format and data pins exist before app
  // is constructed, and app is destroyed before them.
  FakeDesktop desktop;
  FormatPin format;
  DataFolderPin data;
  TTodoAppHandler app{nullptr};
};

}  // namespace

TEST_F(ExportTest, EverySwitchOn) {
  SetSwitches(app, true);
  // An unset Due or ReminderDateTime of zero prints as 30.12.1899. Values with no name print "--
  // unknown --". Category 5 gives "[no category]" while the cancelled task's category gives "--
  // unknown --". Every row, header included, ends with a semicolon and then CR LF.
  const QByteArray expected = QByteArray(
      "\"ID\";\"Category\";\"Resource\";\"Title\";\"Notes\";\"Priority\";\"Status\";\"Type\";\"Percent\";"
      "\"Created\";\"Due\";\"Completed\";\"ReminderActivated\";\"ReminderPath\";\"ReminderType\";"
      "\"ReminderDateTime\";\"Flagged\";\"Association\";\r\n"
      "\"7\";\"Work\";\"Anna\";\"Say \"hi\" to J\xC3\xBCrgen\";\"line one\r\nline two\";\"High\";\"Open\";\"Call\";"
      "\"40%\";\"14.01.2004 06:00\";\"24.01.2004 12:00\";\"\";\"1\";\"/s/ding.wav\";\"Beep & Speech\";"
      "\"23.01.2004 09:00\";\"1\";\"/home/anna/Brief.doc\";\r\n"
      "\"8\";\"[no category]\";\"-- unknown --\";\"Done\";\"\";\"-- unknown --\";\"OK\";\"-- unknown --\";"
      "\"100%\";\"15.03.2023\";\"30.12.1899\";\"15.03.2023\";\"0\";\"\";\"\";\"30.12.1899\";\"0\";\"\";\r\n"
      "\"9\";\"-- unknown --\";\"-- unknown --\";\"Dropped\";\"\";\"-- unknown --\";\"Cancelled\";\"-- unknown --\";"
      "\"0%\";\"15.03.2023\";\"30.12.1899\";\"16.03.2023 12:00\";\"0\";\"\";\"\";\"30.12.1899\";\"0\";\"\";\r\n");
  EXPECT_EQ(Export(), expected);
}

TEST_F(ExportTest, EverySwitchOff) {
  SetSwitches(app, false);
  const QByteArray expected = QByteArray(
      "\"ID\";\"Title\";\"Status\";\"Created\";\"Completed\";\r\n"
      "\"7\";\"Say \"hi\" to J\xC3\xBCrgen\";\"Open\";\"14.01.2004 06:00\";\"\";\r\n"
      "\"8\";\"Done\";\"OK\";\"15.03.2023\";\"15.03.2023\";\r\n"
      "\"9\";\"Dropped\";\"Cancelled\";\"15.03.2023\";\"16.03.2023 12:00\";\r\n");
  EXPECT_EQ(Export(), expected);
}

TEST_F(ExportTest, AnEmptyStoreGivesTheHeaderAlone) {
  SetSwitches(app, false);
  while (app.TodoHandler().TaskCount() > 0) app.TodoHandler().Todos().Remove(app.TodoHandler().GetTodo(0));
  // With every task removed, only the header row of the five fixed columns is written, still
  // closed by CR LF.
  EXPECT_EQ(Export(), QByteArray("\"ID\";\"Title\";\"Status\";\"Created\";\"Completed\";\r\n"));
}

// Notes typed in the program hold bare line feeds, older ones carriage returns: inside a
// field each stays a line break, written as the file's carriage return and line feed.
TEST_F(ExportTest, EveryLineBreakInsideAFieldIsWrittenAsTheFilesLineEnd) {
  // Only the notes column is switched on, and only the first task is kept, so the notes field is
  // the one place inside a row where line breaks can occur.
  SetSwitches(app, false);
  TTdAppOptions o = app.GetOptions();
  o.UseNotes = true;
  app.PutOptions(o);
  while (app.TodoHandler().TaskCount() > 1) app.TodoHandler().Todos().Remove(app.TodoHandler().GetTodo(1));
  struct Case {
    const char* notes;
    const char* written;
  };
  // Each case pairs stored notes with the exact bytes expected between the field's quotes. Lone
  // LF, lone CR and CR LF each become one CR LF; the last two cases check runs of breaks and a
  // break at the end.
  const Case cases[] = {
      {"a\nb", "a\r\nb"},
      {"a\r\nb", "a\r\nb"},
      {"a\rb", "a\r\nb"},
      {"a\n\nb\n", "a\r\n\r\nb\r\n"},
      {"a\r\n\nb\r", "a\r\n\r\nb\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notes);
    app.TodoHandler().GetTodo(0)->Notes = QString::fromLatin1(c.notes);
    const QByteArray file = Export();
    // The whole written field must appear quoted and followed by the separator, so a dropped or
    // doubled break fails here.
    EXPECT_TRUE(file.contains(QByteArray("\"") + c.written + "\";")) << file.toStdString();
    // Every LF in the file must be part of a CR LF pair, and the next check demands the same of
    // every CR, so no bare break survives.
    EXPECT_EQ(file.count('\n'), file.count("\r\n")) << "a bare line feed";
    EXPECT_EQ(file.count('\r'), file.count("\r\n")) << "a bare carriage return";
    EXPECT_TRUE(file.endsWith("\r\n"));
  }
}

TEST_F(ExportTest, AFileThatCannotBeCreatedRaisesNamingIt) {
  // The folder is left missing on purpose; unlike Export, this test does not create it.
  const QString file = data.Root() + QStringLiteral("/missing/tasks.txt");
  try {
    app.ExportTasks(file);
    FAIL() << "exported into a missing folder";
  } catch (const EWriteError& error) {
    // The raised error names the file, so the user can tell which path failed.
    EXPECT_TRUE(error.Message().contains(QStringLiteral("tasks.txt"))) << error.Message().toStdString();
  }
  // A failed export must not create the missing folder as a side effect.
  EXPECT_FALSE(QFileInfo::exists(data.Root() + QStringLiteral("/missing")));
}
