#include "rank/selection_sort.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace kesdol {

namespace {

// A tournament tree over the unsorted places: every node holds the key of the first maximum
// among the places below it, so the root holds the place the selection sort would pick next. A
// key orders by value and, among equal values, puts the earlier place first, so that a node is
// simply the larger of its children's keys. A sorted place leaves the tree; an exchange changes
// the key of the other place, which is mended along its path.
class FirstMaximumTree {
 public:
  explicit FirstMaximumTree(std::span<const std::int32_t> values)
      : leaves_(std::bit_ceil(values.size())), keys_(2 * leaves_, kLeft) {
    for (std::size_t place = 0; place < values.size(); ++place) {
      keys_[leaves_ + place] = Key(values[place], place);
    }
    for (std::size_t node = leaves_ - 1; node >= 1; --node) Combine(node);
  }

  std::size_t FirstMaximum() const { return kLastPlace - static_cast<std::uint32_t>(keys_[1]); }

  void Remove(std::size_t place) { SetKey(place, kLeft); }
  void Revalue(std::size_t place, std::int32_t value) { SetKey(place, Key(value, place)); }

 private:
  // Places are below 2^32, so a key holds the value in its high half and the place, counted from
  // the end, in its low half; no key is as small as that of the places that left the tree.
  static constexpr std::uint32_t kLastPlace = std::numeric_limits<std::uint32_t>::max();
  static constexpr std::int64_t kLeft = std::numeric_limits<std::int64_t>::min();
  static std::int64_t Key(std::int32_t value, std::size_t place) {
    return static_cast<std::int64_t>(value) * (std::int64_t{1} << 32) +
           (kLastPlace - static_cast<std::uint32_t>(place));
  }

  // Sets the node's key from its children's; false when it stays the same.
  bool Combine(std::size_t node) {
    const std::int64_t key = std::max(keys_[2 * node], keys_[2 * node + 1]);
    return std::exchange(keys_[node], key) != key;
  }

  // A node whose key stays the same leaves every node above it as it is.
  void SetKey(std::size_t place, std::int64_t key) {
    keys_[leaves_ + place] = key;
    for (std::size_t node = (leaves_ + place) / 2; node >= 1 && Combine(node); node /= 2) {
    }
  }

  std::size_t leaves_;
  std::vector<std::int64_t> keys_;  // node 1 is the root; node n has children 2n and 2n + 1
};

}  // namespace

void SelectionSortDescending(std::span<std::int32_t> values, std::span<Text> lines) {
  if (values.empty()) return;
  FirstMaximumTree tree(values);
  for (std::size_t place = 0; place < values.size(); ++place) {
    const std::size_t candidate = tree.FirstMaximum();
    tree.Remove(place);
    if (candidate == place) continue;
    std::swap(values[place], values[candidate]);
    std::swap(lines[place], lines[candidate]);
    tree.Revalue(candidate, values[candidate]);
  }
}

}  // namespace kesdol
