#include "text/round_to_integer.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

#include "platform/run_error.h"

namespace kesdol {

bool FitsInteger(long double value, IntegerWidth width) {
  const long double low = width == IntegerWidth::k16 ? std::numeric_limits<std::int16_t>::min()
                                                     : std::numeric_limits<std::int32_t>::min();
  const long double high = width == IntegerWidth::k16 ? std::numeric_limits<std::int16_t>::max()
                                                      : std::numeric_limits<std::int32_t>::max();
  return value >= low && value <= high;  // NaN fails both comparisons
}

namespace {

// The reason is made apart from the rounding, which is done for every user: a function that may
// build it saves registers and guards its stack on every call.
[[noreturn]] void ThrowDoesNotFit(long double value, IntegerWidth width) {
  std::ostringstream reason;
  reason << "the value " << std::setprecision(std::numeric_limits<long double>::digits10) << value
         << " does not fit a " << (width == IntegerWidth::k16 ? 16 : 32) << "-bit whole number";
  throw RunError(reason.str());
}

}  // namespace

std::int32_t RoundToInteger(long double value, IntegerWidth width) {
  // The default rounding mode rounds halfway cases to even.
  const long double rounded = std::rint(value);
  if (!FitsInteger(rounded, width)) ThrowDoesNotFit(value, width);
  return static_cast<std::int32_t>(rounded);
}

}  // namespace kesdol
