#include "rank/selection_sort.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <limits>
#include <numeric>

namespace kesdol {

namespace {

// A tournament tree over the places of the selection sort. Its invariant: every node holds the
// largest key of the leaves below it, where a place's key orders by its value and, among equal
// values, puts the earlier place first; so the root names the first maximum of the places still
// unsorted, and a place sorted holds a key below every other.
class FirstMaximumTree {
 public:
  explicit FirstMaximumTree(std::size_t places)
      : leaves_(std::bit_ceil(std::max<std::size_t>(places, 1))), keys_(2 * leaves_, kSorted) {}

  void Set(std::size_t place, std::int32_t value) { keys_[leaves_ + place] = Key(value, place); }
  // Makes every node hold the largest key below it, once the leaves are set.
  void Build() {
    for (std::size_t node = leaves_ - 1; node >= 1; --node) {
      keys_[node] = std::max(keys_[2 * node], keys_[2 * node + 1]);
    }
  }
  std::size_t FirstMaximum() const { return kPlaces - static_cast<std::uint32_t>(keys_[1]); }
  void Sort(std::size_t place) { Mend(place, kSorted); }
  void Revalue(std::size_t place, std::int32_t value) { Mend(place, Key(value, place)); }

 private:
  // The value in the high half, the place counted from the last one in the low half.
  static constexpr std::uint32_t kPlaces = std::numeric_limits<std::uint32_t>::max();
  static constexpr std::int64_t kSorted = std::numeric_limits<std::int64_t>::min();
  static std::int64_t Key(std::int32_t value, std::size_t place) {
    return static_cast<std::int64_t>(value) * (std::int64_t{1} << 32) +
           (kPlaces - static_cast<std::uint32_t>(place));
  }

  // Sets a leaf and the nodes above it, each the larger of its children's keys; a node that keeps
  // its key keeps the ones above it too.
  void Mend(std::size_t place, std::int64_t key) {
    std::size_t node = leaves_ + place;
    keys_[node] = key;
    for (; node > 1; node /= 2) {
      key = std::max(key, keys_[node ^ 1]);  // node ^ 1 is its sibling
      if (keys_[node / 2] == key) break;
      keys_[node / 2] = key;
    }
  }

  std::size_t leaves_;
  std::vector<std::int64_t> keys_;  // node 1 is the root; node n has children 2n and 2n + 1
};

}  // namespace

std::vector<std::uint32_t> SelectionOrder(std::span<const std::int32_t> values) {
  std::vector<std::uint32_t> order(values.size());
  std::iota(order.begin(), order.end(), 0);
  FirstMaximumTree tree(values.size());
  for (std::size_t place = 0; place < values.size(); ++place) tree.Set(place, values[place]);
  tree.Build();
  for (std::size_t place = 0; place < values.size(); ++place) {
    const std::size_t candidate = tree.FirstMaximum();
    tree.Sort(place);
    if (candidate == place) continue;
    std::swap(order[place], order[candidate]);
    tree.Revalue(candidate, values[order[candidate]]);
  }
  return order;
}

}  // namespace kesdol
