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

// A line to rank: the line as read without its trailing blanks, and its value.
struct RankLine {
  std::string_view text;
  std::int32_t value;
};

// The line to rank of a line as read, its value the number in its last five bytes, the value
// slot of a list line. A slot as the run writes it, a count with blanks after it, is read as it
// stands, and the line ends with the count; anything else, such as what a damaged column file
// leaves in it, is read as ParseNumber reads it.
RankLine ToRank(std::string_view line) {
  const std::string_view slot = line.substr(line.size() - std::min(line.size(), kListValueWidth));
  const char* const slot_end = slot.data() + slot.size();
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(slot.data(), slot_end, value);
  if (error == std::errc() && std::all_of(end, slot_end, [](char byte) { return byte == ' '; })) {
    return {line.substr(0, end - line.data()), value};
  }
  return {TrimRightView(line), RoundToInteger(ParseNumber(slot), IntegerWidth::k32)};
}

// Whether the content is whole list lines as the run writes them: kListLineWidth bytes, none of
// them a control byte, then CR LF, each; lines that ReadLine would give as they lie.
bool IsWholeListLines(std::string_view content) {
  constexpr std::size_t kLineBytes = kListLineWidth + 2;
  if (content.size() % kLineBytes != 0) return false;
  for (std::size_t at = 0; at < content.size(); at += kLineBytes) {
    if (content.substr(at + kListLineWidth, 2) != "\r\n" ||
        !HasNoByteBelowBlank(content.substr(at, kListLineWidth))) {
      return false;
    }
  }
  return true;
}

// A CR byte inside a count, which a damaged column file can carry into a list line, splits that
// line in two; enough of them make more lines than the board has users.
void CheckRoom(Category category, std::size_t lines, const RankTables& tables) {
  if (lines > tables.lines.size()) {
    throw RunError(std::string(ListFile(category)) + " holds more than the " +
                   std::to_string(tables.lines.size()) +
                   " lines there is room for (a CR byte in a column file's count splits a line)");
  }
}

// Loads the list file's lines, without their trailing blanks, into the rank tables from their
// first entry on, each with its value, and gives how many there are. A file the run wrote is
// checked whole and cut into its lines; anything else is read line by line.
std::size_t LoadLines(Category category, InputFile& file, RankTables& tables) {
  const auto load = [&tables](std::size_t entry, std::string_view line) {
    const RankLine rank_line = ToRank(line);
    tables.lines[entry] = rank_line.text;
    tables.values[entry] = rank_line.value;
  };
  std::size_t line_count = 0;
  const std::string_view content = file.Content();
  if (IsWholeListLines(content)) {
    line_count = content.size() / (kListLineWidth + 2);
    CheckRoom(category, line_count, tables);
    for (std::size_t entry = 0; entry < line_count; ++entry) {
      load(entry, content.substr(entry * (kListLineWidth + 2), kListLineWidth));
    }
  } else {
    for (; !file.AtEnd(); ++line_count) {
      CheckRoom(category, line_count + 1, tables);
      load(line_count, file.ReadLine());
    }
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
void ReadTopTable(InputFile file, TopTable& top_table, std::size_t depth,
                  std::vector<std::string>& ranked_lines) {
  const std::size_t ranks = std::max(top_table.size() - 1, depth);
  for (std::size_t rank = 1; rank <= ranks && !file.AtEnd(); ++rank) {
    const std::string_view line = file.ReadLine();
    if (rank < top_table.size()) top_table[rank].Assign(line);
    if (rank <= depth) ranked_lines.emplace_back(line);
  }
  file.CloseFile();
}

}  // namespace

void RankCategory(Category category, InputFile list_file, RankTables& tables, TopTables& top_tables,
                  RankedLines& ranked_lines) {
  const std::size_t line_count = LoadLines(category, list_file, tables);
  const auto lines = std::span<const std::string_view>(tables.lines).first(line_count);
  const auto values = std::span<const std::int32_t>(tables.values).first(line_count);
  ReadTopTable(WriteRankedFile(category, lines, SelectionOrder(values)), top_tables[category],
               ranked_lines.depth, ranked_lines.lines[IndexOf(category)]);
}

}  // namespace kesdol
