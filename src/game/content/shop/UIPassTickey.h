#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "game/foundation/records/CellData.h"
#include "game/ui/UIPopup.h"
#include "widgets/RecyclingCell.h"

namespace vorlane {

class Button;
class ItemSlot;
class Label;
class RecyclingGrid;
class Sprite;
class TabStrip;

namespace Tables {
struct Attendance;
}

/// The cell of one reward row of the season pass: its diamonds, its goal, and the claim.
class PassTicketSlot : public RecyclingCell {
public:
    static constexpr float WIDTH = 152;
    static constexpr float HEIGHT = 208;

    static Ref<RecyclingCell> Make(Ref<Node> parent);
    void UpdateData(std::shared_ptr<IReuseCellData> cellData, int index) override;
    /// Claims the row, when its goal is met and every row before it is claimed.
    void OnClickSlot();
    int Index() const { return data ? data->m_Index : -1; }

    Ref<ItemSlot> itemslot;
    Ref<Node> cheakMark, notiImage, passGuideObj, adverObj, fillImage;
    Ref<Sprite> rewardButton, slotBg;
    Ref<Label> rewardText, achievementCondition_Text, itemAmount_Text;
    std::shared_ptr<PassTicketCellData> data;
    bool isPrevSlotGetItem = false;
    bool isNetworking = false;
};

/// The season pass: five tabs of goals, each with a free and a premium track of diamond rewards claimed in order,
/// the premium pass of the shown tab, and one button that claims everything reachable.
class UIPassTickey : public UIPopup {
public:
    static inline Ref<UIPassTickey> Instance;
    static constexpr int TABS = 5;
    static constexpr int ATTENDANCE_SALE_BM = 800501;
    static constexpr int ATTENDANCE_BM = 800502;
    static constexpr int UNREACHABLE = 2147483647;

    /// Rebuilds the rows of both tracks for the current rounds and shows the current tab again.
    void RefreshRoundData();
    /// After a track's progress has changed.
    void DataUpdate(PassTicketTab tab);
    /// The same in the next frame.
    void RefreshRoundDataDeferred();
    /// Recomputes the tab's badge, and the HUD's pass badge.
    void ActiveNoti(PassTicketTab tab);
    void ActiveNotiImage(PassTicketTab tab, bool on);
    /// Writes the premium price again, once the store knows it.
    void RefreshPriceText();
    /// The free track is never locked.
    static bool IsFreeTrackLocked(PassTicketTab /*tab*/) { return false; }
    /// Pays the diamonds of a claim, and shows them.
    void GetRewardItem(int amount);
    /// Whether some tab has a row that may be claimed now.
    bool CanClickAllRewardButton() const;

    void ActiveTab_1();
    void ActiveTab_2();
    void ActiveTab_3();
    void ActiveTab_4();
    void ActiveTab_5();
    void OnClickAllRewardButton();
    void OnClickBuyPremiumPass();
    void OnClickRefundGuide();

    void PopupOpen() override;
    void PopupClose() override;

    /// The records of one track and tab; empty when there are none.
    const std::vector<std::shared_ptr<PassTicketCellData>>& Records(int track, int tab) const;

    PassTicketTab currentTabType = PassTicketTab::Attendance;
    std::map<int, std::vector<const Tables::Attendance*>> TableDic;
    std::array<std::map<int, std::vector<std::shared_ptr<PassTicketCellData>>>, 2> slotDics;
    int BuyPremiumPassKey = 0;
    bool IsSaleTime = false;
    bool isNetworking = false;

    std::vector<Ref<Node>> notiImage;
    std::array<Ref<RecyclingGrid>, 2> grids;
    Ref<Label> PreminumPassLabel_Cost, tabTitleText, tabCurInfoText, RewardAllCountTxt, SaleTime, refundLabel;
    Ref<Sprite> passTitleBg;
    Ref<Button> getAllRewardItemButton, BuyProductButton;
    Ref<Node> SaleTimeObj;
    Ref<TabStrip> tabs;

private:
    void BuildLayout() override;  // UIPassTickeyLayout.cpp
    void OnOpenFrame() override;
    /// The rows and their records, made once, on first use.
    void EnsureStarted();
    void CreateSlot(int track);
    void UpdateSlotData(int track, int tab);
    void CheckAchieveGoal(int track, int tab, int value);
    /// Marks the rows of the track that `value` reaches, and the free track's with every track's.
    void MarkAchieved(int track, int tab, int value);
    void ChangeTab(PassTicketTab tab);
    void UpdateUI(PassTicketTab tab);
    void SelectTab(PassTicketTab tab);
    void RefreshAllRewardButton();
    /// Whether a track shows more rows claimed than its count says, as after the attendance pass starts over.
    bool MarksOutrunCounts(int tab) const;
    std::string InfoText(PassTicketTab tab, bool& known) const;
    Routine TabRoutine();
    Routine SaleCountdown();

    bool _started = false;
    RoutineHandle _countdown;
};

}  // namespace vorlane
