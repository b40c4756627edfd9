#include "outputs/template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/run_error.h"

namespace kesdol {
namespace {

constexpr std::string_view kLabel = "\"top.tpl\", a template (--template)";

// A board with three callers ranked, one uploader, no downloader and thirteen writers.
ShownTables Tables() {
  ShownTables tables{.board_name = "The Kestrel's Aerie",
                     .date = "2027-01-01",
                     .entries = {},
                     .has_previous = false,
                     .periods = {}};
  tables.entries[IndexOf(Category::kCalls)] = {
      {"Mara Quillfeather", "1234", 1234}, {"Bo", "99999", 99999}, {"Cy", "-5", -5}};
  tables.entries[IndexOf(Category::kUploads)] = {{"Uma", "7", 7}};
  for (int rank = 1; rank <= 13; ++rank) {
    tables.entries[IndexOf(Category::kMessages)].push_back(
        {"Writer " + std::to_string(rank), std::to_string(100 - rank), 100 - rank});
  }
  return tables;
}

std::string Render(std::string_view bytes) {
  return Template::Parse(bytes, kLabel).Render(Tables());
}

// The reason a template of these bytes is refused with, or "" when it is not.
std::string Refusal(std::string_view bytes) {
  try {
    Template::Parse(bytes, kLabel);
  } catch (const RunError& error) {
    return error.what();
  }
  return "";
}

TEST(TemplateTest, RendersEachPlaceholderAtItsWidth) {
  struct Case {
    std::string_view bytes;
    std::string_view output;
  };
  const Case cases[] = {
      // No placeholder: every byte as it is, escapes, macros, pipe codes and box bytes included.
      {"\x1b[1;33m@PAUSE@ |PA |07 \xC9\xCD\xBB }{{}\r\n",
       "\x1b[1;33m@PAUSE@ |PA |07 \xC9\xCD\xBB }{}\r\n"},
      // The placeholder's own span is its width: a name left, a value and a place right.
      {"[{calls.1.name}]", "[Mara Quillfeat]"},
      {"[{calls.2.name}]", "[Bo            ]"},
      {"[{calls.1.value}]", "[           1234]"},
      {"[{calls.3.place}]", "[              3]"},
      {"[{board}]", "[The Kes]"},
      {"[{date}]", "[2027-0]"},
      {"[{calls.title}]", "[TOTAL CALLS  ]"},
      {"[{downloads.title}]", "[TOTAL DOWNLOADS  ]"},
      // Tildes before the "}" widen the span, the art's own way to draw a field wider than its
      // name; a width of its own leaves them out of it.
      {"[{calls.1.name~~~~~~~~~~}]", "[Mara Quillfeather       ]"},
      {"[{date~~~~}]", "[2027-01-01]"},
      {"[{calls.1.value:>5~~~}]", "[ 1234]"},
      {"[{uploads.2.name:=-~~~}]", "[-                     ]"},
      // A width of its own, and an alignment of its own.
      {"[{board:30}]", "[The Kestrel's Aerie           ]"},
      {"[{board:>30}]", "[           The Kestrel's Aerie]"},
      {"[{calls.1.value:<6}]", "[1234  ]"},
      {"[{calls.1.value:3}]", "[123]"},
      {"[{calls.2.value:>5}]", "[99999]"},
      {"[{calls.3.value:1}]", "[-]"},
      {"[{messages.12.place:>3}]", "[ 12]"},
      {"[{messages.13.name:<9}]", "[Writer 13]"},
      {"[{date:10}]", "[2027-01-01]"},
      {"[{uploads.1.name:}]", "[Uma              ]"},
      // Past the ranked users: blanks, or the filler fitted and aligned as the text would be.
      {"[{calls.4.name}]", "[              ]"},
      {"[{uploads.2.name:8=---}]", "[---     ]"},
      {"[{uploads.2.value:5=.....}]", "[.....]"},
      {"[{uploads.2.value:4=-}]", "[   -]"},
      {"[{downloads.1.place:>2=no such place}]", "[no]"},
      {"[{downloads.99.name:<6=}]", "[      ]"},
      {"[{messages.14.name:5={x}]", "[{x   ]"},
      // A place is the entry's number, whatever its count.
      {"{calls.2.place:1}{calls.3.place:1}", "23"},
      // CR LF and LF line ends, copied as they are.
      {"{calls.1.value:4}\r\n{calls.2.value:5}\n", "1234\r\n99999\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Render(c.bytes), c.output) << c.bytes;
  // The widest placeholder.
  EXPECT_EQ(Render("{board:255}|"), "The Kestrel's Aerie" + std::string(255 - 19, ' ') + "|");
}

TEST(TemplateTest, CopiesNothingOfAnEndMarkOrASauceRecord) {
  const std::string art = "\x1b[0m{calls.1.name:4}\r\n";
  std::string record = "SAUCE00" + std::string(128 - 7, ' ');
  const std::string comments = "COMNT" + std::string(2 * 64, 'c');
  std::string commented = record;
  commented[104] = 2;
  struct Case {
    std::string bytes;
    std::string output;
  };
  const Case cases[] = {
      // The first 0x1A ends the art, and nothing after it is read, a broken placeholder included.
      {art + "\x1a" + record, "\x1b[0mMara\r\n"},
      {art + "\x1a{calls.1.", "\x1b[0mMara\r\n"},
      {"\x1a" + art, ""},
      // Without a 0x1A, a SAUCE record and its comments are left out.
      {art + record, "\x1b[0mMara\r\n"},
      {art + comments + commented, "\x1b[0mMara\r\n"},
      // A comment block that is not where the record says stays part of the art.
      {art + "COMNT" + commented, "\x1b[0mMara\r\nCOMNT"},
      // 127 bytes are not a record; and a record must end the file.
      {art + record.substr(1), "\x1b[0mMara\r\n" + record.substr(1)},
      {record + "x", record + "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Render(c.bytes), c.output) << c.bytes;
}

TEST(TemplateTest, TheCodesDirectiveShowsNothingAndTakesItsLineWhenAlone) {
  struct Case {
    std::string_view bytes;
    DisplayCodes codes;
    std::string_view output;
  };
  const Case cases[] = {
      {"top\r\n", DisplayCodes::kAll, "top\r\n"},
      {"{codes:ansi}\r\ntop\r\n", DisplayCodes::kAnsi, "top\r\n"},
      {"top\n{codes:pipe}\nend\n", DisplayCodes::kPipe, "top\nend\n"},
      {"top\r\n{codes:plain}", DisplayCodes::kPlain, "top\r\n"},
      {"{codes:all}", DisplayCodes::kAll, ""},
      // Beside anything else on its line, it leaves the line be.
      {"top {codes:ansi}\r\nend", DisplayCodes::kAnsi, "top \r\nend"},
      {"{codes:ansi} \r\nend", DisplayCodes::kAnsi, " \r\nend"},
      {"{codes:ansi}{board:3}\r\n", DisplayCodes::kAnsi, "The\r\n"},
      {"\x1b[0m{codes:ansi}\r\n", DisplayCodes::kAnsi, "\x1b[0m\r\n"},
      // A CR alone is no line end.
      {"{codes:ansi}\rend", DisplayCodes::kAnsi, "\rend"},
  };
  for (const Case& c : cases) {
    const Template parsed = Template::Parse(c.bytes, kLabel);
    EXPECT_EQ(parsed.codes(), c.codes) << c.bytes;
    EXPECT_EQ(parsed.Render(Tables()), c.output) << c.bytes;
  }
}

TEST(TemplateTest, MasksTheNamesForItsCodesAndNeverExpandsOne) {
  ShownTables tables = Tables();
  tables.board_name = "@X1FBoard|07";
  tables.entries[IndexOf(Category::kCalls)] = {{"@PAUSE@|CL\x1b[2J", "1", 1},
                                               {"{calls.1.name}", "2", 2}};
  struct Case {
    std::string_view codes;
    std::string_view output;
  };
  // The board's name is the sysop's own, shown as it is; a name is masked for the codes.
  const Case cases[] = {
      {"", "@X1FBoard|07 ?PAUSE??CL?[2J {calls.1.name}"},
      {"{codes:all}\n", "@X1FBoard|07 ?PAUSE??CL?[2J {calls.1.name}"},
      {"{codes:ansi}\n", "@X1FBoard|07 ?PAUSE?|CL?[2J {calls.1.name}"},
      {"{codes:pipe}\n", "@X1FBoard|07 @PAUSE@?CL?[2J {calls.1.name}"},
      {"{codes:plain}\n", "@X1FBoard|07 @PAUSE@|CL?[2J {calls.1.name}"},
  };
  for (const Case& c : cases) {
    const std::string bytes = std::string(c.codes) + "{board:12} {calls.1.name:14} {calls.2.name}";
    EXPECT_EQ(Template::Parse(bytes, kLabel).Render(tables), c.output) << c.codes;
  }
}

TEST(TemplateTest, TellsTheDeepestRankAnyPlaceholderNames) {
  EXPECT_EQ(Template::Parse("{board}{date}{calls.title}{{calls.50.name}", kLabel).deepest_rank(),
            0);
  EXPECT_EQ(
      Template::Parse("{calls.3.name}{uploads.12.value}{messages.7.place}", kLabel).deepest_rank(),
      12);
  EXPECT_EQ(Template::Parse("{downloads.99.name:=-}", kLabel).deepest_rank(), 99);
}

// A period's tables and each entry's movement since the previous snapshot, as the history gives
// them: up, down, the same, new; and nothing at all without a previous snapshot.
TEST(TemplateTest, ShowsAPeriodsTablesAndHowEachEntryMoved) {
  ShownTables tables = Tables();
  tables.has_previous = true;
  std::vector<ShownEntry>& calls = tables.entries[IndexOf(Category::kCalls)];
  calls[0].previous_place = 3;             // up by two
  calls[1].previous_place = 2;             // the same
  calls[2].previous_place = std::nullopt;  // new in the table
  PeriodTables week{.days = 7, .since = "2026-12-25", .entries = {}};
  week.entries[IndexOf(Category::kCalls)] = {{"Cy", "12", 12, 1}, {"Mara Quillfeather", "3", 3, 9}};
  tables.periods = {week};
  const Template art = Template::Parse(
      "{calls.1.move:3}|{calls.2.move:3}|{calls.3.move:3}|{calls.1.arrow:3}|{calls.4.move:3=-}\n"
      "{calls.7days.title:15}|{calls.7days.since:10}|{calls.7days.1.name:4}"
      "{calls.7days.1.value:3}{calls.7days.1.arrow:3}|{calls.7days.2.move:3}|{calls.7days.3.name:3="
      "-}\n",
      kLabel);
  EXPECT_EQ(art.periods(), std::vector<int>{7});
  EXPECT_EQ(art.Render(tables),
            " +2|  =|new| \x1E"
            "2|  -\n"
            "CALLS IN 7 DAYS|2026-12-25|Cy   12  =| +7|-  \n");
  // Without a snapshot before the run's day, an entry's movement shows nothing.
  tables.has_previous = false;
  EXPECT_EQ(Template::Parse("[{calls.1.move:3}{calls.1.arrow:3}]", kLabel).Render(tables),
            "[      ]");
}

TEST(TemplateTest, RefusesAMalformedOrUnknownPlaceholderWhereItStands) {
  const std::string at = std::string(kLabel) + ", line ";
  const std::string fields =
      ": a placeholder is {board}, {date}, {CATEGORY.title} or {CATEGORY.N.name}, "
      "{CATEGORY.N.value}, {CATEGORY.N.place}, {CATEGORY.N.move} or {CATEGORY.N.arrow}, CATEGORY "
      "one of calls, uploads, downloads, messages, or one of them and a period such as "
      "calls.7days (and {calls.7days.since}), and N 1 to 99";
  const std::string colour =
      " before its \"}\": a placeholder must stand in one colour, on one line, in plain ASCII (a "
      "\"{\" of the art is written \"{{\")";
  struct Case {
    std::string bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"{calls.1.nam}", at + "1, column 1: unknown placeholder \"{calls.1.nam}\"" + fields},
      {"ab\r\ncd {foo} {board}", at + "2, column 4: unknown placeholder \"{foo}\"" + fields},
      {"{}", at + "1, column 1: unknown placeholder \"{}\"" + fields},
      {"{ board}", at + "1, column 1: unknown placeholder \"{ board}\"" + fields},
      {"{Calls.1.name}", at + "1, column 1: unknown placeholder \"{Calls.1.name}\"" + fields},
      {"{calls.1}", at + "1, column 1: unknown placeholder \"{calls.1}\"" + fields},
      {"{calls.x.name}", at + "1, column 1: unknown placeholder \"{calls.x.name}\"" + fields},
      {"{calls.1.name.x}", at + "1, column 1: unknown placeholder \"{calls.1.name.x}\"" + fields},
      {"{board.title}", at + "1, column 1: unknown placeholder \"{board.title}\"" + fields},
      {"{" + std::string(70, 'x') + "}",
       at + "1, column 1: unknown placeholder \"{" + std::string(56, 'x') + "...\"" + fields},
      // A period's days, and the since of a period only.
      {"{calls.0days.1.name}",
       at + "1, column 1: the days of \"{calls.0days.1.name}\" must be 1 to 3660, written "
            "without a leading zero"},
      {"{calls.3661days.title}",
       at + "1, column 1: the days of \"{calls.3661days.title}\" must be 1 to 3660, written "
            "without a leading zero"},
      {"{calls.since}", at + "1, column 1: unknown placeholder \"{calls.since}\"" + fields},
      {"{calls.7days}", at + "1, column 1: unknown placeholder \"{calls.7days}\"" + fields},
      {"{calls.7day.1.name}",
       at + "1, column 1: unknown placeholder \"{calls.7day.1.name}\"" + fields},
      {"{calls.0.name}",
       at +
           "1, column 1: the entry number in \"{calls.0.name}\" must be 1 to 99, written without a "
           "leading zero"},
      {"{calls.100.name}",
       at + "1, column 1: the entry number in \"{calls.100.name}\" must be 1 to 99, written "
            "without a leading zero"},
      {"{calls.01.name}",
       at + "1, column 1: the entry number in \"{calls.01.name}\" must be 1 to 99, written "
            "without a leading zero"},
      {"x\n\n   {calls.1.name:0}",
       at + "3, column 4: the width in \"{calls.1.name:0}\" must be 1 to 255, written without a "
            "leading zero"},
      {"{board:256}",
       at + "1, column 1: the width in \"{board:256}\" must be 1 to 255, written without a leading "
            "zero"},
      {"{calls.1.value:5x}",
       at + "1, column 1: the format of \"{calls.1.value:5x}\" is not [<|>][WIDTH][=FILLER]: "
            "expected, for example, \":>5\", \":<40\" or \":28=---\" after the field"},
      {"{calls.1.value:<>5}",
       at + "1, column 1: the format of \"{calls.1.value:<>5}\" is not [<|>][WIDTH][=FILLER]: "
            "expected, for example, \":>5\", \":<40\" or \":28=---\" after the field"},
      {"{board:40=-}",
       at + "1, column 1: a filler (\"=...\") is what an entry's name, value or place shows past "
            "the ranked users, and \"{board:40=-}\" shows none"},
      {"{calls.title:=-}",
       at + "1, column 1: a filler (\"=...\") is what an entry's name, value or place shows past "
            "the ranked users, and \"{calls.title:=-}\" shows none"},
      // A byte outside printable ASCII: colour put inside it, a line end, a box byte.
      {"ab{calls.\x1b[31m1.name}", at + "1, column 3: \"{calls.\" holds the byte 0x1B" + colour},
      {"{calls.1\r\n.name}", at + "1, column 1: \"{calls.1\" holds a line end" + colour},
      {"x\n{board\n}", at + "2, column 1: \"{board\" holds a line end" + colour},
      {"{\xCD\xCD}", at + "1, column 1: \"{\" holds the byte 0xCD" + colour},
      // A "{" with no "}" after it.
      {"top {calls.1.name",
       at + "1, column 5: \"{calls.1.name\" ends with the file, with no \"}\" to close it (a \"{\" "
            "of the art is written \"{{\")"},
      {"{", at + "1, column 1: \"{\" ends with the file, with no \"}\" to close it (a \"{\" of the "
                 "art is written \"{{\")"},
      // The directive: a kind it knows, and once.
      {"{codes}",
       at + "1, column 1: \"{codes}\" names no display codes: expected {codes:all}, {codes:ansi}, "
            "{codes:pipe} or {codes:plain}"},
      {"{codes:ANSI}",
       at + "1, column 1: \"{codes:ANSI}\" names no display codes: expected {codes:all}, "
            "{codes:ansi}, {codes:pipe} or {codes:plain}"},
      {"{codes:ansi}\r\ntop {codes:ansi}",
       at + "2, column 5: a second \"{codes:ansi}\": the display codes were chosen at line 1, "
            "column 1, and a template chooses them once"},
  };
  for (const Case& c : cases) EXPECT_EQ(Refusal(c.bytes), c.reason) << c.bytes;
}

}  // namespace
}  // namespace kesdol
