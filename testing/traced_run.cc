/*
 * Builds strace command lines, runs them through RunBinary and counts what the traces show.
 * StraceArguments makes only the part before the program; RunKesdolTraced adds kesdol and its
 * arguments. CallsInTrace reads its trace from a file, while TraceLinesWith takes text already
 * read.
 */
#include "testing/traced_run.h"

#include <cstdlib>
#include <string_view>

#include "testing/scratch_dir.h"

namespace kesdol::testing {

std::string StraceBinary() { return KESDOL_STRACE; }

std::vector<std::string> StraceArguments(const std::vector<std::string>& options) {
  // The test's own sanitizer options are kept, with detect_leaks=0 last so that it overrides an
  // earlier setting; when none are set, the value is just ":detect_leaks=0".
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
  // The blank and the parenthesis bound the name, so that "open" does not count "openat(".
  const std::string call = " " + system_call + "(";
  int calls = 0;
  for (std::size_t at = calls_made.find(call); at != std::string::npos;
       at = calls_made.find(call, at + 1)) {
    ++calls;
  }
  return calls;
}

int TraceLinesWith(const std::string& trace, const std::vector<std::string>& parts) {
  int lines = 0;
  std::size_t start = 0;
  while (start < trace.size()) {
    std::size_t end = trace.find('\n', start);
    // A last line without a newline still counts.
    if (end == std::string::npos) end = trace.size();
    const std::string_view line(trace.data() + start, end - start);
    bool all = true;
    for (const std::string& part : parts) all = all && line.find(part) != std::string_view::npos;
    if (all) ++lines;
    start = end + 1;
  }
  return lines;
}

}  // namespace kesdol::testing
