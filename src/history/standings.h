#ifndef KESDOL_HISTORY_STANDINGS_H_
#define KESDOL_HISTORY_STANDINGS_H_

// The tables that snapshots rank: a category over the users' whole time, as the bulletins rank
// it, or over a period between two snapshots; each user known by record number and name, so
// that a table of one day can tell where a user stood in a table of another.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "board/category.h"
#include "configuration/configuration.h"
#include "history/snapshot.h"

namespace kesdol {

// A user's line in a table: who, and the value the table ranks by.
struct Standing {
  std::int32_t record = 0;
  std::string_view name;  // the listed name, into the snapshot
  std::int32_t value = 0;
};

// The users of `snapshot` that take part in the lists (TakesPart, as the read-back slots them),
// in record order: the same for every category and period, and so found once a snapshot.
using Participants = std::vector<const SnapshotUser*>;
Participants TakingPart(const Snapshot& snapshot, const Configuration& configuration);

// The participants with their count of `category` as a list line holds it (cut to its value
// slot), so that ranked they stand as in the bulletins.
std::vector<Standing> LifetimeStandings(const Participants& users, Category category);

// The participants with their count of `category` since `then`: the count now less the count
// then of the same user (the same record number and name). A user `then` does not hold, whose
// name changed (a record given to another) or whose count fell (a reset) counts from zero, as a
// new user; no value is below zero. Without `then`, every count counts from zero.
std::vector<Standing> PeriodStandings(const Participants& users, const Snapshot* then,
                                      Category category);

// The standings highest value first, equal values in the order the ranking leaves them.
std::vector<Standing> Ranked(const std::vector<Standing>& standings);

// The place, from 1, of the user of `record` and `name` in `ranked`; none when not in it.
std::optional<int> PlaceOf(const std::vector<Standing>& ranked, std::int32_t record,
                           std::string_view name);

}  // namespace kesdol

#endif  // KESDOL_HISTORY_STANDINGS_H_
