#include "rank/selection_sort.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <limits>
#include <memory>
#include <numeric>

namespace kesdol {

namespace {

constexpr std::uint32_t kNoPlace = std::numeric_limits<std::uint32_t>::max();
// While the keys stay below this many times the places, each key has a list head; wider keys
// are radix-sorted, a digit of at most kLongestDigit bits at a time.
constexpr std::uint32_t kKeysPerPlace = 8;
constexpr int kLongestDigit = 11;
// A turn's moved values are put in order by insertion up to this many.
constexpr std::ptrdiff_t kMostInserted = 16;

// The places by value: for each value, highest first, the first place that holds it, and for
// each place the next that holds its value (kNoPlace after the last; the lowest value's last
// place may have none, as its list is not read), from the keys highest - value, 0 to widest.
struct ByValue {
  std::uint32_t* firsts;
  std::uint32_t* firsts_end;
  std::uint32_t* next;
};

// Lists the places of each key, from the last place to the first, so that each list ascends. A
// key's head is read only once `bits` marks it. `heads` has room for widest + 1, `bits` for
// widest / 32 + 1.
void ListedByValue(std::span<const std::int32_t> values, std::uint32_t highest,
                   std::uint32_t widest, std::uint32_t* heads, std::uint32_t* bits,
                   ByValue& by_value) {
  const std::size_t words = widest / 32 + 1;
  std::fill_n(bits, words, 0);
  for (auto place = static_cast<std::uint32_t>(values.size()); place-- > 0;) {
    const std::uint32_t key = highest - static_cast<std::uint32_t>(values[place]);
    const std::uint32_t bit = 1U << key % 32;
    if (bits[key / 32] & bit) {
      by_value.next[place] = heads[key];
    } else {
      bits[key / 32] |= bit;
      by_value.next[place] = kNoPlace;
    }
    heads[key] = place;
  }
  for (std::size_t word = 0; word < words; ++word) {
    for (std::uint32_t set = bits[word]; set != 0; set &= set - 1) {
      *by_value.firsts_end++ = heads[word * 32 + std::countr_zero(set)];
    }
  }
}

// Sorts the places by a radix sort of the keys, lowest digit first, each pass stable; a key's
// bits are shared evenly among the fewest passes that cover them. `sorted`, `spare`, `keys` and
// `sorted_keys` have room for the places, `counters` for 2^kLongestDigit.
void RadixByValue(std::span<const std::int32_t> values, std::uint32_t highest, std::uint32_t widest,
                  std::uint32_t* sorted, std::uint32_t* spare, std::uint32_t* keys,
                  std::uint32_t* sorted_keys, std::uint32_t* counters, ByValue& by_value) {
  const auto size = static_cast<std::uint32_t>(values.size());
  const int key_bits = std::bit_width(widest);
  const int passes = (key_bits + kLongestDigit - 1) / kLongestDigit;
  const int digit_bits = (key_bits + passes - 1) / passes;
  const std::uint32_t digit_mask = (1U << digit_bits) - 1;
  const std::size_t digits = std::size_t{digit_mask} + 1;
  for (std::uint32_t place = 0; place < size; ++place) {
    keys[place] = highest - static_cast<std::uint32_t>(values[place]);
  }
  // Each pass reads the places from `from` into `to`; the first, from none, takes them in order.
  std::uint32_t* from = nullptr;
  std::uint32_t* to = passes % 2 ? sorted : spare;
  for (int pass = 0, shift = 0; pass < passes; ++pass, shift += digit_bits) {
    std::fill_n(counters, digits, 0);
    for (std::uint32_t i = 0; i < size; ++i) ++counters[keys[i] >> shift & digit_mask];
    std::uint32_t total = 0;
    for (std::size_t digit = 0; digit < digits; ++digit) {
      const std::uint32_t count = counters[digit];
      counters[digit] = total;
      total += count;
    }
    for (std::uint32_t i = 0; i < size; ++i) {
      const std::uint32_t place = from == nullptr ? i : from[i];
      const std::uint32_t key = keys[place];
      const std::uint32_t entry = counters[key >> shift & digit_mask]++;
      to[entry] = place;
      sorted_keys[entry] = key;
    }
    from = to;
    to = to == sorted ? spare : sorted;
  }
  *by_value.firsts_end++ = sorted[0];
  for (std::uint32_t entry = 1; entry < size; ++entry) {
    if (sorted_keys[entry] == sorted_keys[entry - 1]) {
      by_value.next[sorted[entry - 1]] = sorted[entry];
    } else {
      by_value.next[sorted[entry - 1]] = kNoPlace;
      *by_value.firsts_end++ = sorted[entry];
    }
  }
}

// Makes the selection sort's exchanges in `order`, the places in order at first, a turn for each
// value from the highest down. A turn fills as many places as hold its value v. While v is the
// highest left, the first maximum is the smallest place holding v, and an exchange moves a v
// only into the place being filled (it moves the value it finds there, lower than v, into the
// first maximum's place); so the places holding v when its turn begins, ascending, are the
// first maxima of the turn's places one by one. A v is at its first place unless that place was
// filled before v's turn; then exchanges have moved it on, and now_at keeps where to. `now_at`
// and `moved` have room for the places.
void MakeExchanges(const ByValue& by_value, std::uint32_t* order, std::uint32_t* now_at,
                   std::uint32_t* moved) {
  std::uint32_t place = 0;
  // Fills the next place from `first_maximum`, which holds `item`. When they are the same place
  // this writes `item` where it is, and a now_at entry that no later turn reads.
  const auto exchange = [&](std::uint32_t first_maximum, std::uint32_t item) {
    const std::uint32_t displaced = order[place];
    order[place++] = item;
    order[first_maximum] = displaced;
    now_at[displaced] = first_maximum;
  };
  const std::uint32_t* const next = by_value.next;
  // The last value's turn finds each of its places holding it.
  for (const std::uint32_t* first = by_value.firsts; first + 1 < by_value.firsts_end; ++first) {
    // The value's places ascend, so those filled already, whose values have moved, come first.
    std::uint32_t entry = *first;
    std::uint32_t* moved_end = moved;
    for (; entry < place; entry = next[entry]) *moved_end++ = now_at[entry];
    if (moved_end - moved > kMostInserted) {
      std::sort(moved, moved_end);
    } else {
      for (std::uint32_t* inserted = moved + 1; inserted < moved_end; ++inserted) {
        const std::uint32_t at = *inserted;
        std::uint32_t* hole = inserted;
        for (; hole != moved && hole[-1] > at; --hole) *hole = hole[-1];
        *hole = at;
      }
    }
    // kNoPlace, after the value's last place, is above every moved one.
    for (const std::uint32_t* next_moved = moved; next_moved != moved_end;) {
      if (entry < *next_moved) {
        exchange(entry, entry);
        entry = next[entry];
      } else {
        exchange(*next_moved, order[*next_moved]);
        ++next_moved;
      }
    }
    for (; entry != kNoPlace; entry = next[entry]) exchange(entry, entry);
  }
}

}  // namespace

std::vector<std::uint32_t> SelectionOrder(std::span<const std::int32_t> values) {
  const auto size = static_cast<std::uint32_t>(values.size());
  if (size == 0) return {};
  std::int32_t lowest = values[0];
  std::int32_t highest = values[0];
  for (const std::int32_t value : values) {
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  // A difference of two values can pass INT32_MAX but not UINT32_MAX, so unsigned arithmetic
  // gives it.
  const std::uint32_t widest =
      static_cast<std::uint32_t>(highest) - static_cast<std::uint32_t>(lowest);
  const bool listed = widest / kKeysPerPlace < size;
  const std::size_t n = size;
  const std::size_t keys = std::size_t{widest} + 1;
  const auto memory = std::make_unique_for_overwrite<std::uint32_t[]>(
      4 * n + (listed ? keys + keys / 32 + 1 : 3 * n + (std::size_t{1} << kLongestDigit)));
  ByValue by_value{.firsts = &memory[0], .firsts_end = &memory[0], .next = &memory[n]};
  std::uint32_t* const now_at = &memory[2 * n];
  std::uint32_t* const moved = &memory[3 * n];
  if (listed) {
    ListedByValue(values, static_cast<std::uint32_t>(highest), widest, &memory[4 * n],
                  &memory[4 * n + keys], by_value);
  } else {
    // The keys are made in now_at, which the turns need only after them.
    RadixByValue(values, static_cast<std::uint32_t>(highest), widest, &memory[4 * n],
                 &memory[5 * n], now_at, &memory[6 * n], &memory[7 * n], by_value);
  }
  std::vector<std::uint32_t> order(size);
  std::iota(order.begin(), order.end(), 0U);
  MakeExchanges(by_value, order.data(), now_at, moved);
  return order;
}

}  // namespace kesdol
