#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "game/foundation/records/CompanionRecords.h"
#include "game/foundation/records/Enums.h"
#include "game/foundation/tables/Tables.h"

namespace vorlane {

class CompanionControl;

/// One line of a table of stats.
struct StatLine {
    STAT stat;
    BUFF_STAT buffStat;
    const char* nameKey;
    const char* format;
    double scale = 1;
};

inline constexpr std::array<StatLine, 5> kCompanionStats = {{
    {STAT::ATTACK, BUFF_STAT::ATTACK, "UI_CHARACTER_ATTACK", "{0:#,0}"},
    {STAT::HIT, BUFF_STAT::HIT, "UI_CHARACTER_HIT_RATE", "{0:#,0.##}%"},
    {STAT::ATTACK_SPD, BUFF_STAT::ATTACK_SPEED, "UI_CHARACTER_ATTACK_SPEED", "{0:#,0.##}%", 100},
    {STAT::CRI_RATE, BUFF_STAT::CRITICAL_RATE, "UI_CHARACTER_CRI_RATE", "{0:#,0.##}%"},
    {STAT::CRI_DMG, BUFF_STAT::CRITICAL_DAMAGE, "UI_CHARACTER_CRI_DAMAGE", "{0:#,0}"},
}};

/// The account's record of a mercenary or a pet, or of neither, with the rules that the screens need of both alike.
class Companion {
public:
    /// Each awakening raises the level cap by this much.
    static constexpr int kLevelsPerStep = 10;
    /// The material that the immortal companions awaken with.
    static constexpr int kAwakeStoneKey = 2504;

    Companion(const std::shared_ptr<MercenaryInfo>& mercenary);
    Companion(const std::shared_ptr<PetInfo>& pet);

    explicit operator bool() const { return info != nullptr; }
    CompanionInfo* operator->() const { return info.get(); }
    bool IsPet() const { return isPet; }
    int Key() const { return key; }
    /// Null for an empty handle too. Everything below needs a row.
    const Tables::Party* Row() const { return Tables::Party::Get(key); }

    bool IsImmortal() const;
    bool IsJoined() const;
    bool IsOnExpedition() const;

    // ---- Growth ----

    int MaxLevel() const { return kLevelsPerStep * NextStep(); }
    int NextStep() const { return info->AwakenCount + 1; }
    /// Of the step from `level` to the next one.
    const Tables::InGamePrice* LevelUpPrice(int level) const;
    const Tables::InGamePrice* AwakePrice() const;
    /// For the next awakening; none when it is fully awakened.
    std::optional<int> PiecesNeeded() const;
    /// Whether it has the pieces and stones. The goods are not looked at.
    bool CanAwaken() const;

    // ---- Numbers. They come from its kind's actor, and are 0 without one. ----

    Ref<CompanionControl> Actor() const;
    /// At its own level and equipment, without buffs.
    double OwnStat(STAT stat) const;
    /// With every buff; only for the one in the party.
    double BuffedStat(const StatLine& line) const;
    std::int64_t Power() const;

    // ---- Looks ----

    std::string Name() const;
    /// "Name (Grade)".
    std::string NameWithGrade() const;
    /// Six hex digits; empty for a grade that has no colour.
    std::string_view NameColor() const;
    /// Empty for a pet.
    std::string JobIcon() const;
    /// The sprite behind its figure: by a mercenary's job or a pet's element.
    std::string_view Backdrop() const;
    /// With the cooldown.
    std::string SkillDescription() const;
    /// The bonus for owning it; none without one.
    std::optional<std::string> HoldingBonus() const;

private:
    const Tables::Awake* NextAwakeRow() const;

    std::shared_ptr<CompanionInfo> info;
    int key = 0;
    bool isPet = false;
};

/// Six hex digits for the grades 1 to 9, else empty.
std::string_view CompanionGradeColor(int grade);
/// Six hex digits: green for a count that suffices, red for one that falls short.
const char* CountColor(bool suffices);
/// "3/5", with the first number in that colour.
std::string HeldOfNeeded(int held, int needed);

}  // namespace vorlane
