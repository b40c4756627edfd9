/*
 * Joins the settings into CR LF lines and writes them as one file.
 */
#include "testing/configuration_file.h"

#include "testing/board_file.h"

namespace kesdol::testing {

std::string ConfigurationFile::Bytes() const {
  std::string bytes;
  // An empty setting still gets its CR LF, so the file keeps ten lines: 1 + 4 + 5.
  const auto add_line = [&bytes](const std::string& setting) { bytes += setting + "\r\n"; };
  add_line(board_name);
  for (const std::string& name : excluded_names) add_line(name);
  add_line(user_file_path);
  add_line(mono_bulletin_path);
  add_line(ansi_bulletin_path);
  add_line(name_source);
  add_line(include_all);
  return bytes;
}

void ConfigurationFile::WriteTo(const std::string& directory) const {
  WriteBoardFile(directory + "/kesdol.cfg", Bytes());
}

}  // namespace kesdol::testing
