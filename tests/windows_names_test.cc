// Names that Windows takes for no file, met by kesdol.exe under Wine: a bulletin named as a DOS
// device (which Windows would send it to, a serial port that may hang the run) and a name with a
// character Windows forbids or a trailing blank are refused with a reason that says so, no file
// made and no device opened; NUL, under any spelling, still discards the bulletin.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/work_file_names.h"
#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/user_file_builder.h"
#include "testing/wine_process.h"

namespace kesdol::testing {
namespace {

constexpr const char* kDevice = "the name of a Windows device, not a valid Windows file name";
constexpr const char* kNotAName = "not a valid Windows file name";

class WindowsNamesTest : public ::testing::Test {
 protected:
  void SetUp() override { SkipWithoutWindowsBinary(); }
};

// The files below a board's directory (its folder "bull" among them) besides the work files a
// failed run leaves.
std::vector<std::string> FilesLeft(const ScratchDir& scratch) {
  std::vector<std::string> names = ListFilesBelow(scratch.path());
  for (const char* work_file : WorkFiles()) std::erase(names, work_file);
  return names;
}

TEST_F(WindowsNamesTest, ABulletinNamedAsNoFileIsRefused) {
  struct Case {
    std::string mono;  // line 7 of kesdol.cfg, quoted
    const char* reason;
    std::string shown = mono;  // as the reason quotes it, a control byte shown as "?"
  };
  const std::vector<Case> cases = {
      {"AUX", kDevice},
      {"AUX.ANS", kDevice},
      {"COM1", kDevice},
      {"COM1.TXT", kDevice},
      {"bull\\COM1.ANS", kDevice},
      {"aux.bbs", kDevice},
      {"Lpt1", kDevice},
      {"CON", kDevice},
      {"PRN.", kDevice},
      {"bull\\com9 .bbs", kDevice},
      {"TOP*.BBS", kNotAName},
      {"TOP?.BBS", kNotAName},
      {"TOP|USERS.BBS", kNotAName},
      {"<TOP>.BBS", kNotAName},
      {"TOP\x01.BBS", kNotAName, "TOP?.BBS"},
      {"topusers.bbs ", kNotAName},
      {"bull \\top.bbs", kNotAName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mono);
    ScratchDir scratch;
    std::filesystem::create_directory(scratch / "bull");
    UserFileBuilder().Add({.name = "ANN", .calls = 3}).WriteTo(scratch / "users.dat");
    ConfigurationFile configuration;
    configuration.mono_bulletin_path = "\"" + c.mono + "\"";
    configuration.WriteTo(scratch.path());
    const ProcessResult run = RunKesdolWindows(scratch.path());
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "kesdol: cannot create \"" + c.shown +
                              "\", the MONO bulletin (line 7 of kesdol.cfg): " + c.reason + "\r\n");
    EXPECT_EQ(FilesLeft(scratch), (std::vector<std::string>{"kesdol.cfg", "users.dat"}));
  }
}

TEST_F(WindowsNamesTest, AUserFileNamedAsNoFileIsRefused) {
  struct Case {
    const char* path;
    const char* reason;
  };
  for (const Case& c : {Case{"CON", kDevice}, Case{"COM2.DAT", kDevice},
                        Case{"USERS?.DAT", kNotAName}, Case{"USERS.DAT ", kNotAName}}) {
    SCOPED_TRACE(c.path);
    ScratchDir scratch;
    UserFileBuilder().Add({.name = "ANN", .calls = 3}).WriteTo(scratch / "users.dat");
    ConfigurationFile configuration;
    configuration.user_file_path = std::string("\"") + c.path + "\"";
    configuration.WriteTo(scratch.path());
    const ProcessResult run = RunKesdolWindows(scratch.path());
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, std::string("kesdol: cannot open \"") + c.path +
                              "\", the user file (line 6 of kesdol.cfg): " + c.reason + "\r\n");
  }
}

TEST_F(WindowsNamesTest, ABulletinNamedNulIsDiscarded) {
  for (const char* nul : {"NUL", "nul.bbs", "bull\\Nul.Ans", "NUL..."}) {
    SCOPED_TRACE(nul);
    ScratchDir scratch;
    std::filesystem::create_directory(scratch / "bull");
    UserFileBuilder().Add({.name = "ANN", .calls = 3}).WriteTo(scratch / "users.dat");
    ConfigurationFile configuration;
    configuration.mono_bulletin_path = nul;
    configuration.WriteTo(scratch.path());
    const ProcessResult run = RunKesdolWindows(scratch.path());
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(FilesLeft(scratch),
              (std::vector<std::string>{"kesdol.cfg", "topusers.ans", "users.dat"}));
  }
}

}  // namespace
}  // namespace kesdol::testing
