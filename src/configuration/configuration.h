#ifndef KESDOL_CONFIGURATION_CONFIGURATION_H_
#define KESDOL_CONFIGURATION_CONFIGURATION_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"

namespace kesdol {

// The ten settings of "kesdol.cfg", in the order they are read, each taken as read.
struct Configuration {
  Text board_name;
  std::array<Text, 4> excluded_names;
  Text user_file_path;
  Text mono_bulletin_path;
  Text ansi_bulletin_path;
  Text name_source;
  Text include_all;
  // Whether a line ended with LF alone before the tenth value's end, as an editor of another
  // system saves it: the values were then read across the line ends.
  bool line_feed_alone = false;
};

inline constexpr const char* kConfigurationFile = "kesdol.cfg";

// Reads the ten settings of "kesdol.cfg" in the current directory as ten successive fields.
// A missing file (the reason naming the directory) or one with fewer than ten values is a
// RunError; for a file whose lines end with LF alone, the reason says they must end with CR LF.
// So is a file that begins with the byte-order mark of UTF-8 or UTF-16, its reason naming the
// encoding and how to save the file as code page 437, and, for a run as root, one that another
// account owns or that its group or others may write, its reason saying how to go on.
Configuration ReadConfiguration();

// What a reason ends with, after a colon or a semicolon, when kesdol.cfg's lines end with LF
// alone.
inline constexpr const char* kLineFeedHint =
    "kesdol.cfg's lines end with LF alone, and must end with CR LF";

// The notes a run that succeeds leaves on standard error, a line each without its line end: for a
// setting it took that most likely does not say what the sysop meant (a name source neither R nor
// A, a setting 10 neither Y nor N, a path holding a backslash on POSIX, where it is part of a
// name, and lines ending with LF alone), naming the setting, its line, the value and what the run
// did with it.
std::vector<std::string> SettingNotes(const Configuration& configuration);

// The label by which a reason names the path of setting 6, 7 or 8: the path quoted, so that an
// empty path shows as "", and the setting it came from, as in
// cannot open "users.dat", the user file (line 6 of kesdol.cfg): No such file or directory
std::string UserFileLabel(std::string_view path);
std::string MonoBulletinLabel(std::string_view path);
std::string AnsiBulletinLabel(std::string_view path);

// The settings are one letter, compared exactly: "R" or "r" lists users by their real name,
// "A" or "a" by their alias, and "N" or "n" leaves the four excluded names out.
bool UsesRealNames(const Configuration& configuration);
bool UsesAliases(const Configuration& configuration);
bool ExcludesNames(const Configuration& configuration);

}  // namespace kesdol

#endif  // KESDOL_CONFIGURATION_CONFIGURATION_H_
