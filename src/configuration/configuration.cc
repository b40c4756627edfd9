#include "configuration/configuration.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/file_system.h"
#include "platform/run_error.h"
#include "text/text_file.h"

namespace kesdol {

namespace {

// Must match the pointers listed in `settings`: a larger count would leave null pointers there for
// the loop to write through.
constexpr int kSettingCount = 10;

std::string SettingPathLabel(std::string_view path, const char* setting, int line) {
  // Appended to the opening quote, not inserted before the path: g++ 12 at -O3 takes the
  // insertion for an overlapping copy (a false -Wrestrict).
  std::string label("\"");
  label.append(path).append("\", the ").append(setting).append(" (line ");
  label.append(std::to_string(line)).append(" of ").append(kConfigurationFile).append(")");
  return label;
}

bool IsEitherCase(const Text& setting, char upper) {
  // `upper` must be an ASCII capital: 'R' - 'A' + 'a' is 'r'. The size is tested first, so an
  // empty setting is simply no match.
  return setting.size() == 1 && (setting[0] == upper || setting[0] == upper - 'A' + 'a');
}

// A run as root takes no settings that another account could have written, since they name the
// files it writes: kesdol.cfg must be root's, and neither its group nor others may write it (nor
// anyone an ACL names, whose mask the group's bits show). A device's bytes (/dev/zero) are the
// system's, whoever may write to it.
void RefuseWhatOthersMayWrite(const FileStatus& status) {
  std::string why;
  if (status.owner != 0) {
    why = " belongs to user " + std::to_string(status.owner) + ", not to root";
  } else if (status.kind != FileKind::kDevice && (status.permissions & 022) != 0) {
    why = " may be written by its group or others";
  } else {
    return;
  }
  throw RunError(kConfigurationFile + why +
                 ", and a run as root takes no settings another account could have written: run "
                 "kesdol as the board's account (for example from its crontab), or give "
                 "kesdol.cfg to root with: chown root kesdol.cfg && chmod go-w kesdol.cfg");
}

struct ByteOrderMark {
  std::string_view bytes;
  const char* spelled;
  const char* encoding;
  // Makes the file's text, without the mark, code page 437 on standard output.
  const char* conversion;
};

// The marks an editor puts before the text it saves as UTF-8 or UTF-16, which would be read as
// part of the board's name.
constexpr ByteOrderMark kByteOrderMarks[] = {
    {"\xEF\xBB\xBF", "EF BB BF", "UTF-8", "tail -c +4 kesdol.cfg | iconv -f UTF-8 -t CP437"},
    {"\xFF\xFE", "FF FE", "UTF-16", "iconv -f UTF-16 -t CP437 kesdol.cfg"},
    {"\xFE\xFF", "FE FF", "UTF-16", "iconv -f UTF-16 -t CP437 kesdol.cfg"},
};

void RefuseByteOrderMark(InputFile& file) {
  for (const ByteOrderMark& mark : kByteOrderMarks) {
    if (!file.BeginsWith(mark.bytes)) continue;
    throw RunError(std::string(kConfigurationFile) + " begins with " + mark.spelled +
                   ", the byte-order mark of " + mark.encoding + ": it is saved as " +
                   mark.encoding + ", and must be saved as code page 437, as with: " +
                   mark.conversion + " > kesdol.new && mv kesdol.new kesdol.cfg");
  }
}

// kesdol.cfg as the reason of its opening names it: a missing one with the folder it was looked
// for in, which a scheduler that starts kesdol elsewhere makes another than the sysop thought.
std::string ConfigurationName() {
  if (IdentifyFile(kConfigurationFile)) return kConfigurationFile;
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  if (error) return kConfigurationFile;
  return std::string(kConfigurationFile) + " in \"" + folder.string() + "\"";
}

// A setting's value as a note quotes it (appended, as in SettingPathLabel).
std::string Quoted(const Text& value) {
  std::string quoted("\"");
  return quoted.append(value).append("\"");
}

// kesdol.cfg opened; only a failure needs ConfigurationName, and a second try gives its reason.
InputFile OpenConfiguration() {
  try {
    return OpenRead(kConfigurationFile);
  } catch (const RunError&) {
    return OpenRead(kConfigurationFile, ConfigurationName());
  }
}

}  // namespace

Configuration ReadConfiguration() {
  InputFile file = OpenConfiguration();
  if (RunsAsRoot()) RefuseWhatOthersMayWrite(file.Status());
  RefuseByteOrderMark(file);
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
                     " of its " + std::to_string(kSettingCount) + " settings" +
                     (file.SawLineFeedAlone()
                          ? ": its lines end with LF alone, and must end with CR LF"
                          : ""));
    }
    *settings[k] = file.ReadField();
  }
  configuration.line_feed_alone = file.SawLineFeedAlone();
  file.CloseFile();
  return configuration;
}

std::vector<std::string> SettingNotes(const Configuration& configuration) {
  std::vector<std::string> notes;
  if (configuration.line_feed_alone) {
    notes.push_back(std::string(kLineFeedHint) +
                    ": the run read its ten values across the line ends");
  }
  if (!UsesRealNames(configuration) && !UsesAliases(configuration)) {
    notes.push_back("line 9 of kesdol.cfg, the name source, is " +
                    Quoted(configuration.name_source) +
                    ", neither R (real names) nor A (aliases): every name in the bulletins is "
                    "empty");
  }
  if (!IsEitherCase(configuration.include_all, 'Y') && !ExcludesNames(configuration)) {
    notes.push_back("line 10 of kesdol.cfg is " + Quoted(configuration.include_all) +
                    ", neither Y nor N: the bulletins rank every user, the four names of lines "
                    "2 to 5 too");
  }
#ifndef _WIN32
  const struct {
    const Text* path;
    const char* setting;
    int line;
    const char* done;
  } paths[] = {{&configuration.user_file_path, "the user file", 6, "reads"},
               {&configuration.mono_bulletin_path, "the MONO bulletin", 7, "writes"},
               {&configuration.ansi_bulletin_path, "the ANSI bulletin", 8, "writes"}};
  for (const auto& path : paths) {
    if (path.path->find('\\') == std::string::npos) continue;
    notes.push_back("line " + std::to_string(path.line) + " of kesdol.cfg, " + path.setting +
                    ", is " + Quoted(*path.path) +
                    ", whose backslash is part of a file's name here, not a folder's end: a "
                    "run " +
                    path.done + " the file of that whole name");
  }
#endif
  return notes;
}

std::string UserFileLabel(std::string_view path) { return SettingPathLabel(path, "user file", 6); }

std::string MonoBulletinLabel(std::string_view path) {
  return SettingPathLabel(path, "MONO bulletin", 7);
}

std::string AnsiBulletinLabel(std::string_view path) {
  return SettingPathLabel(path, "ANSI bulletin", 8);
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
