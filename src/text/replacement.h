#ifndef KESDOL_TEXT_REPLACEMENT_H_
#define KESDOL_TEXT_REPLACEMENT_H_

// A file replaced whole: its new bytes go to a temporary file beside it, which takes its place
// only when complete. Until then, and whenever the replacement is given up, the file keeps what
// it had, and no temporary file is left behind.

#include <string>
#include <string_view>
#include <utility>

#include "text/descriptor.h"

namespace kesdol {

// The file that `path` leads to through its symbolic links, whether that file exists or not (a
// dangling link leads to the file it would name). A chain of links that never ends is a
// RunError naming the file `name`. On Windows, where a board's files are not reached through
// links, it is `path` itself.
std::string FollowLinks(std::string_view path, std::string_view name);

class Replacement {
 public:
  // Creates the temporary file for replacing `target`, a path FollowLinks gave that names a
  // regular file or nothing; `name` is the file as the reasons name it. What a
  // killed replacement of the same target left beside it is removed first. The temporary file
  // gets the target's owner, group and mode, as far as the process may give them (only the mode
  // and, where it can, the group when another user owns the target), or for a new target the
  // mode the process's mask allows. A RunError when it cannot be created.
  Replacement(std::string_view name, std::string target);
  // Removes the temporary file unless Commit has put it in the target's place.
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  // The temporary file, open for writing, handed over once to the writer, which syncs and closes
  // it before Commit.
  Descriptor TakeFile() { return std::move(file_); }
  const std::string& name() const { return name_; }

  // Renames the temporary file, written, synced and closed by the caller, over the target and
  // syncs their directory, so that the new file is on the disk once this returns (on Windows,
  // MoveFileExW through to the disk, the target's attributes given to the new file). A RunError
  // when either fails.
  void Commit();

  // Removes the temporary file of every replacement not yet committed. Safe in a signal handler,
  // so that an interrupted program leaves no temporary file behind.
  static void RemoveAllPending();

 private:
  // The temporary file's path before its unique suffix: a hidden name beside the target,
  // "bulletins/topusers.bbs" giving "bulletins/.topusers.bbs.".
  static std::string TemporaryPrefix(std::string_view target);
  // Puts the replacement on the list of those pending; called with the ending signals held,
  // together with the temporary file's creation.
  void List();
  // Removes the temporary file.
  void Abandon();
  // Takes the replacement off the list of those pending.
  void Unlist();

  std::string name_;
  std::string target_;
  std::string temporary_;
  Descriptor file_;
  bool pending_ = false;
  // The replacements not yet committed, linked for RemoveAllPending.
  Replacement* volatile next_pending_ = nullptr;
};

}  // namespace kesdol

#endif  // KESDOL_TEXT_REPLACEMENT_H_
