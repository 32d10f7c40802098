// Opening a whole stack, or every box, and the self-check that follows the latter.

#include <limits>

#include "base/Format.h"
#include "base/ScopeGuard.h"
#include "engine/Time.h"
#include "game/battle/session/GameManager.h"
#include "game/content/inventory/BagFeedback.h"
#include "game/content/inventory/BoxOpening.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/shop/ExpCoupon.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Debug.h"
#include "game/ui/SetShown.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Button.h"

namespace vorlane {
namespace {

using Snapshot = UIInventory::Snapshot;

// In real seconds.
constexpr float kUseAllCoverLimit = 60;
// In both routines the cover is allowed to last longer than a single wait, so it does not lift
// while one consumption is still being awaited. "Open all" waits up to twice per kind of box,
// hence its larger cover limit.
constexpr float kUseAllWaitLimit = 30;
constexpr float kOpenAllCoverLimit = 120;
constexpr float kOpenAllWaitLimit = 10;

// Arena tickets are kept as a plain number on the account, so the snapshot needs a key to file
// them under.
constexpr int kArenaTicketKey = 3301;

// The kinds of a snapshot's keys.
constexpr const char* kMaterial = "재료:";
// The prefix keeps ids of different tables apart in one map: a material and a jewel with the same
// number would otherwise be added together. InvenSnapshot and RewardSnapKey must use the same
// prefix for the same kind, or an expected reward would never be found.
constexpr const char* kJewel = "보석:";
constexpr const char* kEquipment = "장비:";
constexpr const char* kBox = "상자:";
constexpr const char* kPiece = "조각:";
constexpr const char* kTicket = "티켓:";
constexpr const char* kGoods = "재화:";
constexpr const char* kSkill = "스킬:";
constexpr const char* kCompanion = "동료:";

// Choice boxes are left out because they wait for the player to pick in a popup, which an
// unattended run cannot do. The null test comes first, so a stack whose row is missing is simply
// not opened.
bool OpensUnattended(const Tables::UseItem* box) {
    return box && box->UseItemBoxType != ToInt(ITEMBOX_TYPE::CHOICE) && !ExpCoupon::IsCoupon(box) &&
           UIInventory::IsBoxGradeOpen(box);
}

/// The boxes that "open all" would open, in the bag's order.
std::vector<int> BoxesToOpenAll() {
    std::vector<int> boxKeys;
    for (const std::shared_ptr<InvenUseItem>& stack : AccountManager::Instance()->UseItemList) {
        if (stack->Count > 0 && OpensUnattended(Tables::UseItem::Get(stack->UseItemKey))) {
            boxKeys.push_back(stack->UseItemKey);
        }
    }
    return boxKeys;
}

template <class Record, class KeyOf, class AmountOf>
void Tally(Snapshot& snapshot, const char* kind, const RecordList<Record>& records, KeyOf keyOf, AmountOf amountOf) {
    for (const std::shared_ptr<Record>& record : records) {
        // Amounts are added, not assigned, so several records with the same key are summed. Going
        // through std::invoke lets callers pass a member pointer, or a lambda where the amount has
        // to be computed.
        if (record) snapshot[Concat(kind, std::invoke(keyOf, *record))] += std::invoke(amountOf, *record);
    }
}

/// How many rolls one random box makes.
std::int64_t DrawsOf(const Tables::UseItem& box) {
    // Sums over the box's drop keys. In a jewel box, a drop of type 1 with a maximum of 3 and
    // another drop of a different type make 3 + 1 = 4 rolls. A drop key without a row adds
    // nothing.
    std::int64_t draws = 0;
    for (const int dropKey : box.UseItemDrop) {
        const Tables::Drops* drops = Tables::Drops::Get(dropKey);
        if (!drops) continue;
        const bool byRate = box.UseItmeValue == ToInt(REFERENCE_TABLE::JEWEL) && drops->DropsType == 1;
        // A maximum of zero or less still counts as one roll.
        draws += byRate ? std::max(drops->DropsItemMaxCount, 1) : 1;
    }
    return draws;
}

/// The least that the opened boxes must have paid.
struct Expectation {
    // Keyed like a snapshot, so the amounts can be compared with the gains directly.
    Snapshot fixedAmounts;
    std::int64_t draws = 0;
    bool anyRandom = false;

    // Adds up over all opened kinds: three random boxes of 4 rolls each raise draws by 12. Box
    // types other than RANDOM and ALL add no expectation.
    void Add(const Tables::UseItem& box, int count) {
        if (box.UseItemBoxType == ToInt(ITEMBOX_TYPE::RANDOM)) {
            anyRandom = true;
            draws += DrawsOf(box) * count;
        } else if (box.UseItemBoxType == ToInt(ITEMBOX_TYPE::ALL)) {
            for (const auto& [key, amount] : BoxOpening::FixedContents(box, count)) {
                const std::string tracked = UIInventory::RewardSnapKey(key);
                // A reward that no snapshot kind covers is left out, as its gain could not be
                // measured.
                if (!tracked.empty()) fixedAmounts[tracked] += amount;
            }
        }
    }
};

}  // namespace

void UIInventory::OnClickAllUseItemBox() {
    const Tables::UseItem* box = SelectUseItem ? Tables::UseItem::Get(SelectUseItem->UseItemKey) : nullptr;
    // Passes everything held of the selected box, read afresh from the account instead of from the
    // selected stack.
    if (box) Start(UseAllRoutine(box, GameManager::CurUseItemCount(box->key)));
}

Routine UIInventory::UseAllRoutine(const Tables::UseItem* box, int count) {
    UISystem::Instance->ShowProcessing(kUseAllCoverLimit);
    // The opening below runs in one go, so the cover gets a frame to appear before it starts.
    co_await NextFrame();
    OpenItemBox(box, count);
    // OpenItemBox returns as soon as the request is made; the boxes are gone once isNetworking
    // falls.
    co_await WaitForConsumption(kUseAllWaitLimit);
    UISystem::Instance->HideProcessing();
}

void UIInventory::OnClickOpenAllBoxes() {
    if (_openAllRunning || isNetworking || !BagFeedback::IsStandalone()) return;

    std::vector<int> boxKeys = BoxesToOpenAll();
    if (boxKeys.empty()) return UISystem::Toast("UI_Inven_NoBoxToOpen");

    // Set before the routine starts, so that a second tap is turned away from this moment on.
    _openAllRunning = true;
    Start(OpenAllRoutine(std::move(boxKeys)));
}

// The keys are taken by value because the routine outlives the click that started it; a reference
// would dangle after the first co_await.
Routine UIInventory::OpenAllRoutine(std::vector<int> boxKeys) {
    // Runs on every way out of the routine, including the break below. The instance is checked
    // because the interface may already be gone when the routine is torn down.
    const ScopeGuard finish([this] {
        _openAllRunning = false;
        if (UISystem::Instance) UISystem::Instance->HideProcessing();
    });
    UISystem::Instance->ShowProcessing(kOpenAllCoverLimit);
    co_await NextFrame();

    // Taken before the first box opens, as the check at the end measures every gain and loss
    // against it.
    const Snapshot before = InvenSnapshot();
    std::vector<int> openedKeys;
    std::vector<int> openedCounts;
    for (const int key : boxKeys) {
        // Read again here because the stack may have changed since the keys were gathered. A kind
        // that has run out is skipped but still belongs to the planned number given to
        // VerifyOpenAll.
        const int count = GameManager::CurUseItemCount(key);
        if (count <= 0) continue;
        co_await WaitForConsumption(kOpenAllWaitLimit);
        // Still busy after the full wait. OpenItemBox would refuse without a word, and the key
        // would be recorded as opened although it was not, so the run ends here.
        if (isNetworking) break;

        OpenItemBox(Tables::UseItem::Get(key), count);
        openedKeys.push_back(key);
        openedCounts.push_back(count);
        // Waiting again lets the callback remove the boxes before the next kind is opened, or
        // before the final snapshot after the last one.
        co_await WaitForConsumption(kOpenAllWaitLimit);
    }

    _openAllRunning = false;
    VerifyOpenAll(before, InvenSnapshot(), openedKeys, openedCounts, static_cast<int>(boxKeys.size()));
}

Routine UIInventory::WaitForConsumption(float mostSeconds) {
    // Returns at once when nothing is pending. Running out of time looks the same to the caller as
    // success, so one that cares must test isNetworking afterwards. Unscaled time keeps the limit
    // in real seconds even if the game is slowed or paused.
    for (float waited = 0; isNetworking && waited < mostSeconds; waited += Time::UnscaledDelta()) co_await NextFrame();
}

void UIInventory::RefreshOpenAllBoxesBtn(int tab) {
    SetShown(_openAllBoxesBtnTf, tab == kUseItemTab && BagFeedback::IsStandalone());
    // Grey, as the bag's other bulk buttons are with nothing to do, but still answering with the toast.
    if (tab == kUseItemTab) _openAllBoxesBtnTf->Get<Button>()->SetGreyed(BoxesToOpenAll().empty());
}

UIInventory::Snapshot UIInventory::InvenSnapshot() {
    AccountManager& account = *AccountManager::Instance();
    Snapshot snapshot;
    // Everything is stored as one number per prefixed key, so that gains of any kind come from a
    // plain subtraction.
    Tally(snapshot, kMaterial, account.MaterialList, &InvenMaterial::MaterialKey, &InvenMaterial::Count);
    Tally(snapshot, kJewel, account.JewelList, &InvenJewel::JewelKey, &InvenJewel::Count);
    Tally(snapshot, kEquipment, account.ItemList, &InvenItem::ItemKey, &InvenItem::Count);
    Tally(snapshot, kBox, account.UseItemList, &InvenUseItem::UseItemKey, &InvenUseItem::Count);
    Tally(snapshot, kPiece, account.PieceList, &InvenPiece::PieceKey, &InvenPiece::Count);
    for (const auto& [type, tickets] : account.TicketDic) {
        Tally(snapshot, kTicket, tickets, &TicketData::TicketKey, &TicketData::TicketCount);
    }
    // Must come before the read on the next line, which would otherwise take a balance that is not
    // loaded yet.
    account.EnsureArenaTicketLoaded();
    snapshot[Concat(kTicket, kArenaTicketKey)] += account.ArenaTicket;

    // The currencies are walked as numbers, so one added to the enum outside GOLD to DUNGEON_COIN
    // would be missing from the check.
    for (int key = ToInt(GOODS_TYPE::GOLD); key <= ToInt(GOODS_TYPE::DUNGEON_COIN); ++key) {
        snapshot[Concat(kGoods, key)] = SaturatingCast<std::int64_t>(account.GoodsBalance(key));
    }
    // Owning the skill counts as one, so a reward that unlocks it shows as a gain even without
    // pieces: not owned with 0 pieces is 0, owned with 0 pieces is 1.
    Tally(snapshot, kSkill, account.SkillInfoList, &SkillInfo::key,
          [](const SkillInfo& skill) { return std::int64_t{skill.Piece} + (skill.isGet ? 1 : 0); });
    Tally(snapshot, kCompanion, account.MercenaryList, &MercenaryInfo::MercenaryKey, &MercenaryInfo::PieceCount);
    Tally(snapshot, kCompanion, account.PetList, &PetInfo::PetKey, &PetInfo::PieceCount);
    return snapshot;
}

// The first table that knows the key decides its kind, so the order matters wherever a key occurs
// in more than one table. An empty result means that none of them knows it.
std::string UIInventory::RewardSnapKey(int key) {
    if (Tables::Material::Get(key)) return Concat(kMaterial, key);
    if (Tables::Ticket::Get(key)) return Concat(kTicket, key);
    if (Tables::Goods::Get(key)) return Concat(kGoods, key);
    if (Tables::Skill::Get(key)) return Concat(kSkill, key);
    // One table serves mercenaries and pets alike, which is why the snapshot files both under the
    // same prefix.
    if (Tables::Party::Get(key)) return Concat(kCompanion, key);
    if (Tables::Item::Get(key)) return Concat(kEquipment, key);
    if (Tables::UseItem::Get(key)) return Concat(kBox, key);
    if (Tables::Jewel::Get(key)) return Concat(kJewel, key);
    if (Tables::Piece::Get(key)) return Concat(kPiece, key);
    return {};
}

int UIInventory::VerifyOpenAll(const Snapshot& before, const Snapshot& after, const std::vector<int>& openedKeys,
                               const std::vector<int>& openedCounts, int plannedKinds) {
    // A key absent from a snapshot counts as 0, so something owned for the first time shows its
    // whole amount as the gain.
    const auto gainOf = [&](const std::string& key) { return after.ValueOr(key) - before.ValueOr(key); };
    // Stopping early counts as a single failure, however many kinds were left: 5 planned and 3
    // opened gives 1.
    int failures = std::ssize(openedKeys) < plannedKinds ? 1 : 0;

    Expectation expected;
    for (std::size_t i = 0; i < openedKeys.size(); ++i) {
        // The stack must have shrunk by exactly the number opened: from 4 to 0 is a gain of -4,
        // which matches a count of 4.
        if (-gainOf(Concat(kBox, openedKeys[i])) != openedCounts.at(i)) ++failures;
        if (const Tables::UseItem* box = Tables::UseItem::Get(openedKeys[i])) expected.Add(*box, openedCounts.at(i));
    }

    // A stack stops at the most it holds: one that got there took all it could, and the rolls may have been lost to it.
    const auto isFull = [&](const std::string& key) {
        // Currencies are exempt because their balances are kept here as 64-bit numbers and may
        // pass the largest int without being full.
        return !key.starts_with(kGoods) && after.ValueOr(key) >= std::numeric_limits<int>::max();
    };
    std::int64_t randomGain = 0;
    bool anyFull = false;
    for (const auto& [key, amount] : after) {
        // Losses are cut to 0, so the spent boxes do not cancel out what they paid.
        randomGain += std::max<std::int64_t>(gainOf(key), 0);
        anyFull |= isFull(key);
    }
    for (const auto& [key, amount] : expected.fixedAmounts) {
        if (gainOf(key) < amount && !isFull(key)) ++failures;
        // Takes the fixed rewards out of the total, leaving what the rolls gave. With 5 promised
        // and 7 gained of one key, 5 is removed and 2 remains. Capping at the real gain keeps a
        // shortfall, already counted above, from also lowering the share of the rolls.
        randomGain -= std::min(amount, std::max<std::int64_t>(gainOf(key), 0));
    }
    // Each roll is expected to pay at least one unit of something. One full stack anywhere waives
    // this test, since it cannot be told which rolls were lost to it.
    if (expected.anyRandom && randomGain < expected.draws && !anyFull) ++failures;

    // The message is for debug builds, while the number of failures is returned in every build.
    if (Debug::isDebugBuild()) {
        UISystem::Instance->SetMsg("일괄 열기 검증: " + (failures == 0 ? "PASS" : Format("FAIL {0}건", failures)));
    }
    return failures;
}

}  // namespace vorlane
