#include "text/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/run_error.h"

namespace kesdol {

namespace {

constexpr char kEndOfFileMark = 0x1A;

// What a FIFO or a device is read into, part by part.
constexpr std::size_t kStreamBufferSize = 1024 * 1024;
// What a file written is first gathered in, enough for the longest work file of the largest board
// (2,339 list lines of 37 bytes) and below the size that malloc maps on its own; the buffer grows
// as more is written.
constexpr std::size_t kFirstBufferSize = 96 * 1024;

// Of an unquoted field's bytes, what they stand for: the bytes without the blanks and TABs
// before them and the blanks after them or, when they begin with a double quote, the bytes from
// there to the next.
std::string_view UnquotedValue(std::string_view field) {
  const std::size_t start = field.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  field.remove_prefix(start);
  if (field.front() == '"') {
    field.remove_prefix(1);
    return field.substr(0, field.find('"'));
  }
  return TrimRightView(field);
}

// Whether a byte may stand in an unquoted field that is taken as it lies: no control byte, and no
// blank, double quote or comma, which a field's reading treats apart.
bool IsPlainFieldByte(char byte) {
  return static_cast<unsigned char>(byte) > 0x20 && byte != '"' && byte != ',';
}

}  // namespace

InputFile::InputFile(Descriptor descriptor, std::string path, const FileStatus& status, From from,
                     std::size_t first_part)
    : descriptor_(std::move(descriptor)),
      path_(std::move(path)),
      status_(status),
      from_(from),
      first_part_(first_part) {}

void InputFile::CloseFile() { descriptor_.Close(); }

std::string_view InputFile::Content() {
  while (!ended_) ReadMore();
  return std::string_view(buffer_.get(), content_end_);
}

void InputFile::ReadMore() {
  const bool regular = status_.kind == FileKind::kRegular;
  if (!buffer_) {
    capacity_ = regular ? static_cast<std::size_t>(status_.size) + 1 : kStreamBufferSize;
    // Only the bytes read are ever looked at, so the buffer is not cleared first.
    buffer_ = std::make_unique_for_overwrite<char[]>(capacity_ + 1);
  }
  // A regular file of known size is read in one piece, a byte more asked for than it holds: a
  // read that gives less than asked has met its end. Anything else is read one part at a time,
  // and so is a file read back by its head: its first part, then the rest in one piece.
  const bool in_parts = !regular || first_part_ != 0;
  do {
    if (read_ == capacity_) {
      // Nothing the run reads from a FIFO or a device (kesdol.cfg's ten settings, each at most
      // 32767 bytes) needs more than the buffer holds, and what was read must stay in place.
      if (!regular) {
        throw RunError("cannot read " + path_ + ": more than " +
                       std::to_string(kStreamBufferSize / 1024) +
                       " KiB from a device or FIFO, more than a text file of the run holds");
      }
      if (first_part_ != 0) {
        throw RunError("cannot read " + path_ + ": it has grown since the run wrote it");
      }
      // Only before anything was read from it: a regular file that grew since it was opened.
      auto larger = std::make_unique_for_overwrite<char[]>(2 * capacity_ + 1);
      std::copy_n(buffer_.get(), read_, larger.get());
      buffer_ = std::move(larger);
      capacity_ *= 2;
    }
    const std::size_t asked =
        read_ == 0 && first_part_ != 0 ? std::min(first_part_, capacity_) : capacity_ - read_;
    char* const into = buffer_.get() + read_;
    const std::size_t got =
        OrThrow(from_ == From::kFirstByte ? ReadSomeAt(descriptor_.get(), into, asked, read_)
                                          : ReadSome(descriptor_.get(), into, asked),
                "cannot read", path_);
    read_ += got;
    ended_ = got == 0 || (regular && got < asked);
  } while (!in_parts && !ended_);
  buffer_[read_] = '\0';  // stops every scan at the end of the bytes read
  // No reading ever passes a 0x1A, so the content ends there for good.
  const void* const mark =
      std::memchr(buffer_.get() + content_end_, kEndOfFileMark, read_ - content_end_);
  content_end_ = mark ? static_cast<const char*>(mark) - buffer_.get() : read_;
  if (mark) ended_ = true;
}

bool InputFile::AsWritten() {
  Content();
  if (written_) {
    as_written_ = content_end_ == read_ && read_ == status_.size &&
                  std::memcmp(buffer_.get(), written_.get(), read_) == 0;
    written_.reset();
  }
  return as_written_;
}

bool InputFile::BeginsWith(std::string_view bytes) {
  HasContent();
  return std::string_view(buffer_.get(), read_).starts_with(bytes);
}

void InputFile::ThrowPastTheEnd(const char* what) const {
  throw RunError(std::string("cannot read ") + what + " past the end of " + path_);
}

void InputFile::CheckLength(std::size_t consumed, const char* what) const {
  if (consumed > kMaxTextLength) CheckTextLength(consumed, what + path_);
}

void InputFile::SkipBlanks(std::size_t& consumed, const char* what) {
  for (; HasContent() && buffer_[position_] == ' '; ++position_) CheckLength(++consumed, what);
}

template <InputFile::Reading reading>
char* InputFile::Take(char* out, std::size_t& consumed, const char* what) {
  // The bytes each reading looks at one by one, besides NUL, which is dropped from every text and
  // also ends the scan of the bytes read; every other byte is taken as it is, in runs.
  constexpr const char* stops = reading == Reading::kLine            ? "\r\n\x1a"
                                : reading == Reading::kUnquotedField ? ",\r\n\x1a"
                                                                     : "\"\x1a";
  // A CR directly after an LF does not end a line or field: it is kept in a line, dropped in an
  // unquoted field, as the LF is.
  bool after_line_feed = false;
  while (HasContent()) {
    char* const run = buffer_.get() + position_;
    const std::size_t length = std::strcspn(run, stops);
    if (length > 0) {
      consumed += length;
      CheckLength(consumed, what);
      if (out != run) std::memmove(out, run, length);
      out += length;
      position_ += length;
      after_line_feed = false;
      // At the end of the bytes read or at 0x1A, HasContent tells what comes next.
      if (position_ == content_end_) continue;
    }
    const char byte = buffer_[position_++];
    if constexpr (reading == Reading::kQuotedField) {
      if (byte == '"') break;
    } else if (byte == ',' || (byte == '\r' && !after_line_feed)) {
      if (byte == '\r' && HasContent() && buffer_[position_] == '\n') ++position_;
      break;
    }
    // A CR before an LF has ended the line and taken the LF with it.
    if (byte == '\n') saw_line_feed_alone_ = true;
    after_line_feed = byte == '\n';
    CheckLength(++consumed, what);
    if (reading == Reading::kLine && byte != '\0') *out++ = byte;
  }
  return out;
}

std::string_view InputFile::ReadField() {
  constexpr const char* kWhat = "a field of ";
  std::size_t consumed = 0;
  SkipBlanks(consumed, kWhat);
  if (!HasContent()) ThrowPastTheEnd("a field");
  if (buffer_[position_] != '"') {
    char* const start = buffer_.get() + position_;
    // A field of plain bytes ended by a comma or CR LF, as the run writes its counts, is read as
    // it lies; anything else byte by byte. The scan stops at the NUL after the bytes read.
    std::size_t length = 0;
    while (IsPlainFieldByte(start[length])) ++length;
    const bool ends_with_comma = start[length] == ',';
    if (consumed + length <= kMaxTextLength &&
        (ends_with_comma || (start[length] == '\r' && start[length + 1] == '\n'))) {
      position_ += length + (ends_with_comma ? 1 : 2);
      return std::string_view(start, length);
    }
    const char* const end = Take<Reading::kUnquotedField>(start, consumed, kWhat);
    return UnquotedValue(std::string_view(start, end - start));
  }
  char* const start = buffer_.get() + ++position_;
  const char* const end = Take<Reading::kQuotedField>(start, consumed, kWhat);
  SkipBlanks(consumed, kWhat);
  // What follows the closing quote and its blanks is the next field's, unless it ends this one.
  if (HasContent() && buffer_[position_] == ',') {
    ++position_;
  } else if (HasContent() && buffer_[position_] == '\r') {
    ++position_;
    if (HasContent() && buffer_[position_] == '\n') ++position_;
  }
  return std::string_view(start, end - start);
}

std::string_view InputFile::ReadLine() {
  if (!HasContent()) ThrowPastTheEnd("a line");
  char* const start = buffer_.get() + position_;
  // A line of plain bytes ended by CR LF, as the run writes its work files, is read as it lies;
  // anything else byte by byte. The byte after the content is a 0x1A or the NUL after the bytes
  // read, never the LF.
  const auto* const line_end =
      static_cast<const char*>(std::memchr(start, '\r', content_end_ - position_));
  const std::size_t length = line_end ? static_cast<std::size_t>(line_end - start) : 0;
  if (line_end && line_end[1] == '\n' && length <= kMaxTextLength &&
      HasNoByteBelowBlank(std::string_view(start, length))) {
    position_ += length + 2;
    return std::string_view(start, length);
  }
  return TakeLine(start);
}

std::string_view InputFile::TakeLine(char* start) {
  std::size_t consumed = 0;
  const char* const end = Take<Reading::kLine>(start, consumed, "a line of ");
  return std::string_view(start, end - start);
}

InputFile OpenRead(std::string_view path, std::string_view name) {
  OpenedFile opened = OrThrow(OpenFile(path, Opening::kRead), "cannot open", name);
  if (opened.status.kind == FileKind::kDirectory) ThrowSystemError("cannot read", name, EISDIR);
  return InputFile(std::move(opened.file), std::string(name), opened.status,
                   InputFile::From::kPosition);
}

OutputFile::OutputFile(Descriptor descriptor, std::string path)
    : descriptor_(std::move(descriptor)), path_(std::move(path)) {}

// The replacement's temporary file is the caller's to close; a target written directly needs
// nothing more of it.
OutputFile::OutputFile(std::unique_ptr<Replacement> replacement)
    : OutputFile(replacement->TakeFile(), replacement->name()) {
  if (!replacement->direct()) replacement_ = std::move(replacement);
}

OutputFile::~OutputFile() {
  if (!descriptor_) return;
  // A replacement not closed is abandoned: replacement_ removes its temporary file once the
  // file is closed. Any other file is left open only by a run already ending through its error
  // exit (every phase closes its files with CloseFile), so a failure here would not be the one
  // to report.
  if (!replacement_) WriteAll(descriptor_.get(), std::string_view(buffer_.get(), buffered_));
  descriptor_.Close();
}

void OutputFile::Grow(std::size_t size) {
  const std::size_t capacity = std::max({kFirstBufferSize, 2 * capacity_, buffered_ + size});
  auto larger = std::make_unique_for_overwrite<char[]>(capacity);
  std::copy_n(buffer_.get(), buffered_, larger.get());
  buffer_ = std::move(larger);
  capacity_ = capacity;
}

void OutputFile::Flush() {
  // Emptied first: a failed write is not retried by the destructor.
  const std::string_view pending(buffer_.get(), std::exchange(buffered_, 0));
  // A replacement's reason names the file replaced: the temporary file means nothing to the sysop.
  OrThrow(WriteAll(descriptor_.get(), pending), "cannot write", path_);
  written_ += pending.size();
}

void OutputFile::CloseFile() {
  if (!descriptor_) return;
  Flush();
  // A replacement must be on the disk before it takes the old file's place.
  if (replacement_) OrThrow(SyncFile(descriptor_), "cannot write", path_);
  OrThrow(descriptor_.Close(), "cannot write", path_);
  // Should the commit fail, the replacement goes with the exception and takes its temporary file.
  if (replacement_) std::exchange(replacement_, nullptr)->Commit();
}

InputFile OutputFile::HandOn(std::size_t first_part) && {
  // Everything written is in the buffer until this, its one write.
  Flush();
  const FileStatus status{.kind = FileKind::kRegular, .size = written_};
  return InputFile(std::move(descriptor_), std::move(path_), status, InputFile::From::kFirstByte,
                   first_part);
}

InputFile OutputFile::ReadBack() && {
  InputFile file = std::move(*this).HandOn(0);
  // The buffer still holds every byte written: the write emptied only its count.
  file.written_ = std::move(buffer_);
  return file;
}

InputFile OutputFile::ReadBackHead(std::size_t head_bytes) && {
  return std::move(*this).HandOn(head_bytes);
}

OutputFile OpenWrite(std::string_view path) { return OpenWrite(path, path); }

OutputFile OpenWrite(std::string_view path, std::string_view name) {
  return OutputFile(OrThrow(OpenFile(path, Opening::kWrite), "cannot create", name).file,
                    std::string(name));
}

void RemoveWorkFile(std::string_view path) {
  const std::string name(path);
  if (const SystemResult<> removed = RemoveFile(name); !removed && removed.error != ENOENT) {
    ThrowSystemError("cannot remove", name, removed);
  }
}

void DeleteFile(std::string_view path) {
  const std::string name(path);
  OrThrow(RemoveFile(name), "cannot delete", name);
}

OutputFile CreateWorkFile(std::string_view path) {
  // A new file only, made without following a link. Where that fails, mostly for what a run
  // before left at the name, what stands there is removed and the file made again: the failures
  // are those of removing first, their reasons too (a directory in the way cannot be removed), and
  // whatever was put there since, a link included, fails the second making rather than being
  // written through.
  SystemResult<OpenedFile> made = OpenFile(path, Opening::kCreateNew);
  if (!made) {
    RemoveWorkFile(path);
    made = OpenFile(path, Opening::kCreateNew);
  }
  return OutputFile(OrThrow(std::move(made), "cannot create", path).file, std::string(path));
}

OutputFile OpenReplace(std::string_view path, ClearedFolders& folders) {
  return OpenReplace(path, path, folders);
}

OutputFile OpenReplace(std::string_view path, std::string_view name, ClearedFolders& folders) {
  if (path.empty()) {
    ThrowSystemError("cannot create", name, ENOENT);
  }
  return OutputFile(std::make_unique<Replacement>(name, path, folders));
}

}  // namespace kesdol
