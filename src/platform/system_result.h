#ifndef KESDOL_PLATFORM_SYSTEM_RESULT_H_
#define KESDOL_PLATFORM_SYSTEM_RESULT_H_

// What the platform's calls of the system give: a value, or the error that tells why the call
// failed. The platform neither sets errno nor throws for a failed call; its caller, which knows
// the file as the sysop named it, turns the failure into a RunError (OrThrow, ThrowSystemError).

#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/run_error.h"

namespace kesdol {

template <typename Value = std::monostate>
struct SystemResult {
  SystemResult() = default;
  // A success, as `return {value};` gives it.
  SystemResult(Value given) : value(std::move(given)) {}  // NOLINT(google-explicit-constructor)
  SystemResult(Value given, int failed, std::string broken)
      : value(std::move(given)), error(failed), rule(std::move(broken)) {}

  Value value{};
  // Why the call failed: one of errno's values or of run_error.h's; 0 when it did not.
  int error = 0;
  // For a refusal of one of the program's own rules rather than of the system (a link that
  // another account owns), the words a reason gives in place of the system's text for `error`.
  std::string rule;

  explicit operator bool() const { return error == 0; }
  Value& operator*() { return value; }
  const Value& operator*() const { return value; }
  const Value* operator->() const { return &value; }
};

// A failed call, which becomes the failed result of any value.
struct SystemFailure {
  explicit SystemFailure(int failed, std::string broken = {})
      : error(failed), rule(std::move(broken)) {}

  int error;
  std::string rule;

  template <typename Value>
  operator SystemResult<Value>() && {  // NOLINT: implicit, as `return SystemFailure{errno};` reads
    return {Value{}, error, std::move(rule)};
  }
};

// The failure of `result`, for a result of another value.
template <typename Value>
SystemFailure FailureOf(SystemResult<Value>&& result) {
  return SystemFailure(result.error, std::move(result.rule));
}

// Throws the RunError "WHAT NAME: ..." for the failed `result`.
template <typename Value>
[[noreturn]] void ThrowSystemError(std::string_view what, std::string_view name,
                                   const SystemResult<Value>& result) {
  if (!result.rule.empty()) {
    throw RunError(std::string(what) + " " + std::string(name) + ": " + result.rule);
  }
  ThrowSystemError(what, name, result.error);
}

// The value of `result`, or the RunError "WHAT NAME: ..." for its failure.
template <typename Value>
Value OrThrow(SystemResult<Value>&& result, std::string_view what, std::string_view name) {
  if (!result) ThrowSystemError(what, name, result);
  return std::move(result.value);
}

}  // namespace kesdol

#endif  // KESDOL_PLATFORM_SYSTEM_RESULT_H_
