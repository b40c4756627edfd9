// The Windows archive as a sysop unzips it: the files a board machine needs, in one folder;
// kesdol.exe a 64-bit console program that needs no DLL beyond Windows' own; the sample
// configuration with the CR LF line ends that kesdol reads; documents for Windows, in CR LF lines,
// the manual pages linking each other; and the event batch file, run by cmd under Wine, running
// kesdol in the board's directory, acting on its exit status and logging in CR LF lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/wine_process.h"

namespace kesdol {
namespace {

using testing::DirectoryContents;
using testing::FileExists;
using testing::ListFilesBelow;
using testing::ProcessResult;
using testing::ReadBytes;
using testing::RunBinary;
using testing::RunKesdol;
using testing::RunUnderWine;
using testing::ScratchDir;
using testing::WindowsLines;
using testing::WindowsPath;
using testing::WriteBytes;

const std::string kSourceDir = KESDOL_SOURCE_DIR;
constexpr std::string_view kFolder = "kesdol-1.0-win64";
// The line of the batch file that a sysop edits, as it comes.
constexpr std::string_view kBoardSetting = "SET BOARD=C:\\BBS\r\n";
constexpr std::string_view kBeginLine = " kesdol begins\r\n";
constexpr std::string_view kFailureLine = " kesdol failed, for the reason on the line above\r\n";

// The archive that the windows preset's package step makes beside kesdol.exe.
std::string ArchivePath() {
  return (std::filesystem::path(testing::KesdolWindowsBinary()).parent_path() /
          (std::string(kFolder) + ".zip"))
      .string();
}

// Whether every line of `text` ends with CR LF.
bool AllLinesEndWithCrLf(const std::string& text) {
  if (text.empty() || !text.ends_with("\r\n")) return false;
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    if (at == 0 || text[at - 1] != '\r') return false;
  }
  return true;
}

// Unzips the archive into a scratch directory for each test, as a sysop unzips it.
class WindowsArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::SkipWithoutWindowsBinary();
    if (IsSkipped() || HasFatalFailure()) return;
    testing::SkipWithoutWindowsBuild(ArchivePath());
    if (IsSkipped() || HasFatalFailure()) return;
    const ProcessResult unzip =
        RunBinary(KESDOL_CMAKE, {"-E", "tar", "xf", ArchivePath()}, unpacked_.path());
    ASSERT_EQ(unzip.exit_status, 0) << unzip.errors;
  }

  // The path of a file of the archive's folder, unzipped.
  std::string Unpacked(std::string_view name) const {
    return unpacked_ / (std::string(kFolder) + "/" + std::string(name));
  }

  // The archive's batch file with BOARD set to `board`, as a sysop sets it.
  std::string EventBatchFile(const std::string& board) const {
    std::string batch = ReadBytes(Unpacked("kesdol-event.bat"));
    const std::size_t at = batch.find(kBoardSetting);
    EXPECT_NE(at, std::string::npos) << "no line " << kBoardSetting;
    if (at == std::string::npos) return batch;
    return batch.replace(at, kBoardSetting.size(), "SET BOARD=" + WindowsPath(board) + "\r\n");
  }

  // Sets BOARD in the archive's batch file and runs it with `cmd /c` in `directory`, as the
  // board's event scheduler does.
  ProcessResult RunEvent(const std::string& board, const std::string& directory) {
    WriteBytes(Unpacked("kesdol-event.bat"), EventBatchFile(board));
    return RunUnderWine({"cmd", "/c", WindowsPath(Unpacked("kesdol-event.bat"))}, directory);
  }

  ScratchDir unpacked_;
};

TEST_F(WindowsArchiveTest, HoldsWhatABoardMachineNeedsInOneFolder) {
  std::vector<std::string> expected;
  for (const char* name : {"LICENSE.txt", "README.txt", "examples/aerie-art.tpl",
                           "examples/aerie-pipe.tpl", "examples/aerie-week.tpl", "kesdol-event.bat",
                           "kesdol-templates.5.html", "kesdol-top-tables.schema.json",
                           "kesdol.1.html", "kesdol.cfg", "kesdol.cfg.5.html", "kesdol.exe"}) {
    expected.push_back(std::string(kFolder) + "/" + name);
  }
  EXPECT_EQ(ListFilesBelow(unpacked_.path()), expected);

  // The sample as the Linux package installs it, the batch file as the source tree holds it.
  for (const auto& [file, source] :
       {std::pair{"kesdol.cfg", "docs/kesdol.cfg.example"},
        {"kesdol-event.bat", "examples/kesdol-event.bat"},
        {"examples/aerie-art.tpl", "examples/aerie-art.tpl"},
        {"examples/aerie-pipe.tpl", "examples/aerie-pipe.tpl"},
        {"examples/aerie-week.tpl", "examples/aerie-week.tpl"},
        {"kesdol-top-tables.schema.json", "docs/kesdol-top-tables.schema.json"}}) {
    EXPECT_TRUE(ReadBytes(Unpacked(file)) == ReadBytes(kSourceDir + "/" + source))
        << file << " is not " << source;
  }
  // The documents as the source tree holds them, in the CR LF lines that Notepad shows as lines.
  for (const auto& [file, source] :
       {std::pair{"README.txt", "packaging/windows/README.txt"}, {"LICENSE.txt", "LICENSE"}}) {
    EXPECT_TRUE(ReadBytes(Unpacked(file)) == WindowsLines(ReadBytes(kSourceDir + "/" + source)))
        << file << " is not " << source << " in CR LF lines";
  }
  // kesdol refuses a kesdol.cfg with LF line ends, and cmd can miss the labels of a batch file
  // with LF line ends.
  for (const char* file : {"kesdol.cfg", "kesdol-event.bat", "README.txt", "LICENSE.txt"}) {
    EXPECT_TRUE(AllLinesEndWithCrLf(ReadBytes(Unpacked(file)))) << file;
  }
  // Each manual page whole, as a page of its own.
  for (const auto& [file, title] : {std::pair{"kesdol.1.html", "KESDOL(1)"},
                                    {"kesdol.cfg.5.html", "KESDOL.CFG(5)"},
                                    {"kesdol-templates.5.html", "KESDOL-TEMPLATES(5)"}}) {
    const std::string html = ReadBytes(Unpacked(file));
    EXPECT_TRUE(html.starts_with("<!DOCTYPE html>")) << file;
    EXPECT_NE(html.find(std::string("<title>") + title + "</title>"), std::string::npos) << file;
    EXPECT_NE(html.find("id=\"SEE_ALSO\""), std::string::npos) << file;
    EXPECT_TRUE(html.ends_with("</html>\n")) << file;
  }
}

// README.txt is a Windows sysop's: plain ASCII in lines that Notepad shows whole, naming every
// file of the archive and the steps of setting it up, and nothing of building it on Linux.
TEST_F(WindowsArchiveTest, ReadmeTellsAWindowsSysopWhatIsInTheArchiveAndWhereToPutIt) {
  const std::string readme = ReadBytes(Unpacked("README.txt"));
  std::istringstream lines(readme);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    EXPECT_LE(line.size(), 80u) << "line " << number << " is longer than 79 columns";
    EXPECT_TRUE(std::all_of(line.begin(), line.end(),
                            [](unsigned char c) { return c == '\r' || (c >= ' ' && c <= '~'); }))
        << "line " << number << " is not plain ASCII";
  }
  for (const std::string& name : ListFilesBelow(unpacked_.path())) {
    // A file in a folder as Windows writes its path.
    std::string file = name.substr(kFolder.size() + 1);
    std::replace(file.begin(), file.end(), '/', '\\');
    EXPECT_NE(readme.find("  " + file + " "), std::string::npos) << "README.txt lists no " << file;
  }
  for (const char* told : {"C:\\kesdol-1.0-win64", "SET BOARD=", "IF ERRORLEVEL 1",
                           "IF NOT ERRORLEVEL 0", "kesdol.log", "kesdol.exe --help"}) {
    EXPECT_NE(readme.find(told), std::string::npos) << "README.txt does not tell " << told;
  }
  for (const char* linux_only : {"apt-get", "cmake", "cron", "/usr", ".png", "```"}) {
    EXPECT_EQ(readme.find(linux_only), std::string::npos) << "README.txt speaks of " << linux_only;
  }
}

// The manual pages as a Windows sysop opens them in a browser: each links to the other where it
// names it, links to no page the archive lacks, and tells of the archive, not of cron or of the
// Debian package's paths.
TEST_F(WindowsArchiveTest, TheHtmlManualPagesLinkEachOtherAndTellOfWindows) {
  const std::set<std::string> pages = {"kesdol.1.html", "kesdol.cfg.5.html",
                                       "kesdol-templates.5.html"};
  for (const auto& [file, other] :
       {std::pair{"kesdol.1.html", "kesdol.cfg.5.html"}, {"kesdol.cfg.5.html", "kesdol.1.html"}}) {
    SCOPED_TRACE(file);
    const std::string html = ReadBytes(Unpacked(file));
    EXPECT_NE(html.find(std::string("href=\"") + other + "\""), std::string::npos);
    for (std::size_t at = html.find(".html\""); at != std::string::npos;
         at = html.find(".html\"", at + 1)) {
      const std::size_t start = html.rfind('"', at) + 1;
      EXPECT_TRUE(pages.contains(html.substr(start, at + 5 - start)))
          << "a link to " << html.substr(start, at + 5 - start);
    }
    for (const char* linux_only : {"cron", "/usr", "/var/"}) {
      EXPECT_EQ(html.find(linux_only), std::string::npos) << file << " speaks of " << linux_only;
    }
    // The sample, where the Linux page names the package's folder.
    EXPECT_NE(html.find("the archive's <i>kesdol.cfg</i>"), std::string::npos);
  }
  EXPECT_NE(ReadBytes(Unpacked("kesdol.1.html")).find("C:\\kesdol-1.0-win64\\kesdol.exe"),
            std::string::npos);
}

// kesdol.exe's own lines end with CR LF, as those of the programs beside it in a log do; its help
// names the manual pages of the archive instead of man.
TEST_F(WindowsArchiveTest, KesdolExeWritesCrLfLinesAndItsHelpNamesTheHtmlPages) {
  const ProcessResult help = RunUnderWine({Unpacked("kesdol.exe"), "--help"}, unpacked_.path());
  EXPECT_EQ(help.exit_status, 0) << help.errors;
  EXPECT_TRUE(AllLinesEndWithCrLf(help.output)) << help.output;
  EXPECT_NE(help.output.find("kesdol.1.html"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("kesdol.cfg.5.html"), std::string::npos) << help.output;
  EXPECT_EQ(help.output.find("man kesdol"), std::string::npos) << help.output;

  const ProcessResult version = RunUnderWine({Unpacked("kesdol.exe"), "-V"}, unpacked_.path());
  EXPECT_EQ(version.output, "kesdol 1.0\r\n");
  const ProcessResult unknown = RunUnderWine({Unpacked("kesdol.exe"), "-x"}, unpacked_.path());
  EXPECT_EQ(unknown.exit_status, 2);
  EXPECT_EQ(unknown.errors,
            "kesdol: unknown argument \"-x\"; kesdol --help tells how to use it\r\n");
}

// Linked statically, kesdol.exe runs on a Windows machine with nothing installed beside it: it
// imports from no DLL but those every Windows has, none of GCC's runtime.
TEST_F(WindowsArchiveTest, KesdolExeIsA64BitConsoleProgramThatNeedsOnlyWindowsOwnDlls) {
  const ProcessResult dump =
      RunBinary("/usr/bin/env", {"x86_64-w64-mingw32-objdump", "-p", Unpacked("kesdol.exe")},
                unpacked_.path());
  ASSERT_EQ(dump.exit_status, 0) << dump.errors;
  EXPECT_NE(dump.output.find("file format pei-x86-64"), std::string::npos);
  EXPECT_NE(dump.output.find("(PE32+)"), std::string::npos);
  EXPECT_NE(dump.output.find("(Windows CUI)"), std::string::npos);

  const std::set<std::string> windows_own = {"advapi32.dll", "kernel32.dll", "msvcrt.dll",
                                             "ntdll.dll", "user32.dll"};
  std::vector<std::string> imported;
  std::istringstream lines(dump.output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find("DLL Name: ");
    if (at != std::string::npos) imported.push_back(line.substr(at + 10));
  }
  ASSERT_FALSE(imported.empty()) << dump.output;
  for (std::string dll : imported) {
    std::transform(dll.begin(), dll.end(), dll.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_TRUE(windows_own.contains(dll)) << "kesdol.exe imports " << dll;
  }
}

// `size` bytes of a Portable Executable at `at`, read little-endian; 0 past its end.
std::uint32_t Read(const std::string& bytes, std::size_t at, int size) {
  if (at + size > bytes.size()) return 0;
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}
std::uint32_t Read32(const std::string& bytes, std::size_t at) { return Read(bytes, at, 4); }
std::uint16_t Read16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(Read(bytes, at, 2));
}

// The application manifest of the program `exe` as Windows finds it when it starts the program:
// resource 1 of type 24 (RT_MANIFEST) in its resource directory, in its first language; empty
// when there is none.
std::string ManifestOf(const std::string& exe) {
  const std::size_t header = Read32(exe, 0x3c);
  if (exe.compare(header, 4, std::string("PE\0\0", 4)) != 0) return "";
  const std::size_t sections = Read16(exe, header + 6);
  const std::size_t optional = header + 24;
  const std::uint32_t resources = Read32(exe, optional + 112 + 2 * 8);  // data directory 2
  // The file offset of a virtual address, through the section that holds it.
  const auto offset = [&](std::uint32_t address) -> std::size_t {
    for (std::size_t i = 0; i < sections; ++i) {
      const std::size_t section = optional + Read16(exe, header + 20) + i * 40;
      const std::uint32_t start = Read32(exe, section + 12);
      if (address >= start && address < start + Read32(exe, section + 16)) {
        return address - start + Read32(exe, section + 20);
      }
    }
    return exe.size();
  };
  const std::size_t base = offset(resources);
  // Each level a directory of entries by number: the type, the resource, its language.
  std::size_t directory = base;
  for (const std::uint32_t wanted : {24u, 1u, 0u}) {
    const std::size_t entries = Read16(exe, directory + 12) + Read16(exe, directory + 14);
    std::size_t found = 0;
    for (std::size_t i = 0; i < entries && found == 0; ++i) {
      const std::size_t entry = directory + 16 + i * 8;
      if (wanted == 0 || Read32(exe, entry) == wanted) found = Read32(exe, entry + 4);
    }
    if (found == 0) return "";
    directory = base + (found & 0x7fffffff);
  }
  const std::size_t data = offset(Read32(exe, directory));
  return exe.substr(std::min(data, exe.size()), Read32(exe, directory + 4));
}

// Its manifest tells Windows the versions kesdol.exe is made for, so that Windows 10 and 11 run
// it as theirs, that it takes paths longer than 260 characters, and that it asks for no rights
// beyond its user's.
TEST_F(WindowsArchiveTest, KesdolExeDeclaresItsWindowsVersionsAndLongPaths) {
  const std::string manifest = ManifestOf(ReadBytes(Unpacked("kesdol.exe")));
  EXPECT_EQ(manifest, ReadBytes(kSourceDir + "/src/kesdol.exe.manifest"));
  EXPECT_NE(manifest.find("<ws2:longPathAware>true</ws2:longPathAware>"), std::string::npos);
  for (const char* windows : {"{e2011457-1546-43c5-a5fe-008deee3d3f0}",     // Vista
                              "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",     // 7
                              "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",     // 8
                              "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",     // 8.1
                              "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {  // 10 and 11
    EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"") + windows + "\"/>"),
              std::string::npos)
        << windows;
  }
  EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\""), std::string::npos);
}

struct EventCase {
  std::string name;
  bool user_file = true;  // the board has its users.dat
  int exit_status = 0;
};

void PrintTo(const EventCase& event, std::ostream* out) { *out << event.name; }

class EventBatchFileTest : public WindowsArchiveTest,
                           public ::testing::WithParamInterface<EventCase> {};

// The batch file in the board's directory leaves what kesdol leaves there on Linux, and the log
// of the run: the final screen, the reason of a failure and, under it, the line saying that the
// run failed, every line of it ending with CR LF. The scheduler sees the exit status, and nothing
// lands in the directory it started the batch file in.
TEST_P(EventBatchFileTest, RunsKesdolInTheBoardsDirectoryAndEndsWithItsStatus) {
  const EventCase& event = GetParam();
  ScratchDir windows_board;
  ScratchDir linux_board;
  for (const ScratchDir* board : {&windows_board, &linux_board}) {
    WriteBytes(*board / "kesdol.cfg", ReadBytes(Unpacked("kesdol.cfg")));
    if (event.user_file) {
      WriteBytes(*board / "users.dat", ReadBytes(kSourceDir + "/examples/users.dat"));
    }
  }
  const ProcessResult linux_run = RunKesdol(linux_board.path());
  ASSERT_EQ(linux_run.exit_status, event.exit_status) << linux_run.errors;

  ScratchDir scheduler;
  const ProcessResult run = RunEvent(windows_board.path(), scheduler.path());
  EXPECT_EQ(run.exit_status, event.exit_status) << run.errors;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(ListFilesBelow(scheduler.path()), std::vector<std::string>{});

  std::map<std::string, std::string> left = DirectoryContents(windows_board.path());
  ASSERT_TRUE(left.contains("kesdol.log"));
  const std::string dated_log = left.extract("kesdol.log").mapped();
  EXPECT_EQ(left, DirectoryContents(linux_board.path()));
  EXPECT_TRUE(AllLinesEndWithCrLf(dated_log)) << dated_log;
  // Each run begins with a line of its date and time.
  const std::size_t first_end = dated_log.find("\r\n") + 2;
  ASSERT_TRUE(dated_log.substr(0, first_end).ends_with(kBeginLine)) << dated_log;
  EXPECT_GT(first_end, kBeginLine.size()) << "the date and time lead the line";
  const std::string log = dated_log.substr(first_end);
  const std::string screen_and_reason = WindowsLines(linux_run.output + linux_run.errors);
  if (event.exit_status == 0) {
    EXPECT_EQ(log, screen_and_reason);
    return;
  }
  ASSERT_TRUE(log.starts_with(screen_and_reason)) << log;
  ASSERT_TRUE(log.ends_with(kFailureLine)) << log;
  // The date and time lead the line.
  const std::string stamp = log.substr(screen_and_reason.size(),
                                       log.size() - screen_and_reason.size() - kFailureLine.size());
  EXPECT_FALSE(stamp.empty());
  EXPECT_EQ(stamp.find('\n'), std::string::npos) << stamp;
}

INSTANTIATE_TEST_SUITE_P(Boards, EventBatchFileTest,
                         ::testing::Values(EventCase{"GoodBoard", true, 0},
                                           EventCase{"BoardWithoutItsUserFile", false, 1}),
                         [](const ::testing::TestParamInfo<EventCase>& info) {
                           return info.param.name;
                         });

// A BOARD that names no directory fails before kesdol runs, so that no work file lands where the
// event happened to start.
TEST_F(WindowsArchiveTest, ABoardThatIsNoDirectoryFailsWithoutRunningKesdol) {
  ScratchDir scheduler;
  const std::string missing = scheduler / "missing";
  const ProcessResult run = RunEvent(missing, scheduler.path());
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_TRUE(run.errors.ends_with("kesdol-event: cannot change to the board's directory \"" +
                                   WindowsPath(missing) + "\"\r\n"))
      << run.errors;
  EXPECT_EQ(ListFilesBelow(scheduler.path()), std::vector<std::string>{});
}

// Called from the event's own batch file, it hands its status back in ERRORLEVEL and leaves the
// caller's directory and variables as they were.
TEST_F(WindowsArchiveTest, CalledFromTheEventsBatchFileItSetsErrorlevelAndKeepsTheCallersState) {
  ScratchDir board;
  WriteBytes(board / "kesdol.cfg", ReadBytes(Unpacked("kesdol.cfg")));  // no users.dat
  WriteBytes(Unpacked("kesdol-event.bat"), EventBatchFile(board.path()));
  ScratchDir scheduler;
  WriteBytes(scheduler / "nightly.bat",
             "@ECHO OFF\r\nCALL \"" + WindowsPath(Unpacked("kesdol-event.bat")) +
                 "\"\r\nIF ERRORLEVEL 1 ECHO failed\r\nECHO in %CD%, BOARD [%BOARD%]\r\n");
  const ProcessResult run =
      RunUnderWine({"cmd", "/c", WindowsPath(scheduler / "nightly.bat")}, scheduler.path());
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output, "failed\r\nin " + WindowsPath(scheduler.path()) + ", BOARD []\r\n");
  EXPECT_TRUE(ReadBytes(board / "kesdol.log").ends_with(kFailureLine));
}

}  // namespace
}  // namespace kesdol
