// The data-transfer controller against a fake host, no tree widget: the cut and copy
// marks through copy, cut, cancel and delete; where pasted nodes go for each paste mode
// and target, and what the owner is asked; a cut from another tree moving its nodes.
#include "treeview/LazyNodeStore.h"
#include "treeview/LazySelection.h"
#include "treeview/LazyTreeStream.h"
#include "treeview/LazyTreeStreaming.h"
#include "treeview/LazyTreeTransferController.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

#include <gtest/gtest.h>

#include <map>

namespace {

QString ModeName(TLTNodeAttachMode mode) {
  // The table is indexed by the mode's value, so its order has to follow the order of the
  // TLTNodeAttachMode values. This lets the log spell modes as the paste table expects, for
  // example "connect after B".
  static const char* const names[] = {"nowhere", "before", "after", "first", "last"};
  return names[mode];
}

// Every QMimeData in these tests holds tree data under this one type. LeafData writes under it,
// and the damaged-data test reads and rewrites the block under the same type.
QString TreeDataType() { return ClipboardFormatMimeType(CF_LAZYTREEDATA()); }

// Tree data of Count leaf nodes: a 32-bit size, then node chunks holding only a base chunk.
std::unique_ptr<QMimeData> LeafData(int count) {
  QByteArray chunks;
  for (int i = 0; i < count; ++i) {
    // Each chunk is a node-chunk header, then a base-chunk header, then 17 body bytes. The array
    // is zero-initialised, so the body stays all zeros.
    char chunk[2 * kChunkHeaderSize + 17] = {};
    qToLittleEndian<std::uint32_t>(NodeChunk, chunk);
    // The node chunk's size counts what follows its own header: one base-chunk header plus the 17
    // body bytes.
    qToLittleEndian<std::uint32_t>(kChunkHeaderSize + 17, chunk + 4);
    qToLittleEndian<std::uint32_t>(BaseChunk, chunk + kChunkHeaderSize);
    qToLittleEndian<std::uint32_t>(17, chunk + kChunkHeaderSize + 4);
    chunks.append(chunk, sizeof chunk);
  }
  // The 32-bit prefix holds the byte count of all chunks, not the node count. For two leaves that
  // is 2 × (2·kChunkHeaderSize + 17).
  QByteArray block(4, '\0');
  qToLittleEndian<std::uint32_t>(static_cast<std::uint32_t>(chunks.size()), block.data());
  auto data = std::make_unique<QMimeData>();
  data->setData(TreeDataType(), block + chunks);
  return data;
}

// Top-level nodes A, B (with child b) and C, named by one letter; nodes a paste adds are
// named 1, 2, ... Every call that changes the tree or asks the owner goes to the log.
class FakeHost final : public TLazyTreeTransferHost {
public:
  // Each node carries one char of data, its one-letter name. After construction the root's
  // children are A, B and C in that order, and B has the single child b.
  FakeHost() {
    store.SetNodeDataSize(sizeof(char));
    for (char name : {'A', 'B', 'C'}) Add(store.Root(), name);
    Add(Node('B'), 'b');
  }
  PLazyNode Add(PLazyNode parent, char name) {
    PLazyNode node = store.NewNode();
    *static_cast<char*>(store.NodeData(node)) = name;
    // Linking as the last child keeps siblings in the order Add is called.
    store.Link(node, parent, amAddChildLast);
    // Only nodes made through Add enter this map. Nodes made by ConnectNewNode are never looked up
    // by name, and DeleteNode never reaches them.
    nodes[name] = node;
    return node;
  }
  // at() throws std::out_of_range for a name that was never added. A typo in a test's selection
  // string therefore fails loudly.
  PLazyNode Node(char name) { return nodes.at(name); }
  QString Name(PLazyNode node) const {
    if (!node) return "-";
    // The store was built with this host as its owner. A node belonging to another host's store
    // prints as "other", which is how a move into another tree's root shows in the log.
    if (TLazyNodeStore::OwnerOf(node) != this) return "other";
    return node == store.Root() ? "root" : QString(*static_cast<const char*>(store.NodeData(node)));
  }
  // Names are joined with no separator, so a marked set of A and C compares equal to "AC".
  QString Names(const QVector<PLazyNode>& nodes) const {
    QStringList names;
    for (PLazyNode node : nodes) names << Name(node);
    return names.join("");
  }
  // An empty string selects nothing, which the "nothing selected" case relies on.
  void Select(const char* names) {
    for (const char* n = names; *n; ++n) selection.Insert(Node(*n));
  }

  TLazyNodeStore store{this};
  std::map<char, PLazyNode> nodes;
  TLazySelection selection{store};
  TClipboardFormats formats{nullptr};
  // Members are built in declaration order. The store, selection and formats therefore exist
  // before the controller is given references to them.
  TLazyTreeTransferController transfer{*this, selection, formats};
  QStringList log;
  TLTMiscOptions misc;
  TLazyTreeStates states;
  QString refuse;  // the nodes whose copy the owner refuses
  // Makes CreateClipboardData return null, as if the owner had nothing to put on the clipboard.
  bool noClipboardData = false;
  FakeHost* source = nullptr;  // the live tree the clipboard's data came from
  // Pasted nodes are named '1', '2', … in creation order. The counter is per host, so each fresh
  // host starts again at '1'.
  char nextName = '1';
  QObject self;

  const QObject* TreeObject() const override { return &self; }
  TLTMiscOptions MiscOptions() const override { return misc; }
  bool MultiSelect() const override { return true; }
  TLazyTreeStates States() const override { return states; }
  // Enter is added before leave is removed, so a state named in both ends up left.
  void StateChange(TLazyTreeStates enter, TLazyTreeStates leave) override {
    states += enter;
    states -= leave;
  }
  // Begin and end are logged so the tests can check that paste work sits inside one update
  // bracket.
  void BeginTreeUpdate() override { log << "begin"; }
  void EndTreeUpdate() override { log << "end"; }
  void InvalidateTree() override {}
  PLazyNode RootNode() const override { return store.Root(); }
  PLazyNode FocusedNode() const override { return nullptr; }
  TLTNodeAttachMode DefaultPasteMode() const override { return amAddChildLast; }
  unsigned VisibleCount() const override { return 4; }
  PLazyNode GetNextRaw(PLazyNode) override { return nullptr; }
  QVector<PLazyNode> SortedSelection() override { return selection.InTreeOrder(true); }
  void SelectAllNodes() override { log << "select all"; }
  void DeleteSelectedItems() override { log << "delete selected"; }

  PLazyNode ConnectNewNode(PLazyNode destination, TLTNodeAttachMode mode) override {
    // The mode and destination are logged before the node is linked. The destination is what the
    // controller chose, which may differ from the paste target, as in "connect after 1".
    log << "connect " + ModeName(mode) + " " + Name(destination);
    PLazyNode node = store.NewNode();
    *static_cast<char*>(store.NodeData(node)) = nextName++;
    store.Link(node, destination, mode);
    return node;
  }
  void SkipNodeChunk(TLazyTreeStream& stream) override { TLazyTreeStreamer::SkipNodeChunk(stream); }
  void WriteNodeChunk(TLazyTreeStream&, PLazyNode) override {}
  // Reading is only a skip, so every pasted node stays a leaf whatever its chunk holds.
  void AddNodesFromStream(TLazyTreeStream& stream, PLazyNode) override { TLazyTreeStreamer::SkipNodeChunk(stream); }
  // The node and its subtree leave the tree, and with it their marks.
  void DeleteNode(PLazyNode node) override {
    log << "delete " + Name(node);
    // Only the mark is cleared. The node is not unlinked, so the other tests' trees keep their
    // shape.
    for (auto [name, run] : nodes)
      if (run == node || TLazyNodeStore::NodeHasAncestor(run, node)) run->Exclude(nsCutOrCopy);
  }
  void StructureChange(PLazyNode node, TChangeReason reason) override {
    // Every reason other than crNodeCopied is logged as "added".
    log << QString("change %1 %2").arg(Name(node), reason == crNodeCopied ? "copied" : "added");
  }

  bool NodeCopying(PLazyNode node, PLazyNode target) override {
    log << "copying " + Name(node) + " to " + Name(target);
    // A node is refused when its one-letter name appears in refuse. With refuse "1", the first
    // pasted node is turned down.
    return !refuse.contains(Name(node));
  }
  void NodeCopied(PLazyNode node) override { log << "copied " + Name(node); }
  void UserClipboardFormats(QVector<TFormatEtc>&) override {}
  THResult RenderOtherFormat(const TFormatEtc&, TStgMedium&, bool) override { return E_FAIL; }
  std::unique_ptr<QMimeData> NewDataObject(bool) override { return std::make_unique<QMimeData>(); }
  bool IsOwnDataObject(const QMimeData*) const override { return false; }

  std::unique_ptr<QMimeData> CreateClipboardData(bool) override {
    // One leaf's worth of data stands for whatever the selection holds.
    return noClipboardData ? nullptr : LeafData(1);
  }
  // These forward to the controller, so calls the controller makes back through the host interface
  // reach the same controller and its marks.
  QVector<TFormatEtc> ClipboardFormatEtcs() override { return transfer.ClipboardFormatEtcs(); }
  void CopySelectedToClipboard() override { transfer.CopySelectedToClipboard(); }
  void CutSelectedToClipboard() override { transfer.CutSelectedToClipboard(); }
  bool PasteFromClipboard() override { return transfer.PasteFromClipboard(); }

  // The data is ignored. Null means the clipboard's data came from no live tree, and a pointer to
  // another host makes a paste a move from that tree.
  TLazyTreeTransferHost* SourceOf(const QMimeData*) override { return source; }
  QVector<PLazyNode> DragSelection() override { return {}; }
  QVector<PLazyNode> SortedCutCopySet() override { return transfer.SortedCutCopySet(true); }
  bool MoveNode(PLazyNode node, PLazyNode target, TLTNodeAttachMode mode) override {
    log << "move " + Name(node) + " " + ModeName(mode) + " " + Name(target);
    // The move is only logged and reported as done. The node stays linked in its own tree.
    return true;
  }
  void ForgetDraggedNode(PLazyNode node) override { log << "forget " + Name(node); }
  void CancelCutCopyMarks() override {
    log << "cancel marks";
    transfer.CancelCutCopyMarks();
  }
};

QString StateNames(TLazyTreeStates states) {
  // Cut is tested first, so a state set holding both cut and copy reads "cut".
  return states.Contains(tsCutPending) ? "cut" : states.Contains(tsCopyPending) ? "copy" : "-";
}

TEST(TransferController, CutAndCopyMarksFollowTheClipboard) {
  struct Case {
    const char* name;
    const char* select;
    QStringList steps;
    bool readOnly;
    bool noData;
    QString state;   // cut, copy or - afterwards
    QString marked;  // the cut and copy set afterwards
    QStringList deleted;
  };
  // In "deleting the cut set", C goes before A, the reverse of tree order. In "a marked child goes
  // with its parent", only B is deleted, because b leaves with it.
  const Case cases[] = {
      {"copy marks the selection", "AC", {"copy"}, false, false, "copy", "AC", {}},
      {"cut marks the selection", "AC", {"cut"}, false, false, "cut", "AC", {}},
      {"a cut drops the copy marks first", "AC", {"copy", "cut"}, false, false, "cut", "AC", {}},
      {"nothing selected, nothing marked", "", {"copy"}, false, false, "-", "", {}},
      {"no data for the clipboard, no marks", "AC", {"cut"}, false, true, "-", "", {}},
      {"a read-only tree cuts nothing", "AC", {"cut"}, true, false, "-", "", {}},
      {"cancel clears the marks", "AC", {"copy", "cancel"}, false, false, "-", "", {}},
      {"deleting the cut set deletes from the back", "AC", {"cut", "delete"}, false, false, "-", "", {"C", "A"}},
      {"a copy set is not deleted", "AC", {"copy", "delete"}, false, false, "copy", "AC", {}},
      {"a marked child goes with its parent", "Bb", {"cut", "delete"}, false, false, "-", "", {"B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh host per case keeps log, marks and states from one case out of the next.
    FakeHost host;
    host.Select(c.select);
    host.noClipboardData = c.noData;
    if (c.readOnly) host.misc.Include(toReadOnly);
    // Steps run in table order. A step name that matches none of the four does nothing.
    for (const QString& step : c.steps) {
      if (step == "copy") host.transfer.CopySelectedToClipboard();
      if (step == "cut") host.transfer.CutSelectedToClipboard();
      if (step == "cancel") host.transfer.CancelCutCopyMarks();
      if (step == "delete") host.transfer.DeleteMarkedCutNodes();
    }
    EXPECT_EQ(StateNames(host.states), c.state);
    EXPECT_EQ(host.Names(host.transfer.SortedCutCopySet(true)), c.marked);
    QStringList deleted;
    for (const QString& entry : host.log)
      if (entry.startsWith("delete ")) deleted << entry.mid(7);
    EXPECT_EQ(deleted, c.deleted);
  }
}

TEST(TransferController, PastedNodesGoWhereTheModeSaysAndTheOwnerIsAsked) {
  struct Case {
    const char* name;
    TLTNodeAttachMode mode;
    char target;  // 0: nil, the root
    QString refuse;
    bool pasted;
    QStringList log;  // what adds nodes and asks the owner, inside the update bracket
  };
  // After a node, each later node goes after the one pasted before it, so the order holds. Before
  // a node, each goes right before the target, which also keeps 1 ahead of 2. The owner is always
  // asked with the paste target, B or "-", not the node the controller connected to. A refused
  // node is deleted, and the next one is placed as if the refused node had never been.
  const Case cases[] = {
      {"after a node: each after the one before",
       amInsertAfter, 'B', "", true,
       {"connect after B", "copying 1 to B", "copied 1", "change 1 added", "connect after 1", "copying 2 to B",
        "copied 2", "change 2 added"}},
      {"before a node: each before it, in order",
       amInsertBefore, 'B', "", true,
       {"connect before B", "copying 1 to B", "copied 1", "change 1 added", "connect before B", "copying 2 to B",
        "copied 2", "change 2 added"}},
      {"first child: the second after the first",
       amAddChildFirst, 'B', "", true,
       {"connect first B", "copying 1 to B", "copied 1", "change 1 added", "connect after 1", "copying 2 to B",
        "copied 2", "change 2 added"}},
      {"last child: both at the end",
       amAddChildLast, 'B', "", true,
       {"connect last B", "copying 1 to B", "copied 1", "change 1 added", "connect last B", "copying 2 to B",
        "copied 2", "change 2 added"}},
      {"before the root is first under it, the owner told of no target",
       amInsertBefore, 0, "", true,
       {"connect first root", "copying 1 to -", "copied 1", "change 1 added", "connect after 1", "copying 2 to -",
        "copied 2", "change 2 added"}},
      {"after the root is last under it",
       amInsertAfter, 0, "", true,
       {"connect last root", "copying 1 to -", "copied 1", "change 1 added", "connect last root", "copying 2 to -",
        "copied 2", "change 2 added"}},
      {"a refused copy is deleted and the next goes where it would have",
       amInsertAfter, 'B', "1", true,
       {"connect after B", "copying 1 to B", "delete 1", "connect after B", "copying 2 to B", "copied 2",
        "change 2 added"}},
      {"nowhere pastes nothing", amNoWhere, 'B', "", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHost host;
    host.refuse = c.refuse;
    // Two leaves, so each case shows how the second node is placed relative to the first.
    const auto data = LeafData(2);
    // A null target stands for the root, and a null first argument pastes data from no live tree.
    EXPECT_EQ(host.transfer.ProcessTreeData(nullptr, data.get(), false, c.mode, c.target ? host.Node(c.target) : nullptr),
              c.pasted);
    QStringList expected = c.log;
    // The begin/end bracket is expected only when something was pasted. A paste to nowhere logs
    // nothing at all.
    if (c.pasted) {
      expected.prepend("begin");
      expected.append("end");
    }
    EXPECT_EQ(host.log, expected);
  }
}

TEST(TransferController, PastingItsOwnDataReportsCopies) {
  FakeHost host;
  const auto data = LeafData(1);
  // Passing the host itself as the source turns the structure change from "added" into "copied".
  ASSERT_TRUE(host.transfer.ProcessTreeData(&host, data.get(), false, amAddChildLast, nullptr));
  EXPECT_TRUE(host.log.contains("change 1 copied"));
}

TEST(TransferController, RefusesReadOnlyTreesAndDamagedData) {
  FakeHost readOnly;
  readOnly.misc.Include(toReadOnly);
  EXPECT_FALSE(readOnly.transfer.ProcessTreeData(nullptr, LeafData(1).get(), false, amAddChildLast, nullptr));
  // Not even "begin" is logged, so a read-only tree is turned away before any update starts.
  EXPECT_TRUE(readOnly.log.isEmpty());

  // The second chunk is cut short: the first is not added either.
  FakeHost host;
  auto data = LeafData(2);
  QByteArray block = data->data(TreeDataType());
  // Three bytes come off the end of the second chunk's body.
  block.chop(3);
  // The prefix is rewritten to the shortened length, so the damage lies only inside the second
  // chunk and not in the block size.
  qToLittleEndian<std::uint32_t>(static_cast<std::uint32_t>(block.size() - 4), block.data());
  data->setData(TreeDataType(), block);
  EXPECT_THROW(host.transfer.ProcessTreeData(nullptr, data.get(), false, amAddChildLast, nullptr), ELazyTreeError);
  // The empty log shows the data is rejected before the update bracket opens and before the first,
  // intact node is connected.
  EXPECT_TRUE(host.log.isEmpty());
}

TEST(TransferController, PastingACutFromAnotherTreeMovesItsNodesAndDropsItsMarks) {
  FakeHost source;
  source.Select("AC");
  source.transfer.CutSelectedToClipboard();
  ASSERT_EQ(StateNames(source.states), "cut");
  FakeHost target;
  // The target learns the clipboard's data came from the live source tree.
  target.source = &source;
  ASSERT_TRUE(target.transfer.PasteFromClipboard());
  // The source's nodes move; nothing is read from the data into the target.
  EXPECT_EQ(source.log, (QStringList{"move A last other", "forget A", "move C last other", "forget C", "cancel marks"}));
  EXPECT_EQ(target.log, (QStringList{"begin", "end"}));
  EXPECT_EQ(StateNames(source.states), "-");
}

TEST(TransferController, EditActionsAskTheHostForWhatADescendantMayTakeOver) {
  FakeHost host;
  host.Select("A");
  // Select-all and delete are handed to the host, which logs them, and both report they were
  // handled.
  EXPECT_TRUE(host.transfer.ExecuteEditAction(eaSelectAll));
  EXPECT_TRUE(host.transfer.ExecuteEditAction(eaDelete));
  host.misc.Include(toReadOnly);
  // In a read-only tree the delete is refused and not handed on, so the log keeps only the two
  // earlier entries.
  EXPECT_FALSE(host.transfer.ExecuteEditAction(eaDelete));
  EXPECT_EQ(host.log, (QStringList{"select all", "delete selected"}));
}

}  // namespace
