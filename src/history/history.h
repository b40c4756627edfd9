#ifndef KESDOL_HISTORY_HISTORY_H_
#define KESDOL_HISTORY_HISTORY_H_

// The history folder that --history names: one snapshot a day, "kesdol-snapshot-YYYY-MM-DD.txt",
// kesdol's own name, so that nothing else in the folder is ever read, replaced or removed.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/snapshot.h"
#include "platform/folder.h"
#include "platform/replacement.h"

namespace kesdol {

class History {
 public:
  // Opens the folder at `path` and finds the snapshots in it of the run's own account; one that
  // cannot be opened is a RunError naming it. Refuses, as a RunError, a folder whose newest
  // readable snapshot is of another board than `board`: two boards' snapshots would be taken
  // for one board's. The snapshots it passes over on the way leave a note in `notes`.
  History(std::string_view path, int kept_days, std::string_view board,
          std::vector<std::string>& notes);

  // The board's folder, which its snapshots name.
  const std::string& board() const { return board_; }
  // The days that snapshots stand for, oldest first.
  const std::vector<std::chrono::year_month_day>& dates() const { return dates_; }

  // The snapshot of `date`, or none, with a note why, when its file is damaged, foreign or
  // cannot be read: it is passed over and never stops the run.
  std::optional<Snapshot> Read(std::chrono::year_month_day date,
                               std::vector<std::string>& notes) const;

  // The newest snapshot dated before `date` that can be read; none when there is none. Each
  // snapshot is read once however often it is asked for.
  const Snapshot* NewestBefore(std::chrono::year_month_day date, std::vector<std::string>& notes);
  // The snapshot that a period of `days` up to `date` counts from: the newest readable one dated
  // at least `days` days before it, or else, without one old enough, the oldest dated before it;
  // none when there is none.
  const Snapshot* PeriodStart(std::chrono::year_month_day date, int days,
                              std::vector<std::string>& notes);

  // Writes `snapshot` whole as its day's snapshot, replacing one of that day, and only then
  // removes the snapshots older than the kept days before that day: a clock set backwards
  // removes none that is newer. A failure is a RunError naming the folder or the file.
  // `folders` holds the folders the run's replacements have cleared.
  void Keep(const Snapshot& snapshot, ClearedFolders& folders);

 private:
  std::string PathOf(std::chrono::year_month_day date) const;
  // The snapshot of a day of dates(), read at the first asking; one of another board's is
  // passed over with a note.
  const Snapshot* Cached(std::chrono::year_month_day date, std::vector<std::string>& notes);

  std::string path_;
  std::string board_;
  int kept_days_;
  Folder folder_;
  std::vector<std::chrono::year_month_day> dates_;
  std::map<std::chrono::sys_days, std::optional<Snapshot>> read_;
};

// The name of the snapshot of `date`, and the date of a name that is one.
std::string SnapshotName(std::chrono::year_month_day date);
std::optional<std::chrono::year_month_day> SnapshotDate(std::string_view name);

}  // namespace kesdol

#endif  // KESDOL_HISTORY_HISTORY_H_
