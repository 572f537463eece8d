#pragma once
// Memory for many small records that are read in scattered order: the task list's tasks,
// the texts of a loaded store, the nodes of the task tree. A list sorted by anything but
// its load order reads them at random; on small pages every such read also misses the
// processor's address translation cache, which on a virtual machine costs a walk of two
// sets of page tables. From half a large page on, a block is a whole number of large
// pages, aligned, and advised to use them; smaller blocks come from the heap.
#include <cstddef>

class TLargePageBlock {
public:
  static constexpr std::size_t kLargePage = std::size_t(2) << 20;

  TLargePageBlock() noexcept = default;
  // At least `bytes`, zeroed; throws std::bad_alloc.
  explicit TLargePageBlock(std::size_t bytes);
  TLargePageBlock(TLargePageBlock&& other) noexcept { *this = static_cast<TLargePageBlock&&>(other); }
  TLargePageBlock& operator=(TLargePageBlock&& other) noexcept;
  TLargePageBlock(const TLargePageBlock&) = delete;
  TLargePageBlock& operator=(const TLargePageBlock&) = delete;
  ~TLargePageBlock() { Release(); }

  std::byte* data() const noexcept { return memory_; }
  // What was given: `bytes` rounded up to whole large pages where the block has them.
  std::size_t size() const noexcept { return bytes_; }
  bool Mapped() const noexcept { return mapped_; }

  // Bytes of all mapped blocks alive in the process: the heap's own figures leave them out.
  static std::size_t MappedBytes() noexcept;

  // The block's memory is the caller's from here on; it gives it back with Free.
  std::byte* Leak() noexcept;
  static void Free(std::byte* memory, std::size_t bytes, bool mapped) noexcept;

private:
  void Release() noexcept;

  std::byte* memory_ = nullptr;
  std::size_t bytes_ = 0;
  bool mapped_ = false;
};
