/*
 * Drives a battle session from scene entry to the back key. Creation restores the speed, builds
 * the companion models and looks up table values and ad buff rows; the start step then applies the
 * frame rate, the pet's buff and the ad buffs, so it relies on creation having run. Each frame
 * ticks the death watchdog, restarts automatic battle that has stalled, and counts down to the
 * next hunting log. Timers of the ad buffs and the log live on the account, not here, and the HUD
 * and the hero are reached through their singletons.
 */
#include "game/battle/session/GameManager.h"

#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/app/App.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "game/actions/NetworkManager.h"
#include "game/app/settings/UISetting.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/CameraControl.h"
#include "game/battle/field/FxBudget.h"
#include "game/battle/field/LowSpecMode.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/session/Allies.h"
#include "game/battle/session/ClearResultDelay.h"
#include "game/battle/session/DeathStallWatchdog.h"
#include "game/battle/session/SessionStart.h"
#include "game/content/events/FirstDays.h"
#include "game/content/missions/GuideNpcTalk.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/LoadPerf.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/power/PowerV2.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/layout/PortraitHudLayout.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/Preferences.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"

namespace vorlane {
namespace {

// Despite its name, this key stores a position in kFrameCaps, not a resolution.
constexpr const char* kFrameRateKey = "ResolutionIdex";
constexpr const char* kFrameRateMigratedKey = "Local_FrameDefault45_v1";
/// By the value of the frame-rate setting.
constexpr std::array kFrameCaps = {30, 45, 60};
// These are positions in kFrameCaps: 0 caps at 30, 1 at 45 and 2 at 60. Players have them saved,
// so reordering the caps would change what a saved choice means.
constexpr int kLowFrameRate = 0;
constexpr int kDefaultFrameRate = 1;
constexpr int kHighFrameRate = 2;

constexpr float kAutoPlayStallSeconds = 3;

// Goes from the offer's name to its row, and from there to the buff row. A null result is allowed:
// ApplyAdBuff then leaves the hero alone but still updates the HUD.
Tables::BuffData* AdBuffRow(std::string_view name) {
    const Tables::ADBuffData* offer = Tables::ADBuffData::Get(name);
    return offer ? Tables::BuffData::Get(offer->Buff_Index) : nullptr;
}

// Only the first UI root is adapted; without a root nothing happens.
void AdaptUiToScreen() {
    if (UiRoot::All().empty()) return;
    const Ref<Node> root = UiRoot::All().front()->node;
    root->GetOrAdd<UIOrientationAdapter>();
    root->GetOrAdd<PortraitHudLayout>();
}

/// The highest rate was once the default. Whoever still has it is moved down, once.
void MigrateFrameRate() {
    // The flag is written whatever the saved rate is, so the move happens once at most. A saved 2
    // becomes 1, a cap of 45 instead of 60; a player who then picks 2 again keeps it.
    if (Preferences::GetInt(kFrameRateMigratedKey) != 0) return;
    Preferences::SetInt(kFrameRateMigratedKey, 1);
    if (Preferences::GetInt(kFrameRateKey) == kHighFrameRate) Preferences::SetInt(kFrameRateKey, kDefaultFrameRate);
}

/// Gives whether the buff is active.
bool ApplyAdBuff(const Tables::BuffData* buff, float secondsLeft, Ref<Label> UiManager::* timer,
                 Ref<Node> UiManager::* effect) {
    const bool isPermanent = AccountManager::Instance()->IsBuyDeleteAdv;
    const bool isActive = isPermanent || secondsLeft > 0;
    if (const UiManager* hud = UiManager::Instance.Get()) {
        // A permanent buff has no time to show, so its timer is hidden while its effect stays.
        // With the purchase and 0 seconds left only the effect shows; with 30 seconds and no
        // purchase both do.
        SetShown(hud->*timer, isActive && !isPermanent);
        SetShown(hud->*effect, isActive);
    }
    if (buff && PlayerControl::Instance) PlayerControl::Instance->AddOrRemoveADVBuff(buff->key, isActive);
    return isActive;
}

/// The hero stands idle among monsters, in plain view, although the player has chosen automatic battle.
bool IsAutoPlayStalled(const GameManager& session) {
    // m_isAutoPlay is what the hero is doing, while the "IsAuto" preference is what the player
    // chose, 1 if never set. A stall is the two disagreeing with nothing on screen to explain it.
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (Utility::nowScene != SCENE::INGAME || session.isWin || !hero || hero->m_isDead || hero->m_isAutoPlay) {
        return false;
    }
    const Ref<UiManager> hud = UiManager::Instance;
    if (!hud || hud->isEnd || hud->IsSleepMode || hud->PopupType != FULL_POPUP_TYPE::NONE || !hud->PopupList.empty()) {
        return false;
    }
    return MonsterManager::Instance && !MonsterManager::Instance->MonsterList.empty() &&
           Preferences::GetInt("IsAuto", 1) == 1;
}

void RunHuntingLog() {
    AccountManager& account = *AccountManager::Instance();
    account.SaveLogTime -= Time::Delta();
    if (account.SaveLogTime > 0) return;

    account.SaveLogTime = AccountManager::kHuntingLogSeconds;
    // The clearing is handed over as a callback because Keys() and Values() in the same call still
    // need the full tally.
    const auto emptyTally = [] { AccountManager::Instance()->monsterKillGoodsDic.clear(); };
    NetworkManager::Instance()->SaveLog("", "사냥 획득", "", "", emptyTally, account.monsterKillGoodsDic.Keys(),
                                        account.monsterKillGoodsDic.Values());
    Resources::ReleaseUnused();
}

}  // namespace

void GameManager::OnCreate() {
    LoadPerf::Step("GameManager created");
    // The first live session keeps the slot; a later one does not displace it.
    if (!Instance) Instance = this;
    Utility::nowScene = SCENE::INGAME;
    Time::SetScale(1);
    ClearResultDelay::Reset();
    AdaptUiToScreen();
    InitInfo();
    SoundManager::Instance()->SetBGM(SOUND_BGM::NO_0);

    GoblinReward_MInMax_Value = Tables::Define::RequiredFloat("GoblinReward_MInMax_Value");
    TreasureGoblinTime = Tables::Define::RequiredFloat("Treasure_Goblin_Create_Time");
    MaxFever = Tables::Define::RequiredInt("Awake_Max_value");
    // ADBuffSet reads these rows from OnStart on, so they must be looked up here.
    ADBuff_1 = AdBuffRow("BattleScenes_First_Ad_Buff");
    ADBuff_2 = AdBuffRow("BattleScenes_Second_Ad_Buff");
    ADBuff_3 = AdBuffRow("BattleScenes_Third_Ad_Buff");
    ADBuff_4 = AdBuffRow("BattleScenes_Fourth_Ad_Buff");
}

// The saved speed replaces the member's initial 2, with kNormalSpeed as the fallback. Without a
// HUD only the texts are skipped; the companions are built either way.
void GameManager::InitInfo() {
    m_gameSpeed = Preferences::GetFloat("GameSpeed", kNormalSpeed);
    if (const Ref<UiManager> hud = UiManager::Instance) {
        hud->SetStageInfoText();
        hud->SetGoldInfoText();
        hud->SetDiaInfoText();
        hud->SetPuriInfoText();
    }
    SetMercenary();
    SetPet();
}

void GameManager::OnStart() {
    LoadPerf::Step("GameManager started");
    SetFrameRate();
    // The order matters: this step comes before the pet gets its buff, and AfterAdBuffs runs once
    // ADBuffSet has set the isActiveAdvBuff flags.
    SessionStart::BeforeCompanions();
    StartPet();
    ADBuffSet();
    SessionStart::AfterAdBuffs();
}

void GameManager::StartPet() {
    const std::shared_ptr<PetInfo> joined = AccountManager::Instance()->Pet;
    const Ref<PetControl> pet = PetControl::Instance;
    if (!joined || !pet) return;

    // The buff is found through party row, skill and buff row. A missing link costs only the buff;
    // the pet can still be shown below.
    const Tables::Party* row = Tables::Party::Get(joined->PetKey);
    const Tables::Skill* skill = row ? Tables::Skill::Get(row->skill) : nullptr;
    if (const Tables::BuffData* buff = skill ? Tables::BuffData::Get(skill->BuffKey) : nullptr) {
        pet->SetBuffToTarget(buff, {}, skill->key, pet);
    }

    if (CurrentGameMode != GAME_MODE::NORMAL || !Allies::IsPetHidden()) return;
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    // The pet is moved to its place by the hero before it is shown, so that it does not appear
    // where it last stood.
    if (hero && hero->PetPosition) pet->node->SetPosition(hero->PetPosition->Position());
    Allies::ShowPet();
}

void GameManager::OnFrame() {
    DeathStallWatchdog::Tick();
    WatchAutoPlay();
    RunHuntingLog();
}

void GameManager::WatchAutoPlay() {
    // One frame that fails the check sets the timer back to 0, so only an unbroken stall counts:
    // 2.9 seconds followed by an opened popup start again from nothing.
    autoPlayStuckTimer = IsAutoPlayStalled(*this) ? autoPlayStuckTimer + Time::Delta() : 0;
    if (autoPlayStuckTimer <= kAutoPlayStallSeconds) return;

    // No null check is needed: the timer can pass the limit only in a frame in which
    // IsAutoPlayStalled has found a MonsterManager. The reset below allows another full wait
    // before the next try.
    MonsterManager::Instance->SetAutoPlay(true);
    autoPlayStuckTimer = 0;
}

void GameManager::SetRenderScale(float scale) {
    Graphics::Settings().renderScale = scale;
}

void GameManager::SetFrameRate() {
    SetRenderScale(LowSpecMode::NormalRenderScale());
    // Has to run before the choice is read, or the old default would apply for one more session.
    MigrateFrameRate();

    const int choice = Preferences::GetInt(kFrameRateKey, kDefaultFrameRate);
    // A saved value outside the list leaves the current cap as it is.
    if (choice >= 0 && choice < std::ssize(kFrameCaps)) App::SetFrameCap(kFrameCaps.at(choice));
    // The lowest rate switches the effect budget to low spec by itself; ultra mode does so at any
    // rate.
    FxBudget::LowSpec = choice == kLowFrameRate || LowSpecMode::UltraOn();
    if (CameraControl::Instance) CameraControl::Instance->SetBloom();
    LowSpecMode::Apply();
}

// Works from the account's current state, so an expired buff is taken off the hero by the same
// call that would add a running one.
void GameManager::ADBuffSet() {
    const AccountManager& account = *AccountManager::Instance();
    isActiveAdvBuff_1 = ApplyAdBuff(ADBuff_1, account.AdvBuff1Time, &UiManager::atkTime, &UiManager::AdBuff1Effect);
    isActiveAdvBuff_2 = ApplyAdBuff(ADBuff_2, account.AdvBuff2Time, &UiManager::moveTime, &UiManager::AdBuff2Effect);
    isActiveAdvBuff_3 = ApplyAdBuff(ADBuff_3, account.AdvBuff3Time, &UiManager::moneyTime, &UiManager::AdBuff3Effect);
    isActiveAdvBuff_All =
        ApplyAdBuff(ADBuff_4, account.AdvBuff4Time, &UiManager::puristoneTime, &UiManager::AdBuff4Effect);

    // The badge asks for a buff to start: none is left to start while the three run, also after a restart.
    if (const Ref<UiManager> hud = UiManager::Instance) {
        SetShown(hud->AdvBuffNewObj, !(isActiveAdvBuff_1 && isActiveAdvBuff_2 && isActiveAdvBuff_3));
    }
}

// A press is spent on the first layer that takes it: sleep screen, guide talk, cell box, top
// popup, menu, and only then the question of leaving.
void GameManager::OnTouchBack() {
    // The sleep screen covers everything: the back key wakes it, as a tap does, and asks nothing of what lies below.
    if (UiManager::Instance->IsSleepMode) return UiManager::Instance->OnClickSleepModeOff();
    if (GuideNpcTalk::ConsumeBack()) return;
    // The box of a tapped cell lies over every popup; left behind, it would hang over the field.
    if (UISystem::Instance && UISystem::Instance->ConsumeBack()) return;

    const bool isFarming = CurrentGameMode == GAME_MODE::BOSS && AccountManager::IsBossFarmWindowActive() &&
                           AccountManager::Instance()->bossWindowAutoRunning;
    if (const Ref<UIPopup> top = UiManager::Instance->TopPopup()) {
        top->OnTouchBack();
    } else if (UiManager::Instance->MenuObj->ActiveSelf()) {
        // The open menu is what the player looks at, not the question of leaving.
        UiManager::Instance->OnClickMenuClose();
    } else if (isFarming) {
        // Farming also runs in BOSS mode, so this branch must stay ahead of the next one, which
        // would open the exit popup instead.
        UISystem::Instance->SetMsg(UiText::Get("UiMsg_Boss_FarmBack",
                                               "무한 파밍 중입니다. 나가려면 [나가기] 버튼을 눌러 주세요",
                                               "Endless farming in progress. Tap [Exit] to leave"));
    } else if (CurrentGameMode != GAME_MODE::NORMAL) {
        UiManager::Instance->OpenExitPop();
    } else {
        UISystem::Instance->OpenChoicePopup(UiManager::GetText("UI_Game_Esc_Title"),
                                            UiManager::GetText("UI_Game_Esc_Description1") + FirstDays::ExitTeaser(),
                                            Utility::QuitApplication);
    }
}

// The companions are optional, and the sum saturates instead of wrapping. What is returned is read
// back from the hero after OfficialTeam, so it may differ from the plain sum.
std::int64_t GameManager::CalculateTeamPower() {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!hero) return 0;

    std::int64_t power = hero->GetPower();
    if (MercenaryControl::Instance) power = PowerV2::SatAdd(power, MercenaryControl::Instance->GetPower());
    if (PetControl::Instance) power = PowerV2::SatAdd(power, PetControl::Instance->GetPower());
    hero->SetBeforeTeamPower(PowerV2::OfficialTeam(power));
    return hero->BeforeTeamPower();
}

double GameManager::GetUpgradeStatValue(UPGRADE_TYPE type, double baseStat) const {
    // Table keys start at 1 but the enum and StatList at 0: type 0 uses row 1 and list entry 0.
    // Without a row the base comes back unchanged.
    const Tables::StatReinforce* row = Tables::StatReinforce::Get(ToInt(type) + 1);
    if (!row) return baseStat;

    // The coefficient wins unless it is 0. The raise is linear: base 100, 2 per level and level 5
    // give 110.
    const double perLevel = row->StatCoefficient != 0 ? row->StatCoefficient : row->StatValue;
    return baseStat + perLevel * ValueAt(AccountManager::Instance()->StatList, ToInt(type));
}

void GameManager::SetEffectOption(Ref<ParticleSystem> effect) const {
    if (!effect || UISetting::canPlayEffect) return;
    // Looping is switched off as well as stopping the effect, and nothing here switches it on
    // again.
    effect->loop = false;
    effect->Stop();
}

}  // namespace vorlane
