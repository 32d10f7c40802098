#pragma once

#include <array>
#include <memory>
#include <vector>

#include "base/RunState.h"
#include "game/content/hero/GrowthSupport.h"
#include "game/foundation/records/ItemEnums.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class Button;
class Grid;
class ItemSlot;
class Label;
class Panel;
class PriceButton;
class ProgressBar;
class Sprite;
class TabStrip;
class Toggle;
class UiEffect;
class UIItemPopup;
class WebView;
struct InvenItem;
struct MercenaryInfo;
struct PetInfo;

namespace Tables {
struct Gacha;
struct Reward;
}  // namespace Tables

/// The summon popup. It takes the payment, plays the reveal, has the action service roll, and puts what was drawn
/// into the account. A payment leaves one roll owed; whichever reveal gets there first makes it.
class UISummonRenewal : public UIPopup {
public:
    static constexpr int kTypeCount = ToInt(SUMMON_TYPE_RENEWAL::MAX);
    static constexpr std::array kPullSizes = {1, 10, 30};
    static constexpr int kLevelsInBand = 10;
    static constexpr const char* SKIP_EFFECT_KEY = "Local_SummonSkipEffect";

    static inline Ref<UISummonRenewal> Instance;
    /// The level's gauge: its share in percent and the pulls made of those needed, as the player's language writes
    /// them.
    static std::string SummonGaugeText(double percent, std::int64_t made, std::int64_t needed);

    // What the last summon of each kind drew. Static, so that a summon needs no screen.
    static inline std::vector<std::shared_ptr<InvenItem>> SummonEquipList;
    static inline std::vector<std::shared_ptr<SkillInfo>> SummonSkillList;
    static inline std::vector<std::shared_ptr<MercenaryInfo>> SummonMerList;
    static inline std::vector<std::shared_ptr<InvenItem>> SummonMerEquipList;
    static inline std::vector<std::shared_ptr<PetInfo>> SummonPetList;
    static inline std::vector<std::shared_ptr<InvenItem>> SummonPetEquipList;
    static inline const bool kRunKept = RunState::Keep(SummonEquipList, SummonSkillList, SummonMerList,
                                                       SummonMerEquipList, SummonPetList, SummonPetEquipList);

    // ---- The type, its level and its rewards (UISummonRenewal.cpp) ----

    void PopupOpen() override;
    void PopupClose() override;
    void OnTouchBack() override;

    /// @param tab one of the side tabs. Ignored while a roll is owed.
    void OnClickSummonType(Ref<Node> tab);
    void OnClickSideTab(Ref<Node> tab);
    /// Rewards are claimed in order, so only the first cell answers.
    void OnClickRewardItem(Ref<ItemSlot> cell);

    /// Whether a level reward of that type waits to be claimed, as its tab's red dot shows; read from the account, so
    /// that it holds before the popup is first opened.
    static bool LevelRewardWaiting(int type);

    static bool SkipSummonEffect();
    static void SetSkipSummonEffect(bool skip);
    void OnClickToggleSkipEffect();

    SUMMON_TYPE_RENEWAL currentType = SUMMON_TYPE_RENEWAL::WEAPON;
    int SummonMaxLevel = 0;
    Ref<UIPopup> returnContentPopup;  ///< Opened when this one closes.

    std::vector<Ref<Node>> sideTabOnObjs;  ///< A mark's parent is its tab.
    std::vector<Ref<Node>> NotiImage;      ///< The tabs' red dots.
    std::vector<Ref<ItemSlot>> RewardItemList;
    std::vector<Ref<Node>> RewardNewObjList;

    // ---- Paying and revealing (SummonPulls.cpp) ----

    void OnClickOneSummon() { PressPull(1); }
    void OnClickTenSummon() { PressPull(10); }
    void OnClickThirtySummon() { PressPull(30); }
    /// Repeats the last pull size.
    void OnClickMoreSummon();
    void OnClickAutoSummon() { SetAutoSummon(!isAutoSummon); }
    /// Cuts the show before the roll short.
    void OnClickSkip();
    void OnClickCloseSummonResult();

    bool isAutoSummon = false;

    // ---- The cards (SummonCards.cpp) ----

    using UIPopup::ItemClickAct;
    void ItemClickAct(const Tables::Item* row, const std::string& transformName) override;
    void CloseItemInfoPopup();

    std::vector<Ref<ItemSlot>> SummonResultItemList;  ///< Each inside a frame, which is what fades and scales.

    // ---- The rates (SummonRates.cpp) ----

    void OpenPercentage();
    void ClosePercentagePopUp();
    void PercentageTopTab(int band);
    void PercentageLeftTab(int type);
    /// Opens the page with all rates.
    void OnClickViewChanceUrl();
    /// A roll or a claim is in progress.
    bool IsNetworking() const { return isNetworking; }

private:
    /// How the cards of one roll are being revealed.
    struct Batch {
        int cards = 0;
        bool isOpenEffect = false;  ///< A high grade has come up.
        bool isFirstGet = false;    ///< The latest one was new to the player.
    };

    // UISummonLayout.cpp
    void BuildLayout() override;
    void BuildTypeView();
    void BuildLevelView();
    void BuildRewardCell(Ref<Node> row);
    void BuildCeremony();
    void BuildResultView();
    void BuildRatesView();
    /// Upright on a screen tall enough, the types lie in two rows of four above the banner, so that the view and the
    /// level's panel take the height that a column beside the banner would leave empty above and below them. On a
    /// shorter upright screen the column and the banner give up height instead, so that the level's panel keeps its
    /// full size. Lying they are the column, as built.
    void ArrangeTypes();
    /// Upright, the rates window stands: the types in two rows above the bands, and the table's ten levels in two
    /// blocks of five. Lying, it is as it was built.
    void ArrangeRates();
    void LayOutResultView();

    bool BuildsWhenOpened() const override { return true; }
    void OnStart() override;
    void OnOpenFrame() override;
    /// Shows the bands of levels and the grades that the tables allow, which OnStart reads.
    void ShowLimits();
    int TypeIndex() const { return ToInt(currentType); }
    int OpeningTab() const;
    void SetSummonInfo();
    void ShowLevel();
    /// How full the level's gauge is: 0 to 1.
    float GetSummonSlideValue() const;
    void CheckUseTicket();
    void CheckSummonReward();
    void UpdateRewardItem(int cell);
    void UpdateMainSummonNoti();
    void GrantLevelReward(const Tables::Reward& reward);
    void RefreshSkipToggle();
    Routine ClosePopupSetting();

    void OnAppPause(bool paused) override;
    void OnAppQuit() override { SetTenSummonResult(); }
    std::int64_t TicketCount() const;
    /// These three need `gachaTb`.
    int PriceOf(int pulls, bool inTickets) const;
    bool TicketsCover(int pulls) const { return TicketCount() >= PriceOf(pulls, true); }
    bool HoldingCovers(int pulls) const;
    /// Whether the pull can be paid, in tickets or in goods, as its price shows it.
    bool CanPayPull(int pulls) const;
    void ShowPrice(PriceButton& button, int pulls, bool inTickets) const;
    /// The holding has crossed a price since the prices were shown: diamonds keep coming in from the battle.
    bool PricesOutOfDate() const;
    void PressPull(int pulls);
    void CheckMoreSummon(int pulls);
    /// Pays for the pulls that were asked for, or refuses them when the holding no longer covers them.
    bool PayForRoll();
    void PayTickets(int price);
    void PayGoods(int price);
    void RefusePull();
    void SetAutoSummon(bool on);
    void StopAutoSummon() { SetAutoSummon(false); }
    void EnableResultButtons(bool enabled);
    Routine SummonResult();
    Routine SummonResultSkipVer();
    Routine RepeatAfterPause();
    void PlayCeremony();
    void ShowResultView();
    void EndReveal();

    /// Makes the roll, if one is owed.
    void SetTenSummonResult();
    void InitSummonResultItemAlpha();
    void FillCards();
    void FillEquipment(const std::vector<std::shared_ptr<InvenItem>>& drawn, Batch& batch);
    void FillSkills(Batch& batch);
    template <class Companion>
    void FillCompanions(const std::vector<std::shared_ptr<Companion>>& drawn, Batch& batch);
    /// Shows the next card. Fill it before a skill or companion is granted, and it is marked as new or as a piece.
    Ref<ItemSlot> NextCard(int key, Batch& batch);
    void SummonEffectOn(Ref<ItemSlot> card, int grade, bool isFirstCopy, int turn, Batch& batch);

    void SetPercentage();
    /// The highest grade that the rates view lists for a summon type.
    int DisplayGradeOf(int type) const;
    void ShowRatesOf(int type);

    const Tables::Gacha* gachaTb = nullptr;  ///< Of the type at its level; null when the table has no such row.
    int selectSummonCount = 1;
    bool isUseTicket = false;
    bool rollOwed = false;            ///< A pull is asked for and not yet paid and rolled.
    bool isNetworking = false;        ///< A roll or a claim is in progress.
    bool isDelayTime = false;         ///< The last roll drew something new of a high grade.
    float summonDelayTime = 0;        ///< Between one card and the next.
    Growth::SpendLog SummonUseGoods;  ///< Since the result view was last closed.
    RoutineHandle reveal;
    RoutineHandle closing;
    int ItemDisplayGrade = 0;           ///< Grades that the rates view lists for hero equipment and the rest.
    int MercenaryItemDisplayGrade = 0;  ///< For mercenary equipment.
    int PetItemDisplayGrade = 0;        ///< For pet equipment.
    int top = 0;                        ///< The rates view's band of levels.
    int left = 0;                       ///< Its type.
    std::shared_ptr<WebView> ratesPage;

    Ref<TabStrip> sideTabs;
    Ref<Sprite> bg, summonTypeImg;
    Ref<Label> summonTypeText, summonLevel, SummonLevelTxt;
    Ref<UiEffect> summonCardDecoEffect;
    Ref<ProgressBar> SummonSlider;
    std::vector<Ref<Node>> RewardBlackObjList, RewardLockObjList, PossibleGetRewardTxt;
    std::vector<Ref<Label>> SummonRewardLevelText;
    Ref<Node> SummonBtnObjsRoot;
    std::vector<Ref<PriceButton>> pullButtons;            ///< Parallel to kPullSizes.
    std::array<bool, kPullSizes.size()> pricesPayable{};  ///< As the pull buttons show them.
    Ref<Toggle> AutoSummonCheck;
    Ref<Toggle> skipEffectCheck;
    Ref<Label> skipEffectTxt;

    Ref<Node> ceremony;  ///< The show between the payment and the cards.
    Ref<Sprite> ceremonyEmblem;
    Ref<UiEffect> ceremonyFx;
    Ref<Node> SummonResultWhiteObj;

    Ref<Node> SummonResultObj;
    Ref<Sprite> SummonResultBG;
    Ref<Grid> SummonResultGrid;
    Ref<UiEffect> celebration;
    Ref<Node> SummonReusltTxtObj;
    Ref<Button> TenSummonCloseBtn, StopAutoSummonBtn;
    Ref<PriceButton> TenAgainSummonBtn;
    Ref<Node> itemInfoLayer;
    Ref<UIItemPopup> itemInfo;

    Ref<Panel> PercentageInfoPanel;
    Ref<Label> titleTxt;
    Ref<TabStrip> bandTabs, rateTypeTabs;
    std::vector<Ref<Label>> LvLabels;
    std::vector<Ref<Node>> ChildsObjects;   ///< The grades' rows.
    std::vector<Ref<Node>> lowerGradeRows;  ///< The same rows under the second block of an upright table.
    /// Where the nodes that an arrangement for another screen moves were built, and at what size, to put them back.
    class BuiltPoses {
    public:
        /// Moves a node, and resizes it unless `size` is none.
        void Place(const Ref<Node>& node, Vec2 at, Vec2 size = {});
        /// Moves a tab with its highlight and its label.
        void PlaceTab(const Ref<Node>& tab, Vec2 at, Vec2 size);
        /// Notes where a node stands, as something else is about to move it.
        Ref<Node> Keep(const Ref<Node>& node);
        /// Puts every node that has been moved back where it was built.
        void Restore();

    private:
        struct Pose {
            Ref<Node> node;
            Vec3 position;
            Vec2 size;
        };
        std::vector<Pose> poses;
    };
    BuiltPoses ratesPoses;  ///< What the upright rates window moved.
    float ratesLineSpacing = 0;
    bool ratesUpright = false;
    BuiltPoses typesPoses;  ///< What the rows of types moved.
    bool typesInRows = false;
    float typesShortHeight = 0;  ///< The column's height on a short upright screen, or 0.
};

}  // namespace vorlane
