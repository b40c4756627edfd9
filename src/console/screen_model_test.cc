#include "console/screen_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  // This text goes into row 25, and ending the line there scrolls: "second last" rises from row 24
  // to 23, "last" from 25 to 24, and row 25 is left blank.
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
  // Rows 1 and 3 are blank but stand above text, so each keeps its LF; the 79 blanks of row 4 stay
  // because the z follows them.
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

std::string SpanText(const ScreenModel::Span& span) {
  return std::to_string(span.first).append("-").append(std::to_string(span.last));
}

// The changes as "rows 13-14: 13:48-50 14:40-49", or "none". Appended rather than added up, for
// g++ 12 takes an insertion before a number's text for an overlapping copy (a false -Wrestrict).
std::string Describe(const ScreenModel::Changes& changes) {
  std::string rows;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    const ScreenModel::Span& columns = changes.columns[row - 1];
    if (columns.first > columns.last) continue;
    rows.append(" ").append(std::to_string(row)).append(":").append(SpanText(columns));
  }
  if (changes.rows.first > changes.rows.last) {
    return rows.empty() ? "none" : std::string("no rows,").append(rows);
  }
  return std::string("rows ").append(SpanText(changes.rows)).append(":").append(rows);
}

void Draw(ScreenModel& screen, int row, int column, int colour, std::string_view text) {
  screen.MoveTo(row, column);
  screen.SetColour(colour);
  screen.WriteLine(text);
}

// The changes hold exactly the cells whose character or colour changed: on each row the span
// from the first to the last, which may hold unchanged cells between them, over the rows from the
// first changed to the last. A cell changed and changed back again counts.
TEST(ScreenModelTest, TheChangesSpanTheCellsThatChangedSinceTheyWereTaken) {
  struct Case {
    const char* what;
    void (*change)(ScreenModel&);
    const char* changes;
  };
  const Case cases[] = {
      {"the same text again", [](ScreenModel& s) { Draw(s, 13, 33, 11, "Callers' Data Search"); },
       "none"},
      {"a shorter text over a longer one",
       [](ScreenModel& s) { Draw(s, 13, 33, 11, "Callers' Data"); }, "none"},
      {"two cells apart", [](ScreenModel& s) { Draw(s, 13, 33, 11, "Callers' Data Scan"); },
       "rows 13-13: 13:48-50"},
      {"another colour", [](ScreenModel& s) { Draw(s, 13, 33, 12, "Callers'"); },
       "rows 13-13: 13:33-40"},
      {"blanks in another colour", [](ScreenModel& s) { Draw(s, 14, 35, 12, " 5 "); },
       "rows 14-14: 14:35-37"},
      {"two rows far apart",
       [](ScreenModel& s) {
         Draw(s, 21, 18, 15, "Donation");
         Draw(s, 1, 17, 15, "Title");
       },
       "rows 1-21: 1:17-21 21:18-25"},
      {"a text moved to the next row to fit",
       [](ScreenModel& s) { Draw(s, 13, 70, 11, "longer than the row"); }, "rows 14-14: 14:1-19"},
      {"a clear", [](ScreenModel& s) { s.Clear(); }, "rows 13-14: 13:33-52 14:40-49"},
      {"a scroll", [](ScreenModel& s) { Draw(s, 25, 1, 7, "x"); },
       "rows 12-25: 12:33-52 13:33-52 14:40-49 24:1-1 25:1-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenModel screen;
    screen.Clear();
    Draw(screen, 13, 33, 11, "Callers' Data Search");
    Draw(screen, 14, 40, 11, "% Complete");
    EXPECT_EQ(Describe(screen.TakeChanges()), "rows 13-14: 13:33-52 14:40-49");
    c.change(screen);
    EXPECT_EQ(Describe(screen.TakeChanges()), c.changes);
    EXPECT_EQ(Describe(screen.TakeChanges()), "none") << "taken once";
  }
}

}  // namespace
}  // namespace kesdol
