// kesdol.exe, the Windows build, run under Wine: on generated boards of every shape it leaves what
// kesdol leaves, byte for byte, and ends as kesdol ends; and paths, names, read-only files and exit
// statuses work as a sysop on Windows expects them to.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "board/work_file_names.h"
#include "history/history.h"
#include "platform/local_date.h"
#include "testing/board_generator.h"
#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/test_board.h"
#include "testing/traced_run.h"
#include "testing/user_file_builder.h"
#include "testing/wine_process.h"

namespace kesdol {
namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;
using testing::BoardGenerator;
using testing::BoardRandom;
using testing::ConfigurationFile;
using testing::DirectoryContents;
using testing::ProcessResult;
using testing::ReadBytes;
using testing::RunKesdol;
using testing::RunKesdolWindows;
using testing::RunUnderWine;
using testing::ScratchDir;
using testing::TestBoard;
using testing::TestUser;
using testing::UserFileBuilder;
using testing::WindowsLines;
using testing::WindowsPath;
using testing::WriteBytes;

class WindowsRunTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::SkipWithoutWindowsBinary(); }
};

// A board as the test lays it out: files by path below the layout's root (the board's folder
// "BBS" holds kesdol.cfg and is where the run starts), and the folders to make besides those
// that hold them.
struct Layout {
  std::map<std::string, std::string> files;
  std::vector<std::string> folders;

  void WriteTo(const std::string& root) const {
    std::filesystem::create_directories(root + "/BBS");
    for (const std::string& folder : folders) {
      std::filesystem::create_directories(root + "/" + folder);
    }
    for (const auto& [path, bytes] : files) {
      std::filesystem::create_directories(std::filesystem::path(root + "/" + path).parent_path());
      WriteBytes(root + "/" + path, bytes);
    }
  }
};

// The paths that two directories hold with different contents, or that only one of them holds,
// so that a failure names the files rather than printing their bytes.
std::vector<std::string> DifferentFiles(const std::map<std::string, std::string>& expected,
                                        const std::map<std::string, std::string>& actual) {
  std::vector<std::string> different;
  for (const auto& [path, bytes] : expected) {
    const auto found = actual.find(path);
    if (found == actual.end() || found->second != bytes) different.push_back(path);
  }
  for (const auto& [path, bytes] : actual) {
    if (!expected.contains(path)) different.push_back(path);
  }
  return different;
}

enum class Shape {
  kPlain,
  kTies,
  kExcludedNames,
  kAliases,
  kPartialRecord,
  kDamagedRecord,
  kCodePage437Names,
  kBulletinsInAFolder,
  kLargeCounts,
  kFailing,
};
constexpr std::array<std::string_view, 10> kShapeNames = {
    "plain",          "ties",        "excluded names",        "aliases",      "partial record",
    "damaged record", "CP437 names", "bulletins in a folder", "large counts", "failing"};

// The generator of the boards' users: their names, and an alias for most.
BoardGenerator Generator(int number) {
  return BoardGenerator(
      static_cast<std::uint32_t>(number),
      {.first_names = {"Ann", "Bo", "Cyrus", "Dot", "Ezra", "Flo", "Gunnar", "Hal", "Iris", "Jo",
                       "Kasimir", "Lu"},
       .last_names = {"Abbott", "Bell", "Crane", "Dunn", "Eckert", "Fairweather-Holt", "Grant",
                      "Hale", "O'Malley", "St. Clair", "Vance", "Young"}},
      {.none_one_in = 8,
       .first_words = {"Night", "Owl", "Modem", "Byte", "Storm", "Wolf"},
       .second_words = {"", "Rider", "Master", "X", "_99"}});
}

// A name with code-page-437 letters, a display macro or control bytes, or one as long as its
// field holds (30 bytes and the NUL; one of 31 would be a damaged record's).
std::string MakeOddName(BoardGenerator& generator) {
  BoardRandom& random = generator.random();
  switch (random.Below(5)) {
    case 0:
      return "Jos\x82 Pe\xA4"
             "a \xC9\xCD\xBB";
    case 1:
      return "G\x81nter Wei\xE1 " + random.Bytes(3 + random.Below(6)) + "!";
    case 2:
      return "@CLS@" + generator.Name();
    case 3:
      return "Tab\tCR\rLF\nEOF\x1A"
             "Esc\x1B[2J";
    default:
      return std::string(28 + random.Below(3), 'W');
  }
}

TestUser MakeUser(BoardGenerator& generator, std::uint32_t most) {
  TestUser user = generator.User();
  for (std::int32_t* count : {&user.calls, &user.uploads, &user.downloads, &user.messages}) {
    *count = static_cast<std::int32_t>(generator.random().Below(most));
  }
  return user;
}

struct GeneratedBoard {
  std::string title;
  Layout layout;
};

// Board `number`: its shape from the number, everything else from its seed, the number itself.
// Board 0 is empty and board 1 the largest a run takes: 2339 users and a partial record of 127
// bytes, 598911 bytes.
GeneratedBoard GenerateBoard(int number) {
  BoardGenerator generator = Generator(number);
  BoardRandom& random = generator.random();
  const Shape shape = static_cast<Shape>(number % kShapeNames.size());
  const std::string_view shape_name = number == 0   ? "empty"
                                      : number == 1 ? "the largest"
                                                    : kShapeNames[static_cast<int>(shape)];
  GeneratedBoard board{"board " + std::to_string(number) + " (" + std::string(shape_name) + ")",
                       {}};
  TestBoard files;
  ConfigurationFile& configuration = files.configuration;
  configuration.name_source = random.Pick({"R", "A", "r", "a"});
  configuration.include_all = random.Pick({"Y", "N", "y", "n"});
  std::vector<TestUser>& users = files.users;
  users.resize(1 + random.Below(30));
  std::uint32_t most = 5000;
  if (shape == Shape::kTies) most = 3;
  for (TestUser& user : users) user = MakeUser(generator, most);
  std::optional<std::string> user_file;

  switch (shape) {
    case Shape::kPlain:
    case Shape::kTies:
      break;
    case Shape::kExcludedNames:
      // The excluded names are those of some of the users (or their aliases), the rest unlike
      // any, and a few users share them.
      for (std::string& excluded : configuration.excluded_names) {
        const TestUser& user = users[random.Below(static_cast<std::uint32_t>(users.size()))];
        if (random.OneIn(2)) excluded = random.OneIn(2) ? user.name : user.alias;
      }
      for (int i = 0; i < 3; ++i) {
        TestUser copy = MakeUser(generator, 40000);
        copy.name = configuration.excluded_names[random.Below(4)];
        copy.alias = configuration.excluded_names[random.Below(4)];
        users.insert(users.begin() + random.Below(static_cast<std::uint32_t>(users.size())), copy);
      }
      break;
    case Shape::kAliases:
      configuration.name_source = random.Pick({"A", "a"});
      configuration.excluded_names[0] = users.front().alias;
      break;
    case Shape::kPartialRecord:
    case Shape::kDamagedRecord:
    case Shape::kBulletinsInAFolder:
      break;
    case Shape::kCodePage437Names:
      configuration.board_name = "\xC9\xCD\xBB Caf\x82 M\x81nchen @CLS@ \xB1\xB2\xDB";
      for (TestUser& user : users) {
        if (random.OneIn(3)) user.name = MakeOddName(generator);
        if (random.OneIn(3)) user.alias = MakeOddName(generator);
      }
      break;
    case Shape::kLargeCounts:
      for (TestUser& user : users) {
        user.calls = static_cast<std::int32_t>(30000 + random.Below(10000));
        user.uploads = static_cast<std::int32_t>(random.Below(200000));
        user.downloads = static_cast<std::int32_t>(random.Below(2000000000));
        user.messages = -static_cast<std::int32_t>(random.Below(1000));
      }
      break;
    case Shape::kFailing:
      break;
  }
  if (number == 0) users.clear();
  if (number == 1) {
    users.clear();
    for (int i = 0; i < 2339; ++i) users.push_back(MakeUser(generator, 40000));
  }
  if (shape == Shape::kPartialRecord || number == 1) {
    files.after_records = random.Bytes(number == 1 ? 127 : 1 + random.Below(255));
  }
  if (shape == Shape::kDamagedRecord) {
    std::string bytes = files.UserFile();
    bytes.insert(
        UserFileBuilder::kRecordSize * random.Below(static_cast<std::uint32_t>(users.size() + 1)),
        random.Bytes(UserFileBuilder::kRecordSize));
    user_file = bytes;
  } else {
    user_file = files.UserFile();
  }

  if (shape == Shape::kBulletinsInAFolder) {
    configuration.mono_bulletin_path = "BULL/topusers.bbs";
    configuration.ansi_bulletin_path =
        random.OneIn(3) ? configuration.mono_bulletin_path : "BULL/topusers.ans";
    // Without its folder a bulletin cannot be written, and the run fails.
    if (!random.OneIn(4)) board.layout.folders.push_back("BBS/BULL");
  }
  if (shape == Shape::kFailing) {
    switch (number / 10 % 7) {  // each way of failing in turn
      case 0:
        user_file.reset();
        break;
      case 1:
        user_file.reset();
        board.layout.folders.push_back("BBS/users.dat");
        break;
      case 2:
        board.layout.folders.push_back("BBS/topusers.ans");
        break;
      case 3:
        configuration.user_file_path = "";
        user_file.reset();
        break;
      case 4:
        configuration.user_file_path = "ksdname.dat";
        board.layout.files["BBS/ksdname.dat"] = *user_file;
        break;
      case 5:
        configuration.ansi_bulletin_path = "users.dat";
        break;
      default:
        user_file->append(598912 - user_file->size() % 598912, '\xEE');
        break;
    }
  }
  // What an earlier run left: bulletins to replace, a work file of a failed run.
  if (random.OneIn(3)) {
    board.layout.files["BBS/" + configuration.mono_bulletin_path] =
        random.Bytes(random.Below(9000));
  }
  if (random.OneIn(4)) board.layout.files["BBS/ksdcsor.dat"] = random.Bytes(random.Below(900));

  if (user_file) board.layout.files["BBS/" + configuration.user_file_path] = *user_file;
  board.layout.files["BBS/kesdol.cfg"] = configuration.Bytes();
  return board;
}

// Runs `run` for each of `count` items on a few threads at once: each Wine run spends most of its
// time starting up.
template <typename Run>
void RunInParallel(std::size_t count, const Run& run) {
  std::atomic<std::size_t> next = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 6; ++i) {
    threads.emplace_back([&] {
      for (std::size_t item = next++; item < count; item = next++) run(item);
    });
  }
  for (std::thread& thread : threads) thread.join();
}

// The same status, final screen and reason as the Linux run's, in lines that end with CR LF.
void ExpectSameEnding(const ProcessResult& linux_run, const ProcessResult& windows_run,
                      const std::string& expected_reason) {
  EXPECT_EQ(windows_run.exit_status, linux_run.exit_status);
  EXPECT_EQ(windows_run.output, WindowsLines(linux_run.output));
  EXPECT_EQ(windows_run.errors, WindowsLines(expected_reason));
}

using BothRuns = std::pair<ProcessResult, ProcessResult>;  // kesdol's, kesdol.exe's

// Runs each of `boards` boards' two copies below `scratch`, "linux-N/BBS" with kesdol and
// "windows-N/BBS" with kesdol.exe, both with the board's `arguments`, a few boards at once.
template <typename Arguments>
std::vector<BothRuns> RunOnBothSystems(const ScratchDir& scratch, std::size_t boards,
                                       const Arguments& arguments) {
  std::vector<BothRuns> runs(boards);
  RunInParallel(boards, [&](std::size_t number) {
    const std::string name = std::to_string(number);
    runs[number] = {testing::RunBinary(testing::KesdolBinary(), arguments(number),
                                       scratch / ("linux-" + name + "/BBS")),
                    RunKesdolWindows(scratch / ("windows-" + name + "/BBS"), arguments(number))};
  });
  return runs;
}

// Board `number`'s two copies hold the same files, as `seen` shows them, and ended alike.
template <typename Seen>
void ExpectSameBoard(const ScratchDir& scratch, std::size_t number, const BothRuns& runs,
                     const Seen& seen) {
  const std::string name = std::to_string(number);
  EXPECT_EQ(DifferentFiles(seen(DirectoryContents(scratch / ("linux-" + name))),
                           seen(DirectoryContents(scratch / ("windows-" + name)))),
            std::vector<std::string>{});
  ExpectSameEnding(runs.first, runs.second, runs.first.errors);
}

// Every file as it stands.
std::map<std::string, std::string> AsTheyStand(std::map<std::string, std::string> files) {
  return files;
}

TEST_F(WindowsRunTest, GeneratedBoardsEndAsOnLinux) {
  constexpr int kBoards = 240;
  ScratchDir scratch;
  std::vector<GeneratedBoard> boards;
  for (int number = 0; number < kBoards; ++number) {
    boards.push_back(GenerateBoard(number));
    boards.back().layout.WriteTo(scratch / ("linux-" + std::to_string(number)));
    boards.back().layout.WriteTo(scratch / ("windows-" + std::to_string(number)));
  }
  const std::vector<BothRuns> runs = RunOnBothSystems(
      scratch, boards.size(), [](std::size_t) { return std::vector<std::string>{}; });

  int failed = 0;
  for (std::size_t number = 0; number < boards.size(); ++number) {
    SCOPED_TRACE(boards[number].title);
    ExpectSameBoard(scratch, number, runs[number], AsTheyStand);
    if (runs[number].first.exit_status != 0) ++failed;
  }
  // The boards cover failed runs and good ones alike.
  EXPECT_GT(failed, 0);
  EXPECT_LT(failed, kBoards / 2);
}

// A template as an artist might draw one: code-page-437 art, escape sequences and the board's
// own macros around placeholders of every field, each category's entries down to rank 99, with
// their widths, alignments and fillers, the display codes of one board, CR LF or LF.
std::string GenerateTemplate(BoardRandom& random) {
  const std::string_view line_end = random.OneIn(2) ? "\r\n" : "\n";
  std::string art = "{codes:" + std::string(random.Pick({"all", "ansi", "pipe", "plain"})) + "}";
  art.append(line_end).append("\x1B[0;1;33m\xC9\xCD\xCD {board} \xCD\xBB @X1E|07");
  art.append(line_end);
  for (const std::string_view category : {"calls", "uploads", "downloads", "messages"}) {
    art.append("\x1B[1;37m{").append(category).append(".title:<20}").append(line_end);
    for (int row = 0; row < 8; ++row) {
      const std::string rank = std::to_string(1 + random.Below(99));
      for (const std::string_view field : {"place", "name", "value"}) {
        art.append("\xB3{").append(category).append(".").append(rank).append(".");
        art.append(field).append(":");
        art.append(random.Pick({"", "<", ">"}));
        if (!random.OneIn(3)) art.append(std::to_string(1 + random.Below(40)));
        if (random.OneIn(2)) art.append(random.Pick({"=", "=-", "=.....", "=(open)"}));
        art.append("}");
      }
      art.append("\xB3").append(random.OneIn(4) ? "|PA" : "").append(line_end);
    }
  }
  return art.append("{date} @PAUSE@").append(line_end);
}

// With a template and the JSON document, on generated boards: kesdol.exe writes every output as
// kesdol does, byte for byte, the names converted alike from code page 437.
TEST_F(WindowsRunTest, GeneratedBoardsWithTemplatesEndAsOnLinux) {
  constexpr int kBoards = 40;
  ScratchDir scratch;
  std::vector<GeneratedBoard> boards;
  std::vector<std::vector<std::string>> arguments;
  for (int number = 0; number < kBoards; ++number) {
    boards.push_back(GenerateBoard(number));
    BoardRandom random(1000 + number);
    boards.back().layout.files["BBS/art.tpl"] = GenerateTemplate(random);
    arguments.push_back({"--template", "art.tpl", "art.out", "--json", "top.json", "--json-rows",
                         std::to_string(1 + random.Below(99))});
    boards.back().layout.WriteTo(scratch / ("linux-" + std::to_string(number)));
    boards.back().layout.WriteTo(scratch / ("windows-" + std::to_string(number)));
  }
  const std::vector<BothRuns> runs = RunOnBothSystems(
      scratch, boards.size(), [&](std::size_t number) { return arguments[number]; });
  int written = 0;
  for (std::size_t number = 0; number < boards.size(); ++number) {
    SCOPED_TRACE(boards[number].title);
    ExpectSameBoard(scratch, number, runs[number], AsTheyStand);
    const std::string json = scratch / ("linux-" + std::to_string(number) + "/BBS/top.json");
    if (testing::FileExists(json)) ++written;
  }
  EXPECT_GT(written, kBoards / 2);
}

// Older snapshots made from today's in `history`, which is then removed: yesterday's, a week's
// and a month's, each count lower the older the snapshot, and some names changed, as a history
// of a board holds them; the board's line as its own run wrote it.
void PlantHistory(const std::string& history, BoardRandom& random) {
  const std::string today = history + "/" + SnapshotName(LocalDate());
  if (!testing::FileExists(today)) return;
  const std::string snapshot = ReadBytes(today);
  std::filesystem::remove(today);
  for (const int days : {1, 7, 8, 31}) {
    std::istringstream lines(snapshot);
    std::string older;
    int number = 0;
    for (std::string line; std::getline(lines, line); ++number) {
      if (number == 2) {
        line = "date\t" + DateText(year_month_day(sys_days(LocalDate()) - std::chrono::days(days)));
      } else if (number >= 4) {
        std::vector<std::string> fields;
        std::istringstream cut(line);
        for (std::string field; std::getline(cut, field, '\t');) fields.push_back(field);
        if (fields.size() < 6) fields.resize(6);
        for (std::size_t k = 1; k <= 4; ++k) {
          fields[k] = std::to_string(std::stoi(fields[k]) - static_cast<int>(random.Below(9)));
        }
        if (random.OneIn(9)) fields[5] += "x";
        line = fields[0];
        for (std::size_t k = 1; k < fields.size(); ++k) line += "\t" + fields[k];
      }
      older += line + "\n";
    }
    WriteBytes(history + "/" +
                   SnapshotName(year_month_day(sys_days(LocalDate()) - std::chrono::days(days))),
               older);
  }
}

// The snapshots' board lines, the one line that differs between the two systems' runs: a board's
// folder is a Windows path there.
std::map<std::string, std::string> WithoutBoardLines(std::map<std::string, std::string> files) {
  for (auto& [path, bytes] : files) {
    if (path.find("kesdol-snapshot-") == std::string::npos) continue;
    const std::size_t board = bytes.find("\nboard\t");
    if (board != std::string::npos) bytes.erase(board + 7, bytes.find('\n', board + 1) - board - 7);
  }
  return files;
}

// With a history of a year's days and outputs of periods and movements, on generated boards:
// kesdol.exe writes every output and the day's snapshot as kesdol does.
TEST_F(WindowsRunTest, GeneratedBoardsWithAHistoryEndAsOnLinux) {
  constexpr int kBoards = 24;
  ScratchDir scratch;
  const std::string art =
      "{calls.7days.1.name:10}{calls.7days.1.value:>6}{calls.7days.1.move:>4}\r\n"
      "{uploads.30days.2.name:10}{uploads.30days.2.value:>6}{uploads.30days.2.arrow:>4}\r\n"
      "{messages.1.name:10}{messages.1.move:>4}{downloads.3.move:>4}{calls.7days.since:10}\r\n";
  const std::vector<std::string> history = {"--history", "history"};
  std::vector<std::string> outputs = {"--history", "history",     "--template", "art.tpl",
                                      "art.out",   "--json",      "top.json",   "--json-days",
                                      "7",         "--json-days", "30"};
  for (int number = 0; number < kBoards; ++number) {
    GeneratedBoard board = GenerateBoard(number);
    board.layout.files["BBS/art.tpl"] = art;
    board.layout.folders.push_back("BBS/history");
    board.layout.WriteTo(scratch / ("linux-" + std::to_string(number)));
    board.layout.WriteTo(scratch / ("windows-" + std::to_string(number)));
  }
  RunInParallel(kBoards, [&](std::size_t number) {
    const std::string name = std::to_string(number);
    testing::RunBinary(testing::KesdolBinary(), history, scratch / ("linux-" + name + "/BBS"));
    RunKesdolWindows(scratch / ("windows-" + name + "/BBS"), history);
    for (const char* side : {"linux-", "windows-"}) {
      BoardRandom random(2000 + static_cast<std::uint32_t>(number));
      PlantHistory(scratch / (side + name + "/BBS/history"), random);
    }
  });
  const std::vector<BothRuns> runs =
      RunOnBothSystems(scratch, kBoards, [&](std::size_t) { return outputs; });
  int with_history = 0;
  for (int number = 0; number < kBoards; ++number) {
    const std::string name = std::to_string(number);
    SCOPED_TRACE("board " + name);
    ExpectSameBoard(scratch, number, runs[number], WithoutBoardLines);
    const std::string json = scratch / ("linux-" + name + "/BBS/top.json");
    if (testing::FileExists(json) && ReadBytes(json).find("previous_place") != std::string::npos) {
      ++with_history;
    }
  }
  EXPECT_GT(with_history, kBoards / 2);
}

std::vector<TestUser> ThreeUsers() {
  return {{"Ann Arbor", "Lynx", 30, 1, 9, 5},
          {"Bob Bell", "Owl", 20, 3, 7, 6},
          {"Cy Crane", "Heron", 10, 2, 8, 4}};
}

std::string ThreeUsersFile() {
  UserFileBuilder file;
  for (const TestUser& user : ThreeUsers()) file.Add(user);
  return file.bytes();
}

// Replaces every "{root}" in `text` with `root`.
std::string WithRoot(std::string text, const std::string& root) {
  for (std::size_t at = text.find("{root}"); at != std::string::npos;
       at = text.find("{root}", at + root.size())) {
    text.replace(at, 6, root);
  }
  return text;
}

// One board's paths as a Linux sysop and a Windows sysop write them (lines 6, 7 and 8 of
// kesdol.cfg, "{root}" standing for the layout's root): the two runs should leave the same files
// and end alike, the reason quoting each path as its own kesdol.cfg has it.
struct PathCase {
  std::string title;
  std::array<std::string, 3> linux_paths;
  std::array<std::string, 3> windows_paths;
  Layout layout;
};

void ExpectSamePathRun(const PathCase& path_case) {
  SCOPED_TRACE(path_case.title);
  ScratchDir scratch;
  const std::string linux_root = scratch / "linux";
  const std::string windows_root = scratch / "windows";
  const auto configuration = [](const std::array<std::string, 3>& paths, const std::string& root) {
    ConfigurationFile file;
    file.user_file_path = WithRoot(paths[0], root);
    file.mono_bulletin_path = WithRoot(paths[1], root);
    file.ansi_bulletin_path = WithRoot(paths[2], root);
    return file;
  };
  const ConfigurationFile linux_configuration = configuration(path_case.linux_paths, linux_root);
  const ConfigurationFile windows_configuration =
      configuration(path_case.windows_paths, WindowsPath(windows_root));
  path_case.layout.WriteTo(linux_root);
  path_case.layout.WriteTo(windows_root);
  linux_configuration.WriteTo(linux_root + "/BBS");
  windows_configuration.WriteTo(windows_root + "/BBS");

  const ProcessResult linux_run = RunKesdol(linux_root + "/BBS");
  const ProcessResult windows_run = RunKesdolWindows(windows_root + "/BBS");
  std::map<std::string, std::string> linux_files = DirectoryContents(linux_root);
  std::map<std::string, std::string> windows_files = DirectoryContents(windows_root);
  EXPECT_EQ(windows_files["BBS/kesdol.cfg"], windows_configuration.Bytes());
  linux_files.erase("BBS/kesdol.cfg");
  windows_files.erase("BBS/kesdol.cfg");
  EXPECT_EQ(DifferentFiles(linux_files, windows_files), std::vector<std::string>{});

  std::string reason = linux_run.errors;
  const std::array<std::pair<std::string, std::string>, 3> spellings = {
      std::pair{linux_configuration.user_file_path, windows_configuration.user_file_path},
      std::pair{linux_configuration.mono_bulletin_path, windows_configuration.mono_bulletin_path},
      std::pair{linux_configuration.ansi_bulletin_path, windows_configuration.ansi_bulletin_path}};
  for (const auto& [linux_path, windows_path] : spellings) {
    const std::size_t at = reason.find("\"" + linux_path + "\"");
    if (at != std::string::npos) reason.replace(at + 1, linux_path.size(), windows_path);
  }
  ExpectSameEnding(linux_run, windows_run, reason);
}

TEST_F(WindowsRunTest, PathsAsAWindowsSysopWritesThem) {
  const std::string users = ThreeUsersFile();
  const auto paths = [](std::string user_file, std::string mono, std::string ansi) {
    return std::array<std::string, 3>{user_file, mono, ansi};
  };
  const std::vector<PathCase> cases = {
      {"the user file in the parent's folder",
       paths("../DATA/USERS.DAT", "topusers.bbs", "topusers.ans"),
       paths("..\\DATA\\USERS.DAT", "topusers.bbs", "topusers.ans"),
       {{{"DATA/USERS.DAT", users}}, {}}},
      {"the user file in a folder of the board's",
       paths("DATA/USERS.DAT", "topusers.bbs", "topusers.ans"),
       paths("DATA\\USERS.DAT", "topusers.bbs", "topusers.ans"),
       {{{"BBS/DATA/USERS.DAT", users}}, {}}},
      {"names in another case than the disk's",
       paths("users.dat", "topusers.bbs", "topusers.ans"),
       paths("USERS.DAT", "TopUsers.Bbs", ".\\TOPUSERS.ANS"),
       {{{"BBS/users.dat", users},
         {"BBS/topusers.bbs", "an old MONO bulletin"},
         {"BBS/topusers.ans", "an old ANSI bulletin"}},
        {}}},
      {"bulletins in folders, slash and backslash mixed",
       paths("users.dat", "BULL/TOPUSERS.BBS", "../BULL/TOPUSERS.ANS"),
       paths("users.dat", "BULL\\TOPUSERS.BBS", "..\\BULL/TOPUSERS.ANS"),
       {{{"BBS/users.dat", users}}, {"BBS/BULL", "BULL"}}},
      {"drive-letter paths",
       paths("{root}/DATA/USERS.DAT", "{root}/BBS/topusers.bbs", "{root}/BULL/topusers.ans"),
       paths("{root}\\DATA\\USERS.DAT", "{root}\\BBS\\topusers.bbs", "{root}\\BULL\\topusers.ans"),
       {{{"DATA/USERS.DAT", users}}, {"BULL"}}},
      // Wine names the folder that code page 437 calls "\x90" in UTF-8, as this machine does.
      {"a folder with a code-page-437 letter",
       paths("\xC3\x89/USERS.DAT", "\xC3\x89/topusers.bbs", "../\xC3\x89tage/topusers.ans"),
       paths("\x90\\USERS.DAT", "\x90\\topusers.bbs", "..\\\x90tage\\topusers.ans"),
       {{{"BBS/\xC3\x89/USERS.DAT", users}}, {"\xC3\x89tage"}}},
      {"a missing user file in another case",
       paths("ksdcsor.dat", "topusers.bbs", "topusers.ans"),
       paths("KSDCSOR.DAT", "topusers.bbs", "topusers.ans"),
       {}},
      {"the user file a work file in another case",
       paths("ksdcsor.dat", "topusers.bbs", "topusers.ans"),
       paths("KSDCSOR.DAT", "topusers.bbs", "topusers.ans"),
       {{{"BBS/ksdcsor.dat", users}}, {}}},
      {"the user file a work file through the parent folder",
       paths("../BBS/ksdname.dat", "topusers.bbs", "topusers.ans"),
       paths("..\\bbs\\KsdName.Dat", "topusers.bbs", "topusers.ans"),
       {{{"BBS/ksdname.dat", users}}, {}}},
      {"the MONO bulletin a work file in capitals",
       paths("users.dat", "ksdcout.dat", "topusers.ans"),
       paths("users.dat", "KSDCOUT.DAT", "topusers.ans"),
       {{{"BBS/users.dat", users}}, {}}},
      {"the ANSI bulletin a work file after a dot folder",
       paths("users.dat", "topusers.bbs", "./ksdcout.dat"),
       paths("users.dat", "topusers.bbs", ".\\ksdcout.dat"),
       {{{"BBS/users.dat", users}}, {}}},
      {"the ANSI bulletin the user file in another case",
       paths("users.dat", "topusers.bbs", "users.dat"),
       paths("users.dat", "topusers.bbs", "Users.Dat"),
       {{{"BBS/users.dat", users}}, {}}},
      {"the MONO bulletin the configuration in capitals",
       paths("users.dat", "kesdol.cfg", "topusers.ans"),
       paths("users.dat", "KESDOL.CFG", "topusers.ans"),
       {{{"BBS/users.dat", users}}, {}}},
  };
  for (const PathCase& path_case : cases) ExpectSamePathRun(path_case);
}

// A board of three users in a directory, with bulletins of an earlier run to replace.
void WriteThreeUserBoard(const std::string& directory) {
  ConfigurationFile().WriteTo(directory);
  WriteBytes(directory + "/users.dat", ThreeUsersFile());
  WriteBytes(directory + "/topusers.bbs", "an old MONO bulletin");
  WriteBytes(directory + "/topusers.ans", "an old ANSI bulletin");
}

// The files of a directory besides the work files a failed run leaves.
std::vector<std::string> FilesBesideWorkFiles(const std::string& directory) {
  std::vector<std::string> names = testing::ListDirectory(directory);
  for (const char* work_file : WorkFiles()) std::erase(names, work_file);
  return names;
}

TEST_F(WindowsRunTest, ReadOnlyBulletinIsRefusedAndKept) {
  ScratchDir scratch;
  WriteThreeUserBoard(scratch.path());
  ASSERT_EQ(RunUnderWine({"cmd", "/c", "attrib", "+r", "topusers.bbs"}, scratch.path()).exit_status,
            0);

  const ProcessResult run = RunKesdolWindows(scratch.path());
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors,
            "kesdol: cannot create \"topusers.bbs\", the MONO bulletin (line 7 of kesdol.cfg): "
            "Permission denied\r\n");
  EXPECT_EQ(ReadBytes(scratch / "topusers.bbs"), "an old MONO bulletin");
  EXPECT_EQ(ReadBytes(scratch / "topusers.ans"), "an old ANSI bulletin");
  EXPECT_EQ(FilesBesideWorkFiles(scratch.path()),
            (std::vector<std::string>{"kesdol.cfg", "topusers.ans", "topusers.bbs", "users.dat"}));
}

// The board's nightly event: a batch file that runs kesdol and acts on its exit status as a batch
// file sees it.
TEST_F(WindowsRunTest, EventBatchFileSeesTheExitStatus) {
  struct Case {
    std::string title;
    bool users;  // whether the user file is there
    std::string echoed;
  };
  for (const Case& event :
       {Case{"a good board", true, "status 0\r\n"},
        Case{"a board without its user file", false, "failed\r\nstatus 1\r\n"}}) {
    SCOPED_TRACE(event.title);
    ScratchDir linux_board;
    ScratchDir windows_board;
    for (const ScratchDir* board : {&linux_board, &windows_board}) {
      ConfigurationFile().WriteTo(board->path());
      if (event.users) WriteBytes(*board / "users.dat", ThreeUsersFile());
    }
    WriteBytes(windows_board / "event.bat", "@echo off\r\n" +
                                                WindowsPath(testing::KesdolWindowsBinary()) +
                                                "\r\n"
                                                "IF ERRORLEVEL 1 echo failed\r\n"
                                                "echo status %ERRORLEVEL%\r\n");
    const ProcessResult linux_run = RunKesdol(linux_board.path());
    const ProcessResult event_run = RunUnderWine({"cmd", "/c", "event.bat"}, windows_board.path());
    EXPECT_EQ(event_run.output, WindowsLines(linux_run.output) + event.echoed);
    EXPECT_EQ(event_run.errors, WindowsLines(linux_run.errors));
  }
}

// The options of strace that send a Ctrl-C (SIGINT, which Wine hands on as CTRL_C_EVENT) as the
// MONO bulletin's temporary file is flushed, its first fsync.
const std::vector<std::string> kCtrlCAtTheFlush = {
    "-o", "/dev/null", "-e", "trace=fsync", "-e", "inject=fsync:signal=SIGINT:when=1"};

// Ctrl-C while a bulletin's temporary file is flushed: Windows runs the handler on a thread of
// its own while the program goes on, and whichever comes first, the run ends as Windows programs
// end on Ctrl-C, with 0xC000013A (of which Wine hands on the low byte), no temporary file left
// (neither kesdol's nor one of Wine's ReplaceFileW), and each bulletin the old one or the whole
// new one.
TEST_F(WindowsRunTest, CtrlCLeavesNoTemporaryFile) {
  if (testing::StraceBinary().empty()) GTEST_SKIP() << "strace is not installed";
  ScratchDir linux_board;
  ScratchDir windows_board;
  WriteThreeUserBoard(linux_board.path());
  WriteThreeUserBoard(windows_board.path());
  ASSERT_EQ(RunKesdol(linux_board.path()).exit_status, 0);
  // The session started before, so that the traced run's first thread is kesdol.exe's.
  RunUnderWine({"cmd", "/c", "exit"}, windows_board.path());

  const ProcessResult run = testing::RunUnderWineTraced({testing::KesdolWindowsBinary()},
                                                        windows_board.path(), kCtrlCAtTheFlush);
  EXPECT_EQ(run.exit_status, 0xC000013A & 0xFF);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "");
  for (const char* bulletin : {"topusers.bbs", "topusers.ans"}) {
    const std::string bytes = ReadBytes(windows_board / bulletin);
    EXPECT_TRUE(bytes == ReadBytes(linux_board / bulletin) || bytes.starts_with("an old "))
        << bulletin << " holds " << bytes.size() << " bytes";
  }
  EXPECT_EQ(FilesBesideWorkFiles(windows_board.path()),
            (std::vector<std::string>{"kesdol.cfg", "topusers.ans", "topusers.bbs", "users.dat"}));
}

// Ctrl-C at each point of the replacements, a few dozen runs: at either bulletin's flush, and at
// closes from the MONO bulletin's preparation to the run's end (found in a traced run of the same
// board). Every run ends, as at the flush: no temporary file left, each bulletin the old one or
// the whole new one.
TEST_F(WindowsRunTest, CtrlCAtEachPointOfTheReplacementsLeavesNoTemporaryFile) {
  if (testing::StraceBinary().empty()) GTEST_SKIP() << "strace is not installed";
  ScratchDir scratch;
  const std::string linux_board = scratch / "linux";
  const std::string traced_board = scratch / "traced";
  for (const std::string& board : {linux_board, traced_board}) {
    std::filesystem::create_directory(board);
    ConfigurationFile().WriteTo(board);
    WriteBytes(board + "/users.dat", ThreeUsersFile());
  }
  ASSERT_EQ(RunKesdol(linux_board).exit_status, 0);
  RunUnderWine({"cmd", "/c", "exit"}, scratch.path());
  const std::string trace = scratch / "trace";
  ASSERT_EQ(testing::RunUnderWineTraced({testing::KesdolWindowsBinary()}, traced_board,
                                        {"-o", trace, "-e", "trace=close,fsync"})
                .exit_status,
            0);
  int closes = 0;
  int before_flush = -1;
  std::istringstream lines(ReadBytes(trace));
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("fsync(") && before_flush < 0) before_flush = closes;
    if (line.starts_with("close(")) ++closes;
  }
  ASSERT_GE(before_flush, 0) << "no flush in the trace";

  std::vector<std::pair<std::string, int>> points = {{"fsync", 1}, {"fsync", 2}};
  // Each close of the MONO bulletin's preparation (its path followed, its temporary file made;
  // before that, kesdol.exe once loaded a library there, and Wine hung on a Ctrl-C while it did),
  // then fifteen to the run's end.
  constexpr int kPreparation = 16;
  constexpr int kAfter = 15;
  for (int close = std::max(1, before_flush - kPreparation); close <= before_flush; ++close) {
    points.emplace_back("close", close);
  }
  for (int i = 1; i <= kAfter; ++i) {
    points.emplace_back("close", before_flush + i * (closes - before_flush) / kAfter);
  }
  std::vector<ProcessResult> runs(points.size());
  RunInParallel(points.size(), [&](std::size_t i) {
    const std::string board = scratch / ("board-" + std::to_string(i));
    std::filesystem::create_directory(board);
    WriteThreeUserBoard(board);
    const auto& [call, when] = points[i];
    runs[i] = testing::RunUnderWineTraced(
        {testing::KesdolWindowsBinary()}, board,
        {"-o", "/dev/null", "-e", "trace=" + call, "-e",
         "inject=" + call + ":signal=SIGINT:when=" + std::to_string(when)});
  });
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE("Ctrl-C at " + points[i].first + " " + std::to_string(points[i].second));
    const std::string board = scratch / ("board-" + std::to_string(i));
    // Now and then, with many runs at once, strace loses its hold of the run ("ptrace
    // (PTRACE_LISTEN, ...): Input/output error") and ends with a status of its own; the files
    // still tell how the run ended. A Ctrl-C as the run ends may come after kesdol.exe has done
    // its work.
    if (runs[i].errors.find(testing::StraceBinary() + ": ") == std::string::npos) {
      EXPECT_TRUE(runs[i].exit_status == (0xC000013A & 0xFF) || runs[i].exit_status == 0)
          << runs[i].exit_status << " " << runs[i].errors;
      if (points[i].first == "fsync") {
        EXPECT_EQ(runs[i].exit_status, 0xC000013A & 0xFF);
      }
    }
    for (const char* bulletin : {"topusers.bbs", "topusers.ans"}) {
      const std::string bytes = ReadBytes(board + "/" + bulletin);
      EXPECT_TRUE(bytes == ReadBytes(linux_board + "/" + bulletin) || bytes.starts_with("an old "))
          << bulletin << " holds " << bytes.size() << " bytes";
    }
    EXPECT_EQ(FilesBesideWorkFiles(board), (std::vector<std::string>{"kesdol.cfg", "topusers.ans",
                                                                     "topusers.bbs", "users.dat"}));
  }
}

// The whole exit status of a run ended by Ctrl-C, as the event's batch file sees it: 0xC000013A,
// a negative ERRORLEVEL, which "IF ERRORLEVEL 1" does not catch.
TEST_F(WindowsRunTest, BatchFileSeesCtrlCStatus) {
  if (testing::StraceBinary().empty()) GTEST_SKIP() << "strace is not installed";
  ScratchDir scratch;
  WriteThreeUserBoard(scratch.path());
  WriteBytes(scratch / "event.bat", "@echo off\r\n" + WindowsPath(testing::KesdolWindowsBinary()) +
                                        "\r\n"
                                        "IF ERRORLEVEL 1 echo failed\r\n"
                                        "echo status %ERRORLEVEL%\r\n");
  RunUnderWine({"cmd", "/c", "exit"}, scratch.path());

  std::vector<std::string> options = kCtrlCAtTheFlush;
  options.insert(options.begin(), "-f");  // through cmd to kesdol.exe
  const ProcessResult run =
      testing::RunUnderWineTraced({"cmd", "/c", "event.bat"}, scratch.path(), options);
  EXPECT_EQ(run.output, "status " + std::to_string(static_cast<std::int32_t>(0xC000013A)) + "\r\n");
  EXPECT_EQ(run.errors, "");
}

// The DOS attributes of each file in a directory by name, as Windows' attrib shows them before
// each file's path ("A   H" for an archived hidden file).
std::map<std::string, std::string> Attributes(const ScratchDir& scratch) {
  const std::string folder = WindowsPath(scratch.path()) + "\\";
  std::map<std::string, std::string> attributes;
  std::istringstream lines(RunUnderWine({"cmd", "/c", "attrib"}, scratch.path()).output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t path = line.find(folder);
    if (path == std::string::npos) continue;
    std::string name = line.substr(path + folder.size());
    std::erase(name, '\r');
    attributes[name] = line.substr(0, line.find_last_not_of(' ', path - 1) + 1);
  }
  return attributes;
}

TEST_F(WindowsRunTest, ReplacedBulletinKeepsItsAttributes) {
  ScratchDir scratch;
  WriteThreeUserBoard(scratch.path());
  // attrib takes one attribute at a time under Wine.
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"cmd", "/c", "attrib", "+h", "topusers.bbs"},
        std::vector<std::string>{"cmd", "/c", "attrib", "+s", "topusers.ans"}}) {
    ASSERT_EQ(RunUnderWine(command, scratch.path()).exit_status, 0);
  }
  const std::map<std::string, std::string> before = Attributes(scratch);
  ASSERT_EQ(before.at("topusers.bbs"), "A   H");
  ASSERT_EQ(before.at("topusers.ans"), "AS");

  EXPECT_EQ(RunKesdolWindows(scratch.path()).exit_status, 0);
  EXPECT_EQ(Attributes(scratch), before);
  EXPECT_NE(ReadBytes(scratch / "topusers.bbs"), "an old MONO bulletin");
}

// Windows gives a replaced file the access list of the folder it is made in; the old
// bulletin's own list goes with its replacement, so a bulletin kept from other accounts stays so.
// Wine keeps a file's list as its mode, and maps a list back to a mode coarsely (the owner's
// entry gives the group its rights too), but other accounts, "Everyone", map exactly.
TEST_F(WindowsRunTest, ReplacedBulletinKeepsItsAccessList) {
  ScratchDir scratch;
  WriteThreeUserBoard(scratch.path());
  ASSERT_EQ(::chmod((scratch / "topusers.bbs").c_str(), 0600), 0);
  ASSERT_EQ(::chmod((scratch / "topusers.ans").c_str(), 0640), 0);

  EXPECT_EQ(RunKesdolWindows(scratch.path()).exit_status, 0);
  EXPECT_NE(ReadBytes(scratch / "topusers.bbs"), "an old MONO bulletin");
  for (const auto& [name, mode] : {std::pair{"topusers.bbs", 0600}, {"topusers.ans", 0640}}) {
    struct stat status {};
    ASSERT_EQ(::stat((scratch / name).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0007, static_cast<mode_t>(mode & 0007)) << name;
  }
}

// -C takes kesdol.exe to the board's folder as it takes kesdol, and --check tells the same there;
// a folder that cannot be entered is refused as kesdol refuses it.
TEST_F(WindowsRunTest, TheBoardsFolderAndTheCheckAsOnLinux) {
  ScratchDir scratch;
  for (const char* system : {"linux", "windows"}) {
    std::filesystem::create_directories(scratch / system + "/BBS");
    WriteThreeUserBoard(scratch / system + "/BBS");
  }
  const std::vector<std::vector<std::string>> commands = {
      {"-C", "BBS", "--check"}, {"--directory", "BBS"}, {"-C", "MISSING"}};
  for (const std::vector<std::string>& arguments : commands) {
    SCOPED_TRACE(arguments.back());
    const ProcessResult linux_run =
        testing::RunBinary(testing::KesdolBinary(), arguments, scratch / "linux");
    std::vector<std::string> command = {testing::KesdolWindowsBinary()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const ProcessResult windows_run = RunUnderWine(command, scratch / "windows");
    EXPECT_EQ(windows_run.exit_status, linux_run.exit_status) << windows_run.errors;
    EXPECT_EQ(windows_run.output, WindowsLines(linux_run.output));
    EXPECT_EQ(windows_run.errors, WindowsLines(linux_run.errors));
  }
  EXPECT_EQ(testing::DirectoryContents(scratch / "windows/BBS"),
            testing::DirectoryContents(scratch / "linux/BBS"));
}

}  // namespace
}  // namespace kesdol
