#ifndef KESDOL_TEXT_ROUND_TO_INTEGER_H_
#define KESDOL_TEXT_ROUND_TO_INTEGER_H_

#include <cstdint>

namespace kesdol {

enum class IntegerWidth { k16, k32 };

// Whether `value` lies within the range of a signed integer of `width` bits; NaN does not.
bool FitsInteger(long double value, IntegerWidth width);

// Rounds `value` to the nearest whole number, halfway cases to the even one, and throws RunError
// when the result does not fit a signed integer of `width` bits. The value is taken in the
// extended precision its expression was computed in, never first rounded to single precision.
std::int32_t RoundToInteger(long double value, IntegerWidth width);

}  // namespace kesdol

#endif  // KESDOL_TEXT_ROUND_TO_INTEGER_H_
