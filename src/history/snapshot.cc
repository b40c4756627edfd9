/*
 * Builds a day's snapshot from the column files of the pass and converts it to and from the text
 * kept on disk. SnapshotOf joins the name and count columns line by line into users; SnapshotBytes
 * writes four heading lines and then one tab-separated line for each user. ParseSnapshot reads
 * that form back and reports the first fault by its line instead of throwing one. Writer and
 * parser share the two constant lines and the order of the counts, so a change to either must be
 * made in both.
 */
#include "history/snapshot.h"

#include <charconv>

#include "platform/local_date.h"

namespace kesdol {

namespace {

// Compared as a whole line, as is the columns' line: with another text here, snapshots already on
// disk would be refused.
constexpr std::string_view kFirstLine = "kesdol snapshot 1";
constexpr std::string_view kColumnsLine = "record\tcalls\tuploads\tdownloads\tmessages\tname";

// Splits `content` into its lines, each without the `end` that ends it; a last line without it
// is a line too.
std::vector<std::string_view> Lines(std::string_view content, std::string_view end) {
  std::vector<std::string_view> lines;
  while (!content.empty()) {
    // The views point into the caller's bytes and are good only as long as those are. Content that
    // finishes with `end` gives no empty line after it: "a\nb\n" is two lines, and so is "a\nb".
    const std::size_t at = content.find(end);
    lines.push_back(content.substr(0, at));
    if (at == std::string_view::npos) break;
    content.remove_prefix(at + end.size());
  }
  return lines;
}

std::optional<std::int32_t> WholeNumber(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the text: "12x", "+5", " 5" and an empty text are refused, and so is
  // 2147483648, which is out of range. A minus sign is accepted.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The value of a "key<TAB>value" line, if the line has that key.
std::optional<std::string_view> Keyed(std::string_view line, std::string_view key) {
  // The size is compared before the byte after the key is looked at, since a line that is just the
  // key has none. An empty value is still a value: "board" and a tab give "".
  if (!line.starts_with(key) || line.size() == key.size() || line[key.size()] != '\t') {
    return std::nullopt;
  }
  return line.substr(key.size() + 1);
}

}  // namespace

Snapshot SnapshotOf(std::optional<ColumnFiles>& columns, std::string board,
                    std::chrono::year_month_day date) {
  Snapshot snapshot{.board = std::move(board), .date = date, .users = {}};
  if (!columns) return snapshot;
  // A column line as the pass writes it: a name quoted, a count bare, each ending with CR LF; a
  // listed name holds no control byte, so no CR LF inside one.
  const std::vector<std::string_view> names = Lines(columns->names.Content(), "\r\n");
  std::array<std::vector<std::string_view>, kCategories.size()> counts;
  for (const Category category : kCategories) {
    counts[IndexOf(category)] = Lines(columns->count(category).Content(), "\r\n");
  }
  for (std::size_t k = 0; k < names.size(); ++k) {
    // The position in the name column is the record number, so the first line is record 1. The
    // name loses its first and last byte, the quotes: a line of five bytes, "Ann" with its quotes,
    // leaves three. This relies on each name line having both.
    SnapshotUser user{.record = static_cast<std::int32_t>(k + 1),
                      .name = std::string(names[k].substr(1, names[k].size() - 2)),
                      .counts = {}};
    for (const Category category : kCategories) {
      const std::vector<std::string_view>& lines = counts[IndexOf(category)];
      // The names decide how many users there are; a count column that is shorter, or a line that
      // is no number, counts as 0.
      user.counts[IndexOf(category)] = k < lines.size() ? WholeNumber(lines[k]).value_or(0) : 0;
    }
    snapshot.users.push_back(std::move(user));
  }
  return snapshot;
}

std::string SnapshotBytes(const Snapshot& snapshot) {
  std::string bytes(kFirstLine);
  bytes.append("\nboard\t").append(snapshot.board);
  bytes.append("\ndate\t").append(DateText(snapshot.date));
  bytes.append("\n").append(kColumnsLine).append("\n");
  for (const SnapshotUser& user : snapshot.users) {
    bytes.append(std::to_string(user.record));
    // Written in index order, the order in which ParseSnapshot fills them again. One call by Ann
    // as record 1 gives the fields 1, 1, 0, 0, 0 and Ann.
    for (const std::int32_t count : user.counts) bytes.append("\t").append(std::to_string(count));
    bytes.append("\t").append(user.name).append("\n");
  }
  return bytes;
}

ParsedSnapshot ParseSnapshot(std::string_view bytes) {
  const auto fault = [](std::size_t line, std::string_view what) {
    return ParsedSnapshot{std::nullopt, "line " + std::to_string(line) + ": " + std::string(what)};
  };
  // The emptiness test has to come first, because back() needs a byte. A file cut off in the
  // middle of its last line is refused here.
  if (bytes.empty() || bytes.back() != '\n') return fault(1, "it does not end with a line end");
  bytes.remove_suffix(1);
  const std::vector<std::string_view> lines = Lines(bytes, "\n");
  // The count of lines guards the uses of lines[1] to lines[3] below. Exactly four lines are a
  // valid snapshot without users.
  if (lines.size() < 4 || lines[0] != kFirstLine) return fault(1, "it is no snapshot of kesdol 1");
  const std::optional<std::string_view> board = Keyed(lines[1], "board");
  if (!board) return fault(2, "the board's line is missing");
  const std::optional<std::string_view> date_text = Keyed(lines[2], "date");
  const auto date = date_text ? DateOfText(*date_text) : std::nullopt;
  if (!date) return fault(3, "the date's line is missing or holds no date");
  if (lines[3] != kColumnsLine) return fault(4, "the columns' line is missing");
  Snapshot snapshot{.board = std::string(*board), .date = *date, .users = {}};
  for (std::size_t k = 4; k < lines.size(); ++k) {
    std::string_view line = lines[k];
    SnapshotUser user;
    // The targets of the five numeric columns from left to right; they point into this turn's
    // `user`, which is moved away only after they are filled.
    std::array<std::int32_t*, 5> numbers = {&user.record, &user.counts[0], &user.counts[1],
                                            &user.counts[2], &user.counts[3]};
    for (std::int32_t* number : numbers) {
      const std::size_t tab = line.find('\t');
      const auto value = WholeNumber(line.substr(0, tab));
      // Each number needs a tab after it, the fourth count too, so a line that stops before the
      // name's column is refused. The test also keeps npos from reaching the remove_prefix below.
      if (tab == std::string_view::npos || !value) {
        return fault(k + 1, "a user's line does not hold a record number and four counts");
      }
      *number = *value;
      line.remove_prefix(tab + 1);
    }
    const std::int32_t previous = snapshot.users.empty() ? 0 : snapshot.users.back().record;
    if (user.record <= previous) return fault(k + 1, "the record numbers do not rise");
    // All that is left after the fifth tab is the name, so it may be empty.
    user.name = std::string(line);
    snapshot.users.push_back(std::move(user));
  }
  return {std::move(snapshot), {}};
}

}  // namespace kesdol
