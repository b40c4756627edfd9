#include "console/screen_model.h"

#include <gtest/gtest.h>

#include <string>

namespace kesdol {
namespace {

struct WrapCase {
  int column;
  std::string text;
  int first_row;  // where the text's first byte lands
  int first_column;
  int end_row;  // the cursor after it
  int end_column;
};

TEST(ScreenModelTest, AWriteThatWouldPassTheRowsEndStartsOnTheNext) {
  const WrapCase cases[] = {
      {69, std::string(12, 'x'), 5, 69, 5, 81},  // exactly fills the row
      {70, std::string(12, 'x'), 6, 1, 6, 13},   // one too many: moves first
      {1, std::string(81, 'x'), 5, 1, 6, 2},     // from column 1 never moves first
      {81, "x", 6, 1, 6, 2},                     // after a write that filled column 80
      {80, "", 5, 80, 5, 80},                    // nothing to write never moves
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.column) + ", " + std::to_string(c.text.size()) +
                 " bytes");
    ScreenModel screen;
    screen.Clear();
    if (c.column == 81) {
      screen.MoveTo(5, 1);
      screen.WriteText(std::string(80, '-'));
    } else {
      screen.MoveTo(5, c.column);
    }
    screen.SetColour(12);
    screen.WriteText(c.text);
    if (!c.text.empty()) {
      EXPECT_EQ(screen.At(c.first_row, c.first_column), (ConsoleCell{'x', 12}));
    }
    EXPECT_EQ(screen.cursor_row(), c.end_row);
    EXPECT_EQ(screen.cursor_column(), c.end_column);
  }
}

TEST(ScreenModelTest, WriteLineEndsAtTheNextRowsStartAndTheLastRowScrolls) {
  ScreenModel screen;
  screen.Clear();
  screen.MoveTo(24, 10);
  screen.WriteLine("second last");
  EXPECT_EQ(screen.cursor_row(), 25);
  EXPECT_EQ(screen.cursor_column(), 1);
  screen.WriteLine("last");
  EXPECT_EQ(screen.cursor_row(), 25);
  EXPECT_EQ(screen.At(23, 10).character, 's');
  EXPECT_EQ(screen.At(24, 1).character, 'l');
  EXPECT_EQ(screen.At(25, 1).character, ' ');
}

TEST(ScreenModelTest, PlainTextDropsTrailingBlanksAndTrailingEmptyRows) {
  ScreenModel screen;
  screen.Clear();
  EXPECT_EQ(screen.PlainText(), "");
  screen.MoveTo(2, 3);
  screen.WriteLine("ab   ");
  screen.MoveTo(4, 80);
  screen.WriteText("z");
  EXPECT_EQ(screen.PlainText(), "\n  ab\n\n" + std::string(79, ' ') + "z\n");
}

TEST(ScreenModelTest, TheRevisionCountsOnlyRealChanges) {
  ScreenModel screen;
  screen.Clear();
  screen.MoveTo(13, 33);
  screen.SetColour(11);
  screen.WriteLine("Callers' Data Search");
  const unsigned long drawn = screen.revision();
  screen.MoveTo(13, 33);
  screen.WriteLine("Callers' Data Search");
  EXPECT_EQ(screen.revision(), drawn) << "the same text again changes nothing";
  screen.MoveTo(13, 33);
  screen.SetColour(12);
  screen.WriteLine("Callers' Data Search");
  EXPECT_NE(screen.revision(), drawn) << "the same text in another colour is a change";
  const unsigned long recoloured = screen.revision();
  screen.Clear();
  EXPECT_NE(screen.revision(), recoloured);
}

}  // namespace
}  // namespace kesdol
