#include "extract/column_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "extract/column_files.h"
#include "text/number_text.h"
#include "text/run_error.h"

namespace kesdol {

namespace {

// The column files in the order of a record's lines: the name, then the counts by Category.
std::array<const char*, 1 + kCategories.size()> ColumnPaths() {
  std::array<const char*, 1 + kCategories.size()> paths{kNameColumnFile};
  for (const Category category : kCategories) paths[1 + IndexOf(category)] = ColumnFile(category);
  return paths;
}

// The record, counted from 1, whose line holds byte `offset` of a column file.
std::size_t RecordAt(const std::vector<std::size_t>& line_ends, std::size_t offset) {
  const auto line = std::upper_bound(line_ends.begin(), line_ends.end(), offset);
  return static_cast<std::size_t>(line - line_ends.begin()) + 1;
}

}  // namespace

void RemoveColumnFiles() {
  for (const char* path : ColumnPaths()) {
    if (::unlink(path) != 0 && errno != ENOENT) ThrowSystemError("cannot remove", path);
  }
}

ColumnWriter::ColumnWriter() {
  const auto paths = ColumnPaths();
  for (std::size_t c = 0; c < columns_.size(); ++c) columns_[c].path = paths[c];
}

ColumnWriter::~ColumnWriter() {
  if (!written_) Write();
}

void ColumnWriter::AddRecord(std::string_view display_name,
                             const std::array<std::int32_t, kCategories.size()>& counts) {
  // The lines WriteDataLine writes: a text between double quotes, nothing inside escaped, and a
  // number bare.
  Column& names = columns_[0];
  names.bytes.append("\"").append(display_name).append("\"\r\n");
  names.line_ends.push_back(names.bytes.size());
  for (const Category category : kCategories) {
    Column& column = columns_[1 + IndexOf(category)];
    column.bytes.append(BareNumberText(counts[IndexOf(category)])).append("\r\n");
    column.line_ends.push_back(column.bytes.size());
  }
}

void ColumnWriter::WriteFiles() {
  written_ = true;
  if (const std::optional<Failure> failure = Write()) {
    errno = failure->error;
    ThrowSystemError(failure->what, columns_[failure->column].path);
  }
}

std::optional<ColumnWriter::Failure> ColumnWriter::Write() noexcept {
  std::optional<Failure> failure;
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    const Column& column = columns_[c];
    // Once an append has failed at record r, the files after it in the order received the lines
    // before r only; a file that no append reached is not created.
    const std::size_t lines = failure ? failure->record - 1 : column.line_ends.size();
    if (lines == 0) continue;
    const int descriptor = ::open(column.path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) {
      // Record 1's append would have failed to create it, before any other failure.
      failure = Failure{1, c, errno, "cannot create"};
      continue;
    }
    const std::size_t length = column.line_ends[lines - 1];
    std::size_t landed = 0;
    std::size_t failed_record = 0;
    int error = 0;
    while (landed < length) {
      const ssize_t written = ::write(descriptor, column.bytes.data() + landed, length - landed);
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) {
        error = errno;
        // The failing append was writing the line that holds the first byte that did not land.
        failed_record = RecordAt(column.line_ends, landed);
        break;
      }
      landed += static_cast<std::size_t>(written);
    }
    if (::close(descriptor) != 0 && error == 0) {
      error = errno;
      failed_record = lines;
    }
    if (error != 0 && (!failure || failed_record < failure->record)) {
      failure = Failure{failed_record, c, error, "cannot write"};
    }
  }
  if (failure) {
    // The files before the failing one were written further than the appends would have gone:
    // they keep the lines up to and including the failing record's.
    for (std::size_t c = 0; c < failure->column; ++c) {
      const Column& column = columns_[c];
      const off_t kept = static_cast<off_t>(column.line_ends[failure->record - 1]);
      // Should this fail as well, the write failure is still the one to report.
      [[maybe_unused]] const int ignored = ::truncate(column.path, kept);
    }
  }
  return failure;
}

}  // namespace kesdol
