// The in-place editor driven like a user does: started by F2, by a second click and by
// EditNode; ended by Enter, Escape and the focus moving away.
#include "StringTreeFixture.h"

#include "treeview/LazyTreeHeader.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// A real window with the tree and a line edit below it, so focus can move out of the tree. The
// tree is editable, holds "alpha", "beta" and "gamma" under the keys "0" to "2", has row "1"
// focused, and starts with an empty log.
class Editor : public ::testing::Test {
protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    tree = new TextTree;
    other = new QLineEdit;
    layout->addWidget(tree);
    layout->addWidget(other);
    tree->TreeOptions().SetMiscOptions(tree->TreeOptions().MiscOptions() + TLTMiscOptions{toEditable});
    tree->SetTexts({"alpha", "beta", "gamma"});
    window.resize(300, 250);
    window.show();
    window.activateWindow();
    // Key clicks and focus changes need a shown, exposed window; the test stops here otherwise.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    tree->setFocus();
    tree->SetFocusedNode(tree->At("1"));
    tree->log.clear();
  }
  // Reaches the editor widget through the tree's current link; null while no edit is open or the
  // link is not a TStringEditLink.
  TLTEdit* Edit() const {
    auto* link = dynamic_cast<TStringEditLink*>(tree->EditLink());
    return link ? link->Edit() : nullptr;
  }
  void Type(const QString& text) {
    // Characters outside Latin-1 turn into 'x' key clicks.
    for (QChar c : text) QTest::keyClick(Edit(), c.toLatin1() ? c.toLatin1() : 'x');
  }
  QWidget window;
  TextTree* tree = nullptr;
  QLineEdit* other = nullptr;
};

// F2 opens the editor on focused row "1" with its text selected. Enter hands the new text to the
// owner before reporting the edit done, and focus returns to the tree.
TEST_F(Editor, F2StartsAndEnterAccepts) {
  QTest::keyClick(tree, Qt::Key_F2);
  ASSERT_TRUE(tree->TreeStates().Contains(tsEditing));
  ASSERT_NE(Edit(), nullptr);
  EXPECT_TRUE(Edit()->isVisible());
  EXPECT_EQ(Edit()->toPlainText(), "beta");
  EXPECT_TRUE(Edit()->textCursor().hasSelection());  // the whole text, ready to be replaced
  QTest::keyClicks(Edit(), "delta");
  QTest::keyClick(Edit(), Qt::Key_Return);
  EXPECT_FALSE(tree->TreeStates().Contains(tsEditing));
  EXPECT_EQ(tree->log, (QStringList{"new 1 delta", "edited 1"}));
  EXPECT_EQ(tree->GetCellText(tree->At("1"), -1), "delta");
  EXPECT_TRUE(tree->hasFocus());
}

// A row reached by keys keeps the column it had; F2 must still open a cell the owner lets
// the user edit, and the focus follows it there.
TEST(EditorColumns, F2OpensTheFirstEditableColumnWhenTheFocusedOneIsClosed) {
  struct Case {
    const char* name;
    bool extendedFocus;
    std::vector<int> editable;  // the columns the owner lets the user edit
    int hidden;                 // a column taken out of view, -1 for none
    int firstShown;             // the column moved to the first place, -1 to keep the order
    int edited;                 // -1: no editor opens
    int focusedAfter;
  };
  // In "inDisplayOrder", column 2 is moved to the first place, so it is reached before column 1
  // even though both are editable. In "theOpenColumnIsHidden", the only editable column is out of
  // view, so nothing opens and focus stays on column 0.
  const Case cases[] = {
      {"theFocusedColumnIsClosed", true, {2}, -1, -1, 2, 2},
      {"theFocusedColumnIsOpen", true, {0, 2}, -1, -1, 0, 0},
      {"inDisplayOrder", true, {1, 2}, -1, 2, 2, 2},
      {"noColumnIsOpen", true, {}, -1, -1, -1, 0},
      {"theOpenColumnIsHidden", true, {2}, 2, -1, -1, 0},
      {"theFocusCannotLeaveTheMainColumn", false, {2}, -1, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextTree tree;
    // Three 60-pixel columns under a visible header.
    for (int i = 0; i < 3; ++i) tree.Header().Columns().Add()->SetWidth(60);
    tree.Header().SetOptions(tree.Header().Options() + TLTHeaderOptions{hoVisible});
    if (c.hidden >= 0) {
      TLazyTreeColumn& hidden = *tree.Header().Columns()[c.hidden];
      hidden.SetOptions(hidden.Options() - TLTColumnOptions{coVisible});
    }
    if (c.firstShown >= 0) tree.Header().Columns()[c.firstShown]->SetPosition(0);
    tree.TreeOptions().SetMiscOptions(tree.TreeOptions().MiscOptions() + TLTMiscOptions{toEditable});
    if (c.extendedFocus)
      tree.TreeOptions().SetSelectionOptions(tree.TreeOptions().SelectionOptions() + TLTSelectionOptions{toExtendedFocus});
    // Narrows the allowed flag to the case's list; a flag already false stays false.
    tree.OnEditing = [&c](TBaseLazyTree*, PLazyNode, int column, bool& allowed) {
      allowed = allowed && std::find(c.editable.begin(), c.editable.end(), column) != c.editable.end();
    };
    tree.SetTexts({"alpha", "beta"});
    tree.ShowAt();
    // Home and then Down reach row 1 by keys, which leaves the focused column at 0 as the next
    // asserts require.
    QTest::keyClick(&tree, Qt::Key_Home);
    QTest::keyClick(&tree, Qt::Key_Down);
    ASSERT_EQ(tree.FocusedNode(), tree.At("1"));
    ASSERT_EQ(tree.FocusedColumn(), 0);
    QTest::keyClick(&tree, Qt::Key_F2);
    EXPECT_EQ(tree.IsEditing() ? tree.EditColumn() : -1, c.edited);
    EXPECT_EQ(tree.FocusedColumn(), c.focusedAfter);
    EXPECT_EQ(tree.FocusedNode(), tree.At("1"));
    tree.OnEditing = nullptr;
  }
}

// Escape logs only the focus move and the cancel, and the typed text is dropped. The second edit
// is accepted untouched and gets "edited 2" with no "new" entry.
TEST_F(Editor, EscapeCancelsAndUnchangedTextIsNotHandedBack) {
  ASSERT_TRUE(tree->EditNode(tree->At("2"), -1));
  QTest::keyClicks(Edit(), "zzz");
  QTest::keyClick(Edit(), Qt::Key_Escape);
  EXPECT_EQ(tree->log, (QStringList{"focus 2", "cancelled"}));
  EXPECT_EQ(tree->texts["2"], "gamma");
  tree->log.clear();
  ASSERT_TRUE(tree->EditNode(tree->At("2"), -1));
  QTest::keyClick(Edit(), Qt::Key_Enter);
  EXPECT_EQ(tree->log, QStringList{"edited 2"});  // no new text for an untouched edit
}

// A click on the label of the already focused node only arms the edit: the pending state is set
// and the edit timer is started with EditDelay. HandleTimer fires that timer by hand, since the
// timers here are fake.
TEST_F(Editor, SecondClickOnTheFocusedNodeStartsAfterTheDelay) {
  const QPoint label = tree->RowPoint(tree->At("1"), tree->LabelX(tree->At("1")));
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, label);
  EXPECT_TRUE(tree->TreeStates().Contains(tsEditPending));
  EXPECT_TRUE(tree->fakeTimers->IsRunning(EditTimer));
  EXPECT_EQ(tree->fakeTimers->Interval(EditTimer), tree->EditDelay());
  tree->HandleTimer(EditTimer);
  EXPECT_TRUE(tree->TreeStates().Contains(tsEditing));
  QTest::keyClick(Edit(), Qt::Key_Escape);

  // A click on another node drops a pending edit.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, label);
  ASSERT_TRUE(tree->TreeStates().Contains(tsEditPending));
  // A click at x 30 on row 0 lands on another node, which drops the pending edit and stops its
  // timer.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->RowPoint(tree->At("0"), 30));
  EXPECT_FALSE(tree->TreeStates().Contains(tsEditPending));
  EXPECT_FALSE(tree->fakeTimers->IsRunning(EditTimer));

  // So does typing into the incremental search.
  tree->SetIncrementalSearch(isAll);
  // Row 0 is focused after the previous click, so this click on its label is a second click and
  // arms the edit again.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->RowPoint(tree->At("0"), tree->LabelX(tree->At("0"))));
  ASSERT_TRUE(tree->fakeTimers->IsRunning(EditTimer));
  // 'g' makes the incremental search jump to "gamma" (row 2), which drops the pending edit.
  QTest::keyClick(tree, 'g');
  EXPECT_FALSE(tree->TreeStates().Contains(tsEditPending));
  EXPECT_FALSE(tree->fakeTimers->IsRunning(EditTimer));
  EXPECT_EQ(tree->FocusedNode(), tree->At("2"));
}

// The first focus loss runs with toAutoAcceptEditChange still set and keeps the typed text. Once
// it is removed, losing focus cancels instead, and the earlier "kept" stays.
TEST_F(Editor, FocusLossAcceptsOrDiscardsByOption) {
  ASSERT_TRUE(tree->EditNode(tree->At("0"), -1));
  QTest::keyClicks(Edit(), "kept");
  other->setFocus();
  EXPECT_FALSE(tree->TreeStates().Contains(tsEditing));
  EXPECT_EQ(tree->texts["0"], "kept");

  tree->SetStringOptions(tree->StringOptions() - TStringOptions{toAutoAcceptEditChange});
  tree->setFocus();
  ASSERT_TRUE(tree->EditNode(tree->At("0"), -1));
  QTest::keyClicks(Edit(), "lost");
  other->setFocus();
  EXPECT_FALSE(tree->TreeStates().Contains(tsEditing));
  EXPECT_EQ(tree->texts["0"], "kept");
  EXPECT_TRUE(tree->log.contains("cancelled"));
}

// Marking key "1" multiline and reinitializing the node sets nsMultiline, so the editor wraps at
// its width. Plain Return then inserts a line break and Ctrl+Return accepts.
TEST_F(Editor, MultiLineRowsTakeEnterAsALineBreak) {
  tree->multiline = {"1"};
  tree->ReinitializeNode(tree->At("1"), false);
  ASSERT_TRUE(tree->At("1")->Has(nsMultiline));
  ASSERT_TRUE(tree->EditNode(tree->At("1"), -1));
  EXPECT_EQ(Edit()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  QTest::keyClick(Edit(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(Edit(), Qt::Key_Return);
  QTest::keyClicks(Edit(), "two");
  EXPECT_TRUE(tree->TreeStates().Contains(tsEditing));
  QTest::keyClick(Edit(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_FALSE(tree->TreeStates().Contains(tsEditing));
  EXPECT_EQ(tree->texts["1"], "beta\ntwo");
}

// In a single-line row, Down after Home moves one character right, so "X" lands after the 'b'. Tab
// adds nothing, which gives "bXeta".
TEST_F(Editor, SingleLineKeysStayOnTheLine) {
  ASSERT_TRUE(tree->EditNode(tree->At("1"), -1));
  QTest::keyClick(Edit(), Qt::Key_Home);
  QTest::keyClick(Edit(), Qt::Key_Down);  // moves right, not to another line
  QTest::keyClick(Edit(), Qt::Key_Tab);   // swallowed
  QTest::keyClicks(Edit(), "X");
  QTest::keyClick(Edit(), Qt::Key_Return);
  EXPECT_EQ(tree->texts["1"], "bXeta");
}

TEST_F(Editor, EditorGrowsWithItsText) {
  ASSERT_TRUE(tree->EditNode(tree->At("0"), -1));
  // Lets the editor settle its size before the first width is read.
  QCoreApplication::processEvents();
  const int before = Edit()->width();
  QTest::keyClick(Edit(), Qt::Key_End);
  QTest::keyClicks(Edit(), "-a-much-longer-text");
  QCoreApplication::processEvents();
  EXPECT_GT(Edit()->width(), before);
  // The width is the text's advance plus two tree text margins, two frame widths, two document
  // margins and 2 more pixels.
  EXPECT_EQ(Edit()->width(), Edit()->fontMetrics().horizontalAdvance(Edit()->toPlainText()) + 2 * tree->TextMargin() +
                                 2 * Edit()->frameWidth() + 2 * int(Edit()->document()->documentMargin()) + 2);
}

TEST_F(Editor, EveryCharacterSurvivesTheRoundTrip) {
  const QString text = QStringLiteral("Ærø – 東京 🙂 Ω");
  tree->texts["0"] = text;
  ASSERT_TRUE(tree->EditNode(tree->At("0"), -1));
  EXPECT_EQ(Edit()->toPlainText(), text);
  QTest::keyClick(Edit(), Qt::Key_End);
  QTest::keyClicks(Edit(), "!");
  QTest::keyClick(Edit(), Qt::Key_Return);
  EXPECT_EQ(tree->texts["0"], text + "!");
}

// An OnCreateEditor handler that leaves the link empty makes EditNode throw ELazyTreeError with
// hcTFEditLinkIsNil, and no edit state is left behind.
TEST_F(Editor, ANilLinkFromTheOwnerIsAnError) {
  tree->OnCreateEditor = [](TBaseLazyTree*, PLazyNode, int, std::shared_ptr<ILTEditLink>&) {};
  try {
    tree->EditNode(tree->At("0"), -1);
    FAIL() << "no error";
  } catch (const ELazyTreeError& e) {
    EXPECT_EQ(e.HelpContext(), hcTFEditLinkIsNil);
    EXPECT_EQ(e.Message(), "Edit link must not be nil.");
  }
  EXPECT_FALSE(tree->TreeStates().Contains(tsEditing));
}

// When OnNewText throws, FinishEdit passes the exception on and the edit stays open.
TEST_F(Editor, ARefusedTextKeepsTheEditOpen) {
  tree->OnNewText = [](TBaseLazyTree*, PLazyNode, int, const QString&) { throw Exception("no"); };
  ASSERT_TRUE(tree->EditNode(tree->At("0"), -1));
  QTest::keyClicks(Edit(), "x");
  EXPECT_THROW(tree->FinishEdit(), Exception);
  EXPECT_TRUE(tree->TreeStates().Contains(tsEditing));
  EXPECT_TRUE(tree->AbortEdit());  // still open: it can be cancelled
  EXPECT_FALSE(tree->TreeStates().Contains(tsEditing));
}

// While the edit cannot be finished, moving the focus throws, and the focused node stays row 0.
TEST_F(Editor, AnOpenEditBlocksFocusChangesWhileItCannotEnd) {
  tree->OnNewText = [](TBaseLazyTree*, PLazyNode, int, const QString&) { throw Exception("no"); };
  ASSERT_TRUE(tree->EditNode(tree->At("0"), -1));
  tree->FocusedNode();
  QTest::keyClicks(Edit(), "x");
  EXPECT_THROW(tree->SetFocusedNode(tree->At("2")), Exception);
  EXPECT_EQ(tree->FocusedNode(), tree->At("0"));
  tree->AbortEdit();
}

// Deleting the edited node ends the edit without handing over its text. Deleting the whole tree
// with an edit open calls none of the three owner handlers.
TEST_F(Editor, DeletingTheEditedNodeOrTheTreeCallsNoOwnerEvent) {
  ASSERT_TRUE(tree->EditNode(tree->At("0"), -1));
  QTest::keyClicks(Edit(), "gone");
  tree->log.clear();
  tree->DeleteNode(tree->At("0"));
  EXPECT_FALSE(tree->TreeStates().Contains(tsEditing));
  EXPECT_FALSE(tree->log.contains("new 0 gone"));

  ASSERT_TRUE(tree->EditNode(tree->At("0"), -1));
  QTest::keyClicks(Edit(), "never");
  QStringList heard;
  tree->OnNewText = [&](TBaseLazyTree*, PLazyNode, int, const QString& t) { heard << t; };
  tree->OnEditCancelled = [&](TBaseLazyTree*, int) { heard << "cancelled"; };
  tree->OnEdited = [&](TBaseLazyTree*, PLazyNode, int) { heard << "edited"; };
  delete tree;
  // Nulled so that nothing after this point reaches the deleted tree.
  tree = nullptr;
  EXPECT_TRUE(heard.isEmpty());
}

// The veto refuses only the node with Index 2, yet the focus still moves there. With toReadOnly
// set, EditNode on row 0 is refused and the focus stays on row 2.
TEST_F(Editor, ReadOnlyOrAnOwnerVetoKeepsTheCellClosed) {
  tree->OnEditing = [](TBaseLazyTree*, PLazyNode node, int, bool& allowed) { allowed = node->Index != 2; };
  EXPECT_FALSE(tree->EditNode(tree->At("2"), -1));
  EXPECT_EQ(tree->FocusedNode(), tree->At("2"));  // focus moves even when the edit is refused
  tree->TreeOptions().SetMiscOptions(tree->TreeOptions().MiscOptions() + TLTMiscOptions{toReadOnly});
  EXPECT_FALSE(tree->EditNode(tree->At("0"), -1));
  EXPECT_EQ(tree->FocusedNode(), tree->At("2"));
}

}  // namespace
