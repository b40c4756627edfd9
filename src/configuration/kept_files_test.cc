#include "configuration/kept_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/run_error.h"
#include "testing/scratch_dir.h"

namespace kesdol {
namespace {

using testing::ScratchDir;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using testing::WriteBytes;

TEST(CheckBulletinPathsTest, RefusesFilesTheBoardOrTheRunKeeps) {
  struct Case {
    std::string mono;
    std::string ansi;
    bool refused;
  };
  const Case cases[] = {
      {"topusers.bbs", "topusers.ans", false},
      {"topusers.txt", "topusers.txt", false},      // one file for both bulletins
      {"new/topusers.bbs", "topusers.ans", false},  // a missing directory fails later, on writing
      {"fresh.bbs", "fresh.ans", false},            // neither written yet
      {"users.dat", "topusers.ans", true},
      {"topusers.bbs", "./data/../users.dat", true},  // the user file under another name
      {"linked.bbs", "topusers.ans", true},           // a link to the user file
      {"topusers.bbs", "hard.ans", true},             // a hard link to a work file
#ifndef _WIN32
      {"worklink.bbs", "topusers.ans", true},  // a link to a work file, spelt another way
#endif
#ifdef _WIN32
      // The file system compares names without their case, and either slash separates.
      {"KSDNAME.DAT", "topusers.ans", true},
      {"topusers.bbs", ".\\ksdmsor.dat", true},
      {"topusers.bbs", "DATA\\..\\Users.Dat", true},
#endif
      {"topusers.bbs", "kesdol.cfg", true},
      {"ksdmsor.dat", "topusers.ans", true},
      {"topusers.bbs", "ksdname.dat", true},
  };
  for (const Case& c : cases) {
    ScratchDir scratch;
    std::filesystem::create_directory("data");
    for (const char* file : {"users.dat", "kesdol.cfg", "ksdname.dat", "ksdmsor.dat",
                             "topusers.bbs", "topusers.ans"}) {
      WriteBytes(file, "x");
    }
#ifdef _WIN32
    std::filesystem::create_hard_link("users.dat", "linked.bbs");
#else
    std::filesystem::create_symlink("users.dat", "linked.bbs");
#endif
    std::filesystem::create_hard_link("ksdname.dat", "hard.ans");
#ifndef _WIN32
    std::filesystem::create_symlink("data/../ksdmsor.dat", "worklink.bbs");
#endif
    Configuration configuration;
    configuration.user_file_path = "users.dat";
    configuration.mono_bulletin_path = c.mono;
    configuration.ansi_bulletin_path = c.ansi;
    if (c.refused) {
      EXPECT_THROW(CheckBulletinPaths(configuration), RunError) << c.mono << " " << c.ansi;
    } else {
      EXPECT_NO_THROW(CheckBulletinPaths(configuration)) << c.mono << " " << c.ansi;
    }
  }
}

TEST(CheckBulletinPathsTest, ReasonNamesTheBulletinAndTheFile) {
  ScratchDir scratch;
  WriteBytes("USERS.DAT", "x");
  Configuration configuration;
  configuration.user_file_path = "USERS.DAT";
  configuration.mono_bulletin_path = "topusers.bbs";
  configuration.ansi_bulletin_path = "USERS.DAT";
  EXPECT_THAT([&] { CheckBulletinPaths(configuration); },
              ThrowsMessage<RunError>(StrEq(
                  "cannot write \"USERS.DAT\", the ANSI bulletin (line 8 of kesdol.cfg): it is "
                  "\"USERS.DAT\", the user file (line 6 of kesdol.cfg)")));
  // With both refused, the MONO bulletin is named.
  WriteBytes("ksdmsor.dat", "x");
  configuration.mono_bulletin_path = "ksdmsor.dat";
  EXPECT_THAT(
      [&] { CheckBulletinPaths(configuration); },
      ThrowsMessage<RunError>(
          StrEq("cannot write \"ksdmsor.dat\", the MONO bulletin (line 7 of kesdol.cfg): it is the "
                "work file ksdmsor.dat, which the run deletes at its end")));
}

// The user file named as a work file, under its own name, another spelling or through a link (on
// Windows a hard link, which Wine can make), is refused; one that is no work file, or not there,
// is not.
// An output may go anywhere but to a file the run reads or writes besides it; each refusal names
// the output by its option and what the file is.
TEST(CheckOutputPathsTest, RefusesFilesTheBoardTheRunOrAnotherOutputKeeps) {
  struct Case {
    std::vector<std::string> outputs;  // the templates' outputs, then the JSON output's
    std::string reason;                // empty when the paths are taken
  };
  const std::string json = ", the JSON output (--json): ";
  const std::string art = ", a template's output (--template): ";
  const Case cases[] = {
      {{"top.ans", "top.json"}, ""},
      {{"art/../fresh.ans", "fresh.json"}, ""},
      {{"users.dat", "top.json"},
       "cannot write \"users.dat\"" + art +
           "it is \"users.dat\", the user file (line 6 of kesdol.cfg)"},
      {{"top.ans", "kesdol.cfg"}, "cannot write \"kesdol.cfg\"" + json + "it is kesdol.cfg"},
      {{"art/top.tpl", "top.json"},
       "cannot write \"art/top.tpl\"" + art + "it is \"art/top.tpl\", a template (--template)"},
      {{"hard.ans", "top.json"},
       "cannot write \"hard.ans\"" + art +
           "it is the work file ksdname.dat, which the run "
           "deletes at its end"},
      // A bulletin not yet written is told by its path; one written, under any name.
      {{"fresh.bbs", "top.json"},
       "cannot write \"fresh.bbs\"" + art +
           "it is \"fresh.bbs\", the MONO bulletin (line 7 of kesdol.cfg)"},
      {{"top.ans", "./topusers.ans"},
       "cannot write \"./topusers.ans\"" + json +
           "it is \"topusers.ans\", the ANSI bulletin (line 8 of kesdol.cfg)"},
      // Two outputs to one file, new or written before.
      {{"new.ans", "new.ans"},
       "cannot write \"new.ans\"" + json + "it is \"new.ans\"" + art.substr(0, art.size() - 2)},
      {{"top.ans", "art/../top.ans"},
       "cannot write \"art/../top.ans\"" + json + "it is \"top.ans\"" +
           art.substr(0, art.size() - 2)},
  };
  for (const Case& c : cases) {
    ScratchDir scratch;
    std::filesystem::create_directory("art");
    for (const char* file : {"users.dat", "kesdol.cfg", "ksdname.dat", "topusers.ans",
                             "art/top.tpl", "top.ans", "top.json"}) {
      WriteBytes(file, "x");
    }
    std::filesystem::create_hard_link("ksdname.dat", "hard.ans");
    Configuration configuration;
    configuration.user_file_path = "users.dat";
    configuration.mono_bulletin_path = "fresh.bbs";
    configuration.ansi_bulletin_path = "topusers.ans";
    OutputRequests requests;
    requests.templates.push_back({"art/top.tpl", c.outputs[0]});
    requests.json_path = c.outputs[1];
    if (c.reason.empty()) {
      EXPECT_NO_THROW(CheckOutputPaths(configuration, requests)) << c.outputs[0];
    } else {
      EXPECT_THAT([&] { CheckOutputPaths(configuration, requests); },
                  ThrowsMessage<RunError>(StrEq(c.reason)))
          << c.outputs[0] << " " << c.outputs[1];
    }
  }
}

TEST(CheckUserFilePathTest, RefusesAWorkFileUnderAnyName) {
  ScratchDir scratch;
  WriteBytes("ksdcall.dat", "a leftover column file");
  WriteBytes("users.dat", "the board's users");
#ifdef _WIN32
  std::filesystem::create_hard_link("ksdcall.dat", "link.dat");
#else
  std::filesystem::create_symlink("ksdcall.dat", "link.dat");
#endif
  const std::string reason =
      ", the user file (line 6 of kesdol.cfg): it is the work file "
      "ksdcall.dat, which the run rewrites and deletes";
  for (const char* path : {"ksdcall.dat", "./ksdcall.dat", "link.dat"}) {
    Configuration configuration;
    configuration.user_file_path = path;
    EXPECT_THAT(
        [&] { CheckUserFilePath(configuration); },
        ThrowsMessage<RunError>(StrEq("cannot read \"" + std::string(path) + "\"" + reason)));
  }
  for (const char* path : {"users.dat", "missing.dat", "ksdname.dat"}) {
    Configuration configuration;
    configuration.user_file_path = path;
    EXPECT_NO_THROW(CheckUserFilePath(configuration)) << path;
  }
}

// The work files are looked up only for a user file that may be one: by the name its links lead
// to, in any case, or as a file of more names than one. Every way to one is still refused, and a
// file that only shares a work file's name elsewhere, or its letters in other capitals on a file
// system that tells them apart, is not.
TEST(CheckUserFilePathTest, FindsAWorkFileByTheNameItsLinksLeadToOrByItsOtherNames) {
  ScratchDir scratch;
  WriteBytes("ksdmsor.dat", "a leftover ranked file");
  std::filesystem::create_directory("data");
  WriteBytes("data/ksdmsor.dat", "a file of the same name elsewhere");
  // Another work file, so that ksdmsor.dat keeps its one name.
  WriteBytes("ksdcall.dat", "a leftover column file");
  std::filesystem::create_hard_link("ksdcall.dat", "data/users.dat");
  struct Case {
    const char* path;
    bool refused;
  };
  std::vector<Case> cases = {
      {"data/users.dat", true},     // a hard link under a name of its own
      {"data/ksdmsor.dat", false},  // a work file's name in another folder
      {"data/../ksdmsor.dat", true},
  };
#ifndef _WIN32
  // A link's text is found from the folder of the link, through a chain of links.
  std::filesystem::create_symlink("../ksdmsor.dat", "data/up.dat");
  std::filesystem::create_symlink("data/up.dat", "chain.dat");
  std::filesystem::create_symlink("data", "folder");
  WriteBytes("KSDMSOR.DAT", "another file, in capitals");
  cases.insert(cases.end(), {{"data/up.dat", true},
                             {"chain.dat", true},
                             {"folder/../ksdmsor.dat", true},
                             {"folder/ksdmsor.dat", false},
                             {"KSDMSOR.DAT", false}});
#else
  // The file system ignores case.
  cases.insert(cases.end(), {{"KSDMSOR.DAT", true}, {"Data\\..\\KsdMsor.Dat", true}});
#endif
  for (const Case& c : cases) {
    Configuration configuration;
    configuration.user_file_path = c.path;
    if (c.refused) {
      EXPECT_THAT(
          [&] { CheckUserFilePath(configuration); },
          ThrowsMessage<RunError>(::testing::EndsWith(", which the run rewrites and deletes")))
          << c.path;
    } else {
      EXPECT_NO_THROW(CheckUserFilePath(configuration)) << c.path;
    }
  }
}

}  // namespace
}  // namespace kesdol
