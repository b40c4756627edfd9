#include "rank/ranking.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "board/list_line.h"
#include "board/work_file_names.h"
#include "configuration/output_requests.h"
#include "platform/run_error.h"
#include "rank/selection_sort.h"
#include "text/parse_number.h"
#include "text/round_to_integer.h"
#include "text/text.h"

namespace kesdol {

namespace {

// A value slot in the form the run writes it: an optional minus sign and at least one digit,
// the count, then blanks. Nothing for any other form.
std::optional<SlotCount> WrittenCount(const char* slot) {
  const bool negative = slot[0] == '-';
  std::uint32_t length = negative;
  std::int32_t value = 0;
  for (; length < kListValueWidth && slot[length] >= '0' && slot[length] <= '9'; ++length) {
    value = value * 10 + (slot[length] - '0');
  }
  if (length == static_cast<std::uint32_t>(negative)) return std::nullopt;
  for (std::size_t at = length; at < kListValueWidth; ++at) {
    if (slot[at] != ' ') return std::nullopt;
  }
  return SlotCount{.value = negative ? -value : value, .length = length};
}

// Loads the line to rank of a line as read into entry `entry`: its value the number in its last
// five bytes, the value slot of a list line (the whole line when it is shorter). A slot as the
// run writes it, a count with blanks after it, is read as it stands, and the line ends with the
// count; anything else, such as what a damaged column file leaves in it, is read as ParseNumber
// reads it (which gives a written count the same value), and the line loses its trailing blanks.
void Load(std::string_view line, std::size_t entry, RankTables& tables) {
  const std::size_t slot_at = line.size() - std::min(line.size(), kListValueWidth);
  if (line.size() >= kListValueWidth) {
    if (const std::optional<SlotCount> count = WrittenCount(line.data() + slot_at)) {
      tables.lines[entry] = std::string_view(line.data(), slot_at + count->length);
      tables.values[entry] = count->value;
      return;
    }
  }
  tables.lines[entry] = TrimRightView(line);
  tables.values[entry] = RoundToInteger(ParseNumber(line.substr(slot_at)), IntegerWidth::k32);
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

// Loads the lines of a list file that reads back as it was written from slots in the form the run
// writes, each the line of a count, by the counts the list came with: kListLineWidth bytes each
// and CR LF, ending with the count's bytes, as Load would load them.
void LoadListedCounts(std::string_view content, std::span<const SlotCount> counts,
                      RankTables& tables) {
  constexpr std::size_t kLineBytes = kListLineWidth + 2;
  constexpr std::size_t kSlotAt = kListLineWidth - kListValueWidth;
  for (std::size_t entry = 0; entry < counts.size(); ++entry) {
    tables.lines[entry] =
        std::string_view(content.data() + entry * kLineBytes, kSlotAt + counts[entry].length);
    tables.values[entry] = counts[entry].value;
  }
}

// Loads the list's lines into the rank tables from their first entry on, each with its value, and
// gives how many there are. A file that reads back as written from the pass's slots is loaded by
// its counts; anything else is read line by line.
std::size_t LoadLines(Category category, CategoryList& list, RankTables& tables) {
  InputFile& file = list.file;
  std::size_t line_count = 0;
  if (!list.counts.empty() && file.AsWritten()) {
    CheckRoom(category, list.counts.size(), tables);
    LoadListedCounts(file.Content(), list.counts, tables);
    line_count = list.counts.size();
  } else {
    for (; !file.AtEnd(); ++line_count) {
      CheckRoom(category, line_count + 1, tables);
      Load(file.ReadLine(), line_count, tables);
    }
  }
  file.CloseFile();
  return line_count;
}

// What the first read of a ranked file takes: as many lines as the top tables or any output show,
// as the run writes them (99 of 37 bytes). The lines of a file changed since are read on as far
// as they go.
constexpr std::size_t kRankedHeadBytes =
    std::max<std::size_t>(std::tuple_size_v<TopTable> - 1, kDeepestRank) * (kListLineWidth + 2);

// Writes the lines to the ranked file in the given order of their indices, each with CR LF, into
// room made for all of them at once, and hands it on to have its first lines read.
InputFile WriteRankedFile(Category category, std::span<const std::string_view> lines,
                          std::span<const std::uint32_t> order) {
  OutputFile file = CreateWorkFile(RankedFile(category));
  std::size_t size = 0;
  for (const std::string_view line : lines) size += line.size() + 2;
  char* out = file.Extend(size);
  for (const std::uint32_t index : order) {
    out = std::copy_n(lines[index].data(), lines[index].size(), out);
    out = std::copy_n("\r\n", 2, out);
  }
  return std::move(file).ReadBackHead(kRankedHeadBytes);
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

void RankCategory(Category category, CategoryList list, RankTables& tables, TopTables& top_tables,
                  RankedLines& ranked_lines) {
  const std::size_t line_count = LoadLines(category, list, tables);
  const auto lines = std::span<const std::string_view>(tables.lines).first(line_count);
  const auto values = std::span<const std::int32_t>(tables.values).first(line_count);
  ReadTopTable(WriteRankedFile(category, lines, SelectionOrder(values)), top_tables[category],
               ranked_lines.depth, ranked_lines.lines[IndexOf(category)]);
}

}  // namespace kesdol
