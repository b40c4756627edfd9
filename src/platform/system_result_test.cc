#include "platform/system_result.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace kesdol {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

SystemResult<int> Succeeded() { return {7}; }
SystemResult<int> Failed() { return SystemFailure(ENOENT); }
SystemResult<int> Refused() { return SystemFailure(EPERM, "a rule of the program's own"); }

// A failure becomes the reason its caller words, naming the file: the system's text for the
// error, or the words of the rule that refused it.
TEST(SystemResultTest, AFailureBecomesTheReasonItsCallerGives) {
  EXPECT_EQ(OrThrow(Succeeded(), "cannot open", "users.dat"), 7);
  EXPECT_THAT([] { OrThrow(Failed(), "cannot open", "users.dat"); },
              ThrowsMessage<RunError>(StrEq("cannot open users.dat: No such file or directory")));
  EXPECT_THAT([] { OrThrow(Refused(), "cannot open", "users.dat"); },
              ThrowsMessage<RunError>(StrEq("cannot open users.dat: a rule of the program's own")));
  // Another value's result takes the failure on.
  const SystemResult<std::string> passed_on = FailureOf(Refused());
  EXPECT_FALSE(passed_on);
  EXPECT_EQ(passed_on.error, EPERM);
  EXPECT_EQ(passed_on.rule, "a rule of the program's own");
}

}  // namespace
}  // namespace kesdol
