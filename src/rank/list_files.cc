#include "rank/list_files.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "text/text_file.h"
#include "text/work_file_names.h"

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
  const Text name = TrimRight(entry.name_slot.View());
  return SortsAfterTwoBlanks(entry.name_slot.View()) &&
         std::none_of(configuration.excluded_names.begin(), configuration.excluded_names.end(),
                      [&name](const Text& excluded) { return CompareText(name, excluded) == 0; });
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
  file.WriteText(" ");
  file.WriteText(entry.name_slot.View());
  file.WriteText(" ");
  file.WriteLine(entry.value_slot(category).View());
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
