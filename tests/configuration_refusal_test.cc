// Whole runs given a kesdol.cfg that they must not take: one that another account could have
// written, for a run as root, and one saved in an encoding other than code page 437. Each is
// refused before any file is touched, with a reason that says how to go on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bulletins/ansi_bulletin.h"
#include "bulletins/mono_bulletin.h"
#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/throwaway_account.h"
#include "testing/top_table_builder.h"
#include "testing/user_file_builder.h"

namespace kesdol {
namespace {

using testing::ConfigurationFile;
using testing::DirectoryContents;
using testing::FillTopTable;
using testing::ListDirectory;
using testing::ProcessResult;
using testing::RankedLine;
using testing::ReadBytes;
using testing::RunKesdol;
using testing::ScratchDir;
using testing::ThrowawayAccount;
using testing::WriteBytes;

// A board of one user, its kesdol.cfg given as bytes.
void WriteBoard(const ScratchDir& scratch, const std::string& configuration) {
  WriteBytes(scratch / "kesdol.cfg", configuration);
  testing::UserFileBuilder users;
  users.Add({"Alice", "", 5, 1, 2, 3});
  users.WriteTo(scratch / "users.dat");
}

// Checks that the run ended well with the bulletins of that board under `board_name`.
void ExpectBulletins(const ScratchDir& scratch, const ProcessResult& result,
                     const std::string& board_name) {
  EXPECT_EQ(result.exit_status, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  TopTables tables;
  FillTopTable(tables[Category::kCalls], {RankedLine("Alice", 5)});
  FillTopTable(tables[Category::kUploads], {RankedLine("Alice", 1)});
  FillTopTable(tables[Category::kDownloads], {RankedLine("Alice", 2)});
  FillTopTable(tables[Category::kMessages], {RankedLine("Alice", 3)});
  EXPECT_EQ(ReadBytes(scratch / "topusers.bbs"), MonoBulletinBytes(board_name, tables));
  EXPECT_EQ(ReadBytes(scratch / "topusers.ans"), AnsiBulletinBytes(board_name, tables));
}

// The board set up the usual way: its folder the board's account's, kesdol.cfg root's; the
// account may replace kesdol.cfg by a rename and chooses where the bulletins go. A run as root
// takes it only while it is root's and only root may write it; the account's own run is as ever.
TEST(ConfigurationRefusalTest, ARunAsRootTakesNoSettingsAnotherAccountCouldHaveWritten) {
  KESDOL_SKIP_UNLESS_ROOT();
  const ThrowawayAccount board;
  const std::string remedy =
      ", and a run as root takes no settings another account could have written: run kesdol as "
      "the board's account (for example from its crontab), or give kesdol.cfg to root with: "
      "chown root kesdol.cfg && chmod go-w kesdol.cfg\n";
  struct Case {
    const char* what;
    std::function<void(const ScratchDir&)> arrange;
    bool as_board;
    std::string reason;  // empty: the run goes through
  };
  const Case cases[] = {
      {"the account has put its own kesdol.cfg, naming root's folder, in place of root's",
       [&](const ScratchDir& scratch) {
         ConfigurationFile planted;
         planted.mono_bulletin_path = "secret/topusers.bbs";
         planted.ansi_bulletin_path = "secret/topusers.ans";
         ASSERT_EQ(board.RunAs([&] {
           std::ofstream(scratch / "kesdol.cfg.new", std::ios::binary) << planted.Bytes();
           return std::rename((scratch / "kesdol.cfg.new").c_str(),
                              (scratch / "kesdol.cfg").c_str()) == 0
                      ? 0
                      : 1;
         }),
                   0);
       },
       false,
       "kesdol: kesdol.cfg belongs to user " + std::to_string(board.uid()) + ", not to root" +
           remedy},
      {"root's kesdol.cfg, which the board's group may write",
       [&](const ScratchDir& scratch) {
         ASSERT_EQ(::chown((scratch / "kesdol.cfg").c_str(), 0, board.gid()), 0);
         ASSERT_EQ(::chmod((scratch / "kesdol.cfg").c_str(), 0664), 0);
       },
       false, "kesdol: kesdol.cfg may be written by its group or others" + remedy},
      {"root's kesdol.cfg, 0644", [](const ScratchDir&) {}, false, ""},
      {"the account's own kesdol.cfg, its group's to write too, in the account's own run",
       [&](const ScratchDir& scratch) {
         ASSERT_EQ(::chown((scratch / "kesdol.cfg").c_str(), board.uid(), board.gid()), 0);
         ASSERT_EQ(::chmod((scratch / "kesdol.cfg").c_str(), 0664), 0);
       },
       true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    WriteBoard(scratch, ConfigurationFile{}.Bytes());
    ASSERT_EQ(::chown(scratch.path().c_str(), board.uid(), board.gid()), 0);
    ASSERT_EQ(::mkdir((scratch / "secret").c_str(), 0700), 0);
    c.arrange(scratch);
    const auto before = DirectoryContents(scratch.path());

    testing::RunOptions options;
    if (c.as_board) options.account = board.identity();
    const ProcessResult result = RunKesdol(scratch.path(), options);
    if (c.reason.empty()) {
      ExpectBulletins(scratch, result, ConfigurationFile{}.board_name);
    } else {
      EXPECT_EQ(result.exit_status, 1);
      EXPECT_EQ(result.errors, c.reason);
      EXPECT_EQ(DirectoryContents(scratch.path()), before);
    }
    EXPECT_EQ(ListDirectory(scratch / "secret"), std::vector<std::string>{});
  }
}

// A kesdol.cfg as an editor saves it in UTF-8 with a byte-order mark, or in UTF-16 (here in each
// byte order, its text all ASCII): refused, naming the encoding, before any file is touched; the
// command the reason gives makes it a code-page-437 file that runs.
TEST(ConfigurationRefusalTest, AByteOrderMarkIsRefusedNamingTheEncodingAndTheRemedy) {
  const std::string text = ConfigurationFile{}.Bytes();
  std::string little_endian = "\xFF\xFE";
  std::string big_endian = "\xFE\xFF";
  for (const char byte : text) {
    little_endian += {byte, '\0'};
    big_endian += {'\0', byte};
  }
  struct Case {
    std::string configuration;
    std::string reason;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF" + text,
       "kesdol.cfg begins with EF BB BF, the byte-order mark of UTF-8: it is saved as UTF-8, and "
       "must be saved as code page 437, as with: tail -c +4 kesdol.cfg | iconv -f UTF-8 -t CP437 "
       "> kesdol.new && mv kesdol.new kesdol.cfg"},
      {little_endian,
       "kesdol.cfg begins with FF FE, the byte-order mark of UTF-16: it is saved as UTF-16, and "
       "must be saved as code page 437, as with: iconv -f UTF-16 -t CP437 kesdol.cfg > kesdol.new "
       "&& mv kesdol.new kesdol.cfg"},
      {big_endian,
       "kesdol.cfg begins with FE FF, the byte-order mark of UTF-16: it is saved as UTF-16, and "
       "must be saved as code page 437, as with: iconv -f UTF-16 -t CP437 kesdol.cfg > kesdol.new "
       "&& mv kesdol.new kesdol.cfg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    ScratchDir scratch;
    WriteBoard(scratch, c.configuration);
    const auto before = DirectoryContents(scratch.path());
    const ProcessResult refused = RunKesdol(scratch.path());
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(refused.errors, "kesdol: " + c.reason + "\n");
    EXPECT_EQ(DirectoryContents(scratch.path()), before);

    const std::string command = c.reason.substr(c.reason.find("as with: ") + 9);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(ReadBytes(scratch / "kesdol.cfg"), text);
    ExpectBulletins(scratch, RunKesdol(scratch.path()), ConfigurationFile{}.board_name);
  }
}

// A board name whose first bytes are only the beginning of a mark, or a lone byte of one, is a
// name like any other: the run goes through with those bytes in both bulletins' titles.
TEST(ConfigurationRefusalTest, FirstBytesThatAreNoWholeMarkRun) {
  for (const std::string start : {"\xEF", "\xEF\xBB", "\xFF", "\xFE", "\xBB\xBF"}) {
    SCOPED_TRACE(::testing::PrintToString(start));
    ScratchDir scratch;
    ConfigurationFile configuration;
    configuration.board_name = start + configuration.board_name;
    WriteBoard(scratch, configuration.Bytes());
    ExpectBulletins(scratch, RunKesdol(scratch.path()), configuration.board_name);
  }
}

}  // namespace
}  // namespace kesdol
