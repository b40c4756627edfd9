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

// The places by value, highest first, and by place among equal values: a radix sort, lowest
// digit first, each pass stable, of the keys highest - value. A digit has at most 11 bits (2048
// counters), and a key's bits are shared evenly among the fewest passes that cover them.
std::unique_ptr<std::uint32_t[]> PlacesByValue(std::span<const std::int32_t> values) {
  const std::size_t size = values.size();
  const std::int32_t highest = *std::max_element(values.begin(), values.end());
  // A difference of two values can pass INT32_MAX but not UINT32_MAX, so unsigned arithmetic
  // gives it.
  const auto keys = std::make_unique_for_overwrite<std::uint32_t[]>(size);
  std::uint32_t key_bits_set = 0;  // every bit set in a key: as wide as the largest key
  for (std::size_t i = 0; i < size; ++i) {
    keys[i] = static_cast<std::uint32_t>(highest) - static_cast<std::uint32_t>(values[i]);
    key_bits_set |= keys[i];
  }
  const int key_bits = std::bit_width(key_bits_set);
  const int passes = (key_bits + 10) / 11;
  const int digit_bits = passes == 0 ? 0 : (key_bits + passes - 1) / passes;
  const std::uint32_t digit_mask = (1U << digit_bits) - 1;

  auto places = std::make_unique_for_overwrite<std::uint32_t[]>(size);
  auto sorted = std::make_unique_for_overwrite<std::uint32_t[]>(size);
  std::iota(places.get(), places.get() + size, 0);
  const std::size_t digits = std::size_t{digit_mask} + 1;
  const auto starts = std::make_unique_for_overwrite<std::uint32_t[]>(digits);
  for (int shift = 0; shift < key_bits; shift += digit_bits) {
    std::fill_n(starts.get(), digits, 0);
    for (std::size_t i = 0; i < size; ++i) ++starts[keys[i] >> shift & digit_mask];
    std::exclusive_scan(starts.get(), starts.get() + digits, starts.get(), 0U);
    for (std::size_t i = 0; i < size; ++i) {
      sorted[starts[keys[places[i]] >> shift & digit_mask]++] = places[i];
    }
    places.swap(sorted);
  }
  return places;
}

}  // namespace

// The sort takes the values from the highest down, a turn for each, and a turn fills as many
// places as hold its value v. While v is the highest left, the first maximum is the smallest place
// holding v, and an exchange moves a v only into the place being filled (it moves the value it
// finds there, lower than v, into the first maximum's place); so the places holding v when its
// turn begins, ascending, are the first maxima of the turn's places one by one. A v is at its
// first place unless that place was filled before v's turn; then exchanges have moved it on, and
// now_at keeps where to.
std::vector<std::uint32_t> SelectionOrder(std::span<const std::int32_t> values) {
  constexpr std::uint32_t kNoPlace = std::numeric_limits<std::uint32_t>::max();
  const auto size = static_cast<std::uint32_t>(values.size());
  if (size == 0) return {};
  const std::unique_ptr<const std::uint32_t[]> by_value = PlacesByValue(values);
  std::vector<std::uint32_t> order(size);
  std::iota(order.begin(), order.end(), 0);
  // Indexed by the first place of a value, written when the value moves, read only after that.
  const auto now_at = std::make_unique_for_overwrite<std::uint32_t[]>(size);
  // For one turn: the places its moved values are at, ascending, and after them kNoPlace.
  const auto moved = std::make_unique_for_overwrite<std::uint32_t[]>(size + 1);

  // The entries of by_value not taken by a turn yet; a turn takes those of its value.
  const std::uint32_t* next_entry = by_value.get();
  const std::uint32_t* const last_entry = by_value.get() + size;
  for (std::uint32_t place = 0; place < size;) {
    const std::int32_t value = values[*next_entry];
    const auto of_turn = [&](const std::uint32_t* entry) {
      return entry != last_entry && values[*entry] == value;
    };
    // The turn's entries are ascending, so those of places filled already, whose values have
    // moved, come first.
    std::uint32_t* moved_end = &moved[0];
    for (; of_turn(next_entry) && *next_entry < place; ++next_entry) {
      *moved_end++ = now_at[*next_entry];
    }
    std::sort(&moved[0], moved_end);
    *moved_end = kNoPlace;

    for (const std::uint32_t* next_moved = &moved[0];; ++place) {
      const bool unmoved_left = of_turn(next_entry);
      if (!unmoved_left && *next_moved == kNoPlace) break;
      const std::uint32_t first_maximum =
          !unmoved_left || *next_moved < *next_entry ? *next_moved++ : *next_entry++;
      if (first_maximum == place) continue;
      now_at[order[place]] = first_maximum;
      std::swap(order[place], order[first_maximum]);
    }
  }
  return order;
}

}  // namespace kesdol
