#pragma once
// A map from pointers to values, kept as one dense list of pairs and an open-addressed
// index into it (linear probing). Made for a value per task of a long list, made all at
// once: a node per entry, as a node-based map makes, costs an allocation and a cache
// miss each, more than the work done for the entry.
//
// Find, TryEmplace and Erase are O(1) on average. A value's address stays valid until
// an insert that needs more room than Reserve made, or until any Erase (which moves the
// last pair into the hole).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <typename Key, typename Value>
class TPointerMap {
public:
  size_t Size() const { return items_.size(); }

  // Room for `count` pairs in all, without moving any.
  void Reserve(size_t count) {
    items_.reserve(count);
    if (count * 2 > slots_.size()) Rehash(count * 2);
  }
  // Room for `more` pairs beside those held, and some to spare when it has to grow, so
  // that asking again for a few more moves nothing; true when the pairs moved.
  bool MakeRoom(size_t more) {
    const size_t wanted = items_.size() + more;
    if (wanted <= items_.capacity() && wanted * 2 <= slots_.size()) return false;
    const auto* before = items_.data();
    Reserve(wanted + wanted / 8 + 1024);
    return items_.data() != before;
  }

  Value* Find(const Key* key) {
    if (items_.empty()) return nullptr;
    for (size_t slot = SlotOf(key);; slot = Next(slot)) {
      const uint32_t at = slots_[slot];
      if (at == 0) return nullptr;
      if (items_[at - 1].first == key) return &items_[at - 1].second;
    }
  }
  bool Contains(const Key* key) { return Find(key) != nullptr; }

  // The key's value, a value-initialised one made when there was none (then true).
  std::pair<Value*, bool> TryEmplace(const Key* key) {
    if ((items_.size() + 1) * 2 > slots_.size()) Rehash(std::max<size_t>(16, (items_.size() + 1) * 4));
    size_t slot = SlotOf(key);
    for (; slots_[slot] != 0; slot = Next(slot))
      if (items_[slots_[slot] - 1].first == key) return {&items_[slots_[slot] - 1].second, false};
    items_.emplace_back(key, Value{});
    slots_[slot] = static_cast<uint32_t>(items_.size());
    return {&items_.back().second, true};
  }

  void Erase(const Key* key) {
    if (items_.empty()) return;
    size_t slot = SlotOf(key);
    for (; slots_[slot] != 0; slot = Next(slot))
      if (items_[slots_[slot] - 1].first == key) break;
    if (slots_[slot] == 0) return;
    const uint32_t at = slots_[slot];
    // Later pairs of the probe run move back into the hole, so no look-up stops short.
    size_t hole = slot;
    for (size_t next = Next(hole); slots_[next] != 0; next = Next(next)) {
      const size_t home = SlotOf(items_[slots_[next] - 1].first);
      if (((next - home) & Mask()) >= ((next - hole) & Mask())) {
        slots_[hole] = slots_[next];
        hole = next;
      }
    }
    slots_[hole] = 0;
    // The last pair fills the place the erased one leaves in the list.
    const uint32_t last = static_cast<uint32_t>(items_.size());
    if (at != last) {
      items_[at - 1] = std::move(items_.back());
      size_t moved = SlotOf(items_[at - 1].first);
      while (slots_[moved] != last) moved = Next(moved);
      slots_[moved] = at;
    }
    items_.pop_back();
  }

  // Calls visit (key, value) for every pair, in no particular order.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const auto& [key, value] : items_) visit(key, value);
  }
  void Clear() {
    items_.clear();
    slots_.assign(slots_.size(), 0);
  }

private:
  size_t Mask() const { return slots_.size() - 1; }
  size_t Next(size_t slot) const { return (slot + 1) & Mask(); }
  size_t SlotOf(const Key* key) const {
    // Fibonacci hashing: the high bits of the product spread pointers that differ in
    // their low bits only.
    const uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 32) & Mask();
  }
  void Rehash(size_t wanted) {
    size_t size = 16;
    while (size < wanted) size *= 2;
    slots_.assign(size, 0);
    for (size_t i = 0; i < items_.size(); ++i) {
      size_t slot = SlotOf(items_[i].first);
      while (slots_[slot] != 0) slot = Next(slot);
      slots_[slot] = static_cast<uint32_t>(i + 1);
    }
  }

  std::vector<std::pair<const Key*, Value>> items_;
  std::vector<uint32_t> slots_;  // 1 + the place of a pair in items_; 0 for none
};
