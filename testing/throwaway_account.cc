#include "testing/throwaway_account.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "testing/kesdol_process.h"

namespace kesdol::testing {

namespace {

// Runs useradd or userdel; the tests run side by side, and the account tools refuse to work
// (status 1 or 10) while another holds the lock on /etc/passwd, so such a call is made again for
// a while.
bool RunAccountTool(const std::string& tool, const std::vector<std::string>& arguments) {
  const std::vector<char*> argv = ExecArguments(tool, arguments);
  for (int tries = 0; tries < 100; ++tries) {
    const pid_t child = ::fork();
    if (child == 0) {
      // The tool's chatter is not the test's; a child that cannot silence it does not run it.
      if (::freopen("/dev/null", "w", stdout) != nullptr &&
          ::freopen("/dev/null", "w", stderr) != nullptr) {
        ::execv(argv[0], argv.data());
      }
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 1 && WEXITSTATUS(status) != 10)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace

bool RunsAsRoot() { return ::geteuid() == 0; }

ThrowawayAccount::ThrowawayAccount() {
  static std::atomic<int> made{0};
  name_ = "kesdol-t" + std::to_string(::getpid() % 100000) + "-" + std::to_string(made++);
  if (!RunAccountTool("/usr/sbin/useradd", {"--system", "--no-create-home", "--user-group",
                                            "--shell", "/usr/sbin/nologin", name_})) {
    ADD_FAILURE() << "useradd cannot make the account " << name_;
    name_.clear();
    return;
  }
  const passwd* account = ::getpwnam(name_.c_str());
  if (account == nullptr) {
    ADD_FAILURE() << "the account " << name_ << " was made but cannot be found";
    return;
  }
  uid_ = account->pw_uid;
  gid_ = account->pw_gid;
}

ThrowawayAccount::~ThrowawayAccount() {
  if (name_.empty()) return;
  if (!RunAccountTool("/usr/sbin/userdel", {name_})) {
    ADD_FAILURE() << "userdel cannot remove the account " << name_;
  }
}

int ThrowawayAccount::RunAs(const std::function<int()>& action) const {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid_) != 0 || ::setuid(uid_) != 0) ::_exit(126);
    ::_exit(action());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return ExitStatus(status);
}

}  // namespace kesdol::testing
