// Runs ended by a signal at every point of the run: strace delivers it as one system call or
// another returns, the creation of each bulletin's temporary file among them. Ctrl-C, a request
// to terminate and a hang-up remove a bulletin's temporary file, whenever they come; what a
// SIGKILL (or a power loss) leaves beside a bulletin goes with the next run that writes it.
// Either way no temporary file outlives the next successful run.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/traced_run.h"
#include "testing/user_file_builder.h"

namespace kesdol {
namespace {

using testing::CallsInTrace;
using testing::ConfigurationFile;
using testing::ListDirectory;
using testing::RunKesdol;
using testing::RunKesdolTraced;
using testing::ScratchDir;
using testing::UserFileBuilder;
using testing::WriteBytes;

const std::vector<std::string> kBoardFiles = {"kesdol.cfg", "topusers.ans", "topusers.bbs",
                                              "users.dat"};

// The system calls at whose return a signal comes: every opening (the temporary files' creation
// among them), every write and sync, and the renames that put the bulletins in place.
const char* const kSystemCalls[] = {"openat", "write", "fsync", "renameat"};

void WriteBoard(const ScratchDir& scratch) {
  ConfigurationFile{}.WriteTo(scratch.path());
  UserFileBuilder users;
  for (int i = 1; i <= 14; ++i) users.Add({.name = "Caller " + std::to_string(i), .calls = i});
  users.WriteTo(scratch / "users.dat");
}

std::vector<std::string> HiddenFiles(const std::string& directory) {
  std::vector<std::string> hidden;
  for (const std::string& name : ListDirectory(directory)) {
    if (name.starts_with(".")) hidden.push_back(name);
  }
  return hidden;
}

// How many times a whole run makes `system_call`. The trace is kept in the run's own directory,
// where no other test writes, and removed once read.
int CallsInARun(const ScratchDir& scratch, const std::string& system_call,
                const std::vector<std::string>& arguments = {}) {
  const std::string trace = scratch / "calls.trace";
  EXPECT_EQ(RunKesdolTraced(scratch.path(), {"-e", "trace=" + system_call, "-o", trace}, arguments)
                .exit_status,
            0);
  const int calls = CallsInTrace(trace, system_call);
  std::filesystem::remove(trace);
  return calls;
}

// Runs the board once for each call of each of kSystemCalls, with `signal` sent as that call
// returns, and hands each run's directory to `check` once the signal has ended the run.
// Makes the directory the board alone again. Every run of SignalAtEveryPoint starts so, as the
// run that counted the calls did: what a killed run leaves (a work file, a bulletin) changes the
// calls of the next (a work file in the way is removed and made again), and the signals would
// fall on other calls than those counted, past the temporary files' creation.
void StartAfresh(const ScratchDir& scratch) {
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
    std::filesystem::remove_all(entry.path());
  }
  WriteBoard(scratch);
}

template <typename Check>
void SignalAtEveryPoint(int signal, const Check& check) {
  if (testing::StraceBinary().empty()) GTEST_SKIP() << "strace is not installed";
  ScratchDir scratch;
  for (const char* system_call : kSystemCalls) {
    StartAfresh(scratch);
    const int calls = CallsInARun(scratch, system_call);
    EXPECT_GT(calls, 0) << system_call;
    for (int k = 1; k <= calls; ++k) {
      SCOPED_TRACE(std::string(system_call) + " call " + std::to_string(k));
      const std::string injection = "inject=" + std::string(system_call) +
                                    ":signal=" + std::to_string(signal) +
                                    ":when=" + std::to_string(k);
      StartAfresh(scratch);
      RunKesdolTraced(scratch.path(), {"-e", "trace=" + std::string(system_call), "-e", injection,
                                       "-o", "/dev/null"});
      check(scratch);
    }
  }
}

TEST(KilledRunTest, AnInterruptAtAnyPointLeavesNoTemporaryFile) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    SignalAtEveryPoint(signal, [](const ScratchDir& scratch) {
      EXPECT_EQ(HiddenFiles(scratch.path()), std::vector<std::string>{});
    });
  }
}

// The outputs of a template and the JSON document, written after the bulletins, are replaced as
// they are: a signal at any point of their writing leaves no temporary file, and each output is
// its old bytes or its whole new ones.
TEST(KilledRunTest, AnInterruptWhileTheOutputsAreWrittenLeavesNoTemporaryFile) {
  if (testing::StraceBinary().empty()) GTEST_SKIP() << "strace is not installed";
  ScratchDir scratch;
  WriteBoard(scratch);
  testing::WriteBytes(scratch / "art.tpl", "{calls.1.name:<9}|{calls.14.value:>3}\r\n");
  const std::vector<std::string> arguments = {"--template", "art.tpl", "art.out", "--json",
                                              "top.json"};
  ASSERT_EQ(testing::RunBinary(testing::KesdolBinary(), arguments, scratch.path()).exit_status, 0);
  const std::string art = testing::ReadBytes(scratch / "art.out");
  const std::string json = testing::ReadBytes(scratch / "top.json");
  testing::WriteBytes(scratch / "art.out", "old art\r\n");
  testing::WriteBytes(scratch / "top.json", "{}\n");
  for (const char* system_call : kSystemCalls) {
    // Only the calls past those of a run without outputs, which the tests above signal.
    const int bulletins = CallsInARun(scratch, system_call);
    const int calls = CallsInARun(scratch, system_call, arguments);
    EXPECT_GT(calls, bulletins) << system_call;
    for (int k = bulletins + 1; k <= calls; ++k) {
      SCOPED_TRACE(std::string(system_call) + " call " + std::to_string(k));
      testing::WriteBytes(scratch / "art.out", "old art\r\n");
      testing::WriteBytes(scratch / "top.json", "{}\n");
      RunKesdolTraced(scratch.path(),
                      {"-e", "trace=" + std::string(system_call), "-e",
                       "inject=" + std::string(system_call) + ":signal=" + std::to_string(SIGTERM) +
                           ":when=" + std::to_string(k),
                       "-o", "/dev/null"},
                      arguments);
      EXPECT_EQ(HiddenFiles(scratch.path()), std::vector<std::string>{});
      const std::string art_now = testing::ReadBytes(scratch / "art.out");
      EXPECT_TRUE(art_now == art || art_now == "old art\r\n") << art_now;
      const std::string json_now = testing::ReadBytes(scratch / "top.json");
      EXPECT_TRUE(json_now == json || json_now == "{}\n") << json_now;
    }
  }
}

TEST(KilledRunTest, WhatAKillLeavesGoesWithTheNextSuccessfulRun) {
  int left = 0;
  SignalAtEveryPoint(SIGKILL, [&left](const ScratchDir& scratch) {
    if (!HiddenFiles(scratch.path()).empty()) ++left;
    const testing::ProcessResult result = RunKesdol(scratch.path());
    EXPECT_EQ(result.exit_status, 0) << result.errors;
    EXPECT_EQ(ListDirectory(scratch.path()), kBoardFiles);
  });
  // Kills after each bulletin's temporary file was made, and before it was renamed, left one.
  EXPECT_GT(left, 0);
}

// The same for temporary files left where nothing timed the kill: only kesdol's own go, never a
// file another program named after a bulletin, as rsync names its temporary files.
TEST(KilledRunTest, LeftoversBesideTheBulletinsAreRemovedAndNothingElse) {
  ScratchDir scratch;
  WriteBoard(scratch);
  for (const char* name : {".kesdol-Xy12Z9ab", ".topusers.bbs.Xy12Z9", ".topusers.ans.abcdef",
                           ".topusers.bbs.backup", ".topusers.bbs.201412", ".profile"}) {
    WriteBytes(scratch / name, "left");
  }
  const testing::ProcessResult result = RunKesdol(scratch.path());
  EXPECT_EQ(result.exit_status, 0) << result.errors;
  EXPECT_EQ(HiddenFiles(scratch.path()),
            (std::vector<std::string>{".profile", ".topusers.ans.abcdef", ".topusers.bbs.201412",
                                      ".topusers.bbs.Xy12Z9", ".topusers.bbs.backup"}));
}

}  // namespace
}  // namespace kesdol
