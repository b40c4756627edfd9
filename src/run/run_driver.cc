#include "run/run_driver.h"

#include <chrono>
#include <cstdint>
#include <new>
#include <optional>
#include <string>

#include "bulletins/ansi_bulletin.h"
#include "bulletins/bulletin_paths.h"
#include "bulletins/mono_bulletin.h"
#include "configuration/configuration.h"
#include "console/console.h"
#include "console/console_messages.h"
#include "console/key_pause.h"
#include "console/screen_model.h"
#include "extract/extraction_pass.h"
#include "extract/user_file.h"
#include "extract/user_tables.h"
#include "rank/list_files.h"
#include "rank/ranking.h"
#include "rank/read_back.h"
#include "rank/top_table.h"
#include "run/interrupt.h"
#include "run/run_lock.h"
#include "run/work_files.h"
#include "text/descriptor.h"
#include "text/run_error.h"
#include "text/text.h"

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

// The run's phases in order; each hands the next its work files and tables.
void RunSequence(Console& console, RunLock& lock) {
  console.Clear();
  ShowBanner(console);
  lock.Take();
  const Configuration configuration = ReadConfiguration();
  ShowNameSource(console, configuration);
  CheckUserFilePath(configuration.user_file_path);
  UserTables tables;
  UserFile user_file = OpenUserFile(configuration.user_file_path, tables);
  // The pass's messages come with its first record, and the figure again only when it changes.
  std::optional<std::int32_t> shown_percent;
  ExtractionPass(configuration, user_file, tables, [&](std::int32_t percent) {
    if (shown_percent == percent) return;
    if (!shown_percent) {
      console.ShowAt(kSearchMessage);
      console.ShowAt(kCompleteMessage);
    }
    shown_percent = percent;
    console.ShowAt(kProgressFigure, percent);
  });
  ReadBackColumns(tables);
  WriteListFiles(tables, configuration);
  if (ExcludesNames(configuration)) console.ShowAt(kSortingMessage);
  TopTables top_tables;
  for (const Category category : kCategories) {
    RankCategory(category, tables, top_tables);
    if (const ConsoleMessage* ranked = RankedMessage(category)) console.ShowAt(*ranked);
  }
  CheckBulletinPaths(configuration);
  console.ShowAt(kMonoScreenMessage);
  console.ShowAt(kAnsiScreenMessage);
  console.ShowAt(kFinishedMessage);
  WriteMonoScreen(configuration, top_tables);
  WriteAnsiScreen(configuration, top_tables);
  DeleteWorkFiles();
}

// The reason on the error screen, as the terminal shows it. A long one wraps at the screen's
// edge as a PC console wraps it, at any character (a path has no blanks to wrap at), and what
// would pass row 22 is cut with "...": standard error has it whole.
void ShowReason(Console& console, const std::string& reason) {
  const std::size_t room = kReasonRows * ScreenModel::kColumns;
  const std::size_t fits = ScreenModel::kColumns - kReasonMessage.column + 1;
  if (reason.size() <= fits) {
    console.ShowAt(kReasonMessage, reason);
  } else if (reason.size() <= room) {
    console.ShowAt(kLongReasonMessage, reason);
  } else {
    console.ShowAt(kLongReasonMessage, reason.substr(0, room - 3) + "...");
  }
}

// The error screen replaces everything; on a terminal the reason stands under it for the sysop
// to read during the pause. The reason also goes to standard error, always, for the board's event
// log, the sysop's script or the terminal's scrollback.
void ShowErrorExit(Console& console, const std::string& reason) {
  // The reason may quote a path from kesdol.cfg, whose control bytes would break the line or
  // reach the sysop's terminal.
  const std::string masked = MaskReasonControls(reason);
  console.Clear();
  console.ShowAt(kErrorMessage);
  console.ShowAt(kExitingMessage);
  if (console.DrawsLive()) ShowReason(console, masked);
  console.Finish();
  std::string line = "kesdol: ";
  WriteLines(StandardError(), line.append(masked).append("\n"));
  // A sysop at the terminal gets a moment to read the error screen; a key ends it early. The
  // pause belongs to the terminal, not to the way the screen is presented on it: a dumb or small
  // terminal has it too, and a log or a pipe never does.
  if (IsTerminal(StandardOutput())) PauseForKey(std::chrono::seconds(4));
}

}  // namespace

int RunProgram() {
  Console console(StandardOutput(), ChoosePresentation(StandardOutput()));
  HandleSignals(console.DrawsLive());
  // Held to the very end, through the error exit too.
  RunLock lock;
  try {
    RunSequence(console, lock);
  } catch (const RunError& error) {
    ShowErrorExit(console, error.what());
    return 1;
  } catch (const std::bad_alloc&) {
    ShowErrorExit(console, "out of memory");
    return 1;
  }
  console.Finish();
  return 0;
}

}  // namespace kesdol
