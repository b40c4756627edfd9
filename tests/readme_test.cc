// The README tells the truth: its two commands at the top are the one CI runs and the one that
// runs the committed sample-board script, each names the packages it needs to an ordinary user
// instead of failing in apt-get, its Requirements name the packages that are installed, and its
// pictures of the sample board's output are what a run of kesdol on that board makes; and
// CONTRIBUTING.md shows the rooms there are and the format check CI makes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/local_date.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"

namespace kesdol {
namespace {

using testing::FileExists;
using testing::ProcessResult;
using testing::ReadBytes;
using testing::RunBinary;
using testing::RunKesdol;
using testing::ScratchDir;
using testing::WriteBytes;

const std::string kSourceDir = KESDOL_SOURCE_DIR;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The content of each fenced code block of a Markdown text, in order, each line ending with LF.
// With `marker`, only the blocks that directly follow a line `marker`.
std::vector<std::string> CodeBlocks(const std::string& markdown, const std::string& marker = "") {
  std::vector<std::string> blocks;
  bool inside = false;
  std::string* block = nullptr;  // the wanted block being read
  std::string previous;
  for (const std::string& line : Lines(markdown)) {
    if (line.starts_with("```")) {
      inside = !inside;
      block = inside && (marker.empty() || previous == marker) ? &blocks.emplace_back() : nullptr;
    } else if (block != nullptr) {
      *block += line + "\n";
    }
    previous = line;
  }
  return blocks;
}

std::string Readme() { return ReadBytes(kSourceDir + "/README.md"); }

// The README's two commands: the first code block, which runs the sample board for a sysop
// trying it, and the first of the section on building and testing, which runs every test. Each
// is one line (empty when the block is missing or longer).
std::string RunCommand() {
  const std::vector<std::string> blocks = CodeBlocks(Readme());
  const std::vector<std::string> lines =
      blocks.empty() ? std::vector<std::string>{} : Lines(blocks[0]);
  return lines.size() == 1 ? lines[0] : "";
}
std::string TestCommand() {
  const std::string readme = Readme();
  const std::size_t section = readme.find("\n## Building and testing\n");
  if (section == std::string::npos) return "";
  const std::vector<std::string> blocks = CodeBlocks(readme.substr(section));
  const std::vector<std::string> lines =
      blocks.empty() ? std::vector<std::string>{} : Lines(blocks[0]);
  return lines.size() == 1 ? lines[0] : "";
}

TEST(ReadmeTest, TestCommandIsTheOneCiRuns) {
  const std::vector<std::string> command = {TestCommand()};
  ASSERT_NE(command[0], "") << "no one-line command begins \"## Building and testing\"";
  const std::vector<std::string> ci = Lines(ReadBytes(kSourceDir + "/.ci/run"));
  EXPECT_NE(std::find(ci.begin(), ci.end(), command[0]), ci.end())
      << "\"" << command[0] << "\" is not a line of .ci/run";
}

TEST(ReadmeTest, RunCommandRunsTheCommittedSampleBoardScript) {
  const std::vector<std::string> command = {RunCommand()};
  ASSERT_NE(command[0], "") << "the README's first code block is not one command";
  ASSERT_TRUE(command[0].starts_with("bash ")) << command[0];
  const std::string script = kSourceDir + "/" + command[0].substr(5);
  ASSERT_TRUE(FileExists(script)) << command[0];
  // It is the sample board's script: it runs kesdol on the board's committed files.
  const std::string body = ReadBytes(script);
  EXPECT_NE(body.find("examples/kesdol.cfg examples/users.dat"), std::string::npos);
  EXPECT_NE(body.find("/kesdol\""), std::string::npos);
}

// CONTRIBUTING.md shows every room of src/ in its layout table, and its format check is the one
// CI runs.
TEST(ReadmeTest, ContributingShowsEveryRoomAndTheFormatCheckCiRuns) {
  const std::string contributing = ReadBytes(kSourceDir + "/CONTRIBUTING.md");
  for (const auto& room : std::filesystem::directory_iterator(kSourceDir + "/src")) {
    if (!room.is_directory()) continue;
    const std::string row = "| `src/" + room.path().filename().string() + "/` | ";
    EXPECT_NE(contributing.find("\n" + row), std::string::npos) << row;
  }
  const std::vector<std::string> ci = Lines(ReadBytes(kSourceDir + "/.ci/run"));
  std::vector<std::string> checks;
  for (const std::string& block : CodeBlocks(contributing)) {
    if (block.find("clang-format") != std::string::npos) checks.push_back(block);
  }
  ASSERT_EQ(checks.size(), 1u);
  const std::vector<std::string> check = Lines(checks[0]);
  ASSERT_EQ(check.size(), 1u);
  EXPECT_NE(std::find(ci.begin(), ci.end(), check[0]), ci.end())
      << "\"" << check[0] << "\" is not a line of .ci/run";
}

// The Debian packages of each purpose, as .ci/packages lists them ("build: cmake g++").
std::map<std::string, std::vector<std::string>> Purposes() {
  std::map<std::string, std::vector<std::string>> purposes;
  for (const std::string& line : Lines(ReadBytes(kSourceDir + "/.ci/packages"))) {
    if (line.empty() || line.starts_with("#")) continue;
    std::istringstream words(line.substr(line.find(':') + 1));
    for (std::string word; words >> word;) purposes[line.substr(0, line.find(':'))].push_back(word);
  }
  return purposes;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

TEST(ReadmeTest, RequirementsNameThePackagesOfEachPurpose) {
  const std::map<std::string, std::vector<std::string>> purposes = Purposes();
  ASSERT_EQ(purposes.size(), 9u);
  std::vector<std::string> rows;
  for (const std::string& line : Lines(Readme())) {
    if (line.starts_with("| ") && line.find(" | `") != std::string::npos) rows.push_back(line);
  }
  for (const auto& [purpose, packages] : purposes) {
    const std::string row = "| " + purpose + " | `" + Joined(packages) + "` | ";
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [&](const std::string& line) { return line.starts_with(row); }),
              1)
        << row;
  }
}

// A fresh machine where none of the packages is installed, seen through stand-ins on the PATH
// for dpkg-query (every package missing, as on a fresh machine), id (the user) and apt-get (which
// notes its arguments in apt-get.log).
class FreshMachine {
 public:
  explicit FreshMachine(int uid, const std::string& installed = "") {
    Stub("dpkg-query", "for p; do [ \"$p\" = \"" + installed +
                           "\" ] && { printf 'install ok installed'; exit 0; }; done; exit 1");
    Stub("id", "echo " + std::to_string(uid));
    Stub("apt-get", "echo \"$*\" >>" + bin_.path() + "/apt-get.log");
  }

  // Runs `bash script arguments...` (a path from the source tree's top) on this machine.
  ProcessResult Run(const std::string& script, const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> command = {"PATH=" + bin_.path() + ":/usr/bin:/bin", "bash",
                                        kSourceDir + "/" + script};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunBinary("/usr/bin/env", command, bin_.path());
  }

  std::string AptGetCalls() const {
    return FileExists(bin_ / "apt-get.log") ? ReadBytes(bin_ / "apt-get.log") : "";
  }

 private:
  void Stub(const std::string& name, const std::string& body) {
    WriteBytes(bin_ / name, "#!/bin/sh\n" + body + "\n");
    ASSERT_EQ(::chmod((bin_ / name).c_str(), 0755), 0);
  }

  ScratchDir bin_;
};

// Run by anyone but root with packages missing, each README command names them with the
// command that installs them and stops before apt-get could fail on its lock, and before
// building anything.
TEST(ReadmeTest, CommandsRunByAnOrdinaryUserNameThePackagesToInstall) {
  const std::map<std::string, std::vector<std::string>> purposes = Purposes();
  for (const auto& [command, needed] : std::map<std::string, std::vector<std::string>>{
           {TestCommand(), {"build", "viewer", "tests", "package", "browser", "windows"}},
           {RunCommand(), {"build", "viewer"}}}) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(command.starts_with("bash "));
    std::vector<std::string> packages;
    for (const std::string& purpose : needed) {
      packages.insert(packages.end(), purposes.at(purpose).begin(), purposes.at(purpose).end());
    }
    std::sort(packages.begin(), packages.end());
    packages.erase(std::unique(packages.begin(), packages.end()), packages.end());

    FreshMachine machine(65534);
    const ProcessResult run = machine.Run(command.substr(5));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "missing Debian packages: " + Joined(packages) +
                              "\ninstall them as root, then run this again:\n  apt-get install " +
                              Joined(packages) + "\n");
    EXPECT_EQ(machine.AptGetCalls(), "");
  }
}

// As root, only the packages missing are installed, the purposes' and those named alike; with
// none missing, apt-get is not run at all.
TEST(ReadmeTest, InstallPackagesAsRootInstallsOnlyWhatIsMissing) {
  FreshMachine machine(0, "cmake");
  const ProcessResult some = machine.Run(".ci/install-packages", {"build", "file"});
  EXPECT_EQ(some.exit_status, 0) << some.errors;
  EXPECT_EQ(some.output, "installing: file g++ nlohmann-json3-dev\n");
  EXPECT_EQ(machine.AptGetCalls(), "update -qq\ninstall -y -qq file g++ nlohmann-json3-dev\n");

  FreshMachine complete(0, "cmake");
  const ProcessResult none = complete.Run(".ci/install-packages", {"cmake"});
  EXPECT_EQ(none.exit_status, 0) << none.errors;
  EXPECT_EQ(none.output, "");
  EXPECT_EQ(complete.AptGetCalls(), "");
}

// Each picture is regenerated by running kesdol on a copy of examples/: the MONO bulletin as
// `iconv -f CP437 topusers.bbs | tr -d '\r'` prints it, the console as kesdol prints it.
TEST(ReadmeTest, PicturesAreWhatARunOnTheSampleBoardMakes) {
  ScratchDir board;
  for (const char* file : {"kesdol.cfg", "users.dat"}) {
    WriteBytes(board / file, ReadBytes(kSourceDir + "/examples/" + file));
  }
  const ProcessResult run = RunKesdol(board.path());
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  std::string mono = Utf8FromCp437(ReadBytes(board / "topusers.bbs"));
  std::erase(mono, '\r');

  const std::vector<std::string> mono_pictures =
      CodeBlocks(Readme(), "<!-- the MONO bulletin of the sample board -->");
  ASSERT_EQ(mono_pictures.size(), 1u);
  EXPECT_EQ(mono_pictures[0], mono);
  const std::vector<std::string> console_pictures = CodeBlocks(
      Readme(), "<!-- the console's final screen of the sample board's run, off a terminal -->");
  ASSERT_EQ(console_pictures.size(), 1u);
  EXPECT_EQ(console_pictures[0], run.output);
}

// The example template's output shown in the README is what a run of kesdol with it makes on the
// sample board, page 1 as kesdol-view writes it, but for the date of the run.
TEST(ReadmeTest, TheTemplatesTextIsWhatARunOnTheSampleBoardMakes) {
  ScratchDir board;
  for (const char* file : {"kesdol.cfg", "users.dat", "aerie-art.tpl"}) {
    WriteBytes(board / file, ReadBytes(kSourceDir + "/examples/" + file));
  }
  const ProcessResult run = RunBinary(testing::KesdolBinary(),
                                      {"--template", "aerie-art.tpl", "topart.ans"}, board.path());
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  const ProcessResult view = RunBinary(testing::KesdolViewBinary(), {"topart.ans"}, board.path());
  ASSERT_EQ(view.exit_status, 0) << view.errors;
  const std::string first_page = view.output.substr(0, view.output.find('\f'));

  const std::vector<std::string> texts = CodeBlocks(
      Readme(),
      "<!-- the ANSI art template's output on the sample board, page 1, as kesdol-view writes it "
      "-->");
  ASSERT_EQ(texts.size(), 1u);
  std::string shown = texts[0];
  const std::size_t date = shown.find("2027-01-01");
  ASSERT_NE(date, std::string::npos);
  shown.replace(date, 10, DateText(LocalDate()));
  EXPECT_EQ(shown, first_page);
}

}  // namespace
}  // namespace kesdol
