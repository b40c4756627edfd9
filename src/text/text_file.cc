#include "text/text_file.h"

#include <fcntl.h>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "text/descriptor.h"
#include "text/number_text.h"
#include "text/run_error.h"

namespace kesdol {

namespace {

constexpr char kEndOfFileMark = 0x1A;
// The bytes that a line, an unquoted and a quoted field each decide on one at a time (the
// end-of-file mark among them); every other byte is taken as it is, in runs.
constexpr StopBytes MakeStopBytes(std::string_view stops) {
  StopBytes table{};
  for (const char byte : stops) table[static_cast<unsigned char>(byte)] = true;
  table[static_cast<unsigned char>(kEndOfFileMark)] = true;
  return table;
}
constexpr StopBytes kLineStops = MakeStopBytes(std::string_view("\r\n\0", 3));
constexpr StopBytes kUnquotedStops = MakeStopBytes(std::string_view(",\r\n\0", 4));
constexpr StopBytes kQuotedStops = MakeStopBytes(std::string_view("\"\0", 2));

// What an unquoted field's bytes stand for: the bytes without the blanks and TABs before them and
// the blanks after them or, when they begin with a double quote, the bytes from there to the next.
Text UnquotedFieldValue(std::string_view field) {
  const auto start = std::find_if_not(field.begin(), field.end(),
                                      [](char byte) { return byte == ' ' || byte == '\t'; });
  if (start == field.end()) return Text();
  std::string_view rest(start, field.end());
  if (rest.front() == '"') {
    rest.remove_prefix(1);
    return Text(rest.substr(0, rest.find('"')));
  }
  return TrimRight(rest);
}

int OpenDescriptor(std::string_view path, int flags, const char* what) {
  const std::string name(path);
  // Opened without waiting, so that a FIFO in a file's place with nobody at its other end cannot
  // hold the run forever (writing it fails, reading it finds the end); reads and writes of what
  // is opened then wait as usual.
  const int descriptor = ::open(name.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (descriptor < 0) ThrowSystemError(what, name);
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return descriptor;
}

}  // namespace

InputFile::InputFile(int descriptor, std::string path)
    : descriptor_(descriptor), path_(std::move(path)) {}

InputFile::InputFile(InputFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      path_(std::move(other.path_)),
      buffer_(std::move(other.buffer_)),
      position_(other.position_),
      filled_(other.filled_),
      ended_(other.ended_),
      dropped_(other.dropped_) {}

InputFile::~InputFile() { CloseFile(); }

void InputFile::CloseFile() {
  if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
}

int InputFile::Peek() {
  if (ended_) return -1;
  if (position_ == filled_) {
    // Only the bytes read are ever looked at, so the buffer is not cleared first.
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
    ssize_t got;
    do {
      got = ::read(descriptor_, buffer_.get(), kBufferSize);
    } while (got < 0 && errno == EINTR);
    if (got < 0) ThrowSystemError("cannot read", path_);
    position_ = 0;
    filled_ = static_cast<std::size_t>(got);
    if (got == 0) ended_ = true;
  }
  if (!ended_ && buffer_[position_] == kEndOfFileMark) ended_ = true;
  return ended_ ? -1 : static_cast<unsigned char>(buffer_[position_]);
}

bool InputFile::AtEnd() { return Peek() < 0; }

std::string_view InputFile::BytesUntil(const StopBytes& stops) const {
  const char* const begin = buffer_.get() + position_;
  const char* const end = buffer_.get() + filled_;
  const char* const stop = std::find_if(
      begin, end, [&stops](char byte) { return stops[static_cast<unsigned char>(byte)]; });
  return std::string_view(begin, static_cast<std::size_t>(stop - begin));
}

std::size_t InputFile::EndingAfter(std::size_t taken) const {
  const std::size_t stop = position_ + taken;
  if (stop + 1 >= filled_) return 0;  // the byte after it is not read yet
  if (buffer_[stop] == '\r') return buffer_[stop + 1] == '\n' ? 2 : 1;
  return buffer_[stop] == ',' ? 1 : 0;
}

std::size_t InputFile::TakeBytesUntil(const StopBytes& stops, Text& text, const char* what) {
  const std::string_view bytes = BytesUntil(stops);
  const std::size_t taken = bytes.size();
  CheckLength(text.size() + taken, what);
  text.append(bytes);
  position_ += taken;
  return taken;
}

void InputFile::Drop(const Text& text, const char* what) {
  Advance();
  ++dropped_;
  CheckLength(text.size(), what);
}

void InputFile::CheckLength(std::size_t kept, const char* what) const {
  if (dropped_ + kept > kMaxTextLength) CheckTextLength(dropped_ + kept, what + path_);
}

void InputFile::TakeUntilEnding(const StopBytes& stops, LineBreaks line_breaks, Text& text,
                                const char* what) {
  bool after_line_feed = false;
  for (int byte; (byte = Peek()) >= 0;) {
    if (TakeBytesUntil(stops, text, what) > 0) {
      after_line_feed = false;
      continue;
    }
    if (byte == ',' || (byte == '\r' && !after_line_feed)) {
      Advance();
      // A CR takes a directly following LF with it; a comma ends only where `stops` marks it.
      if (byte == '\r' && Peek() == '\n') Advance();
      break;
    }
    after_line_feed = byte == '\n';
    const bool line_break = byte == '\n' || byte == '\r';
    if (byte == '\0' || (line_breaks == LineBreaks::kDropped && line_break)) {
      Drop(text, what);
      continue;
    }
    Advance();
    CheckLength(text.size() + 1, what);
    text.push_back(static_cast<char>(byte));
  }
}

Text InputFile::ReadField() {
  constexpr const char* kWhat = "a field of ";
  Text field;
  dropped_ = 0;
  int first;
  while ((first = Peek()) == ' ') Drop(field, kWhat);
  if (first < 0) throw RunError("cannot read a field past the end of " + path_);
  if (first == '"') {
    Advance();
    for (int byte; (byte = Peek()) >= 0 && byte != '"';) {
      if (TakeBytesUntil(kQuotedStops, field, kWhat) > 0) continue;
      Drop(field, kWhat);  // a NUL
    }
    if (Peek() == '"') {
      Advance();
      while (Peek() == ' ') Drop(field, kWhat);
      if (Peek() == ',') {
        Advance();
      } else if (Peek() == '\r') {
        Advance();
        if (Peek() == '\n') Advance();
      }
    }
    return field;
  }
  // Most fields lie whole in the buffer and end at a comma or a CR: they are taken in one piece,
  // as TakeUntilEnding would take them.
  const std::string_view bytes = BytesUntil(kUnquotedStops);
  const std::size_t ending = EndingAfter(bytes.size());
  if (ending > 0 && dropped_ + bytes.size() <= kMaxTextLength) {
    position_ += bytes.size() + ending;
    return UnquotedFieldValue(bytes);
  }
  // Unquoted: its LF bytes are dropped, and so is a CR right after an LF.
  TakeUntilEnding(kUnquotedStops, LineBreaks::kDropped, field, kWhat);
  return UnquotedFieldValue(field);
}

Text InputFile::ReadLine() {
  Text line;
  ReadLine(line);
  return line;
}

void InputFile::ReadLine(Text& line) {
  if (Peek() < 0) throw RunError("cannot read a line past the end of " + path_);
  dropped_ = 0;
  // Most lines lie whole in the buffer and end in CR LF: they are taken in one piece, as
  // TakeUntilEnding would take them.
  const std::string_view bytes = BytesUntil(kLineStops);
  if (EndingAfter(bytes.size()) == 2 && bytes.size() <= kMaxTextLength) {
    line.assign(bytes);
    position_ += bytes.size() + 2;
    return;
  }
  line.clear();
  TakeUntilEnding(kLineStops, LineBreaks::kKept, line, "a line of ");
}

InputFile OpenRead(std::string_view path) {
  const int descriptor = OpenDescriptor(path, O_RDONLY, "cannot open");
  struct stat status;
  if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(descriptor);
    errno = EISDIR;
    ThrowSystemError("cannot read", path);
  }
  return InputFile(descriptor, std::string(path));
}

OutputFile::OutputFile(int descriptor, std::string path)
    : descriptor_(descriptor),
      path_(std::move(path)),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

OutputFile::OutputFile(std::unique_ptr<Replacement> replacement)
    : OutputFile(replacement->descriptor(), replacement->target()) {
  replacement_ = std::move(replacement);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      path_(std::move(other.path_)),
      replacement_(std::move(other.replacement_)),
      buffer_(std::move(other.buffer_)),
      buffered_(std::exchange(other.buffered_, 0)) {}

OutputFile::~OutputFile() {
  if (descriptor_ < 0) return;
  // A replacement not closed is abandoned: replacement_ removes its temporary file. Any other
  // file is left open only by a run already ending through its error exit (every phase closes
  // its files with CloseFile), so a failure here would not be the one to report.
  if (!replacement_) WriteAll(descriptor_, std::string_view(buffer_.get(), buffered_));
  ::close(descriptor_);
}

void OutputFile::WriteFillingBuffer(std::string_view text) {
  while (!text.empty()) {
    const std::size_t part = std::min(text.size(), kBufferSize - buffered_);
    Append(text.substr(0, part));
    text.remove_prefix(part);
    if (buffered_ == kBufferSize) Flush();
  }
}

void OutputFile::WriteDataLine(std::string_view text) {
  WriteText("\"");
  WriteText(text);
  WriteLine("\"");
}

void OutputFile::WriteDataLine(std::int32_t number) { WriteLine(BareNumberText(number)); }

void OutputFile::Flush() {
  // Emptied first: a failed write is not retried by the destructor.
  const std::string_view pending(buffer_.get(), std::exchange(buffered_, 0));
  // A replacement's reason names its target: the temporary file means nothing to the sysop.
  if (!WriteAll(descriptor_, pending)) ThrowSystemError("cannot write", path_);
}

void OutputFile::CloseFile() {
  if (descriptor_ < 0) return;
  Flush();
  // A replacement must be on the disk before it takes the old file's place.
  if (replacement_ && ::fsync(descriptor_) != 0) ThrowSystemError("cannot write", path_);
  if (::close(std::exchange(descriptor_, -1)) != 0) ThrowSystemError("cannot write", path_);
  // Should the commit fail, the replacement goes with the exception and takes its temporary file.
  if (replacement_) std::exchange(replacement_, nullptr)->Commit();
}

OutputFile OpenWrite(std::string_view path) {
  return OutputFile(OpenDescriptor(path, O_WRONLY | O_CREAT | O_TRUNC, "cannot create"),
                    std::string(path));
}

void RemoveWorkFile(std::string_view path) {
  const std::string name(path);
  if (::unlink(name.c_str()) != 0 && errno != ENOENT) ThrowSystemError("cannot remove", name);
}

OutputFile CreateWorkFile(std::string_view path) {
  RemoveWorkFile(path);
  // O_EXCL fails on whatever was put there since, a link included, rather than write through it.
  return OutputFile(OpenDescriptor(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, "cannot create"),
                    std::string(path));
}

InputFile OpenWorkFile(std::string_view path) {
  return InputFile(OpenDescriptor(path, O_RDONLY | O_NOFOLLOW, "cannot open"), std::string(path));
}

OutputFile OpenReplace(std::string_view path) {
  if (path.empty()) {
    errno = ENOENT;
    ThrowSystemError("cannot create", "(an empty path)");
  }
  std::string target = FollowLinks(path);
  struct stat status;
  if (::stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    return OpenWrite(target);
  }
  return OutputFile(std::make_unique<Replacement>(path, std::move(target)));
}

std::optional<FileIdentity> IdentifyFile(std::string_view path) {
  struct stat status;
  if (::stat(std::string(path).c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

bool IsSameFile(std::string_view a, std::string_view b) {
  const std::optional<FileIdentity> first = IdentifyFile(a);
  return first && first == IdentifyFile(b);
}

void DeleteFile(std::string_view pattern) {
  const std::string name(pattern);
  if (name.find_first_of("*?") == std::string::npos) {
    if (::unlink(name.c_str()) != 0) ThrowSystemError("cannot delete", name);
    return;
  }
  // Only * and ? are wildcards here: brackets and backslashes are plain bytes of a name.
  std::string escaped;
  for (const char byte : name) {
    if (byte == '[' || byte == ']' || byte == '\\') escaped.push_back('\\');
    escaped.push_back(byte);
  }
  glob_t matches{};
  const int found = ::glob(escaped.c_str(), GLOB_NOSORT, nullptr, &matches);
  if (found != 0) {
    ::globfree(&matches);
    throw RunError("cannot delete " + name +
                   (found == GLOB_NOSPACE ? ": out of memory" : ": no file matches"));
  }
  std::string failed;
  for (std::size_t i = 0; i < matches.gl_pathc; ++i) {
    if (::unlink(matches.gl_pathv[i]) != 0 && failed.empty()) {
      failed = std::string("cannot delete ") + matches.gl_pathv[i] + ": " + std::strerror(errno);
    }
  }
  ::globfree(&matches);
  if (!failed.empty()) throw RunError(failed);
}

}  // namespace kesdol
