#ifndef KESDOL_EXTRACT_SLOT_TABLE_H_
#define KESDOL_EXTRACT_SLOT_TABLE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "board/category.h"
#include "board/list_line.h"
#include "text/fixed_text.h"

namespace kesdol {

// A count as its value slot keeps it: the value and length of the count's first kListValueWidth
// bytes, as the ranking reads a slot in the form the run writes it.
struct SlotCount {
  std::int32_t value = 0;
  std::uint32_t length = 0;
};

// The SlotCount of `number` written as its BareNumberText of `text_length` bytes: a slot cuts the
// last digits of a longer one, which leaves its value divided by ten for each.
inline SlotCount CountInSlot(std::int32_t number, std::size_t text_length) {
  if (text_length <= kListValueWidth) {
    return {.value = number, .length = static_cast<std::uint32_t>(text_length)};
  }
  constexpr std::int32_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  return {.value = number / kTens[text_length - kListValueWidth], .length = kListValueWidth};
}

// One user's entry of the slot table: the name and the four counts as the column files hold
// them, cut or blank-padded to fixed widths, NUL bytes where nothing was read back.
struct SlotEntry {
  FixedText<kListNameWidth> name_slot;
  std::array<FixedText<kListValueWidth>, kCategories.size()> value_slots;  // by Category
  std::array<SlotCount, kCategories.size()> counts;  // by Category, while from_the_pass

  FixedText<kListValueWidth>& value_slot(Category category) {
    return value_slots[IndexOf(category)];
  }
  const FixedText<kListValueWidth>& value_slot(Category category) const {
    return value_slots[IndexOf(category)];
  }
  SlotCount& count(Category category) { return counts[IndexOf(category)]; }
  const SlotCount& count(Category category) const { return counts[IndexOf(category)]; }
};

// Entry i belongs to user number i; entry 0 exists and is never filled. Made once, at the full
// size the user file gives, before the extraction pass fills it.
struct SlotTable {
  // Each entry made as SlotEntry's members say, NUL bytes, by stores the compiler writes for it
  // rather than by a memset of the whole table.
  explicit SlotTable(std::size_t size)
      : entries(std::make_unique_for_overwrite<SlotEntry[]>(size)), size(size) {}

  SlotEntry& operator[](std::size_t user) { return entries[user]; }
  const SlotEntry& operator[](std::size_t user) const { return entries[user]; }
  const SlotEntry* begin() const { return entries.get(); }
  const SlotEntry* end() const { return entries.get() + size; }

  std::unique_ptr<SlotEntry[]> entries;
  std::size_t size;
  // Whether every user's slots hold what the pass wrote, its column files having read back as
  // it wrote them: every slot is then in the form the run writes and every count's value known.
  bool from_the_pass = false;
};

}  // namespace kesdol

#endif  // KESDOL_EXTRACT_SLOT_TABLE_H_
