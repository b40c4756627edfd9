// The names Windows takes as files' and those it does not: forbidden characters, a trailing blank,
// and the devices of DOS under their every spelling.
#include "platform/windows_file_name.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/run_error.h"

namespace kesdol {
namespace {

TEST(WindowsNameErrorTest, TellsWhatWindowsTakesAsAFile) {
  const struct {
    const wchar_t* path;
    int error;
  } cases[] = {
      {L"TOPUSERS.BBS", 0},
      {L"C:\\BBS\\BULL\\TOP.BBS", 0},
      {L"..\\DATA/USERS.DAT", 0},
      {L"\\\\?\\C:\\BBS\\TOP.BBS", 0},
      {L"TOPUSERS.", 0},  // DOS's name without an extension
      {L"NUL", 0},
      {L"nul.bbs", 0},
      {L"BULL\\Nul.Ans", 0},
      {L"CONSOLE.BBS", 0},
      {L"COM10", 0},
      {L"AUXILIARY", 0},
      {L"COM1\\TOP.BBS", 0},  // a folder's name: only the last name opens a device
      {L"AUX", kAWindowsDeviceName},
      {L"AUX.ANS", kAWindowsDeviceName},
      {L"aux.bbs", kAWindowsDeviceName},
      {L"COM1", kAWindowsDeviceName},
      {L"COM1.TXT", kAWindowsDeviceName},
      {L"bull\\COM1.ANS", kAWindowsDeviceName},
      {L"C:\\BBS/lpt9", kAWindowsDeviceName},
      {L"Con", kAWindowsDeviceName},
      {L"PRN.", kAWindowsDeviceName},
      {L"PRN...", kAWindowsDeviceName},
      {L"LPT1 .BBS", kAWindowsDeviceName},
      {L"COM\u00b2.BBS", kAWindowsDeviceName},
      {L"CONOUT$", kAWindowsDeviceName},
      {L"\\\\.\\COM1", kAWindowsDeviceName},
      {L"TOP*.BBS", kNotAWindowsName},
      {L"TOP?.BBS", kNotAWindowsName},
      {L"A|B", kNotAWindowsName},
      {L"<TOP>", kNotAWindowsName},
      {L"TOP\".BBS", kNotAWindowsName},
      {L"BULL:TOP.BBS", kNotAWindowsName},
      {L"TOP\tUSERS.BBS", kNotAWindowsName},
      {L"TOP\x1b.BBS", kNotAWindowsName},
      {L"TOPUSERS.BBS ", kNotAWindowsName},
      {L"BULL \\TOPUSERS.BBS", kNotAWindowsName},
      {L"AUX ", kNotAWindowsName},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WindowsNameError(c.path), c.error) << std::wstring(c.path).size();
  }
}

}  // namespace
}  // namespace kesdol
