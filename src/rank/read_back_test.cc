#include "rank/read_back.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "board/work_file_names.h"
#include "configuration/configuration.h"
#include "extract/user_file.h"
#include "platform/run_error.h"
#include "testing/scratch_dir.h"
#include "testing/user_file_builder.h"
#include "text/round_to_integer.h"
#include "text/text_file.h"

namespace kesdol {
namespace {

using namespace std::string_literals;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::UserFileBuilder;
using testing::WriteBytes;

// Slots that the read-back did not fill, five bytes for a count and 28 for a name. Entry 0 stays
// like this in these tests.
const std::string kNul5(5, '\0');
const std::string kNul28(28, '\0');

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The slot table as the run makes it, TableSize entries all unfilled, and the whole users.
struct Tables {
  SlotTable slots;
  int users = 0;
};

Tables TablesFor(float record_count) {
  return Tables{.slots = SlotTable(RoundToInteger(record_count, IntegerWidth::k32) + 1),
                .users = static_cast<int>(std::floor(record_count))};
}

struct Columns {
  std::string names;
  std::string calls;
  // An omitted column becomes an empty file, not a missing one. It opens normally and leaves its
  // slots unfilled, so a test can give just the columns it examines.
  std::string uploads = "";
  std::string downloads = "";
  std::string messages = "";
};

// The five column files handed on as the extraction pass does, but holding `columns` at their
// reading: written at their names after the pass wrote other lines, they read back as changed
// since, so that every slot comes from what they hold.
ColumnFiles WriteColumns(const Columns& columns) {
  const auto written = [](const char* name, const std::string& bytes) {
    OutputFile file = CreateWorkFile(name);
    file.WriteText("\"by the pass\"\r\n");
    InputFile handed_on = std::move(file).ReadBack();
    WriteBytes(name, bytes);
    return handed_on;
  };
  return ColumnFiles{
      .names = written(kNameColumnFile, columns.names),
      .counts = {written(ColumnFile(Category::kCalls), columns.calls),
                 written(ColumnFile(Category::kUploads), columns.uploads),
                 written(ColumnFile(Category::kDownloads), columns.downloads),
                 written(ColumnFile(Category::kMessages), columns.messages)},
  };
}

std::vector<std::string> NameSlots(const Tables& tables) {
  std::vector<std::string> slots;
  for (const SlotEntry& entry : tables.slots) slots.emplace_back(entry.name_slot.View());
  return slots;
}

std::vector<std::string> ValueSlots(const Tables& tables, Category category) {
  std::vector<std::string> slots;
  for (const SlotEntry& entry : tables.slots) {
    slots.emplace_back(entry.value_slot(category).View());
  }
  return slots;
}

TEST(ReadBackColumnsTest, FillsEverySlotOfABoardFromItsColumnFiles) {
  ScratchDir scratch;
  ColumnFiles columns = WriteColumns({
      .names = "\"Ann Lee\"\r\n\"  Bob, Jr.\"\r\n\"\"\r\n\"Abcdefghijklmnopqrstuvwxyz0123\"\r\n",
      .calls = "12\r\n-3\r\n0\r\n123456\r\n",
      .uploads = "1\r\n2\r\n3\r\n4\r\n",
      .downloads = "-32768\r\n0\r\n0\r\n99999\r\n",
      .messages = "7\r\n8\r\n9\r\n10\r\n",
  });
  Tables tables = TablesFor(4);
  ReadBackColumns(std::move(columns), tables.users, tables.slots);

  EXPECT_EQ(NameSlots(tables),
            (std::vector<std::string>{kNul28, Padded("Ann Lee", 28), Padded("  Bob, Jr.", 28),
                                      Padded("", 28), "Abcdefghijklmnopqrstuvwxyz01"}));
  EXPECT_EQ(ValueSlots(tables, Category::kCalls),
            (std::vector<std::string>{kNul5, "12   ", "-3   ", "0    ", "12345"}));
  EXPECT_EQ(ValueSlots(tables, Category::kUploads),
            (std::vector<std::string>{kNul5, "1    ", "2    ", "3    ", "4    "}));
  EXPECT_EQ(ValueSlots(tables, Category::kDownloads),
            (std::vector<std::string>{kNul5, "-3276", "0    ", "0    ", "99999"}));
  EXPECT_EQ(ValueSlots(tables, Category::kMessages),
            (std::vector<std::string>{kNul5, "7    ", "8    ", "9    ", "10   "}));
}

// Reading stops at the last whole user: with 2.6 users, users 1 and 2 are read and entries 0
// and 3 stay unfilled although the files hold a third line.
TEST(ReadBackColumnsTest, ReadsOnlyTheWholeUsers) {
  ScratchDir scratch;
  const std::string three_counts = "1\r\n2\r\n3\r\n";
  ColumnFiles columns = WriteColumns(
      {"\"A\"\r\n\"B\"\r\n\"C\"\r\n", three_counts, three_counts, three_counts, three_counts});
  Tables tables = TablesFor(2.6f);
  ReadBackColumns(std::move(columns), tables.users, tables.slots);
  EXPECT_EQ(NameSlots(tables),
            (std::vector<std::string>{kNul28, Padded("A", 28), Padded("B", 28), kNul28}));
  for (const Category category : kCategories) {
    EXPECT_EQ(ValueSlots(tables, category),
              (std::vector<std::string>{kNul5, "1    ", "2    ", kNul5}));
  }
}

struct CountColumnCase {
  const char* what;
  std::string calls;
  std::vector<std::string> slots;  // entries 0 to 3
};

TEST(ReadBackColumnsTest, CountsFieldsNotLines) {
  const CountColumnCase cases[] = {
      {"two fields on one line shift the later users",
       "1,2\r\n3\r\n4\r\n",
       {kNul5, "1    ", "2    ", "3    "}},
      {"a short file leaves the rest unfilled", "5\r\n", {kNul5, "5    ", kNul5, kNul5}},
      {"an empty file fills nothing", "", {kNul5, kNul5, kNul5, kNul5}},
      {"the file ends at its first 0x1A", "5\r\n6\x1a\r\n7\r\n", {kNul5, "5    ", "6    ", kNul5}},
      {"NUL bytes are dropped",
       "1\0"
       "2\r\n\0\r\n3\r\n"s,
       {kNul5, "12   ", "     ", "3    "}},
      {"an empty line is an empty count", "\r\n  \r\n9\r\n", {kNul5, "     ", "     ", "9    "}},
  };
  for (const CountColumnCase& c : cases) {
    ScratchDir scratch;
    ColumnFiles columns = WriteColumns({"\"A\"\r\n\"B\"\r\n\"C\"\r\n", c.calls});
    Tables tables = TablesFor(3);
    ReadBackColumns(std::move(columns), tables.users, tables.slots);
    EXPECT_EQ(ValueSlots(tables, Category::kCalls), c.slots) << c.what;
  }
}

struct NameLineCase {
  std::string line;  // without its CR LF
  std::string slot;
};

TEST(ReadBackColumnsTest, TakesEachNameFromItsOwnLine) {
  const NameLineCase cases[] = {
      {"\"Ann\"", Padded("Ann", 28)},
      {"\"Bob \"The Blade\" Lee\"", Padded("Bob \"The Blade\" Lee", 28)},
      {"\"\"\"\"", Padded("\"\"", 28)},
      {"\"\"", Padded("", 28)},
      {"\"", Padded("\"", 28)},
      {"\"Ann", Padded("\"Ann", 28)},
      {"Ann\"", Padded("Ann\"", 28)},
      {"Ann", Padded("Ann", 28)},
      {"\"a, b,\"", Padded("a, b,", 28)},
      {"\"A\0n\""s, Padded("An", 28)},
      {"", Padded("", 28)},
  };
  for (const NameLineCase& c : cases) {
    ScratchDir scratch;
    ColumnFiles columns = WriteColumns({c.line + "\r\n\"Next\"\r\n", "1\r\n2\r\n"});
    Tables tables = TablesFor(2);
    ReadBackColumns(std::move(columns), tables.users, tables.slots);
    EXPECT_EQ(NameSlots(tables), (std::vector<std::string>{kNul28, c.slot, Padded("Next", 28)}))
        << c.line;
  }
}

// A double quote inside a name would end a quoted field early and move every later name onto
// the counts of the user before it; line by line, every name stays with its own user.
TEST(ReadBackColumnsTest, KeepsANameWithADoubleQuoteWithItsUser) {
  ScratchDir scratch;
  const std::string names = "\"Ann\"\r\n\"Bob \"Ace\" Lee\"\r\n\"Cy\"\r\n\"Dee\"\r\n";
  ColumnFiles columns = WriteColumns({names, "1\r\n2\r\n3\r\n4\r\n"});

  // The fixture is one that field by field would shift: Bob's name is cut at the quote, the rest
  // lands on Cy, and Cy's name on Dee.
  InputFile fields = OpenRead(kNameColumnFile);
  std::vector<Text> by_fields;
  for (int user = 1; user <= 4; ++user) by_fields.emplace_back(fields.ReadField());
  ASSERT_EQ(by_fields, (std::vector<Text>{"Ann", "Bob ", "Ace\" Lee\"", "Cy"}));
  fields.CloseFile();

  Tables tables = TablesFor(4);
  ReadBackColumns(std::move(columns), tables.users, tables.slots);
  EXPECT_EQ(NameSlots(tables),
            (std::vector<std::string>{kNul28, Padded("Ann", 28), Padded("Bob \"Ace\" Lee", 28),
                                      Padded("Cy", 28), Padded("Dee", 28)}));
}

// A board whose names and counts meet every rule of the column files' lines: quotes, commas,
// control bytes (written as "?"), the longest name, blanks at either end, counts of every width
// up to the longest, and 200 users drawn at random.
void WriteHostileBoard(const char* path) {
  UserFileBuilder users;
  const std::string names[] = {"Ann Lee",
                               "",
                               "Bob \"Ace\" Lee",
                               "a, b,",
                               "\"",
                               "Abcdefghijklmnopqrstuvwxyz0123",
                               "Esc\x1b[2J",
                               "Tab\tCR\rLF\n",
                               "\x1a end",
                               "  lead",
                               "trail  ",
                               "\xb0\xdb\xfe"};
  const std::int32_t counts[] = {0,  9,     10,     99999,  100000,     123456,
                                 -1, -9999, -10000, -25536, 2147483647, -2147483647 - 1};
  for (std::size_t i = 0; i < std::size(names); ++i) {
    users.Add({.name = names[i],
               .calls = counts[i] % 40000,
               .uploads = counts[i],
               .downloads = counts[(i + 5) % std::size(counts)],
               .messages = counts[(i + 3) % std::size(counts)] / -2});
  }
  std::mt19937 random(23);
  const auto count = [&random] {
    const int digits = static_cast<int>(random() % 10);
    const auto value = static_cast<std::int32_t>(random() % 1000000007 %
                                                 static_cast<std::uint32_t>(std::pow(10, digits)));
    return random() % 5 == 0 ? -value : value;
  };
  for (int i = 0; i < 200; ++i) {
    users.Add({.name = std::string("User ").append(std::to_string(i)),
               .calls = count() % 65536,
               .uploads = count(),
               .downloads = count(),
               .messages = count()});
  }
  users.WriteTo(path);
}

std::array<std::string, 5> ColumnFileBytes() {
  return {ReadBytes(kNameColumnFile), ReadBytes(ColumnFile(Category::kCalls)),
          ReadBytes(ColumnFile(Category::kUploads)), ReadBytes(ColumnFile(Category::kDownloads)),
          ReadBytes(ColumnFile(Category::kMessages))};
}

// The extraction pass over the board at "users.dat", listing real names, as the run makes it: its
// slot table and the column files it hands on.
struct Pass {
  Tables tables;
  std::optional<ColumnFiles> columns;
};

Pass RunPass() {
  Configuration configuration;
  configuration.name_source = "R";
  UserFile user_file = OpenUserFile("users.dat");
  Pass pass{.tables = {.slots = SlotTable(user_file.table_size()), .users = user_file.records()},
            .columns = std::nullopt};
  pass.columns = ExtractionPass(configuration, user_file, pass.tables.slots, [](std::int32_t) {});
  return pass;
}

// The pass fills the slots as the read-back of its own lines would: a table left as the pass made
// it, its files reading back unchanged, holds what the same bytes read back give.
TEST(ReadBackColumnsTest, ThePassesSlotsAreWhatItsLinesReadBackAs) {
  ScratchDir scratch;
  WriteHostileBoard("users.dat");
  Pass pass = RunPass();
  Tables& from_the_pass = pass.tables;
  const std::array<std::string, 5> bytes = ColumnFileBytes();
  ReadBackColumns(std::move(pass.columns), from_the_pass.users, from_the_pass.slots);
  EXPECT_TRUE(from_the_pass.slots.from_the_pass);

  Tables read = TablesFor(static_cast<float>(from_the_pass.users));
  ReadBackColumns(WriteColumns({bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]}), read.users,
                  read.slots);
  EXPECT_FALSE(read.slots.from_the_pass);
  EXPECT_EQ(NameSlots(from_the_pass), NameSlots(read));
  for (const Category category : kCategories) {
    EXPECT_EQ(ValueSlots(from_the_pass, category), ValueSlots(read, category)) << IndexOf(category);
  }
}

// A column file changed at its name between the pass and the read-back is read into its slots
// again, the others kept; the table is no longer the pass's.
TEST(ReadBackColumnsTest, AColumnFileChangedSinceThePassIsReadAgain) {
  ScratchDir scratch;
  UserFileBuilder()
      .Add({.name = "Ann", .calls = 5, .uploads = 1})
      .Add({.name = "Bob", .calls = 6, .uploads = 2})
      .WriteTo("users.dat");
  Pass pass = RunPass();
  Tables& tables = pass.tables;
  WriteBytes(ColumnFile(Category::kCalls), "77\r\n");
  ReadBackColumns(std::move(pass.columns), tables.users, tables.slots);
  EXPECT_FALSE(tables.slots.from_the_pass);
  EXPECT_EQ(NameSlots(tables),
            (std::vector<std::string>{kNul28, Padded("Ann", 28), Padded("Bob", 28)}));
  EXPECT_EQ(ValueSlots(tables, Category::kCalls),
            (std::vector<std::string>{kNul5, "77   ", kNul5}));
  EXPECT_EQ(ValueSlots(tables, Category::kUploads),
            (std::vector<std::string>{kNul5, "1    ", "2    "}));
}

// With no whole user the extraction pass writes no column file, so there is nothing to read: the
// run fails as opening the name column would.
TEST(ReadBackColumnsTest, ABoardWithoutUsersAndWithoutColumnFilesIsAnError) {
  ScratchDir scratch;
  Tables tables = TablesFor(0.99609375f);
  try {
    ReadBackColumns(std::nullopt, tables.users, tables.slots);
    ADD_FAILURE() << "no error without column files";
  } catch (const RunError& error) {
    EXPECT_EQ(error.what(), "cannot open ksdname.dat: No such file or directory"s);
  }
}

TEST(ReadBackColumnsTest, BlanksWhereACountShouldStandAreAnError) {
  ScratchDir scratch;
  ColumnFiles columns = WriteColumns({"\"A\"\r\n\"B\"\r\n", "1\r\n   "});
  Tables tables = TablesFor(2);
  EXPECT_THROW(ReadBackColumns(std::move(columns), tables.users, tables.slots), RunError);
}

}  // namespace
}  // namespace kesdol
