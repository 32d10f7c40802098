// Mercenaries, pets and skills: getting them, and finding them.

#include <algorithm>
#include <array>

#include "base/Format.h"
#include "base/RunState.h"
#include "engine/Errors.h"
#include "game/actions/ActionViews.h"
#include "game/actions/NetworkManager.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/smithy/ImmortalStats.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/HoldingKeys.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/Define.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/stats/power/PowerRemoteRecalc.h"
#include "game/stats/talents/SkillDmgPassive.h"

namespace vorlane {

namespace {

// GetCraftResultPool casts its `resultCategory` number straight to this type, so the values must
// keep matching what callers pass.
enum class CraftCategory { Mercenary = 1, Pet = 2, Skill = 3 };

constexpr int kFirstCraftedMercenaryKey = 101000;
constexpr int kLastCraftedMercenaryKey = 199999;
constexpr int kDefaultMaxSummonLevel = 50;

/// The first word of each summon type's level prices.
constexpr std::array<std::string_view, 8> kSummonPriceNames = {"Item",      "Defensive",     "Accessory", "Skill",
                                                               "Mercenary", "MercenaryItem", "Pet",       "PetItem"};

// Set between BeginAcquireCapture and EndAcquireCapture. While it is on, AcquireFromPieces notes
// each completed key in LastAutoAcquired.
constinit bool acquireCapturing = false;
const bool kKept = RunState::Keep(acquireCapturing);

void RegisterInKnowledge(const AccountManager& account, COL_KNOW_CLASS kind, int key) {
    const auto hasKey = [key](const auto& entry) { return std::ranges::count(entry->listKey, key) > 0; };
    const auto* entries = account.collectionKnowledgeDic.Find(ToInt(kind));
    // Nothing is sent when every entry of the kind already lists the key. The test for an empty
    // list is needed because all_of is true on one, which would drop the first registration.
    if (entries && !entries->empty() && std::ranges::all_of(*entries, hasKey)) return;

    NetworkManager::Instance()->CollectionSlotUpdate(ToInt(kind), key, {});
}

// A record may exist for its pieces alone, with `isGet` false. Such a companion is not owned, and
// the result is null as if there were no record.
template <class Companion>
std::shared_ptr<Companion> FindOwned(const RecordList<Companion>& list, int key) {
    const auto found =
        std::ranges::find_if(list, [key](const auto& each) { return each->Key() == key && each->isGet; });
    return found == list.end() ? nullptr : *found;
}

/// Grants `count` copies and returns the companion's record.
template <class Companion>
std::shared_ptr<Companion> GrantCompanion(const AccountManager& account, RecordList<Companion>& list,
                                          int Companion::* keyField, COL_KNOW_CLASS kind, int key, int count) {
    std::shared_ptr<Companion> record = FindRecord(list, keyField, key);
    if (record) {
        RegisterInKnowledge(account, kind, key);
    } else {
        record = AppendRecord(list, keyField, key);
    }

    // The first copy becomes the companion itself and only the rest turn into pieces: 3 copies
    // give 2 pieces to a new owner and 3 to one who has it already.
    const int pieces = record->isGet ? count : std::max(0, count - 1);
    // Pieces gathered before the companion was owned are kept and added to; the sum saturates
    // instead of overflowing.
    record->PieceCount = SaturatingAdd(record->PieceCount, pieces);
    record->isGet = true;
    // Lifts a record that held only pieces from level 0 to 1 and leaves a higher level alone.
    record->Level = std::max(record->Level, 1);
    return record;
}

void ReportIfImmortal(int key, bool wasOwned, int count) {
    if (CostumeRevealGate::IsImmortalParty(key)) ImmortalStats::OnPartyAdded(key, wasOwned, count);
}

/// Takes the list by value, since a grant may add to the account's.
template <class Companion>
bool AcquireFromPieces(AccountManager& account, RecordList<Companion> list, int onlyKey,
                       void (AccountManager::*grant)(int, int, bool)) {
    bool acquired = false;
    // The copied list holds shared pointers, so changes to a record here still reach the account's
    // own.
    for (const std::shared_ptr<Companion>& record : list) {
        const int key = record->Key();
        // An `onlyKey` of 0 goes through every record that is not yet owned.
        if (record->isGet || (onlyKey != 0 && key != onlyKey)) continue;
        const Tables::Party* row = Tables::Party::Get(key);
        // A piece price of 0 or less means that the companion cannot be completed from pieces.
        if (!row || row->PieceQty <= 0 || record->PieceCount < row->PieceQty) continue;

        // With a price of 30 and 45 held, 15 stay. The grant of one copy then adds none, since
        // that copy becomes the companion.
        record->PieceCount -= row->PieceQty;
        // Held in a named variable so that it lives through the grant below, during which
        // ImmortalStats::OnPartyAdded can be called.
        const auto route = ImmortalStats::Route("piece");
        (account.*grant)(key, 1, false);
        if (acquireCapturing) AccountManager::LastAutoAcquired.push_back(key);
        acquired = true;
    }
    return acquired;
}

bool IsCraftedAs(CraftCategory category, const Tables::Party& row) {
    // Pets have only a lower key bound, mercenaries a closed range. The job test relies on the
    // mercenary jobs lying between MER_BOW and MER_HEAL in the enum. Any other category matches no
    // row.
    if (category == CraftCategory::Pet) return row.key >= kFirstPetKey && row.Job == ToInt(PARTY_JOB::PET);
    return category == CraftCategory::Mercenary && row.key >= kFirstCraftedMercenaryKey &&
           row.key <= kLastCraftedMercenaryKey && row.Job >= ToInt(PARTY_JOB::MER_BOW) &&
           row.Job <= ToInt(PARTY_JOB::MER_HEAL);
}

}  // namespace

// ---- Companions ----

void AccountManager::AddMercenary(int key, int count, bool save) {
    // Has to be read before the grant, which marks the record as owned; both the report and the
    // holding effect below depend on the earlier state.
    const bool wasOwned = GetMerInfo(key) != nullptr;
    const auto record =
        GrantCompanion(*this, MercenaryList, &MercenaryInfo::MercenaryKey, COL_KNOW_CLASS::MERCENARY, key, count);
    if (save) SaveMercenaryInfo({record});
    ReportIfImmortal(key, wasOwned, count);
    // A new companion's holding effect counts at once.
    if (!wasOwned) CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::COLLEAGUE);
}

void AccountManager::AddPet(int key, int count, bool save) {
    // Read before the grant for the same reason as in AddMercenary.
    const bool wasOwned = GetPetInfo(key) != nullptr;
    const auto record = GrantCompanion(*this, PetList, &PetInfo::PetKey, COL_KNOW_CLASS::PET, key, count);
    if (save) SavePetInfo({record});
    ReportIfImmortal(key, wasOwned, count);
    // A new companion's holding effect counts at once.
    if (!wasOwned) CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::COLLEAGUE);
}

void AccountManager::SaveMercenaryInfo(const RecordList<MercenaryInfo>& changed) {
    NetworkManager::Instance()->RenewalMercenary(changed, {});
}

void AccountManager::SavePetInfo(const RecordList<PetInfo>& changed) {
    NetworkManager::Instance()->RenewalPet(changed, {});
}

std::shared_ptr<MercenaryInfo> AccountManager::GetMerInfo(int key) const {
    return FindOwned(MercenaryList, key);
}

std::shared_ptr<PetInfo> AccountManager::GetPetInfo(int key) const {
    return FindOwned(PetList, key);
}

std::shared_ptr<MercenaryInfo> AccountManager::GetJoinMerInfo(int index) const {
    const int key = ValueAt(JoinMercenaryKeyList, index);
    // Key 0 is an empty place. The search is by key alone, so unlike GetMerInfo it does not ask
    // whether the companion is owned.
    return key == 0 ? nullptr : FindRecord(MercenaryList, &MercenaryInfo::MercenaryKey, key);
}

bool AccountManager::IsMerJoin() const {
    return std::ranges::any_of(JoinMercenaryKeyList, [](int key) { return key > 0; });
}

// ---- Completing companions from pieces ----

void AccountManager::AddCharacterPiece(int key, int count) {
    if (count < 1) return;

    const auto add = [count](int& pieces) { pieces = SaturatingAdd(pieces, count); };
    // The key ranges are tested from the highest down, since a skill's key would pass the pet test
    // as well.
    if (key >= kFirstSkillKey) {
        // Skill pieces are only counted: this branch returns before the completion step, which
        // handles companions alone.
        add(FindOrAppendRecord(SkillInfoList, &SkillInfo::key, key)->Piece);
        ActionViews::RefreshSkillList();
        return;
    }
    if (key >= kFirstPetKey) {
        add(FindOrAppendRecord(PetList, &PetInfo::PetKey, key)->PieceCount);
    } else {
        add(FindOrAppendRecord(MercenaryList, &MercenaryInfo::MercenaryKey, key)->PieceCount);
    }
    // Only this key is tried, and without SaveAll, so storing the result is left to the caller.
    TryAutoAcquireByPieces(key, false);
}

bool AccountManager::TryAutoAcquireByPieces(int onlyKey, bool save) {
    // Both kinds run before the results are tested; joining the calls with || would skip the pets
    // once a mercenary was completed.
    const bool mercenary = AcquireFromPieces(*this, MercenaryList, onlyKey, &AccountManager::AddMercenary);
    const bool pet = AcquireFromPieces(*this, PetList, onlyKey, &AccountManager::AddPet);
    if (!mercenary && !pet) return false;

    // One save covers all the grants, because AcquireFromPieces makes each of them with `save`
    // false.
    if (save) Errors::Guard("saving a completed companion", [] { LocalDataManager::Instance()->SaveAll(); });
    return true;
}

void AccountManager::BeginAcquireCapture() {
    LastAutoAcquired.clear();
    acquireCapturing = true;
}

void AccountManager::EndAcquireCapture() {
    // The keys are cleared here too, so a caller has to read LastAutoAcquired before it ends the
    // capture.
    LastAutoAcquired.clear();
    acquireCapturing = false;
}

std::vector<int> AccountManager::GetCraftResultPool(int resultCategory, int resultGrade) {
    std::vector<int> keys;
    if (resultGrade <= 0) return keys;

    // A number outside the three categories matches no row in IsCraftedAs, so the pool comes out
    // empty.
    const auto category = static_cast<CraftCategory>(resultCategory);
    if (category == CraftCategory::Skill) {
        for (const Tables::Skill& row : Tables::Skill::data()) {
            const bool heroSkill = IsSkillKey(row.key) && row.SkillUse == ToInt(SKILL_USE::PLAYER);
            if (heroSkill && row.SkillTier == resultGrade) keys.push_back(row.key);
        }
    } else {
        for (const Tables::Party& row : Tables::Party::data()) {
            if (row.Grade == resultGrade && IsCraftedAs(category, row)) keys.push_back(row.key);
        }
    }
    // Runs after both branches, so the exclusion holds for skills as well as companions.
    std::erase_if(keys, CostumeRevealGate::CraftExcluded);
    return keys;
}

// ---- Skills ----

void AccountManager::AddSkill(const Tables::Skill* row, int count, bool save) {
    if (!row) return;

    // The record may be new or may have held only pieces, so `isGet`, not its presence, tells
    // whether the skill is gained now.
    const auto skill = FindOrAppendRecord(SkillInfoList, &SkillInfo::key, row->key);
    if (SkillDmgPassive::IsPassive(row->key)) SkillDmgPassive::Invalidate();

    int pieces = count;
    const bool gained = !skill->isGet;
    if (gained) {
        skill->isGet = true;
        skill->level = 1;
        NetworkManager::Instance()->CollectionSlotUpdate(ToInt(COL_KNOW_CLASS::SKILL), row->key, {});
        // As with companions, the first copy is the skill itself: 5 copies of a new skill leave 4
        // pieces, and a single one leaves none.
        pieces = std::max(0, count - 1);
    }
    skill->Piece = SaturatingAdd(skill->Piece, pieces);
    // Saved once ownership, level and pieces are all set, so the record that goes out is complete.
    if (save) SaveSkillInfo(skill);
    ActionViews::RefreshSkillList();
    // A new skill's holding effect counts at once. The power follows on the next frame, once for a whole draw.
    if (gained) {
        CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::SKILL, false);
        PowerRemoteRecalc::Request("skill gained");
    }
}

void AccountManager::SaveSkillInfo(const std::shared_ptr<SkillInfo>& skill) {
    NetworkManager::Instance()->RenewalSkill({skill}, {});
}

std::shared_ptr<SkillInfo> AccountManager::GetSkillInfo(int key) const {
    return FindRecord(SkillInfoList, &SkillInfo::key, key);
}

std::shared_ptr<SkillInfo> AccountManager::GetSkillSetInfo(int preset, int slot) const {
    const std::vector<int>* keys = joinDictionary.Find(preset);
    // A preset without a list ends up as key 0, the same as an empty slot, and gives null.
    const int key = keys ? ValueAt(*keys, slot) : 0;
    return key == 0 ? nullptr : GetSkillInfo(key);
}

std::vector<Tables::Skill*> AccountManager::GetSkillSets(int preset) const {
    std::vector<Tables::Skill*> rows;
    if (const std::vector<int>* keys = joinDictionary.Find(preset)) {
        // Empty slots stay in the result as null, so an index into it is still the slot's number.
        // A preset without a list gives an empty result.
        for (const int key : *keys) rows.push_back(key == 0 ? nullptr : Tables::Skill::Get(key));
    }
    return rows;
}

// ---- Summons ----

int AccountManager::GetSummonLevel(int summonType) const {
    // The loop below reads these price rows, so they have to be loaded first.
    DataTableLoader::EnsureInGamePriceLoaded();
    // The type is the index into the names, so their order must not change; at() throws for a type
    // outside 0 to 7.
    const std::string_view name = kSummonPriceNames.at(summonType);
    const int maxLevel = Tables::Define::Int("Gacha_Max_Level", kDefaultMaxSummonLevel);

    std::int64_t summons = ValueAt(SummonCountList, summonType);
    int level = 0;
    while (level < maxLevel) {
        // Each row prices a single step, not the total: type 6 at level 2 looks up
        // "PetGachaLvCost_3". A missing row ends the climb.
        const Tables::InGamePrice* next = Tables::InGamePrice::Get(Concat(name, "GachaLvCost_", level + 1));
        if (!next || summons < next->demandExpQty) break;
        // What is left pays for the next step: with steps of 10 and 20, 35 summons reach level 2
        // with 5 over, while 29 stop at level 1.
        summons -= next->demandExpQty;
        ++level;
    }
    return level;
}

}  // namespace vorlane
