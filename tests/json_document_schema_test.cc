// The JSON document as a web page's script reads it: documents made for generated tables,
// hostile names among them, are checked against docs/kesdol-top-tables.schema.json by Python's
// jsonschema and read back by Python's json to what went in; and the schema refuses what a
// document never holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "outputs/json_document.h"
#include "outputs/shown_tables.h"
#include "platform/code_page.h"
#include "platform/local_date.h"
#include "testing/board_random.h"
#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/top_table_builder.h"
#include "testing/user_file_builder.h"

namespace kesdol {
namespace {

using testing::BoardRandom;
using testing::ProcessResult;
using testing::RankedLine;
using testing::ReadBytes;
using testing::RunBinary;
using testing::ScratchDir;
using testing::WriteBytes;

const std::string kSourceDir = KESDOL_SOURCE_DIR;

// Names a board's callers may have chosen to break a page or a script: the quotes and backslash
// of JSON, every control byte of code page 437 (ESC among them, which the names extracted from a
// user file never hold, but a document must carry all the same), its letters and signs beyond
// ASCII, the display codes of boards and the placeholders of a template.
std::vector<std::string> HostileNames() {
  std::vector<std::string> names = {"\"Quoted\" \\Back\\slash\\",
                                    "{calls.1.name}",
                                    "@X0F@CLS@",
                                    "|07|CL|PA",
                                    "</script><b>",
                                    "\x1b[2J\x1b[5m",
                                    ""};
  // Appended, not inserted before the byte: g++ 12 at -O3 takes the insertion for an overlapping
  // copy (a false -Wrestrict).
  for (int byte = 0; byte < 0x20; ++byte)
    names.push_back(std::string("C").append(1, char(byte)) + "C");
  names.push_back("\x7f");
  for (int byte = 0x80; byte < 0x100; byte += 16) {
    std::string row;
    for (int column = 0; column < 16; ++column) row.push_back(static_cast<char>(byte + column));
    names.push_back(row);
  }
  return names;
}

// Tables as the run gives them, each entry taken from a ranked line: the hostile names first in
// every category, then names of random bytes and random counts, `depth` entries in all.
ShownTables GeneratedTables(std::uint32_t seed, std::size_t depth) {
  BoardRandom random(seed);
  ShownTables tables{.board_name = "\"The\" \\Board\\ \x1b[5m\x7f\x81\xcd",
                     .date = "2027-02-28",
                     .entries = {},
                     .has_previous = false,
                     .periods = {}};
  const std::vector<std::string> hostile = HostileNames();
  for (std::vector<ShownEntry>& entries : tables.entries) {
    for (std::size_t rank = 0; rank < depth; ++rank) {
      const std::string name =
          rank < hostile.size() ? hostile[rank] : random.Bytes(1 + random.Below(28));
      const auto count = static_cast<std::int32_t>(random.Below(199999)) - 99999;
      entries.push_back(ShownEntryOf(RankedLine(name, count)));
    }
  }
  return tables;
}

std::string Hex(std::string_view bytes) {
  std::string hex;
  for (const char byte : bytes) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(byte));
    hex += digits;
  }
  return hex;
}

// What the reader prints of the document that `tables` must give at `rows`: every value in the
// order of the schema, the names as UTF-8.
std::string Expected(const ShownTables& tables, int rows) {
  const std::pair<std::string, std::string> words[] = {{"calls", "TOTAL CALLS"},
                                                       {"uploads", "TOTAL UPLOADS"},
                                                       {"downloads", "TOTAL DOWNLOADS"},
                                                       {"messages", "TOTAL MESSAGES"}};
  std::string lines =
      "$={board,date,rows,categories}\n$.board=s:" + Hex(Utf8FromCp437(tables.board_name)) +
      "\n$.date=s:" + Hex(tables.date) + "\n$.rows=i:" + std::to_string(rows) +
      "\n$.categories={calls,uploads,downloads,messages}\n";
  for (const Category category : kCategories) {
    const auto& [key, title] = words[IndexOf(category)];
    const std::string path = "$.categories." + key;
    const std::size_t depth = std::min(tables[category].size(), static_cast<std::size_t>(rows));
    lines += path + "={title,entries}\n" + path + ".title=s:" + Hex(title) + "\n" + path +
             ".entries=[" + std::to_string(depth) + "]\n";
    for (std::size_t index = 0; index < depth; ++index) {
      const ShownEntry& entry = tables[category][index];
      const std::string at = path + ".entries." + std::to_string(index);
      lines += at + "={place,name,value}\n" + at + ".place=i:" + std::to_string(index + 1) + "\n" +
               at + ".name=s:" + Hex(Utf8FromCp437(entry.name)) + "\n" + at +
               ".value=i:" + std::to_string(entry.count) + "\n";
    }
  }
  return lines;
}

class JsonDocumentSchemaTest : public ::testing::Test {
 protected:
  // What the reader makes of `document`.
  ProcessResult Read(const std::string& document) {
    WriteBytes(scratch_ / "top.json", document);
    return RunBinary(KESDOL_PYTHON3,
                     {kSourceDir + "/tests/json_document_reader.py",
                      kSourceDir + "/docs/kesdol-top-tables.schema.json", scratch_ / "top.json"},
                     scratch_.path());
  }

  ScratchDir scratch_;
};

TEST_F(JsonDocumentSchemaTest, DocumentsOfGeneratedTablesMatchTheSchemaAndReadBackAsTheyWentIn) {
  struct Case {
    std::uint32_t seed;
    std::size_t depth;  // of every category
    int rows;
  };
  const Case cases[] = {
      {1, 0, 12},    // a board where nobody takes part
      {2, 5, 12},    // fewer users than rows
      {3, 60, 12},   // the bulletins' depth
      {4, 60, 1},    // the least
      {5, 120, 99},  // the most, every hostile name and random ones
      {6, 99, 99},   // exactly as many as asked for
      {7, 120, 55},  // past the hostile names
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed) + ", rows " + std::to_string(c.rows));
    const ShownTables tables = GeneratedTables(c.seed, c.depth);
    const ProcessResult read = Read(JsonDocument(tables, c.rows));
    ASSERT_EQ(read.exit_status, 0) << read.errors;
    EXPECT_EQ(read.output, Expected(tables, c.rows));
  }
}

// Each change makes a document that JsonDocument never writes, and the schema must refuse it for
// the reason given: a script may rely on what the schema promises.
TEST_F(JsonDocumentSchemaTest, RefusesWhatADocumentNeverHolds) {
  ShownTables tables{
      .board_name = "B", .date = "2027-02-28", .entries = {}, .has_previous = false, .periods = {}};
  tables.entries[IndexOf(Category::kCalls)] = {ShownEntryOf(RankedLine("{calls.1.name}", 412)),
                                               ShownEntryOf(RankedLine("Ellis", 398))};
  tables.entries[IndexOf(Category::kUploads)] = {ShownEntryOf(RankedLine("Bo", 7))};
  tables.entries[IndexOf(Category::kDownloads)] = {ShownEntryOf(RankedLine("Cy", -5))};
  const std::string document = JsonDocument(tables, 12);
  ASSERT_EQ(Read(document).output, Expected(tables, 12));

  const struct {
    std::string from;
    std::string to;
    std::string reason;
  } changes[] = {
      {"\"rows\": 12", "\"rows\": 0", "0 is less than the minimum of 1"},
      {"\"rows\": 12", "\"rows\": 100", "100 is greater than the maximum of 99"},
      {"\"rows\": 12", "\"rows\": 12.5", "12.5 is not of type 'integer'"},
      {"2027-02-28", "2027-2-28", "'2027-2-28' does not match"},
      {"2027-02-28", "28.02.2027", "'28.02.2027' does not match"},
      {"2027-02-28", "2027-13-01", "'2027-13-01' does not match"},
      {"2027-02-28", "2027-02-28T04:30", "'2027-02-28T04:30' does not match"},
      {"\"place\": 1,", "\"place\": 0,", "0 is less than the minimum of 1"},
      {"\"place\": 1,", "\"place\": 100,", "100 is greater than the maximum of 99"},
      {"\"place\": 1,", "\"place\": \"1\",", "'1' is not of type 'integer'"},
      {"\"place\": 1,", "", "'place' is a required property"},
      {"\"place\": 1,", "\"place\": 1, \"rank\": 1,", "('rank' was unexpected)"},
      {"\"value\": 412", "\"value\": \"412\"", "'412' is not of type 'integer'"},
      {"\"value\": 412", "\"value\": 4.5", "4.5 is not of type 'integer'"},
      {"\"value\": 412", "\"value\": 2147483648", "is greater than the maximum of 2147483647"},
      {"\"{calls.1.name}\"", "null", "None is not of type 'string'"},
      {"\"{calls.1.name}\"", "\"Abcdefghijklmnopqrstuvwxyz012\"", "is too long"},
      {"\"board\": \"B\"", "\"board\": 1", "1 is not of type 'string'"},
      {"\"rows\": 12,", "\"rows\": 12, \"users\": 3,", "('users' was unexpected)"},
      {"\"title\": \"TOTAL CALLS\"", "\"title\": \"CALLS\"", "'TOTAL CALLS' was expected"},
      {"\"title\": \"TOTAL CALLS\",", "", "'title' is a required property"},
      {"\"messages\"", "\"mail\"", "'messages' is a required property"},
      {"\"entries\": []", "\"entries\": {}", "{} is not of type 'array'"},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.from + " -> " + change.to);
    std::string changed = document;
    const std::size_t at = changed.find(change.from);
    ASSERT_NE(at, std::string::npos);
    changed.replace(at, change.from.size(), change.to);
    const ProcessResult read = Read(changed);
    EXPECT_EQ(read.exit_status, 0) << read.errors;
    EXPECT_TRUE(read.output.starts_with("invalid: ")) << read.output;
    EXPECT_NE(read.output.find(change.reason), std::string::npos) << read.output;
  }

  // A hundred rows asked for, which the command line never lets through, give a hundred entries.
  const ProcessResult hundred = Read(JsonDocument(GeneratedTables(9, 100), 100));
  EXPECT_TRUE(hundred.output.starts_with("invalid: ")) << hundred.output;
}

// A whole run's document, as --json writes it beside the bulletins: the schema takes it, and it
// holds the ranked users as deep as asked, the hostile names as the user file holds them.
TEST_F(JsonDocumentSchemaTest, AWholeRunsDocumentMatchesTheSchema) {
  testing::ConfigurationFile{}.WriteTo(scratch_.path());
  testing::UserFileBuilder users;
  const std::vector<std::string> names = {"\"Q\" \\B", "{calls.1.name}", "@X0F|07", "Jos\x82"};
  for (int k = 0; k < 15; ++k) {
    users.Add({.name = k < 4 ? names[k] : "User " + std::to_string(k), .calls = 100 - k});
  }
  users.WriteTo(scratch_ / "users.dat");
  const ProcessResult run = RunBinary(testing::KesdolBinary(),
                                      {"--json", "out.json", "--json-rows", "13"}, scratch_.path());
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  const ProcessResult read = Read(ReadBytes(scratch_ / "out.json"));
  ASSERT_EQ(read.exit_status, 0) << read.errors;
  const std::string& values = read.output;
  EXPECT_FALSE(values.starts_with("invalid: ")) << values;
  EXPECT_NE(values.find("$.date=s:" + Hex(DateText(LocalDate())) + "\n"), std::string::npos);
  for (const char* category : {"calls", "uploads", "downloads", "messages"}) {
    EXPECT_NE(values.find("$.categories." + std::string(category) + ".entries=[13]\n"),
              std::string::npos)
        << category;
  }
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::string at = "$.categories.calls.entries." + std::to_string(k);
    EXPECT_NE(values.find(at + ".name=s:" + Hex(Utf8FromCp437(names[k])) + "\n" + at +
                          ".value=i:" + std::to_string(100 - k) + "\n"),
              std::string::npos)
        << names[k];
  }
}

}  // namespace
}  // namespace kesdol
