#pragma once
// Nodes written into the tree stream and read back, as a base of the control (the format
// is LazyTreeStream.h; the code is LazyTreeStreaming.cpp). It builds the nodes it reads
// in the tree's node store, and reaches the owner's chunk, the new nodes and the position
// cache through hooks the tree attaches once. A descendant adds its own parts to a node's
// chunk through the virtual part operations.
#include "treeview/LazyTreeControlTypes.h"
#include "treeview/LazyTreeTypes.h"

#include <QString>

#include <cstdint>
#include <functional>

class TBaseLazyTree;
class TLazyNodeStore;
class TLazySelection;
class TLazyTreeStream;

class TLazyTreeStreaming {
public:
  virtual ~TLazyTreeStreaming();
  TLazyTreeStreaming(const TLazyTreeStreaming&) = delete;
  TLazyTreeStreaming& operator=(const TLazyTreeStreaming&) = delete;

  // Writes the header and Node with its subtree, or every top-level node (Node nil). A
  // tree nested deeper than a stream may be raises ELazyTreeError and leaves the stream
  // as it was.
  virtual void WriteTreeStream(TLazyTreeStream& Stream, PLazyNode Node = nullptr);
  // Replaces the whole tree with the nodes of a stream (versions 1 and 2). The header,
  // every node chunk and the top-level count (version 2) are checked before the tree is
  // cleared: a damaged stream, or one holding more or fewer nodes than it announces,
  // raises ELazyTreeError and leaves the tree as it was. Nothing with toReadOnly.
  virtual void ReadTreeStream(TLazyTreeStream& Stream);
  virtual void ReadTreeFile(const QString& FileName);
  // Reads one node chunk into Node (nil = the root: its children are added), after
  // checking the chunk's whole structure, so a damaged chunk changes nothing.
  void AddNodesFromStream(TLazyTreeStream& Stream, int Version, PLazyNode TargetNode);
  // Node's chunk with its size filled in afterwards; with toInitOnSave the node is
  // initialised and its children created first. Walks the subtree without recursion; a
  // subtree nested deeper than the reader accepts (kMaxStreamNodeDepth) raises
  // ELazyTreeError. O(nodes + bytes).
  void WriteNodeChunk(TLazyTreeStream& Stream, PLazyNode Node);

protected:
  // What reading and writing need of the tree beside its public operations.
  struct TStreamingHooks {
    TLazyNodeStore* Store = nullptr;
    TLazySelection* Selection = nullptr;
    std::function<PLazyNode()> MakeNewNode;
    std::function<void(PLazyNode Node, PLazyNode Destination, TLTNodeAttachMode Mode)> ConnectNode;
    // The owner's chunk of a node (OnSaveNode, OnLoadNode) and OnNodeCopied.
    std::function<void(PLazyNode Node, TLazyTreeStream& Stream)> SaveNode;
    std::function<void(PLazyNode Node, TLazyTreeStream& Stream)> LoadNode;
    std::function<void(PLazyNode Node)> NodeCopied;
    std::function<void(PLazyNode Node)> Change;
    // The position cache around a read.
    std::function<void()> StopValidation;
    std::function<void()> RestartValidation;
    std::function<void()> InvalidateCache;
  };
  // Only the pointer is kept: the tree is not built yet.
  explicit TLazyTreeStreaming(TBaseLazyTree* Tree) : streamTree_(*Tree) {}
  // Once, in the tree's constructor.
  void AttachStreaming(TStreamingHooks Hooks) { streamingHooks_ = std::move(Hooks); }

  // The parts of a node's chunk after its base chunk (which WriteNodeChunk writes with
  // the children): the owner's user chunk; a descendant adds its own parts after it.
  virtual void WriteNodeParts(TLazyTreeStream& Stream, PLazyNode Node);
  // Reads a node chunk's header and hands each part to ReadNodePart, reads limited to
  // the part.
  virtual void ReadNodeChunk(TLazyTreeStream& Stream, int Version, PLazyNode Node);
  // One part of a node chunk, the stream at its first byte; false for a part it skipped.
  virtual bool ReadNodePart(TLazyTreeStream& Stream, int Version, PLazyNode Node, std::uint32_t ChunkType,
                            std::uint32_t ChunkSize);
  virtual void SkipNodeChunk(TLazyTreeStream& Stream);

private:
  // The totals of a node whose fields and children were just read.
  void FinishLoadedNode(PLazyNode Node);
  // The selection of the nodes read (counted as they are read, so most reads skip the walk).
  void SelectLoadedNodes(PLazyNode Node);

  TBaseLazyTree& streamTree_;
  TStreamingHooks streamingHooks_;
  unsigned loadedSelected_ = 0;  // selected nodes in the chunk being read
};
