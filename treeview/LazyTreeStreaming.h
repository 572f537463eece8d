#pragma once
// Nodes written into the tree stream and read back (the format is LazyTreeStream.h; the
// code is LazyTreeStreaming.cpp). The streamer builds the nodes it reads in the node store
// and hands the selected ones to the selection; it asks the tree, through
// TLazyTreeStreamHost, for the owner's chunk, the tree's options and its operations around
// the new nodes. The parts of a node's chunk go through the host too, so a descendant of
// the tree adds its own parts by overriding the tree's part operations, which end in the
// streamer's own (WriteNodeParts, ReadNodePart, SkipNodeChunk).
#include "treeview/LazyTreeControlTypes.h"
#include "treeview/LazyTreeTypes.h"

#include <QString>

#include <cstdint>

class TLazyNodeStore;
class TLazySelection;
class TLazyTreeStream;

class TLazyTreeStreamHost {
public:
  // The options reading and writing follow: toReadOnly, toInitOnSave, toMultiSelect.
  virtual bool IsReadOnly() const = 0;
  virtual bool InitializesOnSave() const = 0;
  virtual bool MultiSelects() const = 0;
  virtual void InitializeNode(PLazyNode Node) = 0;
  virtual void InitializeChildren(PLazyNode Node) = 0;
  // A node block made through the owner's data size, and its linking into the tree.
  virtual PLazyNode MakeNewNode() = 0;
  virtual void ConnectNode(PLazyNode Node, PLazyNode Destination, TLTNodeAttachMode Mode) = 0;
  virtual void Clear() = 0;
  virtual void DeleteNode(PLazyNode Node) = 0;
  virtual void BeginTreeUpdate() = 0;
  virtual void EndTreeUpdate() = 0;
  // The owner's chunk of a node (OnSaveNode, OnLoadNode), OnNodeCopied and OnChange.
  virtual void SaveNode(PLazyNode Node, TLazyTreeStream& Stream) = 0;
  virtual void LoadNode(PLazyNode Node, TLazyTreeStream& Stream) = 0;
  virtual void NodeCopied(PLazyNode Node) = 0;
  virtual void Change(PLazyNode Node) = 0;
  // The tree's part operations (see the streamer's own below).
  virtual void WriteNodeParts(TLazyTreeStream& Stream, PLazyNode Node) = 0;
  virtual bool ReadNodePart(TLazyTreeStream& Stream, int Version, PLazyNode Node, std::uint32_t ChunkType,
                            std::uint32_t ChunkSize) = 0;
  virtual void SkipNodeChunk(TLazyTreeStream& Stream) = 0;
  // The position cache around a read, and the scroll bars and rows after one.
  virtual void StopValidation() = 0;
  virtual void RestartValidation() = 0;
  virtual void InvalidateCache() = 0;
  virtual void ShowChangedRows() = 0;
  // The update depth: a read inside an update leaves the cache and the rows to its end.
  virtual int UpdateCount() const = 0;

protected:
  ~TLazyTreeStreamHost() = default;
};

class TLazyTreeStreamer {
public:
  TLazyTreeStreamer(TLazyTreeStreamHost& Host, TLazyNodeStore& Store, TLazySelection& Selection)
      : host_(Host), store_(Store), selection_(Selection) {}
  TLazyTreeStreamer(const TLazyTreeStreamer&) = delete;
  TLazyTreeStreamer& operator=(const TLazyTreeStreamer&) = delete;

  // Writes the header and Node with its subtree, or every top-level node (Node nil). A
  // tree nested deeper than a stream may be raises ELazyTreeError and leaves the stream
  // as it was.
  void WriteTreeStream(TLazyTreeStream& Stream, PLazyNode Node = nullptr);
  // Replaces the whole tree with the nodes of a stream (versions 1 and 2). The header,
  // every node chunk and the top-level count (version 2) are checked before the tree is
  // cleared: a damaged stream, or one holding more or fewer nodes than it announces,
  // raises ELazyTreeError and leaves the tree as it was. Nothing with toReadOnly.
  void ReadTreeStream(TLazyTreeStream& Stream);
  void ReadTreeFile(const QString& FileName);
  // Reads one node chunk into Node (nil = the root: its children are added), after
  // checking the chunk's whole structure, so a damaged chunk changes nothing.
  void AddNodesFromStream(TLazyTreeStream& Stream, int Version, PLazyNode TargetNode);
  // Node's chunk with its size filled in afterwards; with toInitOnSave the node is
  // initialised and its children created first. Walks the subtree without recursion; a
  // subtree nested deeper than the reader accepts (kMaxStreamNodeDepth) raises
  // ELazyTreeError. O(nodes + bytes).
  void WriteNodeChunk(TLazyTreeStream& Stream, PLazyNode Node);

  // The base parts, where the tree's part operations end. The parts of a node's chunk
  // after its base chunk (which WriteNodeChunk writes with the children): the owner's user
  // chunk.
  void WriteNodeParts(TLazyTreeStream& Stream, PLazyNode Node);
  // Reads a node chunk's header and hands each part to the host's ReadNodePart, reads
  // limited to the part.
  void ReadNodeChunk(TLazyTreeStream& Stream, int Version, PLazyNode Node);
  // One part of a node chunk, the stream at its first byte; false for a part it skipped.
  bool ReadNodePart(TLazyTreeStream& Stream, int Version, PLazyNode Node, std::uint32_t ChunkType,
                    std::uint32_t ChunkSize);
  static void SkipNodeChunk(TLazyTreeStream& Stream);

private:
  // The totals of a node whose fields and children were just read.
  void FinishLoadedNode(PLazyNode Node);
  // The selection of the nodes read (counted as they are read, so most reads skip the walk).
  void SelectLoadedNodes(PLazyNode Node);

  TLazyTreeStreamHost& host_;
  TLazyNodeStore& store_;
  TLazySelection& selection_;
  unsigned loadedSelected_ = 0;  // selected nodes in the chunk being read
};
