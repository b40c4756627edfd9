#include "testing/traced_run.h"

namespace kesdol::testing {

std::string StraceBinary() { return KESDOL_STRACE; }

ProcessResult RunKesdolTraced(const std::string& directory,
                              const std::vector<std::string>& options) {
  std::vector<std::string> arguments = {"-f", "-qq"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back(KesdolBinary());
  return RunBinary(StraceBinary(), arguments, directory);
}

}  // namespace kesdol::testing
