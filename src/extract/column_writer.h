#ifndef KESDOL_EXTRACT_COLUMN_WRITER_H_
#define KESDOL_EXTRACT_COLUMN_WRITER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extract/category.h"

namespace kesdol {

// Removes the column files an earlier run left behind, so that a run never reads the lines of a
// failed one; a file that is not there is fine, one that cannot be removed is a RunError.
void RemoveColumnFiles();

// Collects the lines of the five column files through the extraction pass and writes them at its
// end, one write per file. The files come out byte for byte as if each record's lines had been
// appended one at a time, file by file in the order name, calls, uploads, downloads, messages,
// also when a write fails (a full disk): the failure is then the first of those appends that
// would have failed, the files before it in that order keep the lines of its record and those
// after it only the lines of the records before.
class ColumnWriter {
 public:
  ColumnWriter();
  ColumnWriter(const ColumnWriter&) = delete;
  ColumnWriter& operator=(const ColumnWriter&) = delete;
  // Writes the lines not yet written, when the pass ends early through a RunError. A write that
  // fails then goes unreported: the run already ends with the failure that came first.
  ~ColumnWriter();

  // Adds the next record's lines: its display name between double quotes, and its counts by
  // Category as their BareNumberText; each line ends with CR LF.
  void AddRecord(std::string_view display_name,
                 const std::array<std::int32_t, kCategories.size()>& counts);

  // Writes every line added into the column files, which RemoveColumnFiles has removed; without
  // a record no file is created. A file that cannot be created or written is a RunError.
  void WriteFiles();

 private:
  struct Column {
    const char* path;
    std::string bytes;
    std::vector<std::size_t> line_ends;  // line_ends[k] is the end of record k + 1's line
  };
  struct Failure {
    std::size_t record;  // whose line could not be written, counted from 1
    std::size_t column;
    int error;
    const char* what;
  };

  // Writes the files and returns the failure that the one-by-one appends would have met first.
  std::optional<Failure> Write() noexcept;

  std::array<Column, 1 + kCategories.size()> columns_;
  bool written_ = false;
};

}  // namespace kesdol

#endif  // KESDOL_EXTRACT_COLUMN_WRITER_H_
