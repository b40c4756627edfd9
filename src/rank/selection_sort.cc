#include "rank/selection_sort.h"

#include <bit>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace kesdol {

namespace {

// A tournament tree over the unsorted places: every node holds the place of the first maximum
// among the places below it, so the root holds the place the selection sort would pick next.
// Sorted places leave the tree; an exchange changes two leaves and is mended along their paths.
class FirstMaximumTree {
 public:
  explicit FirstMaximumTree(std::span<const std::int32_t> values)
      : values_(values), leaves_(std::bit_ceil(values.size())), nodes_(2 * leaves_, kNone) {
    for (std::size_t place = 0; place < values.size(); ++place) nodes_[leaves_ + place] = place;
    for (std::size_t node = leaves_ - 1; node >= 1; --node) Combine(node);
  }

  std::size_t FirstMaximum() const { return nodes_[1]; }

  void Remove(std::size_t place) {
    nodes_[leaves_ + place] = kNone;
    MendAbove(place);
  }

  // The value at `place` has changed.
  void MendAbove(std::size_t place) {
    for (std::size_t node = (leaves_ + place) / 2; node >= 1; node /= 2) Combine(node);
  }

 private:
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

  // The left child covers the earlier places, so it wins unless the right one is strictly
  // greater: the first maximum is kept, as in the selection sort.
  void Combine(std::size_t node) {
    const std::size_t left = nodes_[2 * node];
    const std::size_t right = nodes_[2 * node + 1];
    if (left == kNone) {
      nodes_[node] = right;
    } else if (right == kNone) {
      nodes_[node] = left;
    } else {
      nodes_[node] = values_[right] > values_[left] ? right : left;
    }
  }

  std::span<const std::int32_t> values_;
  std::size_t leaves_;
  std::vector<std::size_t> nodes_;  // node 1 is the root; node n has children 2n and 2n + 1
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
    tree.MendAbove(candidate);
  }
}

}  // namespace kesdol
