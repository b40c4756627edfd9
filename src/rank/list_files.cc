#include "rank/list_files.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "board/work_file_names.h"
#include "rank/list_line.h"
#include "text/text.h"
#include "text/text_file.h"

namespace kesdol {

namespace {

// A slot never filled holds NUL bytes and sorts before two blanks, and so does a slot read back
// that begins with a control byte, or with a blank and a control byte; every other one sorts
// after, the all-blank slot of an empty name or count included.
bool SortsAfterTwoBlanks(std::string_view slot) { return CompareText(slot, "  ") > 0; }

bool TakesPart(const SlotEntry& entry, const Configuration& configuration) {
  if (!ExcludesNames(configuration)) {
    return SortsAfterTwoBlanks(entry.value_slot(Category::kCalls).View());
  }
  const std::string_view slot = entry.name_slot.View();
  const std::string_view name = TrimRightView(slot);
  return SortsAfterTwoBlanks(slot) &&
         std::none_of(configuration.excluded_names.begin(), configuration.excluded_names.end(),
                      [name](const Text& excluded) { return name == excluded; });
}

// The users that take part, in user-number order: the same for every category.
std::vector<std::size_t> Participants(const UserTables& tables,
                                      const Configuration& configuration) {
  std::vector<std::size_t> participants;
  for (std::size_t user = 1; user <= tables.record_count; ++user) {
    if (TakesPart(tables.slot_table[user], configuration)) participants.push_back(user);
  }
  return participants;
}

}  // namespace

void WriteListLine(OutputFile& file, const SlotEntry& entry, Category category) {
  std::array<char, kListLineWidth + 2> line;  // written in one piece
  line[0] = ' ';
  std::copy_n(entry.name_slot.View().data(), kListNameWidth, &line[1]);
  line[1 + kListNameWidth] = ' ';
  std::copy_n(entry.value_slot(category).View().data(), kListValueWidth, &line[2 + kListNameWidth]);
  std::copy_n("\r\n", 2, &line[kListLineWidth]);
  file.WriteText(std::string_view(line.data(), line.size()));
}

void WriteListFiles(UserTables& tables, const Configuration& configuration) {
  const std::vector<std::size_t> participants = Participants(tables, configuration);
  for (const Category category : kCategories) {
    OutputFile file = CreateWorkFile(ListFile(category));
    for (const std::size_t user : participants) {
      WriteListLine(file, tables.slot_table[user], category);
    }
    file.CloseFile();
  }
  if (ExcludesNames(configuration)) {
    tables.display_names = std::vector<Text>();  // frees the storage, not just the names
  }
}

}  // namespace kesdol
