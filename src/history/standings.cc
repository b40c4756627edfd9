/*
 * Turns snapshots into ranked tables. TakingPart picks the users once, LifetimeStandings or
 * PeriodStandings gives each a value, Ranked orders them, and PlaceOf looks a user up in the
 * result. Nothing here copies a user or a name: participants point into the snapshot's users and
 * standings view their names, so that snapshot must outlive them all unchanged.
 */
#include "history/standings.h"

#include <algorithm>
#include <string>

#include "extract/slot_table.h"
#include "rank/list_files.h"
#include "rank/selection_sort.h"
#include "text/number_text.h"

namespace kesdol {

namespace {

// The slots of a snapshot's user that the read-back fills from the column files and that tell
// whether the user takes part: the name and the calls count.
SlotEntry TakingPartSlots(const SnapshotUser& user) {
  SlotEntry entry;
  entry.name_slot.Assign(user.name);
  entry.value_slot(Category::kCalls).Assign(BareNumberText(user.counts[IndexOf(Category::kCalls)]));
  return entry;
}

}  // namespace

Participants TakingPart(const Snapshot& snapshot, const Configuration& configuration) {
  const Participation participation(configuration);
  Participants users;
  for (const SnapshotUser& user : snapshot.users) {
    if (participation.TakesPart(TakingPartSlots(user))) users.push_back(&user);
  }
  return users;
}

std::vector<Standing> LifetimeStandings(const Participants& users, Category category) {
  std::vector<Standing> standings;
  standings.reserve(users.size());
  for (const SnapshotUser* user : users) {
    const std::int32_t count = user->counts[IndexOf(category)];
    standings.push_back(
        {user->record, user->name, CountInSlot(count, BareNumberText(count).size()).value});
  }
  return standings;
}

std::vector<Standing> PeriodStandings(const Participants& users, const Snapshot* then,
                                      Category category) {
  const std::size_t index = IndexOf(category);
  std::vector<Standing> standings;
  standings.reserve(users.size());
  for (const SnapshotUser* user : users) {
    const std::int32_t count = user->counts[index];
    std::int64_t since = count;
    if (then) {
      // The binary search needs the users of `then` in rising record order.
      const auto found = std::lower_bound(
          then->users.begin(), then->users.end(), user->record,
          [](const SnapshotUser& other, std::int32_t record) { return other.record < record; });
      // For a missing record the search stops at the next higher one or at the end, so the end is
      // ruled out first and the number compared. Calls of 10 then and 15 now give 5; 50 then and 3
      // now fail the last test and leave 3.
      if (found != then->users.end() && found->record == user->record &&
          found->name == user->name && found->counts[index] <= count) {
        since = static_cast<std::int64_t>(count) - found->counts[index];
      }
    }
    // A new user with a count of -6 gets 0 here, while the lifetime table does not raise values to
    // zero.
    standings.push_back(
        {user->record, user->name, static_cast<std::int32_t>(std::max<std::int64_t>(since, 0))});
  }
  return standings;
}

std::vector<Standing> Ranked(const std::vector<Standing>& standings) {
  std::vector<std::int32_t> values;
  values.reserve(standings.size());
  for (const Standing& standing : standings) values.push_back(standing.value);
  std::vector<Standing> ranked;
  ranked.reserve(standings.size());
  // The order holds indexes into `values`, which match those of `standings` because both were
  // filled in step.
  for (const std::uint32_t index : SelectionOrder(values)) ranked.push_back(standings[index]);
  return ranked;
}

std::optional<int> PlaceOf(const std::vector<Standing>& ranked, std::int32_t record,
                           std::string_view name) {
  for (std::size_t place = 0; place < ranked.size(); ++place) {
    // A record number alone is not enough, as the record may have passed to another user.
    if (ranked[place].record == record && ranked[place].name == name) {
      return static_cast<int>(place + 1);
    }
  }
  return std::nullopt;
}

}  // namespace kesdol
