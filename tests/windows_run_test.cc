// kesdol.exe, the Windows build, run under Wine: on generated boards of every shape it leaves what
// kesdol leaves, byte for byte, and ends as kesdol ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/user_file_builder.h"
#include "testing/wine_process.h"
#include "text/work_file_names.h"

namespace kesdol {
namespace {

using testing::ConfigurationFile;
using testing::DirectoryContents;
using testing::ProcessResult;
using testing::RunKesdol;
using testing::RunKesdolWindows;
using testing::ScratchDir;
using testing::TestUser;
using testing::UserFileBuilder;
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
    for (const std::string& folder : folders)
      std::filesystem::create_directories(root + "/" + folder);
    for (const auto& [path, bytes] : files) {
      std::filesystem::create_directories(std::filesystem::path(root + "/" + path).parent_path());
      WriteBytes(root + "/" + path, bytes);
    }
  }
};

// The paths that two directories hold with different contents, or that only one of them holds,
// so that a failure names the files rather than printing their bytes.
std::vector<std::string> DifferentFiles(std::map<std::string, std::string> expected,
                                        std::map<std::string, std::string> actual) {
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

// Numbers from a fixed-seed std::mt19937, whose sequence the standard defines, taken modulo (the
// distributions are not portable): board N is the same board on every machine.
class BoardRandom {
 public:
  explicit BoardRandom(std::uint32_t seed) : engine_(seed) {}
  // A number from 0 to `bound` - 1.
  std::uint32_t Below(std::uint32_t bound) { return engine_() % bound; }
  bool OneIn(std::uint32_t times) { return Below(times) == 0; }
  std::string_view Pick(std::initializer_list<std::string_view> choices) {
    return choices.begin()[Below(static_cast<std::uint32_t>(choices.size()))];
  }
  std::string Bytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(Below(256));
    return bytes;
  }

 private:
  std::mt19937 engine_;
};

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

std::string MakeName(BoardRandom& random) {
  std::string name(random.Pick({"Ann", "Bo", "Cyrus", "Dot", "Ezra", "Flo", "Gunnar", "Hal", "Iris",
                                "Jo", "Kasimir", "Lu"}));
  name += ' ';
  name += random.Pick({"Abbott", "Bell", "Crane", "Dunn", "Eckert", "Fairweather-Hollingsworth",
                       "Grant", "Hale", "O'Malley", "St. Clair", "Vance", "Young"});
  return name;
}

std::string MakeAlias(BoardRandom& random) {
  if (random.OneIn(8)) return "";
  return std::string(random.Pick({"Night", "Owl", "Modem", "Byte", "Storm", "Wolf"})) +
         std::string(random.Pick({"", "Rider", "Master", "X", "_99"}));
}

// A name with code-page-437 letters, a display macro or control bytes, or one that fills its
// field.
std::string MakeOddName(BoardRandom& random) {
  switch (random.Below(5)) {
    case 0:
      return "Jos\x82 Pe\xA4"
             "a \xC9\xCD\xBB";
    case 1:
      return "G\x81nter Wei\xE1 " + random.Bytes(3 + random.Below(6)) + "!";
    case 2:
      return "@CLS@Evil @PAUSE@ " + MakeName(random);
    case 3:
      return "Tab\tCR\rLF\nEOF\x1A"
             "Esc\x1B[2J";
    default:
      return std::string(31 + random.Below(3), 'W');
  }
}

TestUser MakeUser(BoardRandom& random, std::uint32_t most) {
  return {MakeName(random),
          MakeAlias(random),
          static_cast<std::int32_t>(random.Below(most)),
          static_cast<std::int32_t>(random.Below(most)),
          static_cast<std::int32_t>(random.Below(most)),
          static_cast<std::int32_t>(random.Below(most))};
}

struct GeneratedBoard {
  std::string title;
  Layout layout;
};

// Board `number`: its shape from the number, everything else from its seed, the number itself.
// Board 0 is empty and board 1 the largest a run takes: 2339 users and a partial record.
GeneratedBoard GenerateBoard(int number) {
  BoardRandom random(static_cast<std::uint32_t>(number));
  const Shape shape = static_cast<Shape>(number % kShapeNames.size());
  GeneratedBoard board{"board " + std::to_string(number) + " (" +
                           std::string(kShapeNames[static_cast<int>(shape)]) + ")",
                       {}};
  ConfigurationFile configuration;
  configuration.name_source = random.Pick({"R", "A", "r", "a"});
  configuration.include_all = random.Pick({"Y", "N", "y", "n"});
  std::vector<TestUser> users(1 + random.Below(30));
  std::uint32_t most = 5000;
  if (shape == Shape::kTies) most = 3;
  for (TestUser& user : users) user = MakeUser(random, most);
  UserFileBuilder file;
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
        TestUser copy = MakeUser(random, 40000);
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
        if (random.OneIn(3)) user.name = MakeOddName(random);
        if (random.OneIn(3)) user.alias = MakeOddName(random);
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
    for (int i = 0; i < 2339; ++i) users.push_back(MakeUser(random, 40000));
  }
  for (const TestUser& user : users) file.Add(user);
  if (shape == Shape::kPartialRecord || number == 1) {
    file.AddBytes(random.Bytes(number == 1 ? 255 : 1 + random.Below(255)));
  }
  if (shape == Shape::kDamagedRecord) {
    std::string bytes = file.bytes();
    bytes.insert(
        UserFileBuilder::kRecordSize * random.Below(static_cast<std::uint32_t>(users.size() + 1)),
        random.Bytes(UserFileBuilder::kRecordSize));
    user_file = bytes;
  } else {
    user_file = file.bytes();
  }

  if (shape == Shape::kBulletinsInAFolder) {
    configuration.mono_bulletin_path = "BULL/topusers.bbs";
    configuration.ansi_bulletin_path =
        random.OneIn(3) ? configuration.mono_bulletin_path : "BULL/topusers.ans";
    // Without its folder a bulletin cannot be written, and the run fails.
    if (!random.OneIn(4)) board.layout.folders.push_back("BBS/BULL");
  }
  if (shape == Shape::kFailing) {
    switch (random.Below(7)) {
      case 0:
        user_file.reset();
        break;
      case 1:
        user_file.reset();
        board.layout.folders.push_back("BBS/users.dat");
        break;
      case 2:
        configuration.name_source = "X";
        break;
      case 3:
        configuration.include_all = "";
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

void ExpectSameEnding(const ProcessResult& linux_run, const ProcessResult& windows_run,
                      const std::string& expected_reason) {
  EXPECT_EQ(windows_run.exit_status, linux_run.exit_status);
  EXPECT_EQ(windows_run.output, linux_run.output);
  EXPECT_EQ(windows_run.errors, expected_reason);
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
  std::vector<std::pair<ProcessResult, ProcessResult>> runs(boards.size());
  RunInParallel(boards.size(), [&](std::size_t number) {
    const std::string name = std::to_string(number);
    runs[number] = {RunKesdol(scratch / ("linux-" + name + "/BBS")),
                    RunKesdolWindows(scratch / ("windows-" + name + "/BBS"))};
  });

  int failed = 0;
  for (std::size_t number = 0; number < boards.size(); ++number) {
    SCOPED_TRACE(boards[number].title);
    const auto& [linux_run, windows_run] = runs[number];
    const std::string name = std::to_string(number);
    EXPECT_EQ(DifferentFiles(DirectoryContents(scratch / ("linux-" + name)),
                             DirectoryContents(scratch / ("windows-" + name))),
              std::vector<std::string>{});
    ExpectSameEnding(linux_run, windows_run, linux_run.errors);
    if (linux_run.exit_status != 0) ++failed;
  }
  // The boards cover failed runs and good ones alike.
  EXPECT_GT(failed, 0);
  EXPECT_LT(failed, kBoards / 2);
}

}  // namespace
}  // namespace kesdol
