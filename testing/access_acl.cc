/*
 * Builds a POSIX ACL in the byte form Linux uses for its extended attribute, and reads an
 * attribute of a file back as raw bytes, so that the two can be compared.
 */
#include "testing/access_acl.h"

#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <sys/xattr.h>

#include <cstdint>

namespace kesdol::testing {

namespace {

void AppendLittleEndian(std::string& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

// Only the low three permission bits are kept, so a caller can pass a shifted mode: 0640 >> 3 is
// 064, which leaves 4.
void AppendEntry(std::string& bytes, std::uint16_t tag, mode_t permissions, std::uint32_t id) {
  AppendLittleEndian(bytes, tag, 2);
  AppendLittleEndian(bytes, permissions & 07, 2);
  AppendLittleEndian(bytes, id, 4);
}

}  // namespace

std::string AclGranting(mode_t mode, uid_t user, mode_t permissions) {
  constexpr std::uint32_t kNoId = static_cast<std::uint32_t>(ACL_UNDEFINED_ID);
  std::string bytes;
  AppendLittleEndian(bytes, POSIX_ACL_XATTR_VERSION, 4);
  // In the order the kernel keeps: by tag, then by id.
  AppendEntry(bytes, ACL_USER_OBJ, mode >> 6, kNoId);
  AppendEntry(bytes, ACL_USER, permissions, user);
  AppendEntry(bytes, ACL_GROUP_OBJ, mode >> 3, kNoId);
  // The mask caps the named user as well as the group, so it joins the bits of both: mode 0640
  // with permissions 6 gives 6.
  AppendEntry(bytes, ACL_MASK, (mode >> 3) | permissions, kNoId);
  AppendEntry(bytes, ACL_OTHER, mode, kNoId);
  return bytes;
}

// A size query that fails, whatever the cause, gives the marker text; an empty attribute gives an
// empty string.
std::string ExtendedAttribute(const std::string& path, const char* name) {
  const ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
  if (size < 0) return "<none>";
  std::string value(static_cast<std::size_t>(size), '\0');
  const ssize_t read = ::getxattr(path.c_str(), name, value.data(), value.size());
  value.resize(read < 0 ? 0 : static_cast<std::size_t>(read));
  return value;
}

}  // namespace kesdol::testing
