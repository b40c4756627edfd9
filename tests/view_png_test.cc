// kesdol-view --png: every page of the sample board's bulletins drawn as a PNG picture in the PC
// font, a whole 80 x 25 screen or all the rows of a taller page, as the web page shows them,
// numbered on from the prefix in the order of the pages; a signal that ends it leaves no temporary
// file beside them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "testing/html_text.h"
#include "testing/kesdol_process.h"
#include "testing/pc_colours.h"
#include "testing/png_image.h"
#include "testing/sample_bulletins.h"
#include "testing/scratch_dir.h"
#include "testing/traced_run.h"
#include "view/bulletin.h"
#include "view/bulletin_pages.h"
#include "view/page_canvas.h"

namespace kesdol {
namespace {

using testing::Image;
using testing::KesdolViewBinary;
using testing::ListDirectory;
using testing::ProcessResult;
using testing::ReadBytes;
using testing::RunBinary;
using testing::ScratchDir;
using testing::WriteSampleBulletins;

// libansilove draws 80 columns of its 8-pixel-wide PC font and 25 rows of 16 pixels.
constexpr std::uint32_t kPageWidth = 640;
constexpr std::uint32_t kRowHeight = 16;
constexpr std::uint32_t kPageHeight = 25 * kRowHeight;

// A big-endian number of the PNG header: the width at offset 16, the height at 20.
std::uint32_t HeaderNumber(const std::string& png, std::size_t offset) {
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    number = number << 8 | static_cast<unsigned char>(png.at(offset + i));
  }
  return number;
}

TEST(ViewPngTest, DrawsEveryPageOfTheBulletins) {
  ScratchDir scratch;
  WriteSampleBulletins(scratch.path());
  const std::vector<std::string> board = ListDirectory(scratch.path());
  const ProcessResult result = RunBinary(
      KesdolViewBinary(),
      {"--png", "top", testing::kSampleAnsiBulletin, testing::kSampleMonoBulletin}, scratch.path());
  EXPECT_EQ(result.exit_status, 0) << result.errors;
  EXPECT_EQ(result.output, "top-1.png\ntop-2.png\ntop-3.png\n");
  std::vector<std::string> expected = board;
  expected.insert(expected.end(), {"top-1.png", "top-2.png", "top-3.png"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ListDirectory(scratch.path()), expected);

  const std::string pages[] = {ReadBytes("top-1.png"), ReadBytes("top-2.png"),
                               ReadBytes("top-3.png")};
  // The ANSI bulletin's pages whole screens; the MONO bulletin's page all of its rows, those
  // that scroll off the top of a caller's screen too, and the row its last line end leaves.
  const std::uint32_t heights[] = {kPageHeight, kPageHeight, 36 * kRowHeight};
  for (int page = 0; page < 3; ++page) {
    EXPECT_EQ(pages[page].substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(HeaderNumber(pages[page], 16), kPageWidth);
    EXPECT_EQ(HeaderNumber(pages[page], 20), heights[page]);
  }
  EXPECT_NE(pages[0], pages[1]);
}

// How many pixels of each colour a cell of the picture (counted from 0) has.
std::map<std::uint32_t, int> CellPixels(const Image& picture, int row, int column) {
  std::map<std::uint32_t, int> counts;
  for (int y = 0; y < static_cast<int>(kRowHeight); ++y) {
    for (int x = 0; x < 8; ++x) ++counts[picture.At(8 * column + x, kRowHeight * row + y)];
  }
  return counts;
}

// The background of a cell's pixels: the most common colour.
std::uint32_t CellBackground(const std::map<std::uint32_t, int>& counts) {
  return std::ranges::max_element(counts, {}, [](const auto& entry) { return entry.second; })
      ->first;
}

// Whether a cell of the picture draws anything: a pixel in it of another colour than the most
// common one, its background.
bool CellHasInk(const Image& picture, int row, int column) {
  return CellPixels(picture, row, column).size() > 1;
}

// The characters of a line of UTF-8 text, each a string of its own.
std::vector<std::string> Characters(const std::string& line) {
  std::vector<std::string> characters;
  for (const char unit : line) {
    if ((static_cast<unsigned char>(unit) & 0xC0) != 0x80) characters.emplace_back();
    characters.back() += unit;
  }
  return characters;
}

// The pictures and the web page of the same bulletins agree: each picture has the rows of its
// page's screen on the web page, and draws a character in just the cells where the screen's text
// has one, the MONO bulletin's title and calls heading on its first rows among them.
TEST(ViewPngTest, EachPictureShowsTheRowsOfItsPageOnTheWebPage) {
  ScratchDir scratch;
  WriteSampleBulletins(scratch.path());
  const std::vector<std::string> files = {testing::kSampleAnsiBulletin,
                                          testing::kSampleMonoBulletin};
  std::vector<std::string> png = {"--png", "top"};
  png.insert(png.end(), files.begin(), files.end());
  ASSERT_EQ(RunBinary(KesdolViewBinary(), png, scratch.path()).exit_status, 0);
  std::vector<std::string> html = {"--html", "top.html"};
  html.insert(html.end(), files.begin(), files.end());
  ASSERT_EQ(RunBinary(KesdolViewBinary(), html, scratch.path()).exit_status, 0);

  const std::string page = ReadBytes("top.html");
  const std::vector<std::string> texts = testing::SectionTexts(page);
  ASSERT_EQ(texts.size(), 3u);
  std::size_t section = page.find("<section");
  for (std::size_t number = 0; number < texts.size(); ++number) {
    SCOPED_TRACE("page " + std::to_string(number + 1));
    const std::size_t end = page.find("</section>", section);
    int rows = 0;
    for (std::size_t at = page.find("<div class=\"r\">", section); at < end;
         at = page.find("<div class=\"r\">", at + 1)) {
      ++rows;
    }
    section = page.find("<section", end);
    const Image picture =
        testing::DecodePng(ReadBytes("top-" + std::to_string(number + 1) + ".png"));
    ASSERT_EQ(picture.height, rows * static_cast<int>(kRowHeight));
    std::vector<std::string> lines;
    std::istringstream text(texts[number]);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    lines.resize(rows);
    for (int row = 0; row < rows; ++row) {
      std::vector<std::string> characters = Characters(lines[row]);
      characters.resize(PageCanvas::kColumns, " ");
      for (int column = 0; column < PageCanvas::kColumns; ++column) {
        EXPECT_EQ(CellHasInk(picture, row, column), characters[column] != " ")
            << "row " << row + 1 << " column " << column + 1 << ": \"" << characters[column]
            << "\"";
      }
    }
  }
  const std::string mono = ReadBytes(testing::kSampleMonoBulletin);
  EXPECT_TRUE(texts[2].starts_with(mono.substr(0, mono.find("\r\n")) + "\n"));
  EXPECT_NE(texts[2].find("TOTAL CALLS"), std::string::npos);
}

// Every cell of every picture is in the colours the page's screen gives it, as the web page and
// the terminal show it: its background, the most of its pixels, and its foreground where it draws
// a character. The sample board's bulletins, and a file that erases the screen and a row on
// colours and goes back to the terminal's own, which a picture drawn from the bytes themselves
// showed otherwise.
TEST(ViewPngTest, EachCellIsInTheColoursOfItsPageOnTheWebPage) {
  ScratchDir scratch;
  WriteSampleBulletins(scratch.path());
  testing::WriteBytes("art.ans",
                      "\x1b[44m\x1b[2J\x1b[1;33mHello\x1b[5;31m blink\x1b[0m\r\n\x1b[41m\x1b[K red "
                      "row\r\n\x1b[39;49mplain\x1b[10;70H\x1b[1;32mgreen over the edge\r\n");
  const std::vector<std::string> files = {testing::kSampleAnsiBulletin,
                                          testing::kSampleMonoBulletin, "art.ans"};
  std::vector<std::string> arguments = {"--png", "top"};
  arguments.insert(arguments.end(), files.begin(), files.end());
  ASSERT_EQ(RunBinary(KesdolViewBinary(), arguments, scratch.path()).exit_status, 0);
  int number = 0;
  for (const std::string& file : files) {
    for (const std::string& page : BulletinPages(ParseBulletin(ReadBytes(file)))) {
      SCOPED_TRACE("page " + std::to_string(++number));
      PageCanvas screen;
      screen.Draw(page);
      const Image picture = testing::DecodePng(ReadBytes("top-" + std::to_string(number) + ".png"));
      ASSERT_EQ(picture.height, screen.LineCount() * static_cast<int>(kRowHeight));
      for (int row = 0; row < screen.LineCount(); ++row) {
        for (int column = 0; column < PageCanvas::kColumns; ++column) {
          const std::map<std::uint32_t, int> counts = CellPixels(picture, row, column);
          const std::uint32_t background = CellBackground(counts);
          const Cell& cell = screen.Line(row)[column];
          SCOPED_TRACE("row " + std::to_string(row + 1) + " column " + std::to_string(column + 1));
          EXPECT_EQ(background, testing::kPcColours[Background(cell.colours)]);
          if (cell.character != ' ') {
            EXPECT_TRUE(counts.contains(testing::kPcColours[Foreground(cell.colours)]));
          }
        }
      }
    }
  }
  EXPECT_EQ(number, 4);
}

// A file in pipe codes, drawn with --codes pipe: every foreground code on every background code,
// each cell in the colours its codes name, in the PC's order; and a page after |CL on the screen
// that it cleared in the colours last set, as a terminal clears it.
TEST(ViewPngTest, DrawsPipeCodesInTheColoursTheyName) {
  // The PC's colours as the pipe codes number them: black, blue, green, cyan, red, magenta,
  // brown, light grey, then the bright ones.
  constexpr std::uint32_t kPipeColours[] = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
  };
  auto code = [](int number) {
    return std::string{'|', static_cast<char>('0' + number / 10),
                       static_cast<char>('0' + number % 10)};
  };
  ScratchDir scratch;
  std::string file = "|CL";
  for (int background = 0; background < 8; ++background) {
    file += code(16 + background);
    for (int foreground = 0; foreground < 16; ++foreground) file += code(foreground) + "X";
    file += "|16|CR";
  }
  testing::WriteBytes("colours.txt", file + "|14|17|PA|CLNext|PA");
  const ProcessResult result = RunBinary(
      KesdolViewBinary(), {"--codes", "pipe", "--png", "top", "colours.txt"}, scratch.path());
  EXPECT_EQ(result.exit_status, 0) << result.errors;
  ASSERT_EQ(result.output, "top-1.png\ntop-2.png\n");
  const Image picture = testing::DecodePng(ReadBytes("top-1.png"));
  ASSERT_EQ(picture.height, static_cast<int>(kPageHeight));
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 17; ++column) {
      SCOPED_TRACE("row " + std::to_string(row + 1) + " column " + std::to_string(column + 1));
      const std::map<std::uint32_t, int> counts = CellPixels(picture, row, column);
      if (column == 16) {
        // After the row's codes, the screen's own black.
        EXPECT_EQ(counts, (std::map<std::uint32_t, int>{{0x000000, 8 * kRowHeight}}));
        continue;
      }
      EXPECT_EQ(CellBackground(counts), kPipeColours[row]);
      EXPECT_TRUE(counts.contains(kPipeColours[column]));
    }
  }
  const Image next = testing::DecodePng(ReadBytes("top-2.png"));
  ASSERT_EQ(next.height, static_cast<int>(kPageHeight));
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      const std::map<std::uint32_t, int> counts = CellPixels(next, row, column);
      ASSERT_EQ(CellBackground(counts), kPipeColours[1]) << row << ", " << column;
      if (row == 0 && column < 4) {
        EXPECT_TRUE(counts.contains(kPipeColours[14])) << column;
      }
    }
  }
}

TEST(ViewPngTest, CommittedPicturesAreWhatItDraws) {
  ScratchDir scratch;
  WriteSampleBulletins(scratch.path());
  for (const auto& [prefix, bulletin] : {std::pair{"sample-ansi", testing::kSampleAnsiBulletin},
                                         std::pair{"sample-mono", testing::kSampleMonoBulletin}}) {
    const ProcessResult result =
        RunBinary(KesdolViewBinary(), {"--png", prefix, bulletin}, scratch.path());
    EXPECT_EQ(result.exit_status, 0) << result.errors;
  }
  for (const char* page : {"sample-ansi-1.png", "sample-ansi-2.png", "sample-mono-1.png"}) {
    // Compared as a whole, since a picture's bytes tell a reader nothing.
    EXPECT_TRUE(ReadBytes(page) == ReadBytes(std::string(KESDOL_DOCS_DIR) + "/" + page))
        << "docs/" << page << " is out of date: bash docs/make-bulletin-pictures.sh draws it anew";
  }
}

// A bulletin of many more pages than the process may open files: every page is written, each as
// kesdol-view draws it for a bulletin of its own.
TEST(ViewPngTest, WritesMorePagesThanItMayOpenFiles) {
  ScratchDir scratch;
  WriteSampleBulletins(scratch.path());
  const std::size_t board_files = ListDirectory(scratch.path()).size();
  constexpr int kCopies = 50;  // of the ANSI bulletin's two pages
  std::vector<std::string> arguments = {"--png", "top"};
  std::string listed;
  for (int copy = 0; copy < kCopies; ++copy) {
    arguments.push_back(testing::kSampleAnsiBulletin);
    listed += "top-" + std::to_string(2 * copy + 1) + ".png\ntop-" + std::to_string(2 * copy + 2) +
              ".png\n";
  }
  testing::RunOptions options;
  options.open_files_limit = 20;
  const ProcessResult result = RunBinary(KesdolViewBinary(), arguments, scratch.path(), options);
  EXPECT_EQ(result.exit_status, 0) << result.errors;
  EXPECT_EQ(result.output, listed);
  const std::string first = ReadBytes(std::string(KESDOL_DOCS_DIR) + "/sample-ansi-1.png");
  const std::string second = ReadBytes(std::string(KESDOL_DOCS_DIR) + "/sample-ansi-2.png");
  for (int copy = 0; copy < kCopies; ++copy) {
    SCOPED_TRACE("copy " + std::to_string(copy + 1));
    EXPECT_TRUE(ReadBytes(scratch / ("top-" + std::to_string(2 * copy + 1) + ".png")) == first);
    EXPECT_TRUE(ReadBytes(scratch / ("top-" + std::to_string(2 * copy + 2) + ".png")) == second);
  }
  EXPECT_EQ(ListDirectory(scratch.path()).size(), board_files + 2 * kCopies);
}

// Draws the sample board's three pages under strace with `options`.
ProcessResult DrawPagesTraced(const ScratchDir& scratch, const std::vector<std::string>& options) {
  std::vector<std::string> arguments = testing::StraceArguments(options);
  arguments.insert(arguments.end(), {KesdolViewBinary(), "--png", "top",
                                     testing::kSampleAnsiBulletin, testing::kSampleMonoBulletin});
  return RunBinary(testing::StraceBinary(), arguments, scratch.path());
}

// The pictures' folder is cleared of what a killed run left once and held open for every
// picture: the current folder opened once, another followed on each picture's path, as each
// picture's path is, and the same pictures drawn in either.
TEST(ViewPngTest, ThePicturesFolderIsClearedOnceAndHeldOpen) {
  if (testing::StraceBinary().empty()) GTEST_SKIP() << "strace is not installed";
  struct Case {
    std::string prefix;
    std::string folder_opened;  // what a line of the trace holds for each opening of the folder
    int openings;
  };
  const Case cases[] = {
      {"top", "openat(AT_FDCWD, \".\",", 1},
      // Both walks over the pages, the one that tries each path and the one that writes it.
      {"pages/top", "openat(AT_FDCWD, \"pages\",", 6},
  };
  ScratchDir scratch;
  WriteSampleBulletins(scratch.path());
  ASSERT_EQ(::mkdir((scratch / "pages").c_str(), 0777), 0);
  const std::string trace = scratch / "calls.trace";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    const std::string left =
        scratch / (c.prefix.substr(0, c.prefix.size() - 3) + ".kesdol-Left0ver");
    testing::WriteBytes(left, "half a picture");
    std::vector<std::string> arguments = testing::StraceArguments({"-o", trace});
    arguments.insert(arguments.end(), {KesdolViewBinary(), "--png", c.prefix,
                                       testing::kSampleAnsiBulletin, testing::kSampleMonoBulletin});
    const ProcessResult result = RunBinary(testing::StraceBinary(), arguments, scratch.path());
    ASSERT_EQ(result.exit_status, 0) << result.errors;
    EXPECT_EQ(testing::TraceLinesWith(ReadBytes(trace), {c.folder_opened}), c.openings);
    EXPECT_FALSE(testing::FileExists(left));
    for (int page = 1; page <= 3; ++page) {
      const std::string name = "-" + std::to_string(page) + ".png";
      EXPECT_TRUE(ReadBytes(scratch / (c.prefix + name)) == ReadBytes(scratch / ("top" + name)));
    }
  }
}

// SIGTERM as each opening (the temporary files' creation among them), write, sync and rename of
// a run returns: a run ended while it holds several pictures' temporary files removes them all.
TEST(ViewPngTest, ARunEndedBySignalLeavesNoTemporaryFile) {
  if (testing::StraceBinary().empty()) GTEST_SKIP() << "strace is not installed";
  ScratchDir scratch;
  WriteSampleBulletins(scratch.path());
  const std::string trace = scratch / "calls.trace";
  for (const std::string system_call : {"openat", "write", "fsync", "renameat"}) {
    ASSERT_EQ(DrawPagesTraced(scratch, {"-e", "trace=" + system_call, "-o", trace}).exit_status, 0);
    const int calls = testing::CallsInTrace(trace, system_call);
    EXPECT_GT(calls, 0) << system_call;
    for (int k = 1; k <= calls; ++k) {
      SCOPED_TRACE(system_call + " call " + std::to_string(k));
      const ProcessResult result =
          DrawPagesTraced(scratch, {"-e", "trace=" + system_call, "-e",
                                    "inject=" + system_call + ":signal=" + std::to_string(SIGTERM) +
                                        ":when=" + std::to_string(k),
                                    "-o", "/dev/null"});
      EXPECT_EQ(result.exit_status, 128 + SIGTERM);
      for (const std::string& name : ListDirectory(scratch.path())) {
        EXPECT_FALSE(name.starts_with(".")) << name;
      }
    }
  }
}

}  // namespace
}  // namespace kesdol
