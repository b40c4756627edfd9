// Who may have written kesdol.cfg, which a run as root asks and POSIX alone can tell.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "configuration/configuration.h"
#include "platform/run_error.h"
#include "testing/access_acl.h"
#include "testing/configuration_file.h"
#include "testing/scratch_dir.h"
#include "testing/throwaway_account.h"

namespace kesdol {
namespace {

using testing::ScratchDir;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// The common end of every refusal below. The test compares whole messages, so this text must match
// the one ReadConfiguration throws byte for byte.
constexpr const char* kRemedy =
    ", and a run as root takes no settings another account could have written: run kesdol as the "
    "board's account (for example from its crontab), or give kesdol.cfg to root with: chown root "
    "kesdol.cfg && chmod go-w kesdol.cfg";

TEST(ReadConfigurationTest, ARunAsRootRefusesAFileAnotherAccountCouldHaveWritten) {
  KESDOL_SKIP_UNLESS_ROOT();
  struct Case {
    const char* what;
    uid_t owner;
    mode_t mode;
    // An ACL entry letting user 65534 write the file, its mask shown in the group's bits.
    bool acl_lets_write;
    std::optional<std::string> reason;  // none: the settings are read
  };
  // Owner and mode are varied separately. For root's file, write permission for the group (0664)
  // or for others (0646) is enough to refuse it. Another account's file is refused even at 0400,
  // because an owner can give back the write permission at will.
  const Case cases[] = {
      {"root's, 0644", 0, 0644, false, std::nullopt},
      {"root's, 0400", 0, 0400, false, std::nullopt},
      {"root's, its group may write", 0, 0664, false,
       std::string("kesdol.cfg may be written by its group or others") + kRemedy},
      {"root's, others may write", 0, 0646, false,
       std::string("kesdol.cfg may be written by its group or others") + kRemedy},
      {"root's, an ACL lets another account write", 0, 0644, true,
       std::string("kesdol.cfg may be written by its group or others") + kRemedy},
      {"another account's, 0644", 65534, 0644, false,
       std::string("kesdol.cfg belongs to user 65534, not to root") + kRemedy},
      {"another account's, 0400", 65534, 0400, false,
       std::string("kesdol.cfg belongs to user 65534, not to root") + kRemedy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    testing::ConfigurationFile{}.WriteTo(scratch.path());
    ASSERT_EQ(::chown("kesdol.cfg", c.owner, 0), 0);
    ASSERT_EQ(::chmod("kesdol.cfg", c.mode), 0);
    if (c.acl_lets_write) {
      // Grants user 65534 read and write (06). This has to follow the chmod: on a file that has an
      // ACL, chmod resets the mask from the group bits, and 0644 would cut the grant down to
      // reading.
      const std::string acl = testing::AclGranting(c.mode, 65534, 06);
      ASSERT_EQ(::setxattr("kesdol.cfg", testing::kAccessAcl, acl.data(), acl.size(), 0), 0);
    }
    if (c.reason) {
      EXPECT_THAT([] { ReadConfiguration(); }, ThrowsMessage<RunError>(StrEq(*c.reason)));
    } else {
      // Checking a value shows that the file was really read, not merely that nothing was thrown.
      EXPECT_EQ(ReadConfiguration().board_name, "The Test Board");
    }
  }
}

}  // namespace
}  // namespace kesdol
