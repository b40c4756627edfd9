#include "view/bulletin.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/run_error.h"
#include "testing/scratch_dir.h"

namespace kesdol {
namespace {

using testing::ScratchDir;
using testing::WriteBytes;

const std::string kMono = " Board - Top Users Statistics!\r\n \r\n@PAUSE@\r\n";
const std::string kAnsi = "\x1b[40m\x1b[2J Board\r\n\x1b[1;37m@PAUSE@\r\n";

TEST(ParseBulletinTest, TellsTheKindFromTheFirstBytes) {
  const struct {
    std::string bytes;
    BulletinKind kind;
    std::string content;
  } cases[] = {
      {kMono, BulletinKind::kMono, kMono},
      {kAnsi, BulletinKind::kAnsi, kAnsi},
      // A file ends at its first 0x1A, as the board reads it.
      {kAnsi + "\x1a" + "after the end", BulletinKind::kAnsi, kAnsi},
      // ANSI art that clears the screen, or pauses, before its first sequence.
      {"@CLS@\x1b[1;33mArt\r\n@PAUSE@", BulletinKind::kAnsi, "@CLS@\x1b[1;33mArt\r\n@PAUSE@"},
      {"\r\n@PAUSE@@CLS@\n\x1b[2JArt", BulletinKind::kAnsi, "\r\n@PAUSE@@CLS@\n\x1b[2JArt"},
      {"@CLS@Text\x1b[31m", BulletinKind::kMono, "@CLS@Text\x1b[31m"},
      // An ESC further on, from a name, does not make a MONO bulletin an ANSI one.
      {" \x1b[31mBoard\r\n@PAUSE@\r\n", BulletinKind::kMono, " \x1b[31mBoard\r\n@PAUSE@\r\n"},
      // Any other file is shown to its end, as far as its first 0x1A.
      {"Plain text\nto the end", BulletinKind::kMono, "Plain text\nto the end"},
      {"\x1b[0;1;31mArt\r\n\x1a"
       "SAUCE00",
       BulletinKind::kAnsi, "\x1b[0;1;31mArt\r\n"},
      {"", BulletinKind::kMono, ""},
  };
  for (const auto& c : cases) {
    const Bulletin bulletin = ParseBulletin(c.bytes);
    EXPECT_EQ(bulletin.kind, c.kind) << c.bytes;
    EXPECT_EQ(bulletin.content, c.content);
  }
}

TEST(EndsWithPauseTest, FindsTheClosingPauseBeforeTheLastLineEnds) {
  const struct {
    std::string content;
    bool ends_with_pause;
  } cases[] = {
      {kMono, true},
      {kAnsi, true},
      {"a\r\n@PAUSE@", true},
      {"a\r\n@PAUSE@\n\r\n", true},
      {kMono.substr(0, kMono.size() - 4), false},  // cut short, as by a full disk
      {"@PAUSE@\r\n \r\n", false},
      {"\r\n", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(EndsWithPause(c.content), c.ends_with_pause) << c.content;
}

std::string ReadError(const std::string& path) {
  try {
    ReadBulletin(path);
  } catch (const RunError& error) {
    return error.what();
  }
  return "no error";
}

TEST(ReadBulletinTest, ReadsAWholeFile) {
  ScratchDir scratch;
  // Larger than one read, so that the pieces are put together.
  const std::string bulletin = std::string(100000, 'x') + kMono;
  WriteBytes("big.bbs", bulletin);
  EXPECT_EQ(ReadBulletin("big.bbs").content, bulletin);
}

TEST(ReadBulletinTest, ReadsPipeCodesInTheAnsiForm) {
  ScratchDir scratch;
  WriteBytes("top.txt", "|CL|14Top|CR|PA\x1a|XY");
  for (const DisplayCodes codes : {DisplayCodes::kAnsi, DisplayCodes::kPipe}) {
    const Bulletin bulletin = ReadBulletin("top.txt", codes);
    EXPECT_EQ(bulletin.kind,
              codes == DisplayCodes::kPipe ? BulletinKind::kAnsi : BulletinKind::kMono);
    EXPECT_EQ(bulletin.content,
              codes == DisplayCodes::kPipe ? "@CLS@\x1b[1;33mTop\r\n@PAUSE@" : "|CL|14Top|CR|PA");
  }
}

TEST(ReadBulletinTest, NamesTheFileThatCannotBeRead) {
  ScratchDir scratch;
  ::mkdir("folder", 0777);
  WriteBytes("huge.bbs", std::string(kMaxBulletinSize, ' ') + kMono);
  EXPECT_EQ(ReadError("missing.bbs"), "cannot open missing.bbs: No such file or directory");
  EXPECT_EQ(ReadError("folder"), "cannot read folder: Is a directory");
  EXPECT_EQ(ReadError("huge.bbs"), "huge.bbs is not shown: it is larger than 1024 KB");
  WriteBytes("unknown.txt", "|07Hello\r\n|UN");
  try {
    ReadBulletin("unknown.txt", DisplayCodes::kPipe);
    ADD_FAILURE() << "read a file with an unknown pipe code";
  } catch (const RunError& error) {
    EXPECT_TRUE(std::string(error.what()).starts_with("unknown.txt is not shown: line 2, column 1"))
        << error.what();
  }
}

}  // namespace
}  // namespace kesdol
