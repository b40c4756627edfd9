/*
 * Keeps one snapshot file a day in the history folder and finds the ones that periods count from.
 * The constructor lists the folder, turns file names into the sorted dates_, and reads from the
 * newest back until one parses, which decides whether the folder belongs to this board.
 * NewestBefore and PeriodStart walk dates_ and read through Cached, which remembers results in
 * read_, failures included. Keep writes the new file and then removes old ones; it changes neither
 * dates_ nor read_, so lookups answer from the folder as the constructor listed it.
 */
#include "history/history.h"

#include <algorithm>

#include "bulletins/bulletin_layout.h"
#include "configuration/output_requests.h"
#include "platform/local_date.h"
#include "platform/run_error.h"
#include "platform/whole_file.h"

namespace kesdol {

namespace {

constexpr std::string_view kNameStart = "kesdol-snapshot-";
constexpr std::string_view kNameEnd = ".txt";
// A snapshot holds a line of about 50 bytes for each of at most 32767 users.
constexpr std::size_t kLargestSnapshot = 16 << 20;

}  // namespace

std::string SnapshotName(std::chrono::year_month_day date) {
  return std::string(kNameStart) + DateText(date) + std::string(kNameEnd);
}

// The start ends in '-' and the end begins with '.', so the two cannot overlap in a short name and
// both removals stay within it. The comparison is by exact bytes: "Kesdol-snapshot-2020-01-01.txt"
// is not a snapshot.
std::optional<std::chrono::year_month_day> SnapshotDate(std::string_view name) {
  if (!name.starts_with(kNameStart) || !name.ends_with(kNameEnd)) return std::nullopt;
  name.remove_prefix(kNameStart.size());
  name.remove_suffix(kNameEnd.size());
  return DateOfText(name);
}

History::History(std::string_view path, int kept_days, std::string_view board,
                 std::vector<std::string>& notes)
    : path_(path), board_(board), kept_days_(kept_days) {
  folder_ = OrThrow(Folder::Open(path), "cannot open", HistoryLabel(path));
  for (const std::string& name : folder_.OwnFileNames()) {
    if (const auto date = SnapshotDate(name)) dates_.push_back(*date);
  }
  // The lookups walk this list from either end and Keep stops at the first date it keeps; all of
  // them need it in rising order.
  std::sort(dates_.begin(), dates_.end());
  // The newest snapshot that can be read tells whose folder it is; those passed over on the way
  // are kept as passed over, and their notes given once.
  for (auto date = dates_.rbegin(); date != dates_.rend(); ++date) {
    // An unreadable snapshot is stored as an empty optional, so that Cached later finds the entry
    // and does not read the file or give the note again.
    const auto& [day, newest] =
        *read_.try_emplace(std::chrono::sys_days(*date), Read(*date, notes)).first;
    if (!newest) continue;
    if (newest->board != board_) {
      throw RunError("cannot keep the history in " + HistoryLabel(path) + ": its snapshot of " +
                     DateText(*date) + " is of the board in \"" + newest->board +
                     "\", and two boards must not share a history folder");
    }
    break;
  }
}

// Both "history" and "history/" lead to "history/kesdol-snapshot-...", and an empty path gets no
// separator, which would make it the root.
std::string History::PathOf(std::chrono::year_month_day date) const {
  std::string path = path_;
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path.push_back('/');
  return path.append(SnapshotName(date));
}

// Goes to the file at each call and leaves read_ alone, so a second call for a damaged day gives
// its note again; Cached is the way to read once.
std::optional<Snapshot> History::Read(std::chrono::year_month_day date,
                                      std::vector<std::string>& notes) const {
  const std::string path = PathOf(date);
  try {
    ParsedSnapshot parsed = ParseSnapshot(ReadWholeFile(path, kLargestSnapshot));
    if (parsed.snapshot && parsed.snapshot->date != date) {
      parsed = {std::nullopt, "line 3: it is dated " + DateText(parsed.snapshot->date)};
    }
    if (!parsed.snapshot) notes.push_back(SnapshotLabel(path) + " is passed over: " + parsed.fault);
    return std::move(parsed.snapshot);
  } catch (const RunError& error) {
    notes.push_back(SnapshotLabel(path) + " is passed over: " + error.what());
    return std::nullopt;
  }
}

const Snapshot* History::Cached(std::chrono::year_month_day date, std::vector<std::string>& notes) {
  // Makes an empty entry on the first asking, and `added` tells that case from a day already
  // tried. Entries of a std::map stay in place when others are added, so pointers returned earlier
  // remain valid.
  const auto [found, added] = read_.try_emplace(std::chrono::sys_days(date));
  if (added) {
    found->second = Read(date, notes);
    // An older snapshot of another board's (copied in by hand) counts nothing for this board.
    if (found->second && found->second->board != board_) {
      notes.push_back(SnapshotLabel(PathOf(date)) + " is passed over: it is of the board in \"" +
                      found->second->board + "\"");
      found->second.reset();
    }
  }
  return found->second ? &*found->second : nullptr;
}

const Snapshot* History::NewestBefore(std::chrono::year_month_day date,
                                      std::vector<std::string>& notes) {
  for (auto day = dates_.rbegin(); day != dates_.rend(); ++day) {
    if (*day >= date) continue;
    if (const Snapshot* snapshot = Cached(*day, notes)) return snapshot;
  }
  return nullptr;
}

const Snapshot* History::PeriodStart(std::chrono::year_month_day date, int days,
                                     std::vector<std::string>& notes) {
  // With a date of 2027-01-01 and 7 days, this is 2026-12-25, and a snapshot of that very day is
  // old enough.
  const std::chrono::sys_days latest = std::chrono::sys_days(date) - std::chrono::days(days);
  for (auto day = dates_.rbegin(); day != dates_.rend(); ++day) {
    if (std::chrono::sys_days(*day) > latest) continue;
    if (const Snapshot* snapshot = Cached(*day, notes)) return snapshot;
  }
  // Reached when nothing old enough could be read. Days already tried above come first again, but
  // are answered from read_ without a second note.
  for (const std::chrono::year_month_day day : dates_) {
    if (day >= date) break;
    if (const Snapshot* snapshot = Cached(day, notes)) return snapshot;
  }
  return nullptr;
}

void History::Keep(const Snapshot& snapshot, ClearedFolders& folders) {
  const std::string path = PathOf(snapshot.date);
  WriteBulletinFile(path, SnapshotLabel(path), SnapshotBytes(snapshot), folders);
  // With 31 kept days, a snapshot of 2027-01-01 puts this at 2026-12-01, which stays, while
  // 2025-12-02 goes. The write above comes first, so if it throws, no old snapshot has been
  // removed.
  const std::chrono::sys_days oldest_kept =
      std::chrono::sys_days(snapshot.date) - std::chrono::days(kept_days_);
  for (const std::chrono::year_month_day date : dates_) {
    if (std::chrono::sys_days(date) >= oldest_kept) break;
    OrThrow(folder_.Remove(SnapshotName(date)), "cannot remove", SnapshotLabel(PathOf(date)));
  }
}

}  // namespace kesdol
