#ifndef KESDOL_EXTRACT_USER_FILE_H_
#define KESDOL_EXTRACT_USER_FILE_H_

// The board's user file: 256-byte records, one per user, with no header and no trailer, written
// and kept by the board software. We only ever read it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/descriptor.h"
#include "text/text.h"

namespace kesdol {

inline constexpr std::size_t kUserRecordSize = 256;
// A name or alias: at most 30 characters and a NUL, the bytes after the NUL ignored.
inline constexpr std::size_t kUserTextFieldSize = 31;
using UserTextField = std::array<char, kUserTextFieldSize>;

// The fields of one record that the bulletins use; every other byte belongs to the board.
struct UserRecord {
  UserTextField name{};  // the real name, all 31 bytes as stored
  UserTextField alias{};
  std::int16_t calls = 0;
  std::int32_t uploads = 0;
  std::int32_t downloads = 0;
  std::int32_t messages = 0;
};

// Decodes the 256 bytes of one record; its integers are little-endian two's complement.
UserRecord DecodeUserRecord(std::string_view bytes);

// The user file opened for reading records, from OpenUserFile until CloseUserFile.
class UserFile {
 public:
  UserFile(UserFile&&) noexcept = default;
  UserFile& operator=(UserFile&&) = delete;

  // Reads record `number`, counted from 1 and at most the number of whole records the file had
  // when it was opened. A record that is no longer there (the board shortened the file since) is
  // a RunError.
  UserRecord ReadUserRecord(int number) {
    if (!window_) FillWindow();
    if (number > window_records_) ThrowShorter(number);
    const std::size_t offset = static_cast<std::size_t>(number - 1) * kUserRecordSize;
    return DecodeUserRecord(std::string_view(window_.get() + offset, kUserRecordSize));
  }
  // Closes the file and gives back the memory its records were read into, for the phases after
  // the pass to use; a file already closed is left alone.
  void CloseUserFile();

  // The file as reasons name it (UserFileLabel).
  const std::string& label() const { return label_; }
  // The file's length divided by 256, fraction kept, as it was when the file was opened.
  float record_count() const { return record_count_; }
  // The whole records: floor(record_count()), the users the run visits.
  int records() const { return record_limit_; }
  // The entries of every per-user table: RoundToInteger(record_count(), 16) + 1, of which entry
  // 0 is never used.
  int table_size() const;

 private:
  friend UserFile OpenUserFile(const Text& path);
  UserFile(Descriptor file, std::string label);

  // Reads the records into the window, as many as the file still holds.
  void FillWindow();
  // The reason for record `number` past the file's end: apart from ReadUserRecord, which then
  // saves no registers and guards no stack for it on every record.
  [[noreturn]] void ThrowShorter(int number) const;

  Descriptor file_;
  std::string label_;
  float record_count_ = 0;  // set by OpenUserFile once the length is known
  int record_limit_ = 0;
  std::unique_ptr<char[]> window_;  // record_limit_ records, once the first is read
  int window_records_ = 0;          // how many of them the file still held
};

// Opens the user file at `path` for reading only and takes its length. A file that does not exist
// (nothing is created in its place), cannot be opened, is not a regular file or is too long to be
// tabled is a RunError naming the file by UserFileLabel.
UserFile OpenUserFile(const Text& path);

}  // namespace kesdol

#endif  // KESDOL_EXTRACT_USER_FILE_H_
