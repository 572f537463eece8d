#include "ui/PointerMap.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>

namespace {

// Against a node-based map, through runs of inserts and erases that probe the index's
// edges: long probe runs (many keys), erases inside them, the last pair moved into a
// hole, a clear, and growth while holding many pairs.
TEST(PointerMapTest, AnswersAsANodeBasedMapThroughInsertsAndErases) {
  struct Case {
    const char* name;
    int keys;        // pointers drawn from this many
    int operations;
    int erasePercent;
    bool reserve;
  };
  const Case cases[] = {
      {"few keys, many erases", 8, 2000, 50, false},
      {"many keys, few erases", 5000, 20000, 10, false},
      {"many keys, as many erases as inserts", 3000, 30000, 50, false},
      {"reserved first", 4000, 12000, 30, true},
  };
  for (const Case& c : cases) {
    std::vector<int> objects(static_cast<size_t>(c.keys));
    std::mt19937 rng(7);
    TPointerMap<int, int> map;
    std::unordered_map<const int*, int> expected;
    if (c.reserve) map.Reserve(static_cast<size_t>(c.keys));
    for (int op = 0; op < c.operations; ++op) {
      const int* key = &objects[rng() % objects.size()];
      if (static_cast<int>(rng() % 100) < c.erasePercent) {
        map.Erase(key);
        expected.erase(key);
      } else {
        auto [value, made] = map.TryEmplace(key);
        ASSERT_EQ(made, !expected.contains(key)) << c.name << " at " << op;
        *value = op;
        expected[key] = op;
      }
      if (op == c.operations / 2) {
        map.Clear();
        expected.clear();
      }
    }
    ASSERT_EQ(map.Size(), expected.size()) << c.name;
    for (const int& object : objects) {
      const int* found = map.Find(&object);
      const auto it = expected.find(&object);
      ASSERT_EQ(found != nullptr, it != expected.end()) << c.name;
      if (found) {
        EXPECT_EQ(*found, it->second) << c.name;
      }
    }
  }
}

TEST(PointerMapTest, ValuesStayPutWhileReservedRoomLasts) {
  std::vector<int> objects(1000);
  TPointerMap<int, int> map;
  map.Reserve(objects.size());
  int* first = map.TryEmplace(&objects[0]).first;
  for (const int& object : objects) map.TryEmplace(&object);
  EXPECT_EQ(map.Find(&objects[0]), first);
}

// Asking for room for one more at every insert (as a fit does after each added task)
// must not move every pair each time: the room made spares some.
TEST(PointerMapTest, RoomForOneMoreAtATimeMovesThePairsRarely) {
  std::vector<int> objects(20000);
  TPointerMap<int, int> map;
  int moves = 0;
  for (const int& object : objects) {
    if (map.MakeRoom(1)) ++moves;
    const int* value = map.TryEmplace(&object).first;
    ASSERT_EQ(map.Find(&object), value);
  }
  EXPECT_EQ(map.Size(), objects.size());
  EXPECT_LE(moves, 20);  // a growth by an eighth at least each time
  // Room made for pairs beside those held moves nothing while it lasts.
  map.MakeRoom(100);
  const int* kept = map.Find(&objects[0]);
  std::vector<int> more(100);
  for (const int& object : more) {
    EXPECT_FALSE(map.MakeRoom(1)) << "room for 100 was made";
    map.TryEmplace(&object);
  }
  EXPECT_EQ(map.Find(&objects[0]), kept);
}

}  // namespace
