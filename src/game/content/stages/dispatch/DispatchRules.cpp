/*
 * Answers questions about expeditions from three sources: the records passed in, the static tables
 * and the account. It keeps no state of its own, so a result holds only for the moment of the
 * call. Whether a party is out follows from the record's member list, and whether it is back
 * follows from that list together with the server clock. The popup, its map cells and its cards
 * share these functions, so what they show and what they allow agree.
 */
#include "game/content/stages/dispatch/DispatchRules.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Numbers.h"
#include "game/content/stages/SleepClock.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"

namespace vorlane::DispatchRules {
namespace {

constexpr int kLandscapes = 6;

template <class Companion>
std::vector<int> KeysOf(const RecordList<Companion>& companions) {
    // Null entries are skipped and the list's order is kept.
    std::vector<int> keys;
    for (const std::shared_ptr<Companion>& companion : companions) {
        if (companion) keys.push_back(companion->Key());
    }
    return keys;
}

}  // namespace

const Row* RowOf(const Record& record) {
    return record ? Row::Get(record->dispatchKey) : nullptr;
}

std::vector<int> MembersOf(const DispatchInfo& record) {
    // A record of neither kind yields no members, and so never counts as running.
    if (record.dispatchType == kMercenaries) return KeysOf(record.mercenaryList);
    return record.dispatchType == kPets ? KeysOf(record.petList) : std::vector<int>();
}

bool IsRunning(const DispatchInfo& record) {
    return !MembersOf(record).empty();
}

TimeSpan Remaining(const DispatchInfo& record) {
    const Row* row = Row::Get(record.dispatchKey);
    if (!row) return {};
    // Start plus duration minus now, so it turns negative once the time is over: with a ClearTime
    // of 3600, a party sent at 10:00 has minus five minutes left at 11:05.
    return record.time + TimeSpan::FromSeconds(row->ClearTime) - AccountManager::Instance()->ServerTime();
}

bool IsFinished(const DispatchInfo& record) {
    // The row is checked separately because Remaining gives zero without one, which would pass for
    // a finished expedition.
    return IsRunning(record) && Row::Get(record.dispatchKey) && Remaining(record) <= TimeSpan::Zero();
}

int ProgressPercent(const DispatchInfo& record) {
    constexpr int kWhole = 100;
    const Row* current = Row::Get(record.dispatchKey);
    if (!current || current->UseExp < 1) return kWhole;

    // The count runs over all levels of the area, so the loop takes off the cost of each level
    // already passed. With costs of 10 and 20 and a count of 15, the first level leaves 5, which
    // is below 20, and 5 of 20 gives 25 percent. This needs an area's rows to come in level order.
    int claims = record.count;
    for (const Row& level : Row::data()) {
        if (level.dungeonType != record.dungeonType || level.dispatchType != record.dispatchType) continue;
        if (level.UseExp != 0 && level.UseExp > claims) {
            return RoundToInt(static_cast<float>(claims) / static_cast<float>(current->UseExp) * kWhole);
        }
        claims -= level.UseExp;
    }
    return kWhole;
}

float RewardFactor(std::span<const int> members) {
    float buffs = 0;
    for (const int key : members) {
        if (const Tables::Party* row = Tables::Party::Get(key)) buffs += row->DispatchBuff;
    }
    // The bonuses add up and do not multiply: two members with 0.1 each and a size bonus of 0.05
    // give 1.25.
    return buffs + 1 + Tables::Define::Float(Format("DispatchDungeon_Party_{0}", members.size()), 0);
}

Rewards RewardsOf(const Row& row, std::span<const int> members) {
    const float factor = RewardFactor(members);
    Rewards rewards;
    for (std::size_t i = 0; i < row.rewardItemKey.size(); ++i) {
        // The fraction is dropped for each item: a factor of 1.25 turns 10 into 12.
        rewards.emplace_back(row.rewardItemKey[i],
                             TruncToInt(factor * static_cast<float>(ValueAt(row.rewardItemQty, i))));
    }
    return rewards;
}

const CompanionInfo* CompanionOf(int kind, int key) {
    const AccountManager& account = *AccountManager::Instance();
    if (kind == kPets) return FindRecord(account.PetList, &PetInfo::PetKey, key).get();
    // Every kind other than kPets is looked up among the mercenaries.
    return FindRecord(account.MercenaryList, &MercenaryInfo::MercenaryKey, key).get();
}

std::vector<int> AllCompanions(int kind) {
    const AccountManager& account = *AccountManager::Instance();
    return kind == kPets ? KeysOf(account.PetList) : KeysOf(account.MercenaryList);
}

bool IsAway(const Records& records, int key) {
    // Each record is dereferenced, so the list must not hold a null.
    return std::ranges::any_of(records,
                               [key](const Record& record) { return std::ranges::count(MembersOf(*record), key) > 0; });
}

std::vector<int> IdleCompanions(const Row& row, const Records& records) {
    std::vector<int> keys = AllCompanions(row.dispatchType);
    // The area's grade first: it leaves most companions out without a search of the account's list.
    std::erase_if(keys, [&](int key) {
        const Tables::Party* party = Tables::Party::Get(key);
        if (!party || party->Grade != row.dungeonType) return true;
        // The key was read from this same account list, which is why the lookup is used without a
        // null check.
        const CompanionInfo& info = *CompanionOf(row.dispatchType, key);
        return !info.isGet || info.isJoined || info.isDispatch || IsAway(records, key);
    });
    return keys;
}

bool MeetsLevel(const Row& row, int key) {
    const CompanionInfo* info = CompanionOf(row.dispatchType, key);
    return info && info->Level >= row.restrictionLevel;
}

void PartyRecords(int kind, std::span<const int> keys, RecordList<MercenaryInfo>& mercenaries,
                  RecordList<PetInfo>& pets) {
    // Appends to one of the two lists and leaves the other as the caller passed it.
    const AccountManager& account = *AccountManager::Instance();
    for (const int key : keys) {
        if (kind == kPets) {
            pets.push_back(account.GetPetInfo(key));
        } else {
            mercenaries.push_back(account.GetMerInfo(key));
        }
    }
}

std::string ClockText(TimeSpan time) {
    return SleepClock::Elapsed(std::max(time, TimeSpan::Zero()));
}

std::string LevelLockText(const Row& row, int key) {
    const CompanionInfo* info = CompanionOf(row.dispatchType, key);
    const char* text =
        row.dispatchType == kPets ? "Ui_Discover_Party_Level_Lock_Pet" : "Ui_Discover_Party_Level_Lock_Mercenary";
    // A companion the account does not know is reported with level 0.
    return Utility::FmtSafe(Utility::GetText(text), row.dungeonIndex, row.restrictionLevel, info ? info->Level : 0);
}

std::string GradeText(int grade) {
    return Utility::FmtSafe(Utility::GetText("Ui_Discover_Party_Enter_Grade"),
                            Utility::GetText(Format("UI_GRADE_TITLE_{0}", grade)));
}

std::string Landscape(int kind, int grade) {
    // Grades past the sixth start over, so 7 shows picture 1 and 8 shows picture 2. The shift to a
    // zero base and back keeps the result between 1 and 6, even for grade 0.
    return Format(kind == kPets ? "dis_mapbg_b00{0}" : "dis_mapbg_a00{0}", FloorMod(grade - 1, kLandscapes) + 1);
}

}  // namespace vorlane::DispatchRules
