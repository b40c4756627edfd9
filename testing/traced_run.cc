#include "testing/traced_run.h"

#include <cstdlib>

#include "testing/scratch_dir.h"

namespace kesdol::testing {

std::string StraceBinary() { return KESDOL_STRACE; }

std::vector<std::string> StraceArguments(const std::vector<std::string>& options) {
  const char* const sanitizer = std::getenv("ASAN_OPTIONS");
  std::vector<std::string> arguments = {
      "-f", "-qq", "-E",
      std::string("ASAN_OPTIONS=") + (sanitizer ? sanitizer : "") + ":detect_leaks=0"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return arguments;
}

ProcessResult RunKesdolTraced(const std::string& directory, const std::vector<std::string>& options,
                              const std::vector<std::string>& arguments) {
  std::vector<std::string> command = StraceArguments(options);
  command.push_back(KesdolBinary());
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunBinary(StraceBinary(), command, directory);
}

int CallsInTrace(const std::string& trace, const std::string& system_call) {
  const std::string calls_made = ReadBytes(trace);
  const std::string call = " " + system_call + "(";
  int calls = 0;
  for (std::size_t at = calls_made.find(call); at != std::string::npos;
       at = calls_made.find(call, at + 1)) {
    ++calls;
  }
  return calls;
}

}  // namespace kesdol::testing
