// The files of text_file.h as Windows opens them: paths in the OEM code page, names compared
// without their case, and the names Windows refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/run_error.h"
#include "platform/windows_api.h"
#include "testing/scratch_dir.h"
#include "text/text_file.h"

namespace kesdol {
namespace {

using testing::ReadBytes;
using testing::ScratchDir;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using testing::WriteBytes;

// The folder is made through its wide name and then reached through OEM bytes, so the test passes
// only if byte 0x90 is converted to U+00C9 and not taken as another code page's character.
TEST(FileSystemTest, PathsInTheOemCodePageFindTheirFiles) {
  ScratchDir scratch;
  std::filesystem::create_directory(std::filesystem::path(L"DONN\u00c9ES"));
  // The literal is split because a hex escape takes every hex digit after it: unsplit, the E of
  // "ES" would be read as part of \x90.
  OutputFile file = OpenWrite(
      "DONN\x90"
      "ES\\USERS.DAT");
  file.WriteText("x");
  file.CloseFile();
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(L"DONN\u00c9ES/USERS.DAT")));
  // One letter short of the folder's name, so nothing is found. S is no hex digit, and the literal
  // needs no split.
  EXPECT_EQ(StatusAt("DONN\x90S\\USERS.DAT").kind, FileKind::kNone);
  // Lower case and a forward slash still lead to the same file, whose size is the single "x":
  // WriteText adds no line end.
  EXPECT_EQ(StatusAt("donn\x90"
                     "es/users.dat")
                .size,
            1u);
}

TEST(FileSystemTest, AWorkFileIsMadeFreshUnderAnyCaseOfItsName) {
  ScratchDir scratch;
  WriteBytes("ksdcall.dat", "old");
  // Making a new file fails on the old one despite the other case, so CreateWorkFile removes that
  // and makes the file again.
  OutputFile file = CreateWorkFile("KSDCALL.DAT");
  file.WriteLine("1");
  file.CloseFile();
  EXPECT_EQ(ReadBytes("ksdcall.dat"), "1\r\n");
}

TEST(ReplacementTest, AFileKeepsItsNameAndAReadOnlyFileIsRefused) {
  ScratchDir scratch;
  WriteBytes("top.bbs", "old");
  ClearedFolders folders;
  OutputFile file = OpenReplace("TOP.BBS", folders);
  file.WriteText("new");
  file.CloseFile();
  EXPECT_EQ(ReadBytes("top.bbs"), "new");

  ASSERT_TRUE(::SetFileAttributesW(L"top.bbs", FILE_ATTRIBUTE_READONLY));
  EXPECT_THAT(
      [] {
        // The lambda captures nothing, so it needs its own ClearedFolders. The refusal must come
        // from OpenReplace itself, as nothing is written or closed here.
        ClearedFolders folders;
        OpenReplace("top.bbs", folders);
      },
      ThrowsMessage<RunError>(StrEq("cannot create top.bbs: Permission denied")));
  ::SetFileAttributesW(L"top.bbs", FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadBytes("top.bbs"), "new");
  // The listing shows the name still in lower case after opening TOP.BBS, and no temporary file
  // left by either opening.
  EXPECT_EQ(testing::ListDirectory("."), std::vector<std::string>{"top.bbs"});
}

// Each opening of a file refuses such a name with its reason, and NUL still discards.
TEST(WindowsNameErrorTest, FilesAreNotOpenedUnderSuchNames) {
  testing::ScratchDir scratch;
  try {
    // The first argument is the path opened; the second only names the file in the error.
    OpenWrite("COM1.TXT", "\"COM1.TXT\", the MONO bulletin");
    ADD_FAILURE() << "COM1.TXT was opened";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(),
                 "cannot create \"COM1.TXT\", the MONO bulletin: the name of a Windows device, not "
                 "a valid Windows file name");
  }
  try {
    OpenRead("USERS?.DAT");
    ADD_FAILURE() << "USERS?.DAT was opened";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(), "cannot open USERS?.DAT: not a valid Windows file name");
  }
  try {
    ClearedFolders folders;
    // The blank at the end is what is refused, and it shows before the colon in the message.
    OpenReplace("TOP.BBS ", folders);
    ADD_FAILURE() << "\"TOP.BBS \" was opened";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(), "cannot create TOP.BBS : not a valid Windows file name");
  }
  ClearedFolders folders;
  // An extension does not stop nul from meaning the null device, so writing and closing succeed.
  OutputFile discarded = OpenReplace("nul.bbs", folders);
  discarded.WriteLine("gone");
  discarded.CloseFile();
  // An empty folder shows that neither the refused names nor nul.bbs left a file behind.
  EXPECT_EQ(testing::ListDirectory(scratch.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace kesdol
