/*
 * Shows how an arena battle ended, in two stages. OpenPending first puts up the win or loss with
 * points and rank marked as still being counted, and SetResultUI later fills in the settled
 * numbers. Between the two, isPending blocks closing through ManagerClosePopup, until either the
 * numbers arrive or the timeout gives up waiting. The coin and first-win lines are cloned from
 * existing labels when first needed. Closing the popup ends the battle state and changes the game
 * mode.
 */
#include "game/social/arena/UIArenaResult.h"

#include <exception>

#include "base/Format.h"
#include "engine/Time.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/CoinBoost.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/account/AccountManager.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/social/arena/ArenaFirstWinManager.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"
#include "widgets/UiElement.h"

namespace vorlane {
namespace {

constexpr const char* kRiseColor = "4aa3ff";
constexpr const char* kFallColor = "ff5a4a";
constexpr float kFadeSeconds = 0.1f;
/// Below a label, when the scene gives no gap of its own.
constexpr float kDefaultGap = 40;

std::string Labelled(std::string_view labelKey, std::string_view value) {
    return Format("[eac386]{0} :[-] [faefdf]{1}[-]", UiManager::GetText(labelKey), value);
}

// Expects a positive amount, as the plus is fixed text. Both gained points and places climbed are
// shown through it.
std::string Rise(std::int64_t amount) {
    return Format("[{0}]▲ +{1}[-]", kRiseColor, amount);
}

// The amount before any boost; callers pass it through CoinBoost before showing it.
int BaseCoins(bool isWin) {
    return isWin ? UIArenaResult::kWinCoins : UIArenaResult::kLossCoins;
}

void SetLine(const Ref<Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

}  // namespace

void UIArenaResult::PopupOpen() {
    UiManager::Instance->CloseAllPopup();
    SetActiveChildObj(true);
    // Fades in from the zero alpha that PopupClose leaves behind.
    TweenAlpha::Begin(node, kFadeSeconds, 1);
    if (GameManager::Instance) GameManager::Instance->CurrentDungeonTb = nullptr;
    if (UIStageReward::Instance) UIStageReward::Instance->SetIsNextStage(false);
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_74);
}

// Enters the counting stage, with a loading cover over it, and starts the clock that limits the
// wait.
void UIArenaResult::OpenPending(bool isWin) {
    isPending = true;
    // RefreshFirstWinLabel compares this moment with the time of the last grant to tell whether
    // the grant belongs to this battle.
    countingSince = Time::RealSinceStart();
    UiManager::Instance->SetArenaResultUI(isWin, 0, kCounting);
    if (UISystem::Instance) UISystem::Instance->SetLoading(true, false, "UI_Arena_Result_Pending");
    // Has to come before the timeout is started, or it would stop that as well.
    StopAllRoutines();
    Restart(pendingTimeout, ReleasePending());
}

// Ends the wait when no result has come in time: the cover goes and the popup can be closed, while
// the labels keep their counting text. A result that arrives later is still written by
// SetResultUI.
Routine UIArenaResult::ReleasePending() {
    co_await Seconds(kPendingSeconds);
    if (!isPending) co_return;
    isPending = false;
    if (UISystem::Instance) UISystem::Instance->SetLoading(false);
}

void UIArenaResult::ShowOutcome(bool isWin) {
    SetLine(ArenaResultSysTxt, UiManager::GetText(isWin ? "UI_Arena_Win" : "UI_Arena_Lose"));
    if (ArenaResultImg) ArenaResultImg->SetSprite(isWin ? "arena_win001" : "arena_lose001");
}

// Serves both stages. The rank kCounting marks the first; otherwise rank counts from zero, with a
// negative value for no rank.
void UIArenaResult::SetResultUI(bool isWin, int points, int rank) {
    if (rank == kCounting) {
        ShowOutcome(isWin);
        const std::string counting = UiManager::GetText("UI_Arena_CountingShort");
        SetLine(ArenaPointTxt, Labelled("UI_Arena_PointLabel", counting));
        SetLine(ArenaPointOffsetTxt, "-");
        SetLine(ArenaRankTxt, Labelled("UI_Arena_RankLabel", counting));
        SetLine(ArenaRankOffsetTxt, "-");
        // Coins can be shown before the counting ends because they are worked out from the win or
        // loss alone, without points or rank.
        EnsureCoinRewardLabel();
        SetLine(arenaCoinRewardTxt,
                Format("[eac386]{0} :[-] [faefdf]{1} +{2}[-]", UiManager::GetText("UI_Arena_Tab_Reward"),
                       UiManager::GetText("DungeonCoin"), CoinBoost::ArenaPreview(BaseCoins(isWin))));
        RefreshFirstWinLabel(false);
        return;
    }

    // The result is in, so closing is allowed again and the timeout has nothing left to release.
    isPending = false;
    pendingTimeout.Stop();
    if (UISystem::Instance) UISystem::Instance->SetLoading(false);
    ShowOutcome(isWin);

    AccountManager& account = *AccountManager::Instance();
    SetLine(ArenaPointTxt, Labelled("UI_Arena_PointLabel", ToText(account.ArenaScore, "#,0")));
    // Lost points bring their own minus, so -15 is shown after the falling arrow without an added
    // sign; 0 gives a dash.
    SetLine(ArenaPointOffsetTxt, points >= 1  ? Rise(points)
                                 : points < 0 ? Format("[{0}]▼ {1}[-]", kFallColor, points)
                                              : std::string("-"));
    SetLine(ArenaRankTxt, Labelled("UI_Arena_RankLabel", rank < 0 ? std::string("-") : ToText(rank + 1, "#,0")));
    const int before = account.ArenaRankBefore;
    std::string change = "-";
    // A smaller rank is better: from 10 to 7 shows a rise of 3, and from 7 to 10 a fall of 3. The
    // difference is positive in both cases, so the fall writes its minus itself. The dash stays if
    // the rank is unchanged or either one is missing.
    if (before >= 0 && rank >= 0 && rank < before) change = Rise(before - rank);
    if (before >= 0 && rank > before) change = Format("[{0}]▼ -{1}[-]", kFallColor, rank - before);
    SetLine(ArenaRankOffsetTxt, change);

    EnsureCoinRewardLabel();
    SetLine(arenaCoinRewardTxt,
            Format("[eac386]{0} :[-] [faefdf]{1} +{2}[-]", UiManager::GetText("UI_Arena_Tab_Reward"),
                   UiManager::GetText("DungeonCoin"), CoinBoost::ArenaShown(isWin, BaseCoins(isWin))));
    RefreshFirstWinLabel(isWin);
    // Kept in its zero-based form, which the records tab reads to show the player's place.
    account.ArenaRank = rank;
}

// Makes the coin line once, as a copy of the rank label; later calls find it and return. Callers
// run this before writing the text, since the copy starts out with the rank's.
void UIArenaResult::EnsureCoinRewardLabel() {
    if (arenaCoinRewardTxt || !ArenaRankTxt) return;
    const Ref<Node> copy = ArenaRankTxt->node->Clone(ArenaRankTxt->node->Parent());
    copy->SetName("ArenaCoinRewardTxt");
    float gap =
        ArenaPointTxt ? std::abs(ArenaPointTxt->node->LocalPosition().y - ArenaRankTxt->node->LocalPosition().y) : 0;
    // The new line keeps the spacing of the two above it. Points at y 20 and rank at -15 give a
    // gap of 35 and put it at -50; without a usable distance the default of 40 applies.
    if (gap < 1) gap = kDefaultGap;
    const Vec3 below = ArenaRankTxt->node->LocalPosition();
    copy->SetLocalPosition({below.x, below.y - gap, below.z});
    arenaCoinRewardTxt = copy->Get<Label>();
}

void UIArenaResult::RefreshFirstWinLabel(bool isWin) {
    std::string summary;
    try {
        // While counting, and after a loss, nothing was paid for this battle; a grant from before it began counting
        // was an earlier battle's.
        const Ref<ArenaFirstWinManager> manager = ArenaFirstWinManager::Existing();
        if (isWin && manager && manager->LastGrantRealtime >= countingSince) summary = manager->RecentGrantSummary();
    } catch (const std::exception&) {
        summary.clear();
    }
    // No summary covers a loss, the counting stage, an older grant and a failed query alike, and a
    // line left from an earlier battle is hidden.
    if (summary.empty()) {
        if (arenaFirstWinTxt) arenaFirstWinTxt->node->SetActive(false);
        return;
    }
    // Copied from the coin line, so EnsureCoinRewardLabel has to run first, as it does in both
    // stages.
    if (!arenaFirstWinTxt && arenaCoinRewardTxt) {
        const Ref<Node> copy = arenaCoinRewardTxt->node->Clone(arenaCoinRewardTxt->node->Parent());
        copy->SetName("ArenaFirstWinTxt");
        const Vec3 below = arenaCoinRewardTxt->node->LocalPosition();
        copy->SetLocalPosition({below.x, below.y - kDefaultGap, below.z});
        arenaFirstWinTxt = copy->Get<Label>();
    }
    if (!arenaFirstWinTxt) return;
    arenaFirstWinTxt->node->SetActive(true);
    arenaFirstWinTxt->SetText(Labelled("UI_Arena_FirstWinReward", summary));
}

// Refuses to close while the result is being counted and tells the player why.
void UIArenaResult::ManagerClosePopup() {
    if (isPending) {
        if (UISystem::Instance) UISystem::Instance->SetMsg(UiManager::GetText("UI_Arena_Counting"));
        return;
    }
    UIPopup::ManagerClosePopup();
}

void UIArenaResult::PopupClose() {
    SetActiveChildObj(false);
    UiElement::Of(node)->SetAlpha(0);
    GameManager& session = *GameManager::Instance;
    session.isReturnLobby = true;
    if (ArenaEnemyControl::Instance) ArenaEnemyControl::Instance->isBattleStart = false;
    if (PlayerControl::Instance) PlayerControl::Instance->isBattleStart = false;
    // Comes last, once the return to the lobby is requested and neither fighter is marked as in
    // battle.
    session.ChangeGameMode();
}

}  // namespace vorlane
