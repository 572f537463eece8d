// The category, resource and type editors: adding, renaming and deleting entries with
// everything that must follow a deletion.
#include "core/TdAppTestSupport.h"
#include "core/TodoTestSupport.h"

#include "TaskImagesForTests.h"
#include "core/BCat.h"
#include "core/BRes.h"
#include "core/BTodo.h"
#include "core/BType.h"
#include "core/TdApp.h"
#include "support/FakeDesktop.h"
#include "ui/TdEdCat.h"
#include "ui/TdEdRes.h"
#include "ui/TdEdType.h"
#include "ui/TdGlyphListBox.h"
#include "ui/TdLookupEditor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace LookupEditor;

namespace {

// Fixture with a fake desktop, a data folder holding an archive file, test task images and an app
// with three named categories, one resource and four tasks, so each test opens an editor on known
// ids.
class LookupEditorTest : public ::testing::Test {
protected:
  // Records each message box shown and hands back the answers queued in messageAnswers.
  FakeDesktop desktop;
  DataFolderPin data;
  FormatPin formats;
  // Tests tell images apart by comparing a picture's centre colour with TestImageColor of the
  // image index.
  std::unique_ptr<TLTImageList> images = MakeTestTaskImages();
  std::unique_ptr<TTodoAppHandler> app;

  void SetUp() override {
    // An archive whose tasks use categories 2 and 3.
    {
      // The archive is saved to disk before the app is made, so the delete cases can check that
      // archived tasks are renumbered too.
      QDir().mkpath(data.Folder());
      TTdTodoHandler archive(data.File("archive.tbl"));
      for (int category : {2, 3, 1}) {
        TTdTodo* t = archive.AddTodo();
        t->Category = category;
        t->Status = tsOK;
      }
      archive.Save();
    }
    app = std::make_unique<TTodoAppHandler>();
    // These three follow an entry that already exists (the count is 4 afterwards), so they get ids
    // 1 to 3; Garden's image -1 means it has no picture.
    for (auto [name, image] : {std::pair{"Home", 6}, {"Work", 7}, {"Garden", -1}}) {
      TTdCategory* c = app->CategoryHandler().AddCategory();
      c->Name = QLatin1String(name);
      c->ImageIndex = image;
    }
    app->ResourceHandler().AddResource()->Name = QStringLiteral("Anna");
    // Categories 1, 2, 3, 2: category 2 has two users, one of them the template, and the delete
    // question's count of 2 includes it.
    struct {
      const char* title;
      int category;
      bool isTemplate;
    } tasks[] = {{"one", 1, false}, {"two", 2, false}, {"three", 3, false}, {"template", 2, true}};
    for (const auto& t : tasks) {
      TTdTodo* task = app->TodoHandler().AddTodo();
      task->Title = QLatin1String(t.title);
      task->Category = t.category;
      task->SetIsTemplate(t.isTemplate);
    }
  }

  // Shows and activates the dialog and waits for it, so focus and key checks run against a live
  // window; EXPECT is used because gtest's ASSERT cannot sit in a function that returns a value.
  std::unique_ptr<TLookupEditorDialog> Open(TLookupKind kind, const TSelection& selection = {}) {
    auto dialog = std::make_unique<TLookupEditorDialog>(kind, *app, images.get(), selection);
    dialog->show();
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    return dialog;
  }

  // Controls are found by object name; one the dialog lacks comes back null, which the resource
  // test relies on.
  static QListWidget* List(const QDialog& d) { return d.findChild<QListWidget*>("lstItems"); }
  static QLineEdit* Name(const QDialog& d) { return d.findChild<QLineEdit*>("txtName"); }
  static QComboBox* Picker(const QDialog& d) { return d.findChild<QComboBox*>("cmbGlyph"); }
  static QPushButton* Button(const QDialog& d, const char* name) { return d.findChild<QPushButton*>(name); }
  static QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  }
  // A real mouse click at the row's centre, so the dialog reacts as it would to a user choosing
  // that row.
  static void ClickRow(QListWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(row)).center());
  }
  // Clears the box by key and types the name key by key, so the dialog's text-change handling
  // runs; an empty name leaves the box empty.
  static void TypeName(const QDialog& d, const QString& name) {
    Name(d)->selectAll();
    QTest::keyClick(Name(d), Qt::Key_Delete);
    QTest::keyClicks(Name(d), name);
  }
  // Categories of the app's tasks in order: one, two, three, template.
  QList<int> TaskCategories() const {
    QList<int> ids;
    for (const auto& t : app->TodoHandler().Todos()) ids << t->Category;
    return ids;
  }
  // Loads the archive back from disk, so it shows what the editor saved there.
  QList<int> ArchiveCategories() const {
    TTdTodoHandler archive(data.File("archive.tbl"));
    archive.Load();
    QList<int> ids;
    for (const auto& t : archive.Todos()) ids << t->Category;
    return ids;
  }
};

}  // namespace

// Picker items are numbered 1 to 39, each offering one image index; 0 and 40 lie outside and give
// -1.
TEST(GlyphPicker, OffersThirtyNineImagesOfTheTaskList) {
  const struct {
    int item, image;
  } cases[] = {{1, 6},   {4, 9},   {5, 15},  {15, 25}, {16, 31}, {21, 36}, {22, 50},
               {25, 53}, {26, 35}, {38, 47}, {39, 48}, {0, -1},  {40, -1}};
  for (const auto& c : cases) EXPECT_EQ(GlyphPickerImage(c.item), c.image) << c.item;
  // Image 35 is offered by item 20 and again by item 26, and the lookup returns the first; an
  // image not offered, or -1, gives item 0.
  EXPECT_EQ(GlyphPickerItemOf(35), 20) << "an image offered twice selects its first item";
  EXPECT_EQ(GlyphPickerItemOf(37), 28);
  EXPECT_EQ(GlyphPickerItemOf(10), 0);
  EXPECT_EQ(GlyphPickerItemOf(-1), 0);
}

TEST(LookupEditorTexts, DeleteQuestionAndDefault) {
  EXPECT_EQ(DeleteQuestion(VariantOf(TLookupKind::Category), "Home", 3),
            "Do you want to delete \"Home\"? The 3 To-Do items using this Category will be unlinked.");
  EXPECT_EQ(DeleteQuestion(VariantOf(TLookupKind::Type), "Call", 0),
            "Do you want to delete \"Call\"? There are no To-Do items using this Type.");
  const struct {
    int defaultId, deleted, after;
  } cases[] = {{2, 2, 0}, {3, 2, 2}, {1, 2, 1}, {0, 1, 0}};
  for (const auto& c : cases) EXPECT_EQ(DefaultAfterDelete(c.defaultId, c.deleted), c.after);
}

TEST_F(LookupEditorTest, OpensWithTheEntriesAfterTheFirstAndTheirPictures) {
  auto dialog = Open(TLookupKind::Category);
  EXPECT_EQ(dialog->windowTitle(), "Edit Categories");
  auto* list = qobject_cast<TGlyphListBox*>(List(*dialog));
  ASSERT_NE(list, nullptr);
  // The list starts after the first entry, so row 0 is category id 1.
  EXPECT_EQ(Texts(list), QStringList({"Home", "Work", "Garden"}));
  EXPECT_EQ(CentreColor(list->GetItemGlyph(0).toImage()), TestImageColor(6));
  EXPECT_EQ(CentreColor(list->GetItemGlyph(1).toImage()), TestImageColor(7));
  EXPECT_TRUE(list->GetItemGlyph(2).isNull()) << "no image";
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_TRUE(list->hasFocus());
  EXPECT_EQ(Name(*dialog)->text(), "Home");
  EXPECT_EQ(Picker(*dialog)->count(), 39);
  // Home's image 6 is offered by item "1".
  EXPECT_EQ(Picker(*dialog)->currentText(), "1");
  // Combo row 25 is item "26", which offers image 35.
  EXPECT_EQ(CentreColor(Picker(*dialog)->itemIcon(25)), TestImageColor(35));
  for (const char* b : {"AddButton", "DeleteButton", "ReplaceButton"}) EXPECT_TRUE(Button(*dialog, b)->isEnabled()) << b;

  ClickRow(list, 1);
  EXPECT_EQ(Name(*dialog)->text(), "Work");
  EXPECT_EQ(Picker(*dialog)->currentText(), "2") << "the item carrying image 7";
  // An emptied name disables Add and Replace, while Delete still acts on the selected row.
  TypeName(*dialog, "");
  EXPECT_FALSE(Button(*dialog, "AddButton")->isEnabled());
  EXPECT_FALSE(Button(*dialog, "ReplaceButton")->isEnabled());
  EXPECT_TRUE(Button(*dialog, "DeleteButton")->isEnabled());
}

TEST_F(LookupEditorTest, AddRefusesANameThatExistsInAnyCase) {
  auto dialog = Open(TLookupKind::Category);
  // Names are compared without regard to case, so "gARDEN" clashes with Garden and nothing is
  // added.
  TypeName(*dialog, "gARDEN");
  QTest::mouseClick(Button(*dialog, "AddButton"), Qt::LeftButton);
  ASSERT_EQ(desktop.Messages().size(), 1u);
  EXPECT_EQ(desktop.Messages()[0].caption, "Message");
  EXPECT_EQ(desktop.Messages()[0].text, "Category already exists");
  EXPECT_EQ(desktop.Messages()[0].icon, Msg::Warning);
  EXPECT_EQ(app->CategoryHandler().Count(), 4);
  EXPECT_FALSE(dialog->Changed());

  TypeName(*dialog, "Shop");
  Picker(*dialog)->setFocus();
  // Down moves from item "1" to item "2", which offers image 7.
  QTest::keyClick(Picker(*dialog), Qt::Key_Down);  // item "2": image 7
  // Cleared so the check after Add shows that Add itself marked the handler modified.
  app->CategoryHandler().SetModified(false);
  QTest::mouseClick(Button(*dialog, "AddButton"), Qt::LeftButton);
  ASSERT_EQ(app->CategoryHandler().Count(), 5);
  EXPECT_EQ(app->CategoryHandler().GetCategory(4)->Name, "Shop");
  EXPECT_EQ(app->CategoryHandler().GetCategory(4)->ImageIndex, 7);
  EXPECT_TRUE(app->CategoryHandler().Modified());
  auto* list = qobject_cast<TGlyphListBox*>(List(*dialog));
  // The new category gets id 4 and shows, selected, at row 3.
  EXPECT_EQ(list->currentRow(), 3);
  EXPECT_EQ(CentreColor(list->GetItemGlyph(3).toImage()), TestImageColor(7));
  EXPECT_TRUE(dialog->Changed());
}

TEST_F(LookupEditorTest, ReplaceRenamesAndChangesThePicture) {
  auto dialog = Open(TLookupKind::Category);
  ClickRow(List(*dialog), 1);
  TypeName(*dialog, "Office");
  // Combo row 2 is item "3", image 8.
  Picker(*dialog)->setCurrentIndex(2);  // item "3": image 8
  QTest::mouseClick(Button(*dialog, "ReplaceButton"), Qt::LeftButton);
  EXPECT_EQ(app->CategoryHandler().GetCategory(2)->Name, "Office");
  EXPECT_EQ(app->CategoryHandler().GetCategory(2)->ImageIndex, 8);
  EXPECT_EQ(Texts(List(*dialog)), QStringList({"Home", "Office", "Garden"}));
  EXPECT_EQ(CentreColor(qobject_cast<TGlyphListBox*>(List(*dialog))->GetItemGlyph(1).toImage()), TestImageColor(8));
  EXPECT_TRUE(dialog->Changed());

  // Renaming Office to "home" clashes with Home in all but case, so it is refused with one message
  // and the name stays.
  TypeName(*dialog, "home");
  QTest::mouseClick(Button(*dialog, "ReplaceButton"), Qt::LeftButton);
  EXPECT_EQ(desktop.Calls("message:"), QStringList({"message:Message|Category already exists"}))
      << "two entries of one name could not be told apart";
  EXPECT_EQ(app->CategoryHandler().GetCategory(2)->Name, "Office");
}

TEST_F(LookupEditorTest, AResourceIsReplacedOnlyByAnotherName) {
  auto dialog = Open(TLookupKind::Resource);
  EXPECT_EQ(dialog->windowTitle(), "Edit Resources");
  // Resources get a plain list and no picker, so the cast and the picker lookup both give null.
  EXPECT_EQ(qobject_cast<TGlyphListBox*>(List(*dialog)), nullptr);
  EXPECT_EQ(Picker(*dialog), nullptr);
  EXPECT_EQ(Name(*dialog)->text(), "Anna");
  // Replace starts disabled because the box holds the current name; changing only its case keeps
  // it disabled.
  EXPECT_FALSE(Button(*dialog, "ReplaceButton")->isEnabled());
  TypeName(*dialog, "ANNA");
  EXPECT_FALSE(Button(*dialog, "ReplaceButton")->isEnabled()) << "only the case differs";
  TypeName(*dialog, "Anne");
  EXPECT_TRUE(Button(*dialog, "ReplaceButton")->isEnabled());
  // Space on the button presses it; Anna is resource id 1.
  QTest::keyClick(Button(*dialog, "ReplaceButton"), Qt::Key_Space);
  EXPECT_EQ(app->ResourceHandler().GetResource(1)->Name, "Anne");
}

TEST_F(LookupEditorTest, ThePickerShowsEveryLabelWhole) {
  for (const TLookupKind kind : {TLookupKind::Category, TLookupKind::Type}) {
    SCOPED_TRACE(static_cast<int>(kind));
    auto dialog = Open(kind);
    QComboBox* picker = Picker(*dialog);
    // The popup is opened so its view has a real layout; each row's width must then reach the
    // delegate's size hint.
    picker->showPopup();
    QAbstractItemView* popup = picker->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup->window()));
    QStyleOptionViewItem option;
    option.initFrom(popup);
    for (int row = 0; row < picker->count(); ++row) {
      const QModelIndex index = popup->model()->index(row, 0);
      // Narrower than the item asks for, the label is cut to an ellipsis.
      EXPECT_GE(popup->visualRect(index).width(), popup->itemDelegate()->sizeHint(option, index).width())
          << "item " << picker->itemText(row).toStdString();
    }
    picker->hidePopup();
  }
}

TEST_F(LookupEditorTest, EnterInTheNameBoxAddsTheNameAndKeepsTheDialogOpen) {
  struct Case {
    TLookupKind kind;
    std::function<int()> count;
  };
  const Case cases[] = {
      {TLookupKind::Category, [this] { return app->CategoryHandler().Count(); }},
      {TLookupKind::Resource, [this] { return app->ResourceHandler().Count(); }},
      {TLookupKind::Type, [this] { return app->TypeHandler().Count(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    auto dialog = Open(c.kind);
    const int before = c.count();
    Name(*dialog)->setFocus();
    TypeName(*dialog, "Garage");
    // Return in the name box adds the entry and leaves the dialog open.
    QTest::keyClick(Name(*dialog), Qt::Key_Return);
    EXPECT_EQ(c.count(), before + 1);
    EXPECT_EQ(List(*dialog)->currentItem()->text(), "Garage");
    EXPECT_TRUE(dialog->Changed());
    EXPECT_TRUE(dialog->isVisible());
    // An empty name adds nothing.
    TypeName(*dialog, "");
    // With an empty name Return adds nothing and shows no message.
    QTest::keyClick(Name(*dialog), Qt::Key_Return);
    EXPECT_EQ(c.count(), before + 1);
    EXPECT_TRUE(desktop.Messages().empty());
  }
}

namespace {

// One delete case: the list row to click, the queued answer, the expected question, the expected
// categories of the app's tasks and of the archive, the expected selection, and the list and
// selected row left afterwards.
struct DeleteCase {
  const char* name;
  int row;
  Msg::Button answer;
  const char* question;
  QList<int> tasks, archive;
  TSelection after;
  QStringList items;
  int selectedRow;
};

class LookupDeleteTest : public LookupEditorTest, public ::testing::WithParamInterface<DeleteCase> {};

}  // namespace

TEST_P(LookupDeleteTest, AsksWithTheCountAndRenumbersEverything) {
  const DeleteCase& c = GetParam();
  // Default 2, include {1, 3} and exclude {2, 3}, so each case shows how a deletion renumbers all
  // three.
  auto dialog = Open(TLookupKind::Category, TSelection{2, {1, 3}, {2, 3}});
  ClickRow(List(*dialog), c.row);
  desktop.messageAnswers.push_back(c.answer);
  QTest::mouseClick(Button(*dialog, "DeleteButton"), Qt::LeftButton);
  ASSERT_EQ(desktop.Messages().size(), 1u);
  EXPECT_EQ(desktop.Messages()[0].text, c.question);
  EXPECT_EQ(desktop.Messages()[0].caption, "Message");
  EXPECT_EQ(desktop.Messages()[0].icon, Msg::Warning);
  EXPECT_EQ(desktop.Messages()[0].buttons, Msg::Yes | Msg::No | Msg::Cancel);
  EXPECT_EQ(TaskCategories(), c.tasks);
  EXPECT_EQ(ArchiveCategories(), c.archive);
  EXPECT_EQ(dialog->Selection().defaultId, c.after.defaultId);
  EXPECT_EQ(dialog->Selection().include, c.after.include);
  EXPECT_EQ(dialog->Selection().exclude, c.after.exclude);
  EXPECT_EQ(Texts(List(*dialog)), c.items);
  EXPECT_EQ(List(*dialog)->currentRow(), c.selectedRow);
  EXPECT_EQ(Name(*dialog)->text(), c.items[c.selectedRow]);
  // Only a Yes answer counts as a change.
  EXPECT_EQ(dialog->Changed(), c.answer == Msg::Yes);
  if (c.answer == Msg::Yes) {
    EXPECT_FALSE(app->TodoHandler().Modified()) << "saved at once";
    EXPECT_FALSE(app->CategoryHandler().Modified());
    TTdTodoHandler saved(data.File("todo.tbl"));
    saved.Load();
    ASSERT_EQ(saved.TaskCount(), 4);
    EXPECT_EQ(saved.GetTodo(1)->Category, c.tasks[1]);
  }
}

// TheDefault deletes Work (id 2): its users become 0 and 3 becomes 2, so tasks {1, 2, 3, 2} turn
// into {1, 0, 2, 0}, the archive {2, 3, 1} into {0, 2, 1}, the selection into {0, {1, 2}, {2}},
// and Garden moves up to row 1. TheLast deletes Garden (id 3), dropping 3 from include and leaving
// row 1 as the new last row. The counts 2 and 1 come from the app's tasks only, not the archive's.
// NoKeepsIt changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Entries, LookupDeleteTest,
    ::testing::Values(
        DeleteCase{"TheDefault", 1, Msg::Yes,
                   "Do you want to delete \"Work\"? The 2 To-Do items using this Category will be unlinked.",
                   {1, 0, 2, 0}, {0, 2, 1}, {0, {1, 2}, {2}}, {"Home", "Garden"}, 1},
        DeleteCase{"TheLast", 2, Msg::Yes,
                   "Do you want to delete \"Garden\"? The 1 To-Do items using this Category will be unlinked.",
                   {1, 2, 0, 2}, {2, 0, 1}, {2, {1}, {2}}, {"Home", "Work"}, 1},
        DeleteCase{"NoKeepsIt", 1, Msg::No,
                   "Do you want to delete \"Work\"? The 2 To-Do items using this Category will be unlinked.",
                   {1, 2, 3, 2}, {2, 3, 1}, {2, {1, 3}, {2, 3}}, {"Home", "Work", "Garden"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookupEditorTest, AnEntryNoTaskUsesStillMovesTheHigherIdsDown) {
  TTdType* extra = app->TypeHandler().AddType();
  extra->Name = QStringLiteral("Extra");
  app->TodoHandler().GetTodo(0)->Type = 15;  // after the 15 default types
  auto dialog = Open(TLookupKind::Type);
  EXPECT_EQ(dialog->windowTitle(), "Edit Types");
  // Call's image 35 is offered twice; the picker shows its first item, "20".
  EXPECT_EQ(Picker(*dialog)->currentText(), "20") << "Call shows image 35";
  ClickRow(List(*dialog), 3);  // "Trash"
  desktop.messageAnswers.push_back(Msg::Yes);
  QTest::mouseClick(Button(*dialog, "DeleteButton"), Qt::LeftButton);
  EXPECT_EQ(desktop.Messages().back().text, "Do you want to delete \"Trash\"? There are no To-Do items using this Type.");
  // Deleting row 3, id 4, which no task uses, still moves id 15 down to 14, where Extra now sits.
  EXPECT_EQ(app->TodoHandler().GetTodo(0)->Type, 14);
  EXPECT_EQ(app->TypeHandler().GetType(14)->Name, "Extra");
}

TEST_F(LookupEditorTest, ShowFunctionsHandBackWhatChanged) {
  TIdArray include{1, 3}, exclude{2};
  int32_t defaultId = 3;
  // Closing without a change hands back nothing.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->findChild<QPushButton*>("CloseButton")->click(); });
  EXPECT_FALSE(ShowEditCategoryDialog(*app, *images, defaultId, include, true, exclude));
  EXPECT_EQ(defaultId, 3);

  bool topmost = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TLookupEditorDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // With true passed as the fifth argument, the category dialog comes up with
    // WindowStaysOnTopHint.
    topmost = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    desktop.messageAnswers.push_back(Msg::Yes);
    dialog->findChild<QPushButton*>("DeleteButton")->click();  // "Home"
    dialog->findChild<QPushButton*>("CloseButton")->click();
  });
  EXPECT_TRUE(ShowEditCategoryDialog(*app, *images, defaultId, include, true, exclude));
  EXPECT_TRUE(topmost);
  // Deleting Home (id 1) moves default 3 to 2, turns include {1, 3} into {2} by dropping 1 and
  // renumbering 3, and exclude {2} into {1}.
  EXPECT_EQ(defaultId, 2);
  EXPECT_EQ(include, TIdArray({2}));
  EXPECT_EQ(exclude, TIdArray({1}));

  QTimer::singleShot(0, [] {
    auto* dialog = QApplication::activeModalWidget();
    EXPECT_EQ(dialog->windowTitle(), "Edit Resources");
    dialog->findChild<QPushButton*>("CloseButton")->click();
  });
  EXPECT_FALSE(ShowEditResourceDialog(*app, defaultId, include, false, exclude));
  QTimer::singleShot(0, [] {
    auto* dialog = QApplication::activeModalWidget();
    EXPECT_EQ(dialog->windowTitle(), "Edit Types");
    dialog->findChild<QPushButton*>("CloseButton")->click();
  });
  EXPECT_FALSE(ShowEditTypeDialog(*app, *images, defaultId, include, false, exclude));
  // After the three modal dialogs the fake desktop's wait depth is back at 0.
  EXPECT_EQ(desktop.WaitDepth(), 0);
}

TEST_F(LookupEditorTest, HelpAsksForItsTopic) {
  QList<int> asked;
  // HelpPin records each context asked for; the category editor's Help button asks for 7.
  const HelpPin help([&](int context) { asked << context; });
  auto dialog = Open(TLookupKind::Category);
  QTest::mouseClick(Button(*dialog, "HelpButton"), Qt::LeftButton);
  EXPECT_EQ(asked, QList<int>({7}));
}
