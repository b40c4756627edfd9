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
  // Built in place: g++ 12 at -O3 takes "-" + digits for an overlapping copy (-Wrestrict).
  Text text(1, number < 0 ? '-' : ' ');
  text += MagnitudeDigits(number);
  text += ' ';
  return text;
}

Text BareNumberText(std::int32_t number) { return std::to_string(number); }

}  // namespace kesdol
