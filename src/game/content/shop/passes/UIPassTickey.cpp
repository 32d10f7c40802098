// The season pass popup: its rows, tracks and tabs, the claims and the premium pass.

#include "game/content/shop/UIPassTickey.h"
#include "game/foundation/save/SaveTransaction.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/PassRounds.h"
#include "game/content/shop/TimedOffers.h"
#include "game/content/shop/UIPayShop.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {

namespace {

// Of the attendance table, only rows of this type belong to the pass, and those whose RenewalVer
// equals kRetired are left out.
constexpr int kPassRow = 2;
constexpr int kRetired = 1;
// The two tracks. The numbers index grids and slotDics, stand in each record's m_ChildCount and
// are sent along with a claim.
constexpr int kFree = 0;
constexpr int kPremium = 1;

// Reads a list that may be shorter than the number of tabs: index 3 in a list of three gives
// missing, as does a negative index.
int ValueAt(const std::vector<int>& list, int tab, int missing = 0) {
    return tab >= 0 && tab < std::ssize(list) ? list[static_cast<std::size_t>(tab)] : missing;
}

// Null while there is no account, which each caller tests before use.
AccountManager* Account() {
    const Ref<AccountManager> account = AccountManager::Existing();
    return account ? &*account : nullptr;
}

int Progress(int tab) {
    const AccountManager* account = Account();
    return account ? ValueAt(account->SeasonPassData, tab) : 0;
}
int FreeClaimed(int tab) {
    const AccountManager* account = Account();
    return account ? ValueAt(account->SeasonPassCount, tab) : 0;
}
/// -1 while the tab's premium pass is not bought.
int PremiumClaimed(int tab) {
    const AccountManager* account = Account();
    return account ? ValueAt(account->SeasonPassPremiumCount, tab, -1) : -1;
}

void Play(SOUND_EFFECT effect) {
    if (const Ref<SoundManager> sound = SoundManager::Existing()) sound->PlayEffect(effect);
}

// Joins the stage's three numbers, as in 1-2-3. A key that the table does not have gives the
// caller's placeholder.
std::string StageName(int key, const char* missing) {
    const Tables::Stage* stage = Tables::Stage::Get(key);
    return stage ? Format("{0}-{1}-{2}", stage->Dfficulty, stage->Chapter, stage->Zone) : std::string(missing);
}

/// The store's price of the shown pass, or the table's in won until the store has one.
std::string PremiumPriceOf(int bmKey) {
    const Tables::BM* bm = Tables::BM::Get(bmKey);
    return bm ? TimedOffers::PriceText(*bm) : std::string();
}

// One lasting empty list, so that Records can return a reference even for a tab it does not know.
const std::vector<std::shared_ptr<PassTicketCellData>>& NoRecords() {
    static const std::vector<std::shared_ptr<PassTicketCellData>> none;
    return none;
}

}  // namespace

// ---- Building the records ----

void UIPassTickey::EnsureStarted() {
    if (_started) return;
    // Set before the work, because CreateSlot reaches ActiveNoti, which calls this method again.
    _started = true;
    grids[kFree]->SetCellFactory(PassTicketSlot::Make);
    grids[kPremium]->SetCellFactory(PassTicketSlot::Make);
    // Groups the rows by tab and keeps their addresses, so the table must not be moved or reloaded
    // while TableDic is in use. The table's order becomes the order of the rows on screen.
    for (const Tables::Attendance& row : Tables::Attendance::data())
        if (row.Type == kPassRow && row.RenewalVer != kRetired) TableDic[row.NeedValueType].push_back(&row);
    CreateSlot(kFree);
    CreateSlot(kPremium);
    // While the free track was being made, the premium one did not exist yet. The badges are
    // worked out once more now that both do.
    for (int track = kFree; track <= kPremium; ++track)
        for (const auto& [tab, records] : slotDics[static_cast<std::size_t>(track)])
            ActiveNoti(static_cast<PassTicketTab>(tab));
}

// The reference leads to the live list, which CreateSlot replaces. A caller that may set off a new
// round while it walks the list has to take a copy first.
const std::vector<std::shared_ptr<PassTicketCellData>>& UIPassTickey::Records(int track, int tab) const {
    const auto& dictionary = slotDics[static_cast<std::size_t>(track)];
    const auto found = dictionary.find(tab);
    return found == dictionary.end() ? NoRecords() : found->second;
}

// Makes the records of one track anew for the tabs in TableDic, from the table, the round and the
// account's counts. Marks on the old records are not carried over: they are derived again from the
// counts and the progress.
void UIPassTickey::CreateSlot(int track) {
    const AccountManager* account = Account();
    for (int tab = 0; tab < std::ssize(TableDic); ++tab) {
        const auto rows = TableDic.find(tab);
        if (rows == TableDic.end()) continue;
        const int round = PassRounds::Get(tab);
        const std::vector<int>* claimedList =
            account ? (track == kFree ? &account->SeasonPassCount : &account->SeasonPassPremiumCount) : nullptr;
        // Without an account, or with a list too short for this tab, no row starts as claimed. An
        // unbought premium track has a count of -1, which also marks none.
        const bool counted = claimedList && tab < std::ssize(*claimedList);
        const int claimed = counted ? (*claimedList)[static_cast<std::size_t>(tab)] : 0;
        const int progress = Progress(tab);

        std::vector<std::shared_ptr<PassTicketCellData>> records;
        for (int i = 0; i < std::ssize(rows->second); ++i) {
            const Tables::Attendance& row = *rows->second[static_cast<std::size_t>(i)];
            auto record = std::make_shared<PassTicketCellData>();
            record->SetIndex(i);
            record->m_ChildCount = track;
            const Tables::Reward* reward =
                Tables::Reward::Get(track == kFree ? row.RewardIndex : row.PremiumRewardIndex);
            if (reward && !reward->ItemQty.empty()) {
                record->itamAmount = reward->ItemQty.front();
                // Only premium amounts change with the round; the free track pays what the table
                // says.
                if (track == kPremium) record->itamAmount = PassRounds::PremiumQty(tab, i, record->itamAmount, round);
            }
            record->needValue = PassRounds::EffectiveNeed(tab, row.NeedValue, round);
            // The count says how many rows from the top are claimed: with 3, rows 0 to 2 are
            // candidates. Each must also be reached by the present progress, unless PassRounds
            // says that this tab keeps its count regardless.
            if (counted && i < claimed && (progress >= record->needValue || PassRounds::KeepsClaimedCount(tab))) {
                record->isGetItem = true;
                record->isAchieveGoal = true;
            }
            records.push_back(std::move(record));
        }
        // The list is replaced whole. A claim that still holds an old record by shared pointer can
        // go on using it, but no longer changes what is shown.
        slotDics[static_cast<std::size_t>(track)][tab] = std::move(records);
        if (tab == ToInt(currentTabType)) UpdateSlotData(track, tab);
        // Has to follow the storing above, because it looks the records up through Records().
        CheckAchieveGoal(track, tab, progress);
    }
}

// Fills the grid from the records as they are now. It is needed whenever CreateSlot has made new
// ones, since the grid would otherwise go on showing the old.
void UIPassTickey::UpdateSlotData(int track, int tab) {
    const Ref<RecyclingGrid> grid = grids[static_cast<std::size_t>(track)];
    if (!grid) return;
    grid->Clear();
    for (const auto& record : Records(track, tab)) grid->Add(record);
    grid->Refresh();
}

// Marks the rows that the progress has reached, starting at the first unclaimed one. With 2 rows
// claimed, needs of 1, 3, 5 and 7 and a value of 5, only the third is marked. The free track is
// marked whichever track is asked for, the premium one only once it is bought.
void UIPassTickey::MarkAchieved(int track, int tab, int value) {
    const auto mark = [&](int from, int whichTrack) {
        const auto& records = Records(whichTrack, tab);
        for (int i = std::max(0, from); i < std::ssize(records); ++i) {
            PassTicketCellData& record = *records[static_cast<std::size_t>(i)];
            if (value >= record.needValue && !record.isAchieveGoal) record.isAchieveGoal = true;
        }
    };
    mark(FreeClaimed(tab), kFree);
    if (track == kPremium && PremiumClaimed(tab) >= 0) mark(PremiumClaimed(tab), kPremium);
}

void UIPassTickey::CheckAchieveGoal(int track, int tab, int value) {
    MarkAchieved(track, tab, value);
    if (IsOpen()) {
        RefreshAllRewardButton();
        if (const Ref<RecyclingGrid> grid = grids[static_cast<std::size_t>(track)]) grid->Refresh();
    }
    // The badge does not depend on the popup being open, so it is worked out in either case.
    ActiveNoti(static_cast<PassTicketTab>(tab));
}

// ---- What others call ----

bool UIPassTickey::MarksOutrunCounts(int tab) const {
    // Compares the rows marked as claimed with the account's count. Seven marked rows against a
    // count of 0 mean that the track has begun anew. The -1 of an unbought premium track is taken
    // as 0.
    for (int track = kFree; track <= kPremium; ++track) {
        const auto& records = Records(track, tab);
        const auto marked = std::ranges::count_if(records, [](const auto& record) { return record->isGetItem; });
        const int claimed = std::max(0, track == kFree ? FreeClaimed(tab) : PremiumClaimed(tab));
        if (marked > claimed) return true;
    }
    return false;
}

void UIPassTickey::DataUpdate(PassTicketTab tab) {
    EnsureStarted();
    const int index = ToInt(tab);
    if (index < 0) return;
    // A track that started over, as the attendance pass does once both tracks are claimed, still shows the old
    // cycle's rows as claimed: its records are made again.
    if (MarksOutrunCounts(index)) {
        // ChangeTab below calls DataUpdate again. That ends there, because fresh records never
        // carry more marks than the counts allow.
        CreateSlot(kFree);
        CreateSlot(kPremium);
        if (IsOpen()) ChangeTab(currentTabType);
    }
    if (IsOpen()) UpdateUI(tab);
    // Both tracks are marked before the badges are worked out, once: marks are only ever added, so the badges that a
    // look between the two tracks would show are shown by the look after both as well.
    const int progress = Progress(index);
    MarkAchieved(kFree, index, progress);
    MarkAchieved(kPremium, index, progress);
    if (IsOpen()) {
        RefreshAllRewardButton();
        for (const Ref<RecyclingGrid>& grid : grids)
            if (grid) grid->Refresh();
    }
    ActiveNoti(tab);
}

void UIPassTickey::ActiveNoti(PassTicketTab tab) {
    const int index = ToInt(tab);
    if (index < 0) return;
    EnsureStarted();
    // The rows before the count are claimed already, so the search starts behind them. A row
    // counts when it is reached but not yet claimed.
    const auto claimableFrom = [&](int track, int from) {
        const auto& records = Records(track, index);
        for (int i = std::max(0, from); i < std::ssize(records); ++i) {
            const PassTicketCellData& record = *records[static_cast<std::size_t>(i)];
            if (record.isAchieveGoal && !record.isGetItem) return true;
        }
        return false;
    };
    bool on = claimableFrom(kFree, FreeClaimed(index));
    if (PremiumClaimed(index) >= 0 && slotDics[kPremium].contains(index))
        on = on || claimableFrom(kPremium, PremiumClaimed(index));
    ActiveNotiImage(tab, on);

    if (!UiManager::Instance) return;
    // The menu's mark follows the dots of all tabs together, so it goes out only when the last of
    // them does. It must be read after ActiveNotiImage has set this tab's dot.
    const bool any = std::ranges::any_of(notiImage, [](const Ref<Node>& dot) { return dot && dot->ActiveSelf(); });
    SetShown(UiManager::Instance->PassTicketNewObj, any);
    UiManager::Instance->MainMenuNotiCheck();
}

void UIPassTickey::ActiveNotiImage(PassTicketTab tab, bool on) {
    const int index = ToInt(tab);
    // A tab without a dot of its own is passed over.
    if (index >= 0 && index < std::ssize(notiImage)) SetShown(notiImage[static_cast<std::size_t>(index)], on);
}

// Makes the records of both tracks anew, then redraws the shown tab, whose title, product and
// price can depend on the round as well.
void UIPassTickey::RefreshRoundData() {
    EnsureStarted();
    CreateSlot(kFree);
    CreateSlot(kPremium);
    ChangeTab(currentTabType);
}

void UIPassTickey::RefreshRoundDataDeferred() {
    const Ref<UIPassTickey> self(this);
    Start([self]() -> Routine {
        // Waits one frame, so that the code that asked for this can finish with the present
        // records before they are replaced. The popup is tested again afterwards, as it may be
        // gone by then.
        co_await NextFrame();
        if (self) self->RefreshRoundData();
    });
}

void UIPassTickey::RefreshPriceText() {
    // A closed popup needs no new price: opening it selects a tab, and ChangeTab sets the text.
    if (!IsOpen() || !PreminumPassLabel_Cost) return;
    PreminumPassLabel_Cost->SetText(Format("[f8d0c2]{0}[-]\n[fdf3e8]{1}[-]",
                                           UiManager::GetText("Ui_PassPackage_Attendance_PremiumPass_Info"),
                                           PremiumPriceOf(BuyPremiumPassKey)));
}

// ---- Tabs ----

void UIPassTickey::ActiveTab_1() {
    SelectTab(PassTicketTab::Attendance);
}
void UIPassTickey::ActiveTab_2() {
    SelectTab(PassTicketTab::EliteMonster);
}
void UIPassTickey::ActiveTab_3() {
    SelectTab(PassTicketTab::Monster);
}
void UIPassTickey::ActiveTab_4() {
    SelectTab(PassTicketTab::Stage);
}
void UIPassTickey::ActiveTab_5() {
    SelectTab(PassTicketTab::Level);
}

void UIPassTickey::SelectTab(PassTicketTab tab) {
    EnsureStarted();
    Play(SOUND_EFFECT::NO_34);
    currentTabType = tab;
    if (tabs) tabs->Select(ToInt(tab));
    // A second tap stops the routine of the first, so two of them never fill the grids in turn.
    // The routine reads currentTabType, which must therefore be set before it starts.
    StopRoutine("Tab");
    Start("Tab", TabRoutine());
}

// Scrolls both grids back, fills them one fixed step later, and after another step sets the
// claim-all button.
Routine UIPassTickey::TabRoutine() {
    for (const Ref<RecyclingGrid>& grid : grids)
        if (const Ref<ScrollView> view = grid ? grid->node->GetInParents<ScrollView>() : nullptr) view->ResetPosition();
    co_await NextFixedStep();
    ChangeTab(currentTabType);
    // Adds up both tracks in full, whether the rows are claimed or not and whether the premium
    // pass is bought or not.
    int total = 0;
    for (int track = kFree; track <= kPremium; ++track)
        for (const auto& record : Records(track, ToInt(currentTabType))) total += record->itamAmount;
    if (RewardAllCountTxt)
        RewardAllCountTxt->SetText(Utility::FmtSafe(UiManager::GetText("Ui_PassPackage_DiaAmount"), total));
    co_await NextFixedStep();
    RefreshAllRewardButton();
}

// known turns false only when the progress on the stage tab is no key of the stage table.
// ChangeTab shows the 0-0-0 placeholder even then, while UpdateUI leaves the old text standing.
std::string UIPassTickey::InfoText(PassTicketTab tab, bool& known) const {
    known = true;
    const int index = ToInt(tab);
    switch (tab) {
        case PassTicketTab::Attendance:
            return Utility::FmtSafe(UiManager::GetText("Ui_PassPackage_Attendance_Info"), Progress(index));
        case PassTicketTab::EliteMonster:
            return Utility::FmtSafe(UiManager::GetText("Ui_PassPackage_Daily_Info"), Progress(index));
        case PassTicketTab::Monster:
            return Utility::FmtSafe(UiManager::GetText("Ui_PassPackage_MonsterKill_Info"), Progress(index));
        case PassTicketTab::Stage:
            known = Tables::Stage::Get(Progress(index)) != nullptr;
            return Utility::FmtSafe(UiManager::GetText("Ui_PassPackage_Stage_Info"),
                                    StageName(Progress(index), "0-0-0"));
        case PassTicketTab::Level:
            return Utility::FmtSafe(UiManager::GetText("Ui_PassPackage_Level_Info"), Progress(index));
        default: return {};
    }
}

void UIPassTickey::ChangeTab(PassTicketTab tab) {
    static constexpr std::array<const char*, TABS> kTitles = {
        "Ui_PassPackage_Attendance_Title", "Ui_PassPackage_Daily_Title", "Ui_PassPackage_MonsterKill_Title",
        "Ui_PassPackage_Stage_Title", "Ui_PassPackage_Level_Title"};
    const int index = ToInt(tab);
    // Keeps the index within kTitles, which has one title for each tab.
    if (index < 0 || index >= TABS) return;
    const int round = PassRounds::Get(index);
    // The attendance pass chooses between two products by whether the sale is on; the other tabs
    // choose by round. OnClickBuyPremiumPass buys whatever is set here.
    BuyPremiumPassKey = tab == PassTicketTab::Attendance ? (IsSaleTime ? ATTENDANCE_SALE_BM : ATTENDANCE_BM)
                                                         : PassRounds::BmKeyForRound(index, round);
    std::string title = UiManager::GetText(kTitles[static_cast<std::size_t>(index)]);
    // Rounds count from 0 and the first shows no number, so round 1 puts a 2 after the title.
    if (tab != PassTicketTab::Attendance && round > 0) title += " " + std::to_string(round + 1);
    if (tabTitleText) tabTitleText->SetText(title);
    bool known = true;
    if (tabCurInfoText) tabCurInfoText->SetText(InfoText(tab, known));
    if (PreminumPassLabel_Cost)
        PreminumPassLabel_Cost->SetText(Format("[f8d0c2]{0}[-]\n[fdf3e8]{1}[-]",
                                               UiManager::GetText("Ui_PassPackage_Attendance_PremiumPass_Info"),
                                               PremiumPriceOf(BuyPremiumPassKey)));
    if (passTitleBg) passTitleBg->SetSprite(Format("pass_title_bg00{0}", index + 1));
    // Must come before the grids are filled, because it may replace the records with new ones.
    DataUpdate(tab);
    UpdateSlotData(kFree, index);
    UpdateSlotData(kPremium, index);
    if (BuyProductButton) {
        // A count of 0 or more means that the premium pass is bought, even if nothing on it has
        // been claimed yet.
        const bool buyable = PremiumClaimed(index) < 0;
        BuyProductButton->SetInteractable(buyable);
        BuyProductButton->SetGreyed(!buyable);
    }
    SetShown(SaleTimeObj, tab == PassTicketTab::Attendance && IsSaleTime);
}

void UIPassTickey::UpdateUI(PassTicketTab tab) {
    if (tab != currentTabType || !tabCurInfoText) return;
    bool known = true;
    const std::string text = InfoText(tab, known);
    if (known) tabCurInfoText->SetText(text);
}

// ---- Claims ----

bool UIPassTickey::CanClickAllRewardButton() const {
    // Looks through all tabs, not just the shown one, as the button claims them all. Premium rows
    // count only where that tab's pass is bought.
    for (const auto& [tab, records] : slotDics[kFree]) {
        if (tab < 0) continue;
        const auto claimable = [](const auto& record) { return record->isAchieveGoal && !record->isGetItem; };
        if (std::ranges::any_of(records, claimable)) return true;
        if (PremiumClaimed(tab) >= 0 && std::ranges::any_of(Records(kPremium, tab), claimable)) return true;
    }
    return false;
}

void UIPassTickey::RefreshAllRewardButton() {
    if (!getAllRewardItemButton) return;
    const bool usable = CanClickAllRewardButton();
    getAllRewardItemButton->SetInteractable(usable);
    getAllRewardItemButton->SetGreyed(!usable);
}

void UIPassTickey::OnClickAllRewardButton() {
    // Further taps are ignored until the requests of the last one have been answered.
    if (isNetworking) return;
    EnsureStarted();
    // Every claimed row and the diamonds that they pay land together.
    const auto whole = SaveTransaction::Scope();
    int total = 0;
    int rows = 0;
    // Counts the requests still out, shared by their callbacks. With two waiting, the first answer
    // leaves 1 and the second clears isNetworking.
    auto pending = std::make_shared<int>(0);
    const Ref<UIPassTickey> self(this);
    const auto done = [self, pending] {
        if (--*pending == 0 && self) self->isNetworking = false;
    };
    // Copies: a claim can start the tab's next round, which makes every record anew.
    const auto freeTabs = slotDics[kFree];
    for (const auto& [tab, freeRecords] : freeTabs) {
        if (tab < 0) continue;
        const auto claimTrack = [&](int track, const std::vector<std::shared_ptr<PassTicketCellData>>& records) {
            std::vector<std::shared_ptr<PassTicketCellData>> claimable;
            for (const auto& record : records)
                if (record->isAchieveGoal && !record->isGetItem) claimable.push_back(record);
            if (claimable.empty()) return;
            for (const auto& record : claimable) {
                // Marked before the grid is refilled and the badge is worked out, so neither
                // offers the row again.
                record->isGetItem = true;
                total += record->itamAmount;
            }
            rows += static_cast<int>(claimable.size());
            if (tab == ToInt(currentTabType)) UpdateSlotData(track, tab);
            isNetworking = true;
            // Raised before the request goes out, so that an answer arriving inside the call
            // itself finds its own request counted.
            ++*pending;
            NetworkManager::Instance()->GetSeasonPassReward(track, tab, Progress(tab), true, done);
        };
        claimTrack(kFree, freeRecords);
        if (PremiumClaimed(tab) >= 0 && slotDics[kPremium].contains(tab)) {
            // Copied for the same reason as the free lists: the free claim just made may already
            // have replaced the records.
            const auto premiumRecords = Records(kPremium, tab);
            claimTrack(kPremium, premiumRecords);
        }
        ActiveNoti(static_cast<PassTicketTab>(tab));
    }
    if (rows > 0) {
        // The diamonds of all tabs and both tracks are paid as one sum and shown in a single
        // result popup.
        GetRewardItem(total);
        RefreshAllRewardButton();
    }
}

// Credits the diamonds first; the result popup is only for show, and the credit stands even when
// there is no popup to open.
void UIPassTickey::GetRewardItem(int amount) {
    if (const Ref<AccountManager> account = AccountManager::Existing()) {
        account->AddGoods(GOODS_TYPE::DIA, amount);
        NetworkManager::Instance()->RenewalGoods();
    }
    const Ref<UIItemResultPopup> result = UIItemResultPopup::Instance;
    if (!result || !UiManager::Instance) return;
    result->SetText(UiManager::GetText("UI_ALARM"), UiManager::GetText("txt_OpenPassTicket"),
                    UiManager::GetText("UI_Event_REWARD_MESSAGE"));
    result->AddItem(ToInt(GOODS_TYPE::DIA), amount);
    Play(SOUND_EFFECT::NO_5);
    UiManager::Instance->OpenPopup(result);
    Play(SOUND_EFFECT::NO_14);
}

void UIPassTickey::OnClickBuyPremiumPass() {
    // The key is the one that ChangeTab last set for the shown tab.
    BMManager::BuyPaidProduct(BuyPremiumPassKey, 1);
}

void UIPassTickey::OnClickRefundGuide() {
    if (UIPayShop::Instance) UIPayShop::Instance->OnClickRefundGuide();
}

// ---- Opening ----

void UIPassTickey::PopupOpen() {
    EnsureStarted();
    // The other popups are closed before this one's content is shown, so that the call cannot hide
    // it again.
    UiManager::Instance->CloseAllPopup();
    SetActiveChildObj(true);
    ActiveTab_1();
    if (const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance)
        guide->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::OPEN_POPUP, 6, 1);
    BMManager::SetRefundGuide(refundLabel);
    // A countdown left from an earlier opening is stopped, so that only one writes the time.
    _countdown.Stop();
    _countdown = Start(SaleCountdown());
}

void UIPassTickey::PopupClose() {
    for (const Ref<RecyclingGrid>& grid : grids)
        if (const Ref<ScrollView> view = grid ? grid->node->GetInParents<ScrollView>() : nullptr) view->ResetPosition();
    _countdown.Stop();
    SetActiveChildObj(false);
}

void UIPassTickey::OnOpenFrame() {
    const AccountManager* account = Account();
    // Worked out anew from the server's time, so the sale mark goes away on its own when the time
    // is up. Without an account there is no sale.
    IsSaleTime = account && account->ChangePassTicketTime > account->ServerTime();
    SetShown(SaleTimeObj, IsSaleTime && currentTabType == PassTicketTab::Attendance);
}

Routine UIPassTickey::SaleCountdown() {
    // The key is 0 until ChangeTab has chosen a product, and the loop has no use before that.
    co_await Until([this] { return BuyPremiumPassKey != 0; });
    while (IsSaleTime) {
        const AccountManager* account = Account();
        if (account && SaleTime) {
            const TimeSpan left = account->ChangePassTicketTime - account->ServerTime();
            // Whole hours over the full span, not hours of the day: 2 days and 3 hours show as 51.
            const std::int64_t hours = FloorToInt64(left.TotalHours());
            SaleTime->SetText(Format("{0:00}:{1:00}:{2:00}", hours, left.Minutes(), left.Seconds()));
        }
        co_await NextFixedStep();
        IsSaleTime = account && account->ChangePassTicketTime > account->ServerTime();
    }
    // Chooses the product again once the sale is over, which brings back the regular key and price
    // and hides the sale mark.
    ChangeTab(currentTabType);
}

// ---- A row's cell ----

void PassTicketSlot::UpdateData(std::shared_ptr<IReuseCellData> cellData, int /*index*/) {
    data = std::dynamic_pointer_cast<PassTicketCellData>(cellData);
    const Ref<UIPassTickey> popup = UIPassTickey::Instance;
    if (!data || !popup) return;
    const PassTicketTab tab = popup->currentTabType;
    const int tabIndex = ToInt(tab);
    const bool premium = data->m_ChildCount == 1;
    // The slot gives only the diamond picture; the real amount goes into itemAmount_Text below.
    if (itemslot) itemslot->SetGoodsInfo(Tables::Goods::Get(ToInt(GOODS_TYPE::DIA)), 1);

    std::string goal;
    switch (tab) {
        case PassTicketTab::Attendance:
            goal = Utility::FmtSafe(UiManager::GetText("Ui_PassPackage_Days"), data->needValue);
            break;
        case PassTicketTab::EliteMonster:
        case PassTicketTab::Monster:
            // A need that cannot be met shows a dash in place of its number.
            goal = data->needValue == UIPassTickey::UNREACHABLE ? "-" : Format("{0:#,0}", data->needValue);
            break;
        case PassTicketTab::Stage: goal = StageName(data->needValue, "-"); break;
        case PassTicketTab::Level: goal = Format("Lv{0}", data->needValue); break;
        default: break;
    }
    if (achievementCondition_Text) achievementCondition_Text->SetText(goal);

    const auto& records = popup->Records(data->m_ChildCount, tabIndex);
    // Rows are claimed from the top down. The first has none before it and counts as free to go;
    // any other looks at the record just above, and its button is dimmed to 0.3 while that one is
    // unclaimed.
    if (Index() == 0) {
        isPrevSlotGetItem = true;
    } else if (!records.empty() && Index() - 1 < std::ssize(records)) {
        isPrevSlotGetItem = records[static_cast<std::size_t>(Index() - 1)]->isGetItem;
    }
    if (rewardButton) rewardButton->SetOpacity(isPrevSlotGetItem ? 1.0f : 0.3f);
    SetShown(adverObj, false);
    // The premium lock depends on the purchase, the free one on the tab alone.
    if (itemslot && itemslot->LockObj)
        SetShown(itemslot->LockObj, premium ? PremiumClaimed(tabIndex) < 0 : UIPassTickey::IsFreeTrackLocked(tab));
    SetShown(cheakMark, data->isGetItem);
    SetShown(fillImage, data->isGetItem);
    SetShown(notiImage, !data->isGetItem);
    if (rewardButton) SetShown(rewardButton->node, data->isAchieveGoal && !data->isGetItem);
    if (slotBg) slotBg->SetColor(premium ? Color::Hex(0x3a2a12) : Color::Hex(0x14301a));
    if (rewardText)
        rewardText->outlineColor = premium ? Color{103 / 255.0f, 70 / 255.0f, 27 / 255.0f, 1}
                                           : Color{17 / 255.0f, 61 / 255.0f, 22 / 255.0f, 1};
    SetShown(passGuideObj, !premium);
    if (itemAmount_Text) itemAmount_Text->SetText(Format("{0:#,0}", data->itamAmount));
}

void PassTicketSlot::OnClickSlot() {
    const Ref<UIPassTickey> popup = UIPassTickey::Instance;
    if (!data || !popup || !data->isAchieveGoal || data->isGetItem || isNetworking) return;
    const PassTicketTab tab = popup->currentTabType;
    const int tabIndex = ToInt(tab);
    const int track = data->m_ChildCount;
    const auto& records = popup->Records(track, tabIndex);
    // Enforces the order that the dimmed button only hints at: row 3 can be claimed only once row
    // 2 is. A row whose predecessor is not in the records is refused too.
    if (Index() > 0 &&
        (Index() - 1 >= std::ssize(records) || !records[static_cast<std::size_t>(Index() - 1)]->isGetItem))
        return;
    if (track == 1 && PremiumClaimed(tabIndex) < 0 && tab != PassTicketTab::Attendance) return;
    if (track == 0 && UIPassTickey::IsFreeTrackLocked(tab)) return;

    // Holds for this cell only and stops a second tap until the answer is in.
    isNetworking = true;
    // Held by pointer: a claim that ends the round makes every record anew.
    const std::shared_ptr<PassTicketCellData> claimed = data;
    const Ref<PassTicketSlot> self(this);
    // The claimed row and its diamonds land together.
    const auto whole = SaveTransaction::Scope();
    // The false marks a single claim; the claim-all button passes true in the same place.
    NetworkManager::Instance()->GetSeasonPassReward(
        track, tabIndex, Progress(tabIndex), false, [self, popup, claimed, track, tab] {
            // Set before the grid and the badge are refreshed, so that both see the row as claimed
            // and the next row's button lights up.
            claimed->isGetItem = true;
            if (popup) {
                popup->GetRewardItem(claimed->itamAmount);
                if (const Ref<RecyclingGrid> grid = popup->grids[static_cast<std::size_t>(track)]) grid->Refresh();
                popup->ActiveNoti(tab);
            }
            if (self) self->isNetworking = false;
        });
}

}  // namespace vorlane
