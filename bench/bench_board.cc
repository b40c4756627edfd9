// kesdol_bench_board: writes a board for the benchmark into a directory: the user file, the
// kesdol.cfg that ranks it, and the sizes of the thirteen work files a run of it writes, for the
// floor program to write the same number of bytes.
//
//   kesdol_bench_board DIRECTORY USERS [PARTIAL_BYTES]
//
// The board is the same on every machine: its names and counts come from the test boards'
// generator with a fixed seed. Four staff accounts with the largest counts come first and are
// the excluded names.
#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "board/work_file_names.h"
#include "testing/board_file.h"
#include "testing/board_generator.h"
#include "testing/test_board.h"
#include "text/fixed_text.h"
#include "text/number_text.h"
#include "text/text.h"

namespace {

using kesdol::testing::BoardGenerator;
using kesdol::testing::BoardRandom;
using kesdol::testing::TestBoard;
using kesdol::testing::TestUser;

// The seed of every benchmark board.
constexpr std::uint32_t kSeed = 1994;

const std::array<std::string, 4> kStaffNames = {"Harbour Sysop", "Assistant Sysop", "Guest Account",
                                                "New User Test"};

const std::vector<std::string_view> kFirstNames = {
    "Aaron", "Bea",       "Carl",        "Dana",        "Eli",    "Fran", "Gus",  "Hilda",
    "Ivan",  "Jo",        "Kurt",        "Lena",        "Marcus", "Nora", "Otto", "Petra",
    "Quinn", "Rosa",      "Sam",         "Tess",        "Ulf",    "Vera", "Walt", "Xenia",
    "Yves",  "Zoe",       "Bartholomew", "Maximiliana", "Al",     "Cy",   "Dee",  "Ed",
    "Flo",   "Gwendolyn", "Horatio",     "Imogen",      "Jasper", "Kit",  "Lou",  "Mo"};

const std::vector<std::string_view> kLastNames = {
    "Abbott", "Baker",  "Castle",  "Dunn",   "Eckert",    "Fairweather",  "Grant",
    "Hale",   "Ingram", "Jensen",  "Keller", "Lind",      "Moreau",       "Nash",
    "Oakes",  "Pryce",  "Quist",   "Rourke", "Sauer",     "Thorne",       "Underwood",
    "Vance",  "Wexler", "Yates",   "Zeller", "O'Malley",  "St. Clair",    "Van Dusen",
    "Li",     "Ng",     "Fox",     "Ray",    "Kowalczyk", "Papadopoulos", "Wojciechowski",
    "Hart",   "Ives",   "Jory",    "Knox",   "Lowe",      "Marsh",        "North",
    "Orr",    "Penn",   "Rhodes",  "Shaw",   "Tate",      "Upton",        "Voss",
    "Webb",   "Young",  "Ziegler", "Brandt", "Carver",    "Doyle",        "Ellis",
    "Frost",  "Gale",   "Holt",    "Irwin"};

const std::vector<std::string_view> kHandleWords = {
    "Night", "Owl",  "Modem", "Byte", "Storm", "Wolf", "Echo", "Pixel",
    "Dark",  "Star", "Ghost", "Baud", "Iron",  "Fox",  "Zero", "Blade"};

// Counts from small ranges, so that most values are shared by many users, with a few heavy users
// and values that a five-byte value slot cuts or that 16 bits turn negative.
void SetCounts(BoardRandom& random, TestUser& user) {
  user.calls = random.OneIn(10) ? random.Below(5) : random.Below(600);
  if (random.OneIn(50)) user.calls = 1000 + random.Below(3000);
  if (random.OneIn(400)) user.calls = 40000;
  user.uploads = random.Below(100) < 55 ? 0 : random.Below(40);
  if (random.OneIn(50)) user.uploads = random.Below(500);
  user.downloads = random.OneIn(10) ? 0 : random.Below(250);
  if (random.OneIn(300)) user.downloads = 100000 + random.Below(100000);
  user.messages = random.Below(100) < 30 ? 0 : random.Below(1200);
}

// The board of `count` users and a partial record of `partial_bytes` filler bytes.
TestBoard MakeBoard(int count, std::size_t partial_bytes) {
  TestBoard board{
      .configuration = {.board_name = "Harbour Lights BBS",
                        .excluded_names = kStaffNames,
                        .user_file_path = "users.dat",
                        .mono_bulletin_path = "top_mono.txt",
                        .ansi_bulletin_path = "top_ansi.txt",
                        .name_source = "R",
                        .include_all = "N"},
      .users = {},
      .after_records = std::string(partial_bytes, kesdol::testing::UserFileBuilder::kFiller)};
  BoardGenerator generator(kSeed, {kFirstNames, kLastNames, 6, 12},
                           {0, kHandleWords, kHandleWords, 3});
  for (int i = 0; i < count; ++i) {
    if (i < static_cast<int>(kStaffNames.size())) {
      board.users.push_back({.name = kStaffNames[i],
                             .alias = "Staff" + std::to_string(i + 1),
                             .calls = 9000 - i,
                             .uploads = 800 - i,
                             .downloads = 1500 - i,
                             .messages = 5000 - i});
    } else {
      board.users.push_back(generator.User());
      SetCounts(generator.random(), board.users.back());
    }
  }
  return board;
}

std::int32_t CountOf(const TestUser& user, kesdol::Category category) {
  switch (category) {
    case kesdol::Category::kCalls:
      return static_cast<std::int16_t>(user.calls);  // the record holds 16 bits
    case kesdol::Category::kUploads:
      return user.uploads;
    case kesdol::Category::kDownloads:
      return user.downloads;
    case kesdol::Category::kMessages:
      return user.messages;
  }
  return 0;
}

// A user's name slot as the ranking sees it. The generated names all begin with a letter, so the
// only users the excluding path leaves out are those whose trimmed slot is an excluded name.
kesdol::FixedText<28> NameSlot(const TestUser& user) {
  kesdol::FixedText<28> slot;
  slot.Assign(user.name);
  return slot;
}

bool IsExcluded(const TestUser& user) {
  const kesdol::Text trimmed = kesdol::TrimRight(NameSlot(user).View());
  for (const std::string& excluded : kStaffNames) {
    if (trimmed == excluded) return true;
  }
  return false;
}

// Every work file of a run of the board and its size in bytes: a column file line is its text and
// CR LF; a list line is 35 bytes and CR LF; a ranked line is the list line without trailing
// blanks, and CR LF.
std::string WorkFileSizes(const std::vector<TestUser>& users) {
  constexpr std::size_t kLineEnd = 2;
  std::size_t name_column = 0;
  std::array<std::size_t, kesdol::kCategories.size()> count_columns{};
  std::array<std::size_t, kesdol::kCategories.size()> list_files{};
  std::array<std::size_t, kesdol::kCategories.size()> ranked_files{};
  for (const TestUser& user : users) {
    name_column += user.name.size() + 2 + kLineEnd;
    for (const kesdol::Category category : kesdol::kCategories) {
      const std::size_t c = kesdol::IndexOf(category);
      const kesdol::Text count = kesdol::BareNumberText(CountOf(user, category));
      count_columns[c] += count.size() + kLineEnd;
      if (IsExcluded(user)) continue;
      kesdol::FixedText<5> value_slot;
      value_slot.Assign(count);
      const kesdol::Text list_line =
          " " + kesdol::Text(NameSlot(user).View()) + " " + kesdol::Text(value_slot.View());
      list_files[c] += list_line.size() + kLineEnd;
      ranked_files[c] += kesdol::TrimRight(list_line).size() + kLineEnd;
    }
  }
  std::string sizes =
      std::string(kesdol::kNameColumnFile) + " " + std::to_string(name_column) + "\n";
  for (const auto& [files, name_of] :
       {std::pair{&count_columns, &kesdol::ColumnFile}, std::pair{&list_files, &kesdol::ListFile},
        std::pair{&ranked_files, &kesdol::RankedFile}}) {
    for (const kesdol::Category category : kesdol::kCategories) {
      sizes += std::string(name_of(category)) + " " +
               std::to_string((*files)[kesdol::IndexOf(category)]) + "\n";
    }
  }
  return sizes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: kesdol_bench_board DIRECTORY USERS [PARTIAL_BYTES]\n");
    return 2;
  }
  const std::string directory = argv[1];
  const TestBoard board = MakeBoard(std::stoi(argv[2]), argc == 4 ? std::stoul(argv[3]) : 0);
  try {
    board.WriteTo(directory);
    kesdol::testing::WriteBoardFile(directory + "/work_file_sizes.txt", WorkFileSizes(board.users));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kesdol_bench_board: %s\n", error.what());
    return 1;
  }
  return 0;
}
