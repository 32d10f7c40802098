// The summon draws.

#include <numeric>

#include "base/Format.h"
#include "base/Random.h"
#include "engine/Errors.h"
#include "game/actions/ActionSupport.h"
#include "game/actions/ActionViews.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/content/smithy/GoldenEquip.h"
#include "game/content/smithy/ImmortalGate.h"
#include "game/content/smithy/ImmortalStats.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/UiManager.h"

namespace vorlane {

using namespace actions;

namespace {

using Kind = SUMMON_TYPE_RENEWAL;
using Weights = std::vector<float>;

// GetSummons clamps the level to this, which also keeps it well below the 1000 keys set aside for
// each kind.
constexpr int kMaxSummonLevel = 50;
constexpr int kGachaKeyBase = 10000;
constexpr int kGachaKeysPerKind = 1000;
/// Summons count every party key from this one as a pet's.
constexpr int kFirstSummonedPet = 200000;
constexpr int kHeroSkill = 1;
/// A summon of this many pulls gives enough copies of one item to combine them.
constexpr int kPityPulls = 30;
constexpr int kPityCopies = 5;
/// The guide counts a summon level under its kind plus this.
constexpr int kGuideSubTypeBase = 11;
constexpr int kAnyGrade = 0;

// These kinds alone can yield golden items and get the completed set of copies in a large summon.
bool IsHeroEquipment(Kind kind) {
    return kind == Kind::WEAPON || kind == Kind::ARMOR || kind == Kind::ACCESSORY;
}

bool FitsKind(const Tables::Item& row, Kind kind) {
    const auto job = static_cast<ITEM_JOB>(row.Job);
    const auto type = static_cast<ITEM_TYPE>(row.ItemType);
    switch (kind) {
        case Kind::WEAPON: return job == ITEM_JOB::CHAR && type == ITEM_TYPE::WEAPON;
        // The ranges here and for MERCENARY_ITEM rest on the order of the enums: a value inserted
        // between their ends is drawn as well. Skills, mercenaries and pets match nothing, as they
        // do not come from the item table.
        case Kind::ARMOR: return job == ITEM_JOB::CHAR && type >= ITEM_TYPE::ARMOR && type <= ITEM_TYPE::BOOTS;
        case Kind::ACCESSORY: return job == ITEM_JOB::CHAR && (type == ITEM_TYPE::RING || type == ITEM_TYPE::NECKLACE);
        case Kind::MERCENARY_ITEM: return job >= ITEM_JOB::MER_BOW && job <= ITEM_JOB::MER_ALL;
        case Kind::PET_ITEM: return job == ITEM_JOB::PET;
        default: return false;
    }
}

template <class Row, class Test>
std::vector<const Row*> RowsWhere(Test test) {
    // Holds pointers into the table, not copies, so the result is good only as long as the table's
    // rows stay in place.
    std::vector<const Row*> rows;
    for (const Row& row : Row::data()) {
        if (test(row)) rows.push_back(&row);
    }
    return rows;
}

/// The key of a random candidate; 0 when there is none.
template <class Row>
int PickKey(const std::vector<const Row*>& candidates) {
    // The upper bound has to be exclusive, since the size itself is not a valid index.
    return candidates.empty() ? 0 : candidates[Random::Range(0, static_cast<int>(candidates.size()))]->key;
}

int DrawEquipment(Kind kind, const Weights& weights) {
    // The golden roll comes first and bypasses the grade weights. If it succeeds but no golden
    // item exists for the kind, PickKey gives 0 and the ordinary draw follows.
    if (IsHeroEquipment(kind) && GoldenEquip::Roll()) {
        if (const int golden = GoldenEquip::PickKey(kind)) return golden;
    }
    auto candidates = NetworkManager::OfflineGetItemCandidates(ToInt(kind), NetworkManager::OfflineRollGrade(weights));
    // A grade without items for this kind falls back to every summonable item below the golden
    // grade, so the pull is not wasted.
    if (candidates.empty()) candidates = NetworkManager::OfflineGetItemCandidates(ToInt(kind), kAnyGrade);
    return PickKey(candidates);
}

int DrawSkill(const Weights& weights) {
    const auto& builtIn = NetworkManager::OFFLINE_SKILL_TIER_RATE;
    // Weights shorter than the built-in list, including none at all, are replaced by it as a whole
    // rather than filled up.
    const int tier = NetworkManager::OfflineRollGrade(
        weights.size() >= builtIn.size() ? weights : Weights(builtIn.begin(), builtIn.end()));

    const auto isHeroSkill = [](const Tables::Skill& row) { return row.SkillUse == kHeroSkill; };
    auto candidates = RowsWhere<Tables::Skill>([&](auto& row) { return isHeroSkill(row) && row.SkillTier == tier; });
    // The choice widens step by step while it is empty: hero skills of the rolled tier, hero
    // skills of any tier, then any skill.
    if (candidates.empty()) candidates = RowsWhere<Tables::Skill>(isHeroSkill);
    if (candidates.empty()) candidates = RowsWhere<Tables::Skill>([](auto&) { return true; });
    return PickKey(candidates);
}

int DrawCompanion(Kind kind, const Weights& weights) {
    const int grade = NetworkManager::OfflineRollGrade(weights);
    const auto isOfKind = [kind](const Tables::Party& row) {
        // Compares two truths: for PET it keeps keys from 200000 up, for MERCENARY the keys below.
        return (row.key >= kFirstSummonedPet) == (kind == Kind::PET);
    };
    auto candidates = RowsWhere<Tables::Party>([&](auto& row) { return isOfKind(row) && row.Grade == grade; });
    if (candidates.empty()) candidates = RowsWhere<Tables::Party>(isOfKind);
    return PickKey(candidates);
}

/// The key that one pull gives, or 0 for nothing.
int DrawOne(Kind kind, const Weights& weights) {
    // Skills and companions have tables of their own; everything else is drawn as equipment, where
    // a kind that FitsKind does not know finds no candidates.
    if (kind == Kind::SKILL) return DrawSkill(weights);
    if (kind == Kind::MERCENARY || kind == Kind::PET) return DrawCompanion(kind, weights);
    return DrawEquipment(kind, weights);
}

/// Turns results, from the last one back, into the most frequent item until it has its copies. Golden ones stay.
void CompleteMostFrequent(std::vector<int>& keys) {
    // With fewer than five results there is not enough to turn into five copies.
    if (std::ssize(keys) < kPityCopies) return;

    const auto copiesOf = [&keys](int key) { return std::ranges::count(keys, key); };
    // On a tie, the item drawn first wins, since max_element returns the first of equal elements.
    const int favourite = *std::ranges::max_element(keys, {}, copiesOf);
    // Counted once, before any key changes. With three copies among thirty results, two are
    // missing, and the last two that are neither this item nor golden become it. With five or
    // more, the loop does not run.
    auto missing = kPityCopies - copiesOf(favourite);
    for (auto key = keys.rbegin(); key != keys.rend() && missing > 0; ++key) {
        // The row is used without a null test, so every key passed in must exist in the item
        // table.
        if (*key == favourite || Tables::Item::Get(*key)->ItemGrade >= GoldenEquip::GRADE) continue;
        *key = favourite;
        --missing;
    }
}

std::vector<int> Draw(Kind kind, int level, int pulls) {
    // Level 7 of a kind whose value is 2 has the key 10000 + 2 * 1000 + 7 = 12007. Without such a
    // row the weights are empty: equipment and companions then roll grade 1, and skills use their
    // built-in rates.
    const Tables::Gacha* rates = Tables::Gacha::Get(kGachaKeyBase + ToInt(kind) * kGachaKeysPerKind + level);
    const Weights weights = rates ? rates->ItemRate : Weights();

    std::vector<int> keys;
    for (int pull = 0; pull < pulls; ++pull) {
        // A pull that finds nothing gives 0 and is left out, so there may be fewer results than
        // pulls.
        if (const int key = DrawOne(kind, weights)) keys.push_back(key);
    }
    // Done after all pulls, because the most frequent item is known only then.
    if (IsHeroEquipment(kind) && pulls >= kPityPulls) CompleteMostFrequent(keys);
    return keys;
}

/// One copy of `model` for each key.
template <class Record>
RecordList<Record> RecordsOf(const std::vector<int>& keys, int Record::* keyField, Record model) {
    RecordList<Record> records;
    for (const int key : keys) {
        // The model is reused and only its key changes; make_shared copies it, so each record
        // stands alone.
        model.*keyField = key;
        records.push_back(std::make_shared<Record>(model));
    }
    return records;
}

void HandToPopup(Kind kind, const std::vector<int>& keys) {
    // Built on demand, only for the kinds that need item stacks. Each assignment replaces the list
    // of the previous draw, and the three kinds of hero equipment share one list.
    const auto stacks = [&keys] { return RecordsOf(keys, &InvenItem::ItemKey, {.Count = 1}); };
    const CompanionInfo owned = {.isGet = true};
    switch (kind) {
        case Kind::WEAPON:
        case Kind::ARMOR:
        case Kind::ACCESSORY: UISummonRenewal::SummonEquipList = stacks(); break;
        case Kind::MERCENARY_ITEM: UISummonRenewal::SummonMerEquipList = stacks(); break;
        case Kind::PET_ITEM: UISummonRenewal::SummonPetEquipList = stacks(); break;
        case Kind::SKILL:
            UISummonRenewal::SummonSkillList = RecordsOf(keys, &SkillInfo::key, {.level = 1, .isGet = true});
            break;
        case Kind::MERCENARY:
            UISummonRenewal::SummonMerList = RecordsOf(keys, &MercenaryInfo::MercenaryKey, {owned});
            break;
        case Kind::PET: UISummonRenewal::SummonPetList = RecordsOf(keys, &PetInfo::PetKey, {owned}); break;
        default: break;
    }
}

void PayImmortalStones(int level, int pulls) {
    const int stones = ImmortalGate::RollSummonStones(level, pulls);
    const Tables::Material* stone = Tables::Material::Get(kImmortalStone);
    if (stones < 1 || !stone) return;

    // A named variable lasts to the end of the function and so covers AddMaterial; an unnamed
    // temporary would be gone before it.
    const auto route = ImmortalStats::Route("summon");
    Account().AddMaterial(stone, stones);
    const std::string format =
        UiText::Get("UI_IMMORTAL_STONE_SUMMON", "소환 보너스 — {0} {1}개 획득!", "Summon bonus — got {0} x{1}!");
    ActionViews::Toast(Format(format, UiManager::GetText(stone->MaterialName), stones));
}

void CountPulls(int summonType, int pulls) {
    AccountManager& account = Account();
    // Taken before the count grows, since the level gained is found by comparing before and after.
    // Going from 3 to 5 counts 2 for the guide, under 11 plus the type.
    const int levelBefore = account.GetSummonLevel(summonType);
    int& total = GrowTo(account.SummonCountList, summonType);
    // Stops at the largest value instead of wrapping round.
    total = SaturatingAdd(total, pulls);
    Store().SaveSummonData();

    if (const int gained = account.GetSummonLevel(summonType) - levelBefore; gained > 0) {
        ActionViews::CountGuideMission(GUIDE_MISSION_TYPE::ACHIEVE, kGuideSubTypeBase + summonType, gained);
    }
}

}  // namespace

int NetworkManager::OfflineRollGrade(const std::vector<float>& itemRate) {
    const float total = std::accumulate(itemRate.begin(), itemRate.end(), 0.0F);
    // Covers an empty list and one of zeros: there is nothing to roll on, so grade 1 is given.
    if (total <= 0) return 1;

    const float roll = Random::Range(0.0F, total);
    float reached = 0;
    int lastPossible = 1;
    for (int grade = 1; grade <= std::ssize(itemRate); ++grade) {
        // Adds up the weights until they pass the roll, so they need not sum to 1 or 100. With 70,
        // 25 and 5 and a roll of 80, the sum is 70 and then 95, which gives grade 2.
        reached += itemRate[grade - 1];
        if (roll < reached) return grade;
        if (itemRate[grade - 1] > 0) lastPossible = grade;
    }
    // The roll can be the total itself, which must not open a grade that has no chance.
    return lastPossible;
}

std::vector<const Tables::Item*> NetworkManager::OfflineGetItemCandidates(int summonType, int grade) {
    return RowsWhere<Tables::Item>([=](const Tables::Item& row) {
        // A grade above 0 must match exactly. Grade 0 takes every grade below the golden one, so
        // the fallback of an ordinary draw cannot hand out a golden item.
        const bool fitsGrade = grade > kAnyGrade ? row.ItemGrade == grade : row.ItemGrade < GoldenEquip::GRADE;
        return row.isSummon == 1 && fitsGrade && FitsKind(row, static_cast<Kind>(summonType));
    });
}

void NetworkManager::GetSummons(int summonType, int summonCount, const Callback& success) {
    // The summon screen holds one around its payment and the grant of what is drawn as well.
    const auto whole = SaveTransaction::Scope();
    const auto kind = static_cast<Kind>(summonType);
    // Level 0 rolls with the rates of level 1, and a level past 50 with those of level 50. It is
    // read before CountPulls, so pulls that raise the level are still drawn at the old one.
    const int level = Clamp(Account().GetSummonLevel(summonType), 1, kMaxSummonLevel);

    HandToPopup(kind, Draw(kind, level, summonCount));
    Errors::Guard("summon bonus", [=] { PayImmortalStones(level, summonCount); });
    CountPulls(summonType, summonCount);
    // Comes last, so the callback finds the popup's lists filled and the pulls counted.
    Reply(success);
}

void NetworkManager::GetSummonRewards(int summmonRewardType, const Callback& success) {
    // Moves this type's reward level up by one and saves it before the reply; GrowTo gives the
    // entry to increment.
    ++GrowTo(Account().SummonRewardLvList, summmonRewardType);
    Store().SaveSummonData();
    Reply(success);
}

}  // namespace vorlane
