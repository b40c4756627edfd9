#ifndef KESDOL_TESTING_BOARD_GENERATOR_H_
#define KESDOL_TESTING_BOARD_GENERATOR_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/board_random.h"
#include "testing/user_file_builder.h"

namespace kesdol::testing {

// What a generated board's names are made of: a first name, a middle initial now and then, a
// last name, now and then a second one joined by "-". A chance of "one in 0" is never, and draws
// no number.
struct NameParts {
  std::vector<std::string_view> first_names;
  std::vector<std::string_view> last_names;
  std::uint32_t middle_initial_one_in = 0;
  std::uint32_t double_surname_one_in = 0;
};

// What its aliases are made of: none now and then, otherwise a first word and a second, and
// now and then a number below 100 after them.
struct AliasParts {
  std::uint32_t none_one_in = 0;
  std::vector<std::string_view> first_words;
  std::vector<std::string_view> second_words;
  std::uint32_t number_one_in = 0;
};

// The users of the generated boards of the sample, the benchmark and the tests alike, made
// from the numbers of one seed (BoardRandom): the same users on every machine. Each user's name
// is drawn first, then its alias; the counts, each board's own, are drawn after them from
// random(), as are whatever other choices a board makes between its users.
class BoardGenerator {
 public:
  BoardGenerator(std::uint32_t seed, NameParts names, AliasParts aliases)
      : random_(seed), names_(std::move(names)), aliases_(std::move(aliases)) {}

  BoardRandom& random() { return random_; }

  // A user with a name (at most the 30 bytes a name field holds before its NUL) and an alias,
  // and no counts.
  TestUser User();
  std::string Name();

 private:
  std::string Alias();
  std::string_view Pick(const std::vector<std::string_view>& choices);
  bool OneIn(std::uint32_t times);

  BoardRandom random_;
  NameParts names_;
  AliasParts aliases_;
};

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_BOARD_GENERATOR_H_
