#include "rank/read_back.h"

#include <cerrno>
#include <string_view>

#include "board/work_file_names.h"
#include "platform/run_error.h"
#include "text/text.h"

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

void ReadBackNames(InputFile& file, int users, SlotTable& slots) {
  if (file.AsWritten()) return file.CloseFile();
  slots.from_the_pass = false;
  for (int user = 1; user <= users; ++user) slots[user].name_slot = {};
  for (int user = 1; user <= users && !file.AtEnd(); ++user) {
    slots[user].name_slot.Assign(NameOfLine(file.ReadLine()));
  }
  file.CloseFile();
}

void ReadBackCounts(InputFile& file, Category category, int users, SlotTable& slots) {
  if (file.AsWritten()) return file.CloseFile();
  slots.from_the_pass = false;
  for (int user = 1; user <= users; ++user) slots[user].value_slot(category) = {};
  for (int user = 1; user <= users && !file.AtEnd(); ++user) {
    slots[user].value_slot(category).Assign(file.ReadField());
  }
  file.CloseFile();
}

}  // namespace

void ReadBackColumns(std::optional<ColumnFiles> columns, int users, SlotTable& slots) {
  if (!columns) ThrowSystemError("cannot open", kNameColumnFile, ENOENT);
  ReadBackNames(columns->names, users, slots);
  for (const Category category : kCategories) {
    ReadBackCounts(columns->count(category), category, users, slots);
  }
}

}  // namespace kesdol
