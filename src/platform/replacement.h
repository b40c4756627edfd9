#ifndef KESDOL_PLATFORM_REPLACEMENT_H_
#define KESDOL_PLATFORM_REPLACEMENT_H_

// A file replaced whole: its new bytes go to a temporary file beside it, which takes its place
// only when complete. Until then, and whenever the replacement is given up, the file keeps what
// it had, and no temporary file is left behind.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/descriptor.h"
#include "platform/file_system.h"

namespace kesdol {

struct PathEnd;

// A new name for a temporary file: ".kesdol-" and eight letters or digits, a name of the
// program's own that no other program makes, short whatever the target's name.
std::string TemporaryFileName();
// Whether `name` is one that TemporaryFileName gives.
bool IsTemporaryFileName(std::string_view name);
// The seed of TemporaryFileName's generator, from the system's random bytes.
std::uint32_t TemporaryNameSeed();

class RunLock;

// The folders that replacements have cleared of what killed replacements left, each held open
// for the replacements that follow in it: a folder is cleared once however many files are
// replaced in it, which keeps a program that writes many files into one folder (kesdol-view's
// pictures) linear in their number. A replacement's folder is the one its target's path leads to
// as that replacement finds it, told apart from the others by its identity (on Windows by its
// path). The record must outlive every replacement made with it.
class ClearedFolders {
 public:
  ClearedFolders() = default;
  // Replacements in the current directory go through the lock's hold on it, taken before, rather
  // than a descriptor of their own (POSIX; on Windows the lock holds no folder). The lock must
  // outlive the record.
  explicit ClearedFolders(const RunLock& lock);
  ClearedFolders(const ClearedFolders&) = delete;
  ClearedFolders& operator=(const ClearedFolders&) = delete;

 private:
  friend class Replacement;
#ifdef _WIN32
  // Clears the folder of the directory part `directory` ("" for the current one) unless it was.
  void Clear(std::string_view directory);

  std::vector<std::string> cleared_;  // the directory parts of the folders cleared
#else
  // The folder that holds what `end` names, cleared, open for reading; `name` is the file as the
  // reasons name it.
  int Clear(PathEnd& end, const std::string& name);

  struct Folder {
    Descriptor owned;  // the folder, when the record opened it
    int descriptor;    // the folder: owned's, or the lock's for the current directory
    bool current;      // whether it is the current directory, found by no path
    // Set for a folder found by a path, and for the current directory once compared with one.
    std::optional<FileIdentity> identity;
  };
  int lent_ = -1;  // the current directory, open for reading, held by the run lock
  std::vector<Folder> folders_;
#endif
};

// What a replacement of `path` would write and how: found and refused as a Replacement finds and
// refuses it, with the folder that would hold a new file checked for letting the run make one
// (on Windows, for being a folder), but nothing made or removed.
struct ReplacementPlan {
  std::string target;  // the file written, as its path leads to it
  const char* how;     // "replaced whole", "made", or how it is written directly
};
ReplacementPlan PlanReplacement(std::string_view name, std::string_view path);

class Replacement {
 public:
  // Finds what `path` leads to (on POSIX following only the links of root or the run's own
  // account, as file_system.h says) and makes ready to write it; `name` is the file as the
  // reasons name it, never the temporary file or a link's target. A regular file, or nothing yet,
  // gets a temporary file in the directory that holds it. The temporary file gets the target's
  // owner, group, mode and extended attributes (its ACL among them), as far as the process may
  // give them, or for a new target the mode any new file gets there (0666 less the process's
  // mask, or as the folder's default ACL says); a target that may not be
  // written is refused. What killed replacements left in that directory (temporary files of this
  // account that no live run holds) is removed first, unless `folders` holds that directory cleared
  // already; the replacement is then renamed and synced through the folder `folders` holds. A
  // character device or a FIFO is written directly, and a path that names one of the program's own
  // open files (/dev/stdout) is written there after what it already holds: both are direct(). A
  // block device, a directory, or what cannot be made is a RunError.
  Replacement(std::string_view name, std::string_view path, ClearedFolders& folders);
  // Removes the temporary file unless Commit has put it in the target's place.
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  // The file to write, open for writing, handed over once to the writer, which syncs and closes
  // it before Commit (a direct one it only closes).
  Descriptor TakeFile() { return std::move(file_); }
  const std::string& name() const { return name_; }
  // Whether the target is written in place, with no temporary file and nothing to commit.
  bool direct() const { return direct_; }

  // Renames the temporary file, written, synced and closed by the caller, over the target and
  // syncs their directory, so that the new file is on the disk once this returns (on Windows,
  // MoveFileExW through to the disk, the target's attributes given to the new file). A RunError
  // when either fails.
  void Commit();

  // Removes the temporary file of every replacement not yet committed. Safe in a signal handler,
  // so that an interrupted program leaves no temporary file behind.
  static void RemoveAllPending();

 private:
  // Puts the replacement on the list of those pending; called with the ending signals held,
  // together with the temporary file's creation.
  void List();
  // Removes the temporary file and takes the replacement off the list.
  void Abandon();
  // Removes the temporary file; safe in a signal handler.
  void RemoveTemporaryFile() const;
  // Takes the replacement off the list of those pending.
  void Unlist();

  std::string name_;
  // The directory that holds the target and the temporary file, in which both are named, open
  // for reading and held by the ClearedFolders record (POSIX); on Windows none, and both names
  // are paths.
  int directory_ = -1;
  std::string target_;
  std::string temporary_;
  Descriptor file_;
  bool direct_ = false;
  bool pending_ = false;
  // The replacements not yet committed, linked for RemoveAllPending.
  Replacement* volatile next_pending_ = nullptr;
};

}  // namespace kesdol

#endif  // KESDOL_PLATFORM_REPLACEMENT_H_
