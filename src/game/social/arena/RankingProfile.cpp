// The combat snapshot through which other players see and fight the player, and his canonical profile document.

#include <algorithm>
#include <exception>

#include "base/JsonMapping.h"
#include "game/app/server/S2Guard.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/collections/CollectionBonus.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/social/arena/RankingManager.h"
#include "game/stats/balance/StatusEnchantMods.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

namespace ranking_cache {
// The reference gives access to the stored text itself: WriteCanonicalProfile compares against it
// and then overwrites it in place.
std::string& ProfileSignature();
}

namespace {

using Profile = RankerInfo::extraDetailInfo;
using StatMap = Profile::StatMap;

/// The nickname that every account starts with; only the nickname claim writes any other.
constexpr const char* kStartingNickname = "모험가";
// Rates at or below this, negative ones included, are left out of the rate maps, which also drops
// float noise around zero.
constexpr double kRateEpsilon = 0.00001;

// Ties a stat to the buff kind that raises it, so the builders can read the one and apply the
// other in a single loop.
struct StatPair {
    STAT stat;
    BUFF_STAT buff;
};

/// Every stat of the final map but DODGE, which goes between MP_GEN and MOVE_SPD unbuffed.
constexpr StatPair kStatPairs[] = {
    {STAT::ATTACK, BUFF_STAT::ATTACK},
    {STAT::DEFENSE, BUFF_STAT::DEFENSE},
    {STAT::HP, BUFF_STAT::HP_MAX},
    {STAT::MP, BUFF_STAT::MP_MAX},
    {STAT::CRI_RATE, BUFF_STAT::CRITICAL_RATE},
    {STAT::CRI_DMG, BUFF_STAT::CRITICAL_DAMAGE},
    {STAT::ATTACK_SPD, BUFF_STAT::ATTACK_SPEED},
    {STAT::HIT, BUFF_STAT::HIT},
    {STAT::HP_GEN, BUFF_STAT::HP_REGEN},
    {STAT::MP_GEN, BUFF_STAT::MP_REGEN},
    {STAT::MOVE_SPD, BUFF_STAT::MOVE_SPEED},
};
// An index into kStatPairs: DODGE is inserted just before entry 10, which is MOVE_SPD. It must
// stay a valid index and move along when pairs are added or removed ahead of MOVE_SPD, or DODGE
// lands elsewhere or is never written.
constexpr std::size_t kDodgePosition = 10;

constexpr StatPair kAllyPairs[] = {
    {STAT::ATTACK, BUFF_STAT::ATTACK},           {STAT::HIT, BUFF_STAT::HIT},
    {STAT::CRI_RATE, BUFF_STAT::CRITICAL_RATE},  {STAT::CRI_DMG, BUFF_STAT::CRITICAL_DAMAGE},
    {STAT::ATTACK_SPD, BUFF_STAT::ATTACK_SPEED},
};

// Maps keyed by STAT and maps keyed by BUFF_STAT both end up with plain int keys, so the same
// number can mean different things in FinalStat and in PermRate.
int Key(STAT stat) {
    return static_cast<int>(stat);
}

int Key(BUFF_STAT stat) {
    return static_cast<int>(stat);
}

// Read anew on each call and possibly null, so the builders check it before use.
Ref<PlayerControl> Hero() {
    return PlayerControl::Instance;
}

/// Sets a flag for one build and takes it back whatever happens.
class FlagFor {
public:
    // The old value is saved before the body overwrites it. Restoring that value, not a fixed
    // false, lets these guards nest.
    FlagFor(bool& flag, bool value) : flag(flag), saved(flag) { flag = value; }
    FlagFor(const FlagFor&) = delete;
    FlagFor& operator=(const FlagFor&) = delete;
    ~FlagFor() { flag = saved; }

private:
    // Held by reference, so the flag has to outlive the guard.
    bool& flag;
    bool saved;
};

/// The companion actor whose stats a snapshot carries, or none.
Ref<ObjectControl> AllyOf(const AccountManager& account, bool isMercenary) {
    // A companion counts only when the account has its record, its actor exists and the actor has
    // its stats; otherwise the ally maps stay empty.
    if (isMercenary) {
        if (!account.Mercenary || !MercenaryControl::Instance || !MercenaryControl::Instance->Stat) return {};
        return MercenaryControl::Instance;
    }
    if (!account.Pet || !PetControl::Instance || !PetControl::Instance->Stat) return {};
    return PetControl::Instance;
}

// GetStat is called on the concrete companion type, hence the casts; any other actor gives 0.
double CompanionStat(Ref<ObjectControl> ally, STAT stat) {
    if (const Ref<MercenaryControl> mercenary = ally.As<MercenaryControl>()) return mercenary->GetStat(stat, 0);
    if (const Ref<PetControl> pet = ally.As<PetControl>()) return pet->GetStat(stat, 0);
    return 0;
}

/// Buffs limited to some monster grades count for all, and only lasting ones count; both are off afterwards.
struct AllySnapshotFlags {
    // The destructor writes false, not the earlier values, so an inner instance would switch the
    // flags off for an outer one. BuildAllyMap holds one at a time.
    AllySnapshotFlags() { ObjectControl::ForceAllMonRanks = ObjectControl::SnapshotPermOnly = true; }
    AllySnapshotFlags(const AllySnapshotFlags&) = delete;
    AllySnapshotFlags& operator=(const AllySnapshotFlags&) = delete;
    ~AllySnapshotFlags() { ObjectControl::ForceAllMonRanks = ObjectControl::SnapshotPermOnly = false; }
};

// Sums the hero's retained buffs per stat into {flat, rate}, in that order. Flat offsets 10 and 5
// with a rate offset of 0.2 give {15, 0.2}. Stats whose sums are both zero get no entry.
OrderedMap<int, std::vector<float>> BuildPermBuffMap() {
    OrderedMap<int, std::vector<float>> map;
    const Ref<PlayerControl> hero = Hero();
    if (!hero) return map;
    for (const auto& [stat, buffs] : hero->RetentionBuffList) {
        float flat = 0;
        float rate = 0;
        for (const auto& buff : buffs) {
            const Tables::BuffData* row = Tables::BuffData::Get(buff.buffKey);
            // A buff whose key has no table row has no known value type, so it adds nothing.
            if (!row) continue;
            if (row->valueType == 0) flat += buff.offset;
            if (row->valueType == 1) rate += buff.offset;
        }
        if (flat != 0 || rate != 0) map.insert_or_assign(Key(stat), std::vector<float>{flat, rate});
    }
    return map;
}

StatMap BuildFinalStatMap() {
    StatMap map;
    const Ref<PlayerControl> hero = Hero();
    if (!hero) return map;
    // A counter that has to be balanced by the decrement below. The catch swallows standard
    // exceptions, so the decrement is still reached when a stat calculation throws.
    ++CollectionBonus::SnapshotSuppress;
    try {
        for (std::size_t i = 0; i < std::size(kStatPairs); ++i) {
            // Stored without permanent buffs; the buffed value travels separately as DodgeFinal.
            if (i == kDodgePosition) map.insert_or_assign(Key(STAT::DODGE), hero->GetStat(STAT::DODGE));
            const auto& [stat, buff] = kStatPairs[i];
            map.insert_or_assign(
                Key(stat), static_cast<float>(hero->PermanenceBuffValueCalculation(hero->GetStat(stat), buff, hero)));
        }
    } catch (const std::exception&) {
        // What was built so far stands.
    }
    --CollectionBonus::SnapshotSuppress;
    return map;
}

// Folds flat bonuses into the stat but leaves the multiplier out. If the buffs turn x into 1.2x +
// 30, a stat of 100 becomes 150, the slope is 1.2 and the entry is 125; multiplying by 1.2 gives
// 150 again. This relies on the calculation being linear in x. DODGE has no entry here.
StatMap BuildBaseStatMap() {
    StatMap map;
    const Ref<PlayerControl> hero = Hero();
    if (!hero) return map;
    try {
        for (const auto& [stat, buff] : kStatPairs) {
            const auto permanent = [&](double x) { return hero->PermanenceBuffValueCalculation(x, buff, hero); };
            // The difference between the results for 2 and 1 cancels any flat part and leaves the
            // multiplier.
            const double slope = permanent(2) - permanent(1);
            const double own = hero->GetStat(stat);
            // A slope of zero or less cannot be divided by, so the unbuffed stat is stored
            // instead.
            map.insert_or_assign(Key(stat), static_cast<float>(slope > 0 ? permanent(own) / slope : own));
        }
    } catch (const std::exception&) {
    }
    return map;
}

// With `base` false it stores the fully buffed stats, with `base` true the same slope-divided form
// as BuildBaseStatMap. If a calculation throws, the entries made so far are returned.
StatMap BuildAllyMap(const AccountManager& account, bool isMercenary, bool base) {
    StatMap map;
    const Ref<ObjectControl> ally = AllyOf(account, isMercenary);
    if (!ally) return map;
    // Has to live until the loop ends, because the buff calculations below run under these flags.
    const AllySnapshotFlags flags;
    try {
        for (const auto& [stat, buff] : kAllyPairs) {
            const auto buffed = [&](double x) {
                return ally->BuffValueCalculation(x, buff, ally, BUFF_TARGET_MONSTER::ALL);
            };
            const double own = CompanionStat(ally, stat);
            if (!base) {
                map.insert_or_assign(Key(stat), static_cast<float>(buffed(own)));
                continue;
            }
            const double slope = buffed(2) - buffed(1);
            map.insert_or_assign(Key(stat), static_cast<float>(slope > 0 ? buffed(own) / slope : own));
        }
    } catch (const std::exception&) {
    }
    return map;
}

StatMap BuildAllyStatMap(const AccountManager& account, bool isMercenary) {
    return BuildAllyMap(account, isMercenary, false);
}

StatMap BuildAllyBaseMap(const AccountManager& account, bool isMercenary) {
    return BuildAllyMap(account, isMercenary, true);
}

// Feeds 1 through the buffs and subtracts 1: a result of 1.25 is stored as 0.25. Companions also
// get their gem-exclusive rate, added and not multiplied, so a further 0.1 makes 0.35.
StatMap BuildRateMap(Ref<ObjectControl> actor) {
    StatMap map;
    if (!actor) return map;
    const bool isHero = actor.Get() == Hero().Get();
    try {
        for (const BUFF_STAT key : RankingManager::RATE_KEYS) {
            auto rate = static_cast<float>(actor->PermanenceBuffValueCalculation(1, key, actor) - 1);
            if (!isHero) rate += static_cast<float>(actor->GemExclusiveBuffValue(1, key) - 1);
            if (rate > kRateEpsilon) map.insert_or_assign(Key(key), rate);
        }
    } catch (const std::exception&) {
    }
    return map;
}

// Collects the skills of all presets, not just the selected one, as {level, awaken count}. Keys of
// zero or less are skipped, as are skills missing from SkillInfoList, and a skill used in several
// presets is stored once.
OrderedMap<int, std::vector<int>> BuildSkillLvMap(const AccountManager& account) {
    OrderedMap<int, std::vector<int>> map;
    for (const auto& [preset, keys] : account.joinDictionary) {
        for (const int key : keys) {
            if (key <= 0 || map.contains(key)) continue;
            const auto skill =
                std::ranges::find_if(account.SkillInfoList, [key](const auto& s) { return s && s->key == key; });
            if (skill != account.SkillInfoList.end())
                map.insert_or_assign(key, std::vector<int>{(*skill)->level, (*skill)->AwakenCount});
        }
    }
    return map;
}

// Runs 100 through the cooldown buffs, so 130 gives 0.3. Negative results become 0. The cap is 1
// normally and 100 when raw: a result of 250 gives 1 and 1.5 respectively.
float BuildCoolRate(bool raw) {
    const Ref<PlayerControl> hero = Hero();
    if (!hero) return 0;
    try {
        const auto rate =
            static_cast<float>(hero->PermanenceBuffValueCalculation(100, BUFF_STAT::COOLTIME, hero) / 100 - 1);
        return std::clamp(rate, 0.0F, raw ? 100.0F : 1.0F);
    } catch (const std::exception&) {
        return 0;
    }
}

// Each call recalculates before reading. If that throws, the grade already held is returned.
int GemGradeSnapshot(bool atk) {
    try {
        PlayerControl::RecalcGemDebuffGrade();
    } catch (const std::exception&) {
    }
    return atk ? PlayerControl::GemAtkDownGrade : PlayerControl::GemDefDownGrade;
}

float StunBonusOf(const AccountManager& account, Ref<ObjectControl> actor, bool needs) {
    return needs && actor ? StatusEnchantMods::StunDurationBonus(actor) : 0;
}

// Returns a copy of the first joined entry in list order, so the profile holds its own record
// object; null when nothing is joined.
template <typename T>
std::shared_ptr<T> FirstJoined(const RecordList<T>& list) {
    for (const auto& entry : list) {
        if (entry && entry->isJoined) return std::make_shared<T>(*entry);
    }
    return nullptr;
}

// The map builders swallow standard exceptions and may return partial maps, but the direct calls
// here do not: one that throws ends the whole build, and BuildMyProfileJson then answers with
// empty text.
Profile BuildProfile(const AccountManager& account) {
    Profile profile;
    const Ref<PlayerControl> hero = Hero();
    profile.NickName = account.NickName;
    profile.ProfileImage = account.CharacterProfileImage;
    profile.ProfileSideImage = account.CharacterProfileSideImage;
    profile.ProfileCostumeImage = account.CharacterProfileCostumeImage;
    profile.EquipmentTitleKey = account.currentEquipedTitle;
    profile.BestStage = account.BestStage();
    profile.Exp = account.Exp;
    profile.StatList = account.StatList;
    profile.EqipList = WingCostume::ArenaProfileList(account.EquipList);
    profile.SkillSet = account.joinDictionary;
    profile.Mercenary = FirstJoined(account.MercenaryList);
    profile.Pet = FirstJoined(account.PetList);
    profile.PermBuff = BuildPermBuffMap();
    profile.FinalStat = BuildFinalStatMap();
    profile.SkillLv = BuildSkillLvMap(account);
    profile.SkillSetNum = account.SkillSetNum;
    profile.CoolRate = BuildCoolRate(false);
    profile.CoolRateRaw = BuildCoolRate(true);
    profile.MercStat = BuildAllyStatMap(account, true);
    profile.PetStat = BuildAllyStatMap(account, false);
    profile.BaseStat = BuildBaseStatMap();
    const bool balanced = ZrBalanceConfig::Active();
    // With the balance inactive, the neutral values go in: a rate of 0 and amplifiers of 1.
    profile.ResT = balanced ? ZrBalanceConfig::ResonanceRate() : 0;
    profile.ResGAuto = balanced ? ZrBalanceConfig::ResonanceAmp({}, false) : 1;
    profile.ResGSkill = balanced ? ZrBalanceConfig::ResonanceAmp({}, true) : 1;
    profile.ConvMulSnap = ZrBalanceConfig::ConvMulPermanent();
    profile.MercBase = BuildAllyBaseMap(account, true);
    profile.PetBase = BuildAllyBaseMap(account, false);
    profile.PermRate = BuildRateMap(hero);
    // -1 marks a missing hero, which keeps it apart from a real dodge of 0.
    profile.DodgeFinal = hero ? static_cast<float>(hero->PermanenceBuffValueCalculation(hero->GetStat(STAT::DODGE),
                                                                                        BUFF_STAT::DODGE, hero))
                              : -1;
    // BuildRateMap checks only the actor, so the account's record is checked here.
    profile.MercRate = account.Mercenary ? BuildRateMap(MercenaryControl::Instance) : StatMap();
    profile.PetRate = account.Pet ? BuildRateMap(PetControl::Instance) : StatMap();
    // The grades recompute the debuff values that the rates then copy.
    profile.GemAtkDownGrade = GemGradeSnapshot(true);
    profile.GemDefDownGrade = GemGradeSnapshot(false);
    profile.GemAtkDownRate = PlayerControl::GemAtkDownRate;
    profile.GemDefDownRate = PlayerControl::GemDefDownRate;
    profile.GemAtkDownRaw = PlayerControl::GemAtkDownRaw;
    profile.GemDefDownRaw = PlayerControl::GemDefDownRaw;
    profile.StunBonus = hero ? StatusEnchantMods::StunDurationBonus(hero) : 0;
    profile.MercStunBonus = StunBonusOf(account, MercenaryControl::Instance, account.Mercenary != nullptr);
    profile.PetStunBonus = StunBonusOf(account, PetControl::Instance, account.Pet != nullptr);
    return profile;
}

}  // namespace

// The flag guard is the first local, so it covers both the building and the conversion to text,
// and the earlier setting returns on every exit.
std::string RankingManager::BuildMyProfileJson() {
    // The snapshot is what a hunt would see: the arena leaves the guild's buff out unless it is switched on there.
    const FlagFor huntRules(ZrBalanceConfig::ForceHuntRules, true);
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return {};
    try {
        return ToJsonText(BuildProfile(*account));
    } catch (const std::exception&) {
        return {};
    }
}

// The text is only checked for being non-empty, not parsed. The other conditions look at the
// account as it is now: without stats or skill presets, a snapshot would describe no usable
// fighter.
bool RankingManager::IsProfileJsonUsable(const std::string& json) {
    const Ref<AccountManager> account = AccountManager::Existing();
    return !json.empty() && account && !account->StatList.empty() && !account->joinDictionary.empty();
}

void RankingManager::WriteCanonicalProfile(const Json& boardData) {
    if (currentUid.empty() || !boardData.IsObject()) return;
    Json profile = boardData;
    // The score belongs to one board, not to the profile. It is not in the signature either, so a
    // change of score alone writes nothing.
    profile.Erase("score");

    std::string signature = boardData["profile"].AsText();
    for (const char* field : {"power", "nickname", "equipmentTitleKey", "costume", "wing", "profileCostumeImage"}) {
        // Incomplete data is dropped before the stored signature is touched, so a later complete
        // call still writes.
        if (!boardData.Has(field)) return;
        signature += "|" + boardData[field].ToText();
    }
    std::string& last = ranking_cache::ProfileSignature();
    if (signature == last) return;
    // Recorded before the write is sent, so a repeated call with the same data sends nothing more.
    last = signature;

    // Only the starting nickname may be written from here; any other is removed from the merge.
    // The signature still contains it, so a rename does cause a write, just without the name.
    if (profile["nickname"] != Json(kStartingNickname)) profile.Erase("nickname");
    Cloud::Documents().Merge("user_profiles/" + S2Guard::ProfileKey(currentUid), std::move(profile));
}

}  // namespace vorlane
