#include "view/bulletin.h"

#include <string>

#include "text/descriptor.h"
#include "text/display_macros.h"
#include "text/run_error.h"

namespace kesdol {

namespace {

constexpr char kEndOfFileMark = 0x1A;
constexpr std::string_view kControlSequenceIntroducer = "\x1b[";
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

Bulletin ParseBulletin(std::string_view name, std::string_view bytes) {
  const std::string_view content = bytes.substr(0, bytes.find(kEndOfFileMark));
  const std::string closing = std::string(kPauseMacro) + std::string(kLineEnd);
  if (!content.ends_with(closing)) {
    throw RunError(std::string(name) + " is not a bulletin: it does not end with the board's " +
                   std::string(kPauseMacro) + " line");
  }
  Bulletin bulletin;
  bulletin.kind =
      content.starts_with(kControlSequenceIntroducer) ? BulletinKind::kAnsi : BulletinKind::kMono;
  bulletin.content = std::string(content);
  return bulletin;
}

Bulletin ReadBulletin(const std::string& path) {
  const std::string bytes = ReadWholeFile(path, kMaxBulletinSize);
  if (bytes.size() > kMaxBulletinSize) {
    throw RunError(path + " is not a bulletin: it is larger than " +
                   std::to_string(kMaxBulletinSize / 1024) + " KB");
  }
  return ParseBulletin(path, bytes);
}

}  // namespace kesdol
