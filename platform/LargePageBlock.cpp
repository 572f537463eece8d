#include "platform/LargePageBlock.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace {
std::atomic<std::size_t> mappedBytes{0};
}  // namespace

std::size_t TLargePageBlock::MappedBytes() noexcept { return mappedBytes.load(std::memory_order_relaxed); }

TLargePageBlock::TLargePageBlock(std::size_t bytes) {
  if (bytes >= kLargePage / 2) {
    // A fresh mapping reads as zeros, so nothing fills it: each page is first touched
    // when it is written. Mapped one large page longer, then trimmed to start on a
    // large-page boundary, so the advice can take effect from the first byte.
    bytes = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    void* mapping = ::mmap(nullptr, bytes + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) throw std::bad_alloc();
    auto* start = static_cast<std::byte*>(mapping);
    auto* aligned = reinterpret_cast<std::byte*>(
        (reinterpret_cast<std::uintptr_t>(start) + kLargePage - 1) / kLargePage * kLargePage);
    if (aligned > start) ::munmap(start, static_cast<std::size_t>(aligned - start));
    if (const std::size_t tail = static_cast<std::size_t>(start + bytes + kLargePage - (aligned + bytes)); tail > 0)
      ::munmap(aligned + bytes, tail);
    // Only advice: without large pages the block works the same with small ones.
    ::madvise(aligned, bytes, MADV_HUGEPAGE);
    memory_ = aligned;
    bytes_ = bytes;
    mapped_ = true;
    mappedBytes.fetch_add(bytes, std::memory_order_relaxed);
    return;
  }
  // calloc hands back pages the system has already zeroed, so a fresh block costs no fill.
  memory_ = static_cast<std::byte*>(std::calloc(1, bytes == 0 ? 1 : bytes));
  if (!memory_) throw std::bad_alloc();
  bytes_ = bytes;
}

TLargePageBlock& TLargePageBlock::operator=(TLargePageBlock&& other) noexcept {
  if (this != &other) {
    Release();
    memory_ = other.memory_;
    bytes_ = other.bytes_;
    mapped_ = other.mapped_;
    other.memory_ = nullptr;
    other.bytes_ = 0;
    other.mapped_ = false;
  }
  return *this;
}

std::byte* TLargePageBlock::Leak() noexcept {
  std::byte* memory = memory_;
  memory_ = nullptr;
  bytes_ = 0;
  mapped_ = false;
  return memory;
}

void TLargePageBlock::Free(std::byte* memory, std::size_t bytes, bool mapped) noexcept {
  if (!memory) return;
  if (mapped) {
    ::munmap(memory, bytes);
    mappedBytes.fetch_sub(bytes, std::memory_order_relaxed);
  } else {
    std::free(memory);
  }
}

void TLargePageBlock::Release() noexcept {
  Free(memory_, bytes_, mapped_);
  memory_ = nullptr;
}
