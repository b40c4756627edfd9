#ifndef KESDOL_TESTING_BOARD_FILE_H_
#define KESDOL_TESTING_BOARD_FILE_H_

#include <string>
#include <string_view>

namespace kesdol::testing {

// Writes `bytes` as the whole file `path`, one of a test board's files; throws
// std::runtime_error, which fails a test and ends a generator program, when it cannot.
void WriteBoardFile(const std::string& path, std::string_view bytes);

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_BOARD_FILE_H_
