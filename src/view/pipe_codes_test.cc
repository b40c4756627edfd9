#include "view/pipe_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/run_error.h"

namespace kesdol {
namespace {

TEST(AnsiFromPipeCodesTest, TranslatesTheCodesItKnows) {
  const struct {
    std::string pipe;
    std::string ansi;
  } cases[] = {
      // The sixteen foregrounds in the PC's order: dark ones with SGR 22, bright ones with 1.
      {"|00|01|02|03|04|05|06|07",
       "\x1b[22;30m\x1b[22;34m\x1b[22;32m\x1b[22;36m\x1b[22;31m\x1b[22;35m\x1b[22;33m\x1b[22;37m"},
      {"|08|09|10|11|12|13|14|15",
       "\x1b[1;30m\x1b[1;34m\x1b[1;32m\x1b[1;36m\x1b[1;31m\x1b[1;35m\x1b[1;33m\x1b[1;37m"},
      // The eight backgrounds.
      {"|16|17|18|19|20|21|22|23",
       "\x1b[40m\x1b[44m\x1b[42m\x1b[46m\x1b[41m\x1b[45m\x1b[43m\x1b[47m"},
      {"|CLTop|CRTwo|PA", "@CLS@Top\r\nTwo@PAUSE@"},
      // A "|" that starts no code is text, at the end of the file too.
      {"a|b |7 |1A |A1 |cl |Cl || |", "a|b |7 |1A |A1 |cl |Cl || |"},
      {"||07x|", "|\x1b[22;37mx|"},
      // Macros, sequences and control bytes stand as they are.
      {"@CLS@\x1b[2J\x01|14@PAUSE@", "@CLS@\x1b[2J\x01\x1b[1;33m@PAUSE@"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(AnsiFromPipeCodes(c.pipe, "art.txt"), c.ansi) << c.pipe;
}

TEST(AnsiFromPipeCodesTest, NamesTheFileLineAndColumnOfACodeItDoesNotKnow) {
  const struct {
    std::string pipe;
    std::string where;
  } cases[] = {
      {"|XY", "line 1, column 1 holds \"|XY\""},
      {"|07Top\r\n\r\n  |15 |UN", "line 3, column 7 holds \"|UN\""},
      {"a\nb|24", "line 2, column 2 holds \"|24\""},
      {"|99|CL", "line 1, column 1 holds \"|99\""},
  };
  for (const auto& c : cases) {
    try {
      AnsiFromPipeCodes(c.pipe, "art.txt");
      ADD_FAILURE() << "translated " << c.pipe;
    } catch (const RunError& error) {
      EXPECT_EQ(error.what(), "art.txt is not shown: " + c.where +
                                  ", a pipe code that kesdol-view cannot show (it shows |00 to "
                                  "|23, |CL, |PA and |CR)");
    }
  }
}

}  // namespace
}  // namespace kesdol
