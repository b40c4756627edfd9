#include "configuration/configuration.h"

#include <string>

#include "text/run_error.h"
#include "text/text_file.h"

namespace kesdol {

namespace {

constexpr int kSettingCount = 10;

bool IsEitherCase(const Text& setting, char upper) {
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
      throw RunError(std::string(kConfigurationFile) + " ends after " + std::to_string(k) +
                     " of its " + std::to_string(kSettingCount) + " settings");
    }
    *settings[k] = file.ReadField();
  }
  file.CloseFile();
  return configuration;
}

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
