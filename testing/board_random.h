#ifndef KESDOL_TESTING_BOARD_RANDOM_H_
#define KESDOL_TESTING_BOARD_RANDOM_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>

namespace kesdol::testing {

// The numbers that generated boards are made from: a fixed-seed std::mt19937, whose sequence the
// standard defines, taken modulo (the distributions are not portable), so that a board of a seed
// is the same board on every machine.
class BoardRandom {
 public:
  explicit BoardRandom(std::uint32_t seed) : engine_(seed) {}

  // A number from 0 to `bound` - 1.
  std::uint32_t Below(std::uint32_t bound) { return engine_() % bound; }
  // True once in `times`.
  bool OneIn(std::uint32_t times) { return Below(times) == 0; }
  std::string_view Pick(std::initializer_list<std::string_view> choices) {
    return choices.begin()[Below(static_cast<std::uint32_t>(choices.size()))];
  }
  // `size` bytes of any value.
  std::string Bytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(Below(256));
    return bytes;
  }

 private:
  std::mt19937 engine_;
};

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_BOARD_RANDOM_H_
