#include "outputs/template.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "platform/run_error.h"

namespace kesdol {

namespace {

// The words that name the categories in placeholders, and the titles they show, by IndexOf.
constexpr std::array<std::string_view, kCategories.size()> kCategoryWords = {
    "calls", "uploads", "downloads", "messages"};
constexpr std::array<std::string_view, kCategories.size()> kTitles = {
    "TOTAL CALLS", "TOTAL UPLOADS", "TOTAL DOWNLOADS", "TOTAL MESSAGES"};

constexpr int kDeepestRank = 99;
constexpr int kWidestPlaceholder = 255;

// A SAUCE record: the file's last 128 bytes, after the comment block it tells the lines of, each
// line 64 bytes after the block's "COMNT".
constexpr std::size_t kSauceSize = 128;
constexpr std::string_view kSauceId = "SAUCE00";
constexpr std::size_t kSauceCommentLinesAt = 104;
constexpr std::string_view kCommentId = "COMNT";
constexpr std::size_t kCommentLineSize = 64;

constexpr std::string_view kLineEnds[] = {"\r\n", "\n"};

// What of a template's file is its art: the bytes before the first 0x1A (DOS's end of file,
// which a SAUCE record follows) or, without one, the bytes before a SAUCE record and its comments.
std::string_view ArtOf(std::string_view bytes) {
  const std::size_t mark = bytes.find('\x1a');
  if (mark != std::string_view::npos) return bytes.substr(0, mark);
  if (bytes.size() < kSauceSize || !bytes.substr(bytes.size() - kSauceSize).starts_with(kSauceId)) {
    return bytes;
  }
  const auto comment_lines =
      static_cast<unsigned char>(bytes[bytes.size() - kSauceSize + kSauceCommentLinesAt]);
  bytes.remove_suffix(kSauceSize);
  const std::size_t comments = kCommentId.size() + comment_lines * kCommentLineSize;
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
  const auto code = static_cast<unsigned char>(byte);
  return {'0', 'x', kDigits[code >> 4], kDigits[code & 0xF]};
}

// A placeholder's bytes as a reason quotes them, cut short when long.
std::string Quoted(std::string_view text) {
  constexpr std::size_t kLongest = 60;
  if (text.size() <= kLongest) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(text.substr(0, kLongest - 3)) + "...\"";
}

// Where a byte of the art stands: "line L, column C", its line counted by LF, its column in bytes
// of that line.
std::string LineAndColumn(std::string_view art, std::size_t at) {
  const std::size_t previous = at == 0 ? std::string_view::npos : art.rfind('\n', at - 1);
  const std::size_t line = 1 + std::count(art.begin(), art.begin() + at, '\n');
  const std::size_t column = at - (previous == std::string_view::npos ? 0 : previous + 1) + 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

[[noreturn]] void Refuse(std::string_view label, std::string_view art, std::size_t at,
                         std::string_view what) {
  throw RunError(std::string(label) + ", " + LineAndColumn(art, at) + ": " + std::string(what));
}

constexpr std::string_view kFieldsExpected =
    ": a placeholder is {board}, {date}, {CATEGORY.title} or {CATEGORY.N.name}, "
    "{CATEGORY.N.value} or {CATEGORY.N.place}, CATEGORY one of calls, uploads, downloads, "
    "messages and N 1 to 99";

// The number `digits` stands for, when it is one of first to last written without a leading zero.
std::optional<int> NumberIn(std::string_view digits, int first, int last) {
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || digits.front() == '0' || error != std::errc() ||
      end != digits.data() + digits.size() || number < first || number > last) {
    return std::nullopt;
  }
  return number;
}

std::optional<Category> CategoryNamed(std::string_view word) {
  const auto found = std::find(kCategoryWords.begin(), kCategoryWords.end(), word);
  if (found == kCategoryWords.end()) return std::nullopt;
  return kCategories[found - kCategoryWords.begin()];
}

std::optional<DisplayCodes> DisplayCodesNamed(std::string_view word) {
  if (word == "all") return DisplayCodes::kAll;
  if (word == "ansi") return DisplayCodes::kAnsi;
  if (word == "pipe") return DisplayCodes::kPipe;
  if (word == "plain") return DisplayCodes::kPlain;
  return std::nullopt;
}

}  // namespace

Template Template::Parse(std::string_view bytes, std::string_view label) {
  return Template(ArtOf(bytes), label);
}

Template::Template(std::string_view art, std::string_view label) : art_(art) {
  std::optional<std::size_t> codes_at;  // where the {codes:KIND} directive stands
  std::size_t copied_from = 0;          // the first byte that no piece holds yet
  std::size_t at = 0;
  const auto add = [this, &copied_from](std::size_t literal_end, Piece piece) {
    piece.literal_at = copied_from;
    piece.literal_size = literal_end - copied_from;
    output_size_ += piece.literal_size + piece.width;
    pieces_.push_back(std::move(piece));
  };
  while ((at = art.find('{', at)) != std::string_view::npos) {
    // "{{" stands for the "{" it begins with.
    if (art.substr(at).starts_with("{{")) {
      add(at + 1, Piece{});
      copied_from = at += 2;
      continue;
    }
    std::size_t close = at + 1;
    while (close < art.size() && art[close] != '}' && IsPlain(art[close])) ++close;
    const std::string_view begun = art.substr(at, close - at);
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
    const std::string_view inside = placeholder.substr(1, placeholder.size() - 2);
    const std::size_t colon = inside.find(':');
    const std::string_view field = inside.substr(0, colon);
    std::optional<std::string_view> format;
    if (colon != std::string_view::npos) format = inside.substr(colon + 1);

    if (field == "codes") {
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
      codes_ = *codes;
      // The directive shows nothing; standing alone on its line, it takes the line with it.
      std::size_t end = close + 1;
      if (at == 0 || art[at - 1] == '\n') {
        const std::string_view rest = art.substr(end);
        for (const std::string_view line_end : kLineEnds) {
          if (rest.empty() || rest.starts_with(line_end)) {
            end += rest.empty() ? 0 : line_end.size();
            break;
          }
        }
      }
      add(at, Piece{});
      copied_from = at = end;
      continue;
    }

    Piece piece;
    piece.placeholder = true;
    piece.width = static_cast<int>(placeholder.size());
    if (field == "board" || field == "date") {
      piece.field = field == "board" ? Field::kBoard : Field::kDate;
    } else {
      const std::size_t dot = field.find('.');
      const std::optional<Category> category =
          dot == std::string_view::npos ? std::nullopt : CategoryNamed(field.substr(0, dot));
      const std::string_view after = field.substr(dot + 1);
      const std::size_t second_dot = after.find('.');
      const std::string_view part = after.substr(second_dot + 1);
      if (category && after == "title") {
        piece.field = Field::kTitle;
      } else if (category && second_dot != std::string_view::npos &&
                 (part == "name" || part == "value" || part == "place") &&
                 !after.substr(0, second_dot).empty() &&
                 after.substr(0, second_dot).find_first_not_of("0123456789") ==
                     std::string_view::npos) {
        const std::optional<int> rank = NumberIn(after.substr(0, second_dot), 1, kDeepestRank);
        if (!rank) {
          Refuse(label, art, at,
                 "the entry number in " + Quoted(placeholder) +
                     " must be 1 to 99, written without a leading zero");
        }
        piece.rank = *rank;
        piece.field = part == "name"    ? Field::kName
                      : part == "value" ? Field::kValue
                                        : Field::kPlace;
      } else {
        Refuse(label, art, at,
               "unknown placeholder " + Quoted(placeholder) + std::string(kFieldsExpected));
      }
      if (category) piece.category = *category;
    }
    piece.alignment = piece.field == Field::kValue || piece.field == Field::kPlace
                          ? Alignment::kRight
                          : Alignment::kLeft;

    if (format) {
      std::string_view rest = *format;
      if (rest.starts_with('<') || rest.starts_with('>')) {
        piece.alignment = rest.front() == '<' ? Alignment::kLeft : Alignment::kRight;
        rest.remove_prefix(1);
      }
      const std::size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
      if (digits > 0) {
        const std::optional<int> width = NumberIn(rest.substr(0, digits), 1, kWidestPlaceholder);
        if (!width) {
          Refuse(label, art, at,
                 "the width in " + Quoted(placeholder) +
                     " must be 1 to 255, written without a leading zero");
        }
        piece.width = *width;
        rest.remove_prefix(digits);
      }
      if (rest.starts_with('=')) {
        if (piece.rank == 0) {
          Refuse(
              label, art, at,
              "a filler (\"=...\") is what an entry's name, value or place shows past the ranked "
              "users, and " +
                  Quoted(placeholder) + " shows none");
        }
        piece.filler = rest.substr(1);
      } else if (!rest.empty()) {
        Refuse(label, art, at,
               "the format of " + Quoted(placeholder) +
                   " is not [<|>][WIDTH][=FILLER]: expected, for example, \":>5\", \":<40\" or "
                   "\":28=---\" after the field");
      }
    }
    deepest_rank_ = std::max(deepest_rank_, piece.rank);
    add(at, std::move(piece));
    copied_from = at = close + 1;
  }
  add(art.size(), Piece{});
}

std::string Template::TextOf(const Piece& piece, const ShownTables& tables) const {
  switch (piece.field) {
    case Field::kBoard:
      return tables.board_name;
    case Field::kDate:
      return tables.date;
    case Field::kTitle:
      return std::string(kTitles[IndexOf(piece.category)]);
    default:
      break;
  }
  const std::vector<ShownEntry>& entries = tables[piece.category];
  if (static_cast<std::size_t>(piece.rank) > entries.size()) return piece.filler;
  const ShownEntry& entry = entries[piece.rank - 1];
  if (piece.field == Field::kName) return MaskName(entry.name, codes_);
  if (piece.field == Field::kValue) return entry.value;
  return std::to_string(piece.rank);
}

std::string Template::Render(const ShownTables& tables) const {
  std::string output;
  output.reserve(output_size_);
  for (const Piece& piece : pieces_) {
    output.append(art_, piece.literal_at, piece.literal_size);
    if (!piece.placeholder) continue;
    const std::string text = TextOf(piece, tables);
    const std::size_t width = piece.width;
    const std::size_t shown = std::min(text.size(), width);
    if (piece.alignment == Alignment::kRight) output.append(width - shown, ' ');
    output.append(text, 0, shown);
    if (piece.alignment == Alignment::kLeft) output.append(width - shown, ' ');
  }
  return output;
}

}  // namespace kesdol
