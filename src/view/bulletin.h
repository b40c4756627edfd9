#ifndef KESDOL_VIEW_BULLETIN_H_
#define KESDOL_VIEW_BULLETIN_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace kesdol {

// The two bulletins kesdol writes: MONO, plain code-page-437 text for callers without colour, and
// ANSI, whose ECMA-48 sequences place and colour every line. Any other file is shown as one of
// them too.
enum class BulletinKind { kMono, kAnsi };

struct Bulletin {
  BulletinKind kind = BulletinKind::kMono;
  std::string content;  // the bytes up to the first 0x1A, which ends a text file as on the board
};

// A larger file is not shown: kesdol's largest bulletin, with a board name as long as a text can
// be, stays under 40 KB, and the whole file is held in memory.
inline constexpr std::size_t kMaxBulletinSize = 1024 * 1024;

// Tells a file's kind from its bytes: an ANSI one begins with a control sequence, as kesdol's ANSI
// bulletin does, or with display macros and line ends and then one, as ANSI art that clears the
// screen with "@CLS@" first does; anything else is shown as MONO text, its control bytes dropped.
// kesdol's MONO bulletin begins with a blank, so an ESC in the board's name after it leaves the
// bulletin MONO.
Bulletin ParseBulletin(std::string_view bytes);

// Whether the content ends with a pause, as a whole bulletin does with its closing "@PAUSE@" line.
bool EndsWithPause(std::string_view content);

// The path that stands for standard input, as for most programs that read files.
inline constexpr std::string_view kStandardInputPath = "-";

// The display codes a file is written in: the ANSI form of kesdol's bulletins (control sequences
// and display macros, or plain text), or pipe codes (AnsiFromPipeCodes), which are read in the
// ANSI form.
enum class DisplayCodes { kAnsi, kPipe };

// Reads and parses the file at `path`, or standard input to its end for kStandardInputPath, in
// `codes`; a missing, unreadable or oversized file, or one with a pipe code that cannot be shown,
// is a RunError.
Bulletin ReadBulletin(const std::string& path, DisplayCodes codes = DisplayCodes::kAnsi);

}  // namespace kesdol

#endif  // KESDOL_VIEW_BULLETIN_H_
