#ifndef KESDOL_TEXT_TEXT_FILE_H_
#define KESDOL_TEXT_TEXT_FILE_H_

// Text files as the system reads and writes them: lines end with CR LF, a file being read ends at
// its first byte 0x1A or its physical end, and files written get no end mark. Every failure is a
// RunError naming the file.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/descriptor.h"
#include "platform/file_system.h"
#include "platform/replacement.h"
#include "text/text.h"

namespace kesdol {

// A text file opened with OpenRead, or handed on by OutputFile::ReadBack or ReadBackHead, read
// sequentially from its first byte. A regular file's content is read whole, at the first look,
// into one buffer (after ReadBackHead's first part); a FIFO's or a device's as the reading needs
// it, into a buffer of fixed size. Every line and field is given as a view into that buffer,
// valid as long as the InputFile: what a reading keeps of the bytes it takes (NUL bytes dropped,
// a field's quotes and blanks left out) is never longer than they are, so where it differs it is
// written over them.
class InputFile {
 public:
  InputFile(InputFile&&) noexcept = default;
  InputFile& operator=(InputFile&&) noexcept = default;

  // What the file was when it was opened, so that what is checked is what is read.
  const FileStatus& Status() const { return status_; }
  // Whether the file's first bytes are `bytes`, a 0x1A among them or not; consumes nothing.
  bool BeginsWith(std::string_view bytes);
  // True when no byte is left or the next byte is 0x1A; consumes nothing.
  bool AtEnd() { return !HasContent(); }
  // The next comma-separated field (quoted or not); a RunError when only blanks remain.
  std::string_view ReadField();
  // The next line up to its CR (an LF alone does not end it); a RunError at the end of the content.
  std::string_view ReadLine();
  // The whole content, from the first byte to the first 0x1A, read as the lines and fields are
  // read from it; only before anything is read.
  std::string_view Content();
  // Closes the file, whose content stays; a file already closed is left alone.
  void CloseFile();
  // Whether the content is byte for byte what the OutputFile that handed the file on wrote, so
  // that what the writer knew of its lines holds for what is read; never for a file opened with
  // OpenRead or handed on by ReadBackHead. Reads the content first.
  bool AsWritten();
  // Whether a line or unquoted field read so far met an LF that no CR before it made part of a
  // line end: a file whose lines end with LF alone, as an editor of another system saves it.
  bool SawLineFeedAlone() const { return saw_line_feed_alone_; }

 private:
  friend InputFile OpenRead(std::string_view path, std::string_view name);
  friend class OutputFile;
  // How the content is read: from the descriptor's position on, or from the first byte of a file
  // that was written through the descriptor, whose position is at its end.
  enum class From { kPosition, kFirstByte };
  // A regular file is read whole, one byte more asked for than `status` gives it, so that the read
  // finds its end, after a first read of `first_part` bytes when that is not 0; a FIFO or a device
  // until it gives no more.
  InputFile(Descriptor descriptor, std::string path, const FileStatus& status, From from,
            std::size_t first_part = 0);

  enum class Reading { kLine, kUnquotedField, kQuotedField };

  // Reads a regular file whole, or the next part of anything else; the content ends at the first
  // 0x1A.
  void ReadMore();
  // Whether a byte of the content is left to read.
  bool HasContent() {
    if (position_ == content_end_ && !ended_) ReadMore();
    return position_ < content_end_;
  }
  // Passes over the blanks at the read position, counting them in `consumed`.
  void SkipBlanks(std::size_t& consumed, const char* what);
  // Takes the bytes of a line, an unquoted field or a quoted field's inside, up to and including
  // the bytes that end it, counting them in `consumed`; writes what it keeps of them from `out`
  // on, which lies at or before the read position, and gives the end of what it wrote.
  template <Reading reading>
  char* Take(char* out, std::size_t& consumed, const char* what);
  // ReadLine's reading byte by byte of the line at `start`, the read position: apart from the
  // line read as it lies, which then saves no registers for it.
  std::string_view TakeLine(char* start);
  // The RunError of a reading of `what` ("a line", "a field") at the end of the content; apart
  // from the readings, which then save no registers for building its reason.
  [[noreturn]] void ThrowPastTheEnd(const char* what) const;
  // A RunError naming `what` when a reading has consumed more bytes than the longest text.
  void CheckLength(std::size_t consumed, const char* what) const;

  Descriptor descriptor_;
  std::string path_;
  FileStatus status_;
  From from_;
  std::size_t first_part_;
  std::unique_ptr<char[]> buffer_;  // capacity_ bytes for the bytes read, and a NUL after them
  std::size_t capacity_ = 0;
  std::size_t read_ = 0;         // how many bytes were read
  std::size_t content_end_ = 0;  // the first 0x1A, or read_
  bool ended_ = false;           // nothing more is read: the end or a 0x1A was met
  std::size_t position_ = 0;
  bool saw_line_feed_alone_ = false;
  // A file handed on by ReadBack: the bytes written (status_.size of them), until AsWritten
  // compares them.
  std::unique_ptr<char[]> written_;
  bool as_written_ = false;
};

// A text file opened with OpenWrite, CreateWorkFile or OpenReplace. What is written is kept and
// reaches the file in one write, when it is closed or read back: the files a run writes are small.
class OutputFile {
 public:
  OutputFile(OutputFile&&) noexcept = default;
  OutputFile& operator=(OutputFile&&) = delete;
  // A file still open is closed with its buffered bytes written, as at the end of a run; a
  // replacement not yet closed is abandoned, so its target keeps what it had.
  ~OutputFile();

  // Writes the bytes exactly as they are, nothing before or after them.
  void WriteText(std::string_view text) {
    std::copy_n(text.data(), text.size(), Extend(text.size()));
  }
  // Writes `size` bytes that the caller puts at the place given, before anything else is written.
  char* Extend(std::size_t size) {
    if (size > capacity_ - buffered_) Grow(size);
    return buffer_.get() + std::exchange(buffered_, buffered_ + size);
  }
  // Writes the text and then CR LF.
  void WriteLine(std::string_view text) {
    char* const line = Extend(text.size() + 2);
    std::copy_n(text.data(), text.size(), line);
    std::memcpy(line + text.size(), "\r\n", 2);
  }
  // Writes the text between double quotes, nothing escaped, then CR LF. Inline: the name column
  // takes one a user.
  void WriteDataLine(std::string_view text) {
    char* const line = Extend(text.size() + 4);
    line[0] = '"';
    std::copy_n(text.data(), text.size(), line + 1);
    std::memcpy(line + 1 + text.size(), "\"\r\n", 3);
  }
  // Writes the number's BareNumberText, then CR LF, and gives the text as written: the digits and
  // CR LF written in place, the room for the longest given back unused. Inline: the column files
  // take four numbers a user.
  std::string_view WriteDataLine(std::int32_t number) {
    constexpr std::size_t kLongest = sizeof("-2147483648\r\n") - 1;
    if (kLongest > capacity_ - buffered_) Grow(kLongest);
    // The count of bytes buffered is set once, from what was read before the digits: a byte
    // stored through the buffer could be one of this object's, for all the compiler knows.
    const std::size_t buffered = buffered_;
    char* const line = buffer_.get() + buffered;
    char* const end = std::to_chars(line, line + kLongest, number).ptr;
    std::memcpy(end, "\r\n", 2);
    buffered_ = buffered + (end + 2 - line);
    return std::string_view(line, end - line);
  }
  // Writes the buffered bytes and closes the file (a replacement then takes its target's place);
  // a file already closed is left alone.
  void CloseFile();
  // Writes the buffered bytes of a work file made by CreateWorkFile and hands it on, open, to be
  // read from its first byte, with the bytes written for AsWritten: the phase that reads it back
  // reads what this one wrote, whatever has since been put at its name.
  InputFile ReadBack() &&;
  // The same for a reader of the file's first lines, without the bytes written: its first
  // `head_bytes` are read at the first look, and the rest only for a reading that goes past them,
  // into the room made for all the bytes written and one more. A file that has since grown past
  // that room is a RunError once a reading reaches its end.
  InputFile ReadBackHead(std::size_t head_bytes) &&;

 private:
  friend OutputFile OpenWrite(std::string_view path, std::string_view name);
  friend OutputFile CreateWorkFile(std::string_view path);
  friend OutputFile OpenReplace(std::string_view path, std::string_view name,
                                ClearedFolders& folders);
  OutputFile(Descriptor descriptor, std::string path);
  explicit OutputFile(std::unique_ptr<Replacement> replacement);

  // Writes the buffered bytes and hands the file on, to be read from its first byte after a first
  // part of `first_part` bytes when that is not 0.
  InputFile HandOn(std::size_t first_part) &&;
  // Makes room for `size` bytes more than are buffered.
  void Grow(std::size_t size);
  // Writes the buffered bytes.
  void Flush();

  Descriptor descriptor_;
  std::string path_;
  // Set while a replacement is written: the temporary file that takes path_'s place when closed.
  std::unique_ptr<Replacement> replacement_;
  std::unique_ptr<char[]> buffer_;  // capacity_ bytes, of which the first buffered_ are due
  std::size_t capacity_ = 0;
  std::size_t buffered_ = 0;
  std::size_t written_ = 0;  // the bytes written before them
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
// came from, never the temporary file or the link's target. The target's directory is first
// cleared of what killed runs left, unless `folders` holds it cleared, and `folders` holds it
// for the replacement (see Replacement).
OutputFile OpenReplace(std::string_view path, std::string_view name, ClearedFolders& folders);
// The same, its reasons naming the file by `path`.
OutputFile OpenReplace(std::string_view path, ClearedFolders& folders);

}  // namespace kesdol

#endif  // KESDOL_TEXT_TEXT_FILE_H_
