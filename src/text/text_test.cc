#include "text/text.h"

#include <gtest/gtest.h>

#include <compare>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "text/fixed_text.h"

namespace kesdol {
namespace {

using namespace std::string_literals;

struct CompareCase {
  std::string a;
  std::string b;
  std::strong_ordering order;
};

TEST(CompareTextTest, ComparesUnsignedBytesThenLength) {
  // The s suffix keeps the full length of a literal with a NUL in it: "a\0b"s has three bytes,
  // while a plain "a\0b" would become the one-byte text "a". The rows with 0x80 and 0xFF fail if
  // bytes are compared as signed char, where 0x80 is -128 and sorts below "z" (122).
  const CompareCase cases[] = {
      {"abc", "abd", std::strong_ordering::less},
      {"ab", "abc", std::strong_ordering::less},
      {"b", "abc", std::strong_ordering::greater},
      {"A", "a", std::strong_ordering::less},
      {"", "", std::strong_ordering::equal},
      {"\x80", "z", std::strong_ordering::greater},
      {"\xff", "\x7f", std::strong_ordering::greater},
      {"\0"s, "\x01", std::strong_ordering::less},
      {" ", "!", std::strong_ordering::less},
      {"  ", "  x", std::strong_ordering::less},
      {std::string(28, '\0'), "  ", std::strong_ordering::less},
      {"ab  ", "ab", std::strong_ordering::greater},  // trailing blanks count
      {"a\0"s, "a", std::strong_ordering::greater},   // and so do NUL bytes
      {"a\0b"s, "a\0b"s, std::strong_ordering::equal},
  };
  for (const CompareCase& c : cases) {
    EXPECT_EQ(CompareText(c.a, c.b), c.order) << '"' << c.a << "\" against \"" << c.b << '"';
    // 0 <=> order turns an ordering round: a row that is less must come out greater with its
    // operands swapped, and an equal row stays equal.
    EXPECT_EQ(CompareText(c.b, c.a), 0 <=> (c.order <=> 0)) << "reversed: " << c.a;
  }
}

TEST(CompareTextTest, FixedTextComparesWithAllItsBytes) {
  // The slot holds "ab" and three blanks of padding, and that padding counts in the comparison.
  FixedText<5> slot;
  slot.Assign("ab");
  EXPECT_EQ(CompareText(slot.View(), "ab"), std::strong_ordering::greater);
  EXPECT_EQ(CompareText(slot.View(), "ab   "), std::strong_ordering::equal);
}

struct TextCase {
  std::string text;
  std::string result;
};

TEST(TrimRightTest, RemovesTrailingBlanksOnly) {
  const TextCase cases[] = {
      {"a b  ", "a b"},
      {"a\t", "a\t"},
      {"a\t ", "a\t"},
      {"   ", ""},
      {"", ""},
      {"  a", "  a"},
      {std::string(5, '\0'), std::string(5, '\0')},
      {"a\0 "s, "a\0"s},
      {"a \r", "a \r"},
  };
  std::vector<TextCase> all(std::begin(cases), std::end(cases));
  // A slot's padding of 0 to 20 blanks after texts of 0 to 20 bytes, ending in a blank's neighbours
  // (TAB, "!", a byte whose high bit is set), wherever the eight-byte words fall.
  for (const char last : {'\t', '!', '\xa0'}) {
    for (std::size_t text = 0; text <= 20; ++text) {
      for (std::size_t padding = 0; padding <= 20; ++padding) {
        std::string kept = text == 0 ? "" : std::string(text - 1, 'x') + last;
        all.push_back({kept + std::string(padding, ' '), kept});
      }
    }
  }
  for (const TextCase& c : all) {
    EXPECT_EQ(TrimRight(c.text), c.result) << '"' << c.text << '"';
    const std::string_view view = TrimRightView(c.text);
    EXPECT_EQ(view, c.result) << '"' << c.text << '"';
    EXPECT_EQ(view.data(), c.text.data()) << "a view into the text itself";
  }
}

// Every byte of a text is looked at, whatever its length and wherever the word boundaries fall:
// each byte below a blank at each place of texts of 0 to 40 bytes, and the bytes around it that
// must not count (a blank itself, DEL and a byte above 0x7F, whose high bit is set).
TEST(HasNoByteBelowBlankTest, FindsABelowBlankByteAtEveryPlace) {
  for (std::size_t length = 0; length <= 40; ++length) {
    for (const char filler : {' ', 'a', '\x7f', '\xb0'}) {
      const std::string plain(length, filler);
      EXPECT_TRUE(HasNoByteBelowBlank(plain)) << length << " bytes of " << int{filler};
      for (std::size_t at = 0; at < length; ++at) {
        for (const char below : {'\0', '\t', '\n', '\r', '\x1a', '\x1f'}) {
          std::string text = plain;
          text[at] = below;
          EXPECT_FALSE(HasNoByteBelowBlank(text))
              << length << " bytes of " << int{filler} << ", " << int{below} << " at " << at;
        }
      }
    }
  }
}

TEST(MaskReasonControlsTest, ShowsC0AndUtf8C1ControlsAsOneQuestionMarkEach) {
  // Some literals are split after \x9B because a hex escape takes in every hex digit that follows,
  // and the 2 of "2J" is one.
  const TextCase cases[] = {
      {"new\xC2\x9B"
       "2J.bbs",
       "new?2J.bbs"},                           // CSI on a UTF-8 terminal
      {"\xC2\x80|\xC2\x9F", "?|?"},             // the first and the last C1 control
      {"\xC2\xA0 \xC2\x7F", "\xC2\xA0 \xC2?"},  // no C1 control: NBSP, and DEL after C2
      {"\x9B"
       "2J",
       "\x9B"
       "2J"},                            // a CP437 letter on its own
      {"\x82\x9B\xC2", "\x82\x9B\xC2"},  // C2 at the very end
      {"\xC2\xC2\x9B", "\xC2?"},         // the second C2 begins the control
      {"\x1b[2J\n", "?[2J?"},
      {"", ""},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(MaskReasonControls(c.text), c.result) << '"' << c.text << '"';
  }
  // Names keep their CP437 bytes: MaskControlBytes itself leaves C2 9B alone.
  EXPECT_EQ(MaskControlBytes("\xC2\x9B"), "\xC2\x9B");
}

}  // namespace
}  // namespace kesdol
