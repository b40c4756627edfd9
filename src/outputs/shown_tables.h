#ifndef KESDOL_OUTPUTS_SHOWN_TABLES_H_
#define KESDOL_OUTPUTS_SHOWN_TABLES_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/category.h"

namespace kesdol {

// The word that names a category in the outputs ("calls", the JSON document's key and a
// placeholder's), and the title its table shows, the bulletins' heading ("TOTAL CALLS").
std::string_view CategoryWord(Category category);
std::string_view CategoryTitle(Category category);

// One ranked user as the outputs beyond the bulletins show it, taken from a ranked line.
struct ShownEntry {
  std::string name;    // the name slot without its trailing blanks, in code page 437
  std::string value;   // the value slot without its blanks: the count as the bulletins show it
  std::int32_t count;  // the value as the ranking read it
};

// What a template or the JSON document shows: the board's name as kesdol.cfg holds it, the date of
// the run, and each category's ranked users from rank 1 on, as deep as the outputs ask.
struct ShownTables {
  std::string board_name;
  std::string date;  // "YYYY-MM-DD", the run's local date
  std::array<std::vector<ShownEntry>, kCategories.size()> entries;  // by IndexOf(category)

  const std::vector<ShownEntry>& operator[](Category category) const {
    return entries[IndexOf(category)];
  }
};

// The entry of a ranked line: its name slot and its value slot as a list line lays them out; a
// shorter line (which only a damaged column file leaves) gives what it holds of them.
ShownEntry ShownEntryOf(std::string_view ranked_line);

}  // namespace kesdol

#endif  // KESDOL_OUTPUTS_SHOWN_TABLES_H_
