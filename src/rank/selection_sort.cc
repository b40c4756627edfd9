#include "rank/selection_sort.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <limits>
#include <memory>
#include <numeric>
#include <utility>

namespace kesdol {

namespace {

// An entry of the sort: a place, and in the high half its key, how far its value lies below the
// highest value.
std::uint32_t PlaceOf(std::uint64_t entry) { return static_cast<std::uint32_t>(entry); }
std::uint32_t KeyOf(std::uint64_t entry) { return static_cast<std::uint32_t>(entry >> 32); }

// The entries of the places by value, highest first, and by place among equal values: a radix
// sort by key, lowest digit first, each pass stable. A digit has at most 11 bits, 2048 counters,
// and the key's bits are shared evenly among the fewest passes that cover them.
std::unique_ptr<std::uint64_t[]> EntriesByValue(std::span<const std::int32_t> values) {
  const std::size_t size = values.size();
  const std::int32_t lowest = *std::min_element(values.begin(), values.end());
  const std::int32_t highest = *std::max_element(values.begin(), values.end());
  // A difference of two values can pass INT32_MAX but not UINT32_MAX, so unsigned arithmetic
  // gives it.
  const auto key = [highest](std::int32_t value) {
    return static_cast<std::uint32_t>(highest) - static_cast<std::uint32_t>(value);
  };
  auto entries = std::make_unique_for_overwrite<std::uint64_t[]>(size);
  for (std::uint32_t place = 0; place < size; ++place) {
    entries[place] = std::uint64_t{key(values[place])} << 32 | place;
  }
  const int key_bits = std::bit_width(key(lowest));
  const int passes = (key_bits + 10) / 11;
  const int digit_bits = passes == 0 ? 0 : (key_bits + passes - 1) / passes;
  auto sorted = std::make_unique_for_overwrite<std::uint64_t[]>(size);
  std::vector<std::uint32_t> starts(std::size_t{1} << digit_bits);
  for (int shift = 0; shift < key_bits; shift += digit_bits) {
    const auto digit = [shift, mask = starts.size() - 1](std::uint64_t entry) {
      return KeyOf(entry) >> shift & mask;
    };
    std::fill(starts.begin(), starts.end(), 0);
    for (std::size_t i = 0; i < size; ++i) ++starts[digit(entries[i])];
    std::exclusive_scan(starts.begin(), starts.end(), starts.begin(), 0U);
    for (std::size_t i = 0; i < size; ++i) sorted[starts[digit(entries[i])]++] = entries[i];
    entries.swap(sorted);
  }
  return entries;
}

}  // namespace

// The sort takes the values from the highest down, and fills as many places with each as hold it.
// While value v is the highest left, the first maximum is the smallest place holding v, and a
// value v never moves but into the place being filled; so the places holding v when its turn
// begins, in ascending order, are the first maxima of its places one by one. A value v is at its
// first place unless that place was filled before v's turn, and then an exchange has moved it to
// the place kept for it in now_at.
std::vector<std::uint32_t> SelectionOrder(std::span<const std::int32_t> values) {
  constexpr std::uint32_t kAfterEveryPlace = std::numeric_limits<std::uint32_t>::max();
  const auto size = static_cast<std::uint32_t>(values.size());
  if (size == 0) return {};
  const std::unique_ptr<const std::uint64_t[]> by_value = EntriesByValue(values);
  std::vector<std::uint32_t> order(size);
  std::iota(order.begin(), order.end(), 0);
  // Indexed by the first place of a value, written when the value moves, read only after that.
  const auto now_at = std::make_unique_for_overwrite<std::uint32_t[]>(size);
  // The places the moved values of one turn are at, ascending, and after them kAfterEveryPlace.
  const auto moved = std::make_unique_for_overwrite<std::uint32_t[]>(size + 1);
  for (std::uint32_t begin = 0, end = 0; begin < size; begin = end) {
    // by_value[begin, end) are the entries of one value, by first place; those before `begin`
    // have been filled, so their values have moved.
    std::uint32_t moved_count = 0;
    for (; end < size && KeyOf(by_value[end]) == KeyOf(by_value[begin]); ++end) {
      if (PlaceOf(by_value[end]) < begin) moved[moved_count++] = now_at[PlaceOf(by_value[end])];
    }
    std::sort(&moved[0], &moved[moved_count]);
    moved[moved_count] = kAfterEveryPlace;

    const std::uint32_t* next_moved = &moved[0];
    for (std::uint32_t place = begin, unmoved = begin + moved_count; place < end; ++place) {
      const bool take_moved = unmoved == end || *next_moved < PlaceOf(by_value[unmoved]);
      const std::uint32_t first_maximum = take_moved ? *next_moved++ : PlaceOf(by_value[unmoved++]);
      if (first_maximum == place) continue;
      now_at[order[place]] = first_maximum;
      std::swap(order[place], order[first_maximum]);
    }
  }
  return order;
}

}  // namespace kesdol
