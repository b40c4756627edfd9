/*
 * Runs bulletins through WriteHtml and checks the markup of a row, the text of the sections and
 * the title. PagesAsHtml joins the parts that WriteHtml hands out, and the tests work on that
 * string: FirstRow cuts one row out for exact comparison, while the helpers from
 * testing/html_text.h pull out element names, section texts and the title. WritePagesAsText is the
 * yardstick for the sections, so both outputs are held to the same text.
 */
#include "view/page_html.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "testing/html_text.h"
#include "view/page_text.h"

namespace kesdol {
namespace {

using testing::ElementNames;
using testing::SectionTexts;
using testing::TitleText;

Bulletin Ansi(std::string content) { return {BulletinKind::kAnsi, std::move(content)}; }
Bulletin Mono(std::string content) { return {BulletinKind::kMono, std::move(content)}; }

// The whole web page of the bulletins.
std::string PagesAsHtml(const std::vector<Bulletin>& bulletins) {
  std::string html;
  WriteHtml(bulletins, [&](std::string_view part) { html += part; });
  return html;
}

// The markup of the first row of the first page.
std::string FirstRow(const Bulletin& bulletin) {
  const std::string html = PagesAsHtml({bulletin});
  const std::size_t start = html.find("<div class=\"r\">");
  // The first closing div tag is this row's own, since RowHtml puts only spans inside a row and
  // escapes the bulletin's characters. Adding 6, the length of that tag, keeps it in the result.
  return html.substr(start, html.find("</div>", start) + 6 - start);
}

TEST(PagesAsHtmlTest, DrawsEachRunOfCellsInItsColours) {
  const struct {
    Bulletin bulletin;
    // Class numbers are colour values: 33 with 1 gives 3 + 8 = 11, hence f11, and text in 7 on 0
    // gets no span. In the CALLS row the text ends before column 7; columns 7 to 9 are red, 10 and
    // 11 black, 12 and 13 blue, giving blocks of 3, 2 and 2.
    std::string row;
  } cases[] = {
      {Mono("Plain text"), "<div class=\"r\">Plain text</div>"},
      {Ansi("\x1b[0;1;33mTitle\x1b[1;37m - Top"),
       "<div class=\"r\"><span class=\"f11\">Title</span><span class=\"f15\"> - Top</span></div>"},
      {Ansi("\x1b[34ma\x1b[32mb\x1b[30mc\x1b[1;30md\x1b[0me"),
       "<div class=\"r\"><span class=\"f4\">a</span><span class=\"f2\">b</span>"
       "<span class=\"f0\">c</span><span class=\"f8\">d</span>e</div>"},
      {Ansi("\x1b[1;37;41mTOTAL\x1b[0m x"),
       "<div class=\"r\"><span class=\"f15 b1\">TOTAL</span> x</div>"},
      {Ansi("\x1b[5;36mblinks\x1b[25m"),
       "<div class=\"r\"><span class=\"f6 k\">blinks</span></div>"},
      // Code page 437 comes out as Unicode.
      {Mono("\xc9\xcd\xbb Jos\x82 \xfe"),
       "<div class=\"r\">\u2554\u2550\u2557 Jos\u00e9 \u25a0</div>"},
      // Blanks after the last character hold no text: those on a background are empty blocks as
      // wide as they are, up to the last one that is not black.
      {Ansi("\x1b[1;37;41m  CALLS   \x1b[0m  \x1b[44m  \x1b[0m   "),
       "<div class=\"r\"><span class=\"f15 b1\">  CALLS</span>"
       "<span class=\"v b1\" style=\"width:3ch\"></span><span class=\"v\" "
       "style=\"width:2ch\"></span>"
       "<span class=\"v b4\" style=\"width:2ch\"></span></div>"},
      {Ansi("\x1b[42m\x1b[2J"),
       "<div class=\"r\"><span class=\"v b2\" style=\"width:80ch\"></span></div>"},
      {Ansi(""), "<div class=\"r\"></div>"},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstRow(c.bulletin), c.row) << c.bulletin.content;
}

// Bytes a caller's name or a damaged file could hold.
const Bulletin kHostile[] = {
    Mono("<script>alert(1)</script>\r\n</section></main><img src=x onerror=alert(1)>"),
    Mono("Tom & Jerry \"quoted\" 'single' &amp; &lt;b&gt; <!-- -->\r\n"),
    Ansi("\x1b[2J\x1b[1;31m<b>bold</b>\x1b]0;owned\x07\x1b[?1049h\x1b[6n<\x1b[5mi\x1b[0m>\r\n"
         "]]><![CDATA[ \x01\x02\x08\x0b\x0c\x1b\x7f\xff&#0;\r\n@CLS@\r\n\x1b[3H</title><style>"),
    Mono("\x1b[31m not a sequence in MONO\r\n" + std::string(3000, '<')),
};

TEST(PagesAsHtmlTest, EscapesWhatCouldBeMarkupAndKeepsEachPageText) {
  // The elements WriteHtml itself writes; a script, img or b let through from a bulletin would be
  // a name outside this set.
  const std::set<std::string> page_elements = {"!doctype", "html",  "head", "meta",
                                               "title",    "style", "body", "main",
                                               "section",  "div",   "span"};
  for (const Bulletin& bulletin : kHostile) {
    SCOPED_TRACE(bulletin.content.substr(0, 30));
    const std::string html = PagesAsHtml({bulletin});
    for (const std::string& name : ElementNames(html)) {
      EXPECT_TRUE(page_elements.contains(name)) << name;
    }
    // The page's text, as kesdol-view writes it for a pipe, each page cut at its form feed.
    std::vector<std::string> pages = {""};
    // The list starts with one empty page to take the text before the first form feed. It lives
    // outside the callback, so a page handed over in several parts is still joined.
    WritePagesAsText({bulletin}, [&](std::string_view text) {
      for (const char character : text) {
        if (character == '\f') {
          pages.emplace_back();
        } else {
          pages.back() += character;
        }
      }
    });
    // Comparing the whole lists checks the number of pages as well as their text.
    EXPECT_EQ(SectionTexts(html), pages);
  }
}

TEST(PagesAsHtmlTest, TitlesThePageWithItsFirstLineOfText) {
  const struct {
    std::vector<Bulletin> bulletins;
    // The title without its escapes. FirstLine drops leading blanks and Text() trailing ones; a
    // page without text leaves the search to the next page, even in another bulletin.
    std::string title;
  } cases[] = {
      {{Ansi("\x1b[40m\x1b[2J\x1b[1C\x1b[0;1;33mThe Kestrel's Aerie\x1b[1;37m - Top Users\r\n")},
       "The Kestrel's Aerie - Top Users"},
      {{Mono("\r\n   \r\n  <Board> & \"Co\"  \r\nsecond")}, "<Board> & \"Co\""},
      {{Mono(""), Mono("@CLS@\r\n\r\nNext file")}, "Next file"},
      {{Mono("  \r\n")}, "Bulletin"},
  };
  for (const auto& c : cases) EXPECT_EQ(TitleText(PagesAsHtml(c.bulletins)), c.title);
}

}  // namespace
}  // namespace kesdol
