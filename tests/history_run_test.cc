// The history a run keeps when the sysop asks for it (--history): a snapshot of every user's
// counts a day, in a folder of the sysop's, beside bulletins that stay those of a run that asks for
// nothing; what it removes, and what it does when the folder is not its own or cannot be written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "history/history.h"
#include "platform/local_date.h"
#include "testing/configuration_file.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/user_file_builder.h"

namespace kesdol {
namespace {

using namespace std::chrono;
using testing::ConfigurationFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::ListDirectory;
using testing::ProcessResult;
using testing::ReadBytes;
using testing::RunBinary;
using testing::ScratchDir;
using testing::UserFileBuilder;
using testing::WriteBytes;

void WriteBoard(const ScratchDir& scratch) {
  ConfigurationFile{}.WriteTo(scratch.path());
  UserFileBuilder()
      .Add({.name = "Ann Lee", .calls = 12, .uploads = 3, .downloads = 4, .messages = 5})
      .Add({.name = "Bo\tTern", .calls = 40000})
      .WriteTo(scratch / "users.dat");
}

ProcessResult Kesdol(const ScratchDir& scratch, const std::vector<std::string>& arguments) {
  return RunBinary(testing::KesdolBinary(), arguments, scratch.path());
}

std::string Days(year_month_day date, int days) {
  return SnapshotName(year_month_day(sys_days(date) + std::chrono::days(days)));
}

TEST(HistoryRunTest, KeepsTodaysSnapshotBesideTheBulletinsOfARunWithoutIt) {
  ScratchDir plain;
  WriteBoard(plain);
  ASSERT_EQ(Kesdol(plain, {}).exit_status, 0);

  ScratchDir scratch;
  WriteBoard(scratch);
  std::filesystem::create_directory(scratch / "history");
  const year_month_day today = LocalDate();
  // Snapshots of the board's own from before: one a day older than the days kept goes.
  for (const int days : {-11, -10, -1}) {
    WriteBytes((scratch / "history/") + Days(today, days),
               "kesdol snapshot 1\nboard\t" + scratch.path() + "\ndate\t" +
                   DateText(year_month_day(sys_days(today) + std::chrono::days(days))) +
                   "\nrecord\tcalls\tuploads\tdownloads\tmessages\tname\n");
  }
  WriteBytes(scratch / "history/notes.txt", "the sysop's\n");
  const ProcessResult result = Kesdol(scratch, {"--history", "history", "--history-days", "10"});
  ASSERT_EQ(result.exit_status, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  for (const char* bulletin : {"topusers.bbs", "topusers.ans"}) {
    EXPECT_EQ(ReadBytes(scratch / bulletin), ReadBytes(plain / bulletin)) << bulletin;
  }
  EXPECT_THAT(ListDirectory(scratch / "history"),
              ElementsAre(Days(today, -10), Days(today, -1), Days(today, 0), "notes.txt"));
  EXPECT_EQ(ReadBytes((scratch / "history/") + Days(today, 0)),
            "kesdol snapshot 1\nboard\t" + scratch.path() + "\ndate\t" + DateText(today) +
                "\nrecord\tcalls\tuploads\tdownloads\tmessages\tname\n"
                "1\t12\t3\t4\t5\tAnn Lee\n"
                "2\t-25536\t0\t0\t0\tBo?Tern\n");
  // The check tells of the folder and writes nothing.
  const ProcessResult check = Kesdol(scratch, {"--check", "--history", "history"});
  EXPECT_EQ(check.exit_status, 0) << check.errors;
  EXPECT_THAT(check.output,
              HasSubstr("The history folder \"history\" holds 3 snapshots, the "
                        "newest of " +
                        DateText(today) + "; a run keeps the snapshots of 396 days.\n"));
}

// Whatever is wrong with the history, the bulletins are written: a damaged snapshot is passed
// over with a note; a folder of another board's, or one that cannot be written, fails the run
// once the bulletins are written, and no snapshot is kept.
TEST(HistoryRunTest, AFaultOfTheHistoryNeverStopsTheBulletins) {
  struct Case {
    const char* what;
    std::function<void(const ScratchDir&)> make;
    int status;
    std::string errors;
  };
  const year_month_day today = LocalDate();
  const Case cases[] = {
      {"a damaged snapshot",
       [&](const ScratchDir& scratch) {
         std::filesystem::create_directory(scratch / "history");
         WriteBytes((scratch / "history/") + Days(today, -1), "damaged");
       },
       0,
       "kesdol: note: \"history/" + Days(today, -1) +
           "\", a snapshot (--history) is passed over: line 1: it does not end with a line "
           "end\n"},
      {"another board's folder",
       [&](const ScratchDir& scratch) {
         std::filesystem::create_directory(scratch / "history");
         WriteBytes((scratch / "history/") + Days(today, -1),
                    "kesdol snapshot 1\nboard\t/elsewhere\ndate\t" +
                        DateText(year_month_day(sys_days(today) - std::chrono::days(1))) +
                        "\nrecord\tcalls\tuploads\tdownloads\tmessages\tname\n");
       },
       1,
       "kesdol: cannot keep the history in \"history\", the history folder (--history): its "
       "snapshot of " +
           DateText(year_month_day(sys_days(today) - std::chrono::days(1))) +
           " is of the board in \"/elsewhere\", and two boards must not share a history "
           "folder\n"},
      {"a file in the folder's place",
       [](const ScratchDir& scratch) { WriteBytes(scratch / "history", "x"); }, 1,
       "kesdol: cannot open \"history\", the history folder (--history): Not a directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    WriteBoard(scratch);
    c.make(scratch);
    const ProcessResult result = Kesdol(scratch, {"--history", "history"});
    EXPECT_EQ(result.exit_status, c.status);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_TRUE(testing::FileExists(scratch / "topusers.bbs"));
    EXPECT_TRUE(testing::FileExists(scratch / "topusers.ans"));
    EXPECT_EQ(testing::FileExists((scratch / "history/") + Days(today, 0)), c.status == 0);
  }
}

// A snapshot of the board in `scratch` dated `days` from today, holding `users` as
// (record, name, calls).
void PlantSnapshot(const ScratchDir& scratch, int days,
                   const std::vector<std::tuple<int, std::string, int>>& users) {
  const year_month_day date(sys_days(LocalDate()) + std::chrono::days(days));
  std::string bytes = "kesdol snapshot 1\nboard\t" + scratch.path() + "\ndate\t" + DateText(date) +
                      "\nrecord\tcalls\tuploads\tdownloads\tmessages\tname\n";
  for (const auto& [record, name, calls] : users) {
    bytes += std::to_string(record) + "\t" + std::to_string(calls) + "\t0\t0\t0\t" + name + "\n";
  }
  WriteBytes((scratch / "history/") + SnapshotName(date), bytes);
}

// A history worked out by hand: a week counted from the snapshot of eight days ago, a reset
// user counted from zero, a new record, and each entry's movement since yesterday's snapshot, in
// the lifetime table and in the week's.
TEST(HistoryRunTest, AWeeksTableAndWhoMovedSinceYesterday) {
  ScratchDir scratch;
  ConfigurationFile{}.WriteTo(scratch.path());
  UserFileBuilder()
      .Add({.name = "Ann", .calls = 30})
      .Add({.name = "Bo", .calls = 20})
      .Add({.name = "Cy", .calls = 25})
      .Add({.name = "Dee", .calls = 5})
      .WriteTo(scratch / "users.dat");
  std::filesystem::create_directory(scratch / "history");
  PlantSnapshot(scratch, -9, {{1, "Ann", 1}});
  PlantSnapshot(scratch, -8, {{1, "Ann", 10}, {2, "Bo", 18}, {3, "Cy", 30}});
  PlantSnapshot(scratch, -1, {{1, "Ann", 28}, {2, "Bo", 19}, {3, "Cy", 2}});
  std::string art;
  for (const char* table : {"calls", "calls.7days"}) {
    for (int rank = 1; rank <= 4; ++rank) {
      const std::string entry = std::string("{") + table + "." + std::to_string(rank);
      art += entry + ".name:4}" + entry + ".value:>3}" + entry + ".move:>4}\n";
    }
  }
  WriteBytes(scratch / "art.tpl", art + "{calls.7days.title:15} since {calls.7days.since:10}\n");
  const ProcessResult result =
      Kesdol(scratch, {"--history", "history", "--template", "art.tpl", "art.out", "--json",
                       "top.json", "--json-days", "7"});
  ASSERT_EQ(result.exit_status, 0) << result.errors;
  const year_month_day week_ago(sys_days(LocalDate()) - std::chrono::days(8));
  EXPECT_EQ(ReadBytes(scratch / "art.out"),
            "Ann  30   =\n"
            "Cy   25  +1\n"
            "Bo   20  -1\n"
            "Dee   5 new\n"
            "Cy   25  +1\n"
            "Ann  20  -1\n"
            "Dee   5 new\n"
            "Bo    2  -1\n"
            "CALLS IN 7 DAYS since " +
                DateText(week_ago) + "\n");
  const std::string json = ReadBytes(scratch / "top.json");
  EXPECT_THAT(json, HasSubstr("\"days\": 7,\n      \"since\": \"" + DateText(week_ago) + "\""));
  EXPECT_THAT(json, HasSubstr("\"name\": \"Dee\",\n          \"value\": 5,\n          "
                              "\"previous_place\": null"));
  // The schema takes the document with its periods and places, as a script reads it.
  const ProcessResult read =
      RunBinary(KESDOL_PYTHON3,
                {std::string(KESDOL_SOURCE_DIR) + "/tests/json_document_reader.py",
                 std::string(KESDOL_SOURCE_DIR) + "/docs/kesdol-top-tables.schema.json",
                 scratch / "top.json"},
                scratch.path());
  EXPECT_EQ(read.exit_status, 0) << read.errors;
  EXPECT_FALSE(read.output.starts_with("invalid: ")) << read.output;
  EXPECT_THAT(read.output,
              HasSubstr("$.periods.0.categories.calls.entries.3.previous_place=i:3\n"));
  // Periods need a history to count from.
  const ProcessResult without = Kesdol(scratch, {"--template", "art.tpl", "art.out"});
  EXPECT_EQ(without.exit_status, 1);
  EXPECT_EQ(without.errors,
            "kesdol: the outputs ask for the tables of the last 7 days, which are counted from a "
            "history of snapshots (--history DIR)\n");
}

}  // namespace
}  // namespace kesdol
