#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/content/crafting/UIManufacturingBase.h"

namespace vorlane {

class Button;
class IconAmount;
class ItemSlot;
class Label;
class RecyclingGrid;

/// The crafting panel of companions and skills, from the spare pieces of fully awakened ones. It is shown over the
/// jewel crafting panel rather than opened as a popup of its own.
class UIPartyManufacturing : public UIManufacturingBase {
public:
    using MODE = UIManufacturingBase::PartyMode;

    static constexpr int MAX_MANUFACTURE = 99;
    /// The looks of a selected and an unselected side tab.
    static constexpr const char* TAB_SP_ON = "com_tbtn_009";
    static constexpr const char* TAB_SP_OFF = "com_tbtn_010";
    static constexpr Color TAB_TXT_ON{0.988f, 0.922f, 0.78f, 1};
    static constexpr Color TAB_TXT_OFF{0.525f, 0.565f, 0.573f, 1};

    static inline Ref<UIPartyManufacturing> Instance;

    /// Rewrites the success chance of the selected recipe.
    void RefreshRateText();

    static bool IsPanelVisible();
    /// Whether a listed recipe of that classification can be crafted once now.
    static bool HasCraftableNoti(int classification);
    static bool CanMakeOnce(const Tables::ProductionItem* recipe);
    /// The owned count of a material, or of pieces, counting the spare pieces of fully awakened members.
    static int HaveMaterialCount(int key);
    static std::string RateValueWhite(const Tables::ProductionItem* recipe);

    void ShowPanel(MODE mode);
    void HidePanel();
    /// Shown, or to be shown again when the jewel crafting panel reopens.
    bool PanelOn() const { return panelVisible || reopenPending; }
    /// The jewel crafting panel closed under this one.
    void OnHostClosed();
    void SetManufacturingInfo(const Tables::ProductionItem* recipe);
    void SetMaterialCountTxt();
    void CheckNotiImg();

    void OnClickSubColleague() { ShowPanel(MODE::COLLEAGUE); }
    void OnClickSubPet() { ShowPanel(MODE::PET); }
    void OnClickSubSkill();
    void OnClickPlus();
    void OnClickMinus();
    void OnClickMax();
    void OnClickMin();
    void OnClickManufaturing();
    void OnClickCloseSuccessPanel();
    void OnClickCloseFailPanel();
    bool StepBack() override;

    MODE currentMode = MODE::COLLEAGUE;
    std::vector<const Tables::ProductionItem*> ColleagueTbList, PetTbList, SkillTbList;
    const Tables::ProductionItem* targetProductionItemTb = nullptr;
    int manufacturingCount = 1;
    bool isManufacturing = false;
    bool isNotEnoughMaterial = false;
    bool inited = false;
    bool panelVisible = false;
    bool reopenPending = false;
    int seenSkillCraftVersion = 0;
    std::set<int> newSkillSnapshot;

    Ref<Label> nameTxt, typeTxt, gradeTxt, descTxt, rateTxt, resultCountTxt, costTxt;
    Ref<ItemSlot> resultSlot;
    std::vector<Ref<ItemSlot>> resultMirrorSlots;
    std::vector<Ref<ItemSlot>> mirrorMaterialSlots;
    Ref<Label> guideTxt;
    /// -1 until the skill tab's lock is first shown, then 1 while it shows locked and 0 while open.
    int skillTabLockApplied = -1;
    std::vector<Ref<Node>> materialRows;
    std::vector<Ref<ItemSlot>> materialSlots;
    std::vector<Ref<Label>> materialCountTxts;
    Ref<IconAmount> costIcon;
    Ref<Button> plusBtn, minusBtn, maxBtn, minBtn, craftBtn;
    Ref<RecyclingGrid> recipeGrid;
    Ref<Node> NotiImage, SkillTabNoti;
    Ref<Node> SkillLockIcon;  ///< On the skill tab while skill crafting is closed.
    Ref<Node> successPanel;
    Ref<ItemSlot> successSlot;
    Ref<Label> successCountTxt, successNameTxt, successGradeTxt, successDescTxt;
    Ref<Node> failPanel;
    Ref<Label> failNameTxt;

private:
    /// The companion panel's bar marks the mode that it shows: companions, pets or skills.
    CraftTab OwnCraftTab() const override {
        return static_cast<CraftTab>(kColleagueTab + static_cast<int>(currentMode));
    }
    void BuildLayout() override;  // UIPartyManufacturingLayout.cpp
    void OnStart() override;
    void OnFrame() override;

    void EnsureInit();
    void SetPartyList();
    Routine TapFirstRow();
    void ApplySkillTabLock();
    void RefreshSubTabOn();
    /// The crafting screen's tab bars mark the companions' tab while this panel shows, and the jewels' otherwise.
    void SetSideTabLook(bool petActive);
    /// The guide under the costs speaks of gold only for a recipe that costs some.
    void ApplyGuideText(bool hasGold);
    void SetSuccessPanel(int successes, int failures);
    bool ShowResultPopup();
    std::string BuildNewAcquireText();
    std::string BuildGrantResultText() const;
    void OpenFailPanel();
    std::string LineName() const;
    void ShowFading(const Ref<Node>& view);

    RoutineHandle firstRow;
};

}  // namespace vorlane
