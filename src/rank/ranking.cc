#include "rank/ranking.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "board/work_file_names.h"
#include "platform/run_error.h"
#include "rank/list_line.h"
#include "rank/selection_sort.h"
#include "text/parse_number.h"
#include "text/round_to_integer.h"
#include "text/text.h"

namespace kesdol {

namespace {

// The ranking value of a line as read: the number in its last five bytes, the value slot of a
// list line. A slot as the run writes it, a count with blanks after it, is read as it stands;
// anything else, such as what a damaged column file leaves in it, as ParseNumber reads it.
std::int32_t LineValue(std::string_view line) {
  const std::string_view slot = line.substr(line.size() - std::min(line.size(), kListValueWidth));
  const char* const slot_end = slot.data() + slot.size();
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(slot.data(), slot_end, value);
  if (error == std::errc() && std::all_of(end, slot_end, [](char byte) { return byte == ' '; })) {
    return value;
  }
  return RoundToInteger(ParseNumber(slot), IntegerWidth::k32);
}

// Loads the list file's lines, without their trailing blanks, into the rank tables from their
// first entry on, each with its value, and gives how many there are.
std::size_t LoadLines(Category category, InputFile& file, RankTables& tables) {
  std::size_t line_count = 0;
  while (!file.AtEnd()) {
    // A CR byte inside a count, which a damaged column file can carry into a list line, splits
    // that line in two; enough of them make more lines than the board has users.
    if (line_count == tables.lines.size()) {
      throw RunError(std::string(ListFile(category)) + " holds more than the " +
                     std::to_string(tables.lines.size()) +
                     " lines there is room for (a CR byte in a column file's count splits a line)");
    }
    const std::string_view line = file.ReadLine();
    tables.values[line_count] = LineValue(line);
    tables.lines[line_count] = TrimRightView(line);
    ++line_count;
  }
  file.CloseFile();
  return line_count;
}

// Writes the lines to the ranked file in the given order of their indices, and hands it on.
InputFile WriteRankedFile(Category category, std::span<const std::string_view> lines,
                          std::span<const std::uint32_t> order) {
  OutputFile file = CreateWorkFile(RankedFile(category));
  for (const std::uint32_t index : order) file.WriteLine(lines[index]);
  return std::move(file).ReadBack();
}

// Entries without a ranked line keep their NUL bytes.
void ReadTopTable(InputFile file, TopTable& top_table) {
  for (std::size_t rank = 1; rank < top_table.size() && !file.AtEnd(); ++rank) {
    top_table[rank].Assign(file.ReadLine());
  }
  file.CloseFile();
}

}  // namespace

void RankCategory(Category category, InputFile list_file, RankTables& tables,
                  TopTables& top_tables) {
  const std::size_t line_count = LoadLines(category, list_file, tables);
  const auto lines = std::span<const std::string_view>(tables.lines).first(line_count);
  const auto values = std::span<const std::int32_t>(tables.values).first(line_count);
  ReadTopTable(WriteRankedFile(category, lines, SelectionOrder(values)), top_tables[category]);
}

}  // namespace kesdol
