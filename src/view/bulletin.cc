/*
 * Loads a bulletin from a file or standard input and tells from its first bytes whether it is ANSI
 * or MONO. ReadBulletin refuses more bytes than the limit and hands the others to ParseBulletin,
 * which cuts them at the end-of-file mark. Pipe codes are translated after that cut, so nothing
 * behind the mark reaches the translation.
 */
#include "view/bulletin.h"

#include <unistd.h>

#include <string>

#include "board/display_macros.h"
#include "platform/run_error.h"
#include "platform/whole_file.h"
#include "view/pipe_codes.h"

namespace kesdol {

namespace {

constexpr char kEndOfFileMark = 0x1A;
constexpr std::string_view kControlSequenceIntroducer = "\x1b[";

// The bytes after the display macros and line ends that `content` begins with.
std::string_view AfterLeadingMacros(std::string_view content) {
  // Each pass removes at least one byte or returns, so the loop ends, at the latest with empty
  // content.
  while (true) {
    if (content.starts_with(kClearMacro)) {
      content.remove_prefix(kClearMacro.size());
    } else if (content.starts_with(kPauseMacro)) {
      content.remove_prefix(kPauseMacro.size());
    } else if (content.starts_with('\r') || content.starts_with('\n')) {
      content.remove_prefix(1);
    } else {
      return content;
    }
  }
}

}  // namespace

Bulletin ParseBulletin(std::string_view bytes) {
  // Without a mark, find gives npos and substr keeps all the bytes.
  const std::string_view content = bytes.substr(0, bytes.find(kEndOfFileMark));
  Bulletin bulletin;
  bulletin.kind = AfterLeadingMacros(content).starts_with(kControlSequenceIntroducer)
                      ? BulletinKind::kAnsi
                      : BulletinKind::kMono;
  bulletin.content = std::string(content);
  return bulletin;
}

bool EndsWithPause(std::string_view content) {
  const std::size_t end = content.find_last_not_of("\r\n");
  return end != std::string_view::npos && content.substr(0, end + 1).ends_with(kPauseMacro);
}

Bulletin ReadBulletin(const std::string& path, DisplayCodes codes) {
  const bool standard_input = path == kStandardInputPath;
  const std::string name = standard_input ? "standard input" : path;
  const std::string bytes = standard_input ? ReadToEnd(STDIN_FILENO, kMaxBulletinSize, name)
                                           : ReadWholeFile(path, kMaxBulletinSize);
  // A bulletin of exactly kMaxBulletinSize bytes is still shown.
  if (bytes.size() > kMaxBulletinSize) {
    throw RunError(name + " is not shown: it is larger than " +
                   std::to_string(kMaxBulletinSize / 1024) + " KB");
  }
  Bulletin bulletin = ParseBulletin(bytes);
  if (codes == DisplayCodes::kPipe) {
    // A file in pipe codes may hold control sequences of its own too, as on the boards that
    // speak them.
    bulletin.content = AnsiFromPipeCodes(bulletin.content, name);
    // ParseBulletin judged the bytes before translation: "|CL|14Top" begins with no control
    // sequence and came back as MONO.
    bulletin.kind = BulletinKind::kAnsi;
  }
  return bulletin;
}

}  // namespace kesdol
