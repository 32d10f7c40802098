/*
 * Drives the boss bar from three sides: a match start shows it and plays the entrance banner,
 * health changes move the gauge and its words, and a frame callback runs the farm countdown. Words
 * that nobody could see are parked in awaitedShare until ShowAwaited writes them, and both
 * SetBossHP and SetGaugeOverride clear that value when they write newer words. The entrance must
 * be placed at normal scale before it is enlarged for its slam.
 */
#include "game/battle/hud/UIBossTag.h"

#include <algorithm>
#include <utility>

#include "base/Format.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/hud/BuffSlot.h"
#include "game/battle/hud/UiBossBuffTag.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/Slider.h"
#include "widgets/Tween.h"
#include "widgets/UiEffect.h"
#include "widgets/UiElement.h"

namespace vorlane {
namespace {

constexpr int kSecondsPerMinute = 60;
constexpr float kEntranceFadeSeconds = 0.3F;
constexpr float kEntranceScale = 1.6F;
/// At the far end of the boss's buffs.
constexpr Vec3 kFarmTimerUnderBar{100, -60, 0};
/// Without a health bar the countdown takes the bar's place, raised clear of the challenge's break bar under it.
constexpr Vec3 kFarmTimerOverBreakBar{0, 16, 0};

}  // namespace

void UIBossTag::SetActive(bool show) {
    rootObj->SetActive(show);
}

void UIBossTag::StartBossMatch() {
    SetActive(true);
    if (const Ref<UiBossBuffTag> buffs = UiManager::Instance->bossBuffTag) buffs->SetActive(true);
    PlayBossImg();
}

void UIBossTag::PlaceEntrance() {
    constexpr float kGap = 8;
    const Ref<Node> banner = notiEnterBossAnim->node;
    if (!entranceAt) entranceAt = banner->LocalPosition();
    // Each showing starts again from the designed place, so earlier downward shifts don't add up.
    // The scale is reset too, because the band is measured below and an enlarged one would give a
    // wrong top edge.
    banner->SetLocalPosition(*entranceAt);
    banner->SetLocalScale(Vec3::One);
    const Ref<UiBossBuffTag> buffs = UiManager::Instance ? UiManager::Instance->bossBuffTag : nullptr;
    const Ref<Node> band = banner->Find("Band");
    if (!buffs || !band) return;

    // The buffs' row, with or without icons in it yet.
    const Ref<Node> row = buffs->BuffSlotTrans;
    // Taking the lower of the drawn bounds and half a cell under the row's position reserves one
    // line of icons even while the row is empty.
    const float rowBottom = std::min(WidgetBounds(row, nullptr).Min().y, row->Position().y - BuffSlot::kCellSize.y / 2);
    // With the row's bottom at 300 and the band's top at 310, this is 310 - 292 = 18, and the
    // banner drops by 18. A band top at 280 gives -12 and the banner stays.
    const float above = WidgetBounds(band, nullptr).Max().y - (rowBottom - kGap);
    if (above > 0) banner->SetPosition(banner->Position() - Vec3(0, above, 0));
}

void UIBossTag::PlayBossImg() {
    // The rampage shouts in the same place: the newer one stands alone.
    if (const Ref<UiManager> ui = UiManager::Instance) SetShown(ui->FeverNotiAnim, false);
    UiManager::SetSkeletonAnimation(notiEnterBossAnim, "animation", false);
    PlaceEntrance();

    // The banner slams down, and fades as the effect behind it ends.
    const Ref<Node> banner = notiEnterBossAnim->node;
    banner->SetLocalScale(kEntranceScale);
    TweenScale::Begin(banner, kEntranceFadeSeconds, Vec3::One)->ease = Ease::OutBack;
    // The previous showing faded this to 0. For an effect of 2 seconds the new fade waits 1.7 and
    // ends with it.
    notiEnterBossAnim->SetAlpha(1);
    TweenAlpha::Begin(banner, kEntranceFadeSeconds, 0, notiEnterBossAnim->Duration() - kEntranceFadeSeconds)
        ->Then(CLICK(HideBossSpr));
}

void UIBossTag::HideBossSpr() {
    notiEnterBossAnim->node->SetActive(false);
}

void UIBossTag::SetBossHP() {
    const Ref<MonsterControl> boss = GameManager::Instance->m_Boss;
    if (!boss) return;

    // 4500 health of 18000 sets 0.25, and the words below are made from 25.
    bossHp->SetValue(static_cast<float>(boss->HealthPoint) / boss->GetStat(STAT::HP));
    if (UiManager::HudUnseen()) {
        awaitedShare = bossHp->Value();
        return;
    }
    awaitedShare.reset();
    BossHpPercentText->SetText(Utility::PercentText(bossHp->Value() * 100, "0"));
}

void UIBossTag::ShowAwaited() {
    // The exchange empties the value as it reads it, so a second call writes nothing.
    if (const auto share = std::exchange(awaitedShare, std::nullopt); share && BossHpPercentText) {
        BossHpPercentText->SetText(Utility::PercentText(*share * 100, "0"));
    }
}

void UIBossTag::SetGaugeOverride(float ratio, const std::string& text) {
    bossHp->SetValue(ratio);
    // A share still waiting from SetBossHP would otherwise replace this text at the next look.
    awaitedShare.reset();
    BossHpPercentText->SetText(text);
}

void UIBossTag::SetBossName(const std::string& name) {
    const Ref<MonsterControl> boss = GameManager::Instance->m_Boss;
    // Without a boss or its stats the name is still written, with element 0.
    const int element = boss && boss->Stat ? boss->Stat->MonsterProperties : 0;
    BossNameTxt->SetText(
        Format("[f9e8c2]{0} / {1}[-]", name, UiManager::GetText(Format("Properties_Type_{0}", element))));
}

void UIBossTag::OnFrame() {
    // Under the sleep screen's cover nothing sees the timer; waking shows it in its own frame, before it is drawn.
    if (BattleState::IsAsleep()) return;
    const bool facesBoss = IsShown() || BattleState::Mode() == GAME_MODE::BOSS;
    const bool isFarming = facesBoss && AccountManager::IsBossFarmWindowActive();
    farmTimerLabel->node->SetActive(isFarming);
    if (!isFarming) return;
    farmTimerLabel->node->SetLocalPosition(IsShown() ? kFarmTimerUnderBar : kFarmTimerOverBreakBar);

    const int seconds = TruncToInt(AccountManager::BossFarmWindowRemainSeconds());
    // The label is rewritten only when the whole second changes: 125.9 and 125.2 both count as
    // 125, shown as 02:05.
    if (std::exchange(shownFarmSeconds, seconds) == seconds) return;
    const std::string format = UiText::Get("UI_BossTag_FarmTimer", "[73F33E]무한파밍 {0:D2}:{1:D2}[-]",
                                           "[73F33E]Endless Farming {0:D2}:{1:D2}[-]");
    farmTimerLabel->SetText(Format(format, seconds / kSecondsPerMinute, seconds % kSecondsPerMinute));
}

}  // namespace vorlane
