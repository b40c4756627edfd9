#include "view/bulletin.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "testing/scratch_dir.h"
#include "text/run_error.h"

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
      // An ESC further on, from a name, does not make a MONO bulletin an ANSI one.
      {" \x1b[31mBoard\r\n@PAUSE@\r\n", BulletinKind::kMono, " \x1b[31mBoard\r\n@PAUSE@\r\n"},
  };
  for (const auto& c : cases) {
    const Bulletin bulletin = ParseBulletin("b", c.bytes);
    EXPECT_EQ(bulletin.kind, c.kind) << c.bytes;
    EXPECT_EQ(bulletin.content, c.content);
  }
}

TEST(ParseBulletinTest, RejectsWhatDoesNotEndWithTheClosingPause) {
  const std::string cases[] = {
      "",
      kMono.substr(0, kMono.size() - 1),  // cut short, as by a full disk
      kMono.substr(0, kMono.size() - 4),
      "@PAUSE@\r\n \r\n",
      std::string(256, '\xee'),  // a user file's record
      kMono.substr(0, 10) + "\x1a" + kMono.substr(10),
      "\x89PNG\r\n\x1a\n",
  };
  for (const std::string& bytes : cases) {
    try {
      ParseBulletin("topusers.bbs", bytes);
      ADD_FAILURE() << "accepted: " << bytes;
    } catch (const RunError& error) {
      EXPECT_STREQ(error.what(),
                   "topusers.bbs is not a bulletin: it does not end with the board's @PAUSE@ line");
    }
  }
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

TEST(ReadBulletinTest, NamesTheFileThatCannotBeRead) {
  ScratchDir scratch;
  ::mkdir("folder", 0777);
  WriteBytes("huge.bbs", std::string(kMaxBulletinSize, ' ') + kMono);
  EXPECT_EQ(ReadError("missing.bbs"), "cannot open missing.bbs: No such file or directory");
  EXPECT_EQ(ReadError("folder"), "cannot read folder: Is a directory");
  EXPECT_EQ(ReadError("huge.bbs"), "huge.bbs is not a bulletin: it is larger than 1024 KB");
}

}  // namespace
}  // namespace kesdol
