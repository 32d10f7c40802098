/*
 * Answers the screens' questions about a mercenary or a pet through one handle, which holds the
 * shared record, its key and a flag for the kind. Fixed data comes from the Party row found by the
 * key, progress from the record, and combat numbers from the actor of that kind. The flag picks
 * the table keys, the actor and the type that the record is cast to. CostumeRevealGate has a say
 * in prices, piece counts and grade names, so these can differ from the plain table values.
 */
#include "game/content/hero/character/Companion.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "base/Format.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/hero/MercSkillCooldownText.h"
#include "game/content/hero/UISkill.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

// The rows of the first awakening.
constexpr int kMercenaryAwakeKey = 1101;
// The rows of later awakenings follow on from this key, one for each step.
constexpr int kPetAwakeKey = 2101;

/// By grade.
constexpr std::string_view kGradeColors[] = {"",       "bd8c71", "5db04f", "6b9af1", "a684f3",
                                             "f7e986", "f48270", "fffbeb", "d779f8", "ffac68"};
/// By PARTY_JOB.
constexpr std::string_view kJobBackdrops[] = {"", "mer_archer_bg001", "mer_wizard_bg001", "mer_healer_bg001"};
/// By PROPERTY_TYPE.
constexpr std::string_view kElementBackdrops[] = {"mer_pet_a_bg001", "mer_pet_d_bg001", "mer_pet_e_bg001",
                                                  "mer_pet_f_bg001", "mer_pet_b_bg001", "mer_pet_g_bg001",
                                                  "mer_pet_c_bg001"};

// Negative and too large indices both give an empty text, so a table value without an entry here
// does no harm. The views point at literals and stay valid after the call.
std::string_view EntryOrEmpty(std::span<const std::string_view> names, int index) {
    return index >= 0 && index < std::ssize(names) ? names[index] : "";
}

// The cast is not checked at run time. Record must match isPet, which the two constructors set
// along with the record.
template <class Record>
std::shared_ptr<Record> As(const std::shared_ptr<CompanionInfo>& info) {
    return std::static_pointer_cast<Record>(info);
}

}  // namespace

Companion::Companion(const std::shared_ptr<MercenaryInfo>& mercenary)
    : info(mercenary), key(mercenary ? mercenary->Key() : 0) {}

Companion::Companion(const std::shared_ptr<PetInfo>& pet) : info(pet), key(pet ? pet->Key() : 0), isPet(true) {}

bool Companion::IsImmortal() const {
    return CostumeRevealGate::IsImmortalParty(key);
}

bool Companion::IsJoined() const {
    return isPet ? GameManager::isJoined(As<PetInfo>(info)) : GameManager::isJoined(As<MercenaryInfo>(info));
}

// Expeditions are searched by key rather than by pointer, so a separate record object for the same
// companion still counts.
bool Companion::IsOnExpedition() const {
    return std::ranges::any_of(AccountManager::Instance()->DispatchInfos, [this](const auto& expedition) {
        if (isPet) return FindRecord(expedition->petList, &PetInfo::PetKey, key) != nullptr;
        return FindRecord(expedition->mercenaryList, &MercenaryInfo::MercenaryKey, key) != nullptr;
    });
}

const Tables::InGamePrice* Companion::LevelUpPrice(int level) const {
    const int rank = CostumeRevealGate::LvCostRank(key, Row()->Grade, isPet);
    // Asked for whenever the gold changes, by each companion's growth mark: the key is joined in place, not formatted
    // nor made as a text.
    const std::string_view prefix = isPet ? "PetLvCost_Rank" : "MercenaryLvCost_Rank";
    // Rank 3 and level 25 of a pet give "PetLvCost_Rank3_25". The longest prefix has 20 characters
    // and an int takes at most 11, so 20 + 11 + 1 + 11 = 43 fit in the 64.
    std::array<char, 64> price{};
    char* end = std::ranges::copy(prefix, price.data()).out;
    end = std::to_chars(end, price.data() + price.size(), rank).ptr;
    *end++ = '_';
    end = std::to_chars(end, price.data() + price.size(), level).ptr;
    // The view ends at `end`, since the buffer isn't a terminated text, and it's valid only while
    // this function runs.
    return Tables::InGamePrice::Get(std::string_view(price.data(), end));
}

const Tables::InGamePrice* Companion::AwakePrice() const {
    return Tables::InGamePrice::Get(Format(isPet ? "PetAwakeCost_{0}" : "MercenaryAwakeCost_{0}", NextStep()));
}

const Tables::Awake* Companion::NextAwakeRow() const {
    // A mercenary awakened three times reads row 1101 + 3 = 1104. When no row has that key, the
    // companion is fully awakened, and PiecesNeeded and CanAwaken rely on that null.
    return Tables::Awake::Get((isPet ? kPetAwakeKey : kMercenaryAwakeKey) + info->AwakenCount);
}

std::optional<int> Companion::PiecesNeeded() const {
    const Tables::Awake* next = NextAwakeRow();
    if (!next) return std::nullopt;
    // The table's quantity is only the starting point; the gate gives the final number for this
    // key and step.
    return CostumeRevealGate::AwakePiece(key, NextStep(), next->ItemQty);
}

bool Companion::CanAwaken() const {
    const Tables::Awake* next = NextAwakeRow();
    return next && CostumeRevealGate::CanAwaken(key, NextStep(), info->PieceCount, next->ItemQty);
}

Ref<CompanionControl> Companion::Actor() const {
    if (isPet) return PetControl::Instance;
    return MercenaryControl::Instance;
}

double Companion::OwnStat(STAT stat) const {
    return Actor() ? Actor()->GetStat(stat, key) : 0;
}

double Companion::BuffedStat(const StatLine& line) const {
    // Unlike OwnStat and Power, this passes no key, so the actor is not told which companion is
    // meant.
    return Actor() ? Actor()->BuffedStat(line.stat, line.buffStat) : 0;
}

std::int64_t Companion::Power() const {
    return Actor() ? Actor()->GetTeamPower(key) : 0;
}

std::string Companion::Name() const {
    return UiManager::GetText(Row()->Name);
}

std::string Companion::NameWithGrade() const {
    const int grade = Row()->Grade;
    return Format("{0} ({1})", Name(),
                  IsImmortal() ? CostumeRevealGate::GradeName(key, grade)
                               : UiManager::GetText(Format("UI_GRADE_TITLE_{0}", grade)));
}

std::string_view Companion::NameColor() const {
    return IsImmortal() ? CostumeRevealGate::IMMORTAL_COLOR : CompanionGradeColor(Row()->Grade);
}

std::string Companion::JobIcon() const {
    const int job = Row()->Job;
    // A job without a backdrop has no icon either: job 2 gives "com_character_job_icon002", job 0
    // an empty text.
    return EntryOrEmpty(kJobBackdrops, job).empty() ? "" : Format("com_character_job_icon00{0}", job);
}

std::string_view Companion::Backdrop() const {
    // The two tables count differently: element 0 has a sprite of its own, while job 0 is the
    // empty entry.
    return isPet ? EntryOrEmpty(kElementBackdrops, Row()->AttackPropertyType) : EntryOrEmpty(kJobBackdrops, Row()->Job);
}

std::string Companion::SkillDescription() const {
    const Tables::Skill* skill = Tables::Skill::Get(Row()->skill);
    return skill ? MercSkillCooldownText::Append(UISkill::GetSkillDesc(skill->key), skill) : "";
}

std::optional<std::string> Companion::HoldingBonus() const {
    const Tables::BuffData* buff = Tables::BuffData::Get(Row()->Retenion_Effect_Index);
    if (!buff) return std::nullopt;
    return isPet ? UiManager::ReturnRetentionOptionTxt(*As<PetInfo>(info), buff)
                 : UiManager::ReturnRetentionOptionTxt(*As<MercenaryInfo>(info), buff);
}

std::string_view CompanionGradeColor(int grade) {
    return EntryOrEmpty(kGradeColors, grade);
}

const char* CountColor(bool suffices) {
    return suffices ? "92f136" : "ff6c4a";
}

std::string HeldOfNeeded(int held, int needed) {
    // Holding exactly the needed number suffices. 3 of 5 gives "[ff6c4a]3[-]/5", where the tag
    // colours only the first number.
    return Format("[{0}]{1}[-]/{2}", CountColor(held >= needed), held, needed);
}

}  // namespace vorlane
