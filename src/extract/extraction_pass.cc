#include "extract/extraction_pass.h"

#include <cmath>
#include <string>
#include <string_view>

#include "extract/column_writer.h"
#include "run/console_messages.h"
#include "text/round_to_integer.h"
#include "text/run_error.h"
#include "text/text.h"

namespace kesdol {

namespace {

// The name a user is listed under, from the name or alias field (`kind`) of record `number`: the
// bytes before the field's first NUL, taken as they are except for control bytes.
Text DisplayName(const UserTextField& field, const char* kind, int number,
                 const std::string& path) {
  const std::string_view bytes(field.data(), field.size());
  const int end = FindText(bytes, CharText(0));
  if (end == 0) {
    throw RunError(path + " is damaged: the " + kind + " of record " + std::to_string(number) +
                   " does not end within its " + std::to_string(field.size()) + " bytes");
  }
  // Control bytes come only from a damaged or hostile record. Passed on, a CR or LF would break
  // the work files' lines, a 0x1A end them early and an ESC reach every caller's terminal through
  // the ANSI bulletin.
  return MaskControlBytes(LeftText(bytes, end - 1));
}

// The percentage shown for record `number` of `records`: 100 at the last one.
std::int32_t ProgressFigure(int number, int records) {
  return RoundToInteger(static_cast<long double>(number) / records * 100, IntegerWidth::k16);
}

}  // namespace

void ExtractionPass(const Configuration& configuration, UserFile& user_file, UserTables& tables,
                    Console& console) {
  RemoveColumnFiles();
  // The lines go out at the end of the pass, one write per file, instead of five
  // open-append-close cycles per user; ColumnWriter makes the files come out as those appends
  // would leave them, also when the pass ends early through a RunError or a write fails.
  ColumnWriter columns;
  const int records = static_cast<int>(std::floor(tables.record_count));
  for (int i = 1; i <= records; ++i) {
    const UserRecord record = user_file.ReadUserRecord(i);
    if (UsesRealNames(configuration)) {
      tables.display_names[i] = DisplayName(record.name, "name", i, user_file.path());
    }
    if (UsesAliases(configuration)) {
      tables.display_names[i] = DisplayName(record.alias, "alias", i, user_file.path());
    }
    tables.call_counts[i] = record.calls;
    tables.upload_counts[i] = record.uploads;
    tables.download_counts[i] = record.downloads;
    tables.message_counts[i] = record.messages;
    columns.AddRecord(tables.display_names[i],
                      {tables.call_counts[i], tables.upload_counts[i], tables.download_counts[i],
                       tables.message_counts[i]});
    console.ShowAt(kSearchMessage);
    console.ShowAt(kCompleteMessage);
    console.ShowAt(kProgressFigure, ProgressFigure(i, records));
  }
  columns.WriteFiles();
  user_file.CloseUserFile();
}

}  // namespace kesdol
