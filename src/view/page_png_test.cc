#include "view/page_png.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/run_error.h"
#include "testing/scratch_dir.h"

namespace kesdol {
namespace {

using testing::ListDirectory;
using testing::ReadBytes;
using testing::ScratchDir;

// libansilove's PC font is 8 pixels wide and 16 high: a whole 80 x 25 screen at the least.
constexpr std::uint32_t kPageWidth = 80 * 8;
constexpr std::uint32_t kRowHeight = 16;

// A big-endian number of the PNG header: the width at offset 16, the height at 20.
std::uint32_t HeaderNumber(const std::string& png, std::size_t offset) {
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < 4; ++i)
    number = number << 8 | static_cast<unsigned char>(png[offset + i]);
  return number;
}

void ExpectPage(const std::string& png, std::uint32_t rows = 25) {
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(HeaderNumber(png, 16), kPageWidth);
  EXPECT_EQ(HeaderNumber(png, 20), rows * kRowHeight);
}

const std::string kPage1 =
    "\x1b[2J\x1b[1C\x1b[0;1;33mBoard\r\n\x1b[3H\x1b[1;37;41m  TOTAL CALLS\r\n";
const std::string kPage2 = "\r\n\x1b[3H\x1b[1;37;41m  TOTAL UPLOADS\r\n";

std::string Lines(int first, int last) {
  std::string lines;
  for (int line = first; line <= last; ++line) lines += std::to_string(line) + "\r\n";
  return lines;
}

// Every row of the page, those scrolled off the top too: the 35-row MONO bulletin loses no head.
TEST(RenderPagePngTest, DrawsEveryRowOfThePageAndAWholeScreenAtTheLeast) {
  const struct {
    std::string page;
    std::uint32_t rows;
  } cases[] = {
      {kPage1, 25},
      {"\x1b[17H\xcd\xcd\xcd", 25},
      {std::string(100, '\xdb'), 25},  // a line longer than 80 columns goes on in the next row
      {Lines(1, 24) + "25", 25},
      // The line feed after row 25 scrolls row 1 off, and the cursor stands on a row 26.
      {Lines(1, 25), 26},
      {Lines(1, 40), 41},
      {std::string(30 * 80, 'x'), 30},
      {"", 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page.substr(0, 20));
    ExpectPage(RenderPagePng(c.page), c.rows);
  }
  EXPECT_NE(RenderPagePng(kPage1), RenderPagePng(kPage2));
  EXPECT_NE(RenderPagePng(Lines(1, 40)), RenderPagePng(Lines(2, 41)));
}

// A row of the canvas: the text, then blanks to the 80th column.
std::string Row(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

TEST(WholeCanvasTest, HoldsEveryCellOfThePageInItsColours) {
  const std::string plain = "\x1b[0;37;40m";
  std::string lines;
  for (int line = 1; line <= 26; ++line) lines += Row(std::to_string(line));
  const struct {
    std::string page;
    std::string bytes;
  } cases[] = {
      {"", plain + std::string(25 * 80, ' ')},
      {"\x1b[5;1;34;41mX", "\x1b[0;1;5;34;41mX" + plain + std::string(25 * 80 - 1, ' ')},
      // The rows scrolled off the top stay, and the cursor's row after the last line end too.
      {Lines(1, 26), plain + lines + Row("")},
      // Erasing on a background colours the blanks; a move after the scrolling lands on the screen.
      {Lines(1, 25) + "\x1b[44m\x1b[2K\x1b[1;3Hx",
       plain + Row("1") + "2 \x1b[0;37;44mx" + plain + std::string(77, ' ') +
           lines.substr(2 * 80, 23 * 80) + "\x1b[0;37;44m" + Row("")},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeCanvas(c.page), c.bytes) << c.page.substr(0, 20);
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
  // Page 2 begins on the screen that the clear-screen erased in page 1's last colours.
  EXPECT_EQ(ReadBytes("top-2.png"), RenderPagePng("\x1b[0;1;37;41m\x1b[2J" + kPage2 + "\r\n"));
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

TEST(WritePngPagesTest, APageTooTallForAPictureLeavesNoPicture) {
  ScratchDir scratch;
  // The line feed ending the last line brings the cursor to a row of its own.
  const std::vector<Bulletin> tallest = {{BulletinKind::kMono, Lines(1, kMaxPictureRows - 1)}};
  EXPECT_EQ(WrittenPaths("top", tallest), std::vector<std::string>{"top-1.png"});
  ExpectPage(ReadBytes("top-1.png"), kMaxPictureRows);
  const std::vector<Bulletin> taller = {kBulletins[0],
                                        {BulletinKind::kMono, Lines(1, kMaxPictureRows)}};
  try {
    WrittenPaths("tall", taller);
    ADD_FAILURE() << "drew a page of " << kMaxPictureRows + 1 << " rows";
  } catch (const RunError& error) {
    EXPECT_STREQ(error.what(),
                 "cannot draw tall-3.png: its page is 4096 rows long, and a picture holds 4095 "
                 "at most");
  }
  EXPECT_EQ(ListDirectory(scratch.path()), std::vector<std::string>{"top-1.png"});
}

}  // namespace
}  // namespace kesdol
