// The streamer against a fake host, without a tree control: what a written tree reads back
// as, which streams are refused before the tree is touched, and what the host is asked.
#include "treeview/LazyNodeStore.h"
#include "treeview/LazySelection.h"
#include "treeview/LazyTreeStream.h"
#include "treeview/LazyTreeStreaming.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Nodes carry one letter, which the owner's chunk holds; the host records its calls.
class StreamFixture : public TLazyTreeStreamHost {
public:
  // Each node's data area holds one char, the letter that Name, SaveNode and LoadNode share. The
  // constructor sets this size before Add or the streamer make any node.
  StreamFixture() { store.SetNodeDataSize(sizeof(char)); }
  // The node comes from the host's own MakeNewNode, so it starts as '?'. It then takes its letter
  // and states and is linked as the parent's last child. Without a state list the node is only
  // nsInitialized; an empty list leaves it uninitialised.
  PLazyNode Add(PLazyNode parent, char name, std::initializer_list<TLazyNodeState> states = {nsInitialized}) {
    PLazyNode node = MakeNewNode();
    Name(node) = name;
    for (TLazyNodeState state : states) node->Include(state);
    store.Link(node, parent, amAddChildLast);
    return node;
  }
  // Returns a reference into the store's data for the node, so writing through it renames the node
  // in place.
  char& Name(PLazyNode node) { return *static_cast<char*>(store.NodeData(node)); }
  // "A(12)B": names with their children in brackets.
  std::string Shape(PLazyNode parent) {
    std::string shape;
    for (PLazyNode run = parent->FirstChild; run; run = run->NextSibling) {
      shape += Name(run);
      if (run->FirstChild) shape += "(" + Shape(run) + ")";
    }
    return shape;
  }

  // Members are built in declaration order, and the selection and the streamer take references to
  // earlier members, so the store must stay first and the streamer last.
  TLazyNodeStore store{nullptr};
  TLazySelection selection{store};
  TLazyTreeStreamer streamer{*this, store, selection};
  bool readOnly = false;
  bool initOnSave = false;
  bool multiSelect = true;
  int updateDepth = 0;
  // The host's calls as letters: "i" plus the name for InitializeNode, "+" for InitializeChildren,
  // "X" Clear, "D" DeleteNode, "n" or "N" NodeCopied, "c" Change, "S" ShowChangedRows.
  std::string asked;

private:
  // The streamer reaches these overrides only through the TLazyTreeStreamHost interface, so they
  // stay private here.
  bool IsReadOnly() const override { return readOnly; }
  bool InitializesOnSave() const override { return initOnSave; }
  bool MultiSelects() const override { return multiSelect; }
  void InitializeNode(PLazyNode node) override {
    node->Include(nsInitialized);
    asked += std::string("i") + Name(node);
  }
  void InitializeChildren(PLazyNode node) override { asked += std::string("+") + Name(node); }
  // A node whose chunk is never loaded keeps '?' and shows up as such in Shape.
  PLazyNode MakeNewNode() override {
    PLazyNode node = store.NewNode();
    Name(node) = '?';
    return node;
  }
  void ConnectNode(PLazyNode node, PLazyNode destination, TLTNodeAttachMode mode) override {
    store.Link(node, destination, mode);
  }
  void Clear() override { asked += "X"; }
  void DeleteNode(PLazyNode) override { asked += "D"; }
  // Updates are only counted; UpdateCount reports the depth, and the tests expect it back at 0
  // after a read.
  void BeginTreeUpdate() override { ++updateDepth; }
  void EndTreeUpdate() override { --updateDepth; }
  // The owner's chunk is the single letter, written and read back with the node's other data.
  void SaveNode(PLazyNode node, TLazyTreeStream& stream) override { stream.WriteValue(Name(node)); }
  void LoadNode(PLazyNode node, TLazyTreeStream& stream) override { stream.ReadValue(Name(node)); }
  void NodeCopied(PLazyNode node) override { asked += node ? "n" : "N"; }
  void Change(PLazyNode) override { asked += "c"; }
  // Both part hooks route straight back into the streamer, so the streamer's own parts are written
  // and read unchanged.
  void WriteNodeParts(TLazyTreeStream& stream, PLazyNode node) override { streamer.WriteNodeParts(stream, node); }
  bool ReadNodePart(TLazyTreeStream& stream, int version, PLazyNode node, std::uint32_t type,
                    std::uint32_t size) override {
    return streamer.ReadNodePart(stream, version, node, type, size);
  }
  void SkipNodeChunk(TLazyTreeStream& stream) override { TLazyTreeStreamer::SkipNodeChunk(stream); }
  void StopValidation() override {}
  void RestartValidation() override {}
  void InvalidateCache() override {}
  void ShowChangedRows() override { asked += "S"; }
  int UpdateCount() const override { return updateDepth; }
};

// A(1 2) B, with 2 selected.
TLazyTreeStream WrittenTree(StreamFixture& source) {
  // A is expanded and flagged as having children; 1 carries only the default state, and 2 is also
  // selected.
  PLazyNode a = source.Add(source.store.Root(), 'A', {nsInitialized, nsExpanded, nsHasChildren});
  source.Add(a, '1');
  source.Add(a, '2', {nsInitialized, nsSelected});
  source.Add(source.store.Root(), 'B');
  TLazyTreeStream stream;
  source.streamer.WriteTreeStream(stream);
  // Rewinds so a reader starts at the header and not at the end of the written data.
  stream.SetPosition(0);
  return stream;
}

TEST(Streamer, WrittenTreeReadsBackWithTheOwnersChunks) {
  for (bool multi : {true, false}) {
    SCOPED_TRACE(multi ? "multiselect" : "single select");
    StreamFixture source;
    TLazyTreeStream stream = WrittenTree(source);
    StreamFixture target;
    target.multiSelect = multi;
    // multiSelect is set before reading because the selection read back depends on it.
    target.streamer.ReadTreeStream(stream);
    EXPECT_EQ(target.Shape(target.store.Root()), "A(12)B");
    // Root, A, 1, 2 and B make 5; A's subtree of A, 1 and 2 makes 3.
    EXPECT_EQ(target.store.Root()->TotalCount, 5u);
    EXPECT_EQ(target.store.Root()->FirstChild->TotalCount, 3u);
    EXPECT_EQ(target.updateDepth, 0);
    // Only node 2 was selected, and it comes back selected only when the target allows multiple
    // selection.
    EXPECT_EQ(target.selection.Count(), multi ? 1u : 0u);
    // Cleared first; every node read inside one update, so the rows wait for its end.
    EXPECT_EQ(target.asked, multi ? "XcN" : "XN");
  }
}

TEST(Streamer, InitialisesOnSaveOnlyWhenAsked) {
  for (bool init : {false, true}) {
    StreamFixture source;
    source.initOnSave = init;
    // An empty state list leaves A uninitialised, so only a host that initialises on save is asked
    // for it.
    source.Add(source.store.Root(), 'A', {});
    TLazyTreeStream stream;
    source.streamer.WriteTreeStream(stream);
    EXPECT_EQ(source.asked, init ? "iA" : "");
  }
}

struct DamageCase {
  const char* name;
  // A negative value other than -1 chops that many bytes off the end: -20 drops the last 20.
  qint64 cutAt;        // bytes kept, -1 for all
  int patchAt;         // byte overwritten with 0xFF, -1 for none
};
// Each case damages the same written tree in one way: truncated to 0 or 12 bytes, chopped by 20,
// or one byte (0 or 12) set to 0xFF.
const DamageCase kDamageCases[] = {
    {"empty", 0, -1},
    {"header only", 12, -1},
    {"a node cut short", -20, -1},
    {"wrong magic", -1, 0},
    {"count says more", -1, 12},
};

TEST(Streamer, DamagedStreamLeavesTheTreeAlone) {
  for (const DamageCase& c : kDamageCases) {
    SCOPED_TRACE(c.name);
    StreamFixture source;
    QByteArray bytes = WrittenTree(source).Bytes();
    // cutAt 0 or more keeps that many bytes, below -1 chops from the end, and -1 leaves the length
    // alone.
    if (c.cutAt >= 0) bytes.truncate(c.cutAt);
    if (c.cutAt < -1) bytes.chop(-c.cutAt);
    if (c.patchAt >= 0) bytes[c.patchAt] = char(0xFF);
    TLazyTreeStream damaged(bytes);
    StreamFixture target;
    // Z is the target's own tree, which must still be there after the read is refused.
    target.Add(target.store.Root(), 'Z');
    EXPECT_THROW(target.streamer.ReadTreeStream(damaged), ELazyTreeError);
    EXPECT_EQ(target.asked, "");  // not even cleared
    EXPECT_EQ(target.Shape(target.store.Root()), "Z");
  }
}

TEST(Streamer, ReadOnlyTreeReadsNothing) {
  StreamFixture source;
  TLazyTreeStream stream = WrittenTree(source);
  StreamFixture target;
  target.readOnly = true;
  // Neither Clear nor any node read is asked of a read-only host.
  target.streamer.ReadTreeStream(stream);
  EXPECT_EQ(target.Shape(target.store.Root()), "");
  EXPECT_EQ(target.asked, "");
}

TEST(Streamer, NodesAddedOutsideAnUpdateShowAtOnce) {
  StreamFixture source;
  PLazyNode a = source.Add(source.store.Root(), 'A', {nsInitialized, nsHasChildren});
  source.Add(a, '1');
  TLazyTreeStream stream;
  // Writes only A's chunk with its child, not a whole tree stream with a header.
  source.streamer.WriteNodeChunk(stream, a);
  stream.SetPosition(0);
  StreamFixture target;
  PLazyNode into = target.Add(target.store.Root(), 'T');
  target.streamer.AddNodesFromStream(stream, kTreeStreamVersion, into);
  // T takes the chunk's letter and its child, so the root holds T (now A) and 1: 3 nodes with the
  // root.
  EXPECT_EQ(target.Shape(target.store.Root()), "A(1)");  // the node takes the chunk's fields and chunk
  EXPECT_EQ(target.store.Root()->TotalCount, 3u);
  // With no update open, ShowChangedRows is asked once; no Clear and no NodeCopied.
  EXPECT_EQ(target.asked, "S");
}

}  // namespace
