// The outputs a sysop asks for beyond the two bulletins, as whole runs write them: bulletins of
// the sysop's own templates and the top tables as JSON, beside bulletins that stay those of a run
// that asks for nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/user_file_builder.h"

namespace kesdol {
namespace {

using testing::ConfigurationFile;
using testing::ListDirectory;
using testing::ProcessResult;
using testing::ReadBytes;
using testing::RunBinary;
using testing::ScratchDir;
using testing::TestUser;
using testing::UserFileBuilder;
using testing::WriteBytes;

// Fifteen users, user k with 100 - k calls, so that ranks past twelve are filled and rank k is
// "User k" (two digits).
void WriteFifteenUsers(const ScratchDir& scratch) {
  ConfigurationFile{}.WriteTo(scratch.path());
  UserFileBuilder users;
  for (int k = 1; k <= 15; ++k) {
    const std::string name = std::string("User ") + (k < 10 ? "0" : "") + std::to_string(k);
    users.Add(
        TestUser{.name = name, .calls = 100 - k, .uploads = k, .downloads = 0, .messages = 1});
  }
  users.WriteTo(scratch / "users.dat");
}

ProcessResult Kesdol(const ScratchDir& scratch, const std::vector<std::string>& arguments) {
  return RunBinary(testing::KesdolBinary(), arguments, scratch.path());
}

// A SAUCE record as an ANSI editor appends it after the drawing's end mark.
std::string Sauce() {
  std::string record = "SAUCE00";
  record.resize(128, ' ');
  return "\x1A" + record;
}

TEST(TemplateRunTest, FillsTheArtFromTheRankedUsersAndLeavesTheBulletinsAsTheyWere) {
  ScratchDir plain;
  WriteFifteenUsers(plain);
  ASSERT_EQ(Kesdol(plain, {}).exit_status, 0);

  ScratchDir scratch;
  WriteFifteenUsers(scratch);
  WriteBytes(scratch / "top.tpl",
             "{codes:plain}\n"
             "{board:<16}#\r\n"
             "{calls.title:<12}#\n"
             "{calls.1.place:>2}.{calls.1.name:<9}#{calls.1.value:>5}#\n"
             "{calls.13.place:>2}.{calls.13.name:<9}#{calls.13.value:>5}#\n"
             "{calls.16.place:>2=-}.{calls.16.name:<9=-}#{calls.16.value:>5=-}#\n"
             "{{x}\n"
             "{calls.2.name}|\n" +
                 Sauce());
  const ProcessResult result = Kesdol(scratch, {"--template", "top.tpl", "top.txt"});
  ASSERT_EQ(result.exit_status, 0) << result.errors;
  EXPECT_EQ(ReadBytes(scratch / "top.txt"),
            "The Test Board  #\r\n"
            "TOTAL CALLS #\n"
            " 1.User 01  #   99#\n"
            "13.User 13  #   87#\n"
            " -.-        #    -#\n"
            "{x}\n"
            "User 02       |\n");
  for (const char* bulletin : {"topusers.bbs", "topusers.ans"}) {
    EXPECT_EQ(ReadBytes(scratch / bulletin), ReadBytes(plain / bulletin)) << bulletin;
  }
  EXPECT_EQ(ListDirectory(scratch.path()),
            (std::vector<std::string>{"kesdol.cfg", "top.tpl", "top.txt", "topusers.ans",
                                      "topusers.bbs", "users.dat"}));
}

// Whatever codes the board speaks, a caller's name brings none of them into the output; the
// sysop's own bytes, the board's name among them, stay.
TEST(TemplateRunTest, ANameBringsInNoCodeOfTheBoardThatShowsTheOutput) {
  const std::string hostile = "@X0F|07{calls.1.name}\xC9\xCD";
  struct Case {
    const char* codes;
    std::string shown;
  };
  const Case cases[] = {
      {"plain", hostile},
      {"ansi", "?X0F|07{calls.1.name}\xC9\xCD"},
      {"pipe", "@X0F?07{calls.1.name}\xC9\xCD"},
      {"all", "?X0F?07{calls.1.name}\xC9\xCD"},
  };
  for (const Case& c : cases) {
    ScratchDir scratch;
    ConfigurationFile configuration;
    configuration.board_name = "|07@X1E Board";
    configuration.WriteTo(scratch.path());
    UserFileBuilder()
        .Add({.name = hostile, .calls = 9})
        .Add({.name = "Ev\x1B[2J", .calls = 8})
        .WriteTo(scratch / "users.dat");
    WriteBytes(scratch / "top.tpl", std::string("{codes:") + c.codes +
                                        "}\n\x1B[1;33m{board:<13}|PA@PAUSE@\n"
                                        "{calls.1.name:<23}\n{calls.2.name:<6}\n");
    const ProcessResult result = Kesdol(scratch, {"--template", "top.tpl", "top.out"});
    ASSERT_EQ(result.exit_status, 0) << result.errors;
    EXPECT_EQ(ReadBytes(scratch / "top.out"),
              "\x1B[1;33m|07@X1E Board|PA@PAUSE@\n" + c.shown + "\nEv?[2J\n")
        << c.codes;
  }
}

// A fault in a template ends the run before its work begins: the reason names the template, the
// line and the column, and every file stays as it was.
TEST(TemplateRunTest, AFaultyPlaceholderEndsTheRunBeforeAnythingIsWritten) {
  struct Case {
    std::string art;
    std::string place;  // where the reason says the fault stands
  };
  const Case cases[] = {
      {"{calls.100.name}\n", "line 1, column 1"},
      {"ok\r\n  {calls.1.nam}\r\n", "line 2, column 3"},
      {"\x1B[0m{calls.1.na\x1B[31mme}\n", "line 1, column 5"},
      {"x\n\ny{calls.1.name", "line 3, column 2"},
      {"{codes:pipe}\n{codes:ansi}\n", "line 2, column 1"},
  };
  for (const Case& c : cases) {
    ScratchDir scratch;
    WriteFifteenUsers(scratch);
    WriteBytes(scratch / "top.tpl", c.art);
    for (const char* kept : {"topusers.bbs", "topusers.ans", "top.out", "top.json"}) {
      WriteBytes(scratch / kept, "kept\r\n");
    }
    const std::vector<std::string> before = ListDirectory(scratch.path());
    const ProcessResult result =
        Kesdol(scratch, {"--template", "top.tpl", "top.out", "--json", "top.json"});
    EXPECT_EQ(result.exit_status, 1) << c.art;
    EXPECT_NE(result.errors.find("\"top.tpl\", a template (--template), " + c.place + ": "),
              std::string::npos)
        << result.errors;
    EXPECT_EQ(ListDirectory(scratch.path()), before) << c.art;
    for (const char* kept : {"topusers.bbs", "topusers.ans", "top.out", "top.json"}) {
      EXPECT_EQ(ReadBytes(scratch / kept), "kept\r\n") << kept;
    }
    // The check finds the same fault.
    const ProcessResult check = Kesdol(scratch, {"--check", "--template", "top.tpl", "top.out"});
    EXPECT_EQ(check.exit_status, 1);
    EXPECT_EQ(check.errors, result.errors);
  }
}

// An output is replaced as a bulletin is: the mode the sysop gave it stays, no temporary file is
// left, and a path the run must not write is refused before anything is.
TEST(TemplateRunTest, AnOutputIsReplacedWholeAndNeverWrittenOverAFileTheRunKeeps) {
  ScratchDir scratch;
  WriteFifteenUsers(scratch);
  WriteBytes(scratch / "top.tpl", "{calls.1.name:<7}\n");
  WriteBytes(scratch / "top.out", "an older output, longer than the new one\n");
  ASSERT_EQ(::chmod((scratch / "top.out").c_str(), 0604), 0);
  ProcessResult result = Kesdol(scratch, {"--template", "top.tpl", "top.out"});
  ASSERT_EQ(result.exit_status, 0) << result.errors;
  EXPECT_EQ(ReadBytes(scratch / "top.out"), "User 01\n");
  struct stat status {};
  ASSERT_EQ(::stat((scratch / "top.out").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0604u);

  const std::vector<std::string> before = ListDirectory(scratch.path());
  const std::string users = ReadBytes(scratch / "users.dat");
  result = Kesdol(scratch, {"--template", "top.tpl", "users.dat"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_NE(result.errors.find("cannot write \"users.dat\", a template's output (--template): it "
                               "is \"users.dat\", the user file (line 6 of kesdol.cfg)"),
            std::string::npos)
      << result.errors;
  EXPECT_EQ(ReadBytes(scratch / "users.dat"), users);
  result = Kesdol(scratch, {"--template", "top.tpl", "top.tpl"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(ReadBytes(scratch / "top.tpl"), "{calls.1.name:<7}\n");
}

TEST(TemplateRunTest, TheCheckTellsWhereEachOutputWouldGo) {
  ScratchDir scratch;
  WriteFifteenUsers(scratch);
  WriteBytes(scratch / "top.tpl", "{calls.1.name}\n");
  WriteBytes(scratch / "top.json", "{}\n");
  const ProcessResult result = Kesdol(scratch, {"--check", "--template", "top.tpl", "art.out",
                                                "--json=top.json", "--json-rows=20"});
  ASSERT_EQ(result.exit_status, 0) << result.errors;
  EXPECT_NE(result.output.find("The output \"art.out\" of the template \"top.tpl\" would be made.\n"
                               "The JSON output \"top.json\" of 20 rows a category would be "
                               "replaced whole.\n"),
            std::string::npos)
      << result.output;
  EXPECT_FALSE(testing::FileExists(scratch / "art.out"));
}

}  // namespace
}  // namespace kesdol
