/*
 * Replaces a whole file's bytes in binary mode and throws on failure.
 */
#include "testing/board_file.h"

#include <fstream>
#include <stdexcept>

namespace kesdol::testing {

void WriteBoardFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late write error still reaches the check below.
  out.close();
  if (out.fail()) throw std::runtime_error("cannot write " + path);
}

}  // namespace kesdol::testing
