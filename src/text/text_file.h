#ifndef KESDOL_TEXT_TEXT_FILE_H_
#define KESDOL_TEXT_TEXT_FILE_H_

// Text files as the system reads and writes them: lines end with CR LF, a file being read ends at
// its first byte 0x1A or its physical end, and files written get no end mark. Every failure is a
// RunError naming the file.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor.h"
#include "platform/file_system.h"
#include "platform/replacement.h"
#include "text/text.h"

namespace kesdol {

// A text file opened with OpenRead or OpenWorkFile, read sequentially from its first byte.
class InputFile {
 public:
  InputFile(InputFile&&) noexcept = default;
  InputFile& operator=(InputFile&&) = delete;

  // What the open file is (StatusOf), so that what is checked is what is read.
  FileStatus Status() const { return StatusOf(descriptor_).value; }
  // Whether the file's first bytes, as its first read gives them, are `bytes`, a 0x1A among them
  // or not; consumes nothing. Only before anything else is read.
  bool BeginsWith(std::string_view bytes);
  // True when no byte is left or the next byte is 0x1A; reads nothing.
  bool AtEnd();
  // The next comma-separated field (quoted or not); a RunError when only blanks remain.
  Text ReadField();
  // The next line up to its CR (an LF alone does not end it); a RunError at the end of the content.
  Text ReadLine();
  // The same into `line`, whose storage is used again.
  void ReadLine(Text& line);
  // Closes the file; a file already closed is left alone.
  void CloseFile();
  // Whether a line or unquoted field read so far met an LF that no CR before it made part of a
  // line end: a file whose lines end with LF alone, as an editor of another system saves it.
  bool SawLineFeedAlone() const { return saw_line_feed_alone_; }

 private:
  friend InputFile OpenRead(std::string_view path, std::string_view name);
  friend InputFile OpenWorkFile(std::string_view path);
  InputFile(Descriptor descriptor, std::string path);

  enum class Reading { kLine, kUnquotedField, kQuotedField };

  // Whether a byte of the content is left to read, reading the next part of the file when every
  // buffered byte is taken; false from the end of the file or its first 0x1A on.
  bool HasContent();
  // Passes over the blanks at the read position and gives `consumed` with them counted.
  std::size_t SkipBlanks(std::size_t consumed, const char* what);
  // Appends the bytes of a line, an unquoted field or a quoted field's inside to `text`, up to
  // and including the bytes that end it, and gives `consumed` with every byte taken counted.
  template <Reading reading>
  std::size_t Take(Text& text, std::size_t consumed, const char* what);
  // A RunError naming `what` when a reading has consumed more bytes than the longest text.
  void CheckLength(std::size_t consumed, const char* what) const;

  Descriptor descriptor_;
  std::string path_;
  std::unique_ptr<char[]> buffer_;  // allocated at the first read
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool ended_ = false;
  bool saw_line_feed_alone_ = false;
};

// A text file opened with OpenWrite, CreateWorkFile or OpenReplace, written through a buffer.
class OutputFile {
 public:
  OutputFile(OutputFile&&) noexcept = default;
  OutputFile& operator=(OutputFile&&) = delete;
  // A file still open is closed with its buffered bytes written, as at the end of a run; a
  // replacement not yet closed is abandoned, so its target keeps what it had.
  ~OutputFile();

  // Writes the bytes exactly as they are, nothing before or after them. Inline: the work files
  // are written a few bytes at a time.
  void WriteText(std::string_view text) {
    if (text.size() < kBufferSize - buffered_) {
      Append(text);
    } else {
      WriteFillingBuffer(text);
    }
  }
  // Writes the text and then CR LF.
  void WriteLine(std::string_view text) {
    WriteText(text);
    WriteText("\r\n");
  }
  // Writes the text between double quotes, nothing escaped, then CR LF.
  void WriteDataLine(std::string_view text);
  // Writes the number's BareNumberText, then CR LF.
  void WriteDataLine(std::int32_t number);
  // Writes the buffered bytes and closes the file (a replacement then takes its target's place);
  // a file already closed is left alone.
  void CloseFile();

 private:
  friend OutputFile OpenWrite(std::string_view path, std::string_view name);
  friend OutputFile CreateWorkFile(std::string_view path);
  friend OutputFile OpenReplace(std::string_view path, std::string_view name, Leftovers leftovers);
  OutputFile(Descriptor descriptor, std::string path);
  explicit OutputFile(std::unique_ptr<Replacement> replacement);

  static constexpr std::size_t kBufferSize = 64 * 1024;

  // Adds bytes that fit in the buffer.
  void Append(std::string_view text) {
    std::copy(text.begin(), text.end(), buffer_.get() + buffered_);
    buffered_ += text.size();
  }
  // Writes a text that fills the buffer: the buffer is written each time it is full.
  void WriteFillingBuffer(std::string_view text);
  // Writes the buffered bytes.
  void Flush();

  Descriptor descriptor_;
  std::string path_;
  // Set while a replacement is written: the temporary file that takes path_'s place when closed.
  std::unique_ptr<Replacement> replacement_;
  std::unique_ptr<char[]> buffer_;  // kBufferSize bytes, of which the first buffered_ are due
  std::size_t buffered_ = 0;
};

// Opens an existing file for reading; a missing or unreadable file is a RunError naming it as
// `name`, or by its path.
InputFile OpenRead(std::string_view path, std::string_view name);
inline InputFile OpenRead(std::string_view path) { return OpenRead(path, path); }
// Creates a file, or replaces an existing one, for writing from its first byte.
OutputFile OpenWrite(std::string_view path);
// The same, its reasons naming the file `name` ("\"topusers.bbs\", the MONO bulletin ...").
OutputFile OpenWrite(std::string_view path, std::string_view name);
// Creates a work file of this run in the current directory, written from its first byte and open
// for reading it back: a new regular file is made at `path` without following any link and, where
// something stands there (a file, a link of either kind, a FIFO), that is removed and the file
// made again, so that nothing outside the run is ever written through a work file's name. What
// cannot be removed (a directory) is a RunError.
OutputFile CreateWorkFile(std::string_view path);
// Opens a work file of this run for reading from its first byte; a symbolic link in its place is
// a RunError, so that no other file's lines can be fed into the run under a work file's name.
InputFile OpenWorkFile(std::string_view path);
// Removes whatever stands at a work file's `path`; nothing there is fine, and what cannot be
// removed (a directory) is a RunError.
void RemoveWorkFile(std::string_view path);
// Deletes the file at `path`, a link itself rather than what it names; a missing file, or one
// that cannot be deleted (a directory), is a RunError "cannot delete PATH: ...".
void DeleteFile(std::string_view path);
// Writes a file atomically (see Replacement): the bytes go to a temporary file beside the file
// `path` leads to, through any symbolic links, which takes its place only when CloseFile has
// written all of it, so a failed write leaves the old file whole. The new file keeps the old
// one's owner, group, mode and, on POSIX, extended attributes (its access ACL among them) as far
// as the process may give them; one that may not be written is refused, as OpenWrite would
// refuse it. A target that is not a regular file (a device, a FIFO) is written directly, as
// OpenWrite would. Every reason names the file `name`, the path as the sysop gave it and where it
// came from, never the temporary file or the link's target. `leftovers` says whether the target's
// directory is first cleared of what killed runs left (see Replacement).
OutputFile OpenReplace(std::string_view path, std::string_view name,
                       Leftovers leftovers = Leftovers::kRemove);
// The same, its reasons naming the file by `path`.
OutputFile OpenReplace(std::string_view path);

}  // namespace kesdol

#endif  // KESDOL_TEXT_TEXT_FILE_H_
