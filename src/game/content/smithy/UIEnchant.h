#pragma once

#include <cstdint>
#include <vector>

#include "game/content/smithy/UISmithy.h"
#include "game/foundation/records/ItemRecords.h"

namespace vorlane {

class Button;
class EnchantListSlot;
class ItemSlot;
class UIItemPopup;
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
    void OnClickOption1() { SetCheckObj(0); }
    void OnClickOption2() { SetCheckObj(1); }
    void OnClickOption3() { SetCheckObj(2); }
    void OnClickOption4() { SetCheckObj(3); }
    /// Selects the stone slot of the tapped cell.
    void OnClickMaterialSlot(Ref<Node> trans);
    void OnClickEnchant();
    void CompleteEnchant(bool isChange);
    // The value change of one line, for diamonds.
    void OnClickChangeOptionButton1() { Start(RenewalOption(0)); }
    void OnClickChangeOptionButton2() { Start(RenewalOption(1)); }
    void OnClickChangeOptionButton3() { Start(RenewalOption(2)); }
    void OnClickChangeOptionButton4() { Start(RenewalOption(3)); }
    Routine RenewalOption(int index);
    /// Asks before changing the values of option line `_index`, naming what it holds now.
    void OpenMaxValueOptionAlarm(const OptionData& _optionData, int _index);
    /// Puts a saved set of checks back, as far as the item's lines and the marks reach.
    void RestoreChecks(const std::vector<bool>& keep);
    /// Plays line `_index`'s change: its glow, and its text and price rising away, for `_duration` seconds.
    void SetOptionChangeEff(int _index, float _duration);
    void OnClickMaxValueChangeYesButton();
    void OnClickMaxValueChangeNoButton();
    /// The dialog's close control: counts as no, so that the waiting change ends.
    void CloaseMaxValueOptionAlarm();
    void CheckNeedMaterial();
    /// Fills `enchantBuffData` with every enchant option row while it is empty.
    void EnsureEnchantBuffData();
    /// The options that a stone of grade `matGrade` rolls on the target, in the table's order.
    std::vector<const Tables::BuffData*> ReturnMatGradeOption(int matGrade);
    // The detail panel, of the target or of one stone slot's stone.
    void OnClickDetailInfo();
    void SetMaterialInfo(int _index);
    void OnClickDetailInfoClose();

    // The option list.
    void OnClickEnchantList();
    void OnClickTopTab(int tab);
    void SetEnchantDetailList(int grade);
    void CloseEnchantList();
    /// Names each grade tab for the grade of its stone.
    void RefreshGradeTabLabels();
    bool PickListOpen() const;
    /// Picks a row's option for the enchants that a pick applies to, or clears the pick when it is that option.
    void OnClickListOption(const Tables::BuffData* _buff);
    /// Hides the panel that shows what the last enchant rolled.
    void OnClickCloseSuccessPanel();
    bool StepBack() override;
    int PickOptionKey() const { return pickOptionKey; }
    bool PickActiveFor(int _slotGrade) const;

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
    /// Every enchant option row, in the table's order.
    std::vector<const Tables::BuffData*> enchantBuffData;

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
    std::vector<Ref<Node>> ListTopTabs, ListGradeTabs;
    std::vector<Ref<EnchantListSlot>> ListRows;
    std::vector<Ref<Label>> ListGradeTxts;
    /// One effect over each option row, played when the row is rolled anew.
    std::vector<Ref<UiEffect>> OptionEffs;
    /// A line's text and price, which rise away from it when its values change.
    std::vector<Ref<Label>> OptionEffTxts, CostEffTxts;
    Ref<Node> DetailPanel;
    Ref<UIItemPopup> DetailPopup;
    Ref<Node> SuccessPanel;
    Ref<UiEffect> SuccessEffect;
    /// The rolled lines, one a label, in slot order.
    std::vector<Ref<Label>> SuccessRowTxts;
    Ref<Node> SuccessWindow, SuccessConfirm;

protected:
    void BuildLayout() override;  // UIEnchantLayout.cpp
    void OnStart() override;

private:
    /// Clears every check on a new item, and the line that counts them.
    void InitCheckObj();
    void RefreshCheckText();
    /// Draws a line's change button in its disabled colour while its option is at its top.
    void SetChangeBtnMaxLook(int _slot, bool _atMax);
    void GiveBuffsBack();
    void HideMaxDialog();
    Routine EnchantSucceeded();
    void ShowSuccessPanel();
    /// The action log's line for one slot rolled anew.
    static std::string LogLine(const Tables::Item* row, const OptionData& before, const OptionData& after, bool picked);
    /// The action log's line for a line whose values changed.
    static std::string ChangeLogLine(const Tables::Item* row, const OptionData& before, const OptionData& after);

    std::int64_t _enchantPowBefore = 0;
    bool _renewalWaiting = false;

    /// The slots that the last enchant rolled, for its success panel.
    std::vector<int> _rolledSlots;
    /// Fits the success panel's window to its lines.
    void FitSuccessPanel(int lines);  // UIEnchantLayout.cpp
};

}  // namespace vorlane
