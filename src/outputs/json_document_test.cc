/*
 * Checks the JSON text that JsonDocument makes from tables filled by hand, so no ranking or
 * history is needed. The first test compares the whole text byte for byte, which fixes key order,
 * indentation and the closing line feed. The other two parse the text back with nlohmann::json and
 * compare single values, which covers the cut to the asked rows and the escaping. Names go in as
 * code page 437 bytes and are expected back as UTF-8.
 */
#include "outputs/json_document.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace kesdol {
namespace {

// The text and the number come from the same count, so an entry cannot disagree with itself: 412
// gives value "412" and count 412.
ShownEntry Entry(std::string name, std::int32_t count) {
  return ShownEntry{.name = name, .value = std::to_string(count), .count = count};
}

// "C1", "C2", ...: a name that tells its place.
std::string Numbered(char letter, int number) {
  std::string name(1, letter);
  name += std::to_string(number);
  return name;
}

// A board whose name and users' names hold letters of code page 437, two users tied on calls.
ShownTables SmallBoard() {
  // Byte 0x81 is "ü" in code page 437, and the expected text below holds it as UTF-8.
  ShownTables tables{.board_name = "The Kestrel's Aerie \x81",
                     .date = "2027-01-01",
                     .entries = {},
                     .has_previous = false,
                     .periods = {}};
  // The two users with 398 calls must come out in this order at places 2 and 3, so a tie neither
  // shares a place nor is sorted again.
  tables.entries[IndexOf(Category::kCalls)] = {Entry("Jos\x82 M\x81ller", 412),
                                               Entry("Ellis Thornbury", 398),
                                               Entry("Zo\x89 \x8fngstr\x94m", 398)};
  tables.entries[IndexOf(Category::kUploads)] = {Entry("G\x81nter Wei\xe1", 60)};
  // A negative count must come out as the plain number -5. Messages are left without entries, to
  // show that an empty category keeps its title and an empty list.
  tables.entries[IndexOf(Category::kDownloads)] = {Entry("Tomasz", -5)};
  return tables;
}

TEST(JsonDocumentTest, LaysOutTheTablesAsTheSchemaTellsIndentedByTwoBlanks) {
  EXPECT_EQ(JsonDocument(SmallBoard(), 12), R"({
  "board": "The Kestrel's Aerie ü",
  "date": "2027-01-01",
  "rows": 12,
  "categories": {
    "calls": {
      "title": "TOTAL CALLS",
      "entries": [
        {
          "place": 1,
          "name": "José Müller",
          "value": 412
        },
        {
          "place": 2,
          "name": "Ellis Thornbury",
          "value": 398
        },
        {
          "place": 3,
          "name": "Zoë Ångström",
          "value": 398
        }
      ]
    },
    "uploads": {
      "title": "TOTAL UPLOADS",
      "entries": [
        {
          "place": 1,
          "name": "Günter Weiß",
          "value": 60
        }
      ]
    },
    "downloads": {
      "title": "TOTAL DOWNLOADS",
      "entries": [
        {
          "place": 1,
          "name": "Tomasz",
          "value": -5
        }
      ]
    },
    "messages": {
      "title": "TOTAL MESSAGES",
      "entries": []
    }
  }
}
)");
}

// Each category holds its first `rows` entries, or all it has when it has fewer, in its order.
TEST(JsonDocumentTest, HoldsAtMostTheRowsAskedForInTheOrderOfTheTables) {
  ShownTables tables{
      .board_name = "B", .date = "2027-01-01", .entries = {}, .has_previous = false, .periods = {}};
  for (int rank = 1; rank <= 99; ++rank) {
    // Counts fall from 999 at rank 1 to 901 at rank 99, so a wrong order shows in the values as
    // well as in the names.
    tables.entries[IndexOf(Category::kCalls)].push_back(Entry(Numbered('C', rank), 1000 - rank));
  }
  for (int rank = 1; rank <= 5; ++rank) {
    // All five counts are equal, so only the order of the table can tell these entries apart.
    tables.entries[IndexOf(Category::kMessages)].push_back(Entry(Numbered('M', rank), 7));
  }
  struct Case {
    int rows;
    std::size_t calls;
    std::size_t messages;
  };
  for (const Case& c : {Case{1, 1, 1}, Case{5, 5, 5}, Case{12, 12, 5}, Case{99, 99, 5}}) {
    const nlohmann::json document = nlohmann::json::parse(JsonDocument(tables, c.rows));
    // "rows" repeats the number asked for, even where a category holds fewer: with 12 asked,
    // messages still has 5 entries.
    EXPECT_EQ(document["rows"], c.rows);
    const nlohmann::json& calls = document["categories"]["calls"]["entries"];
    const nlohmann::json& messages = document["categories"]["messages"]["entries"];
    // An ASSERT, since the loops below run over the sizes found and would pass without checking
    // anything if a list came out empty.
    ASSERT_EQ(calls.size(), c.calls) << c.rows;
    ASSERT_EQ(messages.size(), c.messages) << c.rows;
    EXPECT_EQ(document["categories"]["uploads"]["entries"].size(), 0u);
    for (std::size_t index = 0; index < calls.size(); ++index) {
      EXPECT_EQ(calls[index]["place"], index + 1);
      EXPECT_EQ(calls[index]["name"], Numbered('C', static_cast<int>(index) + 1));
      // Index 0 is rank 1, whose count is 1000 - 1 = 999.
      EXPECT_EQ(calls[index]["value"], 999 - static_cast<int>(index));
    }
    for (std::size_t index = 0; index < messages.size(); ++index) {
      EXPECT_EQ(messages[index]["name"], Numbered('M', static_cast<int>(index) + 1));
    }
  }
}

// A name is data: JSON's escapes carry every character, quotes, backslashes, control characters
// and the board's own codes, to the reader as it was, and no control byte stands in the
// document itself.
TEST(JsonDocumentTest, CarriesEveryNameAsItWasWithNoControlByteInTheDocument) {
  struct Case {
    std::string name;
    std::string utf8;
  };
  const Case cases[] = {
      {"\"quoted\" \\ back", "\"quoted\" \\ back"},
      {"\x01\x07\x08\t\n\x0c\r\x1a\x1b[2J\x1f\x7f", "\x01\x07\x08\t\n\x0c\r\x1a\x1b[2J\x1f\x7f"},
      {"\x80\xb3\xcd\xdb\xe1\xfe\xff", "Ç│═█ß■\u00a0"},
      {"{calls.1.name} @X0F|07|CL </script>", "{calls.1.name} @X0F|07|CL </script>"},
      {"", ""},
  };
  ShownTables tables{.board_name = "\x1b[5m\"Board\"\x7f",
                     .date = "2027-01-01",
                     .entries = {},
                     .has_previous = false,
                     .periods = {}};
  for (const Case& c : cases)
    tables.entries[IndexOf(Category::kUploads)].push_back(Entry(c.name, 1));

  const std::string document = JsonDocument(tables, 99);
  ASSERT_TRUE(document.ends_with("}\n"));
  // The last byte is left out, as the check above has already shown it to be the closing line
  // feed.
  for (std::size_t at = 0; at + 1 < document.size(); ++at) {
    // Made unsigned so that UTF-8 bytes from 0x80 up do not turn negative where char is signed and
    // fail the comparison with 0x20.
    const auto byte = static_cast<unsigned char>(document[at]);
    // Line feeds of the indentation are allowed. One left raw inside a name would still be caught,
    // since the parser below refuses control characters in strings.
    if (byte == '\n') continue;
    // JSON itself lets 0x7F stand unescaped in a string, so a parser alone would not notice it.
    ASSERT_TRUE(byte >= 0x20 && byte != 0x7f) << "byte " << static_cast<int>(byte) << " at " << at;
  }
  const nlohmann::json parsed = nlohmann::json::parse(document);
  EXPECT_EQ(parsed["board"], "\x1b[5m\"Board\"\x7f");
  const nlohmann::json& entries = parsed["categories"]["uploads"]["entries"];
  // Must hold before the loop, which uses the same index for `cases`.
  ASSERT_EQ(entries.size(), std::size(cases));
  for (std::size_t index = 0; index < entries.size(); ++index) {
    EXPECT_EQ(entries[index]["name"], cases[index].utf8) << index;
  }
}

}  // namespace
}  // namespace kesdol
