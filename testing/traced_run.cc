#include "testing/traced_run.h"

#include <cstdlib>

namespace kesdol::testing {

std::string StraceBinary() { return KESDOL_STRACE; }

ProcessResult RunKesdolTraced(const std::string& directory,
                              const std::vector<std::string>& options) {
  // LeakSanitizer cannot work in a traced process, so in the sanitizer build a traced run goes
  // without it; its other checks stay.
  const char* const sanitizer = std::getenv("ASAN_OPTIONS");
  std::vector<std::string> arguments = {
      "-f", "-qq", "-E",
      std::string("ASAN_OPTIONS=") + (sanitizer ? sanitizer : "") + ":detect_leaks=0"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back(KesdolBinary());
  return RunBinary(StraceBinary(), arguments, directory);
}

}  // namespace kesdol::testing
