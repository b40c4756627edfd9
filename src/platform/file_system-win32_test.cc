// The file system as Windows shows it: paths in the OEM code page, either slash, drive letters,
// and names compared without their case.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/file_system.h"
#include "platform/windows_api.h"
#include "testing/scratch_dir.h"

namespace kesdol {
namespace {

using testing::ScratchDir;
using testing::WriteBytes;

TEST(DirectoryPartTest, EitherSlashOrADriveEndsTheDirectory) {
  const struct {
    const char* path;
    const char* directory;
  } cases[] = {
      {"TOPUSERS.BBS", ""},
      {"BULLETIN\\TOPUSERS.BBS", "BULLETIN\\"},
      {"..\\DATA/TOP.BBS", "..\\DATA/"},
      {"C:\\BBS\\TOP.BBS", "C:\\BBS\\"},
      {"C:TOP.BBS", "C:"},
  };
  // The separator stays in the result, so what follows it is the bare name: "..\DATA/TOP.BBS" is
  // cut after the last slash of either kind, and "C:TOP.BBS", having none, after its colon.
  for (const auto& c : cases) EXPECT_EQ(DirectoryPart(c.path), c.directory) << c.path;
}

TEST(WidePathTest, EachByteIsACharacterOfTheOemCodePage) {
  // Expects an OEM code page where 0x90 is É and 0x82 is é, as in 437 and 850. A hex escape runs
  // on through hex digits, so the character after each must not be one; T and the full stop end
  // them.
  EXPECT_EQ(WidePath("C:\\BBS\\\x90T\x82.DAT"), L"C:\\BBS\\\u00c9T\u00e9.DAT");
  EXPECT_EQ(OemPath(L"\u00c9T\u00e9"), "\x90T\x82");
}

TEST(FileSystemTest, OneFileUnderAnySpellingHasOneIdentity) {
  ScratchDir scratch;
  std::filesystem::create_directory("DATA");
  WriteBytes("DATA/KSDCOUT.DAT", "x");
  const SystemResult<FileIdentity> identity = IdentifyFile("DATA\\KSDCOUT.DAT");
  ASSERT_TRUE(identity);
  for (const char* spelling :
       {"data/ksdcout.dat", ".\\DATA\\.\\ksdcout.DAT", "DATA\\..\\DATA\\KsdCout.dat"}) {
    EXPECT_EQ(IdentifyFile(spelling).value, *identity) << spelling;
  }
  // An identity equal for everything would pass the loop above; the directory must differ.
  EXPECT_NE(IdentifyFile("DATA").value, *identity);
}

}  // namespace
}  // namespace kesdol
