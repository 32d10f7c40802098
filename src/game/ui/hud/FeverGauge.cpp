// The fever's gauge, its drain, and the stones that it sends into the bag.
#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "engine/Time.h"
#include "game/app/title/TitleManager.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/hud/UIBossTag.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/Windows.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"
#include "widgets/UiEffect.h"

namespace vorlane {
namespace {

// Fever units lost per second at game speed 1: a fever of 30 lasts 15 seconds, and twice the speed
// halves that.
constexpr float kDrainRate = 2;
constexpr float kCalmHeroSize = 1.5f;
constexpr float kStoneStagger = 0.05f;

/// A point of the icon's own space, at most `spread` from `target` along each axis.
Vec3 Near(Ref<Node> icon, Ref<Node> target, int spread) {
    const auto x = static_cast<float>(Random::Range(-spread, spread));
    const auto y = static_cast<float>(Random::Range(-spread, spread));
    // The random offset is added after the conversion, so `spread` counts in the units of the
    // icon's parent.
    return icon->Parent()->PointToLocal(target->Position()) + Vec3(x, y, 0);
}

void Bump(Ref<Node> bag) {
    // Back to 1 first: stones land close together, and a bump that cuts into another must not grow
    // from its enlarged size.
    bag->SetLocalScale(1);
    TweenScale::Begin(bag, 0.1f, Vec3::One * 2)->Then([bag] { bag->SetLocalScale(1); });
}

void FlyIntoBag(Ref<Node> stone, Ref<Node> bag, float delay) {
    TweenPosition::Begin(stone, 0.8f, Near(stone, bag, 20), delay)->Then([stone, bag] {
        Bump(bag);
        stone->SetActive(false);
    });
}

}  // namespace

void UiManager::ShowFeverStart(float seconds) {
    feverTime = seconds;
    FeverBuffIcon->SetActive(true);
    BuffGrid->Reposition();
    // With the HUD switched off the fever still runs and its buff icon is set; only the animations
    // are skipped.
    if (isOffUI) return;
    SetSkeletonAnimation(FeverAnim, "action", true);
    SetSkeletonAnimation(FeverNotiAnim, "animation", false);
    // The boss's entrance shouts in the same place: the newer one stands alone.
    if (bossTag) bossTag->HideBossSpr();
}

void UiManager::SetFeverSlider() {
    const int full = GameManager::Instance ? GameManager::Instance->MaxFever : 0;
    // A maximum of 0, as without a session, gives an empty gauge instead of a division by zero.
    // Fever 25 of 100 gives 0.25.
    const float share = full > 0 ? AccountManager::Instance()->Fever / static_cast<float>(full) : 0;
    if (HudUnseen()) {
        // Only the latest share is kept while nobody sees the gauge. Drawing one directly clears
        // it, so an old share cannot replace a newer one.
        feverAwaited = share;
        return;
    }
    feverAwaited.reset();
    ShowFeverShare(share);
}

void UiManager::ShowFeverShare(float share) {
    FeverSlider->SetFillAmount(share);
    // At each frame of a fever: joined, not formatted.
    FeverPercentTxt->SetText(std::to_string(TruncToInt(FeverSlider->FillAmount() * 100)) + '%');
}

void UiManager::DrainFever() {
    if (!GameManager::Instance->isFever) return;
    feverTime -= Time::Delta() * GameManager::Instance->GameSpeed() * kDrainRate;
    // During a fever feverTime is the master and the account's value its copy, overwritten at each
    // call.
    AccountManager::Instance()->Fever = feverTime;
    // Ends the fever before the gauge is drawn, so the slider gets 0 and not the small negative
    // rest of the last step.
    if (feverTime <= 0) SetInitFever();
    SetFeverSlider();
}

void UiManager::SetInitFever() {
    GameManager& session = *GameManager::Instance;
    AccountManager::Instance()->Fever = 0;
    feverTime = 0;
    session.MaxFever = Tables::Define::Int("Awake_Max_value", session.MaxFever);
    session.isFever = false;
    session.SetGameSpeed(GameManager::kNormalSpeed);
    SoundManager::Instance()->SetPitchBgm(1);

    SetShown(FeverAnim, false);
    SetShown(FeverNotiAnim, false);
    FeverAnim->Play("idle", true);
    SetShown(PlayerLevelTxt, true);
    FeverBuffIcon->SetActive(false);
    BuffGrid->Reposition();

    if (const Ref<PlayerControl> hero = PlayerControl::Instance) {
        SetShown(hero->FeverEff, false);
        hero->ChangeSize(kCalmHeroSize);
    }
    // Called last, when the speed, the gauge and the hero are already back to normal for whatever
    // answers it.
    Windows::Call(WindowCall::FeverEnded);
}

void UiManager::OnClickFever() {
    if (TitleManager::isTest) AccountManager::Instance()->AddFever(static_cast<float>(GameManager::Instance->MaxFever));
}

// The stones spill out one after another, and the last one out leaves first.
void UiManager::PuriEffect() {
    const auto count = static_cast<float>(puriList.size());
    float place = 0;
    for (const Ref<Node>& stone : puriList) {
        // The wait before the second flight mirrors the delay of the first. Of five stones the
        // first starts at 0 and waits 0.2 s, the last starts at 0.2 s and waits 0; with the 0.9 s
        // flight, each sets off for the bag about 1.1 s after the start.
        const float secondDelay = (count - 1 - place) * kStoneStagger;
        stone->SetActive(true);
        // The stones are reused: FlyIntoBag left them hidden at the bag, so each is shown and put
        // back at the fever's animation first.
        stone->SetPosition(FeverAnim->node->Position());
        TweenPosition::Begin(stone, 0.9f, Near(stone, FeverAnim->node, 50), place * kStoneStagger)
            ->Then([stone, bag = BagObj, secondDelay] { FlyIntoBag(stone, bag, secondDelay); });
        ++place;
    }
}

}  // namespace vorlane
