#include "rank/ranking.h"

#include <algorithm>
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
#include "text/text_file.h"

namespace kesdol {

namespace {

// Loads the list file's lines, without their trailing blanks, into entries 1, 2, ... of the rank
// tables, each with its value, and gives how many there are.
std::size_t LoadLines(const char* list_file, UserTables& tables) {
  InputFile file = OpenWorkFile(list_file);
  std::size_t line_count = 0;
  while (!file.AtEnd()) {
    // A CR byte inside a count, which a damaged column file can carry into a list line, splits
    // that line in two; enough of them make more lines than the board has users.
    if (++line_count >= tables.rank_lines.size()) {
      throw RunError(std::string(list_file) + " holds more than the " +
                     std::to_string(tables.rank_lines.size() - 1) +
                     " lines there is room for (a CR byte in a column file's count splits a line)");
    }
    Text& line = tables.rank_lines[line_count];
    file.ReadLine(line);
    const std::string_view value =
        std::string_view(line).substr(line.size() - std::min(line.size(), kListValueWidth));
    tables.rank_values[line_count] = RoundToInteger(ParseNumber(value), IntegerWidth::k32);
    line.resize(TrimRightView(line).size());
  }
  file.CloseFile();
  return line_count;
}

// Writes the lines to the ranked file in the given order of their indices.
void WriteRankedFile(Category category, std::span<const Text> lines,
                     std::span<const std::uint32_t> order) {
  OutputFile file = CreateWorkFile(RankedFile(category));
  for (const std::uint32_t index : order) file.WriteLine(lines[index]);
  file.CloseFile();
}

// Entries without a ranked line keep their NUL bytes.
void ReadTopTable(Category category, TopTable& top_table) {
  InputFile file = OpenWorkFile(RankedFile(category));
  for (std::size_t rank = 1; rank < top_table.size() && !file.AtEnd(); ++rank) {
    top_table[rank].Assign(file.ReadLine());
  }
  file.CloseFile();
}

}  // namespace

void RankCategory(Category category, UserTables& tables, TopTables& top_tables) {
  const std::size_t line_count = LoadLines(ListFile(category), tables);
  const auto lines = std::span<const Text>(tables.rank_lines).subspan(1, line_count);
  const auto values = std::span<const std::int32_t>(tables.rank_values).subspan(1, line_count);
  WriteRankedFile(category, lines, SelectionOrder(values));
  ReadTopTable(category, top_tables[category]);
}

}  // namespace kesdol
