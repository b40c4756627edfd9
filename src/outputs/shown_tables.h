#ifndef KESDOL_OUTPUTS_SHOWN_TABLES_H_
#define KESDOL_OUTPUTS_SHOWN_TABLES_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/category.h"

namespace kesdol {

// The word that names a category in the outputs ("calls", the JSON document's key and a
// placeholder's), and the title its table shows, the bulletins' heading ("TOTAL CALLS").
std::string_view CategoryWord(Category category);
std::string_view CategoryTitle(Category category);
// The title of a category's table over a period: "CALLS IN 7 DAYS".
std::string PeriodTitle(Category category, int days);

// One ranked user as the outputs beyond the bulletins show it, taken from a ranked line.
struct ShownEntry {
  std::string name;    // the name slot without its trailing blanks, in code page 437
  std::string value;   // the value slot without its blanks: the count as the bulletins show it
  std::int32_t count;  // the value as the ranking read it
  // The entry's place in the same table of the previous snapshot, when the tables carry the
  // places (ShownTables::has_previous): none when its user was not in that table.
  std::optional<int> previous_place = std::nullopt;
};

// A category's table over the last `days` days, from the history's snapshots.
struct PeriodTables {
  int days = 0;
  std::string since;  // the date of the snapshot it counts from; empty without one
  std::array<std::vector<ShownEntry>, kCategories.size()> entries;  // by IndexOf(category)
};

// What a template or the JSON document shows: the board's name as kesdol.cfg holds it, the date of
// the run, and each category's ranked users from rank 1 on, as deep as the outputs ask.
struct ShownTables {
  std::string board_name;
  std::string date;  // "YYYY-MM-DD", the run's local date
  std::array<std::vector<ShownEntry>, kCategories.size()> entries;  // by IndexOf(category)
  // Whether the entries carry their places in the previous snapshot's tables: a history with a
  // snapshot before the run's day.
  bool has_previous = false;
  std::vector<PeriodTables> periods;  // the periods the outputs ask for, by their days

  const std::vector<ShownEntry>& operator[](Category category) const {
    return entries[IndexOf(category)];
  }
  // The entries of a category over `days` days, or over the users' whole time for 0; none for a
  // period not among `periods`.
  const std::vector<ShownEntry>& Entries(Category category, int days) const;
  // The period of `days` days, or none.
  const PeriodTables* Period(int days) const;
};

// The entry of a ranked line: its name slot and its value slot as a list line lays them out; a
// shorter line (which only a damaged column file leaves) gives what it holds of them.
ShownEntry ShownEntryOf(std::string_view ranked_line);

}  // namespace kesdol

#endif  // KESDOL_OUTPUTS_SHOWN_TABLES_H_
