/*
 * Checks snapshots in both directions. The column files of a real pass go through SnapshotOf and
 * SnapshotBytes to an exact text, a snapshot built by hand goes through SnapshotBytes and
 * ParseSnapshot back to its fields, and broken texts must give ParseSnapshot's exact fault. The
 * expected texts spell out tabs and line ends, so a change of the format has to change them too.
 */
#include "history/snapshot.h"

#include <gtest/gtest.h>

#include <string>

#include "configuration/configuration.h"
#include "testing/scratch_dir.h"
#include "testing/user_file_builder.h"

namespace kesdol {
namespace {

using namespace std::chrono;
using testing::ScratchDir;
using testing::UserFileBuilder;

// The snapshot of a pass's column files: each record's listed name, as the bulletins list it,
// and its four counts as the run read them.
TEST(SnapshotTest, TakesEveryUserOfThePassInRecordOrder) {
  ScratchDir scratch;
  // The calls come back as 40000 - 65536 = -25536, a signed 16-bit reading, while 2000000000
  // messages come through whole. The quotes inside a name stay, and an empty name still gets its
  // line, which ends after the last tab.
  UserFileBuilder()
      .Add({.name = "Ann \"the\" Lee",
            .calls = 40000,
            .uploads = -3,
            .downloads = 7,
            .messages = 2000000000})
      .Add({.name = "Esc\x1B[2J", .calls = 1})
      .Add({.name = "", .calls = 0})
      .WriteTo("users.dat");
  Configuration configuration;
  configuration.name_source = "R";
  UserFile user_file = OpenUserFile("users.dat");
  SlotTable slots(user_file.table_size());
  std::optional<ColumnFiles> columns = ExtractionPass(configuration, user_file, slots, [](auto) {});
  const Snapshot snapshot = SnapshotOf(columns, "/bbs", 2027y / January / 1);
  EXPECT_EQ(SnapshotBytes(snapshot),
            "kesdol snapshot 1\n"
            "board\t/bbs\n"
            "date\t2027-01-01\n"
            "record\tcalls\tuploads\tdownloads\tmessages\tname\n"
            "1\t-25536\t-3\t7\t2000000000\tAnn \"the\" Lee\n"
            "2\t1\t0\t0\t0\tEsc?[2J\n"
            "3\t0\t0\t0\t0\t\n");
  // The column files are still read back from their start.
  EXPECT_EQ(columns->names.ReadLine(), "\"Ann \"the\" Lee\"");

  std::optional<ColumnFiles> none;
  EXPECT_TRUE(SnapshotOf(none, "/bbs", 2027y / January / 1).users.empty());
}

TEST(SnapshotTest, ReadsBackWhatItWrote) {
  // Record 4 follows record 1: the numbers must rise but may leave gaps.
  const Snapshot snapshot{.board = "C:\\BBS",
                          .date = 2026y / December / 31,
                          .users = {{1, "Zo\x89 \xC9\xCD", {5, 0, -1, 9}}, {4, "", {0, 0, 0, 0}}}};
  const ParsedSnapshot parsed = ParseSnapshot(SnapshotBytes(snapshot));
  // The ASSERTs end the test before an empty optional is dereferenced or a missing user indexed.
  ASSERT_TRUE(parsed.snapshot) << parsed.fault;
  EXPECT_EQ(parsed.snapshot->board, snapshot.board);
  EXPECT_EQ(parsed.snapshot->date, snapshot.date);
  ASSERT_EQ(parsed.snapshot->users.size(), 2u);
  EXPECT_EQ(parsed.snapshot->users[0].name, "Zo\x89 \xC9\xCD");
  EXPECT_EQ(parsed.snapshot->users[0].counts, (std::array<std::int32_t, 4>{5, 0, -1, 9}));
  EXPECT_EQ(parsed.snapshot->users[1].record, 4);
}

TEST(SnapshotTest, ADamagedOrForeignFileHoldsNone) {
  const std::string head =
      "kesdol snapshot 1\nboard\t/bbs\ndate\t2027-01-01\n"
      "record\tcalls\tuploads\tdownloads\tmessages\tname\n";
  const std::pair<std::string, std::string> cases[] = {
      {"", "line 1: it does not end with a line end"},
      {head + "1\t2\t3\t4\t5\tcut", "line 1: it does not end with a line end"},
      {"kesdol snapshot 2\n", "line 1: it is no snapshot of kesdol 1"},
      {"<html>\n", "line 1: it is no snapshot of kesdol 1"},
      {"kesdol snapshot 1\nboard /bbs\ndate\t2027-01-01\nrecord\n",
       "line 2: the board's line is missing"},
      {"kesdol snapshot 1\nboard\t/bbs\ndate\t2027-02-30\nrecord\n",
       "line 3: the date's line is missing or holds no date"},
      {head + "1\t2\t3\t4\tname\n",
       "line 5: a user's line does not hold a record number and four counts"},
      {head + "1\t2\t3\t4\t99999999999\tname\n",
       "line 5: a user's line does not hold a record number and four counts"},
      {head + "2\t0\t0\t0\t0\ta\n1\t0\t0\t0\t0\tb\n", "line 6: the record numbers do not rise"},
  };
  for (const auto& [bytes, fault] : cases) {
    const ParsedSnapshot parsed = ParseSnapshot(bytes);
    EXPECT_FALSE(parsed.snapshot) << bytes;
    EXPECT_EQ(parsed.fault, fault) << bytes;
  }
}

}  // namespace
}  // namespace kesdol
