// make_sample_board DIRECTORY: writes the sample board, its "kesdol.cfg" and its user file
// "users.dat", into DIRECTORY. The committed files in examples/ are what it writes.
//
// The board shows what a sysop meets on a real one: the sysop's own account and a guest account
// far ahead of everyone and left out by the configuration, ties in every category, names with
// code-page-437 letters, more users than the twelve that a bulletin lists, and an alias for
// everyone, so that switching the name setting to "A" gives a second listing.
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "testing/user_file_builder.h"

namespace {

using kesdol::testing::TestUser;
using kesdol::testing::UserFileBuilder;

// CR LF lines, as the board's other text files.
constexpr std::string_view kConfiguration =
    "The Kestrel's Aerie\r\n"
    "Mara Quillfeather\r\n"  // the sysop
    "Guest\r\n"
    "New User\r\n"
    "Test Account\r\n"
    "users.dat\r\n"
    "topusers.bbs\r\n"
    "topusers.ans\r\n"
    "R\r\n"
    "N\r\n";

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

bool WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (out.fail()) std::fprintf(stderr, "make_sample_board: cannot write %s\n", path.c_str());
  return !out.fail();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_board DIRECTORY\n");
    return 2;
  }
  const std::string directory = argv[1];
  UserFileBuilder users;
  for (const TestUser& user : kUsers) users.Add(user);
  const bool written = WriteFile(directory + "/kesdol.cfg", kConfiguration) &&
                       WriteFile(directory + "/users.dat", users.bytes());
  return written ? 0 : 1;
}
