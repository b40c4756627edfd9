#include "rank/list_files.h"

#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "board/list_line.h"
#include "board/work_file_names.h"
#include "text/text.h"
#include "text/text_file.h"

namespace kesdol {

namespace {

// Whether a slot compares greater than two blanks under CompareText, as it does when its first
// byte is above a blank, or is a blank and its second a blank or above (two blanks and more bytes
// make the longer text). A slot never filled holds NUL bytes and does not, nor does a slot read
// back that begins with a control byte, or with a blank and a control byte; every other one does,
// the all-blank slot of an empty name or count included.
bool SortsAfterTwoBlanks(std::string_view slot) {
  const auto first = static_cast<unsigned char>(slot[0]);
  return first > ' ' || (first == ' ' && static_cast<unsigned char>(slot[1]) >= ' ');
}

// The users that take part, in user-number order: the same for every category.
std::vector<int> Participants(const SlotTable& slots, int users,
                              const Configuration& configuration) {
  const Participation participation(configuration);
  std::vector<int> participants;
  for (int user = 1; user <= users; ++user) {
    if (participation.TakesPart(slots[user])) participants.push_back(user);
  }
  return participants;
}

}  // namespace

Participation::Participation(const Configuration& configuration)
    : excludes_names_(ExcludesNames(configuration)) {
  for (const Text& name : configuration.excluded_names) {
    if (name.size() <= kListNameWidth && (name.empty() || name.back() != ' ')) {
      excluded_slots_.emplace_back().Assign(name);
    }
  }
}

bool Participation::TakesPart(const SlotEntry& entry) const {
  static_assert(kListNameWidth >= 2 && kListValueWidth >= 2, "a slot is compared by two bytes");
  if (!excludes_names_) return SortsAfterTwoBlanks(entry.value_slot(Category::kCalls).View());
  if (!SortsAfterTwoBlanks(entry.name_slot.View())) return false;
  for (const FixedText<kListNameWidth>& excluded : excluded_slots_) {
    if (std::memcmp(entry.name_slot.View().data(), excluded.View().data(), kListNameWidth) == 0) {
      return false;
    }
  }
  return true;
}

void WriteListLine(OutputFile& file, const SlotEntry& entry, Category category) {
  char* const line = file.Extend(kListLineWidth + 2);
  line[0] = ' ';
  std::memcpy(line + 1, entry.name_slot.View().data(), kListNameWidth);
  line[1 + kListNameWidth] = ' ';
  std::memcpy(line + 2 + kListNameWidth, entry.value_slot(category).View().data(), kListValueWidth);
  std::memcpy(line + kListLineWidth, "\r\n", 2);
}

ListFiles WriteListFiles(const SlotTable& slots, int users, const Configuration& configuration) {
  const std::vector<int> participants = Participants(slots, users, configuration);
  const auto list_file = [&](Category category) {
    OutputFile file = CreateWorkFile(ListFile(category));
    std::vector<SlotCount> counts;
    if (slots.from_the_pass) counts.reserve(participants.size());
    for (const int user : participants) {
      WriteListLine(file, slots[user], category);
      if (slots.from_the_pass) counts.push_back(slots[user].count(category));
    }
    return CategoryList{.file = std::move(file).ReadBack(), .counts = std::move(counts)};
  };
  return ListFiles{{list_file(Category::kCalls), list_file(Category::kUploads),
                    list_file(Category::kDownloads), list_file(Category::kMessages)}};
}

}  // namespace kesdol
