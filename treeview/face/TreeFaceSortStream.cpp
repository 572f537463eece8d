// The operations the control forwards to its sorter and its streamer (the control as they
// see it is TreeFaceSortStreamHost.h). The part operations of the tree stream stay the
// control's virtuals, so a descendant that adds parts to a node's chunk overrides them and
// ends in the streamer's.
#include "treeview/LazyTreeStream.h"
#include "treeview/LazyTrees.h"

// ---- Sorting ----------------------------------------------------------------------------

void TBaseLazyTree::SortChildren(PLazyNode node, int column, bool ascending, bool doInit) {
  sorter_.SortChildren(node, column, ascending, doInit);
}

void TBaseLazyTree::SortTree(int column, bool ascending, bool doInit) { sorter_.SortTree(column, ascending, doInit); }

// ---- The tree stream --------------------------------------------------------------------

void TBaseLazyTree::WriteTreeStream(TLazyTreeStream& stream, PLazyNode node) { streamer_.WriteTreeStream(stream, node); }
void TBaseLazyTree::ReadTreeStream(TLazyTreeStream& stream) { streamer_.ReadTreeStream(stream); }
void TBaseLazyTree::ReadTreeFile(const QString& fileName) { streamer_.ReadTreeFile(fileName); }

void TBaseLazyTree::AddNodesFromStream(TLazyTreeStream& stream, int version, PLazyNode targetNode) {
  streamer_.AddNodesFromStream(stream, version, targetNode);
}

void TBaseLazyTree::WriteNodeParts(TLazyTreeStream& stream, PLazyNode node) { streamer_.WriteNodeParts(stream, node); }

bool TBaseLazyTree::ReadNodePart(TLazyTreeStream& stream, int version, PLazyNode node, std::uint32_t chunkType,
                                 std::uint32_t chunkSize) {
  return streamer_.ReadNodePart(stream, version, node, chunkType, chunkSize);
}

void TBaseLazyTree::SkipNodeChunk(TLazyTreeStream& stream) { TLazyTreeStreamer::SkipNodeChunk(stream); }
