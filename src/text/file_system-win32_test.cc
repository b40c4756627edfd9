// The file system as Windows shows it: paths in the OEM code page, either slash, drive letters,
// and names compared without their case.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/scratch_dir.h"
#include "text/file_system.h"
#include "text/run_error.h"
#include "text/text_file.h"
#include "text/windows_api.h"

namespace kesdol {
namespace {

using testing::ReadBytes;
using testing::ScratchDir;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using testing::WriteBytes;

// The result keeps its separator, and whichever slash comes last ends it, so mixed spellings such
// as "..\DATA/TOP.BBS" split before the name.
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
  for (const auto& c : cases) EXPECT_EQ(DirectoryPart(c.path), c.directory) << c.path;
}

TEST(WidePathTest, EachByteIsACharacterOfTheOemCodePage) {
  // The bytes 0x90 and 0x82 are the capital and small e-acute in OEM code pages such as 437 and
  // 850. The test needs a system whose OEM code page agrees.
  EXPECT_EQ(WidePath("C:\\BBS\\\x90T\x82.DAT"), L"C:\\BBS\\\u00c9T\u00e9.DAT");
  EXPECT_EQ(OemPath(L"\u00c9T\u00e9"), "\x90T\x82");
}

TEST(FileSystemTest, PathsInTheOemCodePageFindTheirFiles) {
  ScratchDir scratch;
  std::filesystem::create_directory(std::filesystem::path(L"DONN\u00c9ES"));
  // The literal is split because a hex escape takes in each hex digit after it, and the E of "ES"
  // is one.
  OutputFile file = OpenWrite(
      "DONN\x90"
      "ES\\USERS.DAT");
  file.WriteText("x");
  file.CloseFile();
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(L"DONN\u00c9ES/USERS.DAT")));
  // Here the E is left out, so the path names a directory that was not made. No split is needed,
  // as S is not a hex digit.
  EXPECT_EQ(StatusAt("DONN\x90S\\USERS.DAT").kind, FileKind::kNone);
  // The ASCII letters change case while the byte 0x90 stays as it was. The size of 1 is the single
  // "x" written above.
  EXPECT_EQ(StatusAt("donn\x90"
                     "es/users.dat")
                .size,
            1u);
}

TEST(FileSystemTest, OneFileUnderAnySpellingHasOneIdentity) {
  ScratchDir scratch;
  std::filesystem::create_directory("DATA");
  WriteBytes("DATA/KSDCOUT.DAT", "x");
  const auto identity = IdentifyFile("DATA\\KSDCOUT.DAT");
  ASSERT_TRUE(identity.has_value());
  for (const char* spelling :
       {"data/ksdcout.dat", ".\\DATA\\.\\ksdcout.DAT", "DATA\\..\\DATA\\KsdCout.dat"}) {
    EXPECT_EQ(IdentifyFile(spelling), identity) << spelling;
  }
  // A directory can be identified too, and its identity differs from that of the file inside it.
  EXPECT_NE(IdentifyFile("DATA"), identity);
}

TEST(FileSystemTest, AWorkFileIsMadeFreshUnderAnyCaseOfItsName) {
  ScratchDir scratch;
  WriteBytes("ksdcall.dat", "old");
  OutputFile file = CreateWorkFile("KSDCALL.DAT");
  file.WriteLine("1");
  file.CloseFile();
  // The old text is gone, the line ends in CR LF, and the lower-case name reaches the new content.
  EXPECT_EQ(ReadBytes("ksdcall.dat"), "1\r\n");
}

TEST(ReplacementTest, AFileKeepsItsNameAndAReadOnlyFileIsRefused) {
  ScratchDir scratch;
  WriteBytes("top.bbs", "old");
  OutputFile file = OpenReplace("TOP.BBS");
  file.WriteText("new");
  file.CloseFile();
  EXPECT_EQ(ReadBytes("top.bbs"), "new");

  ASSERT_TRUE(::SetFileAttributesW(L"top.bbs", FILE_ATTRIBUTE_READONLY));
  // The refusal comes from OpenReplace itself, before there is a file to write to.
  EXPECT_THAT([] { OpenReplace("top.bbs"); },
              ThrowsMessage<RunError>(StrEq("cannot create top.bbs: Permission denied")));
  ::SetFileAttributesW(L"top.bbs", FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadBytes("top.bbs"), "new");
  // The list shows both that the lower-case name outlived a replacement asked for in capitals and
  // that neither attempt left a temporary file behind.
  EXPECT_EQ(testing::ListDirectory("."), std::vector<std::string>{"top.bbs"});
}

}  // namespace
}  // namespace kesdol
