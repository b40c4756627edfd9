#ifndef KESDOL_TESTING_THROWAWAY_ACCOUNT_H_
#define KESDOL_TESTING_THROWAWAY_ACCOUNT_H_

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>

namespace kesdol::testing {

// Whether the test runs as root, which making an account, acting as another one and giving a
// file to another need.
bool RunsAsRoot();

// Skips the test, saying why, unless it runs as root.
#define KESDOL_SKIP_UNLESS_ROOT()                                                              \
  do {                                                                                         \
    if (!::kesdol::testing::RunsAsRoot())                                                      \
      GTEST_SKIP() << "the test acts as other accounts or gives them files, which needs root"; \
  } while (false)

// An account of its own, with a group of its own, made for one test and removed after it: the
// board software's account, or another account of a shared machine. Made with useradd; a failure
// fails the test. Only for a test that runs as root.
class ThrowawayAccount {
 public:
  ThrowawayAccount();
  ~ThrowawayAccount();
  ThrowawayAccount(const ThrowawayAccount&) = delete;
  ThrowawayAccount& operator=(const ThrowawayAccount&) = delete;

  const std::string& name() const { return name_; }
  uid_t uid() const { return uid_; }
  gid_t gid() const { return gid_; }
  // The account as RunOptions takes it.
  std::pair<uid_t, gid_t> identity() const { return {uid_, gid_}; }

  // Runs `action` in a child process as this account (its uid, its group alone) and gives the
  // child's exit status: `action`'s result, or 128 + the signal that ended it.
  int RunAs(const std::function<int()>& action) const;

 private:
  std::string name_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
};

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_THROWAWAY_ACCOUNT_H_
