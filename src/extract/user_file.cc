#include "extract/user_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <utility>

#include "configuration/configuration.h"
#include "platform/file_system.h"
#include "platform/run_error.h"
#include "text/round_to_integer.h"

namespace kesdol {

namespace {

constexpr std::size_t kNameOffset = 0;
constexpr std::size_t kCallsOffset = 135;
constexpr std::size_t kUploadsOffset = 165;
constexpr std::size_t kDownloadsOffset = 169;
constexpr std::size_t kMessagesOffset = 181;
constexpr std::size_t kAliasOffset = 200;

// A per-user table may take at most 64 KiB, and the widest entry of the run's tables, a user's
// name slot in the ranking, takes 28 bytes: 2,340 entries, entry 0 never used.
constexpr int kMaxTableSize = 65536 / 28;
// The shortest file whose record count rounds to kMaxTableSize (2339.5 rounds to the even 2340),
// so that its tables would need one entry more than they may hold.
constexpr std::uint64_t kUntabledLength = kMaxTableSize * kUserRecordSize - kUserRecordSize / 2;
static_assert(kMaxTableSize == 2340 && kUntabledLength == 598912);

std::uint32_t LittleEndian(std::string_view bytes, std::size_t offset, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
  }
  return value;
}

void CopyTextField(std::string_view bytes, std::size_t offset, UserTextField& field) {
  std::copy_n(bytes.data() + offset, field.size(), field.data());
}

}  // namespace

UserRecord DecodeUserRecord(std::string_view bytes) {
  UserRecord record;
  CopyTextField(bytes, kNameOffset, record.name);
  CopyTextField(bytes, kAliasOffset, record.alias);
  record.calls = static_cast<std::int16_t>(LittleEndian(bytes, kCallsOffset, 2));
  record.uploads = std::bit_cast<std::int32_t>(LittleEndian(bytes, kUploadsOffset, 4));
  record.downloads = std::bit_cast<std::int32_t>(LittleEndian(bytes, kDownloadsOffset, 4));
  record.messages = std::bit_cast<std::int32_t>(LittleEndian(bytes, kMessagesOffset, 4));
  return record;
}

UserFile::UserFile(Descriptor file, std::string label)
    : file_(std::move(file)), label_(std::move(label)) {}

void UserFile::CloseUserFile() {
  file_.Close();
  window_.reset();
}

// The board may change records while the pass runs, and no consistent snapshot is promised: a
// record is read in whatever state it has when it is read. Reading every record in one go (599 KB
// at most) as the first is wanted reads each of them a few milliseconds before its turn, which
// nothing outside can tell from reading it on its turn, and saves a system call per user. The
// window is not cleared first: only the bytes read are ever decoded.
void UserFile::FillWindow() {
  const std::size_t size = static_cast<std::size_t>(record_limit_) * kUserRecordSize;
  window_ = std::make_unique_for_overwrite<char[]>(size);
  const std::size_t got = OrThrow(ReadAll(file_.get(), window_.get(), size), "cannot read", label_);
  window_records_ = static_cast<int>(got / kUserRecordSize);
}

void UserFile::ThrowShorter(int number) const {
  throw RunError("cannot read record " + std::to_string(number) + " of " + label_ +
                 ": the file has become shorter while it was read");
}

int UserFile::table_size() const { return RoundToInteger(record_count_, IntegerWidth::k16) + 1; }

UserFile OpenUserFile(const Text& path) {
  // Read-only and without a lock: the board may hold its user file open, and write it, while we
  // read. One opening serves for the length and the records. A FIFO at the path, opened without
  // waiting for its other end, is refused below.
  const std::string label = UserFileLabel(path);
  OpenedFile opened = OrThrow(OpenFile(path, Opening::kRead), "cannot open", label);
  UserFile file(std::move(opened.file), label);
  const FileStatus& status = opened.status;
  if (status.kind == FileKind::kDirectory) {
    ThrowSystemError("cannot read", label, EISDIR);
  }
  if (status.kind != FileKind::kRegular) {
    throw RunError("cannot read " + label + ": not a regular file");
  }
  if (status.size >= kUntabledLength) {
    throw RunError(label + " holds " + std::to_string(status.size) + " bytes; at most " +
                   std::to_string(kUntabledLength - 1) + " bytes (" +
                   std::to_string(kMaxTableSize - 1) + " users) can be tabled");
  }
  file.record_count_ = static_cast<float>(status.size) / kUserRecordSize;
  // Records added after this point are not visited, and a trailing part shorter than a record
  // is never read.
  file.record_limit_ = static_cast<int>(std::floor(file.record_count_));
  return file;
}

}  // namespace kesdol
