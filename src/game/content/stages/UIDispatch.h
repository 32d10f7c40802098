#pragma once

#include <array>
#include <functional>

#include "game/content/stages/dispatch/DispatchRules.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class DispatchPartySlot;
class DispatchSlot;
class Grid;
class Label;
class LockBtn;
class Panel;
class ProgressBar;
class RewardRow;
class ScrollView;
class Sprite;
class TabStrip;
class UiEffect;
class WindowFrame;

/// The expedition popup: a map of areas for mercenaries and one for pets. Over them lie the area panel and, over that,
/// the panel that selects a party. The source files are in dispatch/.
class UIDispatch : public UIPopup {
public:
    using Record = DispatchRules::Record;
    using Records = DispatchRules::Records;

    /// What the area panel shows: a free area, a claim's result, a party just sent, or one that can be called back.
    enum class DISPATCH_STATUS { SLOT = 0, RESULT = 1, RUN = 2, CANCLE = 3 };

    static inline Ref<UIDispatch> Instance;

    Records DispatchInfos;  ///< One for each area, free or not.
    // The area that the panels are about.
    int DispatchType = 0;
    int DungeonType = 0;
    int CurrentTab = 0;  ///< 0 for mercenaries, 1 for pets.
    Ref<LockBtn> contantOpen;
    Ref<LockBtn> contantOpenPet;

    // ---- The maps and badges (UIDispatch.cpp) ----

    void PopupOpen() override;
    void PopupClose() override;
    void OnTouchBack() override;

    void OnClickToggle1() { OnClickTab(0); }
    void OnClickToggle2() { OnClickTab(1); }
    void ToggleChange(int tab);
    bool IsUnlocked(int kind) const;

    /// Logs an error and gives null when the area has no record.
    Record GetInfo(int type, int dungeon) const;
    void SelectArea(int type, int dungeon);
    /// The current area's row; null without one.
    const DispatchRules::Row* CurrentRow() const;
    /// Takes the record for its area, and shows it on the area's cell.
    void ReplaceRecord(const Record& record);
    /// Sends the companions with those keys to an area.
    static void Send(int type, int dungeon, const std::vector<int>& members,
                     const std::function<void(const Record&)>& onSent);

    /// Marks the tabs and the main menu's button while an expedition waits to be claimed. It takes no tab's mark off.
    void Noti();
    void HideTabBadges();
    /// Counts the running and the finished expeditions of the current tab.
    void UpdateRunDispatch();
    static void PlayTapSound();

    // ---- The area panel (DispatchAreaPanel.cpp) ----

    void OpenPartySlot();
    void OpenDispatchCancel();
    void ClosePartySlot();
    /// Shows what `finished` has brought home. @param areas the records after the claim.
    void OnClaimed(const Record& finished, const Records& areas);
    void OnClickDispatchCancel();
    void DispatchCancel();
    void OnClickRetry();

    // ---- The selection panel (DispatchSelection.cpp) ----

    void OpenPartySelect();
    void ClosePartySelect();
    bool IsSelected(int key) const;
    /// Puts the companion in the first free position. One who has a position loses it, unless `isAuto`.
    void SelectCompanion(int key, bool isAuto);
    void OnClickUnSelectedParty(int position);
    void OnClickSelectCancel(int position);
    void OnClickAutoSearch();
    void OnClickDispatch();

private:
    using PartyCells = std::array<Ref<DispatchPartySlot>, DispatchRules::kPartySize>;

    /// The head of both panels.
    struct AreaView {
        Ref<Label> subtitle;
        Ref<Sprite> background;
        Ref<Label> name;
        Ref<Label> time;
        Ref<ProgressBar> progress;

        void CopyFrom(const AreaView& other) const;
    };

    // UIDispatchLayout.cpp
    void BuildLayout() override;
    void BuildMaps(Ref<Node> window);
    /// Gives the map's view that place and size, with the cards that many in a row from its top.
    void PlaceMap(Vec2 center, Vec2 size, int areasInRow);
    void BuildAreaPanel();
    void BuildSelectionPanel();
    void BuildPositions(Ref<Node> window, Vec2 position);
    static AreaView BuildAreaView(Ref<WindowFrame> window, Vec2 center, Vec2 size);

    void OnStart() override;
    /// Puts the areas in two columns on an upright screen, and back in four.
    void OnOpenLateFrame() override;
    void Arrange(bool upright);
    /// Upright, the selection's two columns go one above the other.
    /// `turned`: the screen has just turned, so that the columns move.
    void ArrangeSelection(bool upright, bool turned);
    /// Upright, the area panel stands its parts in one column: the landscape, its name, the party, the rewards.
    void ArrangeAreaPanel(bool upright);
    void OnClickTab(int tab);
    int TabKind() const { return CurrentTab + 1; }
    Record Find(int type, int dungeon) const;
    Ref<DispatchSlot> SlotOf(const DispatchInfo& record) const;
    void ApplyInfosToSlots();
    Routine WatchTheClock();

    static void Fade(Ref<Panel> panel, bool shown);
    static void ShowRewards(Ref<RewardRow> row, const DispatchRules::Rewards& rewards);
    /// Fills the panel, and fades it in.
    void ShowArea(const Record& record, DISPATCH_STATUS newStatus, std::string_view subtitleKey);
    void OpenRunDispatch(const Record& record);
    void OpenResultDispatch(const Record& finished, const DispatchRules::Rewards& received);
    void SetDispatchBar(const Record& record);
    /// Shows the time that the party still needs, or else the time that the area takes.
    void SetDispatchName(const Record& record);
    void SetDispatchColleagueInfo(const Record& record);
    void ActiveBtn(DISPATCH_STATUS newStatus);
    void SetPartyPanelHit(bool on);
    void OnClickMember();

    void FillCandidates();
    void ShowCondition(const DispatchRules::Row& row);
    std::vector<int> SelectedKeys() const;
    /// Redraws the positions, the candidates' marks and the figures.
    void ShowSelection();
    void SetPercent();
    void OnStartAccepted(const Record& record);

    Ref<Node> mainWindow;
    Ref<Node> bulkButtons;
    bool arrangedUpright = false;
    Vec2 arrangedSize;  ///< The screen's size at the last Arrange.
    Ref<TabStrip> TopTabs;
    Ref<ScrollView> mapView;        ///< Holds both maps; it scrolls where an upright screen is too short for them.
    std::array<Ref<Grid>, 2> maps;  ///< By tab. The other tab's is faded out, so that its countdowns run on.
    std::vector<Ref<DispatchSlot>> DispatchSlots;
    Ref<Label> runningTxt;
    Ref<Label> finishedTxt;

    Ref<Panel> areaPanel;
    Ref<Node> areaWindow;
    /// The area panel's parts, with their boxes lying and upright.
    struct PartPlaces {
        Ref<Node> part;
        Rect lying;
        Rect upright;
    };
    std::vector<PartPlaces> areaPlaces;
    AreaView areaView;
    PartyCells PartyBackColleagueSlots;
    Ref<RewardRow> PartyItemSlotList;         ///< What the area pays.
    Ref<RewardRow> PartyBackRewardItemSlots;  ///< What a claim has paid.
    Ref<UiEffect> resultEffect;
    Ref<Node> selectBtn;
    Ref<Node> cancelBtn;
    Ref<Node> retryBtn;
    DISPATCH_STATUS status = DISPATCH_STATUS::SLOT;
    bool isCheckTimer = false;  ///< The panel's time counts down.
    Record ResultInfo;          ///< The party last claimed, on the level that its area has now.

    Ref<Panel> selectionPanel;
    Ref<Node> selectionWindow;
    std::vector<std::pair<Ref<Node>, Vec2>> selectionShifts;  ///< The parts that move upright, and by how much.
    float selectionTrim = 0;     ///< What a short upright screen takes from the selection's height, out of its list.
    float selectionSqueeze = 0;  ///< What a shorter one takes out of the gaps between the selection's rows.
    AreaView selectionView;
    Ref<Grid> candidateList;
    std::vector<Ref<DispatchPartySlot>> candidates;
    PartyCells SelectedPartySlots;
    std::array<Ref<Node>, DispatchRules::kPartySize> PartySelectBtnMinus;
    Ref<RewardRow> PartySelectItemSlot;
    Ref<Label> PartySelectValueTxt;
    Ref<Label> PartySelectCurrentBuff;
    Ref<Label> PartySelectDispatchCondition;
    std::array<int, DispatchRules::kPartySize> selection{};  ///< A companion's key for each position; 0 for none.
};

}  // namespace vorlane
