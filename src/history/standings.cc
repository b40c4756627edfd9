#include "history/standings.h"

#include <algorithm>
#include <string>

#include "rank/list_files.h"
#include "rank/read_back.h"
#include "rank/selection_sort.h"
#include "text/parse_number.h"
#include "text/round_to_integer.h"

namespace kesdol {

namespace {

// The slots of a snapshot's user as the read-back fills them from the column files.
SlotEntry SlotsOf(const SnapshotUser& user) {
  SlotEntry entry;
  entry.name_slot.Assign(user.name);
  for (const Category category : kCategories) {
    entry.value_slot(category).Assign(std::to_string(user.counts[IndexOf(category)]));
  }
  return entry;
}

// The users of `snapshot` that take part, each with its slots.
template <typename Value>
std::vector<Standing> StandingsOf(const Snapshot& snapshot, const Configuration& configuration,
                                  const Value& value) {
  std::vector<Standing> standings;
  for (const SnapshotUser& user : snapshot.users) {
    const SlotEntry slots = SlotsOf(user);
    if (TakesPart(slots, configuration))
      standings.push_back({user.record, user.name, value(user, slots)});
  }
  return standings;
}

}  // namespace

std::vector<Standing> LifetimeStandings(const Snapshot& now, const Configuration& configuration,
                                        Category category) {
  return StandingsOf(now, configuration, [category](const SnapshotUser&, const SlotEntry& slots) {
    return RoundToInteger(ParseNumber(slots.value_slot(category).View()), IntegerWidth::k32);
  });
}

std::vector<Standing> PeriodStandings(const Snapshot& now, const Snapshot* then,
                                      const Configuration& configuration, Category category) {
  const std::size_t index = IndexOf(category);
  return StandingsOf(now, configuration, [&](const SnapshotUser& user, const SlotEntry&) {
    const std::int32_t count = user.counts[index];
    std::int64_t since = count;
    if (then) {
      const auto found = std::lower_bound(
          then->users.begin(), then->users.end(), user.record,
          [](const SnapshotUser& other, std::int32_t record) { return other.record < record; });
      if (found != then->users.end() && found->record == user.record && found->name == user.name &&
          found->counts[index] <= count) {
        since = static_cast<std::int64_t>(count) - found->counts[index];
      }
    }
    return static_cast<std::int32_t>(std::max<std::int64_t>(since, 0));
  });
}

std::vector<Standing> Ranked(const std::vector<Standing>& standings) {
  std::vector<std::int32_t> values;
  values.reserve(standings.size());
  for (const Standing& standing : standings) values.push_back(standing.value);
  std::vector<Standing> ranked;
  ranked.reserve(standings.size());
  for (const std::uint32_t index : SelectionOrder(values)) ranked.push_back(standings[index]);
  return ranked;
}

std::optional<int> PlaceOf(const std::vector<Standing>& ranked, std::int32_t record,
                           std::string_view name) {
  for (std::size_t place = 0; place < ranked.size(); ++place) {
    if (ranked[place].record == record && ranked[place].name == name) {
      return static_cast<int>(place + 1);
    }
  }
  return std::nullopt;
}

}  // namespace kesdol
