#ifndef KESDOL_TESTING_CHROMIUM_H_
#define KESDOL_TESTING_CHROMIUM_H_

#include <string>
#include <vector>

#include "testing/kesdol_process.h"

namespace kesdol::testing {

// The Chromium to load pages in: the program KESDOL_CHROMIUM names when it is set, else
// "chromium" on PATH (Debian's package chromium); "" when there is none (a test then skips).
std::string ChromiumBinary();

struct ChromiumRun {
  ProcessResult process;
  // What the page wrote to the browser's console, one line of Chromium's log each: a script or
  // a file refused by the page's policy, a resource that failed to load, a script's own error.
  std::vector<std::string> console;
};

// Loads the page file at `page` (an absolute path) in headless Chromium run in `directory`, with
// `arguments` saying what to make of it (--dump-dom, --screenshot=...): in a new empty profile
// beside it, without the network, the GPU and the first run's, sync's and updates' work, and
// without its sandbox only as root, as which Chromium refuses to run with it.
ChromiumRun RunChromium(const std::string& directory, const std::string& page,
                        const std::vector<std::string>& arguments);

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_CHROMIUM_H_
