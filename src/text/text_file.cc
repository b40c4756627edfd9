#include "text/text_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

#include "platform/run_error.h"

namespace kesdol {

namespace {

constexpr char kEndOfFileMark = 0x1A;
constexpr std::size_t kReadSize = 64 * 1024;

// Keeps of an unquoted field's bytes what they stand for: the bytes without the blanks and TABs
// before them and the blanks after them or, when they begin with a double quote, the bytes from
// there to the next.
void KeepUnquotedValue(Text& field) {
  const auto start = std::find_if_not(field.begin(), field.end(),
                                      [](char byte) { return byte == ' ' || byte == '\t'; });
  if (start == field.end()) {
    field.clear();
  } else if (*start == '"') {
    field.assign(start + 1, std::find(start + 1, field.end(), '"'));
  } else {
    auto end = field.end();
    while (end[-1] == ' ') --end;  // stops at the byte at start, which is no blank
    if (end != field.end()) field.erase(end, field.end());
    if (start != field.begin()) field.erase(field.begin(), start);
  }
}

// Reads the next part of the file into `buffer` and gives how many bytes it got, 0 at its end.
std::size_t ReadPart(const Descriptor& descriptor, char* buffer, const std::string& path) {
  return OrThrow(ReadSome(descriptor.get(), buffer, kReadSize), "cannot read", path);
}

}  // namespace

InputFile::InputFile(Descriptor descriptor, std::string path)
    : descriptor_(std::move(descriptor)), path_(std::move(path)) {}

void InputFile::CloseFile() { descriptor_.Close(); }

inline bool InputFile::HasContent() {
  // Once the file has ended it is not read again, even should another program add to it.
  if (position_ == filled_ && !ended_) {
    // Only the bytes read are ever looked at, so the buffer is not cleared first.
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kReadSize + 1);
    filled_ = ReadPart(descriptor_, buffer_.get(), path_);
    position_ = 0;
    buffer_[filled_] = '\0';  // stops every scan at the end of the bytes read
    ended_ = filled_ == 0;
  }
  // No reading ever passes a 0x1A, so the content ends there for good.
  return position_ < filled_ && buffer_[position_] != kEndOfFileMark;
}

bool InputFile::BeginsWith(std::string_view bytes) {
  HasContent();
  return std::string_view(buffer_.get(), filled_).starts_with(bytes);
}

bool InputFile::AtEnd() { return !HasContent(); }

void InputFile::CheckLength(std::size_t consumed, const char* what) const {
  if (consumed > kMaxTextLength) CheckTextLength(consumed, what + path_);
}

std::size_t InputFile::SkipBlanks(std::size_t consumed, const char* what) {
  for (; HasContent() && buffer_[position_] == ' '; ++position_) CheckLength(++consumed, what);
  return consumed;
}

template <InputFile::Reading reading>
std::size_t InputFile::Take(Text& text, std::size_t consumed, const char* what) {
  // The bytes each reading looks at one by one, besides NUL, which is dropped from every text and
  // also ends the scan of the buffered bytes; every other byte is taken as it is, in runs.
  constexpr const char* stops = reading == Reading::kLine            ? "\r\n\x1a"
                                : reading == Reading::kUnquotedField ? ",\r\n\x1a"
                                                                     : "\"\x1a";
  // A CR directly after an LF does not end a line or field: it is kept in a line, dropped in an
  // unquoted field, as the LF is.
  bool after_line_feed = false;
  while (HasContent()) {
    const char* const run = buffer_.get() + position_;
    const std::size_t length = std::strcspn(run, stops);
    if (length > 0) {
      consumed += length;
      CheckLength(consumed, what);
      text.append(run, length);
      position_ += length;
      after_line_feed = false;
      // At the end of the buffered bytes or at 0x1A, HasContent tells what comes next.
      if (position_ == filled_ || buffer_[position_] == kEndOfFileMark) continue;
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
    if (reading == Reading::kLine && byte != '\0') text.push_back(byte);
  }
  return consumed;
}

Text InputFile::ReadField() {
  constexpr const char* kWhat = "a field of ";
  const std::size_t consumed = SkipBlanks(0, kWhat);
  if (!HasContent()) throw RunError("cannot read a field past the end of " + path_);
  Text field;
  if (buffer_[position_] != '"') {
    Take<Reading::kUnquotedField>(field, consumed, kWhat);
    KeepUnquotedValue(field);
    return field;
  }
  ++position_;
  SkipBlanks(Take<Reading::kQuotedField>(field, consumed, kWhat), kWhat);
  // What follows the closing quote and its blanks is the next field's, unless it ends this one.
  if (HasContent() && buffer_[position_] == ',') {
    ++position_;
  } else if (HasContent() && buffer_[position_] == '\r') {
    ++position_;
    if (HasContent() && buffer_[position_] == '\n') ++position_;
  }
  return field;
}

Text InputFile::ReadLine() {
  Text line;
  ReadLine(line);
  return line;
}

void InputFile::ReadLine(Text& line) {
  if (!HasContent()) throw RunError("cannot read a line past the end of " + path_);
  line.clear();
  Take<Reading::kLine>(line, 0, "a line of ");
}

InputFile OpenRead(std::string_view path, std::string_view name) {
  OpenedFile opened = OrThrow(OpenFile(path, Opening::kRead), "cannot open", name);
  if (opened.status.kind == FileKind::kDirectory) {
    ThrowSystemError("cannot read", name, EISDIR);
  }
  return InputFile(std::move(opened.file), std::string(name));
}

OutputFile::OutputFile(Descriptor descriptor, std::string path)
    : descriptor_(std::move(descriptor)),
      path_(std::move(path)),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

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

void OutputFile::WriteDataLine(std::int32_t number) {
  // The digits and CR LF in one piece: the column files take four numbers a user.
  std::array<char, 16> line;
  char* const end = std::to_chars(line.data(), line.data() + line.size(), number).ptr;
  std::copy_n("\r\n", 2, end);
  WriteText(std::string_view(line.data(), static_cast<std::size_t>(end + 2 - line.data())));
}

void OutputFile::Flush() {
  // Emptied first: a failed write is not retried by the destructor.
  const std::string_view pending(buffer_.get(), std::exchange(buffered_, 0));
  // A replacement's reason names the file replaced: the temporary file means nothing to the sysop.
  OrThrow(WriteAll(descriptor_.get(), pending), "cannot write", path_);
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

InputFile OpenWorkFile(std::string_view path) {
  return InputFile(OrThrow(OpenFile(path, Opening::kReadNoLink), "cannot open", path).file,
                   std::string(path));
}

OutputFile OpenReplace(std::string_view path) { return OpenReplace(path, path); }

OutputFile OpenReplace(std::string_view path, std::string_view name, Leftovers leftovers) {
  if (path.empty()) {
    ThrowSystemError("cannot create", name, ENOENT);
  }
  return OutputFile(std::make_unique<Replacement>(name, path, leftovers));
}

}  // namespace kesdol
