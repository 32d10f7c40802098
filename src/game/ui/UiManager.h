#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"
#include "base/OrderedMap.h"
#include "base/RunState.h"
#include "engine/Component.h"
#include "game/battle/actors/ActorEnums.h"
#include "game/foundation/records/Enums.h"
#include "game/foundation/records/ScreenEnums.h"

namespace vorlane {

class BuffSlot;
class Button;
class CloudSyncManager;
class GetItemSlot;
class Grid;
class ItemSlot;
class Label;
class Node;
class Panel;
class ProgressBar;
class Sprite;
class Toggle;
class TouchArea;
class Tween;
class UiBossBuffTag;
class UIBossTag;
class UiEffect;
class UIPopup;
class UISleep;
class Widget;
struct InvenCostume;
struct InvenItem;
struct InvenJewel;
struct InvenMaterial;
struct InvenPiece;
struct InvenUseItem;
struct MercenaryInfo;
struct PetInfo;
struct SkillInfo;

namespace Tables {
struct ADBuffData;
struct BuffData;
struct Dungeon;
struct Goods;
struct Jewel;
struct Material;
struct Piece;
struct Reward;
struct UseItem;
}  // namespace Tables

/// The HUD and the popup manager of the battle scene. Its node is the HUD's panel.
/// It also keeps the play state that the HUD counts down: skill cooldowns, the mode clock, the fever and the ad buffs.
/// The HUD's source files are in hud/, and HudLayout builds its widgets. docs/hud.md is the tour.
class UiManager : public Component {
public:
    using Callback = std::function<void()>;

    static inline Ref<UiManager> Instance;

    // ---- Texts (UiManagerTexts.cpp). They need no instance. ----

    /// The text of a key in the player's language, else in English; empty for "", "0" and an unknown key.
    /// @param isLog gives the Korean text whatever the language, for the logs.
    static std::string GetText(std::string_view key, bool isLog = false);
    /// For an argument that is either a key or a finished text.
    static std::string GetTextOrLiteral(std::string_view keyOrText);
    /// `target` in the colour of a grade from 1 to 11; empty for any other grade.
    static std::string GetGradeColor(int grade, std::string_view target);
    /// The six hexadecimal digits of a grade's colour, from 1 to 11; empty for any other grade.
    static std::string_view GradeHex(int grade);

    /// The stat lines of the bonus that a thing grants while it is owned.
    static std::string ReturnRetentionOptionTxt(const InvenItem& owned, const Tables::BuffData* buffTb);
    static std::string ReturnRetentionOptionTxt(const InvenCostume& owned, const Tables::BuffData* buffTb);
    static std::string ReturnRetentionOptionTxt(const SkillInfo& owned, const Tables::BuffData* buffTb);
    static std::string ReturnRetentionOptionTxt(const MercenaryInfo& owned, const Tables::BuffData* buffTb);
    static std::string ReturnRetentionOptionTxt(const PetInfo& owned, const Tables::BuffData* buffTb);

    // ---- Popups (UiManagerPopups.cpp) ----

    /// Opens a popup now. The request is dropped within 0.1 s of another opening.
    void OpenPopup(Ref<UIPopup> target);
    /// Opens a window as a player's tap does, from an entry of the HUD, a guide's arrow or a link in another window:
    /// while the content that gates it is shut, tells the player what opens it instead.
    void OpenEntry(Ref<UIPopup> target);
    /// Opens a popup now, or else in its turn: for what must not be lost.
    void OpenPopupStack(Ref<UIPopup> target);
    void ClosePopup(Ref<UIPopup> target);
    /// Asks every popup to close but the summon popup and those marked `isAlwaysPop`, and hides the menu.
    void CloseAllPopup();
    /// Flips whether a node is active.
    void TogglePopup(Ref<Node> target);
    /// Tells the player why, when it refuses.
    bool CanOpenPopup(Ref<UIPopup> target);
    /// Whether it is open, and not of the kind that is being opened.
    bool CanClosePopup(Ref<UIPopup> target) const;
    /// The popup opened last; empty when none is open.
    Ref<UIPopup> TopPopup() const;
    /// Whether it sits on top of a full-screen popup and leaves that one's frame alone.
    static bool IsOverlay(const Ref<UIPopup>& popup);
    /// Whether one of those overlays, the results and messages that wait for the player's answer, is open.
    static bool OverlayPopupOpen();
    /// The screens that take the whole view from the battle (the arcade's hub and its games): the battle's own
    /// results and banners wait behind one of them while it is open.
    static std::vector<Ref<UIPopup>> BattleCovers();
    /// Whether one of those is open.
    static bool BattleCovered();

    /// What the HUD does when it starts: the notice board, unless it is suppressed, and the start-up sequence.
    void BeginLoginPopups();
    /// Offers the flagged popups of `InitOpenPopupList` one after another.
    void StartInitOpenPopup();

    static inline bool LoginPopupsDone = false;  ///< The start-up sequence has walked its whole list.
    static inline float LoginPopupsSince = -1;   ///< The real time at which the HUD started.
    static inline const bool kRunKept = RunState::Keep(LoginPopupsDone, LoginPopupsSince);

    std::vector<Ref<UIPopup>> PopupList;                ///< The open popups, the top one last.
    FULL_POPUP_TYPE PopupType = FULL_POPUP_TYPE::NONE;  ///< Written by the full-screen popups themselves.
    bool isReadyOpenPopup = true;                       ///< No opening is in progress.
    POPUP_TYPE creatingPopup = POPUP_TYPE::None;        ///< The kind that is being opened.
    std::vector<Ref<UIPopup>> stackOpenPopups;          ///< Waiting for their turn.
    std::vector<Ref<UIPopup>> InitOpenPopupList;
    std::vector<Ref<UIPopup>> AllPopUpList;  ///< Entry v - 1 is where GUIDE_MISSION_MOVING v leads; the rest follow.
    Ref<Node> PopupObj;                      ///< The parent of the popups.
    Ref<UIPopup> guideMissionOpenPopUp;      ///< The popup into which the guide arrow leads.
    bool isMissionSlotOpen = false;          ///< The popup that is being opened was asked for by the guide.

    // ---- Currencies, gauges, level and power (StatusBars.cpp) ----

    void SetGoldInfoText();
    void SetDiaInfoText();
    void SetPuriInfoText();
    /// Fits the three amounts to their pills again, without the gold's pop.
    void FitCurrencyAmounts();
    // These four have no label on the HUD, only in the full-screen frame.
    void SetDungeonCoinText();
    void SetMemoryStoneText();
    void SetKnowledgeStoneText();
    void SetMileageText();

    /// Each also lowers the hero's value to its buffed maximum.
    void SetPlayerHpUI();
    void SetPlayerMpUI();
    /// Also notices, and celebrates, a new level.
    void SetPlayerExpUI();
    void SetPlayerLevelTxt();
    /// All of the four above, and the character popup's stats.
    void RefreshUI();
    /// Refills the hero and plays its level-up effect, which calls LevelUp.
    void SetLevelUp();
    /// Plays the show and counts the gained levels for the missions.
    void LevelUp();
    /// The level of any player's experience.
    static int GetPlayerLevel(std::uint64_t exp);

    /// Shows the team's power, and how it has changed since `before`.
    void TeamPowerUIRenewal(std::int64_t before);
    void SetPlayerRankPower();

    Ref<Label> m_tGold, m_tDia, m_tPuri;
    Ref<Sprite> HpGuage, MpGuage, ExpGause;
    Ref<Label> HpGaugeTxt, MpGaugeTxt, ExpTxt;
    Ref<Label> PlayerLevelTxt, MercenaryLevelTxt, PetLevelTxt;
    Ref<UiEffect> effAni;  ///< The level-up show.
    Ref<Node> LevelUpTxtObj;
    Ref<Label> LevelValueTxt;
    /// The line of the level-up show's words and badge while no hero is in sight; otherwise they follow the hero.
    float levelUpHomeY = 0;
    Ref<Node> TeamPowerObj;
    Ref<Label> TeamPowerTxt;
    Vec3 teamPowerHome;  ///< Where the power banner shows over the battle; over a popup it moves to the top edge.
    /// Upright over the bare battle, the room that the power banner found nearest its home while it shows: its home
    /// lies on the chat's strip there, and the field beside the feed is narrow.
    struct TeamPowerRoom {
        Vec3 at;
        float scale = 1;
        float width = 0;
        float words = 0;  ///< The width of the words that it was found for.
        Vec2 screen;      ///< The size of the screen that it was found on.
        double lookedAt = 0;
        bool found = false;
    } teamPowerRoom;
    Ref<Label> PlayerRankPowerTxt;
    int Rank = 0;            ///< On the power board, from 0.
    std::int64_t Score = 0;  ///< Likewise.

    // ---- The feed of gained items (ItemFeed.cpp) ----

    static constexpr int GET_ITEM_SLOT_MAX = 5;

    /// Gold is collected for a second, and then shown as one row.
    void SetAddGoodsUI(const Tables::Goods* goods, std::int64_t count);
    void SetAddItemUI(const std::shared_ptr<InvenItem>& item);
    void SetAddMaterialUI(const Tables::Material* material, int count);
    void SetAddJewelUI(const Tables::Jewel* jewel, int count);
    void SetAddPieceUI(const Tables::Piece* piece, int count);
    void SetAddItemBoxUI(const Tables::UseItem* useitem, int count);
    void ClearQueuesInven();

    /// The feed's grid, which passes over hidden rows; empty on a HUD without a feed.
    Ref<Grid> GetItemUIGrid() const { return GetItemGrid; }
    /// How many rows the feed has shown: each pushes the rows before it up, over the field.
    int FeedRowsShown() const { return feedRowsShown; }
    /// Whether nothing can see the HUD: no picture is made, or the opaque sleep screen lies over it. The currency
    /// amounts and the feed's rows then wait, and come up to date before a look (`FrameLoop::Sight`) and as soon as
    /// the HUD can be seen again, as they would have stood.
    static bool HudUnseen();
    void ShowAwaited();
    /// The currency amounts wait, with those of the frame over full-screen popups.
    bool currenciesAwaited = false;
    /// The growth marks of the upgrades wait for an eye as well: they read every row of its lists.
    bool upgradeMarksAwaited = false;
    /// The hero's health as the bar's amounts last stood, while they wait for an eye: fitting them to the bar takes
    /// their text's shaping, after every blow and every tick of the regeneration.
    struct HealthAmounts {
        std::int64_t health = 0;
        std::int64_t most = 0;
    };
    std::optional<HealthAmounts> healthAwaited;
    /// So does the fever's gauge, at the share it was last given: it drains at every frame of a fever.
    std::optional<float> feverAwaited;
    /// How many rows the feed keeps: `GET_ITEM_SLOT_MAX`, or fewer while the HUD's rows above come down to it, as the
    /// offers do lying under the title's band, and upright on a squarer screen, where the feed stands on the chat
    /// close under the offers' columns and the stage's rows. The oldest rows go first.
    int feedRowCap = GET_ITEM_SLOT_MAX;

    Ref<Grid> GetItemGrid;
    Ref<GetItemSlot> GetItemSlotTemplate;
    // What the stage result popup lists next.
    std::deque<std::shared_ptr<InvenItem>> getItemQueue;
    std::deque<std::shared_ptr<InvenMaterial>> getMaterialQueue;
    std::deque<std::shared_ptr<InvenJewel>> getJewelQueue;
    std::deque<std::shared_ptr<InvenPiece>> getPieceQueue;
    std::deque<std::shared_ptr<InvenUseItem>> getUseItemQueue;

    // ---- Skill buttons and the buff description (SkillButtons.cpp) ----

    /// The preference that holds 1 while the hero fights by itself.
    static constexpr const char* kAutoPlayKey = "IsAuto";
    static constexpr std::size_t kSkillSlots = 6;
    template <class T>
    using PerSkill = std::array<T, kSkillSlots>;

    /// Redraws the slots from the hero's skills.
    void SetSkillInfo();
    /// Writes the text of the empty slots, and covers those that lack mana.
    void SetSkillTimerText();
    /// Shows one fill on every cover.
    void SetSkillTimerGauge(float currentTime, float maxTime);
    /// Announces a cast.
    void SetSkillUse(int skillKey);
    void OnClickSkill1() { PressSkill(0); }
    void OnClickSkill2() { PressSkill(1); }
    void OnClickSkill3() { PressSkill(2); }
    void OnClickSkill4() { PressSkill(3); }
    void OnClickSkill5() { PressSkill(4); }
    void OnClickSkill6() { PressSkill(5); }
    void OnClickAttack();
    void OnClickAuto();
    void ForceArenaAuto();

    /// Opens the description box, or closes it if it shows this buff already.
    /// @param name a text key; `desc` and `caster` are finished texts. @param target tells whose buff it is.
    void SetBuffDesc(const std::string& name, const std::string& desc, int target, const std::string& caster);
    void CloseBuffDesc();

    PerSkill<float> SkillTimerValue{};        ///< The seconds of cooldown that each slot has left.
    OBJ_STATE ClickButton = OBJ_STATE::IDLE;  ///< What a button asks of the hero's next step.
    std::vector<Ref<Sprite>> SkillIcons, SkillBgs, SkillPlus;
    std::vector<Ref<Sprite>> m_SkillTimer;  ///< The cooldown covers.
    std::vector<Ref<Label>> m_SkillTimerText;
    std::vector<Ref<Node>> SkillMp;  ///< The marks for too little mana.
    std::vector<Ref<Toggle>> skillPresetToggles;
    Ref<Node> AutoObj;         ///< Spins during automatic battle.
    Ref<Button> attackButton;  ///< Grey during automatic battle.
    Ref<Sprite> SkillUseBG;
    Ref<Tween> SkillUseTween;
    Ref<Label> SkillUseTxt;

    std::vector<Ref<BuffSlot>> BuffSlotList;  ///< The icons of the hero's buffs.
    Ref<Node> BuffSlotTrans;                  ///< Their parent.
    Ref<Grid> BuffGrid;
    Ref<Node> BuffDescObj;
    Ref<Label> BuffName, BuffDesc, BuffCaster;
    int currentKey = 0;  ///< The `target` of the description shown.

    // ---- Ad buffs (AdBuffs.cpp). Each starts its buff, or describes it while it runs. ----

    void OnClickADAttackSpeed(const Tables::ADBuffData* buffData);
    void OnClickADMove(const Tables::ADBuffData* buffData);
    void OnClickADGold(const Tables::ADBuffData* buffData);
    void OnClickADPuristoneUp(const Tables::ADBuffData* buffData);
    void SetAdvBuffDesc(const Tables::ADBuffData* buffData);
    /// The HUD's icon of ad buff `index`, in the order above: describes the buff while it runs, else offers the ads.
    void OnClickAdBuffIcon(int index);
    /// Whether a tap on that ad buff's icon opens the blessings' window: while the buff is not running.
    static bool AdBuffIconOpensWindow(int index);

    Ref<Label> atkTime, moveTime, moneyTime, puristoneTime;
    Ref<Node> AdBuff1Effect, AdBuff2Effect, AdBuff3Effect, AdBuff4Effect;

    // ---- The menu, the stage controls and sleep (Controls.cpp) ----

    void OnClickMenuPop();
    void OnClickMenuClose();
    void OnClickAutoStageButton();
    /// Draws the auto-next button. Switched on below the frontier, it moves the player there.
    void ChangeAutoNextButtonImg(bool value);
    /// Hides the HUD, or shows it again.
    void OnClickAllUIOff();
    /// Asks whether to leave the mode.
    void OpenExitPop();
    void OnClickExitYes();
    void OnClickSleepModeOn();
    void OnClickSleepModeOff();
    /// A sleep outlives the HUD: one built again with the battle, as a change of language rebuilds the scene, sleeps
    /// again.
    void KeepSleepAcrossRebuild();
    /// A scene without the battle has no sleep screen: it ends a sleep, and gives back what that set for the whole
    /// game.
    static void EndSleepOutsideBattle(const std::string& scene);

    /// Shows an effect and plays one of its clips from the start.
    static void SetSkeletonAnimation(Ref<UiEffect> effect, std::string_view aniName, bool loop);

    Ref<Node> LeftUpObj, RightUpObj, CenterDown, RightDownObj;  ///< The HUD's blocks.
    Ref<Node> MenuGridObj;                                      ///< The menu's button and those beside it.
    Ref<Node> MenuObj;                                          ///< The menu that drops open.
    Ref<Node> BagObj, ExitObj;
    Ref<Node> StageProgressTimeObj;
    Ref<Label> AutoNextStageText;
    Ref<UiEffect> AutoStageAnim, AutoStageOnAnim;
    Ref<TouchArea> BtnCollider;  ///< Of the auto-next button.
    std::vector<Ref<Node>> OffUIList;
    bool isOffUI = false;
    Ref<Panel> SleepPanel;
    Ref<UISleep> sleepMode;
    bool IsSleepMode = false;
    double SleepModeEnterTime = 0;  ///< In unscaled time.
    Ref<Node> SnowEffObj;
    Ref<UiEffect> TouchEff;  ///< Lent to the TouchManager.

    // ---- The guide's arrow and banners (GuideBanner.cpp) ----

    /// Puts the arrow on a button, and records the popup into which that leads.
    void SetArrowTransform(GUIDE_MISSION_ARROWPOS_INGAME parentIndex);
    void SetArrowTransform(GUIDE_MISSION_ARROWPOS_MAINMANUGRID parentIndex);
    /// Slides the mission's progress in over the open popups.
    void SetGuideQuestInfo();
    void UpdateGuideMissionTxt(std::int64_t curvalue, int goalValue);
    void CloseGuideMissionObj();
    void CloseGuideMissionCompleteObj();

    Ref<Node> guideMissionArrowObj, menuArrowObj;
    std::vector<Ref<Node>> guideMissionArrowPos;      ///< By GUIDE_MISSION_ARROWPOS_INGAME.
    std::vector<Ref<Node>> guideMissionArrowMenuPos;  ///< By GUIDE_MISSION_ARROWPOS_MAINMANUGRID less 1.
    Ref<Panel> GuideMissionInfoPanel;
    Ref<Node> GuideQuestInfoObj, GuideQuestCompleteObj;
    Ref<Tween> GuideQuestInfoTweenPos, GuideQuestCompleteObjTweenPos;
    Ref<Label> GuideQuestInfoTxt;

    // ---- The stage's title and goal, and the cover between fields (StageDisplay.cpp) ----

    /// Ends the battle and fades the cover in. @param dungeon null for the stage field.
    void UISet(const Tables::Dungeon* dungeon, Callback callFinishedTween);
    /// Fades the cover out, and then shows the title.
    void UIAction(Callback callFinishedLoadTween);
    /// On the screen, all that the field's name covers as it rises in to its place and rests there.
    Rect StageNamePath() const;
    void SetStageInfoText();
    void SetChallenge(bool isOn);
    void UpdateChallengeUI();
    /// What the goal line says, kept while it waits for an eye as the health bar's amounts do: the line is written
    /// after every kill, and only the eye reads it.
    struct ChallengeLine {
        enum class Kind { BossNext, WavesAndEnemies, Enemies, Nothing } kind = Kind::Nothing;
        int step = 0;
        int waves = 0;
        std::size_t alive = 0;
    };
    std::optional<ChallengeLine> challengeAwaited;
    void ShowChallengeLine(const ChallengeLine& line);
    void RefreshBossBtn();
    void StartBossMatch();

    static constexpr bool BOSS_HUD_BTN_ENABLED = false;

    Ref<Panel> LoadingPanel;
    Ref<Node> LoadingLock;  ///< Swallows touches during a set-up.
    Ref<Node> StageNameObj;
    Ref<Label> StageNameText;
    Ref<Label> m_tStage;
    Ref<Node> StageProgressObj;
    Ref<Sprite> StageProgress;
    Ref<Label> ChallengeTxt;
    Ref<Node> BossObj;
    Ref<UIBossTag> bossTag;
    Ref<UiBossBuffTag> bossBuffTag;
    Ref<Node> PortalOpenObj, PortalCloseObj, PortalIdleObj;  ///< Effects on the field.

    // ---- The modes' displays and clocks (ModeClocks.cpp) and their results (ModeResults.cpp) ----

    /// Lays the HUD out for a mode and resets its counters.
    void SetGameModeUI(GAME_MODE mode);
    /// Counts one clear, and shows the count in `label` if there is one.
    void SetClearCount(Ref<Label> label, std::string_view textkey);
    void SetResultSafeObject();
    void SetReusltTraining(bool deadPlayer);
    void SetResultPiece();
    void SetTimeOutArena();
    void SetArenaResultUI(bool isWin, int score, int rank);
    /// Grants a run's reward and shows it in the stage result popup.
    void SetDungeonReward(const Tables::Reward* reward, const OrderedMap<int, int>& items, bool isSweep = false,
                          float expMul = 1);

    bool timeStart = false;   ///< The mode's clock runs.
    bool isEnd = false;       ///< The mode's result is decided, or the field is being set up.
    float AttackTime = 0;     ///< The time limit. In the defence dungeon it counts down.
    float ClearTime = 0;      ///< The seconds that the run has taken.
    int ClearCount = 0;       ///< Waves or objects cleared; at the end of a defence, the percent of health left.
    int stageClearCount = 0;  ///< The count that completes the run.

    Ref<Node> WaveObj;
    Ref<Label> WaveTime, monsterLabel;
    Ref<Node> SafeBar;
    Ref<ProgressBar> SafeHP, CurrentTime;
    Ref<Label> safeHpPercentTxt, timeLabel;
    Ref<ProgressBar> ModeTimeSlider;
    Ref<Label> ModeTimeTxt, DungeonPartyCountTxt;
    Ref<Node> DestroyModeObj;
    Ref<Label> DestroyModeCurrentDestroyTxt;
    Ref<ProgressBar> DestoryModeSlider, DestoryModeTime;
    Ref<ProgressBar> BreakBarSlider;  ///< A challenge boss is stunned when this is empty.
    Ref<Node> BossChallengeGoalObj;
    Ref<Label> BossChallengeGoalValueTxt, BossChallengeCurrentValueTxt;

    // ---- The arena's banner and portraits (ArenaBanner.cpp) ----

    /// The companions of one side. The lists are parallel.
    struct PortraitGrid {
        Ref<Grid> grid;
        std::vector<Ref<Node>> slots;
        std::vector<Ref<Sprite>> images;
        std::vector<Ref<Label>> levels;
    };

    void SetArenaBattleInfoUI();
    void SetMyPortraitUI();
    /// Also initialises the opponent's companions.
    void SetEnemyPortraitUI();

    Ref<Node> ArenaBarObj;
    Ref<Sprite> MyHpBarImg, EnemyHpBarImg;
    Ref<Label> ArenaTimeTxt, ArenaMyNicknameTxt, ArenaEnemyNicknameTxt;
    Ref<Node> ArenaBattleInfoBG;
    Ref<Label> MyArenaBattleInfoRankTxt, MyArenaBattleInfoPowerTxt;
    Ref<Label> MyArenaBattleInfoPvpPointTxt, MyArenaBattleInfoNicknameTxt;
    Ref<Label> EnemyArenaBattleInfoRankTxt, EnemyArenaBattleInfoPowerTxt;
    Ref<Label> EnemyArenaBattleInfoPvpPointTxt, EnemyArenaBattleInfoNicknameTxt;
    PortraitGrid MyPortraitGrid, EnemyPortraitGrid;

    // ---- The fever (FeverGauge.cpp) and the field's timers and counters (FieldTimers.cpp) ----

    /// Starts the drain and the fever's show.
    void ShowFeverStart(float seconds);
    /// Shows the fever's share on its gauge and in its percent; where nothing sees the HUD, at the next look.
    void SetFeverSlider();
    void ShowFeverShare(float share);
    /// Ends the fever and empties the gauge.
    void SetInitFever();
    void OnClickFever();
    /// Flies purified stones from the gauge into the bag.
    void PuriEffect();

    void SetKillCountText();
    void SetColleagueUI();
    void InitTreasureGoblinTimer();
    static bool IsTreasureGoblinStage(int stageKey);
    void OnClickGoblinIcon() {}
    void CheckStageProgressTime();

    float feverTime = 100;                ///< What is left of the fever, in the gauge's units.
    float StageProgressTime = 0;          ///< Seconds spent on this stage while advancing automatically.
    float CheckTreasureGoblinTime = 0;    ///< Seconds until the next treasure goblin.
    bool IsCreateTreasureGoblin = false;  ///< One is due. The monster manager clears this.

    Ref<Sprite> FeverSlider;
    Ref<Label> FeverPercentTxt;
    Ref<UiEffect> FeverAnim, FeverNotiAnim;
    Ref<Node> FeverBuffIcon, FeverCheatObj;
    std::vector<Ref<Node>> puriList;
    Ref<Label> KillCountTxt;
    Ref<Node> MercenaryUIObj, PetUIObj;  ///< Child 1 is the picture and child 2 the level.
    Ref<Node> TreasureGoblinIcon;
    Ref<Label> TreasureGoblinTimeTxt, StageProgressTimeTxt;

    // ---- Hot time (content/events/HudHotTime.cpp) and the badges (InGameBadges.cpp, beside Game.cpp) ----

    /// Puts the running hot time's buffs on the hero, and takes off those of one that has ended.
    void HotTimeChecker();
    void RefreshEventNoti();
    static bool IsAnyAccessTimeEventClaimable();
    /// The badges inside the menu, and then the one on its button.
    void RefreshMenuContentNoti();
    void MainMenuNotiCheck();
    void RefreshShopNoti();

    std::vector<Ref<Node>> HotTimeBuffIcons;
    Ref<Node> CharNewObj, ColleagueNewObj, SkillNewObj, GrowthNewObj, InvenNewObj, BagNewObj, SummonNewObj;
    Ref<Node> AdvBuffNewObj, EventNewObj, MissionNewObj, MainMenuNewObj;
    Ref<Node> MailNewObj, GrowUpNewObj, DispatchNewObj, CollectionNewObj, ArenaNewObj, DungeonNewObj;
    Ref<Node> RankingNewObj, PassTicketNewObj, FactoryNewObj, AttendanceNewObj;
    Ref<Node> ShopNotiButtonObj;

    // ---- The notice banner, kicks, links, coupons and the test buttons (Notices.cpp) ----

    /// Starts scrolling a message. An empty one is ignored.
    void SetNotice(const std::string& msg);
    void SetRollingNotice(const std::string& notice);
    /// The banner's tap: opens the notice's link, or else stops or restarts the banner.
    void ToggleNotice();
    /// The invitation to the community; empty when there is none.
    static std::string DISCORD_URL();
    void OnClickDiscord();
    void OnClickStoreReview();
    void OnClickCouponMenu();
    void OnCouponPopupConfirm();
    void OpenHellMarket();

    // Each grants a fixed amount, in test mode only.
    void OnClickGold();
    void OnClickGoldMany();
    void OnClickDia();
    void OnClickPuri();
    void OnClickMemoryPiece();
    void OnClickFlashbackOrb();
    void OnClickDungeonCoinUp();
    void OnClickLevelUp();

    /// Menu labels whose text is set by key: the path of the label under the menu's grid, and the key.
    static constexpr std::array<std::array<const char*, 2>, 1> MENU_TEXT_KEYS = {{
        {"sub_menu(HellShop)/Label", "UI_HellMarket_Title"},
    }};

    int KickOrBlock = 0;  ///< A signal that has yet to be shown: 1 blocked, 2 or more kicked.
    std::string RollingStr;
    bool IsRolling = false;
    float rollingValue = 0;  ///< The x of the notice's label.
    int rollingCount = 0;    ///< Back to 0 whenever the banner starts again.
    Ref<Node> RollingNoticeObj;
    Ref<Label> RollingNoticeTxt;
    Ref<Node> CouponButtonObj;

    // ---- What stands over the field (FieldCovers.cpp) ----

    /// The boxes, in world space, of the HUD's pieces that hide the field beneath them, for what follows an actor to
    /// keep clear of. The feed of gained items counts by the rows that it shows: upright it lies where monsters walk
    /// in. Fills `covers` afresh, keeping its memory, and `takesTaps`, when given, with a 1 for each box of a button
    /// and a 0 for each other.
    void FieldCovers(std::vector<Rect>& covers, std::vector<char>* takesTaps = nullptr) const;

    // ---- Saving (SaveControls.cpp) ----

    static constexpr float OFFLINE_CHECK_INTERVAL = 60;

    /// Uploads now. After a success the button rests for a minute.
    void OnClickSaveGame();
    /// Offers to overwrite the cloud's newer save with this device's.
    void ShowForceSavePopup();

    Ref<Node> SaveGameButtonObj;
    Ref<Label> SaveGameLabel;
    Ref<Node> OfflineIndicatorObj;

    /// Each frame's look at the skill slots: counts their cooldowns down and shows each idle slot's queue place. An
    /// idle slot whose look would change nothing is passed by.
    void RunCooldowns();
    /// Shows an idle slot's place in the hero's queue on its cover and label.
    void ShowQueuePlace(std::size_t slot);

private:
    // ---- Popups ----

    void ShowPopup(Ref<UIPopup> target);
    /// Calls a hook of each open popup, as the frames would call one of its own.
    void RunOpenPopups(void (UIPopup::*hook)(), std::string_view hookName);
    std::vector<Ref<UIPopup>> openPopupsWalked;  ///< What RunOpenPopups walks: the list as it was when the walk began.
    Routine WaitOpenPopup();
    Routine InitOpenPopup();
    Routine OfferAtStartUp(Ref<UIPopup> popup);
    bool MenuClosesAfter(Ref<UIPopup> closed) const;

    // ---- The HUD's start and frame (HudLoop.cpp) ----

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void ResetDisplays();
    void SaveGoodsPeriodically();
    void TickSecond();
    void CountAccessTime();

    int playTime = 0;            ///< Seconds played on this device.
    int _accessTimeSec = 0;      ///< Towards the next minute of today's play time.
    float adJustTrackTimer = 0;  ///< Towards the next one-second tick.
    float renewalGoodsTime = 0;  ///< Since the goods were saved.

    // ---- Status bars and the feed ----

    void ReachLevel(int level);
    Routine SetLevelUpObj();
    Routine SetTeamPowerUI(std::int64_t before);
    Routine RankingTimer();
    void CollectGold();
    Ref<GetItemSlot> AcquireGetItemSlot();
    /// Adds a row with that text and lets `fill` draw its cell, unless the stage is won.
    void AddFeedRow(std::string text, std::function<void(ItemSlot&)> fill);
    /// Makes the row of a gain, which lives `lifeSeconds` from now.
    void ShowFeedRow(const std::string& text, const std::function<void(ItemSlot&)>& fill, float lifeSeconds);
    void ShowAwaitedCurrencies();

    /// A row of the feed that waits for an eye, since the game time at which it came.
    struct AwaitedRow {
        double at = 0;
        std::string text;
        std::function<void(ItemSlot&)> fill;
    };
    std::deque<AwaitedRow> awaitedRows;

    RoutineHandle teamPowerBanner;
    RoutineHandle levelUpShow;  ///< The banner of the last level-up, which a new one starts afresh.
    int feedRowsShown = 0;      ///< See `FeedRowsShown`.
    DateTime UpdateTime;        ///< When the rank is next asked for.
    TimeSpan UpdateRate;        ///< The time until then.
    bool isAddGold = false;
    float AddGoldCheckTime = 0;
    std::int64_t AddGoldAmount = 0;

    // ---- Skills and ad buffs ----

    void PressSkill(std::size_t slot);
    bool TakesCommands() const;
    void ShowCooldown(std::size_t slot);
    void SpinAutoSwitch(bool spins);
    void FitBuffDescHeight();
    void StartAdBuff(std::size_t index, const Tables::ADBuffData* buffData);
    void ADUpdate();

    PerSkill<int> _skillTimerDisp{};  ///< The tenths of a second that each label shows.
    PerSkill<int> _skillQueueDisp{};  ///< The queue position that it shows.

    /// The slot's queue position as the hero's queue stood at the mark in _skillQueueSeen.
    PerSkill<int> _skillQueuePlace{};
    PerSkill<std::uint64_t> _skillQueueSeen{};
    std::string _buffDescName;
    float _buffDescBaseH = 0;  ///< The description box's height as laid out.

    // ---- Controls and modes ----

    void EnsureMenuOutsideBlocker();
    void DrawAutoNextButton(bool value);
    void SlideBannerIn(Ref<Tween> slide, void (UiManager::*close)(), RoutineHandle& closing);
    void ResetUI(GAME_MODE mode);
    void DeactivatePortalObjs();
    void StartCountedRun(Ref<Label> label, std::string_view textkey);
    void ModeUpdate();
    void RunTimeAttackClock();
    void RunSafeObjectClock();
    void RunTrainingClock();
    void RunPieceClock();
    void RunBossClock();
    void RunArenaClock();
    void ShowModeTime();
    /// Stops the clock and lets the hero fall.
    void FailRun();
    void ReportDungeonClear();
    void ClearBossChallenge();
    void QueueForResult(int key, int count);
    void DrainFever();
    void CheckTreasureGoblin();

    Ref<Node> _menuOutsideBlocker;
    RoutineHandle guideInfoClosing, guideCompleteClosing;
    RoutineHandle sleepUpdates;
    bool battleCovered = false;       ///< A battle cover was open in the last frame.
    bool guideCompleteWaits = false;  ///< The completed banner waits for the popups to close.
    bool guideInfoWaits = false;      ///< The progress banner waits for the stage's result to close.

    // ---- Notices and saving ----

    /// Whether the content that gates the entry of that key is open.
    static bool IsContentOpen(std::string_view entryKey);
    void InitShopNotiBadge();
    void InitCouponMenuButton();
    /// Gives the labels of `MENU_TEXT_KEYS` under that grid their keys.
    void ApplyMenuTextKeys(Ref<Node> grid);
    /// Once: a tap on the banner's background calls ToggleNotice.
    void SetupNoticeToggle();
    void OpenNoticeBanner();
    void ScrollNotice();
    void KeepTeamPowerUnderOverlays();
    /// Upright over the bare battle: keeps the power banner in room that covers none of what the player reads or taps.
    void KeepTeamPowerInRoom(Vec3& place, float& scale, float& width);
    /// Keeps a guide banner that has come down where its lane now is.
    void KeepGuideBannersInLane();
    void KeepBattleBannersUnderCovers();
    /// While `holds` answers yes, a banner that is out leaves and is marked as waiting; true once it no longer holds
    /// and the banner waited, so that it comes back. `holds` is asked only of a banner that is out or waits: for any
    /// other the answer would change nothing.
    bool HoldBanner(const Ref<Node>& banner, RoutineHandle& closing, bool& waits, bool (*holds)(const UiManager&));
    /// Keeps the completed banner back while a popup is open, and slides it in once the last one has closed.
    void KeepCompletedBannerBehindPopups();
    /// "Mission complete!" keeps back while a popup is open or the field's name comes in.
    bool CompletedBannerWaits() const;
    /// Keeps the progress banner off the stage's result, whose gains it would hide, and slides it in over the windows
    /// still open once the result has closed.
    void KeepProgressBannerOffTheResult();
    void KeepCoversOverBattle();
    void KeepLevelUpClearOfBossBars();
    /// The team power's, the guide's and the level-up's banners take their places, as a drawn frame's work ends.
    void PlaceBanners();
    void CheckUserState();
    void OnManualSaveDone(bool ok);
    void ForceSave();
    void OnSaved();
    Routine SaveCooldownRoutine();
    void UpdateOfflineIndicator();
    void CheckSaveFailNotice();
    void ShowSaveStalledPopup(CloudSyncManager& cs);
    void ShowOfflineDataWarningIfNeeded();

    static inline bool s_offlineWarnShown = false;  ///< In this run.
    static inline const bool kKept = RunState::Keep(s_offlineWarnShown);

    Ref<Node> _shopNotiGo;
    std::string _lastRollingStr;
    bool _noticeToggleReady = false;
    bool _couponBusy = false;
    bool _isCloudSaving = false;
    bool _saveCooldown = false;
    bool _offlineStateInit = false;
    bool _lastOfflineState = false;  ///< What the indicator was last set to.
    float _offlineCheckTimer = 0;
    float _saveFailNoticeTimer = 0;
    bool _saveFailNoticeShown = false;
    bool _stallPopupShown = false;
};

}  // namespace vorlane
