/*
 * Builds users from one random stream, so each draw made or skipped shifts the users after it.
 */
#include "testing/board_generator.h"

namespace kesdol::testing {

namespace {

constexpr std::size_t kNameBytes = 30;

}  // namespace

TestUser BoardGenerator::User() {
  TestUser user;
  user.name = Name();
  user.alias = Alias();
  return user;
}

std::string BoardGenerator::Name() {
  std::string name(Pick(names_.first_names));
  if (OneIn(names_.middle_initial_one_in)) {
    name += ' ';
    name += static_cast<char>('A' + random_.Below(26));
    name += '.';
  }
  name += ' ';
  name += Pick(names_.last_names);
  if (OneIn(names_.double_surname_one_in)) {
    name += '-';
    name += Pick(names_.last_names);
  }
  // The cut comes after the draws, so a long name changes no later user.
  return name.substr(0, kNameBytes);
}

std::string BoardGenerator::Alias() {
  if (OneIn(aliases_.none_one_in)) return "";
  std::string alias(Pick(aliases_.first_words));
  alias += Pick(aliases_.second_words);
  // Adds 0 to 99 without padding: 7 gives "7", not "07".
  if (OneIn(aliases_.number_one_in)) alias += std::to_string(random_.Below(100));
  return alias;
}

std::string_view BoardGenerator::Pick(const std::vector<std::string_view>& choices) {
  return choices[random_.Below(static_cast<std::uint32_t>(choices.size()))];
}

// Testing for 0 first draws nothing and keeps Below from a modulo by 0.
bool BoardGenerator::OneIn(std::uint32_t times) { return times != 0 && random_.OneIn(times); }

}  // namespace kesdol::testing
