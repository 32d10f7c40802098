#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/OrderedMap.h"
#include "engine/Component.h"
#include "game/foundation/records/CombatEnums.h"
#include "game/foundation/records/ScreenEnums.h"

namespace vorlane {

class Panel;
class UIBossTag;

class BuffSlot;
class Grid;
class Label;
class Node;
class ProgressBar;
class Sprite;
class UiBossBuffTag;

class Tween;
class UIBossTag;
class UiEffect;
class UIPopup;
class UISleep;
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
struct Piece;
struct BuffData;
struct Dungeon;
struct Goods;
struct Jewel;
struct Material;
struct Reward;
struct UseItem;
}  // namespace Tables

/// The HUD and the popup manager of the battle scene. Its node is the HUD's panel.
class UiManager : public Component {
public:
    static inline Ref<UiManager> Instance;

    // ---- Texts (UiManagerTexts.cpp). They need no instance. ----

    /// The text of a key in the player's language, else in English; empty for "", "0" and an unknown key.
    /// @param isLog gives the Korean text whatever the language, for the logs.
    static std::string GetText(std::string_view key, bool isLog = false);
    /// For an argument that is either a key or a finished text.
    static std::string GetTextOrLiteral(std::string_view keyOrText);
    /// `target` in the colour of a grade from 1 to 11; empty for any other grade.
    static std::string GetGradeColor(int grade, std::string_view target);

    /// The stat lines of the bonus that a thing grants while it is owned.
    static std::string ReturnRetentionOptionTxt(const InvenItem& owned, const Tables::BuffData* buffTb);
    static std::string ReturnRetentionOptionTxt(const InvenCostume& owned, const Tables::BuffData* buffTb);
    static std::string ReturnRetentionOptionTxt(const SkillInfo& owned, const Tables::BuffData* buffTb);
    static std::string ReturnRetentionOptionTxt(const MercenaryInfo& owned, const Tables::BuffData* buffTb);
    static std::string ReturnRetentionOptionTxt(const PetInfo& owned, const Tables::BuffData* buffTb);

    // ---- Popups (UiManagerPopups.cpp) ----

    /// Opens a popup now. The request is dropped within 0.1 s of another opening.
    void OpenPopup(Ref<UIPopup> target);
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

    /// What the HUD does when it starts: the notice board, unless it is suppressed, and the start-up sequence.
    void BeginLoginPopups();
    /// Offers the flagged popups of `InitOpenPopupList` one after another.
    void StartInitOpenPopup();

    static inline bool LoginPopupsDone = false;  ///< The start-up sequence has walked its whole list.
    static inline float LoginPopupsSince = -1;   ///< The real time at which the HUD started.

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

    // ---- HUD ----

    /// Shows an effect and plays one of its clips from the start.
    static void SetSkeletonAnimation(Ref<UiEffect> effect, std::string_view aniName, bool loop);

    void OnClickSleepModeOff();
    void RefreshEventNoti();
    void RefreshMenuContentNoti();
    void SetPlayerExpUI();
    void SetGoldInfoText();
    void SetDiaInfoText();
    void SetPuriInfoText();
    void SetDungeonCoinText();
    void SetMemoryStoneText();
    void SetKnowledgeStoneText();
    void SetMileageText();
    void SetAddGoodsUI(const Tables::Goods* goods, std::int64_t count);
    void SetFeverSlider();
    void PuriEffect();

    /// Sets `feverTime`, shows `FeverBuffIcon` and lays `BuffGrid` out. Unless `isOffUI`, `FeverAnim` plays "action"
    /// looping and `FeverNotiAnim` plays "animation" once.
    void ShowFeverStart(float seconds);

    bool IsSleepMode = false;
    int ClearCount = 0;   ///< What the dungeon run has counted.
    float ClearTime = 0;  ///< The seconds that it has taken.
    Ref<Node> MenuObj;
    Ref<Node> InvenNewObj;
    Ref<Node> BagNewObj;
    Ref<Node> CollectionNewObj;
    Ref<UISleep> sleepMode;
    Ref<Node> BuffDescObj;
    Ref<Node> GuideQuestInfoObj;
    Ref<Tween> GuideQuestInfoTweenPos;
    Ref<Node> RightDownObj;
    Ref<Node> RollingNoticeObj;
    Ref<Node> WaveObj;
    Ref<Node> StageProgressObj;

    void RefreshUI();
    /// The battle has ended.
    bool isEnd = false;
    std::vector<Ref<Sprite>> SkillIcons;
    std::vector<Ref<Label>> m_SkillTimerText;
    /// The icons of the hero's buffs.
    std::vector<Ref<BuffSlot>> BuffSlotList;
    Ref<Node> BuffSlotTrans;
    Ref<Grid> BuffGrid;
    Ref<UiBossBuffTag> bossBuffTag;
    Ref<Label> BossChallengeCurrentValueTxt;
    /// A challenge boss is stunned when this is empty.
    Ref<ProgressBar> BreakBarSlider;

    bool timeStart = false;               ///< The mode's clock runs.
    bool IsCreateTreasureGoblin = false;  ///< A treasure goblin is due.
    Ref<UIBossTag> bossTag;
    Ref<Label> monsterLabel;
    Ref<Label> DungeonPartyCountTxt;
    Ref<ProgressBar> SafeHP;
    Ref<Label> safeHpPercentTxt;
    Ref<Node> SnowEffObj;
    void UpdateChallengeUI();
    void StartBossMatch();
    void SetClearCount(Ref<Label> label, std::string_view textkey);
    void SetDungeonReward(const Tables::Reward* reward, const OrderedMap<int, int>& items, bool isSweep, float expMul);
    void SetAddItemUI(const std::shared_ptr<InvenItem>& item);
    void SetAddItemBoxUI(const Tables::UseItem* useitem, int count);
    void SetAddMaterialUI(const Tables::Material* material, int count);
    void SetAddJewelUI(const Tables::Jewel* jewel, int count);
    void SetPlayerHpUI();
    void SetPlayerMpUI();
    void SetPlayerRankPower();
    void SetSkillTimerText();
    void SetSkillInfo();
    void LevelUp();
    void CheckStageProgressTime();
    void SetKillCountText();
    void TeamPowerUIRenewal(std::int64_t before);
    void SetReusltTraining(bool deadPlayer);
    void SetAddPieceUI(const Tables::Piece* piece, int count);
    std::array<float, 6> SkillTimerValue{};  ///< Seconds until each of the hero's skills is ready.
    std::vector<Ref<Sprite>> m_SkillTimer;   ///< The cooldown covers.
    std::vector<Ref<Node>> SkillMp;          ///< Shown while mana is short.
    float StageProgressTime = 0;
    int stageClearCount = 5;  ///< The `ClearCount` that completes the run.
    Ref<ProgressBar> DestoryModeSlider;
    Ref<Label> DestroyModeCurrentDestroyTxt;
    std::int64_t Score = 0;  ///< The player's entry on the power board.
    int Rank = 0;
    // What the stage result will list.
    std::deque<std::shared_ptr<InvenItem>> getItemQueue;
    std::deque<std::shared_ptr<InvenMaterial>> getMaterialQueue;
    std::deque<std::shared_ptr<InvenJewel>> getJewelQueue;
    std::deque<std::shared_ptr<InvenPiece>> getPieceQueue;
    std::deque<std::shared_ptr<InvenUseItem>> getUseItemQueue;
    void SetStageInfoText();
    void OpenExitPop();
    void ClearQueuesInven();
    void ChangeAutoNextButtonImg(bool value);
    void InitTreasureGoblinTimer();
    void SetInitFever();
    void SetGameModeUI(GAME_MODE mode);
    void SetMyPortraitUI();
    void SetEnemyPortraitUI();
    void SetArenaBattleInfoUI();
    void ForceArenaAuto();
    void SetNotice(const std::string& text);
    void SetBuffDesc(const std::string& nameKey, const std::string& desc, int key, const std::string& caster);
    static bool IsTreasureGoblinStage(int stageKey);
    static int GetPlayerLevel(std::uint64_t exp);
    /// Ends the battle and fades the loading cover in.
    void UISet(const Tables::Dungeon* dungeon, std::function<void()> callFinishedTween);
    /// Fades the loading cover out. The callback may be empty.
    void UIAction(std::function<void()> callFinishedLoadTween);
    float AttackTime = 0;
    Ref<Node> PortalOpenObj;
    Ref<Node> PortalIdleObj;
    Ref<Node> PortalCloseObj;
    Ref<Panel> LoadingPanel;
    Ref<Node> LoadingLock;
    Ref<Label> BossChallengeGoalValueTxt;
    Ref<Sprite> MyHpBarImg;
    Ref<Sprite> EnemyHpBarImg;
    Ref<Label> atkTime;
    Ref<Label> moveTime;
    Ref<Label> moneyTime;
    Ref<Label> puristoneTime;
    Ref<Node> AdBuff1Effect;
    Ref<Node> AdBuff2Effect;
    Ref<Node> AdBuff3Effect;
    Ref<Node> AdBuff4Effect;

private:
    // ---- Popups ----

    void ShowPopup(Ref<UIPopup> target);
    Routine WaitOpenPopup();
    Routine InitOpenPopup();
    Routine OfferAtStartUp(Ref<UIPopup> popup);
    bool MenuClosesAfter(Ref<UIPopup> closed) const;
};

}  // namespace vorlane
