#include "game/content/stages/UIStageReward.h"

#include <algorithm>

#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/GameAnalyticsManager.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/session/BossFarmConfig.h"
#include "game/content/stages/EntryTickets.h"
#include "game/content/stages/UIBoss.h"
#include "game/content/stages/UIDungeon.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/Define.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/util/Debug.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/Preferences.h"
#include "widgets/TouchArea.h"
#include "widgets/Tween.h"
#include "widgets/UiInput.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kFadeSeconds = 0.1f;
constexpr float kCellSeconds = 0.2f;
constexpr int kFailureHints = 5;
constexpr int kLastGoodsKey = 8;
constexpr int kDefaultRepeatSeconds = 2;
/// How long a tap aimed at the result still finds nothing under it once the result has closed by itself.
constexpr float kLateTapSeconds = 0.5f;
/// How long the result, come up over a window that the player was busy in, takes no tap on its buttons: a tap that
/// lands on them in that moment was aimed at the window.
constexpr float kEarlyTapSeconds = 0.5f;

bool InRiftBattle() {
    const Ref<CrystalManager> rift = CrystalManager::Existing();
    return rift && rift->CurrentBattle != CrystalManager::BattleKind::None;
}

void Play(SOUND_EFFECT sound) {
    SoundManager::Instance()->PlayEffect(sound);
}

bool IsFarmingByItself() {
    return AccountManager::IsBossFarmWindowActive() && AccountManager::Instance()->bossWindowAutoRunning;
}

/// Takes the first entry of a queue; null when it is empty.
template <class Record>
std::shared_ptr<Record> Take(std::deque<std::shared_ptr<Record>>& queue) {
    if (queue.empty()) return nullptr;
    std::shared_ptr<Record> first = std::move(queue.front());
    queue.pop_front();
    return first;
}

Tables::Dungeon* FloorAfter(const Tables::Dungeon& floor) {
    bool passed = false;
    for (Tables::Dungeon& row : Tables::Dungeon::data()) {
        if (passed && row.Type == floor.Type) return &row;
        passed = passed || row.key == floor.key;
    }
    return nullptr;
}

void ReportFailure(const Tables::Dungeon* floor) {
    const std::string name = floor ? UiManager::GetText(floor->DungeonName, true) : "";
    NetworkManager::Instance()->SaveLog("던전", "실패", "", "[던전 : " + name + "]");
    if (!floor) return;

    constexpr auto kFail = GameAnalyticsManager::Progress::Fail;
    if (floor->Type == ToInt(GAME_MODE::BOSS)) {
        const int boss = (floor->key - UIBoss::bossDungeonStartIndex) / UIBoss::bossDungeonGradeIndex;
        GameAnalyticsManager::Progression(kFail, Format("Boss_G{0}", boss), Format("F{0}", floor->Floor));
    } else {
        GameAnalyticsManager::Progression(kFail, Format("Dungeon{0}", floor->Type),
                                          Format("Floor{0:000}", floor->Floor));
    }
}

}  // namespace

void UIStageReward::OnStart() {
    std::string hints;
    for (int line = 1; line <= kFailureHints; ++line) {
        hints += Format("▶{0}\n", UiManager::GetText(Format("UI_STAGE_FAIL_DETAIL_LIST_{0}", line)));
    }
    failureHintTxt->SetText(hints);
    SetIsNextStage(Preferences::GetInt(kNextStageKey) == 1);
}

// ---- The switches ----

bool UIStageReward::IsNextStage() const {
    return autoNextStageToggle->Value();
}

void UIStageReward::SetIsNextStage(bool value) {
    SetToggleDirect(value);
    Preferences::SetInt(kNextStageKey, value ? 1 : 0);
    UiManager::Instance->ChangeAutoNextButtonImg(value);
}

void UIStageReward::SetToggleDirect(bool value) {
    autoNextStageToggle->SetValueQuietly(value);
    SetMessage(value);
}

bool UIStageReward::IsNextDungoen() const {
    return autoNextDungeonToggle->Value();
}

void UIStageReward::SetIsNextDungoen(bool value) {
    autoNextDungeonToggle->SetValueQuietly(value);
    if (UIDungeon::Instance) UIDungeon::Instance->autoNextDungoenToggle->SetValueQuietly(value);
    SetMessage(value);
}

void UIStageReward::OnToggled(Ref<Node> source) {
    OnClickAutoNextStage(source->Get<Toggle>()->Value());
}

void UIStageReward::OnClickAutoNextStage(bool value) {
    const GAME_MODE mode = BattleState::Mode();
    if (mode == GAME_MODE::BOSS || mode == GAME_MODE::ARENA) return;
    mode == GAME_MODE::NORMAL ? SetIsNextStage(value) : SetIsNextDungoen(value);
    GameManager::Instance->isNextClick = value;
}

// ---- The views ----

void UIStageReward::SetRewardExp(int exp) {
    expTxt->SetText(Format(UiManager::GetText("UI_STAGE_REWARD_EXP"), exp));
}

void UIStageReward::PopupOpen() {
    const GAME_MODE mode = BattleState::Mode();
    countdown.Stop();
    Play(SOUND_EFFECT::NO_71);
    Appear();
    ShowOutcome(true);
    Play(SOUND_EFFECT::NO_19);
    SoundManager::Instance()->SetBGMVolume(0);
    resultAni->Play("clear1");

    UiManager& hud = *UiManager::Instance;
    ItemList = std::exchange(hud.getItemQueue, {});
    MaterialList = std::exchange(hud.getMaterialQueue, {});
    JewelList = std::exchange(hud.getJewelQueue, {});
    PieceList = std::exchange(hud.getPieceQueue, {});
    ItemBoxList = std::exchange(hud.getUseItemQueue, {});
    SetRewardItem();

    SetShown(autoNextStageToggle, mode == GAME_MODE::NORMAL);
    SetShown(autoNextDungeonToggle, false);
    SetShown(rankArea, false);
    nextBtn->SetText(
        UiManager::GetText(mode == GAME_MODE::BOSS ? "UI_Challengeboss_TryAgain" : "UI_STAGE_NEXT_BOTTON"));
    backBtn->SetText(
        UiManager::GetText(mode == GAME_MODE::NORMAL ? "UI_STAGE_REPEAT_BOTTON" : "UI_STAGE_RETURN_BOTTON"));

    if (mode == GAME_MODE::NORMAL) {
        ShowStageResult();
    } else if (mode == GAME_MODE::BOSS) {
        SetShown(nextBtn, EntryTickets::OfBoss() >= 1);
        ShowClearRewardGoods();
        IsFarmingByItself() ? PrepareFarmRepeat() : SetMessage(false);
    } else {
        ShowDungeonResult();
    }
    backBtn->node->Parent()->Get<Grid>()->Reposition();
    countdown = Start(AutoNextStage());
}

void UIStageReward::Appear() {
    isStageClear = true;
    next = nullptr;
    openedInRift = InRiftBattle();
    openedInArena = BattleState::Mode() == GAME_MODE::ARENA;
    // Over a window that the player has open the result sits aside: a tap beside it still reaches that window.
    dimCover->SetEnabled(!WithAnotherWindow());
    guardsEarlyTaps = WithAnotherWindow();
    earlyTapsGuardedUntil = 0;
    UiElement::Of(node)->SetAlpha(0);
    FadeIn();
}

bool UIStageReward::WithAnotherWindow() const {
    return std::ranges::any_of(UiManager::Instance->PopupList,
                               [this](const Ref<UIPopup>& popup) { return popup && popup != this; });
}

void UIStageReward::OnOpenFrame() {
    // Once the windows that it came over have closed, the result holds the screen, as one that opened alone does: the
    // HUD beside it takes no taps while it is up.
    if (!dimCover->Enabled() && IsOpen() && !WithAnotherWindow()) dimCover->SetEnabled(true);
}

void UIStageReward::OnOpenLateFrame() {
    // From the frame that first shows the buttons, before it is drawn: a button that cannot be seen yet takes no tap
    // anyway. Each frame again, as the rewards' cells come one by one, each where a tap may already be on its way.
    // The sleep screen hides them and takes every tap itself: they show, and are guarded, once it is lifted.
    const double now = Time::Unscaled();
    const bool uncovered = IsOpen() && !(UiManager::Instance && UiManager::Instance->IsSleepMode);
    if (guardsEarlyTaps && uncovered && UiElement::Of(node)->Alpha() > UiElement::kInvisibleAlpha) {
        guardsEarlyTaps = false;
        earlyTapsGuardedUntil = now + kEarlyTapSeconds;
    }
    if (uncovered && now < earlyTapsGuardedUntil) {
        UiInput::GuardButtonsWhileShown(node, static_cast<float>(earlyTapsGuardedUntil - now));
    }
}

void UIStageReward::ShowOutcome(bool cleared) {
    SetShown(clearView, cleared);
    SetShown(resultAni, cleared);
    SetShown(failureView, !cleared);
    SetShown(resultImg, !cleared);
    titleTxt->SetText(UiManager::GetText(cleared ? "UI_STAGE_REWARD" : "UI_ALARM"));
}

void UIStageReward::LoopClearAnimation() {
    resultAni->Play("clear2", true);
}

void UIStageReward::ShowStageResult() {
    const AccountManager& account = *AccountManager::Instance();
    auto& stages = Tables::Stage::data();
    SetMessage(IsNextStage());
    SetShown(nextBtn, !stages.empty() && account.BestStage() < stages.at(stages.size() - 1).key);

    const Tables::Stage* stage = Tables::Stage::Get(account.GameStage);
    if (!stage) return ShowGoods({}, 0);
    ShowGoods("com_a_001", _bossGold >= 0 ? std::exchange(_bossGold, -1) : stage->BossGold);
}

void UIStageReward::ShowDungeonResult() {
    const int grade = GameManager::Instance->GetRank();
    const bool isBest = grade == 0;
    SetShown(rankArea, true);
    for (int i = 0; i < std::ssize(Rank); ++i) SetShown(Rank[i], i == grade);
    SetShown(nextBtn, isBest);
    SetShown(autoNextDungeonToggle, isBest);
    SetIsNextDungoen(isBest && IsNextDungoen());
    ShowClearRewardGoods();
}

void UIStageReward::ShowClearRewardGoods() {
    if (const Tables::Reward* reward = GameManager::Instance->GetDungeonClear()) {
        for (std::size_t i = 0; i < reward->ItemKey.size(); ++i) {
            if (reward->ItemKey[i] > kLastGoodsKey) continue;
            const Tables::Goods* goods = Tables::Goods::Get(reward->ItemKey[i]);
            return ShowGoods(goods ? goods->GoodsIcon : "", ValueAt(reward->ItemQty, i));
        }
    }
    ShowGoods({}, 0);
}

void UIStageReward::ShowGoods(std::string_view icon, std::int64_t amount) {
    goodsImg->SetSprite(icon);
    SetShown(goodsImg, amount > 0);
    goodsTxt->SetText(Format("{0:#,0}", amount));
}

void UIStageReward::SetRewardItem() {
    const bool dropped =
        !ItemList.empty() || !MaterialList.empty() || !JewelList.empty() || !PieceList.empty() || !ItemBoxList.empty();
    ArrangeForDrops(dropped);
    Restart(cellSequence, AddItem());
}

Routine UIStageReward::AddItem() {
    rewardGrid->node->DestroyChildren();
    while (AddNextCell()) co_await Seconds(kCellSeconds);
    UiManager::Instance->ClearQueuesInven();
}

bool UIStageReward::AddNextCell() {
    const auto show = [this](auto fill, bool isOpenEffect = true) {
        const Ref<ItemSlot> cell = AddCell();
        fill(*cell);
        cell->SetEffectOn(0, isOpenEffect);
        return true;
    };
    if (const auto item = Take(ItemList)) {
        return show([&](ItemSlot& cell) { cell.SetItemInfo(item, std::max<int>(item->Count, 1)); }, false);
    }
    // By key, since tickets travel in the materials' queue and companions in the pieces'.
    const auto showKey = [&show](int key, int count) {
        return show([=](ItemSlot& cell) { cell.SetSlotInfo(key, count); });
    };
    if (const auto material = Take(MaterialList)) return showKey(material->MaterialKey, material->Count);
    if (const auto jewel = Take(JewelList)) return showKey(jewel->JewelKey, jewel->Count);
    if (const auto piece = Take(PieceList)) return showKey(piece->PieceKey, piece->Count);
    if (const auto box = Take(ItemBoxList)) return showKey(box->UseItemKey, box->Count);
    return false;
}

void UIStageReward::PopupOpenFailure() {
    UiManager& hud = *UiManager::Instance;
    const GAME_MODE mode = BattleState::Mode();
    hud.OpenPopupStack(this);
    if (!IsOpen()) {
        // The manager is busy. It finds the popup open when its turn comes, and so shows no clear over the defeat.
        node->MoveToLast();
        hud.PopupList.push_back(this);
        countdownTxt->SetText("");
        Appear();
    }
    ShowOutcome(false);
    time = kCountdownSeconds;

    if (mode == GAME_MODE::NORMAL) {
        SetIsNextStage(false);
    } else if (mode != GAME_MODE::ARENA) {
        SetIsNextDungoen(false);
        ReportFailure(GameManager::Instance->CurrentDungeonTb);
    }
    isStageClear = true;

    if (mode == GAME_MODE::BOSS && AccountManager::IsBossFarmWindowActive()) {
        AccountManager::Instance()->bossWindowAutoRunning = true;
        PrepareFarmRepeat();
        Restart(countdown, AutoNextStage());
    }
}

// ---- The countdown ----

void UIStageReward::SetMessage(bool goesOn) {
    message = UiManager::GetText(goesOn ? "Ui_Dungeon_Next_Stage_Message" : "Ui_Dungeon_Exit_Message");
    if (countdown) ShowCountdown();
}

void UIStageReward::PrepareFarmRepeat() {
    time = static_cast<float>(Tables::Define::Int("Boss_FarmWindow_RepeatInterval", kDefaultRepeatSeconds));
    message = "{0}";
}

void UIStageReward::ShowCountdown() {
    countdownTxt->SetText(Format(message, TruncToInt(time) - elapsedSeconds));
}

Routine UIStageReward::AutoNextStage() {
    for (elapsedSeconds = 0; elapsedSeconds <= TruncToInt(time); ++elapsedSeconds) {
        ShowCountdown();
        if (elapsedSeconds == TruncToInt(time)) {
            ActUnattended();
            SetShown(resultAni, false);
            break;
        }
        co_await Seconds(1);
    }
}

void UIStageReward::ActUnattended() {
    // Asked first: going on to the next stage may put up a cover of its own.
    const bool onTop = UiManager::Instance->TopPopup() == this;
    ActOnCountdown();
    // A player reaching for Next as the countdown runs out must not press the summon or the level-up beneath. A result
    // that stays, as after a dungeon floor not cleared, keeps its buttons for the player's taps, and one under a window
    // opened over it took none of them: that window keeps its buttons. Beside its buttons a tap was not meant for it.
    if (!IsOpen() && onTop) UiInput::GuardButtons(node, kLateTapSeconds);
}

void UIStageReward::ActOnCountdown() {
    if (Overtaken()) return ManagerClosePopup();
    AccountManager& account = *AccountManager::Instance();
    switch (BattleState::Mode()) {
        case GAME_MODE::ARENA: break;
        case GAME_MODE::BOSS:
            if (IsFarmingByItself()) {
                UiManager::Instance->ClearQueuesInven();
                return OnClickNext();
            }
            account.StopBossFarmWindowAuto();
            break;
        case GAME_MODE::NORMAL:
            if (IsNextStage()) return OnClickNext();
            account.GameStage = GameManager::Instance->tempStage;
            break;
        default:
            if (IsNextDungoen()) return OnClickNext();
    }
    ManagerClosePopup();
}

// ---- What is played next ----

void UIStageReward::OnClickNext() {
    // The buttons still answer while the closed popup fades.
    if (!IsOpen()) return;
    Play(SOUND_EFFECT::NO_5);
    if (Overtaken()) return ManagerClosePopup();
    switch (BattleState::Mode()) {
        case GAME_MODE::ARENA: return;
        case GAME_MODE::BOSS: return RetryBoss();
        case GAME_MODE::NORMAL: return GoToNextStage();
        default: return GoToNextFloor();
    }
}

void UIStageReward::GoToNextStage() {
    AccountManager& account = *AccountManager::Instance();
    GameManager& session = *GameManager::Instance;
    const int held = account.GameStage;
    session.isNextClick = true;
    if (held == session.tempStage) account.GameStage = account.GetAutoNextStage(held);
    session.tempStage = held;
    ManagerClosePopup();
}

void UIStageReward::GoToNextFloor() {
    const Tables::Dungeon* floor = GameManager::Instance->CurrentDungeonTb;
    if (!floor) return StopAndClose();
    if (ValueAt(AccountManager::Instance()->dungeonClearStageList, floor->Type - 1) < floor->Floor) return;

    NetworkManager::Instance()->InitDungeon(Bind([this, floor](const std::vector<std::string>&) {
        if (EntryTickets::OfDungeon(floor->Type) < 1) return StopAndClose();
        GameManager::Instance->isNextClick = true;
        next = FloorAfter(*floor);
        ManagerClosePopup();
    }));
}

void UIStageReward::RetryBoss() {
    const Ref<UIBoss> lobby = UIBoss::Instance;
    if (!lobby || !lobby->CurrentDungeonTb) {
        Debug::LogError("[UIStageReward] BOSS 재도전: CurrentDungeonTb is null — 재진입 취소(티켓 미차감)");
        return StopAndClose();
    }
    const bool isFarming = IsFarmingByItself();
    if (!isFarming) {
        if (!EntryTickets::SpendBossTicket()) return StopAndClose();
        // As at the lobby's entry: a fight already paid for must not come back free after a kill.
        LocalDataManager::Instance()->SaveTickets();
    }

    BossFarmConfig::MarkEntry(isFarming ? AccountManager::BossFarmWindowRewardMul() : 1);
    lobby->ChallengeBoos();
    onClickRetryBoos = true;
    ManagerClosePopup();
}

bool UIStageReward::Overtaken() const {
    return (!openedInRift && InRiftBattle()) || (!openedInArena && BattleState::Mode() == GAME_MODE::ARENA);
}

void UIStageReward::StopAndClose() {
    SetIsNextDungoen(false);
    ManagerClosePopup();
}

void UIStageReward::OnClickBack() {
    if (!IsOpen()) return;
    Play(SOUND_EFFECT::NO_5);
    if (BattleState::Mode() != GAME_MODE::NORMAL) return StopAndClose();
    SetIsNextStage(false);
    ManagerClosePopup();
}

void UIStageReward::PopupClose() {
    isStageClear = true;
    SetShown(resultAni, false);
    countdown.Stop();

    const Ref<GameManager> session = GameManager::Instance;
    const bool overtaken = Overtaken();
    if (BattleState::Mode() != GAME_MODE::NORMAL && !overtaken) session->isReturnLobby = true;
    if (!IsOpen()) return;

    TweenAlpha::Begin(node, kFadeSeconds, 0);
    cellSequence.Stop();
    rewardGrid->node->DestroyChildren();
    if (overtaken) {
        // The game has gone on to a rift or arena battle entered over this result, which its end brings back from.
        next = nullptr;
        onClickRetryBoos = false;
        return;
    }
    if (!session) return;
    if (!std::exchange(onClickRetryBoos, false)) session->CurrentDungeonTb = std::exchange(next, nullptr);
    session->ChangeGameMode();
}

}  // namespace vorlane
