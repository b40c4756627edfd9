#ifndef KESDOL_TESTING_ACCESS_ACL_H_
#define KESDOL_TESTING_ACCESS_ACL_H_

#include <sys/types.h>

#include <string>

namespace kesdol::testing {

// The name of a file's access ACL among its extended attributes.
inline constexpr const char* kAccessAcl = "system.posix_acl_access";

// The value of kAccessAcl, in the kernel's form, that gives the owner, the group and others the
// permissions of `mode` and `user` the `permissions` (07 bits), as "setfacl -m u:USER:r" gives
// it to a file of that mode (its mask the group's permissions and the user's).
std::string AclGranting(mode_t mode, uid_t user, mode_t permissions);

// The extended attribute `name` of the file at `path`, or "<none>" when it has none of that name.
std::string ExtendedAttribute(const std::string& path, const char* name);

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_ACCESS_ACL_H_
