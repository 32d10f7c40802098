#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/content/hero/GrowthSupport.h"
#include "game/content/hero/SkillTexts.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class Button;
class Grid;
class ItemSlot;
class Label;
class Panel;
class PriceButton;
class SkillListSlot;
class Sprite;
class TableLayout;
class TabStrip;
class UiEffect;

/// The skill panel: the three skill sets on the left, and on the right the list of skills or the one being looked at.
///
/// A placement applies the edited set at once. Level-ups and awakenings change the account at once too, but are
/// saved and logged together when the information panel closes.
class UISkill : public UIPopup {
public:
    static constexpr int kSlots = 6;
    static constexpr int kSets = 3;

    static inline Ref<UISkill> Instance;

    static std::string GetSkillDesc(int key) { return SkillDescription::Full(key); }
    /// " (Rare)", or nothing for a grade without a name.
    static std::string GradeSuffixPlain(int grade);
    /// "3/5" in three colours, given as hex digits: the count in `red` while it falls short, else in `green`.
    static std::string NumByNum(int num, int max, std::string_view orign, std::string_view red, std::string_view green);
    static std::string PropertyIcon(int property);

    // ---- The popup and its list (UISkill.cpp) ----

    void PopupOpen() override;
    void PopupClose() override;
    /// Closes the frontmost inner panel first.
    void OnTouchBack() override;
    // The close buttons, all three alike.
    void OnClickClose() { ManagerClosePopup(); }
    void ActionClose() { ManagerClosePopup(); }
    void SaveClose() { ManagerClosePopup(); }

    /// Refreshes the cells, and with them the HUD's red dot.
    void UpdateSkillInfo();
    /// Has the cells refreshed on the next frame, open or closed: books, pieces and skills have come in.
    void UpdateSkillInfoLater() { cellsOutOfDate = true; }
    void SortSkillList() { UpdateSkillInfo(); }
    /// Marks the cells of those skills as equipped.
    void CheckEquip(std::span<const Tables::Skill* const> equipped);
    void OnClickSortingByGrade();
    void OnClickSortingByProperty();
    void OnClickOpenPropertyPanel();
    void OnClickClosePropertyPanel();

    std::vector<Ref<SkillListSlot>> slotList;  ///< In the order of display.

    // ---- The sets and their slots (SkillSets.cpp) ----

    // The tabs choose a set to edit, which is applied when the popup closes.
    void OnClickSkillSet1() { ChooseSet(0); }
    void OnClickSkillSet2() { ChooseSet(1); }
    void OnClickSkillSet3() { ChooseSet(2); }
    // The HUD's buttons apply one at once.
    void OnClickSkillPresetButton1() { ApplySet(0); }
    void OnClickSkillPresetButton2() { ApplySet(1); }
    void OnClickSkillPresetButton3() { ApplySet(2); }
    void OpenSkill(int set);

    /// In equip mode places the shown skill; otherwise selects the slot and shows its skill.
    void OnClickSetSkillSlot(int index);
    void OnClickSetSkill1() { OnClickSetSkillSlot(0); }
    void OnClickSetSkill2() { OnClickSetSkillSlot(1); }
    void OnClickSetSkill3() { OnClickSetSkillSlot(2); }
    void OnClickSetSkill4() { OnClickSetSkillSlot(3); }
    void OnClickSetSkill5() { OnClickSetSkillSlot(4); }
    void OnClickSetSkill6() { OnClickSetSkillSlot(5); }
    /// Enters equip mode, in which the next slot tapped takes the shown skill.
    void OnClickEquipedSkill();
    void OnClickReleaseSkill();
    /// Makes the edited set the hero's. @param index the one slot whose cooldown starts anew, or -1 for all.
    void OnClickSave(bool announcesChange, int index);
    /// Starts the skill's full cooldown in that slot of the hero.
    static void SetSkillCoolTime(const Tables::Skill* skill, int slot);

    std::array<const Tables::Skill*, kSlots> skills{};  ///< Of the set being edited.
    int skillSet = 0;
    int prevSkillSet = 0;  ///< The active set before the last apply.
    int SelectIndex = 0;
    bool isSelectSkill = false;            ///< Equip mode.
    std::vector<Ref<Node>> SelectObjList;  ///< The slots' highlights.

    // ---- The information panel (SkillInfoPanel.cpp) ----

    /// @param isOn also fades the panel in.
    void SetSkillInfoPanel(std::shared_ptr<SkillInfo> skill, bool isOn);
    /// Refills the panel, if it shows a skill.
    void UpdateInfo();
    /// Also commits the level-ups and awakenings made in it.
    void OnClickCloseSkillInfoPanel();

    void PressLevelUpBtnPress();
    void ReleaseLevelUpBtnPress() { levelUpPress.Release(); }
    void SkillLevelUp();
    void OnClickSkillAwake();
    void OpenAwakeInfoPanel(const SkillInfo& skill);
    void CloseAwakeInfoPanel();
    void OnClickResetSkill();
    void OnClickResetAllSkills();

    std::shared_ptr<SkillInfo> SelectSkillInfo;  ///< What the panel shows; null while it is closed.
    const Tables::Skill* SelectSkillTable = nullptr;
    int SelectSkillListIndex = 0;  ///< The key of the skill that the panel shows or showed last.

private:
    /// Upright, the sets' window stands at the top, closer together than lying, with the list under it as tall as the
    /// screen leaves it and without a title bar of its own; a skill's panel rises from the bottom over the sets' lower
    /// half, leaving the slots free. Lying, the windows stand side by side as built. UISkillLayout.cpp
    void ArrangeForScreen();
    /// Makes the skill's panel `extra` taller than built: its heading stays under the title bar, its rows at its foot,
    /// and the two descriptions take the height between them.
    void StretchInfoPanel(float extra);
    void OnFrame() override;
    /// Fits the description under the heading of the selected slot's skill, or into the room of both without one.
    void PlaceSummary();

    /// The widgets of one equip slot.
    struct SlotView {
        Ref<Sprite> back, icon, property;
        Ref<Label> grade, level, mana;
        Ref<Node> plus, lock;
    };

    /// The heading that the summary and the information panel both give a skill. It lies on paper.
    struct Heading {
        void Show(const Tables::Skill& row, const SkillInfo& skill) const;

        Ref<Sprite> paper, icon, border;
        Ref<Label> name, level, kind, property, mana, series, pieces;
        Ref<TableLayout> traits;                 ///< Lines up `kind`, `property` and `mana`.
        std::string_view shortColor = "f04524";  ///< Of the pieces while they fall short.
    };

    // UISkillLayout.cpp
    void BuildLayout() override;
    void BuildSetView();
    void BuildSlot(Ref<Node> row);
    void BuildList();
    void BuildInfoPanel();
    void BuildGrowthRows(Ref<Node> window);
    void BuildAwakePanel();
    void BuildPropertyPanel();
    static Heading BuildHeading(Ref<Node> parent, float y);

    void OnStart() override;
    void OnFixedStep() override;
    /// Stable, so that equal keys keep the order that the list has.
    template <class Key>
    void SortBy(Key key);
    void SortByGradeAscending();
    static std::string RetentionLine(const Tables::Skill& row, const SkillInfo& skill, std::string_view color);

    bool RefusedInArena() const;
    void ChooseSet(int set);
    void ApplySet(int set);
    /// Marks the tab of the set being edited.
    void SetTabOn(int index);
    void Init(int set);
    void CurrentInfo();
    void SetTotalManaText();
    void SetSelectSkillInfo(int index);
    void OnClickSetSkill(int index);
    void PlaceSkill(const Tables::Skill& skill, int slot);
    /// Commits a placement into the selected slot, which the slot's lock has allowed.
    void EquipSkill();
    /// The first slot with a skill of the same series, or -1.
    int SlotOfSeries(const Tables::Skill& skill) const;
    void HideHighlights();
    void ShowActiveSetOnHud() const;

    void FillInfoPanel();
    void ShowAwakenOffer(const SkillInfo& skill);
    void ShowLevelOffer(const SkillInfo& skill);
    void RefreshResetButton();
    void ShowGrowth();
    void CommitLevelUps(const SkillInfo& skill);
    void CommitAwakenings(const std::shared_ptr<SkillInfo>& skill);
    void AfterReset(std::int64_t booksUsed, std::int64_t refund);

    bool isSortingGrade = true;  ///< The order last chosen was by grade, not by element.
    bool sortChosen = false;     ///< The player has chosen an order since the popup was made.
    bool isChangeSkill = false;  ///< A tab has chosen a set that is not applied yet.
    bool cellsOutOfDate = false;

    // What the information panel has yet to commit.
    int levelUpCount = 0;
    int awakeCount = 0;
    Growth::SpendLog UseLevelUpGoodsKeyDic;
    Growth::SpendLog UseAwakeGoodsKeyDic;
    Growth::HeldButton levelUpPress;

    Ref<Grid> SkillGrid;
    Vec2 arrangedFor;       ///< The screen's size that the windows were last arranged for.
    float infoStretch = 0;  ///< How much taller than built the skill's panel is.
    Ref<TabStrip> setTabs;
    Ref<TabStrip> sortTabs;  ///< By grade, by element.
    std::vector<SlotView> slotViews;
    Ref<Label> TotalSkillCostTxt;
    Ref<Node> SelectSkillObj;
    Heading summary;
    Ref<Label> SelectSkillDescTxt, SkillRetentionOptionTxt;
    Ref<Panel> PropertyInfoPanelObj;

    Ref<Panel> InfoPanel;
    Heading detail;
    Ref<Node> InfoGetBG;  ///< Covers the buttons of a skill that is not owned.
    Ref<Node> InfoNoti, InfoLevelupNoti;
    std::array<Ref<Label>, 2> InfoPanelSkillDescTxts, InfoPanelSkillAwakeCountTxts;  ///< Now and next.
    Ref<Label> InfoPanelRetentionOptionTxt, InfoPanelSkillCurrentLevelTxt, InfoPanelSkillMaxLevelTxt;
    Ref<Sprite> InfoPanelMaterialIcon;
    Ref<Label> InfoPanelMaterialTxt, InfoPanelSkillUpgradePieceTxt, InfoPanelSkillBottomSkillPieceTxt;
    Ref<PriceButton> InfoPanelLevelUpButton, InfoPanelAwakeButton;
    Ref<Button> InfoPanelResetButton;
    Ref<Label> InfoPanelEquipedButtonTxt, ResetAllButtonTxt;
    Ref<UiEffect> EffectAni;

    Ref<Panel> AwakeInfoPanelObj;
    Ref<ItemSlot> AwakePanelSkillSlot;
    Ref<Label> AwakePanelskillName, AwakePanelskillCurrentLevel;
    Ref<Label> AwakePanelskillBeforeLevelRange, AwakePanelskillAfterLevelRange;
    Ref<UiEffect> AwakeEffect;
};

}  // namespace vorlane
