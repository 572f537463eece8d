#include "treeview/LazyNodePool.h"

#include "platform/LargePageBlock.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define LAZY_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LAZY_POOL_ASAN 1
#endif
#endif
#ifdef LAZY_POOL_ASAN
#include <sanitizer/asan_interface.h>
// A freed node stays poisoned until it is handed out again, so a stale pointer into the
// tree is caught like any use after free.
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {
constexpr std::size_t kAlignment = alignof(void*);
constexpr std::size_t kSmallestChunkBlocks = 64;
constexpr std::size_t kLargestChunkBlocks = 65536;
constexpr std::size_t kLargePage = TLargePageBlock::kLargePage;
}  // namespace

TLazyNodePool::Chunk TLazyNodePool::AllocateChunk(std::size_t bytes) {
  TLargePageBlock block(bytes);
  const Chunk chunk{block.data(), block.size(), block.Mapped()};
  block.Leak();
  return chunk;
}

void TLazyNodePool::ReleaseChunk(const Chunk& chunk) { TLargePageBlock::Free(chunk.memory, chunk.bytes, chunk.mapped); }

// The chunks reset pools left for the next one. A store can live without its widget on
// any thread, so the chunks are shared under a lock; a pool comes here only once per
// chunk, never per block.
class TLazyNodePool::SpareChunks {
public:
  // The one of the process. It is never destroyed: a tree torn down while the program
  // exits still finds it, and the chunks it holds stay reachable, not leaked.
  static SpareChunks& Instance() {
    static auto* spare = new SpareChunks;
    return *spare;
  }

  // Keeps Chunk, cut for blocks of BlockSize bytes and none of them live, while the
  // bound allows, else returns it.
  void Give(const Chunk& chunk, std::size_t blockSize) {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      if (bytes_ + chunk.bytes <= kKeptBytes) {
        // A stale pointer into a destroyed tree is caught until the block is handed out again.
        POOL_POISON(chunk.memory, chunk.bytes);
        if (Note(chunk, blockSize)) return;
      }
    }
    POOL_UNPOISON(chunk.memory, chunk.bytes);
    ReleaseChunk(chunk);
  }

  // Of the chunks cut for BlockSize, the smallest of at least Wanted bytes, else the
  // largest: a pool growing as the one before it did finds each of its chunks again.
  // Chunks go only to pools of the block size they were cut for, the next tree of the
  // same kind, so their blocks fill them to the end as before.
  bool Take(std::size_t blockSize, std::size_t wanted, Chunk& chunk) {
    const std::lock_guard<std::mutex> hold(lock_);
    std::size_t best = chunks_.size();
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
      if (chunks_[i].blockSize != blockSize) continue;
      if (best == chunks_.size()) {
        best = i;
        continue;
      }
      const std::size_t bytes = chunks_[i].chunk.bytes, bestBytes = chunks_[best].chunk.bytes;
      const bool fits = bytes >= wanted, bestFits = bestBytes >= wanted;
      if (fits ? !bestFits || bytes < bestBytes : !bestFits && bytes > bestBytes) best = i;
    }
    if (best == chunks_.size()) return false;
    chunk = chunks_[best].chunk;
    chunks_[best] = chunks_.back();
    chunks_.pop_back();
    bytes_ -= chunk.bytes;
    return true;
  }

  std::size_t Bytes() {
    const std::lock_guard<std::mutex> hold(lock_);
    return bytes_;
  }

  void ReleaseAll() {
    const std::lock_guard<std::mutex> hold(lock_);
    for (const Spare& spare : chunks_) {
      POOL_UNPOISON(spare.chunk.memory, spare.chunk.bytes);
      ReleaseChunk(spare.chunk);
    }
    chunks_.clear();
    bytes_ = 0;
  }

private:
  struct Spare {
    Chunk chunk;
    std::size_t blockSize;
  };
  // Pools give their chunks from their destructors: without room to note a chunk, it
  // goes back to the system rather than an error out of a destructor.
  bool Note(const Chunk& chunk, std::size_t blockSize) noexcept {
    try {
      chunks_.push_back({chunk, blockSize});
    } catch (const std::bad_alloc&) {
      return false;
    }
    bytes_ += chunk.bytes;
    return true;
  }
  std::mutex lock_;
  std::vector<Spare> chunks_;
  std::size_t bytes_ = 0;
};

std::size_t TLazyNodePool::SpareBytes() { return SpareChunks::Instance().Bytes(); }

void TLazyNodePool::ReleaseSpareChunks() { SpareChunks::Instance().ReleaseAll(); }

void TLazyNodePool::SetBlockSize(std::size_t size) {
  assert(live_ == 0);
  size = (size + kAlignment - 1) / kAlignment * kAlignment;
  if (size == blockSize_) return;
  Reset();
  blockSize_ = size;
}

void TLazyNodePool::UseChunk(std::size_t index, bool recycled) {
  const Chunk& chunk = chunks_[index];
  current_ = index;
  next_ = chunk.memory;
  end_ = next_ + chunk.bytes / blockSize_ * blockSize_;
  recycled_ = recycled;
}

void TLazyNodePool::AddChunk() {
  // Each chunk adds an eighth of what is held already: few allocations for a large tree,
  // and at most an eighth left unused at any size.
  const std::size_t held = reserved_ / blockSize_;
  std::size_t blocks = std::max(std::clamp(held / 8, kSmallestChunkBlocks, kLargestChunkBlocks), expected_);
  expected_ = 0;
  // From half a large page on, a chunk is a whole number of large pages: the nodes of a
  // long list then lie on a few of them, and a walk over nodes a sort has scattered does
  // not miss the address translation cache at nearly every node (at 100,000 tasks that
  // miss cost a header click tens of milliseconds).
  if (blockSize_ * blocks >= kLargePage / 2) blocks = (blockSize_ * blocks + kLargePage - 1) / kLargePage * kLargePage / blockSize_;
  // A spare chunk has been written before: its blocks are zeroed as they go out, like
  // those of a kept chunk.
  Chunk chunk;
  const bool spare = SpareChunks::Instance().Take(blockSize_, blockSize_ * blocks, chunk);
  if (spare)
    ++spareTaken_;
  else
    chunk = AllocateChunk(blockSize_ * blocks);
  chunks_.push_back(chunk);
  reserved_ += chunk.bytes;
  UseChunk(chunks_.size() - 1, spare);
}

void* TLazyNodePool::AllocateSlow() {
  ++live_;
  if (freeList_) {
    void* block = freeList_;
    POOL_UNPOISON(block, blockSize_);
    std::memcpy(&freeList_, block, sizeof(void*));
    std::memset(block, 0, blockSize_);
    return block;
  }
  if (next_ == end_) {
    // A kept chunk after the current one is used before any new one.
    if (recycled_ && current_ + 1 < chunks_.size())
      UseChunk(current_ + 1, true);
    else
      AddChunk();
  }
  void* block = next_;
  next_ += blockSize_;
  if (recycled_) {
    POOL_UNPOISON(block, blockSize_);
    std::memset(block, 0, blockSize_);  // the node is written next: the line is in cache already
  }
  return block;
}

void TLazyNodePool::Free(void* block) {
  assert(live_ > 0);
  if (--live_ == 0) {
    KeepChunks();
    return;
  }
  std::memcpy(block, &freeList_, sizeof(void*));
  POOL_POISON(block, blockSize_);
  freeList_ = block;
}

void TLazyNodePool::KeepChunks() {
  std::size_t kept = 0, keptBytes = 0;
  while (kept < chunks_.size() && keptBytes + chunks_[kept].bytes <= kKeptBytes) keptBytes += chunks_[kept++].bytes;
  for (std::size_t i = kept; i < chunks_.size(); ++i) {
    POOL_UNPOISON(chunks_[i].memory, chunks_[i].bytes);
    ReleaseChunk(chunks_[i]);
  }
  chunks_.resize(kept);
  reserved_ = keptBytes;
  freeList_ = nullptr;
  if (chunks_.empty()) {
    next_ = end_ = nullptr;
    recycled_ = false;
    return;
  }
  // Nothing in the kept chunks is live: a stale pointer into them is caught until its
  // block is handed out again.
  for (const Chunk& chunk : chunks_) POOL_POISON(chunk.memory, chunk.bytes);
  UseChunk(0, true);
}

void TLazyNodePool::Reset() {
  for (const Chunk& chunk : chunks_) SpareChunks::Instance().Give(chunk, blockSize_);
  chunks_.clear();
  current_ = 0;
  next_ = end_ = nullptr;
  recycled_ = false;
  freeList_ = nullptr;
  live_ = 0;
  reserved_ = 0;
}
