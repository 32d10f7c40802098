#pragma once

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/DateTime.h"

namespace vorlane {

struct CompanionInfo;
struct DispatchInfo;
struct MercenaryInfo;
struct PetInfo;

namespace Tables {
struct DispatchDungeon;
}

/// The rules of expeditions, for both kinds of companion. An area is a pair of a kind (its `dispatchType`) and a grade
/// (its `dungeonType`), with one row a level. Companions are named by their `Tables::Party` keys.
namespace DispatchRules {

using Record = std::shared_ptr<DispatchInfo>;
using Records = std::vector<Record>;
using Row = Tables::DispatchDungeon;
/// Item keys and amounts.
using Rewards = std::vector<std::pair<int, int>>;

inline constexpr int kMercenaries = 1;
inline constexpr int kPets = 2;
inline constexpr int kPartySize = 3;
inline constexpr int kGrades = 8;

// ---- Areas ----

/// Null when the record or its row is missing.
const Row* RowOf(const Record& record);
/// The members of the record's own kind.
std::vector<int> MembersOf(const DispatchInfo& record);
/// Whether a party is out, or back and not yet claimed.
bool IsRunning(const DispatchInfo& record);
/// By the account's clock; zero for a record without a row.
TimeSpan Remaining(const DispatchInfo& record);
bool IsFinished(const DispatchInfo& record);
/// How far the area is towards its next level, in whole percent.
int ProgressPercent(const DispatchInfo& record);

// ---- Rewards ----

/// What a party multiplies the rewards by: for its size, and for each member.
float RewardFactor(std::span<const int> members);
/// What that party brings home, before any growth boost. Previews and the grant all come here.
Rewards RewardsOf(const Row& row, std::span<const int> members);

// ---- Companions ----

/// The account's record, owned or not; null for an unknown key.
const CompanionInfo* CompanionOf(int kind, int key);
/// In the order of the account's list.
std::vector<int> AllCompanions(int kind);
/// Whether the companion is a member of any of the records.
bool IsAway(const Records& records, int key);
/// The companions of the area's kind and grade who are owned, and neither fight nor are away; of any level.
std::vector<int> IdleCompanions(const Row& row, const Records& records);
bool MeetsLevel(const Row& row, int key);
/// The account's records of a party of that kind, in the list that an expedition of the kind keeps them in.
void PartyRecords(int kind, std::span<const int> keys, std::vector<std::shared_ptr<MercenaryInfo>>& mercenaries,
                  std::vector<std::shared_ptr<PetInfo>>& pets);

// ---- Texts ----

/// Hours, minutes and seconds; the hours go past 23, and a time that is over reads zero.
std::string ClockText(TimeSpan time);
/// Tells that the companion's level is too low for the area.
std::string LevelLockText(const Row& row, int key);
/// Tells which grade the area takes.
std::string GradeText(int grade);
/// The sprite of the area's landscape.
std::string Landscape(int kind, int grade);

}  // namespace DispatchRules
}  // namespace vorlane
