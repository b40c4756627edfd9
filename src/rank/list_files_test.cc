#include "rank/list_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "board/work_file_names.h"
#include "platform/run_error.h"
#include "testing/scratch_dir.h"

namespace kesdol {
namespace {

using namespace std::string_literals;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

// A user as read back; a missing value is a slot the read-back never filled.
struct ReadBackUser {
  // Name and calls have no default, because a missing one of these is what drops a user on one
  // path or the other. The remaining counts default to "0", so {"Ann", "5"} is a complete user.
  std::optional<std::string> name;
  std::optional<std::string> calls;
  std::optional<std::string> uploads = "0";
  std::optional<std::string> downloads = "0";
  std::optional<std::string> messages = "0";
};

// The slot table as the read-back leaves it, and the whole users of the board.
struct ReadBack {
  SlotTable slots;
  int users = 0;
};

ReadBack TablesOf(const std::vector<ReadBackUser>& users, int whole_users) {
  ReadBack tables{.slots = SlotTable(users.size() + 1), .users = whole_users};
  for (std::size_t i = 0; i < users.size(); ++i) {
    SlotEntry& entry = tables.slots[i + 1];
    const ReadBackUser& user = users[i];
    if (user.name) entry.name_slot.Assign(*user.name);
    const std::optional<std::string>* const values[] = {&user.calls, &user.uploads, &user.downloads,
                                                        &user.messages};
    for (const Category category : kCategories) {
      if (*values[IndexOf(category)])
        entry.value_slot(category).Assign(**values[IndexOf(category)]);
    }
  }
  return tables;
}

ReadBack TablesOf(const std::vector<ReadBackUser>& users) {
  return TablesOf(users, static_cast<int>(users.size()));
}

ListFiles WriteListFiles(const ReadBack& tables, const Configuration& configuration) {
  return WriteListFiles(tables.slots, tables.users, configuration);
}

// The default exclusions hit "Sysop" on the test board, while "ann" differs from the board's "Ann"
// in case alone, so Ann must stay listed.
Configuration ConfigurationWith(std::string include_all, std::array<Text, 4> excluded_names = {
                                                             "Sysop", "ann", "Guest", "Nobody"}) {
  Configuration configuration;
  configuration.include_all = std::move(include_all);
  configuration.excluded_names = std::move(excluded_names);
  return configuration;
}

// The names (without their blanks) of the users in the calls list file, in file order.
std::vector<std::string> ListedNames() {
  const std::string bytes = ReadBytes(ListFile(Category::kCalls));
  std::vector<std::string> names;
  // A line is 1 + 28 + 1 + 5 + 2 = 37 bytes. Stepping by that width instead of looking for line
  // ends keeps names made of NUL bytes readable; the name starts at offset 1, after the leading
  // blank.
  for (std::size_t at = 0; at + 37 <= bytes.size(); at += 37) {
    names.push_back(TrimRight(bytes.substr(at + 1, 28)));
  }
  // A remainder means that some line had the wrong width, which the loop above would otherwise
  // pass over silently.
  EXPECT_EQ(bytes.size() % 37, 0u) << bytes;
  return names;
}

TEST(WriteListLineTest, WritesBothSlotsAsHeld) {
  ScratchDir scratch;
  ReadBack tables = TablesOf({{"Ann Lee", "12"}, {std::nullopt, std::nullopt}});
  OutputFile file = OpenWrite("list.dat");
  WriteListLine(file, tables.slots[1], Category::kCalls);
  WriteListLine(file, tables.slots[2], Category::kCalls);
  file.CloseFile();
  EXPECT_EQ(ReadBytes("list.dat"), " Ann Lee                      12   \r\n " +
                                       std::string(28, '\0') + " " + std::string(5, '\0') + "\r\n");
}

// Users 1 to 5 as the read-back may leave them: an empty name, a configured name, a name and a
// calls count that were never read back.
const std::vector<ReadBackUser> kBoard = {
    {"Ann", "5"}, {"", "0"}, {"Sysop", "9"}, {std::nullopt, "3"}, {"Bob", std::nullopt}};

struct PathCase {
  std::string include_all;
  std::vector<std::string> listed;
};

TEST(WriteListFilesTest, ChoosesThePathByTheExactSetting) {
  const std::vector<std::string> including = {"Ann", "", "Sysop", std::string(28, '\0')};
  const std::vector<std::string> excluding = {"Ann", "", "Bob"};
  const PathCase cases[] = {
      {"Y", including},  {"y", including},  {"", including},  {"Yes", including}, {"No", including},
      {"NN", including}, {" N", including}, {"x", including}, {"N", excluding},   {"n", excluding},
  };
  for (const PathCase& c : cases) {
    ScratchDir scratch;
    ReadBack tables = TablesOf(kBoard);
    WriteListFiles(tables, ConfigurationWith(c.include_all));
    EXPECT_EQ(ListedNames(), c.listed) << "IncludeAll \"" << c.include_all << "\"";
  }
}

struct ExclusionCase {
  std::string name;
  Text excluded;
  bool listed;
};

TEST(WriteListFilesTest, ExcludesOnlyAnExactlyEqualName) {
  const std::string long_name = "Abcdefghijklmnopqrstuvwxyz0123";  // 30 characters
  const ExclusionCase cases[] = {
      {"Sysop", "Sysop", false},
      {"Sysop", "sysop", true},
      {"sysop", "Sysop", true},
      {"Sysop", "Sysop ", true},
      {"Sysop ", "Sysop", false},
      {" Sysop", "Sysop", true},
      {" Sysop", " Sysop", false},
      {"Sys op", "Sys op", false},
      {"Sysop", "Sys", true},
      {long_name, long_name, true},
      {long_name, long_name.substr(0, 28), false},
      {long_name.substr(0, 28), long_name.substr(0, 28), false},
      {"", "", false},
      {"   ", "", false},
      {"Ann", "", true},
  };
  for (const ExclusionCase& c : cases) {
    for (std::size_t setting = 0; setting < 4; ++setting) {
      ScratchDir scratch;
      std::array<Text, 4> excluded = {"x", "y", "z", "w"};
      excluded[setting] = c.excluded;
      ReadBack tables = TablesOf({{c.name, "1"}, {"Other", "1"}});
      WriteListFiles(tables, ConfigurationWith("N", excluded));
      const std::vector<std::string> listed =
          c.listed ? std::vector<std::string>{TrimRight(c.name.substr(0, 28)), "Other"}
                   : std::vector<std::string>{"Other"};
      EXPECT_EQ(ListedNames(), listed) << "name \"" << c.name << "\", excluded name " << setting + 1
                                       << " \"" << c.excluded << "\"";
    }
  }
}

struct NameSlotCase {
  std::string name;
  bool listed;
};

// The excluding path lists a name that sorts after two blanks: any read-back name, the empty one
// included, unless it begins with a control byte or with a blank and a control byte.
TEST(WriteListFilesTest, TheExcludingPathListsNamesThatSortAfterTwoBlanks) {
  const NameSlotCase cases[] = {
      {"", true},
      {" ", true},
      {" A", true},
      {"!", true},
      {"\x01"
       "Ann",
       false},
      {" \x1f", false},
      {"\tAnn", false},
      {"\xe9lan", true},
      {"\0Ann"s, false},
  };
  for (const NameSlotCase& c : cases) {
    ScratchDir scratch;
    ReadBack tables = TablesOf({{c.name, "1"}});
    WriteListFiles(tables, ConfigurationWith("N"));
    EXPECT_EQ(ListedNames().size(), c.listed ? 1u : 0u) << c.name;
  }
}

// Two users fill all four list files with 37-byte lines of their own value of each category; the
// excluding path lists the user without a calls count with NUL bytes where it would stand.
TEST(WriteListFilesTest, WritesTheExactBytesOfAllFourFiles) {
  ScratchDir scratch;
  ReadBack tables = TablesOf({
      {"  Bob, Jr.", "12", "-3", "12345", "0"},
      {"Dee", std::nullopt, "-3276", "7", std::nullopt},
      {"Sysop", "99", "1", "1", "1"},
  });
  ListFiles lists = WriteListFiles(tables, ConfigurationWith("n"));
  const std::string bob = "   Bob, Jr.                   ";
  const std::string dee = " Dee                          ";
  const std::string nul5(5, '\0');
  EXPECT_EQ(ReadBytes("ksdcout.dat"), bob + "12   \r\n" + dee + nul5 + "\r\n");
  EXPECT_EQ(ReadBytes("ksduout.dat"), bob + "-3   \r\n" + dee + "-3276\r\n");
  EXPECT_EQ(ReadBytes("ksddout.dat"), bob + "12345\r\n" + dee + "7    \r\n");
  EXPECT_EQ(ReadBytes("ksdmout.dat"), bob + "0    \r\n" + dee + nul5 + "\r\n");
  // Handed on, each reads back its own lines, whatever stands at its name since.
  for (const Category category : kCategories) {
    ASSERT_TRUE(std::filesystem::remove(ListFile(category)));
  }
  EXPECT_EQ(lists[Category::kUploads].file.ReadLine(), bob + "-3   ");
  EXPECT_EQ(lists[Category::kUploads].file.ReadLine(), dee + "-3276");
  EXPECT_TRUE(lists[Category::kUploads].file.AtEnd());
  EXPECT_EQ(lists[Category::kMessages].file.ReadLine(), bob + "0    ");
}

// With 2.6 records only users 1 and 2 are listed; an old list file is replaced, not appended to.
TEST(WriteListFilesTest, ListsTheWholeUsersIntoNewFiles) {
  ScratchDir scratch;
  for (const Category category : kCategories) WriteBytes(ListFile(category), "old lines\r\n");
  ReadBack tables = TablesOf({{"A", "1"}, {"B", "2"}, {"C", "3"}}, 2);
  WriteListFiles(tables, ConfigurationWith("Y"));
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"A", "B"}));
  for (const Category category : kCategories) {
    EXPECT_EQ(ReadBytes(ListFile(category)).size(), 2u * 37) << ListFile(category);
  }
}

TEST(WriteListFilesTest, ADirectoryInAListFilesPlaceIsAnError) {
  for (const Category category : kCategories) {
    ScratchDir scratch;
    ASSERT_TRUE(std::filesystem::create_directory(ListFile(category)));
    ReadBack tables = TablesOf(kBoard);
    try {
      WriteListFiles(tables, ConfigurationWith("N"));
      ADD_FAILURE() << "no error for " << ListFile(category);
    } catch (const RunError& error) {
      EXPECT_EQ(error.what(),
                "cannot remove " + std::string(ListFile(category)) + ": Is a directory");
    }
  }
}

}  // namespace
}  // namespace kesdol
