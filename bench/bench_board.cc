// kesdol_bench_board: writes a board for the benchmark into a directory: the user file, the
// kesdol.cfg that ranks it, and the sizes of the thirteen work files a run of it writes, for the
// floor program to write the same number of bytes.
//
//   kesdol_bench_board DIRECTORY USERS [PARTIAL_BYTES]
//
// The board is the same on every machine: its names and counts come from a fixed-seed
// std::mt19937, whose sequence the standard defines, taken modulo (the distributions are not
// portable). Four staff accounts with the largest counts come first and are the excluded names.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "board/work_file_names.h"
#include "testing/board_random.h"
#include "testing/user_file_builder.h"
#include "text/fixed_text.h"
#include "text/number_text.h"
#include "text/text.h"

namespace {

using kesdol::testing::BoardRandom;
using kesdol::testing::TestUser;

// The seed of every benchmark board.
constexpr std::uint32_t kSeed = 1994;

constexpr std::string_view kUserFile = "users.dat";
constexpr std::string_view kMonoBulletin = "top_mono.txt";
constexpr std::string_view kAnsiBulletin = "top_ansi.txt";

constexpr std::array<std::string_view, 4> kStaffNames = {"Harbour Sysop", "Assistant Sysop",
                                                         "Guest Account", "New User Test"};

constexpr std::array<std::string_view, 40> kFirstNames = {
    "Aaron", "Bea",       "Carl",        "Dana",        "Eli",    "Fran", "Gus",  "Hilda",
    "Ivan",  "Jo",        "Kurt",        "Lena",        "Marcus", "Nora", "Otto", "Petra",
    "Quinn", "Rosa",      "Sam",         "Tess",        "Ulf",    "Vera", "Walt", "Xenia",
    "Yves",  "Zoe",       "Bartholomew", "Maximiliana", "Al",     "Cy",   "Dee",  "Ed",
    "Flo",   "Gwendolyn", "Horatio",     "Imogen",      "Jasper", "Kit",  "Lou",  "Mo"};

constexpr std::array<std::string_view, 60> kLastNames = {
    "Abbott", "Baker",  "Castle",  "Dunn",   "Eckert",    "Fairweather",  "Grant",
    "Hale",   "Ingram", "Jensen",  "Keller", "Lind",      "Moreau",       "Nash",
    "Oakes",  "Pryce",  "Quist",   "Rourke", "Sauer",     "Thorne",       "Underwood",
    "Vance",  "Wexler", "Yates",   "Zeller", "O'Malley",  "St. Clair",    "Van Dusen",
    "Li",     "Ng",     "Fox",     "Ray",    "Kowalczyk", "Papadopoulos", "Wojciechowski",
    "Hart",   "Ives",   "Jory",    "Knox",   "Lowe",      "Marsh",        "North",
    "Orr",    "Penn",   "Rhodes",  "Shaw",   "Tate",      "Upton",        "Voss",
    "Webb",   "Young",  "Ziegler", "Brandt", "Carver",    "Doyle",        "Ellis",
    "Frost",  "Gale",   "Holt",    "Irwin"};

constexpr std::array<std::string_view, 16> kHandleWords = {
    "Night", "Owl",  "Modem", "Byte", "Storm", "Wolf", "Echo", "Pixel",
    "Dark",  "Star", "Ghost", "Baud", "Iron",  "Fox",  "Zero", "Blade"};

std::string MakeName(BoardRandom& random) {
  std::string name(kFirstNames[random.Below(kFirstNames.size())]);
  if (random.OneIn(6)) {
    name += ' ';
    name += static_cast<char>('A' + random.Below(26));
    name += '.';
  }
  name += ' ';
  name += kLastNames[random.Below(kLastNames.size())];
  if (random.OneIn(12)) {  // a double-barrelled surname: some pass the 28 bytes of a name slot
    name += '-';
    name += kLastNames[random.Below(kLastNames.size())];
  }
  return name.substr(0, 30);  // a name field holds 30 bytes before its NUL
}

std::string MakeHandle(BoardRandom& random) {
  std::string handle(kHandleWords[random.Below(kHandleWords.size())]);
  handle += kHandleWords[random.Below(kHandleWords.size())];
  if (random.OneIn(3)) handle += std::to_string(random.Below(100));
  return handle;
}

// Counts from small ranges, so that most values are shared by many users, with a few heavy users
// and values that a five-byte value slot cuts or that 16 bits turn negative.
TestUser MakeUser(BoardRandom& random) {
  TestUser user{.name = MakeName(random), .alias = MakeHandle(random)};
  user.calls = random.OneIn(10) ? random.Below(5) : random.Below(600);
  if (random.OneIn(50)) user.calls = 1000 + random.Below(3000);
  if (random.OneIn(400)) user.calls = 40000;
  user.uploads = random.Below(100) < 55 ? 0 : random.Below(40);
  if (random.OneIn(50)) user.uploads = random.Below(500);
  user.downloads = random.OneIn(10) ? 0 : random.Below(250);
  if (random.OneIn(300)) user.downloads = 100000 + random.Below(100000);
  user.messages = random.Below(100) < 30 ? 0 : random.Below(1200);
  return user;
}

std::vector<TestUser> MakeUsers(int count) {
  BoardRandom random(kSeed);
  std::vector<TestUser> users;
  for (int i = 0; i < count; ++i) {
    if (i < static_cast<int>(kStaffNames.size())) {
      users.push_back({.name = std::string(kStaffNames[i]),
                       .alias = "Staff" + std::to_string(i + 1),
                       .calls = 9000 - i,
                       .uploads = 800 - i,
                       .downloads = 1500 - i,
                       .messages = 5000 - i});
    } else {
      users.push_back(MakeUser(random));
    }
  }
  return users;
}

std::string ConfigurationBytes() {
  std::string bytes;
  for (const std::string_view line :
       {std::string_view("Harbour Lights BBS"), kStaffNames[0], kStaffNames[1], kStaffNames[2],
        kStaffNames[3], kUserFile, kMonoBulletin, kAnsiBulletin, std::string_view("R"),
        std::string_view("N")}) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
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
  for (const std::string_view excluded : kStaffNames) {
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

bool WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (out.fail()) std::fprintf(stderr, "kesdol_bench_board: cannot write %s\n", path.c_str());
  return !out.fail();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: kesdol_bench_board DIRECTORY USERS [PARTIAL_BYTES]\n");
    return 2;
  }
  const std::string directory = argv[1];
  const std::vector<TestUser> users = MakeUsers(std::stoi(argv[2]));
  const int partial_bytes = argc == 4 ? std::stoi(argv[3]) : 0;

  kesdol::testing::UserFileBuilder board;
  for (const TestUser& user : users) board.Add(user);
  board.AddBytes(std::string(partial_bytes, kesdol::testing::UserFileBuilder::kFiller));

  const bool written = WriteFile(directory + "/" + std::string(kUserFile), board.bytes()) &&
                       WriteFile(directory + "/kesdol.cfg", ConfigurationBytes()) &&
                       WriteFile(directory + "/work_file_sizes.txt", WorkFileSizes(users));
  return written ? 0 : 1;
}
