#ifndef KESDOL_OUTPUTS_JSON_DOCUMENT_H_
#define KESDOL_OUTPUTS_JSON_DOCUMENT_H_

#include <string>

#include "outputs/shown_tables.h"

namespace kesdol {

// The top tables as one JSON document for web pages and scripts, in UTF-8, ending with a line
// feed, laid out as docs/kesdol-top-tables.schema.json describes it:
//
//   {"board": "...", "date": "YYYY-MM-DD", "rows": 12,
//    "categories": {"calls": {"title": "TOTAL CALLS",
//                             "entries": [{"place": 1, "name": "...", "value": 412}, ...]},
//                   "uploads": {...}, "downloads": {...}, "messages": {...}}}
//
// Each category holds its first `rows` entries (1 to 99), fewer when fewer users are ranked, in
// the order of `tables`, which is the bulletins' order for equal counts; a place is the entry's
// position from 1. The board's name and the users' names are converted from code page 437, not
// masked: a control character stays one, escaped as JSON escapes it. Each value is the entry's
// count, a number. The document is indented by two blanks a level for a sysop to read; at four
// tables of at most 99 entries it stays small.
std::string JsonDocument(const ShownTables& tables, int rows);

}  // namespace kesdol

#endif  // KESDOL_OUTPUTS_JSON_DOCUMENT_H_
