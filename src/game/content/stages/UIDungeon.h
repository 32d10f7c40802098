#pragma once

#include <optional>

#include "game/ui/UIPopup.h"

namespace vorlane {

class Button;
class DungeonSlot;
class Grid;
class ItemSlot;
class Label;
class MonsterInfoBox;
class Panel;
class PanesScroll;
class Rank;
class RecyclingGrid;
class RewardRow;
class ScrollView;
class Sprite;
class TabStrip;
class ThingInfoBox;
class Toggle;
class TowerDungeonSlot;

namespace Tables {
struct Dungeon;
struct Reward;
}  // namespace Tables

/// The dungeon lobby: a card for each type of dungeon, and over them the chosen type's floors, to enter or to sweep.
/// Types count from 1. A ticket is spent when a run is cleared, not when it is entered.
class UIDungeon : public UIPopup {
public:
    static constexpr const char* BtnTxtColor = "#D7CFAF";

    static inline Ref<UIDungeon> Instance;

    // ---- The account's progress ----

    /// 0 for a type without a counter.
    static int GetTicket(int type);
    static int SafeDungeonTicketCount(int type) { return GetTicket(type); }
    /// The highest floor cleared with grade S, and with any grade.
    static int SRankFloor(int type);
    static int ClearedFloor(int type);
    /// Whether that is the highest floor cleared with grade S.
    static bool isClearSRank(const Tables::Dungeon& floor);
    static std::vector<Tables::Dungeon*> FloorsOf(int type);

    static std::string NameOf(int type);
    static std::string FloorText(int floor);
    /// "S" for 0, down to "D". Both are empty for anything else.
    static std::string GetGradeString(int index);
    static std::string GetGradeColor(std::string_view grade);

    // ---- The cards ----

    void PopupOpen() override;
    void PopupClose() override;
    /// Closes the frontmost panel.
    void OnTouchBack() override;
    bool StepBack() override;
    void OnClickSideTab(const std::string& name);
    /// Refreshes the cards' tickets and badges.
    void NotiCheck();

    bool AutoNextDungeon() const;
    void SetAutoNextDungeon(bool value);
    void OnClickAutoNextStageButton() { SetAutoNextDungeon(AutoNextDungeon()); }

    // ---- The information panel ----

    /// Opens it on the next floor to master.
    void CreateInfo(int type);
    void CloseInfo();
    /// Marks the floor with that key in the list, shows it, and sets the buttons for it.
    void ChooseFloor(int key, bool isEnterLock, bool isSweepLock);
    void SetInfo(Tables::Dungeon* floor);
    void OnToggleChange();
    void OnClickEnter();

    /// Fills a row with cells that describe themselves. @param isFront leaves the counts out.
    void SetItemSlot(RewardRow& cells, const Tables::Reward* reward, bool isFront);
    void ItemDesc(Ref<ItemSlot> cell);
    void MonsterDesc(const Tables::Monster& monster, Vec3 position, bool isType3);
    void CloseDesc();

    // ---- Sweeping (UIDungeonSweep.cpp) ----

    void OpenSweep();
    void CloseSweep();
    void SetUseTicket(int count);
    void OnClickAddUseTicket() { SetUseTicket(temporaryUseTicket + 1); }
    void OnClickSubtractUseTicket() { SetUseTicket(temporaryUseTicket - 1); }
    void OnClickMaxUseTicket() { SetUseTicket(temporaryTicket); }
    void OnClickMinUseTicket() { SetUseTicket(1); }
    void OnClickSweep();
    void OnClickSweepAll();
    void RefreshAfterSweepAll();
    bool IsNetworking() const { return isNetworking; }

    Tables::Dungeon* SelectDungeon = nullptr;
    const Tables::Dungeon* SelectSweepDungeonTable = nullptr;
    int temporaryTicket = 0;             ///< Held when the sweep panel opened.
    int temporaryUseTicket = 0;          ///< Chosen for the sweep.
    bool isNetworking = false;           ///< A sweep is in progress.
    std::vector<std::string> TypeGrade;  ///< The grade of each type's highest cleared floor, where it is known.
    Ref<Toggle> autoNextDungoenToggle;
    std::vector<Ref<Node>> SideTabObjList;  ///< The pages of cards.

private:
    // UIDungeonLayout.cpp
    void BuildLayout() override;
    void BuildTypePage();
    void BuildFloorPane();
    void BuildDetailPane();
    void BuildSweepPanel();
    /// Lays the cards and the two panes out for the screen's shape.
    void Arrange();
    /// Gives the floor pane that height, its list the rest below the band.
    void FitFloorPane(float height);
    void OnOpenLateFrame() override;
    /// Upright on a short screen the enter and sweep buttons lie at the details' foot, below the screen's edge until
    /// the panes are dragged up: where the guide points at one of them, the panes come up to show it, once each time
    /// it starts to point, so that a drag of the player's own is not undone.
    void OnOpenFrame() override;
    /// Fades the description panel in, with that box beside a point of the screen.
    void ShowDesc(Ref<Node> box, Vec2 size, Vec3 position);

    void OnCreate() override;
    Routine OpenFirstSideTab();
    void SetMonster();
    void SetReward();
    void SetButtons(bool canEnter, bool canSweep);
    void ShowEnterText();
    void FinishSweep();
    void AdvanceGuide();
    static void Fade(Ref<Panel> panel, bool shown);

    std::vector<Ref<DungeonSlot>> typeSlots;
    Ref<TowerDungeonSlot> towerSlot;
    Ref<ScrollView> typeView;
    Ref<Grid> typeGrid;
    Ref<Node> typeFooter;

    Ref<Panel> infoPanel;
    Ref<Node> panes;
    Ref<PanesScroll> panesScroll;
    Ref<Node> footArrowShown;  ///< The guide's arrow at the details' foot that the panes last came up for.
    Ref<Node> floorPane;
    Ref<Node> detailPane;
    Ref<Sprite> infoImg;
    Ref<Label> infoNameTxt;
    Ref<RecyclingGrid> floorList;
    Ref<TabStrip> detailTabs;
    Ref<ScrollView> rewardView;
    std::vector<Ref<Rank>> rankRows;
    Ref<RecyclingGrid> monsterList;
    Ref<Button> enterBtn;
    Ref<Button> sweepBtn;

    Ref<Panel> sweepPanel;
    Ref<Label> sweepFloorTxt;
    Ref<Label> ticketsLeftTxt;
    Ref<Label> ticketsUsedTxt;

    Ref<Panel> descPanel;
    Ref<ThingInfoBox> thingBox;
    Ref<MonsterInfoBox> monsterBox;

    Vec2 arrangedFor;  ///< The screen's size at the last Arrange.
};

}  // namespace vorlane
