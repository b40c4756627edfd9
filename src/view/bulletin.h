#ifndef KESDOL_VIEW_BULLETIN_H_
#define KESDOL_VIEW_BULLETIN_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace kesdol {

// The two bulletins kesdol writes: MONO, plain code-page-437 text for callers without colour, and
// ANSI, whose ECMA-48 sequences place and colour every line.
enum class BulletinKind { kMono, kAnsi };

struct Bulletin {
  BulletinKind kind = BulletinKind::kMono;
  std::string content;  // the bytes up to the first 0x1A, which ends a text file as on the board
};

// A file larger than this is no bulletin: kesdol's largest, with a board name as long as a text can
// be, stays under 40 KB, and the whole file is held in memory.
inline constexpr std::size_t kMaxBulletinSize = 1024 * 1024;

// Tells a bulletin's kind from its bytes (an ANSI bulletin begins with a control sequence, a MONO
// one with a blank) and checks that they are a whole bulletin, whose last line holds the board's
// closing pause. Otherwise a RunError says why the file named `name` is not one.
Bulletin ParseBulletin(std::string_view name, std::string_view bytes);

// Reads and parses the bulletin file at `path`; a missing, unreadable or oversized file is a
// RunError.
Bulletin ReadBulletin(const std::string& path);

}  // namespace kesdol

#endif  // KESDOL_VIEW_BULLETIN_H_
