// kesdol installed the way a sysop installs it: `cmake --install` and the two Debian packages put
// the programs, their manual pages and the sample configuration where other tools keep theirs,
// the packages pass lintian, their programs are hardened, and the programs they install run the
// sample board exactly as the build's do.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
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

// Whether the programs are fortified: every build's are but the sanitizer builds'
// (cmake/Hardening.cmake), whose flags these tests are built with too.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kFortified = false;
#else
constexpr bool kFortified = true;
#endif

// Every file an installation puts below its prefix, the Debian package that carries it, and where
// it comes from: manual pages and changelogs are installed compressed, as Debian keeps them.
struct InstalledFile {
  std::string package;
  std::string path;
  std::string source;
  bool compressed = false;
};

std::vector<InstalledFile> InstalledFiles() {
  return {
      {"kesdol", "bin/kesdol", KesdolBinary()},
      {"kesdol-view", "bin/kesdol-view", KesdolViewBinary()},
      {"kesdol", "share/doc/kesdol/changelog.gz", kSourceDir + "/packaging/changelog", true},
      {"kesdol", "share/doc/kesdol/copyright", kSourceDir + "/packaging/copyright"},
      {"kesdol", "share/doc/kesdol/examples/kesdol.cfg", kSourceDir + "/docs/kesdol.cfg.example"},
      {"kesdol", "share/doc/kesdol/examples/kesdol.logrotate",
       kSourceDir + "/examples/kesdol.logrotate"},
      {"kesdol", "share/doc/kesdol/examples/aerie-art.tpl", kSourceDir + "/examples/aerie-art.tpl"},
      {"kesdol", "share/doc/kesdol/kesdol-top-tables.schema.json",
       kSourceDir + "/docs/kesdol-top-tables.schema.json"},
      {"kesdol", "share/doc/kesdol/examples/aerie-pipe.tpl",
       kSourceDir + "/examples/aerie-pipe.tpl"},
      {"kesdol", "share/doc/kesdol/examples/aerie-week.tpl",
       kSourceDir + "/examples/aerie-week.tpl"},
      {"kesdol-view", "share/doc/kesdol-view/changelog.gz", kSourceDir + "/packaging/changelog",
       true},
      {"kesdol-view", "share/doc/kesdol-view/copyright", kSourceDir + "/packaging/copyright"},
      {"kesdol-view", "share/man/man1/kesdol-view.1.gz", kSourceDir + "/docs/kesdol-view.1", true},
      {"kesdol", "share/man/man1/kesdol.1.gz", kSourceDir + "/docs/kesdol.1", true},
      {"kesdol", "share/man/man5/kesdol-templates.5.gz", kSourceDir + "/docs/kesdol-templates.5",
       true},
      {"kesdol", "share/man/man5/kesdol.cfg.5.gz", kSourceDir + "/docs/kesdol.cfg.5", true},
  };
}

std::string Show(const ProcessResult& result) {
  return "exit status " + std::to_string(result.exit_status) + "\n" + result.output + result.errors;
}

// The bytes of the installed file at `path`, uncompressed where it was installed compressed.
std::string InstalledBytes(const InstalledFile& file, const std::string& path) {
  if (!file.compressed) return ReadBytes(path);
  // gzip's header as gzip -9n writes it: deflate, no file name, no time stamp (so that every
  // build's bytes agree), the most compression.
  EXPECT_EQ(ReadBytes(path).substr(0, 9), std::string("\x1F\x8B\x08\0\0\0\0\0\x02", 9)) << path;
  const ProcessResult unpacked = RunBinary("/bin/gzip", {"-dc", path}, "/");
  EXPECT_EQ(unpacked.exit_status, 0) << Show(unpacked);
  return unpacked.output;
}

// A copy of the sample board in `directory`.
void CopySampleBoard(const std::string& directory) {
  for (const char* file : {"kesdol.cfg", "users.dat"}) {
    WriteBytes(directory + "/" + file, ReadBytes(kSourceDir + "/examples/" + file));
  }
}

TEST(InstallationTest, CmakeInstallPutsEveryFileInItsPlace) {
  ScratchDir prefix;
  const ProcessResult install =
      RunBinary(KESDOL_CMAKE, {"--install", kBuildDir, "--prefix", prefix.path()}, prefix.path());
  ASSERT_EQ(install.exit_status, 0) << Show(install);
  std::vector<std::string> expected_files;
  for (const InstalledFile& file : InstalledFiles()) {
    expected_files.push_back(file.path);
    EXPECT_EQ(InstalledBytes(file, prefix / file.path), ReadBytes(file.source)) << file.path;
  }
  std::sort(expected_files.begin(), expected_files.end());
  EXPECT_EQ(ListFilesBelow(prefix.path()), expected_files);
}

// The two packages the build's CPack configuration makes, "kesdol" and "kesdol-view", each
// unpacked by `dpkg -x` into a root of its own.
class DebianPackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ProcessResult pack = RunBinary(
        KESDOL_CPACK,
        {"-G", "DEB", "--config", kBuildDir + "/CPackConfig.cmake", "-B", work_ / "package"},
        work_.path());
    ASSERT_EQ(pack.exit_status, 0) << Show(pack);
    std::vector<std::string> names;
    for (const std::string& name : ListDirectory(work_ / "package")) {
      if (name.ends_with(".deb")) names.push_back(name);
    }
    ASSERT_EQ(names.size(), 2u) << "cpack made no two .deb files";
    for (const std::string& name : names) {
      const std::string package = name.substr(0, name.find('_'));
      ASSERT_EQ(name.substr(package.size()).find("_1.0_"), 0u) << name;
      packages_[package] = work_ / "package/" + name;
      const ProcessResult unpack =
          RunBinary("/usr/bin/dpkg", {"-x", packages_[package], Root(package)}, work_.path());
      ASSERT_EQ(unpack.exit_status, 0) << Show(unpack);
    }
    ASSERT_EQ(packages_.size(), 2u);
    ASSERT_TRUE(packages_.contains("kesdol") && packages_.contains("kesdol-view"));
  }

  std::string Root(const std::string& package) { return work_ / "root-" + package; }

  // The control field `name` of `package`, as dpkg-deb reads it.
  std::string Field(const std::string& package, const std::string& name) {
    const ProcessResult field =
        RunBinary("/usr/bin/dpkg-deb", {"--field", packages_[package], name}, work_.path());
    EXPECT_EQ(field.exit_status, 0) << Show(field);
    return field.output;
  }

  // The packages named in `package`'s Depends field, without their versions.
  std::set<std::string> Dependencies(const std::string& package) {
    std::set<std::string> names;
    std::istringstream depends(Field(package, "Depends"));
    for (std::string entry; std::getline(depends, entry, ',');) {
      std::istringstream words(entry);
      std::string name;
      words >> name;
      names.insert(name);
    }
    return names;
  }

  ScratchDir work_;
  std::map<std::string, std::string> packages_;  // each package's .deb by its name
};

TEST_F(DebianPackageTest, AreKesdolAndKesdolViewOneZeroWithTheirDependenciesComputed) {
  for (const auto& [package, summary] : std::map<std::string, std::string>{
           {"kesdol", "top-users bulletins for a bulletin-board system\n"},
           {"kesdol-view", "viewer of a bulletin board's code-page-437 and ANSI bulletins\n"}}) {
    SCOPED_TRACE(package);
    EXPECT_EQ(Field(package, "Package"), package + "\n");
    EXPECT_EQ(Field(package, "Version"), "1.0\n");
    EXPECT_EQ(Field(package, "Section"), "comm\n");
    EXPECT_TRUE(Field(package, "Maintainer").starts_with("Norvelgrath <"));
    EXPECT_TRUE(Field(package, "Description").starts_with(summary));
  }
  // Only dpkg-shlibdeps, reading the binaries, can name these: nothing lists them by hand. A
  // headless board machine gets kesdol with the C and C++ runtime alone (and, from a sanitizer
  // build, the sanitizers' runtimes); libansilove and its graphics libraries come only with
  // kesdol-view, which needs nothing else more.
  const std::set<std::string> runtime = {"libc6", "libgcc-s1", "libstdc++6"};
  const std::set<std::string> kesdol = Dependencies("kesdol");
  EXPECT_TRUE(std::includes(kesdol.begin(), kesdol.end(), runtime.begin(), runtime.end()));
  for (const std::string& name : kesdol) {
    EXPECT_TRUE(runtime.contains(name) || name.starts_with("libasan") ||
                name.starts_with("libubsan"))
        << name;
  }
  std::set<std::string> view = kesdol;
  view.insert("libansilove1");
  EXPECT_EQ(Dependencies("kesdol-view"), view);
}

TEST_F(DebianPackageTest, InstallUnderUsrTheFilesOfAnInstallation) {
  std::map<std::string, std::vector<std::string>> expected_files;
  for (const InstalledFile& file : InstalledFiles()) {
    expected_files[file.package].push_back("usr/" + file.path);
    // The binaries are stripped for the package; the texts are installed as they are.
    if (!file.path.starts_with("bin/")) {
      EXPECT_EQ(InstalledBytes(file, Root(file.package) + "/usr/" + file.path),
                ReadBytes(file.source))
          << file.path;
    }
  }
  for (auto& [package, files] : expected_files) {
    std::sort(files.begin(), files.end());
    EXPECT_EQ(ListFilesBelow(Root(package)), files) << package;
  }
}

// lintian, Debian's package checker, finds no error and no warning in either package, and of
// its information tags only these:
// - binary-has-unneeded-section: CPack's strip keeps the compiler's .comment note;
// - hardening-no-fortify-functions on kesdol alone, for the reason its hardening-check below
//   leaves fortify out (and on both in a sanitizer build, which is not fortified).
TEST_F(DebianPackageTest, LintianFindsNoErrorAndNoWarning) {
  ASSERT_STRNE(KESDOL_LINTIAN, "") << "lintian is not installed: bash .ci/install-packages package";
  const ProcessResult lintian =
      RunBinary(KESDOL_LINTIAN,
                {"--display-info", "--pedantic", packages_["kesdol"], packages_["kesdol-view"]},
                work_.path());
  EXPECT_EQ(lintian.exit_status, 0) << Show(lintian);
  const std::set<std::string> information = {"binary-has-unneeded-section"};
  std::istringstream tags(lintian.output);
  for (std::string line; std::getline(tags, line);) {
    // "I: kesdol: binary-has-unneeded-section .comment [usr/bin/kesdol]"
    std::istringstream words(line);
    std::string severity, package, tag;
    words >> severity >> package >> tag;
    EXPECT_TRUE(severity == "I:" &&
                (information.contains(tag) || ((package == "kesdol:" || !kFortified) &&
                                               tag == "hardening-no-fortify-functions")))
        << line;
  }
}

// Both packaged programs are built as Debian hardens a package (hardening=+all): a
// position-independent executable with a strong stack protector, fortified calls, read-only
// relocations bound at start-up, as hardening-check finds them in the stripped binaries, and the
// code marked for control-flow protection. hardening-check's own test of that last one reads the
// note that the linker writes only when every linked object has the marks, and the C runtime's
// start files of Debian 12 have none, so the mark is looked for at main instead. kesdol is
// fortified too, but leaves nothing for the check to find: where it hands a checked function a
// buffer of known size, the call is proven in bounds when compiled (readlinkat into a buffer of
// its own size, poll of one descriptor) and stays a plain call, and its other buffers' sizes are
// not known to the compiler; kesdol-view's fprintf shows the checked calls of the same flags.
TEST_F(DebianPackageTest, HardeningCheckFindsBothProgramsHardened) {
  ASSERT_STRNE(KESDOL_HARDENING_CHECK, "")
      << "hardening-check is not installed: bash .ci/install-packages package";
  for (const std::string package : {"kesdol", "kesdol-view"}) {
    const std::string program = Root(package) + "/usr/bin/" + package;
    const bool fortify_shows = kFortified && package == "kesdol-view";
    std::vector<std::string> arguments = {"--nocfprotection"};
    if (!fortify_shows) arguments.push_back("--nofortify");
    arguments.push_back(program);
    const ProcessResult check = RunBinary(KESDOL_HARDENING_CHECK, arguments, work_.path());
    EXPECT_EQ(check.exit_status, 0) << Show(check);
    for (const char* found : {"Position Independent Executable: yes", "Stack protected: yes",
                              "Read-only relocations: yes", "Immediate binding: yes"}) {
      EXPECT_NE(check.output.find(found), std::string::npos) << found << "\n" << Show(check);
    }
    if (fortify_shows) {
      EXPECT_NE(check.output.find("Fortify Source functions: yes"), std::string::npos)
          << Show(check);
    }
    // The packaged binary is stripped: main is found in the build's.
    const ProcessResult main =
        RunBinary("/usr/bin/objdump",
                  {"--disassemble=main", package == "kesdol" ? KesdolBinary() : KesdolViewBinary()},
                  work_.path());
    ASSERT_EQ(main.exit_status, 0) << Show(main);
    const std::size_t body = main.output.find("<main>:\n");
    ASSERT_NE(body, std::string::npos) << Show(main);
    const std::string first = main.output.substr(body, main.output.find('\n', body + 9) - body);
    EXPECT_NE(first.find("endbr64"), std::string::npos) << package << ": " << first;
  }
}

TEST_F(DebianPackageTest, InstalledProgramsRunTheSampleBoardAsTheBuildsDo) {
  ScratchDir installed_board;
  CopySampleBoard(installed_board.path());
  const ProcessResult installed_run =
      RunBinary(Root("kesdol") + "/usr/bin/kesdol", {}, installed_board.path());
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
      RunBinary(Root("kesdol-view") + "/usr/bin/kesdol-view", bulletins, installed_board.path());
  const ProcessResult built_view = RunBinary(KesdolViewBinary(), bulletins, built_board.path());
  ASSERT_EQ(installed_view.exit_status, 0) << Show(installed_view);
  EXPECT_EQ(installed_view.output, built_view.output);
}

}  // namespace
}  // namespace kesdol
