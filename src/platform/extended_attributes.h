#ifndef KESDOL_PLATFORM_EXTENDED_ATTRIBUTES_H_
#define KESDOL_PLATFORM_EXTENDED_ATTRIBUTES_H_

// The extended attributes of a file replaced whole, handed on to the file that takes its place:
// its access ACL (system.posix_acl_access, which is one of them), a label, a user's own notes.
// POSIX only; nothing of Windows calls it.

#include "platform/descriptor.h"

namespace kesdol {

// Sets on the open file `to` every extended attribute of the file `from`, a descriptor opened
// with O_PATH, as far as the process may: one it may not read, or may not set (EPERM, EACCES),
// or that `to`'s file system or the system's policy does not take (ENOTSUP, EINVAL), is passed
// over, as an owner the process may not give is. False, with errno set, when setting one fails
// otherwise (a full disk). Call it after `to` has its owner and mode: an access ACL sets the
// group's mode bits from its mask. The attributes of an O_PATH descriptor are read through
// /proc/self/fd; where /proc is not mounted, none is found.
bool CopyExtendedAttributes(const Descriptor& from, const Descriptor& to);

}  // namespace kesdol

#endif  // KESDOL_PLATFORM_EXTENDED_ATTRIBUTES_H_
