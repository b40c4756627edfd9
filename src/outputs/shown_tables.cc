/*
 * Supplies the category words and titles, and the entries that the outputs show. ShownEntryOf cuts
 * a ranked line into name, value text and number; ShownTables::Entries then finds a category's
 * list, for the whole time or for one period. The word and title tables are read through IndexOf,
 * so their order must follow it.
 */
#include "outputs/shown_tables.h"

#include <algorithm>
#include <array>

#include "board/list_line.h"
#include "text/parse_number.h"
#include "text/round_to_integer.h"
#include "text/text.h"

namespace kesdol {

namespace {

// A word left out would still compile and leave an empty view at the end.
constexpr std::array<std::string_view, kCategories.size()> kWords = {"calls", "uploads",
                                                                     "downloads", "messages"};
constexpr std::array<std::string_view, kCategories.size()> kTitles = {
    "TOTAL CALLS", "TOTAL UPLOADS", "TOTAL DOWNLOADS", "TOTAL MESSAGES"};
constexpr std::array<std::string_view, kCategories.size()> kPeriodWords = {"CALLS", "UPLOADS",
                                                                           "DOWNLOADS", "MESSAGES"};

}  // namespace

std::string_view CategoryWord(Category category) { return kWords[IndexOf(category)]; }

std::string_view CategoryTitle(Category category) { return kTitles[IndexOf(category)]; }

// One day takes the singular: "CALLS IN 1 DAY".
std::string PeriodTitle(Category category, int days) {
  return std::string(kPeriodWords[IndexOf(category)]) + " IN " + std::to_string(days) +
         (days == 1 ? " DAY" : " DAYS");
}

const PeriodTables* ShownTables::Period(int days) const {
  for (const PeriodTables& period : periods) {
    if (period.days == days) return &period;
  }
  return nullptr;
}

const std::vector<ShownEntry>& ShownTables::Entries(Category category, int days) const {
  // Static, so the reference returned for an unknown period outlives the call.
  static const std::vector<ShownEntry> kNone;
  if (days == 0) return entries[IndexOf(category)];
  const PeriodTables* period = Period(days);
  return period ? period->entries[IndexOf(category)] : kNone;
}

ShownEntry ShownEntryOf(std::string_view ranked_line) {
  // substr throws when it starts past the end, so the start is held to the line's size; a short
  // line then gives an empty slot.
  const auto slot = [ranked_line](std::size_t at, std::size_t width) {
    return ranked_line.substr(std::min(at, ranked_line.size()), width);
  };
  const std::string_view value_slot = slot(1 + kListNameWidth + 1, kListValueWidth);
  std::string_view value = TrimRightView(value_slot);
  // A blank slot has no first non-blank, and the minimum turns that npos into a removal of
  // nothing.
  value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
  return ShownEntry{
      .name = std::string(TrimRightView(slot(1, kListNameWidth))),
      .value = std::string(value),
      .count = RoundToInteger(ParseNumber(value_slot), IntegerWidth::k32),
  };
}

}  // namespace kesdol
