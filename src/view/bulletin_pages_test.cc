/*
 * Checks the cutting at macros on its own, then the finished pages with their filtered bytes.
 * Pieces copies the views into strings, so the expected lists can be written as plain pairs.
 */
#include "view/bulletin_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kesdol {
namespace {

using Kind = DisplayPiece::Kind;

// A piece as kind and text, for comparing.
std::vector<std::pair<Kind, std::string>> Pieces(std::string_view content) {
  std::vector<std::pair<Kind, std::string>> pieces;
  for (const DisplayPiece& piece : SplitAtMacros(content)) {
    pieces.emplace_back(piece.kind, std::string(piece.text));
  }
  return pieces;
}

TEST(SplitAtMacrosTest, CutsTheContentAtEveryMacro) {
  // Bytes are used once: in "@PAUSE@PAUSE@" the first macro takes the middle "@", so "PAUSE@" is
  // left as text. Macros are matched exactly, with neither lower case nor a missing "@" accepted.
  const struct {
    std::string content;
    std::vector<std::pair<Kind, std::string>> pieces;
  } cases[] = {
      {"a\r\n@PAUSE@\r\nb@CLS@\r\nc@PAUSE@\r\n",
       {{Kind::kText, "a\r\n"},
        {Kind::kPause, ""},
        {Kind::kText, "\r\nb"},
        {Kind::kClearScreen, ""},
        {Kind::kText, "\r\nc"},
        {Kind::kPause, ""},
        {Kind::kText, "\r\n"}}},
      {"@PAUSE@@CLS@", {{Kind::kPause, ""}, {Kind::kClearScreen, ""}}},
      {"@PAUSE@PAUSE@", {{Kind::kPause, ""}, {Kind::kText, "PAUSE@"}}},
      {"@PAUSE @CLS", {{Kind::kText, "@PAUSE @CLS"}}},
      {"@pause@", {{Kind::kText, "@pause@"}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Pieces(c.content), c.pieces) << c.content;
}

TEST(BulletinPagesTest, StartsAPageAtEveryClearScreen) {
  const Bulletin ansi{BulletinKind::kAnsi,
                      "\x1b[2J\x1b[2HPage one\r\n\x1b[19H\x1b[1;37m@PAUSE@\r\n"
                      "\x1b[20H\x1b[1;37m@CLS@\r\n\x1b[2H\x1b]0;x\x07Page two\r\n"
                      "\x1b[1;37m@PAUSE@\r\n"};
  // The codes before @CLS@ stay on page one, and the line end after it opens page two. The
  // sequence that begins with ESC ] loses its ESC and its 0x07 but keeps "]0;x", while the ESC [
  // sequences pass whole. The parentheses keep the macro from splitting the list at its commas.
  EXPECT_EQ(BulletinPages(ansi),
            (std::vector<std::string>{"\x1b[2J\x1b[2HPage one\r\n\x1b[19H\x1b[1;37m\r\n"
                                      "\x1b[20H\x1b[1;37m",
                                      "\r\n\x1b[2H]0;xPage two\r\n\x1b[1;37m\r\n"}));
  // In a MONO bulletin ESC is dropped even before "[", so "[1m" remains as text.
  const Bulletin mono{BulletinKind::kMono, " Title\r\n\x1b[1m \r\n@PAUSE@\r\n"};
  EXPECT_EQ(BulletinPages(mono), (std::vector<std::string>{" Title\r\n[1m \r\n\r\n"}));
}

}  // namespace
}  // namespace kesdol
