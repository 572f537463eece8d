// The input rules and the check boxes against a fake tree: which questions a key or a
// click asks of the tree, and what a click on a check box does to the box, its tri-state
// parent and children and its radio group, with the owner's events in order.
#include "treeview/LazyNodeStore.h"
#include "treeview/LazySelection.h"
#include "treeview/LazyTreeInputController.h"
#include "treeview/LazyTreeInputHandler.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <vector>

namespace {

// A tree of hand-linked node records whose every row is visible, in the order added;
// every question the rules ask is answered from it and written to the log.
class FakeInputHost : public TLazyTreeInputHost {
public:
  // The view state shared with the handler, which both reads and changes it; tests inspect its
  // states and focusedNode after each call.
  TLazyTreeViewState view;
  // Each host call the rules make appends one entry here, and tests compare the entries joined
  // with '|' against the expected sequence.
  QStringList log;
  TLTSelectionOptions selectionOptions;
  // Check support starts on, so the check-box tests work as written; clearing these options is how
  // a test turns the boxes off.
  TLTMiscOptions miscOptions = {toCheckSupport};
  bool tracking = true;
  bool editing = false;
  bool wantTabs = false;
  QString refuseCheck;  // the node whose OnChecking says no
  // Set by the fixture once the handler exists; ChangeCheckState goes through it, so it must be
  // set before any check state can change.
  TLazyTreeCheckBoxController* checks = nullptr;

  // The hidden root starts expanded, since its children are the top rows.
  FakeInputHost() { root.Include(nsExpanded); }
  // Appends a node as the last child of parent, or of the root when parent is null, with the same
  // 20-pixel height that DefaultNodeHeight reports. The order vector doubles as display order, so
  // nodes must be added in pre-order (a parent, then its subtree) for the visible rows to come out
  // right.
  PLazyNode Add(const QString& name, PLazyNode parent = nullptr) {
    nodes.push_back(std::make_unique<TLazyNode>());
    PLazyNode n = nodes.back().get();
    parent = parent ? parent : &root;
    n->Parent = parent;
    n->NodeHeight = 20;
    n->Include(nsInitialized);
    // The new node is linked after the old last child; a parent with no children yet takes it as
    // its first child as well.
    if (parent->LastChild)
      parent->LastChild->NextSibling = n;
    else
      parent->FirstChild = n;
    // This runs before LastChild moves on, so PrevSibling gets the old last child, or null for a
    // first child.
    n->PrevSibling = parent->LastChild;
    parent->LastChild = n;
    ++parent->ChildCount;
    parent->Include(nsHasChildren);
    // Names are looked up by pointer, so each node needs a unique name for At to find it.
    names[n] = name;
    order.push_back(n);
    return n;
  }
  // Linear search over the name map; an unknown name gives null, which later code would
  // dereference.
  PLazyNode At(const QString& name) const {
    for (const auto& [n, s] : names)
      if (s == name) return n;
    return nullptr;
  }
  // at() throws for a node that was never added, including the root, so only added nodes or null
  // may be logged.
  QString Name(PLazyNode n) const { return n ? names.at(n) : QStringLiteral("nil"); }
  void Log(const QString& what, PLazyNode n) { log << what + " " + Name(n); }

  // Every question is logged as "asked", and only the node named by refuseCheck is refused; the
  // proposed state is left untouched.
  bool CheckingAllowed(PLazyNode n, TCheckState&) override {
    Log("asked", n);
    return Name(n) != refuseCheck;
  }
  void CheckedChanged(PLazyNode n) override { Log("told", n); }
  // Delegates to the controller's own click rule, so the tests exercise the real next-state table
  // and not a copy of it.
  TCheckState NextCheckState(TCheckType t, TCheckState s) override {
    return TLazyTreeCheckBoxController::StateAfterClick(t, s);
  }
  // Routes the change back into the controller, so whatever it does to the tri-state family and
  // the radio group, and the events that follow, is the controller's own behaviour.
  bool ChangeCheckState(PLazyNode n, TCheckState s) override { return checks->ApplyCheckState(n, s); }
  // Adds first and removes second, so a state named in both sets ends up cleared.
  void EnterStates(TLazyTreeStates enter, TLazyTreeStates leave) override {
    view.states += enter;
    view.states -= leave;
  }
  void InitializeCheckNode(PLazyNode n) override { n->Include(nsInitialized); }
  void RepaintNodeRow(PLazyNode) override {}
  void RepaintTree() override {}
  PLazyNode TreeRoot() const override { return const_cast<TLazyNode*>(&root); }
  bool CheckSupport() const override { return miscOptions.Contains(toCheckSupport); }
  bool AutoTristateTracking() const override { return tracking; }

  TLTSelectionOptions SelectionOptions() const override { return selectionOptions; }
  TLTMiscOptions MiscOptions() const override { return miscOptions; }
  bool WantTabs() const override { return wantTabs; }

  // The first node added, whether or not it is visible.
  PLazyNode FirstNode() override { return order.empty() ? nullptr : order.front(); }
  PLazyNode FirstVisible() override { return Visible().empty() ? nullptr : Visible().front(); }
  PLazyNode LastVisible() override { return Visible().empty() ? nullptr : Visible().back(); }
  PLazyNode NextVisible(PLazyNode n) override { return Step(n, 1); }
  PLazyNode PreviousVisible(PLazyNode n) override { return Step(n, -1); }
  PLazyNode FirstVisibleChild(PLazyNode n) override { return n->FirstChild; }
  // Counts the ancestors below the root, so a top row is level 0 and "0.0" is level 1.
  unsigned NodeLevel(PLazyNode n) override {
    unsigned level = 0;
    for (PLazyNode run = n->Parent; run != &root; run = run->Parent) ++level;
    return level;
  }

  // With no columns every column query answers -1, so column commands have nothing to move
  // between.
  int ColumnCount() const override { return 0; }
  int MainColumn() const override { return -1; }
  int FirstVisibleColumn() const override { return -1; }
  int LastVisibleColumn() const override { return -1; }
  int NextVisibleColumn(int) const override { return -1; }
  int PreviousVisibleColumn(int) const override { return -1; }
  bool ColumnCanFocus(int) const override { return true; }
  // Column changes are logged so a test would see them; the key cases expect none.
  void SetFocusedColumn(int column) override { log << QString("column %1").arg(column); }
  void FitColumnsToContent() override { log << "fit columns"; }
  void RestoreColumnWidths() override { log << "restore columns"; }

  // Focus is recorded in the view so tests can read it, and FocusChanging below never objects.
  bool ChangeFocus(PLazyNode n) override {
    view.focusedNode = n;
    return true;
  }
  bool FocusChanging(PLazyNode, PLazyNode, int, int) override { return true; }
  void FocusChanged(PLazyNode n, int) override { Log("focused", n); }
  // A Shift move is logged as "focus+range", which the Shift+Down key case expects.
  void FocusAndSelect(PLazyNode n, TShiftState shift) override {
    Log(shift.Contains(ssShift) ? "focus+range" : "focus", n);
  }
  void SelectRange(PLazyNode from, PLazyNode to, bool) override { log << "range " + Name(from) + ".." + Name(to); }
  // Sets nsSelected, so a second Ctrl click on the same node finds it selected and unselects it.
  bool AddToSelection(PLazyNode n) override {
    Log("select", n);
    n->Include(nsSelected);
    return true;
  }
  void RemoveFromSelection(PLazyNode n) override {
    Log("unselect", n);
    n->Exclude(nsSelected);
  }
  void UnselectAll() override { log << "unselect all"; }
  void SelectAllVisible() override { log << "select all"; }
  void TakeKeyboardFocus() override {}

  void ToggleExpanded(PLazyNode n) override { Log("toggle", n); }
  void ExpandAll(PLazyNode n) override { Log("expand all", n); }
  void CollapseAll(PLazyNode n) override { Log("collapse all", n); }

  // A 50-pixel window with 20-pixel rows holds two whole rows; PageDown, PageUp and the Ctrl-wheel
  // case all step by those two.
  int ClientHeight() const override { return 50; }
  int DefaultNodeHeight() const override { return 20; }
  // Horizontal key and wheel scrolling step by this indent: Ctrl+Left logs offset x 16.
  int Indent() const override { return 16; }
  void SetOffsetX(int v) override { log << QString("offset x %1").arg(v); }
  void SetOffsetY(int v) override { log << QString("offset y %1").arg(v); }
  void ScrollIntoView(PLazyNode n) override { Log("scroll to", n); }

  bool IsEditing() const override { return editing; }
  bool EndEdit() override { return true; }
  void CancelEdit() override { log << "cancel edit"; }
  bool CanEdit(PLazyNode, int) override { return true; }
  bool CanEditCell(PLazyNode, int) override { return true; }
  void EditNode(PLazyNode n, int) override { Log("edit", n); }
  int EditDelay() const override { return 100; }

  bool RunningSearchKey(int, const QString&) override { return false; }
  // Which keys start a search is the search's own rule; here any plain text does.
  bool StartingSearchKey(const QString& text, TShiftState shift) override {
    // Ctrl or Alt chords never start a search, which is why Alt+A is not taken in the key cases.
    if (text.isEmpty() || shift.Intersects({ssCtrl, ssAlt})) return false;
    log << QStringLiteral("search ") + text;
    return true;
  }
  void CancelHint() override {}
  bool DragAllowed(PLazyNode, int) override { return false; }
  void CopyToClipboard() override { log << "copy"; }
  void CutToClipboard() override { log << "cut"; }
  void PasteFromClipboard() override { log << "paste"; }
  void ShowPopupMenu(PLazyNode n, int) override { Log("menu", n); }
  void ShowHelp(PLazyNode n, int) override { Log("help", n); }
  void BeginSelectionRectangle(QPoint, TShiftState) override { log << "rectangle"; }
  void EndSelectionRectangle() override { log << "rectangle ends"; }
  void DragSelectionRectangle(QPoint) override { log << "rectangle follows"; }

  // Tests move this to steer panning and auto-scroll; both MouseInViewport and AutoScrollPoint
  // report it.
  QPoint mouse;  // in the viewport
  int ClientWidth() const override { return 100; }
  // Three lines per wheel notch: one notch of 120 scrolls 3 × 20 = 60 pixels.
  int WheelScrollLines() const override { return 3; }
  int AutoScrollInterval() const override { return 7; }
  void SetOffsets(QPoint o) override { log << QString("offsets %1,%2").arg(o.x()).arg(o.y()); }
  void BeginPanning(QPoint, const QString& picture, bool, bool) override { log << "panning " + picture; }
  void EndPanning() override { log << "panning ends"; }
  void RaisePanningPicture() override {}
  QPoint MouseInViewport() const override { return mouse; }
  QPoint AutoScrollPoint() const override { return mouse; }
  // The view scrolls while the mouse is above or below the 50 pixels of the window.
  bool AutoScrollsAt(QPoint at) override { return at.y() < 0 || at.y() > 50; }
  // Each step is logged and reported as having scrolled.
  bool AutoScrollStep(QPoint) override {
    log << "auto-scroll step";
    return true;
  }

private:
  // Rows in display order: the nodes whose ancestors are all expanded.
  std::vector<PLazyNode> Visible() const {
    // Only ancestors up to but not including the root are checked, so every top row is shown; the
    // cost is rows times depth, which is fine for these small trees.
    std::vector<PLazyNode> out;
    for (PLazyNode n : order) {
      bool shown = true;
      for (PLazyNode run = n->Parent; run != &root; run = run->Parent) shown = shown && run->Has(nsExpanded);
      if (shown) out.push_back(n);
    }
    return out;
  }
  // Moves by rows through the visible list. Stepping past either end, or starting from a hidden or
  // unknown node, gives null; that is why Down on "2" produces no call.
  PLazyNode Step(PLazyNode n, int by) const {
    const std::vector<PLazyNode> rows = Visible();
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i] == n) {
        const long next = long(i) + by;
        return next >= 0 && next < long(rows.size()) ? rows[std::size_t(next)] : nullptr;
      }
    return nullptr;
  }

  // Value-initialised, so all links start null and ChildCount at zero before Add fills them.
  TLazyNode root{};
  // Owns the nodes; unique_ptr keeps each node's address fixed while the vector grows, so the raw
  // links stay valid.
  std::vector<std::unique_ptr<TLazyNode>> nodes;
  std::map<PLazyNode, QString> names;
  std::vector<PLazyNode> order;
};

// Members are built in declaration order, and input refers to host, view, selection and state, so
// it has to come last; selection likewise needs store to exist first.
class InputRules : public ::testing::Test {
protected:
  // The handler owns the check-box controller, so its address is only known once input exists.
  InputRules() { host.checks = &input.CheckBoxes(); }
  // Builds hit-test results by hand, so a click's target node and zone are chosen directly rather
  // than computed from a point.
  THitInfo Hit(PLazyNode node, THitPositions positions) {
    THitInfo hit;
    hit.HitNode = node;
    hit.HitPositions = positions;
    return hit;
  }

  FakeInputHost host;
  TLazyNodeStore store{nullptr};
  TLazySelection selection{store};
  // The callback takes an int and does nothing; tests query the controller's timers through
  // TimerRunning.
  TLazyTreeInputController state{[](int) {}};
  TLazyTreeInputHandler input{host, host.view, selection, state};
};

// ---- Check boxes ------------------------------------------------------------------------

class CheckBoxRules : public InputRules {
protected:
  // P is a tri-state box over A and B; R1 and R2 a radio group; C a plain box, D a
  // disabled one, E a button.
  void SetUp() override {
    // P is typed after its children are added, which is fine since the type is only read at click
    // time.
    PLazyNode p = host.Add("P");
    for (const char* name : {"A", "B"}) host.Add(name, p)->CheckType = ctTriStateCheckBox;
    p->CheckType = ctTriStateCheckBox;
    for (const char* name : {"R1", "R2"}) host.Add(name)->CheckType = ctRadioButton;
    host.Add("C")->CheckType = ctCheckBox;
    host.Add("D")->CheckType = ctCheckBox;
    host.At("D")->Include(nsDisabled);
    host.Add("E")->CheckType = ctButton;
  }
  // Parses pairs such as "A=x B=~": "x" means checked, "~" means mixed, anything else unchecked;
  // each name must exist.
  void SetStates(const QString& states) {
    const QStringList parts = states.split(' ');
    for (const QString& part : parts) {
      const QStringList kv = part.split('=');
      host.At(kv[0])->CheckState = kv[1] == "x" ? csCheckedNormal : kv[1] == "~" ? csMixedNormal : csUncheckedNormal;
    }
  }
  // Reports all eight nodes in a fixed order, and any state other than the three normal ones as
  // "pressed".
  QString States() {
    QStringList out;
    for (const char* name : {"P", "A", "B", "R1", "R2", "C", "D", "E"}) {
      const std::uint8_t s = host.At(name)->CheckState;
      out << QString(name) + "=" +
                 (s == csCheckedNormal ? "x" : s == csMixedNormal ? "~" : s == csUncheckedNormal ? "o" : "pressed");
    }
    return out.join(' ');
  }
};

TEST_F(CheckBoxRules, AClickChangesTheBoxItsTriStateFamilyAndItsRadioGroup) {
  struct Case {
    const char* name;
    const char* before;
    const char* click;
    bool tracking;
    const char* refuse;
    const char* after;
    const char* events;
  };
  // Every box unchecked; also the expected result when a click changes nothing.
  const char* allClear = "P=o A=o B=o R1=o R2=o C=o D=o E=o";
  const Case cases[] = {
      {"a child makes its parent mixed", allClear, "A", true, "", "P=~ A=x B=o R1=o R2=o C=o D=o E=o",
       "asked A|asked P|told P|told A"},
      {"the last child makes its parent checked", "P=~ A=o B=x R1=o R2=o C=o D=o E=o", "A", true, "",
       "P=x A=x B=x R1=o R2=o C=o D=o E=o", "asked A|asked P|told P|told A"},
      {"a parent takes its children along", allClear, "P", true, "", "P=x A=x B=x R1=o R2=o C=o D=o E=o",
       "asked P|asked A|told A|asked B|told B|told P"},
      {"without tracking only the box changes", allClear, "P", false, "", "P=x A=o B=o R1=o R2=o C=o D=o E=o",
       "asked P|told P"},
      {"a child the owner refuses stays as it was", allClear, "P", true, "A", "P=x A=o B=x R1=o R2=o C=o D=o E=o",
       "asked P|asked A|asked B|told B|told P"},
      {"the owner refuses the press", allClear, "C", true, "C", allClear, "asked C"},
      {"a checked box unchecks", "P=o A=o B=o R1=o R2=o C=x D=o E=o", "C", true, "", allClear, "asked C|told C"},
      {"a mixed box checks", "P=o A=o B=o R1=o R2=o C=~ D=o E=o", "C", true, "",
       "P=o A=o B=o R1=o R2=o C=x D=o E=o", "asked C|told C"},
      {"one radio button of a group is checked", "P=o A=o B=o R1=x R2=o C=o D=o E=o", "R2", true, "",
       "P=o A=o B=o R1=o R2=x C=o D=o E=o", "asked R2|told R2"},
      {"a checked radio button stays checked", "P=o A=o B=o R1=x R2=o C=o D=o E=o", "R1", true, "",
       "P=o A=o B=o R1=x R2=o C=o D=o E=o", "asked R1"},
      {"a disabled box is not asked", allClear, "D", true, "", allClear, ""},
      {"a button comes back up", "P=o A=o B=o R1=o R2=o C=o D=o E=x", "E", true, "", allClear, "asked E|told E"},
  };
  // Each case rewrites all eight states and the tracking and refusal settings, so cases do not
  // depend on one another.
  for (const Case& c : cases) {
    SetStates(c.before);
    host.tracking = c.tracking;
    host.refuseCheck = c.refuse;
    host.log.clear();
    const THitInfo hit = Hit(host.At(c.click), {hpOnItem, hpOnCheckBox});
    // The press is taken even for the disabled box D, which is never asked.
    EXPECT_TRUE(input.CheckBoxes().MousePress(true, hit)) << c.name;
    // The release may return false only when at most one event was logged: a refused press, an
    // already checked radio button, or the disabled box. Whenever a "told" event occurs it must
    // return true.
    EXPECT_TRUE(input.CheckBoxes().MouseRelease(hit) || host.log.size() <= 1) << c.name;
    EXPECT_EQ(States(), c.after) << c.name;
    EXPECT_EQ(host.log.join('|'), c.events) << c.name;
    // Whatever the outcome, no mouse check stays pending after the release.
    EXPECT_FALSE(host.view.states.Contains(tsMouseCheckPending)) << c.name;
  }
}

TEST_F(CheckBoxRules, APressLooksPressedUntilReleasedAndAwayFromTheBoxChangesNothing) {
  PLazyNode c = host.At("C");
  EXPECT_TRUE(input.CheckBoxes().MousePress(true, Hit(c, {hpOnItem, hpOnCheckBox})));
  // The press only shows the box as pressed; the state change waits for the release.
  EXPECT_EQ(c->CheckState, csUncheckedPressed);
  EXPECT_TRUE(host.view.states.Contains(tsMouseCheckPending));
  // A second press while one waits is taken but not asked again.
  EXPECT_TRUE(input.CheckBoxes().MousePress(true, Hit(host.At("B"), {hpOnItem, hpOnCheckBox})));
  // Releasing off the box still counts as handled but restores the normal look without changing
  // the state.
  EXPECT_TRUE(input.CheckBoxes().MouseRelease(Hit(c, {hpOnItem, hpOnLabel})));
  EXPECT_EQ(c->CheckState, csUncheckedNormal);
  // The second press, on B, was not asked about, so only C appears.
  EXPECT_EQ(host.log.join('|'), "asked C");
  // With nothing pending, a release is not the boxes' to handle.
  EXPECT_FALSE(input.CheckBoxes().MouseRelease(Hit(c, {hpOnItem, hpOnCheckBox})));
}

TEST_F(CheckBoxRules, OnlyALeftPressOnABoxWithCheckSupportIsTheBoxes) {
  PLazyNode c = host.At("C");
  // Each refusal here logs nothing: a right press, a press on the label, a press with check
  // support off, and a key with check support off.
  EXPECT_FALSE(input.CheckBoxes().MousePress(false, Hit(c, {hpOnItem, hpOnCheckBox})));
  EXPECT_FALSE(input.CheckBoxes().MousePress(true, Hit(c, {hpOnItem, hpOnLabel})));
  host.miscOptions = {};
  EXPECT_FALSE(input.CheckBoxes().MousePress(true, Hit(c, {hpOnItem, hpOnCheckBox})));
  EXPECT_FALSE(input.CheckBoxes().KeyPress(c));
  EXPECT_TRUE(host.log.isEmpty());
}

TEST_F(CheckBoxRules, SpaceChecksTheFocusedNodeOnReleaseUnlessAnotherKeyOrNodeCameBetween) {
  struct Case {
    const char* name;
    bool otherKey;      // another key went down before Space came up
    const char* focus;  // the focused node when Space comes up
    TCheckState after;
  };
  const Case cases[] = {{"released on the node", false, "C", csCheckedNormal},
                        {"another key between", true, "C", csUncheckedNormal},
                        {"the focus moved", false, "B", csUncheckedNormal}};
  // Each case restores C unchecked and focused before pressing Space.
  for (const Case& c : cases) {
    PLazyNode node = host.At("C");
    node->CheckState = csUncheckedNormal;
    host.view.focusedNode = node;
    // Space is taken on the key's way down and only records C as pending; nothing is checked until
    // the release.
    EXPECT_TRUE(input.KeyDown(Qt::Key_Space, {}, " ")) << c.name;
    EXPECT_TRUE(host.view.states.Contains(tsKeyCheckPending)) << c.name;
    EXPECT_EQ(state.KeyCheckNode(), node) << c.name;
    if (c.otherKey) input.CheckBoxes().OtherKeyPressed();
    host.view.focusedNode = host.At(c.focus);
    // The release reports true unless another key came between, even when the focus moved, yet
    // only the first case actually changes C.
    EXPECT_EQ(input.CheckBoxes().KeyRelease(host.view.focusedNode), !c.otherKey) << c.name;
    EXPECT_EQ(node->CheckState, c.after) << c.name;
    // All three outcomes clear the pending key check.
    EXPECT_FALSE(host.view.states.Contains(tsKeyCheckPending)) << c.name;
  }
}

TEST_F(CheckBoxRules, AFreedNodeLeavesAPendingPress) {
  PLazyNode c = host.At("C");
  input.CheckBoxes().MousePress(true, Hit(c, {hpOnItem, hpOnCheckBox}));
  // Forgetting some other node keeps the pending press; forgetting the pressed node clears both
  // the state and the stored node.
  input.CheckBoxes().ForgetNode(host.At("B"));
  EXPECT_TRUE(host.view.states.Contains(tsMouseCheckPending));
  input.CheckBoxes().ForgetNode(c);
  EXPECT_FALSE(host.view.states.Contains(tsMouseCheckPending));
  EXPECT_EQ(state.MouseCheckNode(), nullptr);
}

// ---- Keys -------------------------------------------------------------------------------

class RowRules : public InputRules {
protected:
  // 0 (expanded) over 0.0 and 0.1; 1 (collapsed) over 1.0; 2.
  void SetUp() override {
    // Visible rows in order are 0, 0.0, 0.1, 1, 2; 1.0 stays hidden under the collapsed 1.
    PLazyNode zero = host.Add("0");
    zero->Include(nsExpanded);
    host.Add("0.0", zero);
    host.Add("0.1", zero);
    PLazyNode one = host.Add("1");
    host.Add("1.0", one);
    host.Add("2");
  }
};

TEST_F(RowRules, AKeyAsksTheTreeForWhatItsCommandDoes) {
  struct Case {
    int key;
    TShiftState shift;
    const char* text;
    const char* focused;  // "" for none
    bool taken;
    const char* calls;
  };
  // Traces: Up with no focus goes to the last row 2. PageDown from 0 moves two rows to 0.1, and
  // PageUp from 2 moves two rows back to 0.1. Ctrl+Down logs -20, one row height. F2 with no focus
  // does nothing. Tab is not taken because wantTabs is false, and Minus on the already collapsed 1
  // logs nothing.
  const Case cases[] = {
      {Qt::Key_Down, {}, "", "0.0", true, "focus 0.1"},
      {Qt::Key_Down, {ssShift}, "", "0.1", true, "focus+range 1"},
      {Qt::Key_Down, {}, "", "2", true, ""},  // the last row: nowhere to go
      {Qt::Key_Up, {}, "", "", true, "focus 2"},
      {Qt::Key_Home, {}, "", "1", true, "focus 0"},
      {Qt::Key_End, {}, "", "0", true, "focus 2"},
      {Qt::Key_PageDown, {}, "", "0", true, "focus 0.1"},  // two rows of 20 fit into 50
      {Qt::Key_PageUp, {}, "", "2", true, "focus 0.1"},
      {Qt::Key_Left, {}, "", "0", true, "toggle 0"},      // expanded: collapses
      {Qt::Key_Left, {}, "", "0.1", true, "focus 0"},     // a child: to its parent
      {Qt::Key_Left, {}, "", "2", true, ""},              // a top row stays
      {Qt::Key_Right, {}, "", "1", true, "toggle 1"},     // collapsed: expands
      {Qt::Key_Right, {}, "", "0", true, "focus 0.0"},    // expanded: to its first child
      {Qt::Key_Backspace, {}, "", "0.1", true, "focus 0"},
      {Qt::Key_Plus, {}, "+", "1", true, "toggle 1"},
      {Qt::Key_Minus, {}, "-", "1", true, ""},            // already collapsed
      {Qt::Key_Asterisk, {}, "*", "1", true, "expand all 1"},
      {Qt::Key_Down, {ssCtrl}, "", "0", true, "offset y -20"},
      {Qt::Key_Left, {ssCtrl}, "", "0", true, "offset x 16"},
      {Qt::Key_A, {ssCtrl}, "", "0", true, "select all"},
      {Qt::Key_C, {ssCtrl}, "", "0", true, "copy"},
      {Qt::Key_F2, {}, "", "1", true, "edit 1"},
      {Qt::Key_F2, {}, "", "", true, ""},
      {Qt::Key_Tab, {}, "\t", "0", false, ""},            // the tree does not want tabs
      {Qt::Key_Escape, {}, "", "0", true, ""},            // nothing to cancel
      {Qt::Key_A, {}, "a", "0", true, "search a"},        // a printable key searches
      {Qt::Key_A, {ssAlt}, "a", "0", false, ""},
  };
  for (const Case& c : cases) {
    host.log.clear();
    // An empty focused name means no focus, which the Up and second F2 cases use.
    host.view.focusedNode = *c.focused ? host.At(c.focused) : nullptr;
    // The key is printed in hex so a failure names the case.
    const QString what = QString("key %1 on %2").arg(c.key, 0, 16).arg(c.focused);
    EXPECT_EQ(input.KeyDown(c.key, c.shift, c.text), c.taken) << what.toStdString();
    EXPECT_EQ(host.log.join('|'), c.calls) << what.toStdString();
  }
}

TEST_F(RowRules, EscapeEndsTheSelectionRectangleBeforeTheEditor) {
  // Both an editor and a selection rectangle are active, so the first Escape must choose which one
  // to end.
  host.editing = true;
  host.view.states += TLazyTreeStates{tsDrawSelecting, tsDrawSelPending};
  EXPECT_TRUE(input.KeyDown(Qt::Key_Escape, {}, ""));
  EXPECT_FALSE(host.view.states.Intersects({tsDrawSelecting, tsDrawSelPending}));
  EXPECT_TRUE(host.log.isEmpty());
  // With the rectangle gone, the second Escape reaches the editor.
  EXPECT_TRUE(input.KeyDown(Qt::Key_Escape, {}, ""));
  EXPECT_EQ(host.log.join('|'), "cancel edit");
}

// ---- Clicks -----------------------------------------------------------------------------

TEST_F(RowRules, AClickFocusesAndSelectsAndModifiersExtendOrToggle) {
  // Multi-select lets Shift and Ctrl extend the selection instead of replacing it.
  host.selectionOptions = {toMultiSelect};
  struct Step {
    const char* node;
    TShiftState shift;
    const char* calls;
  };
  // A plain click clears the selection, then focuses and selects. Shift selects the range from the
  // earlier click at 0.0 to 1. Ctrl on 0 adds it, and a second Ctrl click on the already focused 0
  // removes it with no focus event.
  const Step steps[] = {
      {"0.0", {}, "unselect all|focused 0.0|select 0.0"},
      {"1", {ssShift}, "focused 1|range 0.0..1"},
      {"0", {ssCtrl}, "focused 0|select 0"},
      {"0", {ssCtrl}, "unselect 0"},
  };
  for (const Step& s : steps) {
    host.log.clear();
    input.NodeClick(Qt::LeftButton, s.shift, Hit(host.At(s.node), {hpOnItem, hpOnLabel}));
    EXPECT_EQ(host.log.join('|'), s.calls) << s.node;
    // After every step the clicked node holds the focus.
    EXPECT_EQ(host.view.focusedNode, host.At(s.node));
  }
}

TEST_F(RowRules, AClickOnTheButtonTogglesAndBesideTheRowsClearsAndMayStartARectangle) {
  host.selectionOptions = {toMultiSelect};
  // A click on the expand button only toggles; it does not focus or select.
  input.NodeClick(Qt::LeftButton, {}, Hit(host.At("1"), {hpOnItem, hpOnButton}));
  // A click on no row clears the selection and marks a rectangle as pending, and the release ends
  // it.
  input.NodeClick(Qt::LeftButton, {}, Hit(nullptr, {hpNowhere}));
  EXPECT_EQ(host.log.join('|'), "toggle 1|unselect all|rectangle");
  EXPECT_TRUE(host.view.states.Contains(tsDrawSelPending));
  host.log.clear();
  input.NodeRelease(Qt::LeftButton, {}, Hit(nullptr, {hpNowhere}));
  EXPECT_EQ(host.log.join('|'), "rectangle ends");
  EXPECT_FALSE(host.view.states.Contains(tsDrawSelPending));
}

TEST_F(RowRules, ASecondClickOnTheFocusedLabelMakesAnEditPendingThatTheReleaseTimes) {
  PLazyNode node = host.At("2");
  // The first click only focuses 2, so no edit is pending yet.
  input.NodeClick(Qt::LeftButton, {}, Hit(node, {hpOnItem, hpOnLabel}));
  EXPECT_FALSE(host.view.states.Contains(tsEditPending));
  // A second click on the label of the already focused node makes the edit pending.
  input.NodeClick(Qt::LeftButton, {}, Hit(node, {hpOnItem, hpOnLabel}));
  EXPECT_TRUE(host.view.states.Contains(tsEditPending));
  // The release starts the edit timer rather than opening the editor at once.
  input.NodeRelease(Qt::LeftButton, {}, Hit(node, {hpOnItem, hpOnLabel}));
  EXPECT_TRUE(state.TimerRunning(EditTimer));
  // A double click never edits.
  input.NodeDblClick(Qt::LeftButton, {}, Hit(node, {hpOnItem, hpOnLabel}));
  EXPECT_FALSE(state.TimerRunning(EditTimer));
  EXPECT_FALSE(host.view.states.Contains(tsEditPending));
}

// ---- Wheel, panning, auto-scroll --------------------------------------------------------

TEST_F(InputRules, WheelNotchesScrollRowsOrAPageDownAndIndentsAcrossWithoutRoomDown) {
  // With rangeY 500 there is room below the 50-pixel window, so the wheel scrolls vertically: 120
  // → 3 × 20 = 60, and Ctrl -120 → two whole rows = -40. With rangeY 40 it scrolls across by the
  // indent: -240 → -32, two notches of 16, and Ctrl 120 → 96, the six indents of 16 that fit into
  // 100. The fake logs each value it is given and stores nothing.
  struct Case {
    int rangeY;  // the window is 50 high and 100 wide, rows 20, the indent 16
    int angle;
    bool ctrl;
    const char* calls;
  };
  const Case cases[] = {
      {500, 120, false, "offset y 60"},   // three lines a notch
      {500, -120, true, "offset y -40"},  // Ctrl: the whole rows that fit
      {40, -240, false, "offset x -32"},
      {40, 120, true, "offset x 96"},
      {500, 60, false, ""},               // half a notch waits for the rest
      {500, 60, false, "offset y 60"},
  };
  // The leftover half notch carries from one case into the next, so the last two cases depend on
  // their order.
  for (const Case& c : cases) {
    host.log.clear();
    host.view.rangeY = c.rangeY;
    input.Wheel(c.angle, c.ctrl);
    EXPECT_EQ(host.log.join('|'), c.calls) << c.rangeY << " " << c.angle;
  }
}

TEST_F(InputRules, PanningStepsWithTheMouseAndTheWheelEndsIt) {
  host.view.rangeX = host.view.rangeY = 500;
  // Panning starts the scroll timer; each tick below moves the view from the mouse's position.
  input.StartWheelPanning({0, 0});
  EXPECT_TRUE(host.view.states.Contains(tsWheelPanning));
  EXPECT_TRUE(state.TimerRunning(ScrollTimer));
  // A mouse this close to the start point logs no offsets.
  host.mouse = {5, 0};  // in the dead zone
  input.ScrollTimerFired();
  host.mouse = {30, -15};
  input.ScrollTimerFired();
  // The log shows panning ending before the wheel's usual 60-pixel scroll.
  input.Wheel(120, false);  // the wheel ends panning before it scrolls
  EXPECT_EQ(host.log.join('|'), "panning LT_MOVEALL|offsets -5,2|panning ends|offset y 60");
  EXPECT_FALSE(host.view.states.Intersects({tsWheelPanning, tsScrolling}));
  EXPECT_FALSE(state.TimerRunning(ScrollTimer));
}

TEST_F(InputRules, AutoScrollStepsOutsideTheWindowAndStopsInside) {
  // A pending scroll during rectangle selection, as a drag beyond the edge would leave it.
  host.view.states += TLazyTreeStates{tsScrollPending, tsDrawSelecting};
  // At y 60 the mouse is below the 50-pixel window, so AutoScrollsAt reports that the view should
  // scroll, and the tick turns the pending scroll into scrolling.
  host.mouse = {10, 60};
  input.ScrollTimerFired();
  EXPECT_TRUE(host.view.states.Contains(tsScrolling));
  EXPECT_FALSE(host.view.states.Contains(tsScrollPending));
  EXPECT_TRUE(state.TimerRunning(ScrollTimer));
  // At y 20 the mouse is back inside the window, so the tick stops scrolling and its timer.
  host.mouse = {10, 20};
  input.ScrollTimerFired();
  EXPECT_EQ(host.log.join('|'), "auto-scroll step|rectangle follows");
  EXPECT_FALSE(host.view.states.Contains(tsScrolling));
  EXPECT_FALSE(state.TimerRunning(ScrollTimer));
}

}  // namespace
