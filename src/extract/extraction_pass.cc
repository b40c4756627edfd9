#include "extract/extraction_pass.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "board/work_file_names.h"
#include "platform/run_error.h"
#include "text/round_to_integer.h"
#include "text/text.h"
#include "text/text_file.h"

namespace kesdol {

namespace {

// The name a user is listed under, from the name or alias field (`kind`) of record `number`: the
// bytes before the field's first NUL, taken as they are except for control bytes.
Text DisplayName(const UserTextField& field, const char* kind, int number,
                 const std::string& file_label) {
  const auto end = std::find(field.begin(), field.end(), '\0');
  if (end == field.end()) {
    throw RunError(file_label + " is damaged: the " + kind + " of record " +
                   std::to_string(number) + " does not end within its " +
                   std::to_string(field.size()) + " bytes");
  }
  // Control bytes come only from a damaged or hostile record. Passed on, a CR or LF would break
  // the work files' lines, a 0x1A end them early and an ESC reach every caller's terminal through
  // the ANSI bulletin.
  return MaskControlBytes(std::string_view(field.data(), end - field.begin()));
}

// The name record `number` is listed under, by the configuration's name source: empty for a
// source that names neither field.
Text ListedName(const Configuration& configuration, const UserRecord& record, int number,
                const std::string& file_label) {
  if (UsesRealNames(configuration)) return DisplayName(record.name, "name", number, file_label);
  if (UsesAliases(configuration)) return DisplayName(record.alias, "alias", number, file_label);
  return Text();
}

// The percentage shown for record `number` of `records`: 100 at the last one.
std::int32_t ProgressFigure(int number, int records) {
  return RoundToInteger(static_cast<long double>(number) / records * 100, IntegerWidth::k16);
}

}  // namespace

void ExtractionPass(const Configuration& configuration, UserFile& user_file, UserTables& tables,
                    const ExtractionProgress& progress) {
  const int records = static_cast<int>(std::floor(tables.record_count));
  // Every run starts with fresh column files, so that a failed run's lines never pair names with
  // other users' counts; without a record none is made. After a failure each holds the lines
  // written to it before, which its buffer writes out as the pass unwinds.
  if (records == 0) {
    RemoveWorkFile(kNameColumnFile);
    for (const Category category : kCategories) RemoveWorkFile(ColumnFile(category));
  } else {
    OutputFile names = CreateWorkFile(kNameColumnFile);
    OutputFile calls = CreateWorkFile(ColumnFile(Category::kCalls));
    OutputFile uploads = CreateWorkFile(ColumnFile(Category::kUploads));
    OutputFile downloads = CreateWorkFile(ColumnFile(Category::kDownloads));
    OutputFile messages = CreateWorkFile(ColumnFile(Category::kMessages));
    for (int i = 1; i <= records; ++i) {
      const UserRecord record = user_file.ReadUserRecord(i);
      tables.display_names[i] = ListedName(configuration, record, i, user_file.label());
      names.WriteDataLine(tables.display_names[i]);
      calls.WriteDataLine(record.calls);
      uploads.WriteDataLine(record.uploads);
      downloads.WriteDataLine(record.downloads);
      messages.WriteDataLine(record.messages);
      progress(ProgressFigure(i, records));
    }
    for (OutputFile* file : {&names, &calls, &uploads, &downloads, &messages}) file->CloseFile();
  }
  user_file.CloseUserFile();
}

void CheckUserRecords(const Configuration& configuration, UserFile& user_file, int records) {
  for (int i = 1; i <= records; ++i) {
    ListedName(configuration, user_file.ReadUserRecord(i), i, user_file.label());
  }
  user_file.CloseUserFile();
}

}  // namespace kesdol
