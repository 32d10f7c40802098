// Piece stacks, and the spare pieces of fully awakened companions and skills that can stand in for them.

#include <algorithm>

#include "base/Format.h"
#include "engine/Errors.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/HoldingKeys.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/UnitTables.h"

namespace vorlane {

namespace {

constexpr int kFirstUniversalPieceKey = 410001;
constexpr int kLastUniversalPieceKey = 430099;

constexpr const char* kUnknownTarget = "대상 없음";
constexpr const char* kNotOwned = "미보유";
constexpr const char* kNotFullyAwakened = "각성 미완주";
constexpr const char* kBadCount = "수량 오류";
constexpr const char* kNoPieceRow = "조각 정의 없음";

bool IsFullyAwakened(const CompanionInfo& companion) {
    return companion.AwakenCount >= AccountManager::AWAKEN_MAX;
}

// Skills have no fixed maximum here: a skill is complete when no price exists for its next step.
// With AwakenCount 5 the row SkillAwakeCost_6 is looked up, and its absence means done.
bool IsFullyAwakened(const SkillInfo& skill) {
    // Without the prices, which load late, every skill would pass.
    DataTableLoader::EnsureInGamePriceLoaded();
    return !Tables::InGamePrice::Get(Concat("SkillAwakeCost_", skill.AwakenCount + 1));
}

// Gathers pointers into the live records, so that spending through them changes the companions
// themselves. They must be used at once, before a record can be removed.
template <class Companion>
void CollectSpares(const RecordList<Companion>& companions, int grade, std::vector<int*>& counters) {
    for (const auto& companion : companions) {
        if (!companion->isGet || companion->PieceCount <= 0 || !IsFullyAwakened(*companion)) continue;
        const Tables::Party* row = Tables::Party::Get(companion->Key());
        if (row && row->Grade == grade) counters.push_back(&companion->PieceCount);
    }
}

void CollectSpares(const RecordList<SkillInfo>& skills, int tier, std::vector<int*>& counters) {
    for (const auto& skill : skills) {
        if (!skill->isGet || skill->Piece <= 0 || !IsSkillKey(skill->key)) continue;
        const Tables::Skill* row = Tables::Skill::Get(skill->key);
        // The awakening test comes last, so the price lookup is made only for skills of the wanted
        // tier.
        if (row && row->SkillTier == tier && IsFullyAwakened(*skill)) counters.push_back(&skill->Piece);
    }
}

/// Every counter that pays for a universal piece, in the order of spending.
std::vector<int*> PieceCounters(const AccountManager& account, int pieceKey) {
    std::vector<int*> counters;
    // The universal stack goes in first, so spare pieces are touched only once it is used up.
    if (const auto stack = FindRecord(account.PieceList, &InvenPiece::PieceKey, pieceKey)) {
        counters.push_back(&stack->Count);
    }
    // The order of these tests matters: a skill key also lies above the pet base, so testing for
    // pets first would take it for a pet's. What remains after subtracting the base is the grade
    // or tier.
    if (pieceKey > AccountManager::SKILL_PIECE_BASE) {
        CollectSpares(account.SkillInfoList, pieceKey - AccountManager::SKILL_PIECE_BASE, counters);
    } else if (pieceKey > AccountManager::PET_PIECE_BASE) {
        CollectSpares(account.PetList, pieceKey - AccountManager::PET_PIECE_BASE, counters);
    } else {
        CollectSpares(account.MercenaryList, pieceKey - AccountManager::COLLEAGUE_PIECE_BASE, counters);
    }
    return counters;
}

// Gives the callers their common failure result: a reason for the player and 0 pieces moved.
int Refuse(std::string& failReason, const char* reason) {
    failReason = reason;
    return 0;
}

// Expects the caller to have checked ownership and awakening. `spare` refers to the record's own
// counter, and every refusal comes before it is changed, so a failed call moves nothing.
int MoveToUniversal(AccountManager& account, int& spare, int count, int pieceKey, std::string& failReason) {
    if (count < 1 || count > spare) return Refuse(failReason, kBadCount);
    const Tables::Piece* piece = Tables::Piece::Get(pieceKey);
    if (!piece) return Refuse(failReason, kNoPieceRow);

    spare -= count;
    // Saving is left to the SaveAll below, which runs after both sides have changed; saving the
    // stack alone here could store the gain without the deduction.
    account.AddPiece(piece, count, false);
    Errors::Guard("saving withdrawn pieces", [] { LocalDataManager::Instance()->SaveAll(); });
    failReason.clear();
    return count;
}

}  // namespace

void AccountManager::AddPiece(const Tables::Piece* row, int count, bool save) {
    if (!row) return;
    AddToStack(PieceList, &InvenPiece::PieceKey, row->key, count, PieceCount);
    if (save) LocalDataManager::Instance()->SavePieces();
}

bool AccountManager::IsUniversalPieceKey(int key) {
    return key >= kFirstUniversalPieceKey && key <= kLastUniversalPieceKey;
}

// Counts the same counters that ConsumeAggregatePieces spends, so the two agree on what is
// affordable.
int AccountManager::GetAggregatePieceCount(int pieceKey) const {
    int total = 0;
    for (const int* counter : PieceCounters(*this, pieceKey)) total = SaturatingAdd(total, *counter);
    return total;
}

// Changes only the counters and does not save, which is left to the caller. A need below 1
// succeeds without taking anything.
bool AccountManager::ConsumeAggregatePieces(int pieceKey, int need) {
    if (need < 1) return true;
    // The whole sum is checked before the first counter is touched, so a shortage leaves all of
    // them as they were.
    if (GetAggregatePieceCount(pieceKey) < need) return false;

    for (int* counter : PieceCounters(*this, pieceKey)) {
        // With a need of 10 and counters of 4, 3 and 8, this takes 4, 3 and 3, leaving 0, 0 and 5.
        const int taken = std::min(*counter, need);
        *counter -= taken;
        need -= taken;
    }
    return need == 0;
}

int AccountManager::WithdrawPartyPiece(int partyKey, int count, std::string& failReason) {
    if (partyKey >= kFirstSkillKey) return WithdrawSkillPiece(partyKey, count, failReason);

    const Tables::Party* row = Tables::Party::Get(partyKey);
    if (!row) return Refuse(failReason, kUnknownTarget);

    const bool isPet = partyKey >= kFirstPetKey;
    std::shared_ptr<CompanionInfo> companion = GetMerInfo(partyKey);
    if (isPet) companion = GetPetInfo(partyKey);
    if (!companion) return Refuse(failReason, kNotOwned);
    if (!IsFullyAwakened(*companion)) return Refuse(failReason, kNotFullyAwakened);

    // Builds the key that PieceCounters later splits again: a pet of grade 4 pays into
    // PET_PIECE_BASE + 4.
    const int pieceKey = (isPet ? PET_PIECE_BASE : COLLEAGUE_PIECE_BASE) + row->Grade;
    return MoveToUniversal(*this, companion->PieceCount, count, pieceKey, failReason);
}

int AccountManager::WithdrawSkillPiece(int skillKey, int count, std::string& failReason) {
    const Tables::Skill* row = Tables::Skill::Get(skillKey);
    if (!row) return Refuse(failReason, kUnknownTarget);

    const auto skill = GetSkillInfo(skillKey);
    // A record may exist for a skill the player does not have, so isGet is checked as well.
    if (!skill || !skill->isGet) return Refuse(failReason, kNotOwned);
    if (!IsFullyAwakened(*skill)) return Refuse(failReason, kNotFullyAwakened);

    return MoveToUniversal(*this, skill->Piece, count, SKILL_PIECE_BASE + row->SkillTier, failReason);
}

}  // namespace vorlane
