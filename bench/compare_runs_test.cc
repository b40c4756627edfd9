// bench/compare_runs.py as it is used: kesdol against itself is the same in every case, and a
// kesdol that differs in one thing is caught in the cases where it differs, with the thing named.
// The kesdol that differs is a script that runs kesdol and then does one thing more.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"

namespace kesdol {
namespace {

using testing::KesdolBinary;
using testing::ProcessResult;
using testing::RunBinary;
using testing::ScratchDir;
using testing::WriteBytes;

// Two boards and the three failing cases: five cases.
ProcessResult CompareRuns(const std::string& old_binary, const std::string& new_binary,
                          const std::string& directory) {
  return RunBinary(KESDOL_PYTHON3,
                   {KESDOL_SOURCE_DIR "/bench/compare_runs.py", old_binary, new_binary,
                    "--generator", KESDOL_BENCH_BOARD, "--sizes", "1", "100"},
                   directory);
}

TEST(CompareRunsTest, KesdolAgainstItselfIsTheSameInEveryCase) {
  ScratchDir scratch;
  const ProcessResult compared = CompareRuns(KesdolBinary(), KesdolBinary(), scratch.path());
  EXPECT_EQ(compared.exit_status, 0) << compared.errors;
  EXPECT_EQ(compared.output,
            "1 users: the same (exit status 0, 4 files)\n"
            "100 users: the same (exit status 0, 4 files)\n"
            "no user file: the same (exit status 1, 1 files)\n"
            "a user file of no record: the same (exit status 1, 2 files)\n"
            "a read-only folder, 100 users: the same (exit status 1, 2 files)\n"
            "all 5 cases the same\n");
  EXPECT_EQ(compared.errors, "");
}

TEST(CompareRunsTest, EachDifferenceIsFoundInTheCasesWhereItIs) {
  struct Case {
    const char* what;
    const char* after_kesdol;        // shell commands after the run, whose status is in $status
    std::vector<std::string> lines;  // lines the comparison prints, its last among them
  };
  const std::vector<Case> cases = {
      {"a byte more at a bulletin's end",
       "[ -f top_ansi.txt ] && printf x >>top_ansi.txt",
       {"1 users: different (exit status 0, 4 files)\n"
        "  file top_ansi.txt: 936 bytes old, 937 new, first different at byte 936: ",
        "2 of 5 cases different\n"}},
      {"a bulletin gone",
       "rm -f top_mono.txt",
       {"  file top_mono.txt: left by the old binary only\n",
        "  mode of top_mono.txt: left by the old binary only\n", "2 of 5 cases different\n"}},
      {"a file left behind",
       "[ -w . ] && : >ksdleft.dat",
       {"no user file: different (exit status 1, 1 files)\n"
        "  file ksdleft.dat: left by the new binary only\n"
        "  mode of ksdleft.dat: left by the new binary only\n",
        "4 of 5 cases different\n"}},
      {"a bulletin's mode",
       "[ -f top_mono.txt ] && chmod 600 top_mono.txt",
       {", new -rw-------\n", "2 of 5 cases different\n"}},
      {"the exit status of a complete run",
       "[ $status = 0 ] && exit 3",
       {"  exit status: old 0, new 3\n", "2 of 5 cases different\n"}},
      {"standard error after a failed run",
       "[ $status = 1 ] && echo more >&2",
       {"a user file of no record: different (exit status 1, 2 files)\n"
        "  standard error: 59 bytes old, 64 new, first different at byte 59: ",
        "3 of 5 cases different\n"}},
      {"standard output", "echo more", {"  standard output: ", "5 of 5 cases different\n"}},
  };
  ScratchDir scratch;
  // The folder, the script and the kesdol it runs must be open to nobody, whom the read-only
  // folder's case runs as: a copy, for the build may lie in a folder of root's alone.
  ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
  const std::string copy = scratch / "kesdol-copy";
  std::filesystem::copy_file(KesdolBinary(), copy);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string script = scratch / "kesdol";
    WriteBytes(script,
               "#!/bin/sh\n'" + copy + "'\nstatus=$?\n" + c.after_kesdol + "\nexit $status\n");
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    const ProcessResult compared = CompareRuns(KesdolBinary(), script, scratch.path());
    EXPECT_EQ(compared.exit_status, 1) << compared.errors;
    for (const std::string& line : c.lines) {
      EXPECT_NE(compared.output.find(line), std::string::npos) << line << "\n" << compared.output;
    }
    EXPECT_TRUE(compared.output.ends_with(c.lines.back())) << compared.output;
  }
}

}  // namespace
}  // namespace kesdol
