#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>

#include "platform/descriptor.h"
#include "platform/extended_attributes.h"
#include "testing/access_acl.h"
#include "testing/scratch_dir.h"
#include "testing/throwaway_account.h"

namespace kesdol {
namespace {

using testing::AclGranting;
using testing::ExtendedAttribute;
using testing::kAccessAcl;
using testing::ScratchDir;
using testing::ThrowawayAccount;
using Attributes = std::map<std::string, std::string>;

// Every extended attribute of the file at `path` that the test may read, by name.
Attributes AttributesOf(const std::string& path) {
  char names[4096];
  const ssize_t listed = ::listxattr(path.c_str(), names, sizeof names);
  Attributes attributes;
  for (ssize_t at = 0; at < listed;
       at += static_cast<ssize_t>(std::string(names + at).size()) + 1) {
    attributes[names + at] = ExtendedAttribute(path, names + at);
  }
  return attributes;
}

// A file of mode 0640 with `attributes`, made by the test.
void MakeFile(const std::string& path, const Attributes& attributes) {
  testing::WriteBytes(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  for (const auto& [name, value] : attributes) {
    ASSERT_EQ(::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0), 0)
        << name << ": " << std::strerror(errno);
  }
}

Descriptor OpenPath(const std::string& path) {
  return Descriptor(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
}

// The new file as the replacement has it before the copy: created, and given the old one's mode.
Descriptor CreateNew(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (file) ::fchmod(file.get(), 0640);
  return file;
}

TEST(CopyExtendedAttributesTest, TheNewFileGetsEveryAttributeWithItsValue) {
  struct Case {
    const char* what;
    Attributes attributes;
  };
  const Case cases[] = {
      {"none", {}},
      {"a note", {{"user.note", "kept"}}},
      {"an access ACL, an empty value and a long one",
       {{kAccessAcl, AclGranting(0640, ::getuid() + 1, 04)},
        {"user.empty", ""},
        {"user.long", std::string(2000, 'x')}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    MakeFile(scratch / "old", c.attributes);
    const Descriptor to = CreateNew(scratch / "new");
    ASSERT_TRUE(to);
    EXPECT_TRUE(CopyExtendedAttributes(OpenPath(scratch / "old"), to));
    EXPECT_EQ(AttributesOf(scratch / "new"), c.attributes);
    struct stat status {};
    ASSERT_EQ(::stat((scratch / "new").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
  }
}

// The board's account replacing a bulletin of root's that an ACL lets it write: it may set the
// ACL and its own notes on its new file, but not root's security.* attribute, nor read trusted.*.
TEST(CopyExtendedAttributesTest, WhatTheProcessMayNotSetIsPassedOver) {
  KESDOL_SKIP_UNLESS_ROOT();
  const ThrowawayAccount account;
  ScratchDir scratch;
  const std::string acl = AclGranting(0640, account.uid(), 04);
  MakeFile(scratch / "old", {{kAccessAcl, acl},
                             {"user.note", "kept"},
                             {"security.kesdol-test", "root's"},
                             {"trusted.kesdol-test", "root's"}});
  ASSERT_EQ(::mkdir((scratch / "account").c_str(), 0700), 0);
  ASSERT_EQ(::chown((scratch / "account").c_str(), account.uid(), account.gid()), 0);

  const int status = account.RunAs([&] {
    const Descriptor to = CreateNew(scratch / "account/new");
    if (!to) return 10;
    return CopyExtendedAttributes(OpenPath(scratch / "old"), to) ? 0 : 20;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(AttributesOf(scratch / "account/new"),
            (Attributes{{kAccessAcl, acl}, {"user.note", "kept"}}));
}

TEST(CopyExtendedAttributesTest, AnyOtherFailureToSetOneIsReported) {
  ScratchDir scratch;
  MakeFile(scratch / "old", {{"user.note", "kept"}});
  errno = 0;
  EXPECT_FALSE(CopyExtendedAttributes(OpenPath(scratch / "old"), Descriptor()));
  EXPECT_EQ(errno, EBADF);
}

}  // namespace
}  // namespace kesdol
