// make_sample_board DIRECTORY: writes the sample board, its "kesdol.cfg" and its user file
// "users.dat", into DIRECTORY. The committed files in examples/ are what it writes.
//
// The board shows what a sysop meets on a real one: the sysop's own account and a guest account
// far ahead of everyone and left out by the configuration, ties in every category, names with
// code-page-437 letters, more users than the twelve that a bulletin lists, and an alias for
// everyone, so that switching the name setting to "A" gives a second listing.
#include <cstdio>
#include <exception>
#include <vector>

#include "testing/test_board.h"

namespace {

using kesdol::testing::ConfigurationFile;
using kesdol::testing::TestBoard;
using kesdol::testing::TestUser;

const ConfigurationFile kConfiguration{
    .board_name = "The Kestrel's Aerie",
    .excluded_names = {"Mara Quillfeather", "Guest", "New User",
                       "Test Account"},  // the sysop first
    .user_file_path = "users.dat",
    .mono_bulletin_path = "topusers.bbs",
    .ansi_bulletin_path = "topusers.ans",
    .name_source = "R",
    .include_all = "N",
};

// In the board's record order. Names in code page 437: \x81 u-umlaut, \x82 e-acute, \x87
// c-cedilla, \x89 e-umlaut, \x8A e-grave, \x8F A-ring, \x94 o-umlaut, \xA0 a-acute, \xA4 n-tilde,
// \xE1 sharp s.
const std::vector<TestUser> kUsers = {
    // name, alias, calls, uploads, downloads, messages
    {"Mara Quillfeather", "Sysop", 4120, 388, 1290, 2210},
    {"Guest", "Guest", 2987, 0, 412, 3},
    {"Jos\x82 M\x81ller", "Hawkeye", 412, 37, 220, 181},
    {"Ellis Thornbury", "Bitsmith", 398, 52, 199, 240},
    {"Zo\x89 \x8Fngstr\x94m", "Nightjar", 377, 12, 305, 96},
    {"Fran\x87ois Lef\x8Avre", "Le Corbeau", 365, 41, 150, 181},
    {"Priya Raman", "Sparrowhawk", 365, 18, 244, 77},
    {"G\x81nter Wei\xE1", "Modem Monk", 344, 60, 180, 158},
    {"Dolores Ashgrove", "Quill", 312, 7, 98, 302},
    {"Tomasz Wr\xA2"
     "bel",
     "Wraith", 298, 25, 260, 45},
    {"I\xA4igo Ib\xA0\xA4"
     "ez",
     "Kestrel II", 287, 33, 141, 120},
    {"Hank Oduya", "Ratchet", 276, 9, 133, 60},
    {"Wendell Pike", "Pike", 251, 41, 175, 88},
    {"Ruth Okonkwo-Bell", "Lantern", 249, 4, 90, 158},
    {"Sam Ferreira", "Sam F", 233, 15, 133, 32},
    {"Bartholomew Featherstonehaugh", "Bart", 221, 28, 121, 99},
    {"Nadia Quesnel", "Nadia", 212, 0, 64, 140},
    {"Otis Brandvold", "Flywheel", 198, 19, 87, 23},
    {"Lucinda Marr", "Lulu", 187, 3, 111, 71},
    {"Kwame Asante", "Kwazy", 176, 22, 102, 54},
    {"Agnes Underhill", "Granny A", 164, 1, 45, 120},
    {"Dmitri Volkov", "Volt", 151, 30, 160, 12},
    {"Yuki Tanabe", "Origami", 143, 11, 56, 66},
    {"Cecil Harrow", "Harrow", 132, 6, 40, 18},
    {"Marisol Vega", "Marisol", 121, 14, 70, 39},
    {"Percy Lindqvist", "Percival", 118, 2, 33, 9},
    {"Ingrid Solberg", "Frost", 104, 8, 52, 27},
    {"Abel Nakamura", "Abacus", 97, 17, 44, 11},
    {"Flora Bexley", "Fern", 88, 0, 21, 15},
    {"Rufus Tolliver", "Rufus", 76, 5, 38, 8},
    {"Hester Quayle", "Quayle", 65, 1, 12, 6},
    {"Vincent Osei", "Vinny", 54, 0, 19, 4},
    {"Orla Keane", "Selkie", 43, 2, 10, 2},
    {"New User", "New User", 12, 0, 3, 0},
    {"Test Account", "Test", 5, 1, 1, 1},
    {"Leopold Crane", "Crane", 2, 0, 0, 0},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_board DIRECTORY\n");
    return 2;
  }
  try {
    TestBoard{kConfiguration, kUsers}.WriteTo(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_sample_board: %s\n", error.what());
    return 1;
  }
  return 0;
}
