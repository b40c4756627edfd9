// The sample board in examples/: its committed files are what its generator writes, and a run on
// it gives the bulletins a sysop would expect from its users.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bulletins/ansi_bulletin.h"
#include "bulletins/mono_bulletin.h"
#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"
#include "testing/top_table_builder.h"

namespace kesdol {
namespace {

using testing::FillTopTable;
using testing::ListDirectory;
using testing::RankedLine;
using testing::ReadBytes;
using testing::RunKesdol;
using testing::ScratchDir;
using testing::WriteBytes;

// Both tests work from this directory, the generator test to compare and the run test to copy, and
// neither writes to it. The build passes the path in as a string literal, and the slash before a
// file name is added where it is used.
const std::string kExamples = KESDOL_EXAMPLES_DIR;
// Compared as a whole vector with a directory listing, so the order counts as well as the names.
// It is also the list of files copied for the run, so a new board file has to be entered here.
const std::vector<std::string> kBoardFiles = {"kesdol.cfg", "users.dat"};

TEST(SampleBoardTest, CommittedFilesAreWhatTheGeneratorWrites) {
  ScratchDir scratch;
  // The single quotes keep a path with spaces as one shell word; neither path may hold a single
  // quote itself. Starting from a std::string makes the plus signs join text, since two literals
  // cannot be added.
  const std::string command =
      std::string("'") + KESDOL_SAMPLE_BOARD_GENERATOR + "' '" + scratch.path() + "'";
  // Stops the test here on failure, as the comparisons below mean nothing without the generated
  // files.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // Catches an extra file from the generator, which the loop over known names would pass by.
  EXPECT_EQ(ListDirectory(scratch.path()), kBoardFiles);
  for (const std::string& file : kBoardFiles) {
    EXPECT_EQ(ReadBytes(scratch / file), ReadBytes(kExamples + "/" + file))
        << file << " differs from what make_sample_board writes";
  }
}

// Keeps the order it is given and sorts nothing, so the callers' rows must already stand in rank
// order.
std::vector<std::string> Lines(const std::vector<std::pair<std::string, int>>& ranked) {
  std::vector<std::string> lines;
  for (const auto& [name, count] : ranked) lines.push_back(RankedLine(name, count));
  return lines;
}

// The board's twelve best of each category, worked out by hand from make_sample_board.cc: the
// sysop, the guest, "New User" and "Test Account" are left out; equal counts stand in the order
// the ranking's exchanges leave them (Francois ranks before Jose on messages, although
// listed after him).
TopTables SampleTopTables() {
  const std::string jose = "Jos\x82 M\x81ller";
  const std::string zoe = "Zo\x89 \x8Fngstr\x94m";
  const std::string francois = "Fran\x87ois Lef\x8Avre";
  const std::string gunter = "G\x81nter Wei\xE1";
  // The literal is split because a hex escape takes in every hex digit that follows: unsplit, the
  // "be" of "bel" would be read as part of the escape. The same holds for the "e" of "ez" below.
  const std::string tomasz =
      "Tomasz Wr\xA2"
      "bel";
  const std::string inigo =
      "I\xA4igo Ib\xA0\xA4"
      "ez";
  // Written out in full here, 11 + 1 + 17 = 29 bytes, so the cut costs it just its last letter.
  const std::string bartholomew = "Bartholomew Featherstonehaugh";  // cut to 28 bytes
  TopTables tables;
  FillTopTable(tables[Category::kCalls], Lines({{jose, 412},
                                                {"Ellis Thornbury", 398},
                                                {zoe, 377},
                                                {francois, 365},
                                                {"Priya Raman", 365},
                                                {gunter, 344},
                                                {"Dolores Ashgrove", 312},
                                                {tomasz, 298},
                                                {inigo, 287},
                                                {"Hank Oduya", 276},
                                                {"Wendell Pike", 251},
                                                {"Ruth Okonkwo-Bell", 249}}));
  FillTopTable(tables[Category::kUploads], Lines({{gunter, 60},
                                                  {"Ellis Thornbury", 52},
                                                  {francois, 41},
                                                  {"Wendell Pike", 41},
                                                  {jose, 37},
                                                  {inigo, 33},
                                                  {"Dmitri Volkov", 30},
                                                  {bartholomew, 28},
                                                  {tomasz, 25},
                                                  {"Kwame Asante", 22},
                                                  {"Otis Brandvold", 19},
                                                  {"Priya Raman", 18}}));
  // The tie at 133 fills the last two places, and Sam before Hank shows that equal counts are not
  // put in alphabetical order.
  FillTopTable(tables[Category::kDownloads], Lines({{zoe, 305},
                                                    {tomasz, 260},
                                                    {"Priya Raman", 244},
                                                    {jose, 220},
                                                    {"Ellis Thornbury", 199},
                                                    {gunter, 180},
                                                    {"Wendell Pike", 175},
                                                    {"Dmitri Volkov", 160},
                                                    {francois, 150},
                                                    {inigo, 141},
                                                    {"Sam Ferreira", 133},
                                                    {"Hank Oduya", 133}}));
  // Three ties, at 181, 158 and 120, make this the table most sensitive to a change in how the
  // ranking exchanges entries.
  FillTopTable(tables[Category::kMessages], Lines({{"Dolores Ashgrove", 302},
                                                   {"Ellis Thornbury", 240},
                                                   {francois, 181},
                                                   {jose, 181},
                                                   {gunter, 158},
                                                   {"Ruth Okonkwo-Bell", 158},
                                                   {"Nadia Quesnel", 140},
                                                   {inigo, 120},
                                                   {"Agnes Underhill", 120},
                                                   {bartholomew, 99},
                                                   {zoe, 96},
                                                   {"Wendell Pike", 88}}));
  return tables;
}

TEST(SampleBoardTest, RunGivesTheBoardsBulletins) {
  ScratchDir scratch;
  for (const std::string& file : kBoardFiles) {
    // The run works on copies because it writes its bulletins into the board directory, which
    // would otherwise add files to the examples.
    WriteBytes(scratch / file, ReadBytes(kExamples + "/" + file));
  }
  const testing::ProcessResult result = RunKesdol(scratch.path());
  EXPECT_EQ(result.exit_status, 0) << result.errors;
  // An exact listing, so a work file left behind fails the test just as a missing bulletin does.
  EXPECT_EQ(ListDirectory(scratch.path()),
            (std::vector<std::string>{"kesdol.cfg", "topusers.ans", "topusers.bbs", "users.dat"}));
  // The expected bytes are built from the hand-made tables, not read from a stored bulletin. The
  // board name must match the one in the sample kesdol.cfg, and a change to the sample users may
  // need new tables.
  EXPECT_EQ(ReadBytes(scratch / "topusers.bbs"),
            MonoBulletinBytes("The Kestrel's Aerie", SampleTopTables()));
  // Built from the same tables as the MONO bulletin, so a ranking error should show in both
  // comparisons, while a failure in one alone points to that format.
  EXPECT_EQ(ReadBytes(scratch / "topusers.ans"),
            AnsiBulletinBytes("The Kestrel's Aerie", SampleTopTables()));
}

}  // namespace
}  // namespace kesdol
