// A bulletin written to a serial port by kesdol.exe under Wine, the port's line held by XOFF (as a
// modem holds it): the run fails within the bound that kesdol(1) states, never hangs. The port is
// a pseudo-terminal whose output is stopped, mapped by Wine as a COM port of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "testing/configuration_file.h"
#include "testing/held_terminal.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/user_file_builder.h"
#include "testing/wine_process.h"

namespace kesdol::testing {
namespace {

class WindowsPortTest : public ::testing::Test {
 protected:
  void SetUp() override { SkipWithoutWindowsBinary(); }
};

TEST_F(WindowsPortTest, AHeldLineFailsTheRunWithinTheBound) {
  const HeldTerminal held;
  // A COM port of this test's own, past those the names of DOS reach (\\.\ names it).
  const std::string port = "COM" + std::to_string(100 + ::getpid() % 150);
  std::string device = port;
  for (char& letter : device) letter = static_cast<char>(std::tolower(letter));
  const std::filesystem::path mapping = WinePrefix() + "/dosdevices/" + device;
  std::filesystem::remove(mapping);
  std::filesystem::create_symlink(held.path(), mapping);

  ScratchDir scratch;
  UserFileBuilder().Add({.name = "ANN", .calls = 3}).WriteTo(scratch / "users.dat");
  ConfigurationFile configuration;
  configuration.mono_bulletin_path = "\\\\.\\" + port;
  configuration.WriteTo(scratch.path());
  const ProcessResult run = RunKesdolWindows(scratch.path());
  std::filesystem::remove(mapping);

  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors, "kesdol: cannot write \"\\\\.\\" + port +
                            "\", the MONO bulletin (line 7 of kesdol.cfg): the device took no byte "
                            "for 10 seconds\r\n");
}

}  // namespace
}  // namespace kesdol::testing
