#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"
#include "widgets/RecyclingCell.h"
#include "widgets/theme/Piece.h"

namespace vorlane {

class Button;
class Sprite;
class UiEffect;
class UIPopup;
struct InvenCellData;
struct InvenCostume;
struct InvenItem;
struct InvenJewel;
struct InvenMaterial;
struct InvenPiece;
struct InvenUseItem;
struct MercenaryInfo;
struct PetInfo;
struct SkillInfo;
struct TicketData;

namespace Tables {
struct CharacterProfile;
struct CostumeItem;
struct Goods;
struct Hallows;
struct Item;
struct Jewel;
struct Material;
struct Party;
struct Piece;
struct Skill;
struct Ticket;
struct UseItem;
}  // namespace Tables

/// What an item cell shows: the owned records and the table rows, each null while it is not in use.
struct ItemSlotTargets {
    std::shared_ptr<InvenItem> targetInvenItem;
    std::shared_ptr<InvenMaterial> targetInvenMaterial;
    std::shared_ptr<InvenJewel> targetInvenJewel;
    std::shared_ptr<InvenPiece> targetInvenPiece;
    std::shared_ptr<InvenUseItem> targetInvenUseItem;
    std::shared_ptr<SkillInfo> targetSkillInfo;
    std::shared_ptr<MercenaryInfo> targetMerInfo;
    std::shared_ptr<PetInfo> targetPetInfo;
    std::shared_ptr<TicketData> targetTicketInfo;
    std::shared_ptr<InvenCostume> targetInvenCostume;

    const Tables::Skill* targetSkill = nullptr;
    const Tables::Item* targetItem = nullptr;
    const Tables::Material* targetMaterial = nullptr;
    const Tables::Jewel* targetJewel = nullptr;
    const Tables::Goods* targetGoods = nullptr;
    const Tables::Piece* targetPiece = nullptr;
    const Tables::UseItem* targetUseitem = nullptr;
    const Tables::Party* targetMer = nullptr;
    const Tables::Party* targetPet = nullptr;
    const Tables::Ticket* targetTicketTb = nullptr;
    const Tables::CostumeItem* targetCostumeTb = nullptr;

    int targetGrade = 0;  ///< Drives the reveal effect; 0 for the kinds without a grade.
};

/// The one icon cell for every reward, price, owned thing and companion.
/// A tap goes to the `ItemClickAct` of the popup around it, and opens the description box.
class ItemSlot : public RecyclingCell, public ItemSlotTargets {
public:
    static constexpr const char* AWAKEN_STAR_SPRITE = "icon_star_001";
    static constexpr int AWAKEN_STAR_W = 14;
    static constexpr int AWAKEN_STAR_H = 13;
    static constexpr float AWAKEN_STAR_SPACING = 12;
    static constexpr float AWAKEN_STAR_REF = 72;  ///< The icon size for which the star row is measured.
    static constexpr float AWAKEN_STAR_X = -20;
    static constexpr float AWAKEN_STAR_Y = 16;
    static constexpr Color AWAKEN_DIM_COLOR{0.35f, 0.35f, 0.35f};
    static constexpr Color AWAKEN_OVER_COLOR{1, 0.38f, 0.38f};
    /// The least font size of the cell's texts; a count that would need less is shortened instead.
    static constexpr int COUNT_LEAST_FONT = 16;

    // ---- Layout (ItemSlotLayout.cpp) ----

    /// An empty square cell; 64 to 128 units look best.
    static Piece<ItemSlot> Create(Under parent, std::string name, Pair2 position = {}, float size = 88);
    /// Gives the cell an `ItemText` under its frame.
    void AddCaption();
    /// Off, touches pass through the cell to the card or button behind it.
    void SetTouchable(bool touchable);

    // ---- Filling (ItemSlot.cpp). A setter leaves alone the marks that it is not about: see SetEmpty. ----

    /// Anything, by its item key. A key without a row shows nothing new.
    void SetSlotInfo(int key, int count = 1, std::string_view itemText = {});
    /// Empties the cell and then shows a reward by its key, with a count of any size.
    void SetReward(int key, std::int64_t count = 1);

    void SetItemInfo(std::shared_ptr<InvenItem> item, int count = 1);
    /// A count below 1 shows the item as locked.
    void SetItemInfo(const Tables::Item* item, int count = 1, bool showAwaken = true);
    void SetMaterialInfo(std::shared_ptr<InvenMaterial> material, int count = 1);
    void SetMaterialInfo(const Tables::Material* material, int count = 1);
    void SetJewelInfo(std::shared_ptr<InvenJewel> jewel, int count = 1);
    void SetJewelInfo(const Tables::Jewel* jewel, int count = 1);
    void SetPieceInfo(std::shared_ptr<InvenPiece> piece, int count = 1);
    void SetPieceInfo(const Tables::Piece* piece, int count = 1);
    void SetUseItemInfo(std::shared_ptr<InvenUseItem> itemBox, int count = 1);
    void SetUseItemInfo(const Tables::UseItem* itemBox, int count = 1);
    void SetGoodsInfo(const Tables::Goods* goods, int count = 1);
    void SetTicketInfo(const std::shared_ptr<TicketData>& ticket, int count = 1);
    void SetRelicInfo(const Tables::Hallows* hallows, int count = 1);
    void SetCostumeInfo(const std::shared_ptr<InvenCostume>& costume);
    void SetCostumeInfo(const Tables::CostumeItem* costume, int count = 1);
    void SetCharacterProfileInfo(const Tables::CharacterProfile* profile, int count = 1);

    // By key, as the account holds them: locked until owned, unless `isOtherInfo` says they are another player's.
    void SetSkillInfo(int key, bool isOtherInfo = false);
    void SetMercenaryInfo(int key, bool isOtherInfo = false);
    void SetPetInfo(int key, int count = 1, bool isOtherInfo = false);
    // By row, as rewards.
    void SetSkillInfo(const Tables::Skill* skill, int count = 1);
    void SetMercenaryInfo(const Tables::Party* mercenary, int count = 1);
    void SetPetInfo(const Tables::Party* pet, int count = 1);

    /// Forgets and hides everything.
    void SetEmpty();
    /// Whether it shows no equipment, jewel, material, piece or use item.
    bool isEmpty() const;

    // ---- Marks (content/smithy/ItemSlotMarks.cpp) ----

    /// Shows the equipped mark when the hero or a companion wears the item.
    void CheckEquiped();
    /// Shows a count of exactly 1, which the setters hide.
    void ShowSingleCount(int count);
    void ForcePieceBadge(bool on);
    /// Hides what the cell shows, for a slot that is not open yet.
    void SetLock();
    /// Hides the parts of skills and mercenaries.
    void InitItem();
    /// Up to five white stars; each step beyond five turns one red.
    void SetAwakenStars(int count);
    void SetAwakenDim(bool dim);
    /// Ignored: the stars are always placed by the icon.
    void SetAwakenStarPosOverride(float /*x*/, float /*y*/) {}

    // ---- In the inventory's list (content/inventory/ItemSlotInventory.cpp) ----

    int Index() const { return m_index; }
    /// Shows an InvenCellData.
    void UpdateData(std::shared_ptr<IReuseCellData> cellData, int index) override;

    // ---- Touches (content/inventory/ItemSlotTouches.cpp) ----

    void OnClickItem();
    void OnPressItemSlot();
    void OnReleaseItemSlot();
    /// Opens the description box beside the cell.
    void SetItemInfo();

    // ---- Effects (ItemSlotEffects.cpp) ----

    /// The burst with which a reward appears; grade 3 and up also get a flare and a border.
    void SetEffectOn(float delay = 0, bool isOpenEffect = true, bool isFirstGet = false);
    void SetCombiningEff(float delay = 0);
    void ResetEffectVisuals();

    Ref<Button> button;
    Ref<Sprite> ItemSlotBG;
    Ref<Sprite> GradeImg;
    Ref<Sprite> IconImg;
    Ref<Sprite> IconCostumeImg;
    Ref<Sprite> skillBackImg;
    Ref<Sprite> skillImg;
    Ref<Sprite> MerJobIcon;
    Ref<Sprite> QualityImg;
    Ref<Sprite> ColleagueItemImg;  ///< Marks equipment for a companion's job.
    Ref<Label> CountTxt;
    Ref<Label> EnhanceCountTxt;
    Ref<Label> ItemText;  ///< Empty without AddCaption.
    Ref<Node> SelectObj;
    Ref<Node> PieceIconObj;
    Ref<Node> EquipedObj;
    Ref<Node> AppearanceObj;  ///< Marks the look that overrides what is worn.
    Ref<Node> LockObj;
    Ref<Node> CombiningEnableNoticeObj;
    Ref<Node> NewObj;

    // Few cells ever play these, so each is empty until it is first needed.
    Ref<Sprite> CombiningImg;
    Ref<UiEffect> EffectAni;
    Ref<Node> HighGradeEffObj;
    Ref<UiEffect> HighGradeEffectAni;
    std::vector<Ref<UiEffect>> BoxBorderSpineList;  ///< One for each grade from 3 up.
    Ref<UiEffect> GuideMissionFingerEffectAni;
    Ref<Node> awakenStarRoot;
    std::vector<Ref<Sprite>> awakenStarList;

    int m_index = 0;
    bool IsPress = false;
    /// Set on a cell whose count only the eye reads: where no picture is made, the count's fitting to the cell waits
    /// for a look, at the count last given.
    bool countForTheEye = false;

private:
    void OnCloned() override;
    void FitCount(std::int64_t count, bool grouped);
    void HearLooks();
    struct AwaitedCount {
        std::int64_t count = 0;
        bool grouped = false;
    };
    std::optional<AwaitedCount> countAwaited;
    bool hearsLooks = false;

    /// What a list record tells about the selection and the guide's finger.
    struct ListState {
        bool selected = false;
        int guideKey = 0;
    };

    void BuildLayout(float size);
    void BuildMarks(float size);
    void EnsureRevealEffects();
    void EnsureCombiningFlash();
    void EnsureGuideFinger();
    void EnsureAwakenStars();

    void InitTarget();
    void InitUI();
    void FillByKey(int key, int count);
    void ShowPlain(std::string_view icon, int count);
    void ShowCount(std::int64_t count, bool shown, bool grouped = false);
    void ShowGradeFrame(int grade, bool shown);
    void ShowEquipmentBadges(const Tables::Item& item);
    void ShowCompanion(const Tables::Party& row, int count);
    void ShowMercenary(const Tables::Party& row, int count);
    void ShowSkill(const Tables::Skill& row, int count);
    void ShowCostume(const Tables::CostumeItem& row, bool framed);
    void ShowNewOrPiece(bool owned);
    void HideBorders();

    void PlaceAwakenStars(int count);
    void ApplyAwakenStarColors();
    void DimUnlessAwakenable(int itemKey);

    ListState ShowRecord(const InvenCellData& record);
    ListState ShowEquipmentRecord(const std::shared_ptr<InvenItem>& item);
    void ShowAppearanceMark(const InvenCellData& record);
    void ShowGuideFinger(int guideKey);

    bool IsLockedWingOrCostume() const;
    bool IsSelectable() const;
    void NotifyPopup(UIPopup& popup) const;

    Routine Reveal(float delay, bool isOpenEffect, bool isFirstGet);
    Routine FlashCombining(float delay);

    bool _awakenStarDim = false;
    int _awakenStarOver = 0;  ///< How many stars are red.
};

}  // namespace vorlane
