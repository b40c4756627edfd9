#include "run/run_driver.h"

#include <chrono>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bulletins/ansi_bulletin.h"
#include "bulletins/mono_bulletin.h"
#include "configuration/configuration.h"
#include "configuration/kept_files.h"
#include "configuration/output_requests.h"
#include "console/console.h"
#include "console/console_messages.h"
#include "console/screen_model.h"
#include "extract/extraction_pass.h"
#include "extract/user_file.h"
#include "history/history.h"
#include "history/snapshot.h"
#include "outputs/outputs.h"
#include "platform/descriptor.h"
#include "platform/folder.h"
#include "platform/heap.h"
#include "platform/key_pause.h"
#include "platform/local_date.h"
#include "platform/replacement.h"
#include "platform/run_error.h"
#include "platform/run_lock.h"
#include "platform/terminal.h"
#include "rank/list_files.h"
#include "rank/ranking.h"
#include "rank/read_back.h"
#include "rank/top_table.h"
#include "run/interrupt.h"
#include "run/work_files.h"
#include "text/text.h"
#include "text/wrap_at_blanks.h"

namespace kesdol {

namespace {

void ShowBanner(Console& console) {
  console.ShowAt(kTitleMessage);
  console.ShowAt(kMakerMessage);
  console.ShowAt(kAuthorshipMessage);
  console.ShowAt(kDonationMessage1);
  console.ShowAt(kDonationMessage2);
}

void ShowNameSource(Console& console, const Configuration& configuration) {
  if (UsesRealNames(configuration)) {
    console.ShowAt(kRealNameMessage1);
    console.ShowAt(kRealNameMessage2);
  }
  if (UsesAliases(configuration)) {
    console.ShowAt(kAliasMessage1);
    console.ShowAt(kAliasMessage2);
  }
}

// Every per-user table of the run, made at once at its full size when the user file is opened:
// the slot table of the read-back and the ranking's room for a category's lines.
struct UserTables {
  SlotTable slots;
  RankTables rank;
};

UserTables CreateUserTables(const UserFile& user_file) {
  const int table_size = user_file.table_size();
  try {
    return UserTables{
        .slots = SlotTable(table_size),
        .rank = {.lines = std::vector<std::string_view>(table_size - 1),
                 .values = std::vector<std::int32_t>(table_size - 1)},
    };
  } catch (const std::bad_alloc&) {
    throw RunError("not enough memory for the tables of " + std::to_string(table_size - 1) +
                   " users");
  }
}

// The board's folder as its snapshots name it, which tells two boards apart.
std::string BoardFolder() {
  return MaskReasonControls(OrThrow(CurrentFolder(), "cannot find", "the board's folder"));
}

// The history folder, when the sysop asked for one.
std::optional<History> OpenHistory(const OutputRequests& requests,
                                   std::vector<std::string>& notes) {
  if (!requests.history_path) return std::nullopt;
  return std::optional<History>(std::in_place, *requests.history_path, requests.history_days,
                                BoardFolder(), notes);
}

// The history of a run: its folder, or why it cannot be kept, which fails the run only once its
// bulletins and outputs are written.
struct RunHistory {
  std::optional<History> folder;
  std::optional<RunError> failure;
};

RunHistory OpenRunHistory(const OutputRequests& requests, std::vector<std::string>& notes) {
  try {
    return {OpenHistory(requests, notes), std::nullopt};
  } catch (const RunError& error) {
    return {std::nullopt, error};
  }
}

// The run's phases in order; each hands the next its work files and tables. The settings, once
// read, stay with the caller, for the notes of a run that succeeds and the hint of one that fails.
void RunSequence(Console& console, RunLock& lock, const OutputRequests& requests,
                 std::optional<Configuration>& read, std::vector<std::string>& notes) {
  console.Clear();
  ShowBanner(console);
  lock.Take();
  const Configuration& configuration = read.emplace(ReadConfiguration());
  ShowNameSource(console, configuration);
  const Outputs outputs = ReadOutputs(requests);
  RunHistory history = OpenRunHistory(requests, notes);
  CheckUserFilePath(configuration);
  UserFile user_file = OpenUserFile(configuration.user_file_path);
  UserTables tables = CreateUserTables(user_file);
  const int users = user_file.records();
  // The pass's messages come with its first record's figure.
  bool searching = false;
  std::optional<ColumnFiles> columns =
      ExtractionPass(configuration, user_file, tables.slots, [&](std::int32_t percent) {
        if (!std::exchange(searching, true)) {
          console.ShowAt(kSearchMessage);
          console.ShowAt(kCompleteMessage);
        }
        console.ShowAt(kProgressFigure, percent);
      });
  std::optional<Snapshot> snapshot;
  if (history.folder) snapshot = SnapshotOf(columns, history.folder->board(), LocalDate());
  ReadBackColumns(std::move(columns), users, tables.slots);
  ListFiles lists = WriteListFiles(tables.slots, users, configuration);
  if (ExcludesNames(configuration)) console.ShowAt(kSortingMessage);
  TopTables top_tables;
  RankedLines ranked_lines{.depth = outputs.depth(), .lines = {}};
  for (const Category category : kCategories) {
    RankCategory(category, std::move(lists[category]), tables.rank, top_tables, ranked_lines);
    if (const ConsoleMessage* ranked = RankedMessage(category)) console.ShowAt(*ranked);
  }
  CheckBulletinPaths(configuration);
  CheckOutputPaths(configuration, requests);
  console.ShowAt(kMonoBulletinMessage);
  console.ShowAt(kAnsiBulletinMessage);
  console.ShowAt(kFinishedMessage);
  // Each folder written is cleared of what killed runs left once, for every file replaced in it.
  ClearedFolders folders(lock);
  WriteMonoBulletin(configuration, top_tables, folders);
  WriteAnsiBulletin(configuration, top_tables, folders);
  WriteOutputs(outputs, configuration, ranked_lines,
               HistoryShown{.folder = history.folder ? &*history.folder : nullptr,
                            .now = snapshot ? &*snapshot : nullptr,
                            .notes = notes},
               folders);
  DeleteWorkFiles();
  // Last: a history that cannot be kept fails a run whose bulletins and outputs are written.
  if (history.failure) throw *history.failure;
  if (history.folder) history.folder->Keep(*snapshot, folders);
}

// The reason on the error screen, as the terminal shows it: under "ERROR:" when it fits the row
// from there, or else from column 1 on, wrapped at blanks (a path longer than a row is broken at
// the screen's edge). What would pass row 22 is cut with "..."; false then, for the reason is not
// shown whole.
bool ShowReason(Console& console, const std::string& reason) {
  if (reason.size() <= ScreenModel::kColumns - kReasonMessage.column + 1) {
    console.ShowAt(kReasonMessage, reason);
    return true;
  }
  std::vector<std::string> rows = WrapAtBlanks(reason, ScreenModel::kColumns);
  const bool whole = rows.size() <= kReasonRows;
  if (!whole) {
    rows.resize(kReasonRows);
    rows.back() = rows.back().substr(0, ScreenModel::kColumns - 3) + "...";
  }
  ConsoleMessage place = kLongReasonMessage;
  for (const std::string& row : rows) {
    console.ShowAt(place, row);
    ++place.row;
  }
  return whole;
}

// The error screen replaces everything; on a terminal the reason stands under it for the sysop
// to read during the pause. The reason also goes to standard error for the board's event log,
// the sysop's script or a terminal of its own; not when standard error is the very terminal the
// reason is drawn on whole, where it would stand a second time below the screen.
void ShowErrorExit(Console& console, const std::string& reason) {
  // The reason may quote a path from kesdol.cfg, whose control bytes would break the line or
  // reach the sysop's terminal.
  const std::string masked = MaskReasonControls(reason);
  console.Clear();
  console.ShowAt(kErrorMessage);
  console.ShowAt(kExitingMessage);
  const bool drawn_whole = console.DrawsLive() && ShowReason(console, masked);
  console.Finish();
  if (!drawn_whole || !IsSameTerminal(StandardError(), StandardOutput())) {
    std::string line = "kesdol: ";
    WriteLines(StandardError(), line.append(masked).append("\n"));
  }
  // A sysop at the terminal gets a moment to read the error screen; a key ends it early. The
  // pause belongs to the terminal, not to the way the screen is presented on it: a dumb or small
  // terminal has it too, and a log or a pipe never does.
  if (IsTerminal(StandardOutput())) PauseForKey(std::chrono::seconds(4));
}

// The reason of a failed run, with the hint that kesdol.cfg's lines end with LF alone when they
// did: read across them, its values may name files the sysop never meant.
std::string WithLineFeedHint(std::string reason, const std::optional<Configuration>& read) {
  if (read && read->line_feed_alone) reason.append("; ").append(kLineFeedHint);
  return reason;
}

// The notes of the settings as read, then those of the run (the snapshots it passed over).
void WriteNotes(const Configuration& configuration, const std::vector<std::string>& run_notes) {
  std::string lines;
  for (const std::vector<std::string>& notes : {SettingNotes(configuration), run_notes}) {
    for (const std::string& note : notes) {
      lines.append("kesdol: note: ").append(MaskReasonControls(note)).append("\n");
    }
  }
  WriteLines(StandardError(), lines);
}

// What the check prints: the settings as read, the user file's records, and where each bulletin
// and output would go.
std::string CheckReport(const Configuration& configuration, int records,
                        const OutputRequests& requests, const std::optional<History>& history) {
  const auto line = [](const std::string& number, const char* what, const Text& value) {
    std::string text = number;
    text.resize(4, ' ');
    text.append(what).resize(24, ' ');
    return text.append("\"").append(MaskReasonControls(value)).append("\"\n");
  };
  std::string report = "kesdol.cfg:\n";
  report += line("1", "board name", configuration.board_name);
  for (int k = 0; k < 4; ++k) {
    report += line(std::to_string(k + 2), "excluded name", configuration.excluded_names[k]);
  }
  report += line("6", "user file", configuration.user_file_path);
  report += line("7", "MONO bulletin", configuration.mono_bulletin_path);
  report += line("8", "ANSI bulletin", configuration.ansi_bulletin_path);
  report += line("9", "name source", configuration.name_source);
  report += line("10", "rank excluded names", configuration.include_all);
  const char* listed = UsesRealNames(configuration) ? "their real names"
                       : UsesAliases(configuration) ? "their aliases"
                                                    : "an empty name";
  report += "The user file holds " + std::to_string(records) + " records, listed by " + listed +
            (ExcludesNames(configuration) ? ", the names of lines 2 to 5 left out.\n"
                                          : ", every user ranked.\n");
  // Where a file would go and how: "The MONO bulletin "topusers.bbs" would be replaced whole."
  const auto where = [&report](std::string_view what, std::string_view path,
                               const std::string& label, const std::string& from = "") {
    const ReplacementPlan plan = PlanReplacement(label, path);
    report.append("The ").append(what).append(" \"").append(MaskReasonControls(plan.target));
    report.append("\"").append(from).append(" would be ").append(plan.how).append(".\n");
  };
  where("MONO bulletin", configuration.mono_bulletin_path,
        MonoBulletinLabel(configuration.mono_bulletin_path));
  where("ANSI bulletin", configuration.ansi_bulletin_path,
        AnsiBulletinLabel(configuration.ansi_bulletin_path));
  for (const TemplateRequest& request : requests.templates) {
    where("output", request.output_path, TemplateOutputLabel(request.output_path),
          " of the template \"" + MaskReasonControls(request.template_path) + "\"");
  }
  if (requests.json_path) {
    where("JSON output", *requests.json_path, JsonOutputLabel(*requests.json_path),
          " of " + std::to_string(requests.json_rows) + " rows a category");
  }
  if (history) {
    report.append("The history folder \"").append(MaskReasonControls(*requests.history_path));
    report.append("\" holds ").append(std::to_string(history->dates().size()));
    report.append(history->dates().size() == 1 ? " snapshot" : " snapshots");
    if (!history->dates().empty()) {
      report.append(", the newest of ").append(DateText(history->dates().back()));
    }
    report.append("; a run keeps the snapshots of ").append(std::to_string(requests.history_days));
    report.append(" days.\n");
  }
  return report;
}

}  // namespace

int RunProgram(const OutputRequests& requests) {
  KeepHeapThroughTheRun();
  Console console(StandardOutput(), ChoosePresentation(StandardOutput()));
  HandleSignals(console.DrawsLive());
  // Held to the very end, through the error exit too.
  RunLock lock;
  std::optional<Configuration> configuration;
  std::vector<std::string> notes;
  try {
    RunSequence(console, lock, requests, configuration, notes);
  } catch (const RunError& error) {
    ShowErrorExit(console, WithLineFeedHint(error.what(), configuration));
    return 1;
  } catch (const std::bad_alloc&) {
    ShowErrorExit(console, "out of memory");
    return 1;
  }
  console.Finish();
  // Below the final screen on a terminal; in the mail of a cron job.
  WriteNotes(*configuration, notes);
  return 0;
}

int CheckProgram(const OutputRequests& requests) {
  RunLock lock;
  std::optional<Configuration> configuration;
  std::optional<History> history;
  std::vector<std::string> notes;
  std::string report;
  try {
    lock.Take();
    const Configuration& read = configuration.emplace(ReadConfiguration());
    ReadOutputs(requests);  // the templates checked as a run checks them
    history = OpenHistory(requests, notes);
    CheckUserFilePath(read);
    UserFile user_file = OpenUserFile(read.user_file_path);
    const int records = user_file.records();
    CheckUserRecords(read, user_file);
    CheckBulletinPaths(read);
    CheckOutputPaths(read, requests);
    report = CheckReport(read, records, requests, history);
  } catch (const RunError& error) {
    std::string line = "kesdol: ";
    line.append(MaskReasonControls(WithLineFeedHint(error.what(), configuration))).append("\n");
    WriteLines(StandardError(), line);
    return 1;
  } catch (const std::bad_alloc&) {
    WriteLines(StandardError(), "kesdol: out of memory\n");
    return 1;
  }
  WriteLines(StandardOutput(), report);
  WriteNotes(*configuration, notes);
  return 0;
}

}  // namespace kesdol
