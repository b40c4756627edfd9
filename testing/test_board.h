#ifndef KESDOL_TESTING_TEST_BOARD_H_
#define KESDOL_TESTING_TEST_BOARD_H_

#include <string>
#include <vector>

#include "testing/configuration_file.h"
#include "testing/user_file_builder.h"

namespace kesdol::testing {

// A board as a run finds it: its kesdol.cfg, and its user file of the users' records in order
// and the bytes after the last whole record (a partial record).
struct TestBoard {
  ConfigurationFile configuration;
  std::vector<TestUser> users;
  std::string after_records{};

  std::string UserFile() const;
  // Writes kesdol.cfg and the user file, by the configuration's path, into `directory`
  // (WriteBoardFile).
  void WriteTo(const std::string& directory) const;
};

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_TEST_BOARD_H_
