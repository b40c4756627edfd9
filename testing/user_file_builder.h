#ifndef KESDOL_TESTING_USER_FILE_BUILDER_H_
#define KESDOL_TESTING_USER_FILE_BUILDER_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace kesdol::testing {

// One user of a test board. A name or alias of 31 bytes or more fills its field with no NUL.
struct TestUser {
  std::string name{};  // the initializers let a test name only the fields it needs
  std::string alias{};
  std::int32_t calls = 0;  // stored in 16 bits: 40000 is read back as -25536
  std::int32_t uploads = 0;
  std::int32_t downloads = 0;
  std::int32_t messages = 0;
};

// Builds the bytes of a board's user file: 256-byte records with the fields the program reads
// at their offsets, every other byte a filler. For the tests and the programs that generate the
// sample board and the benchmark's boards alike: it needs no test library.
class UserFileBuilder {
 public:
  static constexpr std::size_t kRecordSize = 256;
  static constexpr char kFiller = static_cast<char>(0xEE);

  UserFileBuilder& Add(const TestUser& user);
  // Appends raw bytes, for a damaged record or a trailing partial one.
  UserFileBuilder& AddBytes(std::string_view bytes);

  const std::string& bytes() const { return bytes_; }
  // Writes the bytes to `path`; throws std::runtime_error, which fails a test, when it cannot.
  void WriteTo(const std::string& path) const;

  // The 256 bytes of one record.
  static std::string Record(const TestUser& user);

 private:
  std::string bytes_;
};

}  // namespace kesdol::testing

#endif  // KESDOL_TESTING_USER_FILE_BUILDER_H_
