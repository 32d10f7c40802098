// The season pass: its load and repair, its claims, and the rounds and cycles of its tabs.

#include "game/actions/ActionSupport.h"
#include "game/content/shop/PassRounds.h"
#include "game/content/shop/UIPassTickey.h"
#include "game/foundation/tables/ProgressTables.h"
#include "platform/Preferences.h"

namespace vorlane {

using namespace actions;

namespace {

constexpr int kTabs = 5;
constexpr int kAttendanceTab = ToInt(PassTicketTab::Attendance);
constexpr int kStageTab = ToInt(PassTicketTab::Stage);
constexpr int kLevelTab = ToInt(PassTicketTab::Level);
/// The premium count of a track that has not been bought for this round.
constexpr int kNotBought = -1;

constexpr int kTierRow = 2;
constexpr int kRetiredTier = 1;

constexpr int kAttendanceProducts[] = {800501, 800502};

/// The tabs that run in rounds.
bool IsProgressTab(int tab) {
    return tab > kAttendanceTab && tab < kTabs;
}

// The total and the achieved count both use this test, so the achieved count can never exceed the
// total.
bool IsTierOf(const Tables::Attendance& row, int tab) {
    return row.Type == kTierRow && row.RenewalVer != kRetiredTier && row.NeedValueType == tab;
}

// A missing or short list is replaced whole, not padded: three stored entries give five blanks. A
// longer list is kept as it is.
std::vector<int> CompleteOr(const std::optional<std::vector<int>>& stored, int blank) {
    return stored && std::ssize(*stored) >= kTabs ? *stored : std::vector<int>(kTabs, blank);
}

// A result of -1 means locked, and 0 means bought with nothing claimed yet. A tab that the list
// does not reach counts as locked.
int PremiumClaimed(int tab) {
    const std::vector<int>& premium = Account().SeasonPassPremiumCount;
    return tab >= 0 && tab < std::ssize(premium) ? premium[tab] : kNotBought;
}

bool FreeTrackFinished(int tab) {
    const int tiers = NetworkManager::TotalPassTiers(tab);
    // With no tier rows loaded, 0 claims would match 0 tiers and the track would pass as finished,
    // so the total has to be positive.
    return tiers > 0 && ValueAt(Account().SeasonPassCount, tab) >= tiers;
}

// A premium track that is not bought stands at -1 and cannot reach a positive total, so it holds
// the round open. With 10 tiers, 10 free claims and -1 are unfinished; 10 and 10 are finished.
bool BothTracksFinished(int tab) {
    return FreeTrackFinished(tab) && PremiumClaimed(tab) >= NetworkManager::TotalPassTiers(tab);
}

void RestartTracks(int tab) {
    Account().SeasonPassCount.at(tab) = 0;
    Account().SeasonPassPremiumCount.at(tab) = kNotBought;
}

bool IsBought(int productKey) {
    const std::shared_ptr<BMProductInfo> purchases = Account().BoughtProductDic.ValueOr(productKey);
    return purchases && purchases->BuyCount > 0;
}

/// Lets a premium product be bought again.
void ForgetPurchase(int productKey) {
    if (!IsBought(productKey)) return;
    PurchasesOf(productKey).BuyCount = 0;
    Store().SaveBoughtProducts();
}

/// Settles premium products that are recorded as bought while their track is locked.
void RepairPremiumTracks() {
    bool unlocked = false;
    for (int tab = kAttendanceTab + 1; tab < kTabs; ++tab) {
        const int round = PassRounds::Get(tab);
        const int product = PassRounds::BmKeyForRound(tab, round);
        if (PremiumClaimed(tab) >= 0 || !IsBought(product)) continue;

        // The late rounds share one product, so there the purchase belongs to an earlier round.
        if (round > PassRounds::SKU_MAX_ROUND) {
            ForgetPurchase(product);
        } else {
            // Up to SKU_MAX_ROUND the purchase is taken to be for the present round, so the track
            // opens with nothing claimed.
            Account().SeasonPassPremiumCount[tab] = 0;
            unlocked = true;
        }
    }
    if (unlocked) Store().SaveSeasonPass();
}

void ClampClaims(int tab) {
    // Without the table nothing counts as achieved, and clamping would let every tier be claimed again.
    const int tiers = NetworkManager::TotalPassTiers(tab);
    if (tiers == 0) return;

    AccountManager& account = Account();
    int& free = account.SeasonPassCount[tab];
    int& premium = account.SeasonPassPremiumCount[tab];
    int achieved = NetworkManager::CountAchievedPassTiers(tab, account.SeasonPassData[tab]);
    // Where claims are kept, the higher of the two counts, capped at the tier total, also counts
    // as achieved. With 10 tiers, 4 achieved, 6 free and 3 premium claims, achieved becomes 6 and
    // both counts stay. Otherwise the free count would drop to 4.
    if (PassRounds::KeepsClaimedCount(tab)) achieved = std::max(achieved, std::min(tiers, std::max(free, premium)));

    free = Clamp(free, 0, achieved);
    // There is no lower bound here, unlike for the free count: raising -1 to 0 would open a
    // premium track that was not bought.
    premium = std::min(premium, achieved);
}

void StoreAttendanceBase(int base) {
    Preferences::SetInt(LocalDataManager::KEY_ATTENDANCE_PASS_BASE, base);
    Preferences::Flush();
}

}  // namespace

int NetworkManager::TotalPassTiers(int tab) {
    const auto isTier = [tab](const Tables::Attendance& row) { return IsTierOf(row, tab); };
    return static_cast<int>(std::ranges::count_if(Tables::Attendance::data(), isTier));
}

int NetworkManager::CountAchievedPassTiers(int tab, int progress) {
    const int round = IsProgressTab(tab) ? PassRounds::Get(tab) : 0;
    const auto isAchieved = [=](const Tables::Attendance& row) {
        if (!IsTierOf(row, tab)) return false;
        // The need of a progress tab depends on its round, so the same progress can give a
        // different count after the round advances. Attendance rows use the table's need as it
        // stands.
        return progress >= (IsProgressTab(tab) ? PassRounds::EffectiveNeed(tab, row.NeedValue, round) : row.NeedValue);
    };
    return static_cast<int>(std::ranges::count_if(Tables::Attendance::data(), isAchieved));
}

void NetworkManager::InitSeasonPass(const Callback& success) {
    AccountManager& account = Account();
    account.SeasonPassData = CompleteOr(Store().LoadSeasonPassData(), 0);
    account.SeasonPassCount = CompleteOr(Store().LoadSeasonPassCount(), 0);
    account.SeasonPassPremiumCount = CompleteOr(Store().LoadSeasonPassPremiumCount(), kNotBought);

    // The repair comes before the round check, so that it looks up a recorded purchase under the
    // round that was saved, not under one begun a moment later.
    RepairPremiumTracks();
    for (int tab = kAttendanceTab + 1; tab < kTabs; ++tab) CheckProgressPassRoundAdvance(tab);

    std::vector<int>& progress = account.SeasonPassData;
    // The stored stage key is migrated before it is compared. Taking the larger value lets a pass
    // that lags behind the account catch up without ever lowering its progress.
    progress[kStageTab] = std::max(AccountManager::MigrateWorld4Key(progress[kStageTab]), account.BestStage());
    progress[kLevelTab] = std::max(progress[kLevelTab], account.Level);

    // Clamping comes last because it measures claims against the round and progress settled above.
    // With stale progress it could cut claims that the account has earned.
    for (int tab = 0; tab < kTabs; ++tab) ClampClaims(tab);
    Reply(success);
}

void NetworkManager::CheckProgressPassRoundAdvance(int tab) {
    if (!BothTracksFinished(tab) || !PassRounds::HasNextRound(tab, PassRounds::Get(tab) + 1)) return;

    PassRounds::Advance(tab);
    // The restarted tracks are unfinished, so one call moves a tab on by one round at most.
    RestartTracks(tab);
    Store().SaveSeasonPass();
    // The round is read again after the advance, so this is the product of the round that has just
    // begun. Late rounds share a product, which would otherwise still be recorded as bought from
    // the round before.
    ForgetPurchase(PassRounds::BmKeyForRound(tab, PassRounds::Get(tab)));
    if (UIPassTickey::Instance) UIPassTickey::Instance->RefreshRoundData();
}

void NetworkManager::CheckAttendancePassCycleReset() {
    if (!BothTracksFinished(kAttendanceTab)) return;

    // Today counts as the first day of the new cycle.
    GrowTo(Account().SeasonPassData, kAttendanceTab) = 1;
    RestartTracks(kAttendanceTab);
    for (const int product : kAttendanceProducts) ForgetPurchase(product);
    // With an attendance count of 15 the base becomes 14, one day short, which matches the
    // progress of 1 set above.
    StoreAttendanceBase(Account().AttendanceCount - 1);
}

// Covers the player who finished the free track without buying premium, whom
// CheckAttendancePassCycleReset passes over. The premium count is already -1 here, so neither it
// nor a purchase needs resetting.
void NetworkManager::CheckAttendancePassDeferredCycleReset() {
    if (PremiumClaimed(kAttendanceTab) >= 0 || !FreeTrackFinished(kAttendanceTab)) return;

    AccountManager& account = Account();
    GrowTo(account.SeasonPassData, kAttendanceTab) = 0;
    account.SeasonPassCount[kAttendanceTab] = 0;
    StoreAttendanceBase(std::max(0, account.AttendanceCount - 1));
}

void NetworkManager::GetSeasonPassReward(int ticketType, int tab, int /*progress*/, bool isAllReceive,
                                         const Callback& success) {
    AccountManager& account = Account();
    const bool isPremium = ticketType == ToInt(PassTicketType::Premium);
    std::vector<int>& track = isPremium ? account.SeasonPassPremiumCount : account.SeasonPassCount;
    if (track.empty()) track.assign(kTabs, isPremium ? kNotBought : 0);

    int& claimed = GrowTo(track, tab);
    const int achieved = CountAchievedPassTiers(tab, ValueAt(account.SeasonPassData, tab));
    // With 2 claimed and 4 achieved, a single claim gives 3 and claiming all gives 4. Once 4 are
    // claimed, neither goes further.
    claimed = isAllReceive ? achieved : std::min(claimed + 1, achieved);

    // The resets run before the save, so the claim that completes both tracks stores the restarted
    // counts, not the full ones.
    if (tab == kAttendanceTab) CheckAttendancePassCycleReset();
    if (IsProgressTab(tab)) CheckProgressPassRoundAdvance(tab);
    Store().SaveSeasonPass();
    Reply(success);
}

int NetworkManager::PassTabOfBmKey(int bmKey) {
    if (std::ranges::count(kAttendanceProducts, bmKey) > 0) return kAttendanceTab;

    for (int tab = kAttendanceTab + 1; tab < kTabs; ++tab) {
        // Trying the rounds up to SKU_MAX_ROUND is enough, since the later ones share one product.
        for (int round = 0; round <= PassRounds::SKU_MAX_ROUND; ++round) {
            if (PassRounds::BmKeyForRound(tab, round) == bmKey) return tab;
        }
    }
    return ToInt(PassTicketTab::None);
}

void NetworkManager::UnlockPremiumTrack(int tab) {
    std::vector<int>& premium = Account().SeasonPassPremiumCount;
    premium = CompleteOr(premium, kNotBought);
    // A locked track goes from -1 to 0, while one that is already open, at 7 for example, keeps
    // its claims. The tab is used as an index, so it has to be a valid one.
    premium[tab] = std::max(0, premium[tab]);
    Store().SaveSeasonPass();
    if (UIPassTickey::Instance) UIPassTickey::Instance->RefreshRoundDataDeferred();
}

}  // namespace vorlane
