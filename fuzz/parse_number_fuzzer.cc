// ParseNumber and RoundToInteger over arbitrary texts. Properties: every text gives a finite
// value or a RunError, nothing else; blanks, TABs and LFs before the number change nothing, nor
// do the bytes after a NUL; a whole number's BareNumberText and NumberText give that number
// back; and RoundToInteger either refuses a value or gives the whole number nearest to it.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/run_error.h"
#include "text/number_text.h"
#include "text/parse_number.h"
#include "text/round_to_integer.h"

namespace kesdol::fuzz {
namespace {

// The value of the text, or nullopt for a RunError.
std::optional<double> Parse(std::string_view text) {
  try {
    const double value = ParseNumber(text);
    Require(std::isfinite(value), "ParseNumber gives a finite value");
    return value;
  } catch (const RunError&) {
    return std::nullopt;
  }
}

void CheckRounding(double value, IntegerWidth width) {
  try {
    const std::int32_t rounded = RoundToInteger(value, width);
    Require(std::fabs(static_cast<long double>(rounded) - value) <= 0.5L,
            "RoundToInteger gives the nearest whole number");
    if (width == IntegerWidth::k16) {
      Require(rounded >= INT16_MIN && rounded <= INT16_MAX, "a 16-bit result fits 16 bits");
    }
  } catch (const RunError&) {
    const long double limit = width == IntegerWidth::k16 ? 32767.5L : 2147483647.5L;
    Require(std::fabs(static_cast<long double>(value)) >= limit,
            "RoundToInteger refuses only values beyond its width");
  }
}

}  // namespace
}  // namespace kesdol::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kesdol;
  using namespace kesdol::fuzz;
  FuzzedDataProvider provider(data, size);
  const auto number = provider.ConsumeIntegral<std::int32_t>();
  const std::string prefix = provider.PickValueInArray({"", " ", "\t", "\n", " \t\n  "});
  const std::string text = provider.ConsumeRemainingBytesAsString();

  Require(Parse(BareNumberText(number)) == number, "a BareNumberText parses to its number");
  Require(Parse(NumberText(number)) == number, "a NumberText parses to its number");

  const std::optional<double> value = Parse(text);
  Require(Parse(prefix + text) == value, "blanks, TABs and LFs before a number change nothing");
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos) {
    Require(Parse(text.substr(0, nul)) == value, "a text ends at its first NUL");
  }
  if (value) {
    CheckRounding(*value, IntegerWidth::k16);
    CheckRounding(*value, IntegerWidth::k32);
  }
  return 0;
}
