#include "rank/read_back.h"

#include <string_view>

#include "board/work_file_names.h"
#include "text/text_file.h"

namespace kesdol {

namespace {

// A name line holds the name between double quotes, and nothing inside is escaped. Taking the
// whole line rather than a quoted field keeps a name that holds a double quote in one piece,
// so every later name stays with its own user's counts.
std::string_view NameOfLine(std::string_view line) {
  if (line.size() >= 2 && line.front() == '"' && line.back() == '"') {
    return line.substr(1, line.size() - 2);
  }
  return line;
}

void ReadBackNames(UserTables& tables) {
  InputFile file = OpenWorkFile(kNameColumnFile);
  Text line;  // one storage for every line, as each goes straight into its slot
  for (std::size_t user = 1; user <= tables.record_count && !file.AtEnd(); ++user) {
    file.ReadLine(line);
    tables.slot_table[user].name_slot.Assign(NameOfLine(line));
  }
  file.CloseFile();
}

void ReadBackCounts(UserTables& tables, Category category) {
  InputFile file = OpenWorkFile(ColumnFile(category));
  for (std::size_t user = 1; user <= tables.record_count && !file.AtEnd(); ++user) {
    tables.slot_table[user].value_slot(category).Assign(file.ReadField());
  }
  file.CloseFile();
}

}  // namespace

void ReadBackColumns(UserTables& tables) {
  ReadBackNames(tables);
  for (const Category category : kCategories) ReadBackCounts(tables, category);
}

}  // namespace kesdol
