// The badges of packages that the player has not looked at yet: on the package tab, its sub-tabs and the HUD's shop.

#include <algorithm>
#include <charconv>

#include "base/DateTime.h"
#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/content/shop/UIPayShop.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"
#include "widgets/Atlas.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/Widget.h"

namespace vorlane {

namespace {

constexpr int kPackageTab = 1;
constexpr const char* kBadgeSprite = "com_noti_001";
constexpr int kLowestBadgeDepth = 60;
constexpr float kPlainBadgeSize = 30;

// The first location entry is the side tab. The emptiness test has to come first, as front() on an
// empty vector is undefined.
bool IsPackage(const Tables::BM& row) {
    return !row.BM_SalesLocation_Tep.empty() && row.BM_SalesLocation_Tep.front() == kPackageTab;
}

/// Both ends count; a row without a start date is always on sale, and one with an unreadable end date never.
bool OnSaleNow(const Tables::BM& row) {
    // The dev server is tested before the dates, so there even a row with unreadable dates counts
    // as on sale.
    if (NetworkManager::Instance()->ServerAdd == SERVER_ADDRESS::Dev || row.Sales_Start_Date.empty()) return true;
    const Ref<AccountManager> account = AccountManager::Existing();
    const std::optional<DateTime> start = DateTime::Parse(row.Sales_Start_Date);
    const std::optional<DateTime> end = DateTime::Parse(row.Sales_End_Date);
    if (!account || !start || !end) return false;
    const DateTime now = account->ServerTime();
    return *start <= now && now <= *end;
}

}  // namespace

// Returns the live cached set, loading it on first use and again whenever the preferences'
// generation has moved on. An insert through the reference changes memory only, until StoreSeenPkg
// writes it out.
std::set<int>& UIPayShop::SeenPkg() {
    // A restore or a wipe replaces the preferences, and with them the set that this copies.
    if (_seenPkg && _seenPkgGeneration == Preferences::Generation()) return *_seenPkg;
    // The generation and the empty set are put in place before anything else, because StoreSeenPkg
    // below calls SeenPkg again; that inner call must find a current cache, or it would recurse.
    _seenPkgGeneration = Preferences::Generation();
    _seenPkg.emplace();
    // A stored but empty string means that nothing was seen, and is not the same as a missing key,
    // which leads to seeding.
    if (Preferences::HasKey(SEEN_PKG_KEY)) {
        const std::string stored = Preferences::GetString(SEEN_PKG_KEY);
        std::size_t from = 0;
        // Reads the comma-separated keys and skips pieces that are not whole numbers: "12,,7x,30"
        // gives 12 and 30. The last piece has no comma, so its end is clamped to the size, and
        // from then becomes size + 1 and ends the loop.
        while (from <= stored.size()) {
            const std::size_t comma = std::min(stored.find(',', from), stored.size());
            int key = 0;
            const char* first = stored.data() + from;
            const char* last = stored.data() + comma;
            const auto [end, error] = std::from_chars(first, last, key);
            if (error == std::errc() && end == last && first != last) _seenPkg->insert(key);
            from = comma + 1;
        }
        return *_seenPkg;
    }
    // A device that never stored the set has seen every package up to the seed key.
    for (const Tables::BM& row : Tables::BM::data())
        if (IsPackage(row) && row.key <= SEEN_PKG_SEED_MAX) _seenPkg->insert(row.key);
    StoreSeenPkg();
    return *_seenPkg;
}

// Writes the keys in ascending order, as std::set keeps them: 30 and 4 become "4,30". The flush
// follows at once, so MarkSeen calls this only when there is something new.
void UIPayShop::StoreSeenPkg() {
    std::string joined;
    for (const int key : SeenPkg()) {
        if (!joined.empty()) joined += ',';
        joined += std::to_string(key);
    }
    Preferences::SetString(SEEN_PKG_KEY, joined);
    Preferences::Flush();
}

bool UIPayShop::MarkSeen(const std::vector<int>& keys) {
    bool added = false;
    // The insert stands in a |= and not behind ||, so it runs for every key even after one has
    // proved new.
    for (const int key : keys) added |= SeenPkg().insert(key).second;
    if (added) StoreSeenPkg();
    return added;
}

// Works from the whole price table and not from PackageBMTableList, so the answer does not depend
// on the shop having built its lists.
bool UIPayShop::HasUnseenPackage() {
    const std::set<int>& seen = SeenPkg();
    for (const Tables::BM& row : Tables::BM::data())
        if (IsPackage(row) && !seen.contains(row.key) && OnSaleNow(row)) return true;
    return false;
}

// Hangs the badges on the buttons, which are the markers' parents, since a marker is itself hidden
// while its tab is not selected. Needs the package list filled, because the refresh at the end
// reads it.
void UIPayShop::InitPackageNoti() {
    if (SideTabOnList.size() > 1 && SideTabOnList[1])
        _sideTabNoti = CreateNotiBadge(SideTabOnList[1]->Parent(), "SideTabNoti");
    for (int i = 0; i < std::ssize(PackageTabOnList); ++i)
        if (PackageTabOnList[i])
            _subTabNoti[i] = CreateNotiBadge(PackageTabOnList[i]->Parent(), "SubTabNoti" + std::to_string(i));
    RefreshPackageNoti();
}

void UIPayShop::RefreshPackageNoti() {
    const std::set<int>& seen = SeenPkg();
    std::set<int> marked;
    for (const Tables::BM* row : PackageBMTableList) {
        if (seen.contains(row->key)) continue;
        // The second location entry counts sub-tabs from 1 and the badges from 0: {1, 3, 20} marks
        // badge 2. A row without a second entry marks the first sub-tab.
        marked.insert(row->BM_SalesLocation_Tep.size() < 2 ? 0 : row->BM_SalesLocation_Tep[1] - 1);
    }
    if (_sideTabNoti) _sideTabNoti->SetActive(!marked.empty());
    for (const auto& [index, badge] : _subTabNoti)
        if (badge) badge->SetActive(marked.contains(index));
}

// Records the sub-tab's listed packages as seen, then brings the badges here and on the HUD in
// line; the set must be updated first, as the shop's refresh reads it.
void UIPayShop::MarkPackageTabSeen(int subTab) {
    std::vector<int> keys;
    for (const Tables::BM* row : PackageBMTableList)
        if (row->BM_SalesLocation_Tep.size() >= 2 && row->BM_SalesLocation_Tep[1] == subTab + 1)
            keys.push_back(row->key);
    MarkSeen(keys);
    RefreshPackageNoti();
    if (UiManager::Instance) UiManager::Instance->RefreshShopNoti();
}

Ref<Node> UIPayShop::CreateNotiBadge(Ref<Node> parent, const std::string& name) {
    if (!parent) return nullptr;
    const Ref<Widget> firstWidget = parent->GetInChildren<Widget>(Search::All);
    // The badge goes 2 above the deepest widget under the parent, and never below 60: a depth of
    // 75 gives 77, and the fallback letter 78. This is measured before the badge is added, so its
    // own widgets do not count.
    int depth = kLowestBadgeDepth;
    for (const Ref<Widget>& widget : parent->GetAllInChildren<Widget>(Search::All))
        depth = std::max(depth, widget->Depth() + 2);

    const Ref<Node> badge = parent->AddChild(name);
    badge->SetLocalScale(1);
    // Sits just inside the upper right corner of the first widget: one of 200 by 60 puts the badge
    // at 88, 24. Without a widget a fixed place is used.
    badge->SetLocalPosition(firstWidget ? Vec3{firstWidget->Width() / 2 - 12, firstWidget->Height() / 2 - 6, 0}
                                        : Vec3{60, 24, 0});
    const Ref<Sprite> sprite = badge->Add<Sprite>();
    if (const AtlasSprite* picture = Atlas::FindSprite(kBadgeSprite)) {
        sprite->SetSprite(kBadgeSprite);
        sprite->SetSize(picture->NativeSize());
        sprite->SetDepth(depth);
    } else {
        // Without the badge picture: a red square that reads "N".
        sprite->SetSprite("ui_white");
        sprite->SetSize({kPlainBadgeSize, kPlainBadgeSize});
        sprite->SetColor(Color{0.9f, 0.12f, 0.12f, 1});
        sprite->SetDepth(depth);
        const Ref<Label> letter = badge->AddChild("N")->Add<Label>();
        letter->SetFontSize(20);
        letter->SetText("N");
        letter->SetColor(Color{1, 1, 1, 1});
        letter->SetDepth(depth + 1);
        letter->SetSize({kPlainBadgeSize, kPlainBadgeSize});
    }
    // Starts hidden; RefreshPackageNoti decides which badges show.
    badge->SetActive(false);
    return badge;
}

}  // namespace vorlane
