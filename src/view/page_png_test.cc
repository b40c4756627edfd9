#include "view/page_png.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testing/scratch_dir.h"
#include "text/run_error.h"

namespace kesdol {
namespace {

using testing::ListDirectory;
using testing::ReadBytes;
using testing::ScratchDir;

// libansilove's PC font is 8 pixels wide and 16 high: a whole 80 x 25 screen.
constexpr std::uint32_t kPageWidth = 80 * 8;
constexpr std::uint32_t kPageHeight = 25 * 16;

// A big-endian number of the PNG header: the width at offset 16, the height at 20.
std::uint32_t HeaderNumber(const std::string& png, std::size_t offset) {
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < 4; ++i)
    number = number << 8 | static_cast<unsigned char>(png[offset + i]);
  return number;
}

void ExpectPage(const std::string& png) {
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(HeaderNumber(png, 16), kPageWidth);
  EXPECT_EQ(HeaderNumber(png, 20), kPageHeight);
}

const std::string kPage1 =
    "\x1b[2J\x1b[1C\x1b[0;1;33mBoard\r\n\x1b[3H\x1b[1;37;41m  TOTAL CALLS\r\n";
const std::string kPage2 = "\r\n\x1b[3H\x1b[1;37;41m  TOTAL UPLOADS\r\n";

std::string Lines(int first, int last) {
  std::string lines;
  for (int line = first; line <= last; ++line) lines += std::to_string(line) + "\r\n";
  return lines;
}

TEST(RenderPagePngTest, DrawsAWholeScreenWhateverThePageHolds) {
  const std::string pages[] = {
      kPage1,
      "\x1b[17H\xcd\xcd\xcd",
      std::string(100, '\xdb'),  // a line longer than 80 columns goes on in the next row
      Lines(1, 24) + "25",
      Lines(1, 25),
      Lines(1, 40),
      std::string(30 * 80, 'x'),
      "",
  };
  for (const std::string& page : pages) {
    SCOPED_TRACE(page.substr(0, 20));
    ExpectPage(RenderPagePng(page));
  }
  EXPECT_NE(RenderPagePng(kPage1), RenderPagePng(kPage2));
}

const std::string kCorner = "\x1b[0m\x1b[25;80H ";

TEST(WholeScreenTest, StartsAtTheLineOnTheTopRowOfTheScreenItEndsOn) {
  const struct {
    std::string page;
    std::string screen;
  } cases[] = {
      {kPage1, kPage1 + kCorner},
      {"", kCorner},
      {Lines(1, 24) + "25", Lines(1, 24) + "25" + kCorner},
      // The line feed after row 25 scrolls row 1 off.
      {Lines(1, 25), Lines(2, 25) + kCorner},
      {Lines(1, 40), Lines(17, 40) + kCorner},
      // The colours in force at the top line come along with it, the moves and erasing before it
      // do not; line 6 has been drawn over line 4, so line 7 is the top one.
      {"\x1b[1;37m" + Lines(1, 5) + "\x1b[41m\x1b[2A\x1b[K" + Lines(6, 30) + "\x1b[3Hx",
       "\x1b[1;37m\x1b[41m" + Lines(7, 30) + "\x1b[3Hx" + kCorner},
      // A row filled to its last column goes on in the next row without a line end.
      {std::string(26 * 80, 'x') + "y", std::string(24 * 80, 'x') + "y" + kCorner},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeScreen(c.page), c.screen) << c.page.substr(0, 20);
}

const std::vector<Bulletin> kBulletins = {
    {BulletinKind::kAnsi, kPage1 + "@PAUSE@@CLS@" + kPage2 + "@PAUSE@\r\n"},
    {BulletinKind::kMono, " Board\r\n@PAUSE@\r\n"},
};

// The paths that WritePngPages says it has written.
std::vector<std::string> WrittenPaths(const std::string& prefix,
                                      const std::vector<Bulletin>& bulletins) {
  std::vector<std::string> written;
  WritePngPages(prefix, bulletins, [&](const std::string& path) { written.push_back(path); });
  return written;
}

TEST(WritePngPagesTest, WritesEveryPageInOrder) {
  ScratchDir scratch;
  EXPECT_EQ(WrittenPaths("top", kBulletins),
            (std::vector<std::string>{"top-1.png", "top-2.png", "top-3.png"}));
  EXPECT_EQ(ListDirectory(scratch.path()),
            (std::vector<std::string>{"top-1.png", "top-2.png", "top-3.png"}));
  EXPECT_EQ(ReadBytes("top-1.png"), RenderPagePng(kPage1));
  ExpectPage(ReadBytes("top-1.png"));
  EXPECT_EQ(ReadBytes("top-2.png"), RenderPagePng(kPage2 + "\r\n"));
  EXPECT_EQ(ReadBytes("top-3.png"), RenderPagePng(" Board\r\n\r\n"));
}

TEST(WritePngPagesTest, WritesNothingWhenAnyPageCannotBeWritten) {
  ScratchDir scratch;
  EXPECT_THROW(WrittenPaths("missing/top", kBulletins), RunError);
  // The third page's path is taken by a folder: the first two are not written either.
  ::mkdir("top-3.png", 0777);
  try {
    WrittenPaths("top", kBulletins);
    ADD_FAILURE() << "wrote over a folder";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(), "cannot create top-3.png: Is a directory");
  }
  EXPECT_EQ(ListDirectory(scratch.path()), (std::vector<std::string>{"top-3.png"}));
}

}  // namespace
}  // namespace kesdol
