/*
 * Reads the configuration file into a Configuration, one setting a line in a fixed order, and
 * answers questions about the result. The path names used in error reasons repeat line numbers 6,
 * 7 and 8 from the order of the table in ReadConfiguration, so the two must change together.
 * Settings are stored as read; the letter settings are interpreted only when a predicate is
 * called.
 */
#include "configuration/configuration.h"

#include <string>

#include "text/run_error.h"
#include "text/text_file.h"

namespace kesdol {

namespace {

// Must match the pointers listed in `settings`: a larger count would leave null pointers there for
// the loop to write through.
constexpr int kSettingCount = 10;

std::string SettingPathName(std::string_view path, const char* setting, int line) {
  // Appended to the opening quote, not inserted before the path: g++ 12 at -O3 takes the
  // insertion for an overlapping copy (a false -Wrestrict).
  std::string name("\"");
  name.append(path).append("\", the ").append(setting).append(" (line ");
  name.append(std::to_string(line)).append(" of ").append(kConfigurationFile).append(")");
  return name;
}

bool IsEitherCase(const Text& setting, char upper) {
  // `upper` must be an ASCII capital: 'R' - 'A' + 'a' is 'r'. The size is tested first, so an
  // empty setting is simply no match.
  return setting.size() == 1 && (setting[0] == upper || setting[0] == upper - 'A' + 'a');
}

}  // namespace

Configuration ReadConfiguration() {
  InputFile file = OpenRead(kConfigurationFile);
  Configuration configuration;
  Text* const settings[kSettingCount] = {
      &configuration.board_name,         &configuration.excluded_names[0],
      &configuration.excluded_names[1],  &configuration.excluded_names[2],
      &configuration.excluded_names[3],  &configuration.user_file_path,
      &configuration.mono_bulletin_path, &configuration.ansi_bulletin_path,
      &configuration.name_source,        &configuration.include_all};
  for (int k = 0; k < kSettingCount; ++k) {
    if (file.AtEnd()) {
      // k settings have been read by now, so a file of three lines "ends after 3 of its 10
      // settings".
      throw RunError(std::string(kConfigurationFile) + " ends after " + std::to_string(k) +
                     " of its " + std::to_string(kSettingCount) + " settings" +
                     (file.SawLineFeedAlone()
                          ? ": its lines end with LF alone, and must end with CR LF"
                          : ""));
    }
    *settings[k] = file.ReadField();
  }
  file.CloseFile();
  return configuration;
}

std::string UserFileName(std::string_view path) { return SettingPathName(path, "user file", 6); }

std::string MonoBulletinName(std::string_view path) {
  return SettingPathName(path, "MONO bulletin", 7);
}

std::string AnsiBulletinName(std::string_view path) {
  return SettingPathName(path, "ANSI bulletin", 8);
}

// Not the opposite of UsesAliases: for a name_source such as "X" both are false.
bool UsesRealNames(const Configuration& configuration) {
  return IsEitherCase(configuration.name_source, 'R');
}

bool UsesAliases(const Configuration& configuration) {
  return IsEitherCase(configuration.name_source, 'A');
}

bool ExcludesNames(const Configuration& configuration) {
  return IsEitherCase(configuration.include_all, 'N');
}

}  // namespace kesdol
