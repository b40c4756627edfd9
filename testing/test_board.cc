/*
 * Turns a described board into files; the user file's bytes are built afresh from the current
 * fields at each call.
 */
#include "testing/test_board.h"

#include "testing/board_file.h"

namespace kesdol::testing {

std::string TestBoard::UserFile() const {
  UserFileBuilder file;
  for (const TestUser& user : users) file.Add(user);
  return file.AddBytes(after_records).bytes();
}

void TestBoard::WriteTo(const std::string& directory) const {
  configuration.WriteTo(directory);
  WriteBoardFile(directory + "/" + configuration.user_file_path, UserFile());
}

}  // namespace kesdol::testing
