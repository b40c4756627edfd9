/*
 * Packs users into fixed-size records, field by field, over a record first filled with kFiller, so
 * that bytes no field sets keep that value. Add and AddBytes append to one buffer in call order
 * and return the builder for chaining; WriteTo writes what has gathered so far.
 */
#include "testing/user_file_builder.h"

#include <algorithm>

#include "testing/board_file.h"

namespace kesdol::testing {

namespace {

constexpr std::size_t kNameOffset = 0;
constexpr std::size_t kCallsOffset = 135;
constexpr std::size_t kUploadsOffset = 165;
constexpr std::size_t kDownloadsOffset = 169;
constexpr std::size_t kMessagesOffset = 181;
constexpr std::size_t kAliasOffset = 200;
constexpr std::size_t kTextFieldSize = 31;

// Replaces as many bytes as it writes, so the record keeps its size: "Bob" takes 3 bytes and a
// NUL, and the field's other 27 stay filler.
void PutText(std::string& record, std::size_t offset, std::string_view text) {
  const std::size_t kept = std::min(text.size(), kTextFieldSize);
  record.replace(offset, kept, text.substr(0, kept));
  if (kept < kTextFieldSize) record[offset + kept] = '\0';
}

void PutLittleEndian(std::string& record, std::size_t offset, std::uint32_t value, int bytes) {
  // Lowest byte first, with the bits beyond `bytes` dropped: 40000 (0x9C40) in 2 bytes is 0x40,
  // 0x9C.
  for (int i = 0; i < bytes; ++i) record[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string UserFileBuilder::Record(const TestUser& user) {
  std::string record(kRecordSize, kFiller);
  PutText(record, kNameOffset, user.name);
  PutText(record, kAliasOffset, user.alias);
  PutLittleEndian(record, kCallsOffset, static_cast<std::uint32_t>(user.calls), 2);
  PutLittleEndian(record, kUploadsOffset, static_cast<std::uint32_t>(user.uploads), 4);
  PutLittleEndian(record, kDownloadsOffset, static_cast<std::uint32_t>(user.downloads), 4);
  PutLittleEndian(record, kMessagesOffset, static_cast<std::uint32_t>(user.messages), 4);
  return record;
}

UserFileBuilder& UserFileBuilder::Add(const TestUser& user) {
  bytes_ += Record(user);
  return *this;
}

UserFileBuilder& UserFileBuilder::AddBytes(std::string_view bytes) {
  bytes_ += bytes;
  return *this;
}

void UserFileBuilder::WriteTo(const std::string& path) const { WriteBoardFile(path, bytes_); }

}  // namespace kesdol::testing
