/*
 * Builds the card of one summoned companion and plays its reveal. Make creates the widgets with
 * the marks and effects hidden, SetSlot fills in a companion's record, and EffectAniActive runs
 * the timed animation. The steps meet in targetGrade, which ShowRow copies from the companion's
 * table row and the reveal reads to choose between the plain and the grand version. SetSlot
 * therefore has to come before EffectAniActive, or the reveal runs with the grade left from
 * earlier, 0 on a new card.
 */
#include "game/content/hero/SummonColleagueSlot.h"

#include "base/Format.h"
#include "game/content/hero/GrowthSupport.h"
#include "game/content/hero/SkillGradeText.h"
#include "game/foundation/records/CompanionRecords.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Atlas.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kFirstHighGrade = 4;
constexpr int kBorders = 4;
constexpr float kSuspenseSeconds = 1;
constexpr float kBurstSeconds = 1;

}  // namespace

Ref<SummonColleagueSlot> SummonColleagueSlot::Make(Under parent, std::string name) {
    const Place card(0, 0, 96, 96);
    const Place around(0, 0, 176, 176);
    const auto ground = Theme::Image(parent, std::move(name), "item_bg_empty", card);
    const Ref<SummonColleagueSlot> slot = ground->node->Add<SummonColleagueSlot>();
    slot->GradeBg = ground;
    slot->JobImg = Theme::Icon(ground, "Job", "", {}, 56);
    slot->PieceObj = Theme::Icon(ground, "Piece", "item_mark_piece", {-32, 32}, 28).Hidden();
    slot->NewObj = Theme::Icon(ground, "New", "item_mark_new", {-32, 32}, 28).Hidden();
    // One border for each grade from 4 to 7, tinted in that grade's colour, so index 0 belongs to
    // grade 4. EffectAniActive relies on this order.
    for (int i = 0; i < kBorders; ++i) {
        slot->BoxBorderSpineList.push_back(Theme::Effect(ground, "Border", "cell_border", card)
                                               .Tint(SkillGradeText::ColorOf(kFirstHighGrade + i))
                                               .Hidden());
    }
    slot->HighGradeEffObj = Theme::LoopingEffect(ground, "Glow", "rays", around).Hidden();
    slot->HighGradeEffectAni = Theme::Effect(ground, "Flare", "cell_flare", around).Hidden();
    slot->EffectAni = Theme::Effect(ground, "Burst", "cell_burst", around).Hidden();
    return slot;
}

bool SummonColleagueSlot::ShowRow(int partyKey) {
    const Tables::Party* row = Tables::Party::Get(partyKey);
    if (!row) return false;
    // Pets have a class, but no icon for it.
    const std::string icon = Format("com_character_job_icon00{0}", row->Job);
    // Falls back to an empty sprite name when the atlas lacks the icon, so a reused card does not
    // keep the icon of its last companion.
    JobImg->SetSprite(Atlas::FindSprite(icon) ? icon : "");
    targetGrade = row->Grade;
    return true;
}

void SummonColleagueSlot::SetSlot(const MercenaryInfo& mercenary) {
    if (!ShowRow(mercenary.MercenaryKey)) return;
    GradeBg->SetSprite(Format("cha_a_bg00{0}", targetGrade));
    SetShown(PieceObj, mercenary.isGet);
    SetShown(NewObj, !mercenary.isGet);
}

void SummonColleagueSlot::SetSlot(const PetInfo& pet) {
    ShowRow(pet.PetKey);
}

Routine SummonColleagueSlot::EffectAniActive(float delay, bool isOpenEffect) {
    co_await Seconds(delay);
    if (targetGrade >= kFirstHighGrade && isOpenEffect) {
        SetShown(HighGradeEffObj, true);
        co_await Seconds(kSuspenseSeconds);
        // Grade 4 gives border 0 and grade 7 border 3; a grade 9 would give 5, which the minimum
        // brings back to 3.
        const int border = std::min(targetGrade - kFirstHighGrade, kBorders - 1);
        UiManager::SetSkeletonAnimation(HighGradeEffectAni, "reward", false);
        // The border loops and is not hidden at the end, so it goes on marking a high grade after
        // the burst is over.
        UiManager::SetSkeletonAnimation(BoxBorderSpineList.at(border), "idle", true);
    }

    SetShown(HighGradeEffObj, false);
    UiManager::SetSkeletonAnimation(EffectAni, "explosion", false);
    const bool summoning = UiManager::Instance->PopupType == FULL_POPUP_TYPE::SUMMON;
    Growth::Play(summoning ? SOUND_EFFECT::NO_76 : SOUND_EFFECT::NO_31);
    co_await Seconds(kBurstSeconds);
    SetShown(EffectAni, false);
}

}  // namespace vorlane
