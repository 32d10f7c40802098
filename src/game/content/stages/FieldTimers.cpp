// The kill count, the companions' icons, the treasure goblin's countdown and the stage clock.
#include <string>

#include "base/Format.h"
#include "engine/Time.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/session/GameManager.h"
#include "game/content/cosmetics/CostumeSpecialEffects.h"
#include "game/content/shop/MonthlyPassManager.h"
#include "game/content/smithy/ImmortalIcons.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/stats/talents/GrowthPointEffects.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/HudLayout.h"
#include "game/ui/hud/HudText.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

constexpr int kGoblinStageType = 3;

// Fills one companion's icon. Without a companion the picture and the third child are hidden, but
// the icon itself keeps its state, as nothing here turns it off.
template <class Companion>
void ShowCompanion(Ref<Node> icon, const std::shared_ptr<Companion>& companion) {
    const Ref<Node> picture = icon->Child(1);
    picture->SetActive(companion != nullptr);
    icon->Child(2)->SetActive(companion != nullptr);
    if (!companion) return;

    icon->SetActive(true);
    if (const Tables::Party* row = Tables::Party::Get(companion->Key())) {
        ImmortalIcons::Apply(picture->Get<Sprite>(), row->Image);
    }
}

// The bonuses multiply: a base of 60 with factors 0.9, 1 and 0.5 gives 27 seconds. It is worked
// out anew on each call, so a changed bonus is noticed.
float GoblinInterval() {
    return GameManager::Instance->TreasureGoblinTime * GrowthPointEffects::GoblinTimerMul() *
           MonthlyPassManager::GoblinTimerMul() * CostumeSpecialEffects::GoblinTimerMul();
}

bool AdvancesByItself() {
    return UIStageReward::Instance && UIStageReward::Instance->IsNextStage();
}

}  // namespace

void UiManager::SetKillCountText() {
    KillCountTxt->SetText(ToText(AccountManager::Instance()->KillCount, "#,0"));
    HudLayout::Pop(KillCountTxt->node);
}

void UiManager::SetColleagueUI() {
    ShowCompanion(MercenaryUIObj, AccountManager::Instance()->Mercenary);
    ShowCompanion(PetUIObj, AccountManager::Instance()->Pet);
    SetPlayerLevelTxt();
}

void UiManager::InitTreasureGoblinTimer() {
    // CheckTreasureGoblin stands still while this flag is set, so clearing it is what starts the
    // next countdown.
    IsCreateTreasureGoblin = false;
    CheckTreasureGoblinTime = GoblinInterval();
    TreasureGoblinIcon->SetActive(false);
    BuffGrid->Reposition();
}

bool UiManager::IsTreasureGoblinStage(int stageKey) {
    const Tables::Stage* stage = Tables::Stage::Get(stageKey);
    return stage && (stage->Stage_Type == kGoblinStageType || !stage->GoblinReward.empty());
}

void UiManager::CheckTreasureGoblin() {
    if (!UIStageReward::Instance || IsCreateTreasureGoblin || AdvancesByItself()) return;
    if (!IsTreasureGoblinStage(AccountManager::Instance()->GameStage)) return;

    // Outside the normal mode the icon is hidden, yet the countdown below goes on. The grid is
    // laid out again just when the icon changes, not on each call.
    const bool onStage = BattleState::Mode() == GAME_MODE::NORMAL;
    if (TreasureGoblinIcon->ActiveSelf() != onStage) {
        TreasureGoblinIcon->SetActive(onStage);
        BuffGrid->Reposition();
    }

    // A bonus that shortens the interval takes effect at once.
    const float interval = GoblinInterval();
    // With 40 seconds left and an interval cut from 60 to 30, the countdown goes on from 30. A
    // longer interval does not lengthen a countdown that is under way.
    CheckTreasureGoblinTime = std::min(CheckTreasureGoblinTime, interval) - Time::Delta();
    if (CheckTreasureGoblinTime <= 0) {
        // The label already shows the full interval again, but it stays there until
        // InitTreasureGoblinTimer clears the flag.
        IsCreateTreasureGoblin = true;
        CheckTreasureGoblinTime = interval;
    }
    TreasureGoblinTimeTxt->SetText(HudText::Clock(CheckTreasureGoblinTime));
}

void UiManager::CheckStageProgressTime() {
    // The reverse of the goblin's condition: this clock runs while the stage advances by itself,
    // the goblin's countdown while it does not.
    if (!AdvancesByItself() || BattleState::IsWon()) return;
    StageProgressTime += Time::Delta();
    // During the first second the label keeps its old text.
    if (StageProgressTime < 1) return;
    // The clock shows whole seconds: while the second and the label's text are those it was last given, the same
    // text would be set again, which changes nothing.
    struct Shown {
        const Label* label = nullptr;
        int whole = -1;
        std::string text;
    };
    // Kept between calls, so the label is compared too: a new one gets its text even within the
    // same second. Comparing the text notices when something else has written to the label.
    static Shown shown;
    const int whole = TruncToInt(StageProgressTime);
    Label& label = *StageProgressTimeTxt;
    if (shown.label == &label && shown.whole == whole && label.Text() == shown.text) return;
    label.SetText(HudText::Clock(StageProgressTime));
    // At 12.4 seconds the label is set, and at 12.9 it is left alone. The text is read back from
    // the label, so the next comparison is with what the label itself reports.
    shown = {&label, whole, label.Text()};
}

}  // namespace vorlane
