#ifndef KESDOL_EXTRACT_EXTRACTION_PASS_H_
#define KESDOL_EXTRACT_EXTRACTION_PASS_H_

#include <cstdint>
#include <functional>

#include "configuration/configuration.h"
#include "extract/user_file.h"
#include "extract/user_tables.h"

namespace kesdol {

// Told after each record the percentage of the records done: 100 at the last.
using ExtractionProgress = std::function<void(std::int32_t percent)>;

// Visits records 1 to floor(tables.record_count) of the user file in order: fills each user's
// display name (by the configuration's name source) and counts in the tables, writes the user's
// line into each of the five column files, which start fresh, and reports its progress. Closes
// the user file at its end. A name field without a NUL is a RunError.
void ExtractionPass(const Configuration& configuration, UserFile& user_file, UserTables& tables,
                    const ExtractionProgress& progress);

// Reads records 1 to `records` of the user file as the pass reads them, raising the RunErrors it
// would, but writes nothing; closes the user file at its end.
void CheckUserRecords(const Configuration& configuration, UserFile& user_file, int records);

}  // namespace kesdol

#endif  // KESDOL_EXTRACT_EXTRACTION_PASS_H_
