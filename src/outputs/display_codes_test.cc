#include "outputs/display_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace kesdol {
namespace {

// Names a caller could choose to act on the board that shows them, each with what every kind of
// display codes lets through.
TEST(MaskNameTest, MasksEveryIntroducerOfTheBoardsCodesAndEveryControlByte) {
  struct Case {
    std::string name;
    std::string all;
    std::string ansi;
    std::string pipe;
    std::string plain;
  };
  const Case cases[] = {
      // A plain name, and one with code page 437's box and letter bytes, pass as they are.
      {"Mara Quillfeather", "Mara Quillfeather", "Mara Quillfeather", "Mara Quillfeather",
       "Mara Quillfeather"},
      {"\xC9\xCD\xBB J\x81rgen \xDB\xB2", "\xC9\xCD\xBB J\x81rgen \xDB\xB2",
       "\xC9\xCD\xBB J\x81rgen \xDB\xB2", "\xC9\xCD\xBB J\x81rgen \xDB\xB2",
       "\xC9\xCD\xBB J\x81rgen \xDB\xB2"},
      // @-macros, @X colours and @..@ codes begin with "@".
      {"@PAUSE@ @X1F @CLS@", "?PAUSE? ?X1F ?CLS?", "?PAUSE? ?X1F ?CLS?", "@PAUSE@ @X1F @CLS@",
       "@PAUSE@ @X1F @CLS@"},
      // Pipe codes begin with "|".
      {"|07|CL|PA", "?07?CL?PA", "|07|CL|PA", "?07?CL?PA", "|07|CL|PA"},
      // ESC, Ctrl-A and heart codes, a line end, NUL and DEL are control bytes, masked by every
      // kind.
      {std::string("\x1b[2J\x01"
                   "A\x03"
                   "4\r\n\0\x7f",
                   12),
       "?[2J?A?4????", "?[2J?A?4????", "?[2J?A?4????", "?[2J?A?4????"},
      // A name that looks like a placeholder is only a name: it holds nothing any kind masks.
      {"{calls.1.name}", "{calls.1.name}", "{calls.1.name}", "{calls.1.name}", "{calls.1.name}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MaskName(c.name, DisplayCodes::kAll), c.all) << c.name;
    EXPECT_EQ(MaskName(c.name, DisplayCodes::kAnsi), c.ansi) << c.name;
    EXPECT_EQ(MaskName(c.name, DisplayCodes::kPipe), c.pipe) << c.name;
    EXPECT_EQ(MaskName(c.name, DisplayCodes::kPlain), c.plain) << c.name;
  }
}

}  // namespace
}  // namespace kesdol
