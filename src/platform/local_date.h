#ifndef KESDOL_PLATFORM_LOCAL_DATE_H_
#define KESDOL_PLATFORM_LOCAL_DATE_H_

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kesdol {

// Today on the board machine's clock, in its local time: the date of a run, as its callers read
// the board's own time.
std::chrono::year_month_day LocalDate();

// A date as the outputs and the history write it: "YYYY-MM-DD".
std::string DateText(std::chrono::year_month_day date);
// The date that `text` spells in that form, if it is one.
std::optional<std::chrono::year_month_day> DateOfText(std::string_view text);

}  // namespace kesdol

#endif  // KESDOL_PLATFORM_LOCAL_DATE_H_
