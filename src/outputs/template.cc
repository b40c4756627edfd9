/*
 * Reads a template once into plain art and a list of pieces, then fills in the pieces for given
 * tables. Template::Parse drops a SAUCE record, and the constructor walks the art from brace to
 * brace, copying literal bytes to art_ and handing each placeholder to ReadField and ReadFormat; a
 * fault ends in Refuse with its line and column. Render walks the pieces in order, copies the art
 * up to each piece's literal_end and adds the text that TextOf finds, cut or padded to the piece's
 * width. Display codes are one setting for the whole template.
 */
#include "outputs/template.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "configuration/output_requests.h"
#include "platform/run_error.h"

namespace kesdol {

namespace {

// Bounds only a width written in a format. A placeholder without one is as wide as its own text,
// however long that is.
constexpr int kWidestPlaceholder = 255;

// A SAUCE record: the file's last 128 bytes, after the comment block it tells the lines of, each
// line 64 bytes after the block's "COMNT".
constexpr std::size_t kSauceSize = 128;
constexpr std::string_view kSauceId = "SAUCE00";
constexpr std::size_t kSauceCommentLinesAt = 104;
constexpr std::string_view kCommentId = "COMNT";
constexpr std::size_t kCommentLineSize = 64;

// What of a template's file is its art: the bytes before the first 0x1A (DOS's end of file,
// which a SAUCE record follows) or, without one, the bytes before a SAUCE record and its comments.
std::string_view ArtOf(std::string_view bytes) {
  // The first mark wins, so nothing after it is looked at, whether or not a SAUCE record follows.
  const std::size_t mark = bytes.find('\x1a');
  if (mark != std::string_view::npos) return bytes.substr(0, mark);
  // The size is tested first, since the subtraction would wrap around for a file shorter than a
  // record.
  if (bytes.size() < kSauceSize || !bytes.substr(bytes.size() - kSauceSize).starts_with(kSauceId)) {
    return bytes;
  }
  // Read as unsigned, so that counts of 128 and more do not become negative.
  const auto comment_lines =
      static_cast<unsigned char>(bytes[bytes.size() - kSauceSize + kSauceCommentLinesAt]);
  bytes.remove_suffix(kSauceSize);
  // Three comment lines make a block of 5 + 3 * 64 = 197 bytes.
  const std::size_t comments = kCommentId.size() + comment_lines * kCommentLineSize;
  // The block goes only if "COMNT" stands exactly where the count puts it; otherwise those bytes
  // remain part of the art.
  if (comment_lines > 0 && bytes.size() >= comments &&
      bytes.substr(bytes.size() - comments).starts_with(kCommentId)) {
    bytes.remove_suffix(comments);
  }
  return bytes;
}

// Whether a byte may stand inside a placeholder: printable ASCII.
bool IsPlain(char byte) { return byte >= 0x20 && byte <= 0x7E; }

// A byte as a reason names it: "0x1B".
std::string ByteText(char byte) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  // Made unsigned before it is split, so both halves index kDigits within 0 to 15: 0x1B gives 1
  // and 11, hence "0x1B".
  const auto code = static_cast<unsigned char>(byte);
  return {'0', 'x', kDigits[code >> 4], kDigits[code & 0xF]};
}

// A placeholder's bytes as a reason quotes them, cut short when long.
std::string Quoted(std::string_view text) {
  constexpr std::size_t kLongest = 60;
  // A text of 61 bytes keeps its first 57 and gets three dots, so what stands between the quotes
  // never passes 60.
  const bool cut = text.size() > kLongest;
  std::string quoted = "\"";
  quoted.append(cut ? text.substr(0, kLongest - 3) : text);
  if (cut) quoted.append("...");
  quoted.push_back('"');
  return quoted;
}

// Where a byte of the art stands: "line L, column C", its line counted by LF, its column in bytes
// of that line.
std::string LineAndColumn(std::string_view art, std::size_t at) {
  // The search starts before `at`, so a line feed standing at `at` belongs to the line it ends.
  // Zero is handled apart because `at - 1` would wrap around.
  const std::size_t previous = at == 0 ? std::string_view::npos : art.rfind('\n', at - 1);
  const std::size_t line = 1 + std::count(art.begin(), art.begin() + at, '\n');
  const std::size_t column = at - (previous == std::string_view::npos ? 0 : previous + 1) + 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Never returns, and the callers rely on it: they use an optional's value right after refusing the
// empty case. `at` counts in the art, which begins at the file's first byte, so the position holds
// for the file too.
[[noreturn]] void Refuse(std::string_view label, std::string_view art, std::size_t at,
                         std::string_view what) {
  throw RunError(std::string(label) + ", " + LineAndColumn(art, at) + ": " + std::string(what));
}

constexpr std::string_view kFieldsExpected =
    ": a placeholder is {board}, {date}, {CATEGORY.title} or {CATEGORY.N.name}, "
    "{CATEGORY.N.value}, {CATEGORY.N.place}, {CATEGORY.N.move} or {CATEGORY.N.arrow}, CATEGORY "
    "one of calls, uploads, downloads, messages, or one of them and a period such as "
    "calls.7days (and {calls.7days.since}), and N 1 to 99";

// The number `digits` stands for, when it is one of first to last written without a leading zero.
std::optional<int> NumberIn(std::string_view digits, int first, int last) {
  // from_chars stops at the first byte that is no digit and reports overflow, so "12x" and a
  // number too large for int both give none, as do "07" and "0".
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || digits.front() == '0' || error != std::errc() ||
      end != digits.data() + digits.size() || number < first || number > last) {
    return std::nullopt;
  }
  return number;
}

// The comparison is exact, so "Calls" names no category.
std::optional<Category> CategoryNamed(std::string_view word) {
  const auto found =
      std::find_if(kCategories.begin(), kCategories.end(),
                   [word](Category category) { return CategoryWord(category) == word; });
  if (found == kCategories.end()) return std::nullopt;
  return *found;
}

std::optional<DisplayCodes> DisplayCodesNamed(std::string_view word) {
  if (word == "all") return DisplayCodes::kAll;
  if (word == "ansi") return DisplayCodes::kAnsi;
  if (word == "pipe") return DisplayCodes::kPipe;
  if (word == "plain") return DisplayCodes::kPlain;
  return std::nullopt;
}

// How an entry moved since the previous snapshot's table: "+3" up, "-2" down, "=" the same place,
// "new" not in it; or, as arrows, code page 437's up and down triangles (0x1E, 0x1F) before the
// places moved. Nothing without a previous snapshot.
std::string Movement(const ShownEntry& entry, int place, bool has_previous, bool arrows) {
  // Tested first, since without a previous snapshot no entry has a previous place and all would
  // read "new".
  if (!has_previous) return "";
  if (!entry.previous_place) return "new";
  // Place 1 is the top, so a smaller number now means a rise: from 5 to 2 gives 3, shown as "+3".
  const int moved = *entry.previous_place - place;
  if (moved == 0) return "=";
  const std::string places = std::to_string(moved > 0 ? moved : -moved);
  if (arrows) return (moved > 0 ? "\x1E" : "\x1F") + places;
  return (moved > 0 ? "+" : "-") + places;
}

}  // namespace

// The record is cut off before parsing, so a brace inside it is never taken for a placeholder.
Template Template::Parse(std::string_view bytes, std::string_view label) {
  return Template(ArtOf(bytes), label);
}

Template::Template(std::string_view art, std::string_view label) {
  // Enough for all literals, as parsing only leaves bytes of the art out and adds none.
  art_.reserve(art.size());
  std::optional<std::size_t> codes_at;  // where the {codes:KIND} directive stands
  std::size_t copied_from = 0;          // the first byte of `art` not yet copied to art_
  // Copies up to `end` and goes on from `next`; the bytes between the two are dropped from the
  // output.
  const auto copy_to = [this, art, &copied_from](std::size_t end, std::size_t next) {
    art_.append(art, copied_from, end - copied_from);
    copied_from = next;
  };
  std::size_t at = 0;
  while ((at = art.find('{', at)) != std::string_view::npos) {
    // "{{" stands for the "{" it begins with.
    if (art.substr(at).starts_with("{{")) {
      // Copies the first brace and skips the second. The search goes on after both, so "{{{board}"
      // gives a "{" followed by the board's name.
      copy_to(at + 1, at + 2);
      at += 2;
      continue;
    }
    // Stops at the closing brace, at a byte that is not printable ASCII or at the end. A second
    // "{" does not stop it, so "{x{board}" is read as one placeholder and refused.
    std::size_t close = at + 1;
    while (close < art.size() && art[close] != '}' && IsPlain(art[close])) ++close;
    const std::string_view begun = art.substr(at, close - at);
    // Must come before the next test, which reads the byte at `close`.
    if (close == art.size()) {
      Refuse(label, art, at,
             Quoted(begun) +
                 " ends with the file, with no \"}\" to close it (a \"{\" of the art is "
                 "written \"{{\")");
    }
    if (art[close] != '}') {
      const std::string held = art[close] == '\r' || art[close] == '\n'
                                   ? "a line end"
                                   : "the byte " + ByteText(art[close]);
      Refuse(label, art, at,
             Quoted(begun) + " holds " + held +
                 " before its \"}\": a placeholder must stand in one colour, on one line, in plain "
                 "ASCII (a \"{\" of the art is written \"{{\")");
    }
    const std::string_view placeholder = art.substr(at, close + 1 - at);
    // Tildes before the "}" only widen the placeholder in the art, for a field wider than its
    // name: "{calls.1.name~~~~~~~~~~}" takes 24 columns.
    std::string_view inside = placeholder.substr(1, placeholder.size() - 2);
    // When nothing but tildes stands inside, npos + 1 is 0 and the field becomes empty, which
    // ReadField refuses. Tildes at the end of a filler are dropped here as well.
    inside = inside.substr(0, inside.find_last_not_of('~') + 1);
    // Only the first colon divides field from format, so a filler may hold colons itself.
    const std::size_t colon = inside.find(':');
    const std::string_view field = inside.substr(0, colon);
    std::optional<std::string_view> format;
    if (colon != std::string_view::npos) format = inside.substr(colon + 1);

    if (field == "codes") {
      // Both "{codes}" and "{codes:}" end up without a kind and are refused.
      const std::optional<DisplayCodes> codes = format ? DisplayCodesNamed(*format) : std::nullopt;
      if (!codes) {
        Refuse(label, art, at,
               Quoted(placeholder) +
                   " names no display codes: expected {codes:all}, {codes:ansi}, {codes:pipe} or "
                   "{codes:plain}");
      }
      if (codes_at) {
        Refuse(label, art, at,
               "a second " + Quoted(placeholder) + ": the display codes were chosen at " +
                   LineAndColumn(art, *codes_at) + ", and a template chooses them once");
      }
      codes_at = at;
      // Applied when names are rendered, so it also governs placeholders that stand before the
      // directive.
      codes_ = *codes;
      // The directive shows nothing; standing alone on its line, it takes the line with it.
      std::size_t end = close + 1;
      if (at == 0 || art[at - 1] == '\n') {
        const std::string_view rest = art.substr(end);
        // The line end goes only if it follows the brace directly. With a blank or other art after
        // the directive, the rest of the line stays.
        end += rest.starts_with("\r\n") ? 2 : rest.starts_with('\n') ? 1 : 0;
      }
      copy_to(at, end);
      at = end;
      continue;
    }

    Piece piece;
    // The default width, set before ReadFormat because a filler without a written width is cut to
    // it: "{board}" takes 7 columns.
    piece.width = static_cast<std::uint32_t>(placeholder.size());
    std::string wrong = ReadField(field, placeholder, piece);
    // Runs after ReadField, whose rank it checks and whose alignment it may replace.
    if (wrong.empty() && format) wrong = ReadFormat(*format, placeholder, piece);
    if (!wrong.empty()) Refuse(label, art, at, wrong);
    copy_to(at, close + 1);
    // Taken after the copy, so it marks where in art_ the piece belongs: "Hi {board}!" leaves "Hi
    // !" in art_ and 3 here.
    piece.literal_end = art_.size();
    deepest_rank_ = std::max<int>(deepest_rank_, piece.rank);
    if (piece.days > 0 &&
        std::find(periods_.begin(), periods_.end(), piece.days) == periods_.end()) {
      periods_.push_back(piece.days);
    }
    // A piece fills exactly its width, so the sum of widths and literals is the size Render
    // reserves.
    output_size_ += piece.width;
    pieces_.push_back(piece);
    at = close + 1;
  }
  // Takes over the art after the last placeholder, or all of it when there is none; the size below
  // must count it too.
  copy_to(art.size(), art.size());
  output_size_ += art_.size();
}

// Returns the reason for a refusal, or an empty string when the field was understood;
// `placeholder` serves only to quote it.
std::string Template::ReadField(std::string_view field, std::string_view placeholder,
                                Piece& piece) {
  piece.alignment = Alignment::kLeft;
  if (field == "board" || field == "date") {
    piece.field = field == "board" ? Field::kBoard : Field::kDate;
    return "";
  }
  // CATEGORY[.DAYSdays].title, CATEGORY.DAYSdays.since or CATEGORY[.DAYSdays].N.PART
  const std::size_t dot = field.find('.');
  const std::optional<Category> category =
      dot == std::string_view::npos ? std::nullopt : CategoryNamed(field.substr(0, dot));
  // Without a dot, npos + 1 is 0 and this is the whole field; `category` is then empty, so the
  // field ends as unknown.
  std::string_view after = field.substr(dot + 1);
  const std::string_view period = after.substr(0, after.find('.'));
  // A period needs something before "days" and a dot after it, so "calls.7days" alone is not taken
  // as one and ends as unknown.
  if (category && period.ends_with("days") && period.size() > 4 && after.size() > period.size()) {
    const std::string_view days = period.substr(0, period.size() - 4);
    const std::optional<int> number = days.find_first_not_of("0123456789") == std::string_view::npos
                                          ? NumberIn(days, 1, kLongestPeriod)
                                          : std::nullopt;
    if (!number) {
      return "the days of " + Quoted(placeholder) + " must be 1 to " +
             std::to_string(kLongestPeriod) + ", written without a leading zero";
    }
    // The day count is held in 16 bits, so kLongestPeriod must not pass 65535.
    piece.days = static_cast<std::uint16_t>(*number);
    // "calls.7days.3.name" leaves "3.name" here, read from now on just like the part after the
    // category in "calls.3.name".
    after.remove_prefix(period.size() + 1);
  }
  const std::size_t second_dot = after.find('.');
  const std::string_view number = after.substr(0, second_dot);
  const std::string_view part = after.substr(second_dot + 1);
  static constexpr std::array<std::pair<std::string_view, Field>, 5> kParts = {{
      {"name", Field::kName},
      {"value", Field::kValue},
      {"place", Field::kPlace},
      {"move", Field::kMove},
      {"arrow", Field::kArrow},
  }};
  const auto named = std::find_if(kParts.begin(), kParts.end(),
                                  [part](const auto& known) { return known.first == part; });
  if (category && after == "title") {
    piece.field = Field::kTitle;
  } else if (category && after == "since" && piece.days > 0) {
    piece.field = Field::kSince;
  } else if (category && second_dot != std::string_view::npos && !number.empty() &&
             number.find_first_not_of("0123456789") == std::string_view::npos &&
             named != kParts.end()) {
    // Only digits reach this point, so "calls.0.name" is told the range, while "calls.x.name" is
    // reported as an unknown placeholder.
    const std::optional<int> rank = NumberIn(number, 1, kDeepestRank);
    if (!rank) {
      return "the entry number in " + Quoted(placeholder) +
             " must be 1 to 99, written without a leading zero";
    }
    // The rank is held in 8 bits, so kDeepestRank must not pass 255.
    piece.rank = static_cast<std::uint8_t>(*rank);
    piece.field = named->second;
    // Names stay left aligned; counts, places and movements line up at their right edge unless the
    // format says otherwise.
    if (piece.field != Field::kName) piece.alignment = Alignment::kRight;
  } else {
    return "unknown placeholder " + Quoted(placeholder) + std::string(kFieldsExpected);
  }
  // Reached only with a category: the board and date returned early, and a field without one was
  // refused above.
  piece.category = *category;
  return "";
}

std::string Template::ReadFormat(std::string_view format, std::string_view placeholder,
                                 Piece& piece) {
  // The parts are taken off the front in a fixed order, side, width, filler, and anything then
  // left over is an error. ":>5" gives right alignment and width 5.
  if (format.starts_with('<') || format.starts_with('>')) {
    piece.alignment = format.front() == '<' ? Alignment::kLeft : Alignment::kRight;
    format.remove_prefix(1);
  }
  // A format of digits alone finds no other byte, and the minimum turns npos into its full length.
  const std::size_t digits = std::min(format.find_first_not_of("0123456789"), format.size());
  if (digits > 0) {
    const std::optional<int> width = NumberIn(format.substr(0, digits), 1, kWidestPlaceholder);
    if (!width) {
      return "the width in " + Quoted(placeholder) +
             " must be 1 to 255, written without a leading zero";
    }
    piece.width = *width;
    format.remove_prefix(digits);
  }
  if (format.starts_with('=')) {
    if (piece.rank == 0) {
      return "a filler (\"=...\") is what an entry's name, value or place shows past the ranked "
             "users, and " +
             Quoted(placeholder) + " shows none";
    }
    // Only as much of it as the placeholder shows is kept.
    const std::string_view filler = format.substr(1, piece.width);
    // Kept as an offset and a size, not as a view, because fillers_ may move its bytes when a
    // later filler is added.
    piece.filler_at = static_cast<std::uint32_t>(fillers_.size());
    piece.filler_size = static_cast<std::uint32_t>(filler.size());
    fillers_ += filler;
  } else if (!format.empty()) {
    return "the format of " + Quoted(placeholder) +
           " is not [<|>][WIDTH][=FILLER]: expected, for example, \":>5\", \":<40\" or "
           "\":28=---\" after the field";
  }
  return "";
}

// The returned view points into the tables, into the template, into constant titles or into
// `masked`, so the caller must use it up before passing the same `masked` again.
std::string_view Template::TextOf(const Piece& piece, const ShownTables& tables,
                                  std::string& masked) const {
  switch (piece.field) {
    case Field::kBoard:
      return tables.board_name;
    case Field::kDate:
      return tables.date;
    case Field::kTitle:
      if (piece.days == 0) return CategoryTitle(piece.category);
      masked = PeriodTitle(piece.category, piece.days);
      return masked;
    case Field::kSince: {
      // An unknown period and one without a starting snapshot both give an empty text, which shows
      // as blanks.
      const PeriodTables* period = tables.Period(piece.days);
      return period ? std::string_view(period->since) : std::string_view();
    }
    default:
      break;
  }
  const std::vector<ShownEntry>& entries = tables.Entries(piece.category, piece.days);
  // With 5 users ranked, rank 6 shows its filler. Past this test the index below is in range,
  // since a piece that gets here has a rank of at least 1.
  if (piece.rank > entries.size()) {
    return std::string_view(fillers_).substr(piece.filler_at, piece.filler_size);
  }
  const ShownEntry& entry = entries[piece.rank - 1];
  switch (piece.field) {
    case Field::kValue:
      return entry.value;
    case Field::kName:
      masked = MaskName(entry.name, codes_);
      return masked;
    case Field::kPlace:
      masked = std::to_string(piece.rank);
      return masked;
    default:
      // Takes both the move and the arrow, which differ only in the sign put before the number.
      masked = Movement(entry, piece.rank, tables.has_previous, piece.field == Field::kArrow);
      return masked;
  }
}

std::string Template::Render(const ShownTables& tables) const {
  std::string output;
  output.reserve(output_size_);
  // Lent to TextOf for texts that have to be made; each is appended before the next round
  // overwrites it.
  std::string masked;
  std::size_t copied = 0;
  for (const Piece& piece : pieces_) {
    output.append(art_, copied, piece.literal_end - copied);
    copied = piece.literal_end;
    const std::string_view text = TextOf(piece, tables, masked);
    // Cut and padding count bytes, which are columns in code page 437. "12" in a right aligned
    // width of 5 gets three blanks before it.
    const std::size_t shown = std::min<std::size_t>(text.size(), piece.width);
    if (piece.alignment == Alignment::kRight) output.append(piece.width - shown, ' ');
    output.append(text.substr(0, shown));
    if (piece.alignment == Alignment::kLeft) output.append(piece.width - shown, ' ');
  }
  // Adds the art after the last piece, or the whole art when the template has none.
  output.append(art_, copied);
  return output;
}

}  // namespace kesdol
