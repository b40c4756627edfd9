#ifndef KESDOL_TESTING_CONFIGURATION_FILE_H_
#define KESDOL_TESTING_CONFIGURATION_FILE_H_

#include <array>
#include <string>

namespace kesdol::testing {

// The ten settings of a test board's "kesdol.cfg", written one to a CR LF line, as a sysop keeps
// the file.
struct ConfigurationFile {
  std::string board_name = "The Test Board";
  std::array<std::string, 4> excluded_names = {"Sysop", "Guest", "New User", "Test Account"};
  std::string user_file_path = "users.dat";
  std::string mono_bulletin_path = "topusers.bbs";
  std::string ansi_bulletin_path = "topusers.ans";
  std::string name_source = "R";
  std::string include_all = "Y";

  std::string Bytes() const;
  // Writes the file as "kesdol.cfg" in `directory` (WriteBoardFile).
  void WriteTo(const std::string& directory) const;
};

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_CONFIGURATION_FILE_H_
