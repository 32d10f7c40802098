#pragma once

#include <cstdint>
#include <vector>

#include "game/content/smithy/UISmithy.h"
#include "game/foundation/records/ItemRecords.h"

namespace vorlane {

class Button;
class ItemSlot;
class Label;
class UiEffect;
class Sprite;
namespace Tables {
struct BuffData;
struct EnchantCost;
struct Item;
}  // namespace Tables

/// The smithy's page for enchanting: rerolls the checked option lines of an item with magic stones, changes one
/// line's values for diamonds, and lists what each stone can roll.
class UIEnchant : public UISmithy {
public:
    static inline Ref<UIEnchant> Instance;
    static constexpr int PICK_MIN_GRADE = 8;
    static constexpr int kRows = 4;
    static constexpr int kStoneSlots = 5;
    static constexpr int kListRows = 16;

    void PopupOpen() override;
    void PopupClose() override;
    void Init(int topTab, int sideTab) override;

    void SetEnchantInfo(const std::shared_ptr<InvenItem>& item);
    /// Checks or unchecks option line `index`.
    void SetCheckObj(int index);
    void OnClickMaterialSlot(int index);
    void OnClickEnchant();
    void CompleteEnchant(bool isChange);
    /// The value change of one line, for diamonds.
    void OnClickChangeOption(int index);
    Routine RenewalOption(int index);
    void OnClickMaxValueChangeYesButton();
    void OnClickMaxValueChangeNoButton();
    /// The dialog's close control: counts as no, so that the waiting change ends.
    void CloaseMaxValueOptionAlarm();
    void CheckNeedMaterial();

    // The option list.
    void OnClickEnchantList();
    void OnClickTopTab(int tab);
    void SetEnchantDetailList(int grade);
    void CloseEnchantList();
    bool PickListOpen() const;
    void OnClickListOption(int row);
    /// Hides the panel that shows what the last enchant rolled.
    void OnClickCloseSuccessPanel();
    bool StepBack() override;
    int PickOptionKey() const { return pickOptionKey; }
    bool PickActiveFor(int slotGrade) const;

    bool isFirstSettingItem = false;
    std::shared_ptr<InvenItem> enchantTargetItem;
    std::vector<bool> isCheckList = std::vector<bool>(kRows);
    int checkCount = 0;
    const Tables::EnchantCost* enchantTb = nullptr;
    bool isOnClickEnchant = false;
    int SelectMaterialGrade = 0;
    bool isMaxValueChangeOption = false;
    bool isClickMaxValueChangeEvent = false;
    int TopTabIndex = 0;
    int GradeIndex = 0;
    int pickOptionKey = 0;

    // The widgets.
    Ref<ItemSlot> TargetItem;
    Ref<Label> TargetNameTxt, TargetInfoTxt, EnchantingTxt, GoldTxt;
    std::vector<Ref<Node>> OptionRows, CheckMarks, RangeRows;
    std::vector<Ref<Label>> OptionTxts, RangeTxts, ChangeCostTxts;
    std::vector<Ref<Button>> ChangeBtns;
    std::vector<Ref<ItemSlot>> StoneCells;
    std::vector<Ref<Node>> StoneMarks;
    std::vector<Ref<Label>> StoneCountTxts;
    Ref<Node> ListPanel, MaxValueDialog;
    Ref<Label> MaxSlotTxt, MaxOptionTxt;
    std::vector<Ref<Node>> ListTopTabs, ListGradeTabs, ListRows;
    std::vector<Ref<Label>> ListRowTxts, ListGradeTxts;
    /// One effect over each option row, played when the row is rolled anew.
    std::vector<Ref<UiEffect>> OptionEffs;
    Ref<Node> SuccessPanel;
    Ref<UiEffect> SuccessEffect;
    /// The rolled lines, one a label, in slot order.
    std::vector<Ref<Label>> SuccessRowTxts;

protected:
    void BuildLayout() override;  // UIEnchantLayout.cpp
    void OnStart() override;

private:
    void ClearChecks();
    void RefreshCheckText();
    void SetChangeBtnMaxLook(int slot, bool atMax);
    void GiveBuffsBack();
    void HideMaxDialog();
    Routine EnchantSucceeded();
    void ShowSuccessPanel();
    /// The action log's line for one slot rolled anew.
    static std::string LogLine(const Tables::Item* row, const OptionData& before, const OptionData& after, bool picked);

    std::int64_t _enchantPowBefore = 0;
    bool _renewalWaiting = false;
    std::vector<const Tables::BuffData*> listed;
    /// The slots that the last enchant rolled, for its success panel.
    std::vector<int> _rolledSlots;
};

}  // namespace vorlane
