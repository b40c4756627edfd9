#include "extract/extraction_pass.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "board/work_file_names.h"
#include "platform/run_error.h"
#include "text/round_to_integer.h"
#include "text/text.h"
#include "text/text_file.h"

namespace kesdol {

namespace {

// The longest name a field holds: its bytes before the NUL that must end it.
using NameBytes = std::array<char, kUserTextFieldSize - 1>;

// Apart from DisplayName, which runs for every user: a function that may build the reason saves
// registers and guards its stack on every call.
[[noreturn]] void ThrowUnended(const char* kind, int number, const std::string& file_label) {
  throw RunError(file_label + " is damaged: the " + kind + " of record " + std::to_string(number) +
                 " does not end within its " + std::to_string(kUserTextFieldSize) + " bytes");
}

// The name a user is listed under, from the name or alias field (`kind`) of record `number`: the
// bytes before the field's first NUL, taken as they are except for control bytes, written into
// `name`, of which it gives the part used.
std::string_view DisplayName(const UserTextField& field, const char* kind, int number,
                             const std::string& file_label, NameBytes& name) {
  const auto* const end = static_cast<const char*>(std::memchr(field.data(), '\0', field.size()));
  if (end == nullptr) ThrowUnended(kind, number, file_label);
  // Control bytes come only from a damaged or hostile record. Passed on, a CR or LF would break
  // the work files' lines, a 0x1A end them early and an ESC reach every caller's terminal through
  // the ANSI bulletin.
  const auto name_end = std::replace_copy_if(field.data(), end, name.begin(), IsControlByte, '?');
  return std::string_view(name.data(), name_end - name.begin());
}

// The field of a record whose name its user is listed under, by the configuration's name
// source, and what a reason calls it; no field for a source that names neither. Asked once for
// all the records.
struct ListedField {
  UserTextField UserRecord::*field = nullptr;
  const char* kind = nullptr;
};
ListedField ListedFieldOf(const Configuration& configuration) {
  if (UsesRealNames(configuration)) return {&UserRecord::name, "name"};
  if (UsesAliases(configuration)) return {&UserRecord::alias, "alias"};
  return {};
}

// The name record `number` is listed under: empty without a listed field.
std::string_view ListedName(const ListedField& listed, const UserRecord& record, int number,
                            const std::string& file_label, NameBytes& name) {
  if (listed.field == nullptr) return {};
  return DisplayName(record.*listed.field, listed.kind, number, file_label, name);
}

// Writes a count's line into its column file, and the count into its user's slot as the line has
// it.
void WriteCount(OutputFile& file, std::int32_t count, SlotEntry& entry, Category category) {
  const std::string_view text = file.WriteDataLine(count);
  entry.value_slot(category).Assign(text);
  entry.count(category) = CountInSlot(count, text.size());
}

// The percentage shown for record `number` of `records`: 100 at the last one.
std::int32_t ProgressFigure(int number, int records) {
  return RoundToInteger(static_cast<long double>(number) / records * 100, IntegerWidth::k16);
}

// The record from which the figure after `figure` may be shown: the one before the first whose
// exact percentage, 100 number / records, reaches figure + 1/2. Before it the exact percentage
// is at least 100 / records (over a thousandth) short of the half, far more than the rounding
// of the long double quotient can move it, so ProgressFigure still gives `figure` there.
std::int64_t NextFigureRecord(std::int32_t figure, int records) {
  return ((2 * std::int64_t{figure} + 1) * records + 199) / 200 - 1;
}

}  // namespace

std::optional<ColumnFiles> ExtractionPass(const Configuration& configuration, UserFile& user_file,
                                          SlotTable& slots, const ExtractionProgress& progress) {
  const int records = user_file.records();
  // Every run starts with fresh column files, so that a failed run's lines never pair names with
  // other users' counts; without a record none is made. After a failure each holds the lines
  // written to it before, which its buffer writes out as the pass unwinds.
  if (records == 0) {
    RemoveWorkFile(kNameColumnFile);
    for (const Category category : kCategories) RemoveWorkFile(ColumnFile(category));
    user_file.CloseUserFile();
    return std::nullopt;
  }
  OutputFile names = CreateWorkFile(kNameColumnFile);
  // The count columns, by Category.
  std::array<OutputFile, kCategories.size()> counts = {
      CreateWorkFile(ColumnFile(Category::kCalls)), CreateWorkFile(ColumnFile(Category::kUploads)),
      CreateWorkFile(ColumnFile(Category::kDownloads)),
      CreateWorkFile(ColumnFile(Category::kMessages))};
  const ListedField listed = ListedFieldOf(configuration);
  NameBytes name;
  std::int32_t told = -1;  // no figure is
  std::int64_t next_figure = 1;
  for (int i = 1; i <= records; ++i) {
    const UserRecord record = user_file.ReadUserRecord(i);
    SlotEntry& entry = slots[i];
    const std::string_view listed_name = ListedName(listed, record, i, user_file.label(), name);
    names.WriteDataLine(listed_name);
    entry.name_slot.Assign(listed_name);
    // By Category.
    const std::array<std::int32_t, kCategories.size()> record_counts = {
        record.calls, record.uploads, record.downloads, record.messages};
    for (const Category category : kCategories) {
      WriteCount(counts[IndexOf(category)], record_counts[IndexOf(category)], entry, category);
    }
    if (i >= next_figure) {
      if (const std::int32_t figure = ProgressFigure(i, records); figure != told) {
        told = figure;
        progress(figure);
      }
      next_figure = NextFigureRecord(told, records);
    }
  }
  user_file.CloseUserFile();
  slots.from_the_pass = true;
  return ColumnFiles{
      .names = std::move(names).ReadBack(),
      .counts = {std::move(counts[0]).ReadBack(), std::move(counts[1]).ReadBack(),
                 std::move(counts[2]).ReadBack(), std::move(counts[3]).ReadBack()},
  };
}

void CheckUserRecords(const Configuration& configuration, UserFile& user_file) {
  const ListedField listed = ListedFieldOf(configuration);
  NameBytes name;
  for (int i = 1; i <= user_file.records(); ++i) {
    ListedName(listed, user_file.ReadUserRecord(i), i, user_file.label(), name);
  }
  user_file.CloseUserFile();
}

}  // namespace kesdol
