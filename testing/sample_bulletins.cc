/*
 * Makes sample bulletins by running kesdol on a copy of the example board, and splits bulletin
 * bytes into lines.
 */
#include "testing/sample_bulletins.h"

#include <gtest/gtest.h>

#include "testing/kesdol_process.h"
#include "testing/scratch_dir.h"

namespace kesdol::testing {

void WriteSampleBulletins(const std::string& directory) {
  for (const char* file : {"kesdol.cfg", "users.dat"}) {
    WriteBytes(directory + "/" + file, ReadBytes(std::string(KESDOL_EXAMPLES_DIR) + "/" + file));
  }
  const ProcessResult result = RunKesdol(directory);
  // ASSERT_EQ leaves this function only; the caller carries on after a failed run.
  ASSERT_EQ(result.exit_status, 0) << result.errors;
}

std::vector<std::string> BulletinLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    // "a\r\n\r\nb" gives "a", "", "b"; a final CR LF adds no empty line.
    start = end + 2;
  }
  return lines;
}

}  // namespace kesdol::testing
