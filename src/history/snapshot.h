#ifndef KESDOL_HISTORY_SNAPSHOT_H_
#define KESDOL_HISTORY_SNAPSHOT_H_

// What a run keeps of its board for later runs: every user's four counts, with the record number
// and the name the user is listed under, as the user file held them on the day of the run.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/category.h"
#include "extract/extraction_pass.h"

namespace kesdol {

struct SnapshotUser {
  std::int32_t record = 0;  // from 1, the record's place in the user file
  std::string name;         // the listed name, code page 437, control bytes as '?'
  std::array<std::int32_t, kCategories.size()> counts{};  // by Category
};

struct Snapshot {
  std::string board;  // the board's folder, which tells two boards apart
  std::chrono::year_month_day date;
  std::vector<SnapshotUser> users;  // in record order
};

// The snapshot of the users that the column files of a pass hold, read from their content as
// the pass wrote it, without reading them; no users without the files (no whole record).
Snapshot SnapshotOf(std::optional<ColumnFiles>& columns, std::string board,
                    std::chrono::year_month_day date);

// The snapshot as its file holds it: text lines ending with LF, a script's to parse:
//   kesdol snapshot 1
//   board<TAB>/bbs
//   date<TAB>2027-01-01
//   record<TAB>calls<TAB>uploads<TAB>downloads<TAB>messages<TAB>name
// and one line of those six fields for each user, the name last and unquoted.
std::string SnapshotBytes(const Snapshot& snapshot);

// The snapshot that a file's `bytes` hold, or why they hold none: a damaged or foreign file.
struct ParsedSnapshot {
  std::optional<Snapshot> snapshot;
  std::string fault;  // "line 4: ..." when there is no snapshot
};
ParsedSnapshot ParseSnapshot(std::string_view bytes);

}  // namespace kesdol

#endif  // KESDOL_HISTORY_SNAPSHOT_H_
