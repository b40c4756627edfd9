#ifndef KESDOL_EXTRACT_EXTRACTION_PASS_H_
#define KESDOL_EXTRACT_EXTRACTION_PASS_H_

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "board/category.h"
#include "configuration/configuration.h"
#include "extract/slot_table.h"
#include "extract/user_file.h"
#include "text/text_file.h"

namespace kesdol {

// Told the percentage of the records done after the first record and after each record that
// changes it: 100 at the last.
using ExtractionProgress = std::function<void(std::int32_t percent)>;

// The five column files of a pass, written whole and handed on, open, to be read back.
struct ColumnFiles {
  InputFile names;
  std::array<InputFile, kCategories.size()> counts;  // by Category

  InputFile& count(Category category) { return counts[IndexOf(category)]; }
};

// Visits the whole records of the user file in order and writes each user's line into each of
// the five column files, which start fresh: the display name (by the configuration's name
// source), taken straight from the record, and the four counts; reports its progress. Fills each
// user's slots as the read-back of those lines fills them, and the counts' values, so that files
// that read back as written need no reading of their lines (the table is then from_the_pass).
// Closes the user file at its end. A name field without a NUL is a RunError. Without a whole
// record no column file is made, and nothing is given.
std::optional<ColumnFiles> ExtractionPass(const Configuration& configuration, UserFile& user_file,
                                          SlotTable& slots, const ExtractionProgress& progress);

// Reads the records of the user file as the pass reads them, raising the RunErrors it would,
// but writes nothing; closes the user file at its end.
void CheckUserRecords(const Configuration& configuration, UserFile& user_file);

}  // namespace kesdol

#endif  // KESDOL_EXTRACT_EXTRACTION_PASS_H_
