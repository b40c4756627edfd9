#include "rank/read_back.h"

#include <algorithm>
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

// Fills the slots from the content of a count column in the form the run writes it, a count on
// each line (an optional minus sign and digits, then CR LF), as ReadField would take each; false
// at the first line in any other form, the slots before it filled as ReadField fills them too.
bool ReadWrittenCounts(std::string_view content, Category category, int users, SlotTable& slots) {
  const auto is_digit = [](char byte) { return byte >= '0' && byte <= '9'; };
  const char* line = content.data();
  const char* const end = line + content.size();
  for (int user = 1; user <= users && line != end; ++user) {
    const char* const digits = line + (*line == '-');
    const char* const count_end = std::find_if_not(digits, end, is_digit);
    if (count_end == digits || end - count_end < 2 || count_end[0] != '\r' ||
        count_end[1] != '\n' || static_cast<std::size_t>(count_end - line) > kMaxTextLength) {
      return false;
    }
    slots[user].value_slot(category).Assign(std::string_view(line, count_end - line));
    line = count_end + 2;
  }
  return true;
}

void ReadBackCounts(InputFile& file, Category category, int users, SlotTable& slots) {
  if (file.AsWritten()) return file.CloseFile();
  slots.from_the_pass = false;
  for (int user = 1; user <= users; ++user) slots[user].value_slot(category) = {};
  if (!ReadWrittenCounts(file.Content(), category, users, slots)) {
    for (int user = 1; user <= users && !file.AtEnd(); ++user) {
      slots[user].value_slot(category).Assign(file.ReadField());
    }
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
