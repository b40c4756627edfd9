#include "history/standings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "testing/board_random.h"

namespace kesdol {
namespace {

using namespace std::chrono;
using ::testing::ElementsAre;

Configuration Excluding(std::string excluded) {
  Configuration configuration;
  configuration.excluded_names = {std::move(excluded), "", "", ""};
  // Moved in, not copied from the literal: g++ 12 at -O3 takes that copy for an overlapping one
  // (a false -Wrestrict), as it does an insertion before a number below.
  configuration.include_all = std::string(1, 'N');
  return configuration;
}

// Who stands in a ranked table, by name, with their values.
std::vector<std::string> Table(const std::vector<Standing>& ranked) {
  std::vector<std::string> table;
  for (const Standing& standing : ranked) {
    table.push_back(std::string(standing.name) + "=" + std::to_string(standing.value));
  }
  return table;
}

SnapshotUser User(std::int32_t record, std::string name, std::int32_t calls) {
  return {record, std::move(name), {calls, 0, 0, 0}};
}

// The cases of a history worked out by hand: who counts on, who counts from zero.
TEST(StandingsTest, APeriodCountsWhatEachUserDidSinceTheSnapshot) {
  const Snapshot then{.board = "/bbs",
                      .date = 2026y / December / 25,
                      .users = {User(1, "Ann", 10), User(2, "Bo", 50), User(3, "Cy", 7),
                                User(5, "Guest", 1), User(6, "Dee", 4), User(7, "Eve", -3)}};
  const Snapshot now{.board = "/bbs",
                     .date = 2027y / January / 1,
                     .users = {
                         User(1, "Ann", 15),    // counts on: 5
                         User(2, "Bo", 3),      // reset: from zero, 3
                         User(3, "Cyd", 9),     // the record given to another: 9
                         User(4, "Fay", 4),     // new: 4
                         User(5, "Guest", 90),  // excluded by name
                         User(6, "Dee", 4),     // nothing since: 0
                         User(7, "Eve", -1),    // a negative count that rose: 2
                         User(8, "Gil", -6),    // new and below zero: 0
                     }};
  const Configuration configuration = Excluding("Guest");
  EXPECT_THAT(
      Table(Ranked(PeriodStandings(TakingPart(now, configuration), &then, Category::kCalls))),
      ElementsAre("Cyd=9", "Ann=5", "Fay=4", "Bo=3", "Eve=2", "Dee=0", "Gil=0"));
  // Without a snapshot to count from, the counts count from zero.
  EXPECT_THAT(
      Table(Ranked(PeriodStandings(TakingPart(now, configuration), nullptr, Category::kCalls))),
      ElementsAre("Ann=15", "Cyd=9", "Fay=4", "Dee=4", "Bo=3", "Eve=0", "Gil=0"));
  // Ties stand as the bulletins leave them: 5, 5, 7 for A, B, C ranks C, B, A.
  const Snapshot ties{.board = "/bbs",
                      .date = 2027y / January / 1,
                      .users = {User(1, "A", 5), User(2, "B", 5), User(3, "C", 7)}};
  EXPECT_THAT(
      Table(Ranked(PeriodStandings(TakingPart(ties, Configuration{}), nullptr, Category::kCalls))),
      ElementsAre("C=7", "B=5", "A=5"));
  // The lifetime table ranks by the count as a list line's slot holds it: 123456 as 12345.
  const Snapshot wide{.board = "/bbs",
                      .date = 2027y / January / 1,
                      .users = {User(1, "A", 123456), User(2, "B", 20000)}};
  EXPECT_THAT(Table(Ranked(LifetimeStandings(TakingPart(wide, Configuration{}), Category::kCalls))),
              ElementsAre("B=20000", "A=12345"));
  const std::vector<Standing> ranked =
      Ranked(PeriodStandings(TakingPart(now, configuration), &then, Category::kCalls));
  EXPECT_EQ(PlaceOf(ranked, 4, "Fay"), 3);
  EXPECT_EQ(PlaceOf(ranked, 3, "Cy"), std::nullopt);
  EXPECT_EQ(PlaceOf(ranked, 5, "Guest"), std::nullopt);
}

// Generated histories against an independent computation: the values by a map of the users
// then, the order by the selection of the first maximum, exchanged into place.
TEST(StandingsTest, GeneratedHistoriesRankAsASelectionOfTheirPeriodValues) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    testing::BoardRandom random(seed);
    Snapshot then{.board = "/bbs", .date = 2026y / December / 1, .users = {}};
    Snapshot now{.board = "/bbs", .date = 2027y / January / 1, .users = {}};
    const std::int32_t users = 1 + static_cast<std::int32_t>(random.Below(60));
    for (std::int32_t record = 1; record <= users; ++record) {
      const std::string name =
          std::string("U").append(std::to_string(random.Below(4) == 0 ? 0 : record));
      const auto count = static_cast<std::int32_t>(random.Below(20));
      if (!random.OneIn(5)) {
        then.users.push_back({record, random.OneIn(8) ? name + "x" : name, {count, 0, 0, 0}});
      }
      now.users.push_back(
          {record,
           name,
           {count + static_cast<std::int32_t>(random.Below(9)) - (random.OneIn(6) ? 15 : 0), 0, 0,
            0}});
    }
    const Configuration configuration = Excluding("U0");
    std::map<std::int32_t, const SnapshotUser*> before;
    for (const SnapshotUser& user : then.users) before[user.record] = &user;
    std::vector<std::pair<std::int32_t, std::int32_t>> expected;  // record, value
    for (const SnapshotUser& user : now.users) {
      if (user.name == "U0") continue;
      const SnapshotUser* old = before.contains(user.record) ? before[user.record] : nullptr;
      std::int32_t value = user.counts[0];
      if (old && old->name == user.name && old->counts[0] <= value) value -= old->counts[0];
      expected.emplace_back(user.record, std::max(value, 0));
    }
    for (std::size_t j = 0; j < expected.size(); ++j) {
      std::size_t candidate = j;
      for (std::size_t k = j + 1; k < expected.size(); ++k) {
        if (expected[k].second > expected[candidate].second) candidate = k;
      }
      std::swap(expected[j], expected[candidate]);
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> ranked;
    for (const Standing& standing :
         Ranked(PeriodStandings(TakingPart(now, configuration), &then, Category::kCalls))) {
      ranked.emplace_back(standing.record, standing.value);
    }
    EXPECT_EQ(ranked, expected) << "seed " << seed;
  }
}

}  // namespace
}  // namespace kesdol
