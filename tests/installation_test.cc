// kesdol installed the way a sysop installs it: `cmake --install` and the Debian package put the
// programs, their manual pages and the sample configuration where other tools keep theirs, and
// the programs the package installs run the sample board exactly as the build's do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"

namespace kesdol {
namespace {

using testing::KesdolBinary;
using testing::KesdolViewBinary;
using testing::ListDirectory;
using testing::ListFilesBelow;
using testing::ProcessResult;
using testing::ReadBytes;
using testing::RunBinary;
using testing::RunKesdol;
using testing::ScratchDir;
using testing::WriteBytes;

const std::string kSourceDir = KESDOL_SOURCE_DIR;
const std::string kBuildDir = KESDOL_BUILD_DIR;

// Every file an installation puts below its prefix, and where it comes from.
struct InstalledFile {
  std::string path;
  std::string source;
};

std::vector<InstalledFile> InstalledFiles() {
  return {
      {"bin/kesdol", KesdolBinary()},
      {"bin/kesdol-view", KesdolViewBinary()},
      {"share/doc/kesdol/examples/kesdol.cfg", kSourceDir + "/docs/kesdol.cfg.example"},
      {"share/man/man1/kesdol-view.1", kSourceDir + "/docs/kesdol-view.1"},
      {"share/man/man1/kesdol.1", kSourceDir + "/docs/kesdol.1"},
  };
}

// A copy of the sample board in `directory`.
void CopySampleBoard(const std::string& directory) {
  for (const char* file : {"kesdol.cfg", "users.dat"}) {
    WriteBytes(directory + "/" + file, ReadBytes(kSourceDir + "/examples/" + file));
  }
}

std::string Show(const ProcessResult& result) {
  return "exit status " + std::to_string(result.exit_status) + "\n" + result.output + result.errors;
}

TEST(InstallationTest, CmakeInstallPutsEveryFileInItsPlace) {
  ScratchDir prefix;
  const ProcessResult install =
      RunBinary(KESDOL_CMAKE, {"--install", kBuildDir, "--prefix", prefix.path()}, prefix.path());
  ASSERT_EQ(install.exit_status, 0) << Show(install);
  std::vector<std::string> expected_files;
  for (const InstalledFile& file : InstalledFiles()) {
    expected_files.push_back(file.path);
    EXPECT_EQ(ReadBytes(prefix / file.path), ReadBytes(file.source)) << file.path;
  }
  EXPECT_EQ(ListFilesBelow(prefix.path()), expected_files);
}

// The package the build's CPack configuration makes, and what `dpkg -x` unpacks from it.
class DebianPackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ProcessResult pack = RunBinary(
        KESDOL_CPACK,
        {"-G", "DEB", "--config", kBuildDir + "/CPackConfig.cmake", "-B", work_ / "package"},
        work_.path());
    ASSERT_EQ(pack.exit_status, 0) << Show(pack);
    for (const std::string& name : ListDirectory(work_ / "package")) {
      if (name.ends_with(".deb")) packages_.push_back(name);
    }
    ASSERT_EQ(packages_.size(), 1u) << "cpack made no single .deb";
    package_ = work_ / "package/" + packages_[0];
    const ProcessResult unpack = RunBinary("/usr/bin/dpkg", {"-x", package_, root_}, work_.path());
    ASSERT_EQ(unpack.exit_status, 0) << Show(unpack);
  }

  // The package's control field `name`, as dpkg-deb reads it.
  std::string Field(const std::string& name) {
    const ProcessResult field =
        RunBinary("/usr/bin/dpkg-deb", {"--field", package_, name}, work_.path());
    EXPECT_EQ(field.exit_status, 0) << Show(field);
    return field.output;
  }

  ScratchDir work_;
  const std::string root_ = work_ / "root";
  std::vector<std::string> packages_;
  std::string package_;
};

TEST_F(DebianPackageTest, IsKesdolOneZeroWithItsDependenciesComputed) {
  EXPECT_TRUE(packages_[0].starts_with("kesdol_1.0_")) << packages_[0];
  EXPECT_EQ(Field("Package"), "kesdol\n");
  EXPECT_EQ(Field("Version"), "1.0\n");
  EXPECT_EQ(Field("Section"), "comm\n");
  EXPECT_TRUE(Field("Maintainer").starts_with("Norvelgrath <"));
  EXPECT_TRUE(
      Field("Description").starts_with("top-users bulletins for a bulletin-board system\n"));
  // Only dpkg-shlibdeps, reading the binaries, can name these: nothing lists them by hand.
  const std::string depends = Field("Depends");
  for (const char* library : {"libc6 ", "libstdc++6 ", "libansilove"}) {
    EXPECT_NE(depends.find(library), std::string::npos) << library << " missing from " << depends;
  }
}

TEST_F(DebianPackageTest, InstallsUnderUsrTheFilesOfAnInstallation) {
  std::vector<std::string> expected_files;
  for (const InstalledFile& file : InstalledFiles()) {
    expected_files.push_back("usr/" + file.path);
    // The binaries are stripped for the package; the texts are installed as they are.
    if (!file.path.starts_with("bin/")) {
      EXPECT_EQ(ReadBytes(root_ + "/usr/" + file.path), ReadBytes(file.source)) << file.path;
    }
  }
  EXPECT_EQ(ListFilesBelow(root_), expected_files);
}

TEST_F(DebianPackageTest, InstalledProgramsRunTheSampleBoardAsTheBuildsDo) {
  ScratchDir installed_board;
  CopySampleBoard(installed_board.path());
  const ProcessResult installed_run =
      RunBinary(root_ + "/usr/bin/kesdol", {}, installed_board.path());
  ScratchDir built_board;
  CopySampleBoard(built_board.path());
  const ProcessResult built_run = RunKesdol(built_board.path());

  ASSERT_EQ(installed_run.exit_status, 0) << Show(installed_run);
  EXPECT_EQ(installed_run.output, built_run.output);
  EXPECT_EQ(installed_run.errors, "");
  EXPECT_EQ(ListDirectory(installed_board.path()), ListDirectory(built_board.path()));
  for (const char* bulletin : {"topusers.bbs", "topusers.ans"}) {
    EXPECT_EQ(ReadBytes(installed_board / bulletin), ReadBytes(built_board / bulletin)) << bulletin;
  }

  const std::vector<std::string> bulletins = {"topusers.bbs", "topusers.ans"};
  const ProcessResult installed_view =
      RunBinary(root_ + "/usr/bin/kesdol-view", bulletins, installed_board.path());
  const ProcessResult built_view = RunBinary(KesdolViewBinary(), bulletins, built_board.path());
  ASSERT_EQ(installed_view.exit_status, 0) << Show(installed_view);
  EXPECT_EQ(installed_view.output, built_view.output);
}

}  // namespace
}  // namespace kesdol
