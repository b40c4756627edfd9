#ifndef KESDOL_TESTING_TRACED_RUN_H_
#define KESDOL_TESTING_TRACED_RUN_H_

#include <string>
#include <vector>

#include "testing/kesdol_process.h"

namespace kesdol::testing {

// The path of strace, or "" when the build found none (a test then skips).
std::string StraceBinary();

// strace's arguments ahead of a traced program: follow its children, quietly, with `options`
// after. LeakSanitizer cannot work in a traced process, so in the sanitizer build a traced run
// goes without it; its other checks stay.
std::vector<std::string> StraceArguments(const std::vector<std::string>& options);

// Runs kesdol in `directory` as RunKesdol does, under strace with `options` (which say what is
// traced or tampered with and where the trace goes): system calls seen and signals delivered at
// exact points of the run; `arguments` are kesdol's own.
ProcessResult RunKesdolTraced(const std::string& directory, const std::vector<std::string>& options,
                              const std::vector<std::string>& arguments = {});

// How many times the strace output in the file `trace` shows `system_call` made.
int CallsInTrace(const std::string& trace, const std::string& system_call);

// How many lines of the strace output `trace` (its text) hold every one of `parts`.
int TraceLinesWith(const std::string& trace, const std::vector<std::string>& parts);

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_TRACED_RUN_H_
