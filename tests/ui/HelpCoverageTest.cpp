// The help answers the user's question: for every window and every page with a help
// context, the section that context opens names each control the user sees there (its
// caption as the window shows it). The windows are the real ones, so a control added or
// renamed without its help fails here.
#include "PrintWizardFixture.h"
#include "SettingsTestSupport.h"
#include "TaskImagesForTests.h"
#include "core/TdAppTestSupport.h"

#include "controls/clnbk.h"
#include "core/BTodo.h"
#include "core/TdApp.h"
#include "report/TdPrnWiz.h"
#include "report/engine/RP_Printer.h"
#include "report/engine/RP_PrinterPdfFile.h"
#include "support/ContextPins.h"
#include "support/FakeDesktop.h"
#include "treeview/LazyStringTree.h"
#include "ui/TdArch.h"
#include "ui/TdCommon.h"
#include "ui/TdEdFilt.h"
#include "ui/TdEdSort.h"
#include "ui/TdEdTodo.h"
#include "ui/TdHelpContexts.h"
#include "ui/TdLookupEditor.h"
#include "ui/TdMain.h"
#include "ui/TdOptDlg.h"
#include "ui/TdProgramDialogs.h"
#include "ui/TdRemDlg.h"
#include "ui/TdTaskTree.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The part of the help a context opens: the page, or from its anchor to the next
// section of the same rank.
QString HelpHtml(int context) {
  const QUrl url(HelpTopicUrl(context));
  QFile file(QLatin1Char(':') + url.path());
  if (!file.open(QIODevice::ReadOnly)) return {};
  QString html = QString::fromUtf8(file.readAll());
  if (url.hasFragment()) {
    const qsizetype start = html.indexOf(QStringLiteral("id=\"") + url.fragment() + QLatin1Char('"'));
    if (start < 0) return {};
    const qsizetype open = html.lastIndexOf(QLatin1Char('<'), start);
    const QString tag = html.mid(open + 1, 2);  // "h2"
    const qsizetype end = html.indexOf(QLatin1Char('<') + tag, start);
    html = html.mid(open, end < 0 ? -1 : end - open);
  }
  return html;
}

// The same as plain text.
QString HelpText(int context) { return QTextDocumentFragment::fromHtml(HelpHtml(context)).toPlainText(); }

// The line of a context's help that tells of a setting: within the part under the
// heading `group` where the help has one, the line that names `caption` before its
// first ": ", alone or among names joined by ", " and " and ". Empty when there is none.
QString SettingLine(int context, const QString& group, const QString& caption) {
  QString html = HelpHtml(context);
  const qsizetype heading = group.isEmpty() ? -1 : html.indexOf(QStringLiteral("<h3>") + group.toHtmlEscaped());
  if (heading >= 0) {
    const qsizetype next = html.indexOf(QStringLiteral("<h3>"), heading + 4);
    html = html.mid(heading, next < 0 ? -1 : next - heading);
  }
  static const QRegularExpression joins(QStringLiteral(", | and "));
  for (QString line : QTextDocumentFragment::fromHtml(html).toPlainText().split(QLatin1Char('\n'))) {
    line = line.trimmed();
    const qsizetype colon = line.indexOf(QStringLiteral(": "));
    const QString names = line.left(colon);
    if (colon > 0 && (names == caption || names.split(joins).contains(caption))) return line;
  }
  return {};
}

// A caption as the user reads it: without its mnemonic marks.
QString Readable(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text.simplified();
}

// Captions that are values, not names of controls: numbers, dashes, empty.
bool IsValue(const QString& text) {
  static const QRegularExpression value(QStringLiteral("^[-0-9 .,:;()%<>/]*$"));
  return value.match(text).hasMatch();
}

// The captions of the controls under `root` that are shown with it, leaving out those
// under any of `skip` (the notebook's pages, told apart) and the labels named in
// `values` (those that show data).
QStringList Captions(const QWidget& root, const QList<const QWidget*>& skip = {},
                     const QStringList& values = {}) {
  QStringList captions;
  for (const QWidget* w : root.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&root) || values.contains(w->objectName())) continue;
    bool skipped = false;
    for (const QWidget* s : skip) skipped = skipped || s == w || s->isAncestorOf(w);
    if (skipped) continue;
    QString text;
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
    else if (auto* group = qobject_cast<const QGroupBox*>(w)) text = group->title();
    else if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
    text = Readable(text);
    if (!IsValue(text) && !captions.contains(text)) captions << text;
  }
  return captions;
}

// The help context the dialog's Help button asks for, as the user would press it.
int ContextOfHelpButton(const QWidget& dialog) {
  int asked = -1;
  const HelpPin help([&](int context) { asked = context; });
  for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
    if (Readable(button->text()) == QStringLiteral("Help") && button->isVisibleTo(&dialog)) {
      button->click();
      break;
    }
  }
  return asked;
}

// Every caption of the dialog is named in the help: each notebook page's in the context
// its Help button opens on that page, the rest in the dialog's own context.
void ExpectEveryCaptionNamed(const QWidget& dialog, int dialogContext, const QStringList& values = {}) {
  SCOPED_TRACE(dialog.windowTitle().toStdString());
  QList<const QWidget*> pages;
  for (TClNotebook* notebook : dialog.findChildren<TClNotebook*>()) {
    for (int i = 0; i < notebook->CountPages(); ++i) {
      const TClTabPage* page = notebook->PageAt(i);
      pages << page;
      if (!page->PageVisible()) continue;
      SCOPED_TRACE(page->Caption().toStdString());
      notebook->SetPageIndex(i);
      ASSERT_EQ(notebook->PageIndex(), i);
      const int context = ContextOfHelpButton(dialog);
      EXPECT_NE(context, dialogContext) << "the page has no help of its own";
      const QString help = HelpText(context);
      ASSERT_FALSE(help.isEmpty()) << "no help for context " << context;
      EXPECT_TRUE(help.contains(page->Caption())) << "the page's own name";
      for (const QString& caption : Captions(*page, {}, values)) {
        EXPECT_TRUE(help.contains(caption)) << "context " << context << " does not name \""
                                            << caption.toStdString() << "\"";
      }
    }
  }
  if (pages.isEmpty()) {
    EXPECT_EQ(ContextOfHelpButton(dialog), dialogContext);
  }
  const QString help = HelpText(dialogContext);
  ASSERT_FALSE(help.isEmpty()) << "no help for context " << dialogContext;
  for (const QString& caption : Captions(dialog, pages, values)) {
    EXPECT_TRUE(help.contains(caption)) << "context " << dialogContext << " does not name \""
                                        << caption.toStdString() << "\"";
  }
}

class HelpCoverageTest : public ::testing::Test {
protected:
  ClockPin clock{DateTime::EncodeDateTime(2024, 3, 10, 12, 0)};
  FakeDesktop desktop;
  FakeVoicePin voice;
  FormatPin formats;
  DataFolderPin data;
  std::unique_ptr<TLTImageList> images = MakeTestTaskImages();
};

}  // namespace

TEST_F(HelpCoverageTest, TheTaskEditorInEveryMode) {
  SettingsStores stores;
  TTdAppOptions options = DefaultOptions();
  TTdTodo task;
  task.Title = QStringLiteral("Pay rent");
  task.ReminderType = 7;
  task.SetReminderActivated(true);
  task.SetReminderGiven(true);
  const TEditTodoSources sources{stores.categories, stores.resources, stores.types, options, *images};
  // Values of the task, not names: the information group's lines.
  const QStringList values = {"lblCreated", "lblCompleted", "lblRecurring", "lblReminderState"};
  for (const auto& [isNew, editable] : {std::pair{true, true}, {false, true}, {false, false}}) {
    TEditTodoDialog dialog(task, sources, isNew, editable);
    dialog.show();
    ExpectEveryCaptionNamed(dialog, 12, values);
  }
}

TEST_F(HelpCoverageTest, TheOptionsOnEveryPage) {
  SettingsStores stores;
  TTdAppOptions options = DefaultOptions();
  TOptionDialogSources sources{stores.categories, stores.resources, stores.todos,
                               stores.types,      stores.smallImages, stores.taskImages};
  TTdOptionDialog dialog(options, sources);
  dialog.show();
  ExpectEveryCaptionNamed(dialog, kOptionDialogHelpContext, {"DefaultFolderLabel"});
}

// Every box of the options that stands for a setting has its line in the help, and the
// line gives the default the program starts with: the box as the dialog shows it with
// every setting at its default.
TEST_F(HelpCoverageTest, TheOptionsHelpGivesEachSettingsDefault) {
  SettingsStores stores;
  TTdAppOptions options = DefaultOptions();
  TOptionDialogSources sources{stores.categories, stores.resources, stores.todos,
                               stores.types,      stores.smallImages, stores.taskImages};
  TTdOptionDialog dialog(options, sources);
  dialog.show();
  auto* notebook = dialog.findChild<TClNotebook*>();
  ASSERT_NE(notebook, nullptr);
  int boxes = 0;
  for (int i = 0; i < notebook->CountPages(); ++i) {
    const TClTabPage* page = notebook->PageAt(i);
    SCOPED_TRACE(page->Caption().toStdString());
    notebook->SetPageIndex(i);
    const int context = ContextOfHelpButton(dialog);
    for (const QCheckBox* box : page->findChildren<QCheckBox*>()) {
      // The boxes without a setting stand for fields that are always in use.
      if (box->objectName().isEmpty() || !box->isVisibleTo(page)) continue;
      const auto* group = qobject_cast<const QGroupBox*>(box->parentWidget());
      const QString groupTitle = group != nullptr ? Readable(group->title()) : QString();
      const QString caption = Readable(box->text());
      const QString line = SettingLine(context, groupTitle, caption);
      SCOPED_TRACE(box->objectName().toStdString());
      ++boxes;
      if (line.isEmpty()) {
        ADD_FAILURE() << "no line for \"" << caption.toStdString() << "\" under \"" << groupTitle.toStdString() << '"';
        continue;
      }
      const QString said = box->isChecked() ? QStringLiteral("On by default") : QStringLiteral("Off by default");
      EXPECT_TRUE(line.contains(said)) << "\"" << line.toStdString() << "\" should say " << said.toStdString();
    }
  }
  EXPECT_GT(boxes, 40) << "the dialog's setting boxes were not found";
}

TEST_F(HelpCoverageTest, TheFilterAndTheSort) {
  SettingsStores stores;
  TTdAppOptions options = DefaultOptions();
  {
    TTdEditFilterDialog dialog(options, stores.categories, stores.resources, stores.todos, stores.types);
    dialog.show();
    ExpectEveryCaptionNamed(dialog, kFilterDialogHelpContext);
  }
  {
    TTdEditSortDialog dialog(options);
    dialog.show();
    ExpectEveryCaptionNamed(dialog, kSortDialogHelpContext);
  }
}

TEST_F(HelpCoverageTest, TheListEditorsAndTheArchive) {
  TTodoAppHandler app;
  using LookupEditor::TLookupKind;
  for (TLookupKind kind : {TLookupKind::Category, TLookupKind::Resource, TLookupKind::Type}) {
    TLookupEditorDialog dialog(kind, app, images.get(), {});
    dialog.show();
    ExpectEveryCaptionNamed(dialog, LookupEditor::kHelpContext);
  }
  TViewArchiveDialog archive(data.File("archive.tbl"), app, *images);
  archive.show();
  // "Archived Tasks (0)": the count is a value.
  const QString help = HelpText(kArchiveHelpContext);
  EXPECT_TRUE(help.contains(QStringLiteral("Archived Tasks (n)")));
  ExpectEveryCaptionNamed(archive, kArchiveHelpContext, {"lblArchive"});
}

TEST_F(HelpCoverageTest, TheReminderWindow) {
  TTdTodoHandler store(data.File("todo.tbl"));
  TTdTodo& task = *store.Todos().Add();
  task.Title = QStringLiteral("Call the dentist");
  TReminderDialog dialog(store, task, 60);
  dialog.show();
  ExpectEveryCaptionNamed(dialog, kReminderHelpContext, {"TitleLabel"});
}

TEST_F(HelpCoverageTest, TheMainWindowAndThePrintWizard) {
  TProgramDialogs dialogs{CommonModule()};
  TTodoAppHandler handler;
  TTodoMainForm form(handler, &dialogs);

  const QString help = HelpText(kHelpMainWindow);
  for (const QAction* action : form.findChildren<QAction*>()) {
    const QString caption = Readable(action->text());
    if (action->objectName().isEmpty() || caption.isEmpty()) continue;
    EXPECT_TRUE(help.contains(caption)) << "the main window's help does not name \"" << caption.toStdString() << "\"";
  }
  // The filter switch under both of its names.
  EXPECT_TRUE(help.contains(QStringLiteral("Filter is ON")));
  EXPECT_TRUE(help.contains(QStringLiteral("Filter is OFF")));

  // The "PDF file" printer with a paper, so that every page can be opened.
  rpSetPrinterBackend(nullptr);
  TTdAppOptions o = handler.GetOptions();
  o.PrinterName = QStringLiteral("PDF file");
  o.PaperName = QStringLiteral("A4");
  o.BinName = rpPrinter().BinNames.value(0).trimmed();
  FormTasks tasks(form);
  TPrintWizardDialog wizard(o, handler, tasks, CommonModule().TaskTreeImages());
  wizard.show();
  // The font samples read as the font's name and size.
  ExpectEveryCaptionNamed(wizard, 14, {"pnlHeaderFont", "pnlNormalFont", "pnlNotesFont", "lblMessage"});
}
