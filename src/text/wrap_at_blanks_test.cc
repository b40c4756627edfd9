/*
 * Runs a table of texts and widths through WrapAtBlanks and compares the whole list of lines, so a
 * missing, extra or empty line fails as well as a break in the wrong place.
 */
#include "text/wrap_at_blanks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesdol {
namespace {

using ::testing::ElementsAreArray;

TEST(WrapAtBlanksTest, BreaksAtTheLastBlankThatFitsAndOnlyAWordLongerThanALine) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t width;
    std::vector<std::string> lines;
  };
  // In "ab   cd  ef" at width 4 the last blank within reach is at index 4, and the word before it
  // ends at index 1, so the line is "ab".
  const Case cases[] = {
      {"empty", "", 10, {}},
      {"fits", "must end", 10, {"must end"}},
      {"exactly the width", "must end with", 13, {"must end with"}},
      {"a blank just past the width", "must end with CR LF", 13, {"must end with", "CR LF"}},
      {"mid-word at the width", "and must end", 6, {"and", "must", "end"}},
      {"blanks at the break dropped", "ab   cd  ef", 4, {"ab", "cd", "ef"}},
      {"a word longer than a line, from a line of its own",
       "at \"aaaaaaaa\" x",
       4,
       {"at", "\"aaa", "aaaa", "a\" x"}},
      {"no blank at all", "abcdefgh", 3, {"abc", "def", "gh"}},
      {"width 1", "a bc", 1, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THAT(WrapAtBlanks(c.text, c.width), ElementsAreArray(c.lines));
  }
}

}  // namespace
}  // namespace kesdol
