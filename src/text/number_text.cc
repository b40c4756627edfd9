#include "text/number_text.h"

#include <cstdlib>
#include <string>

namespace kesdol {

namespace {

// The digits of |number|; widened first so that -2147483648 has a magnitude.
Text MagnitudeDigits(std::int32_t number) {
  return std::to_string(std::llabs(static_cast<long long>(number)));
}

}  // namespace

Text NumberText(std::int32_t number) {
  return (number < 0 ? "-" : " ") + MagnitudeDigits(number) + " ";
}

Text BareNumberText(std::int32_t number) { return std::to_string(number); }

}  // namespace kesdol
