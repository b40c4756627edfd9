// Whole runs over an arbitrary "kesdol.cfg" and user file, in a scratch board directory that may
// hold the bulletins of an earlier run, stale work files of a failed one, or a directory where a
// work file belongs. The run is the program's own RunProgram, in this process, with standard
// output and error caught in files (so no terminal and no pause).
//
// Properties: the run ends with 0 or 1 and leaves no file open and no lock held. Either way the
// user file keeps its bytes and no file appears but the work files and the bulletins. Status 0:
// only the notes on its settings on standard error, "Finished!" on the final screen, no work file
// left, and both bulletins complete, of the sizes their layouts give, listing the number of users
// the board and the configuration call for. Status 1: the error screen alone, one line "kesdol:
// REASON" on standard error, and each bulletin either as it was or complete. A board without any
// fault (plain file names, whole records with names that end) must give status 0.
//
// Input: a flags byte, the bytes of "kesdol.cfg", then kUserFileMark and the user file's bytes.

#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "board/work_file_names.h"
#include "configuration/configuration.h"
#include "extract/user_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/run_error.h"
#include "run/run_driver.h"
#include "testing/bulletin_sizes.h"
#include "text/text.h"

namespace kesdol::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUserFileMark("\0USERS\0", 7);

// Flags of the first input byte: what the board directory holds before the run.
constexpr std::uint8_t kPreviousBulletins = 1;    // bulletins of an earlier run at both paths
constexpr std::uint8_t kStaleWorkFiles = 2;       // work files a failed run left
constexpr std::uint8_t kMakeDirectories = 4;      // the directories of the three paths exist
constexpr std::uint8_t kDirectoryAsWorkFile = 8;  // a directory, not empty, named as a ranked file

constexpr std::size_t kCapacityLimit = 598912;  // the first user file length that cannot be tabled
constexpr std::size_t kTopRanks = 12;

constexpr std::string_view kTitleSuffix = " - Top Users Statistics!";
const std::string kPreviousMono = "the MONO bulletin of an earlier run\r\n";
const std::string kPreviousAnsi = "the ANSI bulletin of an earlier run\r\n";

// The board directory's entries, by path relative to it; a directory holds "/" as its bytes.
using Snapshot = std::map<std::string, std::string>;

Snapshot TakeSnapshot() {
  Snapshot snapshot;
  for (const auto& entry : fs::recursive_directory_iterator(".")) {
    const std::string path = entry.path().lexically_relative(".").string();
    snapshot[path] = entry.is_directory() ? "/" : ReadFileBytes(path).bytes;
  }
  return snapshot;
}

// A path the run may use without leaving the board directory.
bool StaysInside(const Text& path) {
  if (path.empty() || path.front() == '/') return false;
  for (const auto& part : fs::path(path)) {
    if (part == "..") return false;
  }
  return true;
}

std::string Normal(const Text& path) { return fs::path(path).lexically_normal().string(); }

bool IsWorkFile(const std::string& path) {
  const auto work_files = WorkFiles();
  return std::find(work_files.begin(), work_files.end(), path) != work_files.end();
}

// A file name alone, that the system accepts and that no other file of the run has; the
// bulletins' temporary files add eight bytes to their names.
bool IsPlainName(const Text& path, std::size_t longest) {
  if (path.empty() || path.size() > longest || path == "." || path == ".." ||
      path.find('/') != Text::npos || path == kConfigurationFile) {
    return false;
  }
  return !IsWorkFile(path);
}

// The number of users the lists hold for a user file of these bytes, or nullopt when a record's
// chosen name field has no NUL.
std::optional<std::size_t> ListedUsers(const Configuration& configuration, std::string_view users) {
  const std::size_t records = users.size() / kUserRecordSize;
  std::size_t listed = 0;
  for (std::size_t i = 0; i < records; ++i) {
    const std::string_view record = users.substr(i * kUserRecordSize, kUserRecordSize);
    Text name;
    if (UsesRealNames(configuration) || UsesAliases(configuration)) {
      const std::string_view field = record.substr(UsesRealNames(configuration) ? 0 : 200, 31);
      const std::size_t end = field.find('\0');
      if (end == std::string_view::npos) return std::nullopt;
      name = Text(field.substr(0, end));
    }
    if (!ExcludesNames(configuration)) {
      ++listed;
      continue;
    }
    // The name slot holds 28 bytes, control bytes shown as "?", and is compared trimmed.
    name = MaskControlBytes(TrimRight(name.substr(0, 28)));
    const auto& excluded = configuration.excluded_names;
    if (std::find(excluded.begin(), excluded.end(), name) == excluded.end()) ++listed;
  }
  return listed;
}

// The number of rows in each block of a complete MONO bulletin, or nullopt for anything else.
std::optional<std::size_t> MonoRows(const std::string& bytes, const Text& board_name) {
  const std::string head = " " + board_name + std::string(kTitleSuffix) + "\r\n";
  const std::string tail = " \r\n@PAUSE@\r\n";
  if (!bytes.starts_with(head) || !bytes.ends_with(tail)) return std::nullopt;
  for (std::size_t rows = 0; rows <= kTopRanks; ++rows) {
    if (bytes.size() == testing::MonoBulletinSize(board_name.size(), rows)) return rows;
  }
  return std::nullopt;
}

// The same for a complete ANSI bulletin.
std::optional<std::size_t> AnsiRows(const std::string& bytes, const Text& board_name) {
  const std::string head =
      "\x1b[40m\x1b[2J\x1b[1C\x1b[0;1;33m" + board_name + "\x1b[1;37m" + std::string(kTitleSuffix);
  const std::string tail = "\x1b[1;37m@PAUSE@\r\n";
  if (!bytes.starts_with(head) || !bytes.ends_with(tail)) return std::nullopt;
  for (std::size_t rows = 0; rows <= kTopRanks; ++rows) {
    if (bytes.size() == testing::AnsiBulletinSize(board_name.size(), rows)) return rows;
  }
  return std::nullopt;
}

// The final screen's row (from 1) as plain text.
std::string ScreenRow(const std::string& screen, std::size_t row) {
  std::size_t start = 0;
  for (std::size_t i = 1; i < row && start != std::string::npos; ++i) {
    start = screen.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos || start >= screen.size()) return "";
  return screen.substr(start, screen.find('\n', start) - start);
}

struct RunOutcome {
  int status;
  std::string output;
  std::string errors;
};

// The fuzzer's own standard output and error, kept while a run's are caught in files. Sanitizer
// reports go to the fuzzer's standard error even then.
struct FuzzerStreams {
  int output;
  int errors;
};

const FuzzerStreams& SavedStreams() {
  static const FuzzerStreams streams = [] {
    const FuzzerStreams saved{::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 10),
                              ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 10)};
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(saved.errors)));
    return saved;
  }();
  return streams;
}

// Runs the program in the board directory with standard output and error caught in files beside
// it.
RunOutcome RunInBoard(const std::string& root) {
  const std::string output_path = root + "/output.txt";
  const std::string errors_path = root + "/errors.txt";
  const int output = ::open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int errors = ::open(errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  Require(output >= 0 && errors >= 0, "the run's output can be caught");
  std::fflush(stdout);
  std::fflush(stderr);
  ::dup2(output, STDOUT_FILENO);
  ::dup2(errors, STDERR_FILENO);
  ::close(output);
  ::close(errors);

  RunOutcome outcome{RunProgram(OutputRequests{}), "", ""};

  std::fflush(stdout);
  std::fflush(stderr);
  ::dup2(SavedStreams().output, STDOUT_FILENO);
  ::dup2(SavedStreams().errors, STDERR_FILENO);
  outcome.output = ReadFileBytes(output_path).bytes;
  outcome.errors = ReadFileBytes(errors_path).bytes;
  return outcome;
}

// Writes a file the board is to hold before the run, making its directories when asked. A path
// the system cannot write as a file (a directory, a missing directory) is left as it is, and so
// is "kesdol.cfg", which already holds the settings.
void WriteBoardFile(const Text& path, std::string_view bytes, bool make_directories) {
  if (Normal(path) == kConfigurationFile) return;
  const fs::path parent = fs::path(path).parent_path();
  std::error_code error;
  if (make_directories && !parent.empty()) fs::create_directories(parent, error);
  if (fs::exists(path, error) && !fs::is_regular_file(path, error)) return;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void PrepareBoard(std::uint8_t flags, const std::optional<Configuration>& configuration,
                  std::string_view users) {
  if (flags & kStaleWorkFiles) {
    const auto work_files = WorkFiles();
    for (std::size_t i = 0; i < work_files.size(); i += 2) {
      WriteFileBytes(work_files[i], i == 0 ? "\"Stale\"\r\n\"Left\"\r\n" : "99\r\n-7\r\n");
    }
  }
  if (flags & kDirectoryAsWorkFile) {
    fs::remove(WorkFiles().back());
    fs::create_directory(WorkFiles().back());
    WriteFileBytes(std::string(WorkFiles().back()) + "/inside", "x");
  }
  if (!configuration) return;
  const bool make_directories = (flags & kMakeDirectories) != 0;
  if (flags & kPreviousBulletins) {
    WriteBoardFile(configuration->mono_bulletin_path, kPreviousMono, make_directories);
    WriteBoardFile(configuration->ansi_bulletin_path, kPreviousAnsi, make_directories);
  }
  WriteBoardFile(configuration->user_file_path, users, make_directories);
  std::error_code error;
  for (const Text* path :
       {&configuration->mono_bulletin_path, &configuration->ansi_bulletin_path}) {
    const fs::path parent = fs::path(*path).parent_path();
    if (make_directories && !parent.empty()) fs::create_directories(parent, error);
  }
}

// Whether the run must succeed: a board without any fault the program is meant to refuse.
bool MustSucceed(std::uint8_t flags, const Configuration& configuration, std::string_view users) {
  const Text& user_file = configuration.user_file_path;
  const Text& mono = configuration.mono_bulletin_path;
  const Text& ansi = configuration.ansi_bulletin_path;
  return !(flags & kDirectoryAsWorkFile) && IsPlainName(user_file, 255) && IsPlainName(mono, 240) &&
         IsPlainName(ansi, 240) && user_file != mono && user_file != ansi &&
         users.size() >= kUserRecordSize && users.size() < kCapacityLimit &&
         ListedUsers(configuration, users).has_value();
}

void CheckOutcome(const RunOutcome& outcome, const Snapshot& before, const Snapshot& after,
                  const std::optional<Configuration>& configuration, bool must_succeed) {
  Require(outcome.status == 0 || outcome.status == 1, "a run exits with 0 or 1");
  if (must_succeed && outcome.status != 0) {
    std::fprintf(stderr, "refused a sound board: %s", outcome.errors.c_str());
  }
  Require(!must_succeed || outcome.status == 0, "a board without faults gives both bulletins");

  std::string mono;
  std::string ansi;
  if (configuration) {
    mono = Normal(configuration->mono_bulletin_path);
    ansi = Normal(configuration->ansi_bulletin_path);
    const std::string user_file = Normal(configuration->user_file_path);
    if (before.contains(user_file)) {
      Require(after.contains(user_file) && after.at(user_file) == before.at(user_file),
              "the user file keeps its bytes");
    } else {
      Require(!after.contains(user_file), "no user file is created");
    }
  }
  const Text board_name = configuration ? configuration->board_name : Text();
  // A bulletin after the run: as it was, or complete. A shared path may hold either bulletin.
  auto bulletin_sound = [&](const std::string& path, bool is_mono) {
    if (!after.contains(path)) return !before.contains(path) && outcome.status == 1;
    const std::string& bytes = after.at(path);
    if (outcome.status == 1 && before.contains(path) && before.at(path) == bytes) return true;
    const bool complete_mono = MonoRows(bytes, board_name).has_value();
    const bool complete_ansi = AnsiRows(bytes, board_name).has_value();
    if (mono == ansi) return complete_ansi || (outcome.status == 1 && complete_mono);
    return is_mono ? complete_mono : complete_ansi;
  };

  for (const auto& [path, bytes] : after) {
    if (path == mono || path == ansi || IsWorkFile(path)) continue;
    if (fs::path(path).has_parent_path() && IsWorkFile(fs::path(path).begin()->string())) {
      continue;  // inside a directory named as a work file
    }
    Require(before.contains(path), "no stray file is left");
    Require(before.at(path) == bytes, "files outside the run keep their bytes");
  }
  for (const auto& [path, bytes] : before) {
    if (IsWorkFile(path)) continue;
    Require(after.contains(path), "no file but a work file is removed");
  }

  if (outcome.status == 1) {
    Require(outcome.errors.starts_with("kesdol: ") && outcome.errors.size() > 9 &&
                outcome.errors.ends_with("\n") &&
                outcome.errors.find('\n') == outcome.errors.size() - 1,
            "a failed run gives one line kesdol: REASON");
    Require(outcome.output == std::string(12, '\n') + std::string(18, ' ') +
                                  "ERROR: Exiting the Kestrelwandorlix program.\n",
            "a failed run ends on the error screen");
    // A bulletin path naming one of the board's or the run's own files is refused, and what
    // that file holds is checked as such.
    auto own_file = [&](const std::string& path) {
      return IsWorkFile(path) || path == kConfigurationFile ||
             path == Normal(configuration->user_file_path);
    };
    if (configuration && !own_file(mono)) {
      Require(bulletin_sound(mono, true), "the MONO bulletin is the earlier one or complete");
    }
    if (configuration && !own_file(ansi)) {
      Require(bulletin_sound(ansi, false), "the ANSI bulletin is the earlier one or complete");
    }
    return;
  }

  Require(configuration.has_value(), "a run succeeds only with its ten settings");
  // Nothing but a note on each setting that most likely says something else than meant.
  std::string notes;
  for (const std::string& note : SettingNotes(*configuration)) {
    notes.append("kesdol: note: ").append(MaskReasonControls(note)).append("\n");
  }
  Require(outcome.errors == notes, "a successful run writes only its notes on standard error");
  Require(ScreenRow(outcome.output, 19) == std::string(37, ' ') + "Finished!",
          "a successful run ends with Finished!");
  for (const char* work_file : WorkFiles()) {
    Require(!after.contains(work_file), "a successful run deletes every work file");
  }
  Require(after.contains(mono) && after.contains(ansi), "a successful run writes both bulletins");
  const std::optional<std::size_t> ansi_rows = AnsiRows(after.at(ansi), board_name);
  Require(ansi_rows.has_value(), "the ANSI bulletin is complete");
  if (mono != ansi) {
    Require(MonoRows(after.at(mono), board_name) == ansi_rows,
            "the MONO bulletin is complete and lists the users the ANSI one does");
  }
  // The user file as the run found it: the input's user bytes, or "kesdol.cfg" when the
  // settings name that as the user file.
  const std::string user_file = Normal(configuration->user_file_path);
  Require(before.contains(user_file), "a successful run had a user file");
  const std::optional<std::size_t> listed = ListedUsers(*configuration, before.at(user_file));
  Require(listed && *ansi_rows == std::min(*listed, kTopRanks),
          "the bulletins list the eligible users");
}

}  // namespace
}  // namespace kesdol::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kesdol;
  using namespace kesdol::fuzz;
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t mark = rest.find(kUserFileMark);
  const std::string_view settings = rest.substr(0, mark);
  const std::string_view users = mark == std::string_view::npos
                                     ? std::string_view()
                                     : rest.substr(mark + kUserFileMark.size());

  SavedStreams();
  const FuzzDirectory& directory = FuzzDirectory::Get();
  directory.Clear();
  const std::string board = directory.path() + "/board";
  fs::create_directory(board);
  fs::current_path(board);
  WriteFileBytes(kConfigurationFile, settings);
  std::optional<Configuration> configuration;
  try {
    configuration = ReadConfiguration();
  } catch (const RunError&) {
  }
  if (configuration && !(StaysInside(configuration->user_file_path) &&
                         StaysInside(configuration->mono_bulletin_path) &&
                         StaysInside(configuration->ansi_bulletin_path))) {
    return 0;  // the run would write outside its scratch directory
  }
  PrepareBoard(flags, configuration, users);
  const bool must_succeed = configuration && MustSucceed(flags, *configuration, users);

  const Snapshot before = TakeSnapshot();
  const int descriptors = OpenDescriptorCount();
  const RunOutcome outcome = RunInBoard(directory.path());
  Require(OpenDescriptorCount() == descriptors, "a run leaves no file open");
  const int probe = ::open(kConfigurationFile, O_RDONLY | O_CLOEXEC);
  if (probe >= 0) {
    Require(::flock(probe, LOCK_EX | LOCK_NB) == 0, "a run leaves no lock held");
    ::close(probe);
  }
  const Snapshot after = TakeSnapshot();
  CheckOutcome(outcome, before, after, configuration, must_succeed);
  fs::current_path(directory.path());
  return 0;
}
