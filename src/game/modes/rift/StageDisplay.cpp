// The stage's title and goal line, and the cover behind which one field gives way to the next.
#include "base/Format.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/hud/UIBossTag.h"
#include "game/battle/session/GameManager.h"
#include "game/content/stages/UISleep.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/HudText.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

// Counted from UIAction, the title waits this long before it rises, and waits as long again once
// it is fully shown.
constexpr float kTitleDelay = 2.5f;
constexpr float kTitleRiseSeconds = 3;
constexpr Vec3 kTitleRest{0, -110, 0};
/// How far below its place the field's name starts to rise.
constexpr float kTitleRise = 40;

std::string DungeonTitle(const Tables::Dungeon& dungeon) {
    // In a rift battle the floor comes from the rift's stage, held to at least 1, and not from the
    // table row.
    const int floor =
        CrystalManager::IsCrystalBattle() ? std::max(CrystalManager::EffectiveStageForUi(), 1) : dungeon.Floor;
    return UiManager::GetText(dungeon.DungeonName) + HudText::Filled("Ui_Dungeon_Floor", floor);
}

const Tables::Stage* CurrentStage() {
    return Tables::Stage::Get(AccountManager::Instance()->GameStage);
}

std::string StageName(const Tables::Stage& stage) {
    // The last two digits of the key are the number put in the name: key 1203 gives 3.
    return HudText::Filled(stage.StageName, stage.key % 100);
}

int WaveCount() {
    // Without a monster manager the count is 0, which the callers treat as having no waves.
    return MonsterManager::Instance ? MonsterManager::Instance->GenMonsterStep : 0;
}

float WaveShare() {
    // The check for 0 guards the division. Step 3 of 5 waves gives 0.6 of the bar.
    return WaveCount() > 0 ? static_cast<float>(GameManager::Instance->StageStep) / static_cast<float>(WaveCount()) : 0;
}

std::string GoalLine(int step, int waves) {
    return "[dfbea0]" + HudText::Filled("UI_STAGE_TARGET_GOLE", Format("[fff8f1]{0}", step), waves);
}

std::string GoalLine() {
    return GoalLine(GameManager::Instance->StageStep, WaveCount());
}

std::size_t MonstersAlive() {
    return MonsterManager::Instance ? MonsterManager::Instance->MonsterList.size() : 0;
}

/// The count of the monsters alive, in the given format; empty when there is none.
std::string EnemiesLeft(std::string_view format, std::size_t alive) {
    return alive > 0 ? Format(format, HudText::Filled("UI_STAGE_REMAIN_ENEMY", alive)) : "";
}

/// Whether the waves of the stage being played end with its boss, rather than repeating.
bool IsAtFrontier() {
    const AccountManager& account = *AccountManager::Instance();
    auto& stages = Tables::Stage::data();
    // The table's last row counts as the last stage, so this relies on the rows being in order of
    // progress.
    const bool isLast = !stages.empty() && stages.at(stages.size() - 1).key == account.GameStage;
    const int next = account.GetNextStage();
    // A next stage of 0 also counts as the frontier. On stage 105, a next stage of 106 or 105
    // gives true and 103 gives false, as the player has gone back; the last stage gives false
    // whatever comes next.
    return !isLast && (next == 0 || next >= account.GameStage);
}

}  // namespace

// Closes the cover over the old field and prepares the title that UIAction later reveals. The
// callback runs once the cover has faded in, so the field can be changed behind it.
void UiManager::UISet(const Tables::Dungeon* dungeon, Callback callFinishedTween) {
    isEnd = true;
    if (bossTag) bossTag->SetActive(false);

    const Tables::Stage* stage = CurrentStage();
    // A dungeon takes precedence over the account's stage. With neither, the text stays as it was.
    if (dungeon || stage) {
        StageNameText->SetText(dungeon ? DungeonTitle(*dungeon) : StageName(*stage));
    }
    // In its own form, the one that it keeps while it is shown.
    if (sleepMode) sleepMode->ShowStage();
    // The last field's title may still be on its way.
    TweenAlpha::Begin(StageNameObj, 0, 0);

    UISystem::Instance->SetLoading(true, false);
    // A duration of 0 puts the crest at full strength at once, while the panel around it takes 0.1
    // seconds.
    TweenAlpha::Begin(LoadingPanel->node->Find("Crest"), 0, 1);
    const Ref<Tween> fade = TweenAlpha::Begin(LoadingPanel->node, 0.1f, 1);
    if (callFinishedTween) fade->Then(std::move(callFinishedTween));
}

// Opens the cover that UISet closed and then plays the title. The callback runs when the shade has
// gone, 3 seconds after the call: 1 of delay and 2 of fading.
void UiManager::UIAction(Callback callFinishedLoadTween) {
    UISystem::Instance->SetLoading(false);
    // The crest goes before the shade, as the portal opens in its very place.
    TweenAlpha::Begin(LoadingPanel->node->Find("Crest"), 0.5f, 0, 0.8f);
    TweenAlpha::Begin(LoadingPanel->node, 2, 0, 1)->Then(Bind([this, done = std::move(callFinishedLoadTween)] {
        // The callback comes before the lock is lifted, so whatever it sets up is in place by
        // then.
        if (done) done();
        LoadingLock->SetActive(false);
    }));

    // Puts the title at y -150, 40 below its rest at -110. It is still invisible here because
    // UISet took its alpha to 0.
    StageNameObj->SetLocalPosition(kTitleRest - Vec3::Up * kTitleRise);
    TweenPosition::Begin(StageNameObj, kTitleRiseSeconds, kTitleRest, kTitleDelay);
    // The fade runs alongside the rise: it starts at 2.5 seconds and is full at 5.5. The title
    // then holds for 2.5 more and is gone at about 8.1.
    TweenAlpha::Begin(StageNameObj, kTitleRiseSeconds, 1, kTitleDelay)->Then(Bind([this] {
        TweenAlpha::Begin(StageNameObj, 0.1f, 0, kTitleDelay);
    }));
}

// Gives the world box that covers the title over its whole rise, wherever along it the title is
// now. The present box is moved to the rest position, then stretched down by the length of the
// rise.
Rect UiManager::StageNamePath() const {
    const Vec3 scale = StageNameObj->Parent()->WorldScale();
    const Vec3 toRest = kTitleRest - StageNameObj->LocalPosition();
    Rect path = UiElement::Of(StageNameObj)->WorldBox();
    path.x += toRest.x * scale.x;
    // At scale 1 and at the start of the rise, the way to rest is 40 and the stretch takes 40
    // back, so the bottom stays put and the height grows by 40. At rest the bottom moves down by
    // 40 instead.
    path.y += toRest.y * scale.y - kTitleRise * scale.y;
    path.height += kTitleRise * scale.y;
    return path;
}

void UiManager::SetStageInfoText() {
    const GameManager& session = *GameManager::Instance;
    if (session.CurrentGameMode != GAME_MODE::NORMAL) {
        // Outside normal play without a dungeon row, the old text stays.
        if (session.CurrentDungeonTb) m_tStage->SetText(DungeonTitle(*session.CurrentDungeonTb));
    } else if (const Tables::Stage* stage = CurrentStage()) {
        m_tStage->SetText(Format("{0}-{1} {2}", stage->Chapter, stage->Zone, StageName(*stage)));
    }
}

void UiManager::SetChallenge(bool isOn) {
    StageProgressObj->SetActive(isOn);
    // Drops a line that was waiting for the HUD to be seen, as the text written next is newer.
    challengeAwaited.reset();
    ChallengeTxt->SetText(GoalLine());
    StageProgress->SetFillAmount(WaveShare());
}

// Works from the numbers stored in the line and not from the live state, so a line that waited
// shows the counts of the moment it was made.
void UiManager::ShowChallengeLine(const ChallengeLine& line) {
    using enum ChallengeLine::Kind;
    switch (line.kind) {
        case BossNext: ChallengeTxt->SetText("[dfbea0]" + GetText("UI_STAGE_GOAL_TITLE")); break;
        case WavesAndEnemies:
            // With no monster alive the second part is empty and only the waves show.
            ChallengeTxt->SetText(GoalLine(line.step, line.waves) + EnemiesLeft("  [FFF8F1]({0})[-]", line.alive));
            break;
        case Enemies: ChallengeTxt->SetText(EnemiesLeft("[FFF8F1]{0}[-]", line.alive)); break;
        case Nothing: ChallengeTxt->SetText(""); break;
    }
}

void UiManager::UpdateChallengeUI() {
    RefreshBossBtn();
    const GameManager& session = *GameManager::Instance;
    // The line is written where something sees it, and otherwise waits for a look with what it would have said.
    const auto write = [this](ChallengeLine line) {
        if (HudUnseen()) {
            // Each unseen update replaces the one before, so one line at most is waiting.
            challengeAwaited = line;
            return;
        }
        challengeAwaited.reset();
        ShowChallengeLine(line);
    };
    using enum ChallengeLine::Kind;
    if (IsAtFrontier()) {
        // The check for waves matters at step 0: without a monster manager the count is 0 too, and
        // the two would match.
        const bool bossIsNext = WaveCount() > 0 && session.StageStep == WaveCount();
        write(bossIsNext ? ChallengeLine{.kind = BossNext}
                         : ChallengeLine{.kind = WavesAndEnemies,
                                         .step = session.StageStep,
                                         .waves = WaveCount(),
                                         .alive = MonstersAlive()});
        StageProgress->SetFillAmount(WaveShare());
        return;
    }

    write(session.CurrentGameMode == GAME_MODE::NORMAL ? ChallengeLine{.kind = Enemies, .alive = MonstersAlive()}
                                                       : ChallengeLine{.kind = Nothing});
    // Away from the frontier the waves lead to no boss, so the bar is simply full.
    StageProgress->SetFillAmount(1);
    const bool heroIsDead = PlayerControl::Instance && PlayerControl::Instance->m_isDead;
    // Reached only away from the frontier, as the branch above returns. A dead hero cancels a
    // pending move to the next stage.
    if (heroIsDead && UIStageReward::Instance->IsNextStage()) UIStageReward::Instance->SetIsNextStage(false);
}

void UiManager::RefreshBossBtn() {
    BossObj->SetActive(BOSS_HUD_BTN_ENABLED);
}

void UiManager::StartBossMatch() {
    if (bossTag) bossTag->StartBossMatch();
}

}  // namespace vorlane
