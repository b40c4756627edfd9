// kesdol-view --html in a real browser: headless Chromium loads the page kesdol-view writes for the
// sample board and for a board of hostile names, logs nothing to its console, builds a document
// whose text of each page is kesdol-view's text output of that page, and draws every cell of
// every page in the PC colours the bulletin gives it.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "testing/chromium.h"
#include "testing/configuration_file.h"
#include "testing/html_text.h"
#include "testing/kesdol_process.h"
#include "testing/pc_colours.h"
#include "testing/png_image.h"
#include "testing/sample_bulletins.h"
#include "testing/scratch_dir.h"
#include "testing/traced_run.h"
#include "testing/user_file_builder.h"
#include "view/bulletin.h"
#include "view/bulletin_pages.h"
#include "view/page_canvas.h"

namespace kesdol {
namespace {

using testing::ChromiumBinary;
using testing::ChromiumRun;
using testing::Image;
using testing::KesdolViewBinary;
using testing::kPcColours;
using testing::ProcessResult;
using testing::ReadBytes;
using testing::RunBinary;
using testing::RunChromium;
using testing::ScratchDir;

constexpr const char* kPage = "top.html";

// The names callers could choose to break a web page, a terminal or the run itself: markup and
// character references, the display macros, control bytes and sequences (those that colour the
// name among them), block characters, a line break and a name as long as its field allows.
const std::vector<std::string> kHostileNames = {
    "<script>alert(1)</script>",
    "</div><img src=x onerror=a>",
    "Tom & Jerry &amp; &#39; &lt;",
    "\"Quoted\" 'Single' `Back`",
    "@CLS@Evil",
    "@PAUSE@Twice",
    "Esc\x1b[2Jape",
    "\x1b]0;owned\x07Title",
    "\x1b[5;31mBlinking\x1b[0m",
    "\x1b[1;33;44mYellow on blue",
    "Line\r\nBreak",
    "Bell\x07\x08\x7f\x1b",
    "\xdb\xb2 Block \xff\xfe",
    "<!-- ]]><![CDATA[",
    std::string(30, 'Z'),
};

// A board of the hostile names, its own name markup too, and its two bulletins written by kesdol.
void WriteHostileBulletins(const std::string& directory) {
  testing::ConfigurationFile configuration;
  configuration.board_name = "<b>The \"Evil\" & 'Co'</b> BBS";
  configuration.WriteTo(directory);
  testing::UserFileBuilder users;
  // Calls rank the names in order, messages the other way round, so every name is listed.
  const int count = static_cast<int>(kHostileNames.size());
  for (int i = 0; i < count; ++i) users.Add({kHostileNames[i], "", 100 - i, i, i, i});
  users.WriteTo(directory + "/users.dat");
  const ProcessResult result = testing::RunKesdol(directory);
  ASSERT_EQ(result.exit_status, 0) << result.errors;
}

const struct Board {
  const char* name;
  void (*write)(const std::string& directory);
} kBoards[] = {
    {"sample board", testing::WriteSampleBulletins},
    {"hostile names", WriteHostileBulletins},
};

// The bulletins each board's page shows, in their order on the page.
const std::vector<std::string> kBulletins = {testing::kSampleAnsiBulletin,
                                             testing::kSampleMonoBulletin};

// Writes the board's page with kesdol-view --html.
void WritePage(const ScratchDir& scratch) {
  std::vector<std::string> arguments = {"--html", kPage};
  arguments.insert(arguments.end(), kBulletins.begin(), kBulletins.end());
  const ProcessResult result = RunBinary(KesdolViewBinary(), arguments, scratch.path());
  ASSERT_EQ(result.exit_status, 0) << result.errors;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors, "");
}

// kesdol-view's text output of the bulletins, page by page.
std::vector<std::string> TextPages(const ScratchDir& scratch) {
  const ProcessResult result = RunBinary(KesdolViewBinary(), kBulletins, scratch.path());
  EXPECT_EQ(result.exit_status, 0) << result.errors;
  std::vector<std::string> pages = {""};
  for (const char character : result.output) {
    if (character == '\f') {
      pages.emplace_back();
    } else {
      pages.back() += character;
    }
  }
  return pages;
}

// Chromium's run on the page, which must succeed with nothing on the page's console.
ChromiumRun Load(const ScratchDir& scratch, const std::vector<std::string>& arguments) {
  const ChromiumRun run = RunChromium(scratch.path(), scratch / kPage, arguments);
  EXPECT_EQ(run.process.exit_status, 0) << run.process.errors;
  EXPECT_EQ(run.console, std::vector<std::string>{}) << "the page's console";
  return run;
}

#define SKIP_WITHOUT_CHROMIUM()                                                          \
  if (ChromiumBinary().empty()) {                                                        \
    GTEST_SKIP() << "Chromium is not installed (.ci/install-packages browser, as root)"; \
  }

// The check that the console stays empty is a real one: a page that breaks the policy is seen.
TEST(ViewHtmlTest, TheConsoleShowsWhatThePolicyRefuses) {
  SKIP_WITHOUT_CHROMIUM();
  ScratchDir scratch;
  testing::WriteBytes(kPage,
                      "<!DOCTYPE html><html lang=\"en\"><head><meta http-equiv="
                      "\"Content-Security-Policy\" content=\"default-src 'none'\"><title>t</title>"
                      "</head><body><script>document.title = 'ran'</script></body></html>");
  const ChromiumRun run = RunChromium(scratch.path(), scratch / kPage, {"--dump-dom"});
  EXPECT_EQ(run.process.exit_status, 0) << run.process.errors;
  ASSERT_EQ(run.console.size(), 1u) << run.process.errors;
  EXPECT_NE(run.console[0].find("Content Security Policy"), std::string::npos) << run.console[0];
}

TEST(ViewHtmlTest, TheBrowsersTextOfEachPageIsTheTextOutput) {
  SKIP_WITHOUT_CHROMIUM();
  const std::set<std::string> page_elements = {"!doctype", "html",  "head", "meta",
                                               "title",    "style", "body", "main",
                                               "section",  "div",   "span"};
  for (const Board& board : kBoards) {
    SCOPED_TRACE(board.name);
    ScratchDir scratch;
    board.write(scratch.path());
    testing::WriteBytes(kPage, "the page of the night before");
    WritePage(scratch);
    const std::vector<std::string> pages = TextPages(scratch);
    ASSERT_EQ(pages.size(), 3u);

    const std::string document = Load(scratch, {"--dump-dom"}).process.output;
    // Nothing of a name became markup: the document holds the page's elements alone.
    for (const std::string& name : testing::ElementNames(document)) {
      EXPECT_TRUE(page_elements.contains(name)) << name;
    }
    EXPECT_EQ(testing::SectionTexts(document), pages);
    const std::string first_line = pages[0].substr(0, pages[0].find('\n'));
    EXPECT_EQ(testing::TitleText(document), first_line.substr(first_line.find_first_not_of(' ')));
  }
}

// HTML Tidy, which reports what is wrong in a page's markup (a tag not closed, a stray "&") as
// a warning, finds nothing in either board's page; it would drop the empty blocks of a row's
// trailing background, which it takes for an oversight.
TEST(ViewHtmlTest, TidyFindsNothingWrongInThePage) {
  if (std::string(KESDOL_TIDY).empty()) GTEST_SKIP() << "tidy is not installed";
  for (const Board& board : kBoards) {
    SCOPED_TRACE(board.name);
    ScratchDir scratch;
    board.write(scratch.path());
    WritePage(scratch);
    const ProcessResult result = RunBinary(
        KESDOL_TIDY, {"-errors", "-quiet", "--drop-empty-elements", "no", kPage}, scratch.path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.output + result.errors, "");
  }
}

// The PC colour nearest to a pixel's.
int NearestPcColour(std::uint32_t pixel) {
  int nearest = 0;
  long best = -1;
  for (int colour = 0; colour < 16; ++colour) {
    long distance = 0;
    for (const int shift : {16, 8, 0}) {
      const long difference =
          long(pixel >> shift & 0xFF) - long(kPcColours[colour] >> shift & 0xFF);
      distance += difference * difference;
    }
    if (best < 0 || distance < best) {
      best = distance;
      nearest = colour;
    }
  }
  return nearest;
}

// Where a page's 80 x N cells are drawn in the screenshot, in pixels.
struct ScreenBox {
  int left = 0;  // the first pixel inside the frame
  int top = 0;
  double cell_width = 0;
  double cell_height = 0;
};

// The screens of the screenshot, each a frame of one colour on the black page: its left and right
// lines are the leftmost and rightmost pixels that are not black, and the frame's left line runs
// down each screen. `rows` gives each page's rows, `frame` the frame's width in pixels.
std::vector<ScreenBox> FindScreens(const Image& shot, const std::vector<int>& rows, int frame) {
  int left = shot.width;
  int right = -1;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (shot.At(x, y) != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  std::vector<ScreenBox> screens;
  for (int y = 0; y < shot.height; ++y) {
    if (shot.At(left, y) == 0) continue;
    const int top = y;
    while (y < shot.height && shot.At(left, y) != 0) ++y;
    if (screens.size() == rows.size()) {
      ADD_FAILURE() << "more screens than pages";
      break;
    }
    const int page_rows = rows[screens.size()];
    screens.push_back({left + frame, top + frame, (right + 1 - left - 2 * frame) / 80.0,
                       double(y - top - 2 * frame) / page_rows});
  }
  EXPECT_EQ(screens.size(), rows.size()) << "screens in the screenshot";
  return screens;
}

// Characters that cover most of their cell, so that its background is not what shows most: the
// shades, the blocks and the square.
bool CoversTheCell(char character) {
  const unsigned char byte = character;
  return (byte >= 0xB0 && byte <= 0xB2) || (byte >= 0xDB && byte <= 0xDF) || byte == 0xFE;
}

// Characters that draw nothing.
bool IsBlank(char character) { return character == ' ' || character == '\xff'; }

// The colours a cell shows: the most common pixel inside it, its background (unless a block
// covers it), and the PC colours its pixels have exactly, which a glyph's strokes cover fully.
struct ShownColours {
  int background = -1;
  std::set<int> exact;
};

ShownColours ColoursShown(const Image& shot, const ScreenBox& box, int row, int column) {
  // A pixel's width inside the cell's edges, which antialiasing and rounding blur.
  const int x0 = box.left + int(column * box.cell_width) + 1;
  const int x1 = box.left + int((column + 1) * box.cell_width) - 1;
  const int y0 = box.top + int(row * box.cell_height) + 1;
  const int y1 = box.top + int((row + 1) * box.cell_height) - 1;
  std::map<std::uint32_t, int> counts;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) ++counts[shot.At(x, y)];
  }
  ShownColours shown;
  std::uint32_t background = 0;
  for (const auto& [pixel, count] : counts) {
    if (count > counts[background]) background = pixel;
    const int colour = NearestPcColour(pixel);
    if (kPcColours[colour] == pixel) shown.exact.insert(colour);
  }
  shown.background = NearestPcColour(background);
  return shown;
}

// Every cell of every page in the screenshot shows the colours of the page's screen, as kesdol-view
// reads them from the bulletin: the foreground in the cells that draw a character, the background
// in all but those a block covers.
std::vector<ScreenBox> ExpectCellColours(const ScratchDir& scratch, const Image& shot) {
  std::vector<PageCanvas> pages;
  std::vector<int> rows;
  for (const std::string& file : kBulletins) {
    for (const std::string& page : BulletinPages(ParseBulletin(ReadBytes(scratch / file)))) {
      pages.emplace_back().Draw(page);
      rows.push_back(pages.back().LineCount());
    }
  }
  const std::vector<ScreenBox> screens = FindScreens(shot, rows, 2);
  for (std::size_t page = 0; page < screens.size(); ++page) {
    for (int row = 0; row < rows[page]; ++row) {
      for (int column = 0; column < PageCanvas::kColumns; ++column) {
        const Cell& cell = pages[page].Line(row)[column];
        const ShownColours shown = ColoursShown(shot, screens[page], row, column);
        SCOPED_TRACE("page " + std::to_string(page + 1) + " row " + std::to_string(row + 1) +
                     " column " + std::to_string(column + 1));
        if (!CoversTheCell(cell.character)) {
          EXPECT_EQ(shown.background, Background(cell.colours));
        }
        const int foreground = Foreground(cell.colours);
        if (!IsBlank(cell.character)) {
          EXPECT_TRUE(shown.exact.contains(foreground))
              << "foreground " << foreground << ", character " << int(cell.character & 0xFF);
        }
      }
    }
  }
  return screens;
}

// The screenshot's pixels for a window of 1000 CSS pixels, every page in it, at twice the pixels
// so that a glyph's strokes cover whole pixels. Blink is off, as for a reader who asks for less
// motion, so that the blinking names show their colour.
Image Screenshot(const ScratchDir& scratch) {
  const ChromiumRun run = Load(scratch, {"--screenshot=" + scratch / "page.png",
                                         "--window-size=1000,3000", "--force-device-scale-factor=2",
                                         "--hide-scrollbars", "--force-prefers-reduced-motion"});
  return testing::DecodePng(ReadBytes(scratch / "page.png"));
}

TEST(ViewHtmlTest, TheScreenshotShowsEachCellInItsColours) {
  SKIP_WITHOUT_CHROMIUM();
  for (const Board& board : kBoards) {
    SCOPED_TRACE(board.name);
    ScratchDir scratch;
    board.write(scratch.path());
    WritePage(scratch);
    const Image shot = Screenshot(scratch);
    const std::vector<ScreenBox> screens = ExpectCellColours(scratch, shot);
    if (board.write != testing::WriteSampleBulletins || screens.size() != 3) continue;
    // The sample board's colours as a caller sees them, whatever kesdol-view makes of the
    // bulletin: the title in yellow, the headings in white on red up to column 76, the ranks in
    // blue and white by turns, the MONO bulletin in light grey.
    const struct {
      int page;
      int row;
      int column;  // all counted from 1
      int foreground;
      int background;
    } cells[] = {
        {1, 1, 2, 11, 0},  {1, 1, 30, 15, 0}, {1, 2, 40, 7, 0},  {1, 3, 14, 15, 1},
        {1, 3, 76, -1, 1}, {1, 3, 77, -1, 0}, {1, 5, 3, 12, 0},  {1, 6, 3, 15, 0},
        {2, 3, 13, 15, 1}, {2, 5, 3, 12, 0},  {2, 18, 2, 11, 0}, {3, 1, 2, 7, 0},
        {3, 3, 14, 7, 0},  {3, 5, 3, 7, 0},
    };
    for (const auto& cell : cells) {
      SCOPED_TRACE("page " + std::to_string(cell.page) + " row " + std::to_string(cell.row) +
                   " column " + std::to_string(cell.column));
      const ShownColours shown =
          ColoursShown(shot, screens[cell.page - 1], cell.row - 1, cell.column - 1);
      EXPECT_EQ(shown.background, cell.background);
      if (cell.foreground >= 0) {
        EXPECT_TRUE(shown.exact.contains(cell.foreground));
      }
    }
  }
}

// Writes the sample board's page under strace with `options`.
ProcessResult WritePageTraced(const ScratchDir& scratch, const std::vector<std::string>& options) {
  std::vector<std::string> arguments = testing::StraceArguments(options);
  arguments.insert(arguments.end(), {KesdolViewBinary(), "--html", kPage});
  arguments.insert(arguments.end(), kBulletins.begin(), kBulletins.end());
  return RunBinary(testing::StraceBinary(), arguments, scratch.path());
}

// SIGTERM as each opening, write, sync and rename of a run returns: the page of the night before
// stays whole, or the new one stands whole, and no temporary file is left beside it.
TEST(ViewHtmlTest, ARunEndedBySignalLeavesTheOldPageOrTheNew) {
  if (testing::StraceBinary().empty()) GTEST_SKIP() << "strace is not installed";
  ScratchDir scratch;
  testing::WriteSampleBulletins(scratch.path());
  WritePage(scratch);
  const std::string page = ReadBytes(kPage);
  const std::string trace = scratch / "calls.trace";
  testing::WriteBytes(trace, "");
  const std::vector<std::string> board = testing::ListDirectory(scratch.path());
  for (const std::string system_call : {"openat", "write", "fsync", "renameat"}) {
    ASSERT_EQ(WritePageTraced(scratch, {"-e", "trace=" + system_call, "-o", trace}).exit_status, 0);
    const int calls = testing::CallsInTrace(trace, system_call);
    EXPECT_GT(calls, 0) << system_call;
    for (int k = 1; k <= calls; ++k) {
      SCOPED_TRACE(system_call + " call " + std::to_string(k));
      testing::WriteBytes(kPage, "the page of the night before");
      const ProcessResult result =
          WritePageTraced(scratch, {"-e", "trace=" + system_call, "-e",
                                    "inject=" + system_call + ":signal=" + std::to_string(SIGTERM) +
                                        ":when=" + std::to_string(k),
                                    "-o", "/dev/null"});
      EXPECT_EQ(result.exit_status, 128 + SIGTERM);
      const std::string left = ReadBytes(kPage);
      EXPECT_TRUE(left == "the page of the night before" || left == page);
      EXPECT_EQ(testing::ListDirectory(scratch.path()), board);
    }
  }
}

}  // namespace
}  // namespace kesdol
