#include "view/bulletin_pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "board/display_macros.h"

namespace kesdol {
namespace {

using Kind = DisplayPiece::Kind;

// A piece as kind and text, for comparing.
std::vector<std::pair<Kind, std::string>> Pieces(std::string_view content) {
  std::vector<std::pair<Kind, std::string>> pieces;
  MacroSplitter splitter(content);
  while (const std::optional<DisplayPiece> piece = splitter.Next()) {
    pieces.emplace_back(piece->kind, std::string(piece->text));
  }
  return pieces;
}

TEST(MacroSplitterTest, CutsTheContentAtEveryMacro) {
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

// Content whose first bytes are `readable` and whose rest is a page of memory that may not be
// read: looking at any byte of the rest ends the process with SIGSEGV.
class GuardedContent {
 public:
  explicit GuardedContent(std::string_view readable) {
    mapping_ =
        ::mmap(nullptr, 2 * kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(mapping_, MAP_FAILED);
    char* const guard = static_cast<char*>(mapping_) + kPage;
    EXPECT_EQ(::mprotect(guard, kPage, PROT_NONE), 0);
    std::memcpy(guard - readable.size(), readable.data(), readable.size());
    content_ = std::string_view(guard - readable.size(), readable.size() + kPage);
  }
  ~GuardedContent() { ::munmap(mapping_, 2 * kPage); }
  GuardedContent(const GuardedContent&) = delete;
  GuardedContent& operator=(const GuardedContent&) = delete;

  std::string_view content() const { return content_; }

 private:
  const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  void* mapping_;
  std::string_view content_;
};

// Cuts the first `count` pieces off content that is `readable` and then guarded, and exits with
// status 0 when the first two are its text and a clear-screen macro.
[[noreturn]] void TakePieces(std::string_view readable, int count) {
  const GuardedContent guarded(readable);
  MacroSplitter splitter(guarded.content());
  std::vector<std::optional<DisplayPiece>> pieces;
  for (int piece = 0; piece < count; ++piece) pieces.push_back(splitter.Next());
  const bool cut = pieces[0] && pieces[0]->kind == Kind::kText &&
                   pieces[0]->text == readable.substr(0, readable.find('@')) && pieces[1] &&
                   pieces[1]->kind == Kind::kClearScreen;
  std::exit(cut ? 0 : 1);
}

// A bulletin of many pages is cut in time linear in its size only if each piece is had without
// searching the rest of the content: for the first page's text and its macro, no byte beyond the
// look at what follows the macro is read.
TEST(MacroSplitterTest, LooksNoFurtherThanThePieceItGives) {
  // A macro is recognised by looking at as many bytes as the longer one has from its mark on.
  const std::string first_page = "Page one\r\n@CLS@" + std::string(kPauseMacro.size(), 'x');
  EXPECT_EXIT(TakePieces(first_page, 2), ::testing::ExitedWithCode(0), "");
  // The guard is there: the next piece runs into it (SIGSEGV, or a sanitizer's report of it).
  EXPECT_DEATH(TakePieces(first_page, 3), "");
}

TEST(BulletinPagesTest, StartsAPageAtEveryClearScreen) {
  const Bulletin ansi{BulletinKind::kAnsi,
                      "\x1b[2J\x1b[2HPage one\r\n\x1b[19H\x1b[1;37m@PAUSE@\r\n"
                      "\x1b[20H\x1b[1;37m@CLS@\r\n\x1b[2H\x1b]0;x\x07Page two\r\n"
                      "\x1b[1;37m@PAUSE@\r\n"};
  EXPECT_EQ(BulletinPages(ansi),
            (std::vector<std::string>{"\x1b[2J\x1b[2HPage one\r\n\x1b[19H\x1b[1;37m\r\n"
                                      "\x1b[20H\x1b[1;37m",
                                      // In the colours the screen was cleared in.
                                      "\x1b[0;1;37;40m\r\n\x1b[2H]0;xPage two\r\n\x1b[1;37m\r\n"}));
  // A clear-screen on a screen without a character starts no page: before the first character,
  // or right after another clear-screen.
  const Bulletin art{BulletinKind::kAnsi,
                     "\x1b[0m\r\n@CLS@@PAUSE@@CLS@\x1b[1;33mArt@PAUSE@@CLS@@CLS@\x1b[2HEnd"};
  EXPECT_EQ(BulletinPages(art),
            (std::vector<std::string>{"\x1b[1;33mArt", "\x1b[0;1;33;40m\x1b[2HEnd"}));
  // A background erases the screen of the page after a clear-screen.
  const Bulletin blue{BulletinKind::kAnsi, "\x1b[44mBlue@CLS@\x1b[31m@CLS@Red"};
  EXPECT_EQ(BulletinPages(blue),
            (std::vector<std::string>{"\x1b[44mBlue", "\x1b[0;31;44m\x1b[2JRed"}));
  const Bulletin mono{BulletinKind::kMono, " Title\r\n\x1b[1m \r\n@PAUSE@\r\n"};
  EXPECT_EQ(BulletinPages(mono), (std::vector<std::string>{" Title\r\n[1m \r\n\r\n"}));
}

}  // namespace
}  // namespace kesdol
