/*
 * Keeps time-limited shop offers per account: when a window opens, whether the offer is still on
 * sale, and when its popup may interrupt the player. Evaluate stores the start of a window in the
 * preferences, and IsActive and RemainSec work out the rest from it, so no end time is saved.
 * Popups go from Prompt or PromptAgain through Schedule to DelayedOpening, which waits for a free
 * screen and checks the offer again before opening it. Ids of waiting prompts live in the shared
 * state; flags of shown prompts and the last sale time are stored per account.
 */
#include "game/content/shop/TimedOffers.h"

#include "game/content/events/HotTimeAutoGrant.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "base/ScopeGuard.h"
#include "game/app/server/ServerContext.h"
#include "game/app/services/AdMobManager.h"
#include "game/app/title/AuthHelper.h"
#include "game/battle/session/GameManager.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/content/events/GrowthBoost.h"
#include "game/content/missions/GuideNpcTalk.h"
#include "game/content/missions/NewbieQuiet.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/ShopBlockConfig.h"
#include "game/content/shop/StorePurchase.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Debug.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/PreferenceRevision.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "platform/cloud/CloudAuth.h"

namespace vorlane {
namespace {

using Offer = TimedOffers::Offer;

constexpr double kDaySec = 86'400;
constexpr double kWeekSec = 604'800;
// 14 days, the same length as the 336-hour windows of the growth packs.
constexpr double kGrowthAccountSec = 1'209'600;
// A start up to five minutes ahead of the clock still counts as started, so a small clock
// correction does not hide an offer.
constexpr double kFutureSlackSec = 300;
// A growth pack's stored start moves only when the new one is earlier by more than this.
constexpr double kGrowthMoveSec = 60;
constexpr float kBusyWaitSec = 120;

// Evaluate takes the first row by position as the follow-up to an ad-free purchase, so that row
// must stay first. The start and key caches compare offers by address: pass references into this
// table, not copies.
constexpr Offer kAll[] = {
    {"adfree_next", 800975, 24, "offer_adfree_next", "UiMsg_Offer_AdfreeNext",
     "광고 제거 구매 감사 특별 혜택!\n다이아 300,000 + 무기 소환권 1,000",
     "Thanks for going Ad-Free!\n300,000 Diamonds + 1,000 Weapon Summon Tickets"},
    {"starter", 800976, 48, "offer_starter", "UiMsg_Offer_Starter",
     "첫 모험 응원 한정 패키지!\n다이아 80,000 + 무기 소환권 300",
     "Limited pack to kick off your adventure!\n80,000 Diamonds + 300 Weapon Summon Tickets"},
    {"return", 800977, 48, "offer_return", "UiMsg_Offer_Return",
     "다시 돌아온 것을 환영합니다!\n다이아 150,000 + 정화석 50,000,000",
     "Welcome back!\n150,000 Diamonds + 50,000,000 Purified Stones"},
    {"prog_companion", 800978, 72, "offer_prog_companion", "", "", "", 97},
    {"prog_expedition", 800979, 72, "offer_prog_expedition", "", "", "", 200},
    {"prog_underworld", 800980, 48, "offer_prog_underworld", "", "", "", 293},
    {"prog_abyss", 800981, 72, "offer_prog_abyss", "", "", "", 457},
    {"prog_darkaltar", 800982, 72, "offer_prog_darkaltar", "", "", "", 545},
    {"prog_hardmode", 800983, 72, "offer_prog_hardmode", "", "", "", 658},
    {"growth_pack1", 800989, 336, "offer_growthpack1", "UiMsg_Offer_GrowthPack1",
     "신규 모험가 성장 지원! 2배 성장 3일 연장", "Newcomer growth boost! 2x growth +3 days", 0, 3},
    {"growth_pack2", 800990, 336, "offer_growthpack2", "UiMsg_Offer_GrowthPack2",
     "신규 모험가 성장 지원! 2배 성장 7일 연장", "Newcomer growth boost! 2x growth +7 days", 0, 7, true},
    {"growth_pack3", 800991, 336, "offer_growthpack3", "UiMsg_Offer_GrowthPack3",
     "신규 모험가 성장 지원! 2배 성장 14일 연장", "Newcomer growth boost! 2x growth +14 days", 0, 14, true},
};

// Stands outside the table and has no window: its hours are 0 and IsActive hands it to
// AdFreeHudActive. Get finds it by id, but OfferOf and the loops over the table do not see it.
constexpr Offer kAdFree = {"adfree",
                           800101,
                           0,
                           "offer_adfree",
                           "UiMsg_Offer_AdFreeHud",
                           "광고 없이 바로 보상 받기!\n광고 제거 패키지",
                           "Claim rewards with no ads!\nAd-Free Pack"};

/// The offers' ids with their lengths, for the lookups by id that the HUD makes at every tick.
constexpr auto kIds = [] {
    // Same order as the table, so a position found here is also the offer's position there.
    std::array<std::string_view, std::size(kAll)> ids{};
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = kAll[i].id;
    return ids;
}();

struct State {
    // Set once the comeback offer has been considered, whether or not it started.
    bool returnChecked = false;
    // Ids of prompts that are waiting to open. A repeat prompt has its own id, such as
    // "starter@ad", and can wait beside the plain one.
    std::set<std::string> prompting;
    // Offers that Evaluate's reminder loop has already put forward, so that later passes do not
    // queue them again.
    std::set<std::string> sessionTried;
};

State& S() {
    static State state;
    [[maybe_unused]] static const bool kept = RunState::Keep(state);
    return state;
}

void Save() {
    Preferences::Flush();
}

/// The signed-in account's id, read in place: the offers ask for it many times a tick. Empty when nobody is signed in,
/// as `TimedOffers::Uid()`; not to be kept.
std::string_view UidInPlace() {
    const CloudUser* user = AuthHelper::SafeCurrentUser();
    return user ? std::string_view(user->uid) : std::string_view();
}

bool SignedIn() {
    return !UidInPlace().empty();
}

// One purchase is enough to take an offer off sale, since each sells once per account.
bool Bought(const Offer& o) {
    return BMManager::BoughtCountOf(o.bmKey) >= 1;
}

// For the starter offer this gives "TOfferPrompt_starter_" followed by the account id.
// DelayedOpening sets the flag to 1 just before the popup opens.
std::string FlagKey(const Offer& o) {
    return Concat("TOfferPrompt_", o.id, "_", TimedOffers::Uid());
}

bool Flagged(const std::string& key) {
    return Preferences::GetInt(key) == 1;
}

// A missing, unreadable or non-finite value gives nothing, so callers treat the offer as not
// started instead of calculating with it.
std::optional<double> ReadSec(const std::string& key) {
    if (!Preferences::HasKey(key)) return std::nullopt;
    const std::optional<double> value = ParseDouble(Preferences::GetString(key));
    return value && std::isfinite(*value) ? value : std::nullopt;
}

// Drops the fraction, so 1000.9 is stored as "1000" and a value read back can be up to a second
// earlier than the one given.
void WriteSec(const std::string& key, double sec) {
    Preferences::SetString(key, std::to_string(static_cast<std::int64_t>(std::floor(sec))));
    Save();
}

/// An offer's start key for the signed-in account, as `TimedOffers::Key` makes it, kept for the next change of the
/// preferences, when the starts are read again.
const std::string& KeyOf(const Offer& o, const std::string& uid) {
    // The returned reference points into the vector, and a later call that adds a key or changes
    // the account can invalidate it. Use it before calling again.
    struct Keys {
        std::string uid;
        std::vector<std::pair<const Offer*, std::string>> keys;
    };
    static std::optional<Keys> made;
    [[maybe_unused]] static const bool kKept = RunState::Keep(made);
    if (!made || made->uid != uid) made = Keys{uid, {}};
    for (const auto& [offer, key] : made->keys) {
        if (offer == &o) return key;
    }
    return made->keys.emplace_back(&o, Concat("TOffer_", o.id, "_", uid)).second;
}

// Seconds at which the growth packs' window begins, or 0 for none. A retro start wins, converted
// from milliseconds: 5,000 gives 5. Otherwise the account's creation time serves, but only while
// no retro start is pending and the account is younger than 14 days.
double GrowthPackStart(double now, double created) {
    bool pending = false;
    const std::int64_t retro = GrowthBoost::RetroStartMs(pending);
    if (retro >= 1) return static_cast<double>(retro) / 1000;
    if (!pending && created > 0 && now - created < kGrowthAccountSec) return created;
    return 0;
}

}  // namespace

std::span<const Offer> TimedOffers::All() {
    return kAll;
}

const Offer& TimedOffers::AdFree() {
    return kAdFree;
}

// SetStart does not raise this itself; the callers do, so that one pass over many offers raises it
// once.
Event<>& TimedOffers::Changed() {
    static Event<> changed;
    return changed;
}

const std::set<std::string>& TimedOffers::Prompting() {
    return S().prompting;
}

double TimedOffers::NowSec() {
    return static_cast<double>(ServerClock::UtcNowMs()) / 1000;
}

// 0 stands for an unknown creation time, also after an exception. Callers must test for it,
// because an age calculated from 0 would look like a very old account.
double TimedOffers::CreatedSec() {
    try {
        const CloudUser* user = Cloud::Auth().CurrentUser();
        return user && user->createdAtMs > 0 ? static_cast<double>(user->createdAtMs) / 1000 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// 0 means no guide step is known yet. A finished guide gives the largest int, so comparisons of
// the form "guide past this step" hold.
int TimedOffers::GuideKey() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return 0;
    if (account->isFinishGuideMission) return INT32_MAX;
    if (account->GuideQuestList.empty() || !account->GuideQuestList[0]) return 0;
    return account->GuideQuestList[0]->questKey;
}

std::string TimedOffers::Uid() {
    return AuthHelper::CurrentUserId();
}

std::string TimedOffers::Key(const Offer& o) {
    return Concat("TOffer_", o.id, "_", Uid());
}

std::string TimedOffers::BaseKey() {
    return "TOfferBase_" + Uid();
}

std::string TimedOffers::LastSaleKey() {
    return "TOfferLastSale_" + Uid();
}

const Offer* TimedOffers::Get(const std::string& id) {
    constexpr std::string_view kAdFreeId = kAdFree.id;
    if (id == kAdFreeId) return &kAdFree;
    const auto found = std::ranges::find(kIds, std::string_view(id));
    return found == kIds.end() ? nullptr : &kAll[found - kIds.begin()];
}

// Null for a key outside the table, which includes the ad-free pack's own.
const Offer* TimedOffers::OfferOf(int bmKey) {
    const auto found = std::ranges::find(kAll, bmKey, &Offer::bmKey);
    return found == std::end(kAll) ? nullptr : &*found;
}

// Nothing when the window has never started or its stored value cannot be read.
std::optional<double> TimedOffers::StartOf(const Offer& o) {
    // Asked many times a tick by the checks and the HUD's badges, while the preferences change every second: a start is
    // read again only once its own key may have changed (its revision first, so that a change made meanwhile is seen
    // at the next call) or another account signs in.
    struct Read {
        const Offer* offer;
        PreferenceRevision key;
        std::uint64_t revision;
        std::optional<double> start;
    };
    struct Reads {
        std::string uid;
        std::vector<Read> starts;
    };
    static std::optional<Reads> reads;
    [[maybe_unused]] static const bool kKept = RunState::Keep(reads);
    // The account id is compared in place, and a string is made only when the account has changed,
    // which also drops the previous account's starts.
    if (!reads || reads->uid != UidInPlace()) reads = Reads{Uid(), {}};
    for (Read& read : reads->starts) {
        if (read.offer != &o) continue;
        if (const std::uint64_t revision = read.key.Now(); revision != read.revision) {
            read.revision = revision;
            read.start = ReadSec(KeyOf(o, reads->uid));
        }
        return read.start;
    }
    const std::string& key = KeyOf(o, reads->uid);
    const PreferenceRevision revision(key);
    const std::uint64_t now = revision.Now();
    return reads->starts.emplace_back(Read{&o, revision, now, ReadSec(key)}).start;
}

void TimedOffers::SetStart(const Offer& o, double sec) {
    WriteSec(Key(o), sec);
}

// -1 means no usable start; zero or less also comes back once the window has ended, so callers
// test for more than 0. A 48-hour offer (172,800 s) started an hour ago has 169,200 left. With a
// start 100 s ahead the sum is 172,900, which the cap brings back to 172,800.
double TimedOffers::RemainSec(const Offer* o) {
    if (!o) return -1;
    // Most windows have not started: the clock is read only for one that has.
    const std::optional<double> start = StartOf(*o);
    if (!start) return -1;
    const double now = NowSec();
    if (*start - now > kFutureSlackSec) return -1;
    const double window = o->hours * 3600;
    return std::min(*start + window - now, window);
}

// True only while the offer can be bought now: signed in, product in the price table, not blocked,
// not bought, window running. An exception from any of these checks counts as inactive.
bool TimedOffers::IsActive(const Offer* o) {
    try {
        if (!o || !SignedIn() || !Tables::BM::Get(o->bmKey)) return false;
        // This must come before the window test, because the ad-free pack has no stored start and
        // RemainSec would give -1.
        if (o == &kAdFree) return AdFreeHudActive();
        if (ShopBlockConfig::IsBlocked(o->bmKey) || Bought(*o)) return false;
        if (o->IsGrowthPack() && ServerContext::IsS2()) return false;
        return RemainSec(o) > 0;
    } catch (const std::exception&) {
        return false;
    }
}

// True also for an offer that never started or is already bought, not just for one whose time ran
// out. Keys outside the table give false.
bool TimedOffers::IsEndedOffer(int bmKey) {
    const Offer* o = OfferOf(bmKey);
    return o && !IsActive(o);
}

bool TimedOffers::DeliverByMail(int bmKey) {
    return std::ranges::count(MAIL_DELIVERY, bmKey) > 0;
}

// Ownership is checked both in the purchase count and on the account. The pack also stays hidden
// until the store has given a price text.
bool TimedOffers::AdFreeHudActive() {
    try {
        if (!SignedIn() || !Tables::BM::Get(AD_FREE) || ShopBlockConfig::IsBlocked(AD_FREE)) return false;
        if (BMManager::BoughtCountOf(AD_FREE) >= 1) return false;
        const Ref<AccountManager> account = AccountManager::Existing();
        if (account && account->IsBuyDeleteAdv) return false;
        return !BMManager::StorePriceText(AD_FREE).empty();
    } catch (const std::exception&) {
        return false;
    }
}

bool TimedOffers::GrowthBundleActive() {
    return std::ranges::any_of(kAll, [](const Offer& o) { return o.IsGrowthPack() && IsActive(&o); });
}

// The longest time left among the active growth packs, or 0 when none is active.
double TimedOffers::GrowthBundleRemain() {
    double most = 0;
    for (const Offer& o : kAll) {
        if (o.IsGrowthPack() && IsActive(&o)) most = std::max(most, RemainSec(&o));
    }
    return most;
}

// Can be called repeatedly: a window is started only where no start is stored, except that a
// growth pack's start may move earlier. Starts come first, then prompts, then reports, so a window
// opened in this pass is already seen by the later loops. An exception ends the pass with a
// warning.
void TimedOffers::Evaluate() {
    try {
        const Ref<AccountManager> account = AccountManager::Existing();
        if (!SignedIn() || !account || !BMManager::Instance) return;
        const double now = NowSec();
        const double created = CreatedSec();
        const int guide = GuideKey();
        bool moved = false;
        // A negative delay stores the start without queuing a prompt.
        const auto start = [&](const Offer& o, double at, float delay) {
            SetStart(o, at);
            moved = true;
            if (delay >= 0) Prompt(o, delay);
        };

        const Offer& adfreeNext = kAll[0];
        if (!StartOf(adfreeNext) && BMManager::BoughtCountOf(AD_FREE) >= 1 && !Bought(adfreeNext) &&
            guide > ADFREE_GUIDE) {
            start(adfreeNext, now, 1.5F);
        }

        // Both Get results in this method are used without a null test, so "starter" and "return"
        // must remain ids in the table.
        const Offer& starter = *Get("starter");
        const bool old = created > 0 && now - created >= kWeekSec;
        if (!StartOf(starter) && created > 0 && !old && guide > STARTER_GUIDE && !Bought(starter)) {
            start(starter, now, 1.5F);
        }

        // The check is used up only once the guide is past the starter step; earlier passes leave
        // it open.
        if (!S().returnChecked && guide > STARTER_GUIDE) {
            S().returnChecked = true;
            const Offer& comeback = *Get("return");
            const double age = now - created;
            // From one day up to, but not including, seven days old: an account of 90,000 s
            // qualifies, one of 80,000 s does not yet.
            if (!StartOf(comeback) && created > 0 && age >= kDaySec && age < kWeekSec && !Bought(comeback)) {
                start(comeback, now, 2.5F);
            }
        }

        // With an empty quest list and an unfinished guide, the step would be 0. Stored as the
        // base, it would make steps passed long ago count as new.
        if (account->isFinishGuideMission || !account->GuideQuestList.empty()) {
            if (!Preferences::HasKey(BaseKey())) {
                Preferences::SetInt(BaseKey(), guide);
                Save();
            }
            // The base is the guide step at the account's first pass here. If it could not be
            // stored, the largest int is used and no progress offer starts.
            const int base = Preferences::HasKey(BaseKey()) ? Preferences::GetInt(BaseKey()) : INT32_MAX;
            int active = static_cast<int>(
                std::ranges::count_if(kAll, [](const Offer& o) { return o.IsProgress() && IsActive(&o); }));
            for (const Offer& o : kAll) {
                if (!o.IsProgress() || active >= PROG_MAX_ACTIVE) continue;
                // Only steps passed since the base count. With base 150 and guide 300, the offers
                // at 200 and 293 may start; 97 lies before the base and 457 is not reached. If the
                // guide was finished at the first pass, the base is the largest int and none
                // qualifies.
                if (StartOf(o) || o.guide < base || o.guide >= guide || Bought(o)) continue;
                if (!Tables::BM::Get(o.bmKey) || ShopBlockConfig::IsBlocked(o.bmKey)) continue;
                start(o, now, 2);
                // Counts offers started in this pass too, so the limit holds within the loop.
                ++active;
            }
        }

        if (!ServerContext::IsS2()) {
            for (const Offer& o : kAll) {
                if (!o.IsGrowthPack() || Bought(o) || !Tables::BM::Get(o.bmKey)) continue;
                const double at = GrowthPackStart(now, created);
                if (at <= 0) continue;
                const std::optional<double> stored = StartOf(o);
                if (!stored) {
                    // The start is stored even when the window has already passed; the prompt
                    // below it is made only while time is left and the pack is not a quiet one.
                    start(o, at, -1);
                    if (!o.quiet && now - at < o.hours * 3600) Prompt(o, 2);
                } else if (at < *stored - kGrowthMoveSec) {
                    // Starts move earlier, not later. With 10,000 stored, a new start of 9,950 is
                    // ignored and 9,900 replaces it, so rounding does not rewrite the preferences
                    // on every pass.
                    start(o, at, -1);
                }
            }
        }

        // Schedule drops this once the prompt's flag is set, so repeated passes do not show it
        // again.
        if (guide > ADFREE_GUIDE && AdFreeHudActive() && SaleGapOk()) Prompt(kAdFree, 2);

        if (!NewbieQuiet::Active()) {
            for (const Offer& o : kAll) {
                if (o.quiet || !IsActive(&o) || Flagged(FlagKey(o))) continue;
                // insert reports true only for a new id, which limits this reminder to one try per
                // offer for as long as the state lives.
                if (S().sessionTried.insert(o.id).second) Prompt(o, 3);
            }
        }

        for (const Offer& o : kAll) {
            if (o.IsGrowthPack() || !IsActive(&o)) continue;
            // An offer active here has a stored start, so the 0 is only a fallback.
            TimedOfferReport::Report(o.bmKey, StartOf(o).value_or(0), Uid());
        }
        // Raised after the loops, so listeners find every start of this pass in place.
        if (moved) Changed().Raise();
    } catch (const std::exception& error) {
        Debug::LogWarning("[TOffer] Evaluate: {0}", error.what());
    }
}

// After an ad-free purchase, Evaluate runs first so that the follow-up offer can start before the
// starter offer is put forward.
void TimedOffers::OnPurchased(int bmKey) {
    try {
        if (bmKey == AD_FREE) {
            Evaluate();
            StarterMoment("adfree", 3);
        }
        if (const Offer* o = OfferOf(bmKey); o && o->IsGrowthPack()) GrowthBoost::OnPurchased(bmKey);
        Changed().Raise();
    } catch (const std::exception& error) {
        Debug::LogWarning("[TOffer] OnPurchased: {0}", error.what());
    }
}

// Shows the starter offer at a special moment. It starts the window if none has started and the
// account is under a week old, and gives up if the window has ended. The first showing uses the
// offer's ordinary flag; after that each trigger name has its own flag and can show it once more.
void TimedOffers::StarterMoment(const std::string& trigger, float delay) {
    try {
        const Offer* starter = Get("starter");
        const double created = CreatedSec();
        if (!starter || created <= 0 || !SignedIn() || Bought(*starter) || GuideKey() <= STARTER_AGAIN_GUIDE) return;
        if (!StartOf(*starter)) {
            if (NowSec() - created >= kWeekSec) return;
            SetStart(*starter, NowSec());
            Changed().Raise();
        } else if (!IsActive(starter)) {
            return;
        }
        if (!Flagged(FlagKey(*starter))) {
            Prompt(*starter, delay);
        } else {
            PromptAgain(*starter, trigger, delay);
        }
    } catch (const std::exception& error) {
        Debug::LogWarning("[TOffer] StarterMoment: {0}", error.what());
    }
}

void TimedOffers::OnAdWatched() {
    try {
        const std::string uid = Uid();
        const int guide = GuideKey();
        const std::string firstAdKey = "TOfferFirstAd_" + uid;
        // The first-ad flag is set only once the guide is far enough, so an ad watched earlier
        // does not use up this moment.
        if (!uid.empty() && Preferences::GetInt(firstAdKey) == 0 && guide > STARTER_GUIDE) {
            Preferences::SetInt(firstAdKey, 1);
            Save();
            StarterMoment("ad", 2.5F);
        }
        // The local date is part of the key, so each day counts from a fresh entry.
        const std::string countKey = Concat("TOfferAds_", ServerClock::LocalNow().ToString("yyyyMMdd"), "_", uid);
        const int before = Preferences::GetInt(countKey);
        Preferences::SetInt(countKey, before + 1);
        Save();
        // Equality, not "at least", makes this fire on one ad a day: with a limit of 3, the count
        // before the third ad is 2, and later ads no longer match.
        if (before == AD_PROMPT_AT - 1 && guide > ADFREE_GUIDE && BMManager::BoughtCountOf(AD_FREE) < 1 &&
            !ShopBlockConfig::IsBlocked(AD_FREE) && Tables::BM::Get(AD_FREE)) {
            Run(CoAdFree());
        }
    } catch (const std::exception& error) {
        Debug::LogWarning("[TOffer] OnAdWatched: {0}", error.what());
    }
}

// With no sale recorded the "0" default makes the gap huge, and an unreadable value also lets the
// sale through.
bool TimedOffers::SaleGapOk() {
    const std::optional<double> last = ParseDouble(Preferences::GetString(LastSaleKey(), "0"));
    return !last || NowSec() - *last >= SALE_GAP_SEC;
}

// One time for all offers of the account, so showing any of them holds back the others for the
// gap.
void TimedOffers::MarkSale() {
    WriteSec(LastSaleKey(), NowSec());
}

// Tells whether a popup would have to wait. Missing UI objects count as busy, while an exception
// counts as not busy.
bool TimedOffers::Busy() {
    try {
        const Ref<UiManager> ui = UiManager::Instance;
        if (!ui || ui->IsSleepMode) return true;
        if (AdMobManager::Instance && AdMobManager::Instance->IsWatchingAd) return true;
        if (GuideNpcTalk::IsOpen() || NewbieQuiet::Active() || !ui->PopupList.empty()) return true;
        // A hot time's reward that pays itself once the screen is free goes first.
        if (HotTimeAutoGrant::Enabled && HotTimeAutoGrant::RewardClaimable()) return true;
        if (const Ref<CloudSyncManager> sync = CloudSyncManager::Existing(); sync && sync->SuppressUpload) return true;
        const Ref<UISystem> overlay = UISystem::Instance;
        return !overlay || (overlay->LoadingObj && overlay->LoadingObj->ActiveSelf());
    } catch (const std::exception&) {
        return false;
    }
}

// False means there is no session to run the routine, which is then dropped without starting.
bool TimedOffers::Run(Routine routine) {
    if (!GameManager::Instance) return false;
    GameManager::Instance->Start(std::move(routine));
    return true;
}

void TimedOffers::Prompt(const Offer& o, float delay) {
    Schedule(o, o.id, FlagKey(o), delay);
}

// The trigger goes into both the waiting id and the flag key, so this prompt works independently
// of the plain one, even after that one was shown.
void TimedOffers::PromptAgain(const Offer& o, const std::string& trigger, float delay) {
    Schedule(o, Concat(o.id, "@", trigger), Concat("TOfferPrompt_", o.id, "_", trigger, "_", Uid()), delay);
}

void TimedOffers::Schedule(const Offer& o, const std::string& promptId, const std::string& flagKey, float delay) {
    // Drops a prompt already shown, and one still waiting, for which insert reports false.
    if (Flagged(flagKey) || !S().prompting.insert(promptId).second) return;
    // Without a battle session the routine never runs, and the prompt must stay free for a later try.
    if (!Run(DelayedOpening(&o, promptId, flagKey, delay))) S().prompting.erase(promptId);
}

// The strings are taken by value because the coroutine outlives the call in Schedule. The offer is
// kept as a pointer, which is sound for the static offers.
Routine TimedOffers::DelayedOpening(const Offer* o, std::string promptId, std::string flagKey, float delay) {
    // However the routine ends, stopped with its object or finished, the prompt may be made again.
    ScopeGuard release([promptId] { S().prompting.erase(promptId); });
    co_await RealSeconds(delay);
    // Looks again once a second, about 120 times at most, so it can leave the loop with the screen
    // still busy.
    for (float waited = 0; waited < kBusyWaitSec && Busy(); waited += 1) co_await RealSeconds(1);
    S().prompting.erase(promptId);
    // The id is already free; without this the guard would erase it a second time, after a new
    // prompt might have taken it.
    release.Dismiss();
    // During the wait the offer may have been bought or have ended, or another offer may have been
    // shown. Leaving here sets no flag, so the prompt can be made later.
    if (Busy() || !IsActive(o) || !SaleGapOk()) co_return;
    // Flag and sale time are written before the popup opens, so closing the app while it is up
    // does not bring it back.
    Preferences::SetInt(flagKey, 1);
    Save();
    MarkSale();
    Open(o);
}

}  // namespace vorlane
