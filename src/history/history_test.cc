#include "history/history.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/local_date.h"
#include "platform/run_error.h"
#include "testing/scratch_dir.h"

namespace kesdol {
namespace {

using namespace std::chrono;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::ListDirectory;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

Snapshot SnapshotFor(std::string board, year_month_day date, std::int32_t calls) {
  return {.board = std::move(board), .date = date, .users = {{1, "Ann", {calls, 0, 0, 0}}}};
}

void Plant(year_month_day date, const std::string& board = "/bbs") {
  WriteBytes("history/" + SnapshotName(date), SnapshotBytes(SnapshotFor(board, date, 1)));
}

TEST(HistoryTest, KeepsADaysSnapshotAndRemovesOnlyItsOwnOlderThanTheKeptDays) {
  ScratchDir scratch;
  std::filesystem::create_directory("history");
  for (const year_month_day date :
       {2025y / December / 1, 2025y / December / 2, 2026y / December / 1, 2027y / January / 1}) {
    Plant(date);
  }
  // Another program's files, and names almost kesdol's, stay.
  for (const char* other : {"kesdol-snapshot-2020-01-01.txt.bak", "notes.txt",
                            "kesdol-snapshot-2020-13-01.txt", "Kesdol-snapshot-2020-01-01.txt"}) {
    WriteBytes(std::string("history/") + other, "x");
  }
  std::vector<std::string> notes;
  History history("history", 31, "/bbs", notes);
  EXPECT_THAT(history.dates(), ElementsAre(2025y / December / 1, 2025y / December / 2,
                                           2026y / December / 1, 2027y / January / 1));
  // A second run of the day replaces the day's snapshot; the 31 days before it are kept.
  ClearedFolders folders;
  history.Keep(SnapshotFor("/bbs", 2027y / January / 1, 7), folders);
  EXPECT_THAT(ListDirectory("history"),
              ElementsAre("Kesdol-snapshot-2020-01-01.txt", "kesdol-snapshot-2020-01-01.txt.bak",
                          "kesdol-snapshot-2020-13-01.txt", "kesdol-snapshot-2026-12-01.txt",
                          "kesdol-snapshot-2027-01-01.txt", "notes.txt"));
  EXPECT_EQ(ReadBytes("history/kesdol-snapshot-2027-01-01.txt"),
            SnapshotBytes(SnapshotFor("/bbs", 2027y / January / 1, 7)));
  EXPECT_TRUE(notes.empty());
}

// A clock set back writes the snapshot of the day it believes in and removes nothing newer.
TEST(HistoryTest, AClockSetBackRemovesNoNewerSnapshot) {
  ScratchDir scratch;
  std::filesystem::create_directory("history");
  Plant(2027y / January / 1);
  Plant(2027y / January / 2);
  std::vector<std::string> notes;
  History history("history", 1, "/bbs", notes);
  ClearedFolders folders;
  history.Keep(SnapshotFor("/bbs", 2020y / June / 1, 1), folders);
  EXPECT_THAT(ListDirectory("history"),
              ElementsAre("kesdol-snapshot-2020-06-01.txt", "kesdol-snapshot-2027-01-01.txt",
                          "kesdol-snapshot-2027-01-02.txt"));
}

TEST(HistoryTest, ADamagedSnapshotIsPassedOverWithANote) {
  ScratchDir scratch;
  std::filesystem::create_directory("history");
  Plant(2026y / December / 30);
  WriteBytes("history/" + SnapshotName(2026y / December / 31), "garbage");
  std::filesystem::create_directory("history/" + SnapshotName(2027y / January / 1));
  // A snapshot whose name and date disagree is no snapshot of its name's day.
  WriteBytes("history/" + SnapshotName(2026y / December / 29),
             SnapshotBytes(SnapshotFor("/bbs", 2026y / December / 28, 1)));
  std::vector<std::string> notes;
  History history("history", 30, "/bbs", notes);
  EXPECT_THAT(notes, ElementsAre("\"history/kesdol-snapshot-2026-12-31.txt\", a snapshot "
                                 "(--history) is passed over: line 1: it does not end with a "
                                 "line end"));
  notes.clear();
  EXPECT_FALSE(history.Read(2026y / December / 29, notes));
  EXPECT_THAT(notes, ElementsAre(HasSubstr("2026-12-29.txt\", a snapshot (--history) is passed "
                                           "over: line 3: it is dated 2026-12-28")));
  EXPECT_TRUE(history.Read(2026y / December / 30, notes));
}

TEST(HistoryTest, TwoBoardsMustNotShareAFolder) {
  ScratchDir scratch;
  std::filesystem::create_directory("history");
  Plant(2026y / December / 30, "/bbs");
  Plant(2026y / December / 31, "/other");
  std::vector<std::string> notes;
  try {
    History("history", 30, "/bbs", notes);
    ADD_FAILURE() << "a shared folder was taken";
  } catch (const RunError& error) {
    EXPECT_EQ(error.what(), std::string("cannot keep the history in \"history\", the history "
                                        "folder (--history): its snapshot of 2026-12-31 is of the "
                                        "board in \"/other\", and two boards must not share a "
                                        "history folder"));
  }
  EXPECT_NO_THROW(History("history", 30, "/other", notes));
  // Older than the newest, another board's snapshot is passed over for this board's periods.
  Plant(2026y / December / 29, "/bbs");
  Plant(2027y / January / 1, "/other");
  notes.clear();
  History other("history", 30, "/other", notes);
  EXPECT_EQ(DateText(other.NewestBefore(2027y / January / 1, notes)->date), "2026-12-31");
  // None of its own old enough: the oldest of its own.
  EXPECT_EQ(DateText(other.PeriodStart(2027y / January / 1, 3, notes)->date), "2026-12-31");
  EXPECT_THAT(notes, ElementsAre(HasSubstr("2026-12-29.txt\", a snapshot (--history) is passed "
                                           "over: it is of the board in \"/bbs\""),
                                 HasSubstr("2026-12-30.txt\", a snapshot (--history) is passed "
                                           "over: it is of the board in \"/bbs\"")));
  try {
    History("missing", 30, "/bbs", notes);
    ADD_FAILURE() << "a missing folder was taken";
  } catch (const RunError& error) {
    EXPECT_EQ(error.what(), std::string("cannot open \"missing\", the history folder "
                                        "(--history): No such file or directory"));
  }
}

// The snapshot a period counts from: the newest at least its days old, over the days missing;
// without one old enough the oldest there is; a damaged one passed over; none at all for a folder
// of no snapshot before the run's day.
TEST(HistoryTest, APeriodCountsFromTheNewestSnapshotOldEnoughOrElseTheOldest) {
  ScratchDir scratch;
  std::filesystem::create_directory("history");
  for (const year_month_day date :
       {2026y / December / 1, 2026y / December / 20, 2026y / December / 31, 2027y / January / 1}) {
    Plant(date);
  }
  WriteBytes("history/" + SnapshotName(2026y / December / 24), "damaged");
  std::vector<std::string> notes;
  History history("history", 400, "/bbs", notes);
  const year_month_day today = 2027y / January / 1;
  const auto start = [&](int days) {
    const Snapshot* snapshot = history.PeriodStart(today, days, notes);
    return snapshot ? DateText(snapshot->date) : std::string("none");
  };
  EXPECT_EQ(start(1), "2026-12-31");
  EXPECT_EQ(start(7), "2026-12-20");  // the 24th is damaged, the days between are missing
  EXPECT_EQ(start(12), "2026-12-20");
  EXPECT_EQ(start(13), "2026-12-01");
  EXPECT_EQ(start(365), "2026-12-01");  // none old enough: the oldest
  EXPECT_EQ(DateText(history.NewestBefore(today, notes)->date), "2026-12-31");
  EXPECT_EQ(history.NewestBefore(2026y / December / 1, notes), nullptr);
  EXPECT_EQ(history.PeriodStart(2026y / December / 1, 7, notes), nullptr);
  // The damaged snapshot was read once, however often it was passed over.
  EXPECT_EQ(notes.size(), 1u);
}

}  // namespace
}  // namespace kesdol
