// The presets that build the tests hand them the kesdol.exe that the windows preset builds, so that
// the comparisons of its runs with kesdol's find it where that preset puts it; the benchmark
// measures kesdol as the packages ship it.
#include <gtest/gtest.h>

#include <string>

#include "testing/kesdol_process.h"

namespace kesdol {
namespace {

using testing::ProcessResult;
using testing::RunBinary;

const std::string kSourceDir = KESDOL_SOURCE_DIR;

// The value of `name` in what `cmake --preset preset -N` prints of the preset's variables: the
// cache variables and the environment it sets, its macros expanded ("" when it sets none).
std::string PresetValue(const std::string& preset, const std::string& name) {
  const ProcessResult shown = RunBinary(KESDOL_CMAKE, {"--preset", preset, "-N"}, kSourceDir);
  EXPECT_EQ(shown.exit_status, 0) << shown.errors;
  const std::string line = "\n  " + name + "=\"";
  const std::size_t at = shown.output.find(line);
  if (at == std::string::npos) return "";
  const std::size_t begin = at + line.size();
  return shown.output.substr(begin, shown.output.find("\"\n", begin) - begin);
}

TEST(PresetsTest, EveryBuildOfTheTestsComparesTheWindowsPresetsKesdolExe) {
  const std::string windows_build = PresetValue("windows", "KESDOL_WINDOWS_BUILD");
  EXPECT_EQ(windows_build, kSourceDir + "/build/windows");
  for (const char* preset : {"default", "release-tests", "asan"}) {
    EXPECT_EQ(PresetValue(preset, "KESDOL_WINDOWS_BINARY"), windows_build + "/kesdol.exe")
        << preset;
  }
}

// The packages are made from the release preset's build, and the benchmark's figures must be those
// of the program they ship: the bench preset is the release preset with the benchmark's programs
// added, which leaves kesdol's compiling and linking as they are.
TEST(PresetsTest, TheBenchPresetBuildsKesdolAsTheReleasePresetDoes) {
  const ProcessResult bench = RunBinary(KESDOL_CMAKE, {"--preset", "bench", "-N"}, kSourceDir);
  const ProcessResult release = RunBinary(KESDOL_CMAKE, {"--preset", "release", "-N"}, kSourceDir);
  ASSERT_EQ(bench.exit_status, 0) << bench.errors;
  ASSERT_EQ(release.exit_status, 0) << release.errors;
  std::string without_benchmark = bench.output;
  const std::string benchmark = "  KESDOL_BENCHMARK=\"ON\"\n";
  const std::size_t at = without_benchmark.find(benchmark);
  ASSERT_NE(at, std::string::npos) << bench.output;
  without_benchmark.erase(at, benchmark.size());
  EXPECT_EQ(without_benchmark, release.output);
}

}  // namespace
}  // namespace kesdol
