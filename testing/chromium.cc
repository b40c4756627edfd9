/*
 * Finds a Chromium, runs it headless on a local page through RunBinary, and picks the page's
 * console messages out of what the browser wrote to standard error.
 */
#include "testing/chromium.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace kesdol::testing {

std::string ChromiumBinary() {
  // A variable that is set but empty counts as unset.
  if (const char* setting = std::getenv("KESDOL_CHROMIUM"); setting != nullptr && *setting) {
    return setting;
  }
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    // An empty entry in PATH stands for the current directory, so "/usr/bin::/bin" also tries
    // "./chromium".
    const std::string candidate = (folder.empty() ? "." : folder) + "/chromium";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

ChromiumRun RunChromium(const std::string& directory, const std::string& page,
                        const std::vector<std::string>& arguments) {
  std::string profile = directory + "/chromium-profile-XXXXXX";
  // mkdtemp puts the real name in place of the X's in `profile` itself, which is passed to the
  // browser below.
  if (::mkdtemp(profile.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a profile folder in " << directory;
    return {};
  }
  std::vector<std::string> options = {
      "--headless",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--user-data-dir=" + profile,
      // The page's console messages go to standard error among Chromium's own log lines.
      "--enable-logging=stderr",
      "--v=0",
  };
  if (::geteuid() == 0) options.push_back("--no-sandbox");
  options.insert(options.end(), arguments.begin(), arguments.end());
  options.push_back("file://" + page);
  ChromiumRun run;
  run.process = RunBinary(ChromiumBinary(), options, directory);
  // A log line starts "[process:thread:date/time.micros:LEVEL:SOURCE(LINE)] "; a console
  // message's source is CONSOLE.
  std::istringstream lines(run.process.errors);
  for (std::string line; std::getline(lines, line);) {
    // The source is looked for before the first "] " only, so a message whose own text holds
    // ":CONSOLE" is not mistaken for one.
    const std::size_t end = line.find("] ");
    if (line.starts_with('[') && end != std::string::npos &&
        line.substr(0, end).find(":CONSOLE") != std::string::npos) {
      run.console.push_back(line);
    }
  }
  return run;
}

}  // namespace kesdol::testing
