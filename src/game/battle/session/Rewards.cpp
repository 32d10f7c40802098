/*
 * Turns lists of reward keys and counts into holdings on the account, and works out which reward a
 * cleared dungeon pays. GetReward and GrantRewardOrMail both pass through GetRewardNoSendServer,
 * which hands each pair to Grant, and Grant picks the destination by looking the key up table by
 * table. The follow-up work is noted in pending flags that FlushRewardSideEffects acts on and
 * clears, so several grants can share one flush. The Cur...Count methods supply the held counts
 * against which grants are trimmed. Mission progress and kill totals are added up here too, on the
 * same account.
 */
#include "game/actions/ActionViews.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/LockContentManager.h"
#include "game/content/missions/UIMission.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/AccountViews.h"
#include "game/foundation/account/HoldingKeys.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveDeferral.h"
#include "game/foundation/save/SaveSync.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"

namespace vorlane {
namespace {

constexpr int kDefaultSpinKey = 2501;
constexpr int kDefaultDuplicateCostumeDiamonds = 300;
constexpr int kFirstSpecialMissionKey = 10001;

/// What a grant has changed that must be followed up.
struct Changes {
    // Set by goods and by the diamonds paid for a costume already owned; it ends in RenewalGoods.
    bool goods = false;
    // Ends in InitInventory, and stays false when the material stack was already full.
    bool materials = false;
};

// The key field comes in as a pointer to member, so one function serves each list whose records
// have a Count. A key without a record counts as 0.
template <class Stack>
int HeldCount(const RecordList<Stack>& stacks, int Stack::* keyField, int key) {
    const std::shared_ptr<Stack> stack = FindRecord(stacks, keyField, key);
    return stack ? stack->Count : 0;
}

/// How much of `count` fits on top of `held` in 32 bits.
int AmountThatFits(int held, int count) {
    // With 2147483640 held and 100 granted, the sum stops at 2147483647 and 7 is the answer. A
    // full stack gives 0, which callers take as nothing to add.
    return SaturatingAdd(held, count) - held;
}

// Saves at once, because SaveHoldings has no branch for spins.
void GrantSpins(int count) {
    AccountManager& account = *AccountManager::Instance();
    account.SpinRouletteCount = SaturatingAdd(account.SpinRouletteCount, count);
    LocalDataManager::Instance()->SaveHellMarket();
}

void GrantCompanion(int key, int count) {
    // The pet bound has to be tested first: with the tests swapped, a key past both bounds would
    // go in as a mercenary. A key below both adds nothing.
    if (key >= kFirstPetKey) {
        AccountManager::Instance()->AddPet(key, count, false);
    } else if (key >= kFirstMercenaryKey) {
        AccountManager::Instance()->AddMercenary(key, count, false);
    }
    // A companion that comes in may be able to grow at once.
    ActionViews::RefreshCompanionLists();
}

void GrantEquipment(Tables::Item* row, int count) {
    // Without an inventory screen the action service takes the item, and the count goes to it
    // untrimmed.
    if (!UIInventory::Instance) return NetworkManager::Instance()->AddEquipItem(row->key, count);

    const std::shared_ptr<InvenItem> stack = UIInventory::Instance->GetItem(row->key);
    // With no stack yet there is nothing to overflow, so the whole count goes in. An existing
    // stack takes just what fits, and a full one is left alone.
    if (!stack) {
        UIInventory::Instance->AddItem(row, count);
    } else if (const int amount = AmountThatFits(stack->Count, count)) {
        UIInventory::Instance->AddItem(stack, amount);
    }
}

// Takes no count, since a costume is either owned or not. One that is already owned is paid out in
// diamonds instead.
void GrantCostume(int key, Changes& changes) {
    AccountManager& account = *AccountManager::Instance();
    const std::shared_ptr<InvenCostume> known = FindRecord(account.CostumeList, &InvenCostume::key, key);
    // A record may exist for a costume that is not owned yet, so isGet decides, not the presence
    // of the record. The inventory screen can only take a costume that has a record; the other
    // unowned cases go to the action service.
    if (!known || (!known->isGet && !UIInventory::Instance)) {
        NetworkManager::Instance()->AddCostume(key);
    } else if (!known->isGet) {
        UIInventory::Instance->AddCostume(known);
    } else {
        const int diamonds = Tables::Define::Int("Costume_Dup_Reward_Dia", kDefaultDuplicateCostumeDiamonds);
        account.AddGoods(GOODS_TYPE::DIA, diamonds);
        changes.goods = true;
        // The diamonds are already credited here, so a missing UISystem costs the player only the
        // message.
        if (UISystem::Instance) {
            UISystem::Instance->SetMsg(Utility::FmtSafe(UiManager::GetText("Ui_Costume_Dup_Dia"), diamonds));
        }
    }
}

/// Boxes, jewels and pieces, which the action service stacks and saves.
void GrantBagItem(int key, int count) {
    NetworkManager& actions = *NetworkManager::Instance();
    // Each branch trims against its own held count and makes no call for a full stack. A key that
    // none of the three tables has is dropped without an error.
    if (Tables::UseItem::Get(key)) {
        const int amount = AmountThatFits(GameManager::CurUseItemCount(key), count);
        if (amount > 0) actions.AddUseItem({key}, {amount});
    } else if (Tables::Jewel::Get(key)) {
        const int amount = AmountThatFits(GameManager::CurJewelCount(key), count);
        if (amount > 0) actions.AddJewel({key}, {amount}, "보상");
    } else if (Tables::Piece::Get(key)) {
        const int amount = AmountThatFits(GameManager::CurPieceCount(key), count);
        if (amount > 0) actions.AddPiece({key}, {amount});
    }
}

/// The first table that has the key decides what it is.
void Grant(int key, int count, Changes& changes) {
    AccountManager& account = *AccountManager::Instance();
    // Tested ahead of the tables, so this key means spins even if a table also lists it.
    if (key == Tables::Define::Int("Roulette_SpinCount_ItemKey", kDefaultSpinKey)) {
        GrantSpins(count);
    } else if (const Tables::Material* material = Tables::Material::Get(key)) {
        const int amount = AmountThatFits(HeldCount(account.MaterialList, &InvenMaterial::MaterialKey, key), count);
        // Returns before the flag is set, so a full stack causes no inventory refresh.
        if (amount == 0) return;
        account.AddMaterial(material, amount);
        changes.materials = true;
    } else if (const Tables::Ticket* ticket = Tables::Ticket::Get(key)) {
        const int amount = AmountThatFits(GameManager::CurTicketCount(ticket), count);
        if (amount > 0) account.AddTicket(ticket, amount);
    } else if (Tables::Goods::Get(key)) {
        account.AddGoods(key, count);
        changes.goods = true;
    } else if (const Tables::Skill* skill = Tables::Skill::Get(key)) {
        account.AddSkill(skill, count, false);
    } else if (Tables::Party::Get(key)) {
        GrantCompanion(key, count);
    } else if (Tables::Item* equipment = Tables::Item::Get(key)) {
        GrantEquipment(equipment, count);
    } else if (Tables::CostumeItem::Get(key)) {
        GrantCostume(key, changes);
    } else {
        GrantBagItem(key, count);
    }
}

/// Saves the kinds of holding that the grant leaves unsaved, and works out their possession bonuses again.
void SaveHoldings(const std::vector<int>& keyList) {
    bool skills = false;
    bool companions = false;
    bool equipment = false;
    // The kinds are gathered first, so ten skills in one list cost one save and one recalculation,
    // not ten.
    for (const int key : keyList) {
        if (Tables::Skill::Get(key)) {
            skills = true;
        } else if (Tables::Party::Get(key)) {
            companions = true;
        } else if (Tables::Item::Get(key)) {
            equipment = true;
        }
    }

    AccountManager& account = *AccountManager::Instance();
    LocalDataManager& store = *LocalDataManager::Instance();
    if (companions) {
        // A Party key may be a mercenary or a pet, and the flag does not tell which, so both are
        // saved.
        store.SaveMercenary();
        store.SavePet();
        account.CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::COLLEAGUE);
    }
    if (skills) {
        store.SaveSkills();
        account.CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::SKILL);
    }
    // Equipment gets its bonus worked out again but is not saved here.
    if (equipment) account.CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::ITEM);
}

/// The first grade whose threshold the run has met; none for a mode that is not graded.
std::optional<int> GradeReached(const Tables::Dungeon& floor) {
    const auto mode = static_cast<GAME_MODE>(floor.Type);
    // An ungraded mode leaves before the HUD is read.
    if (!GameManager::IsDungeonMode(mode)) return std::nullopt;

    const UiManager& hud = *UiManager::Instance;
    // Keeps the index valid in both lists: four thresholds with three rewards make three grades.
    const std::size_t grades = std::min(floor.ClearTime.size(), floor.ClearReward.size());
    // The first match wins, so thresholds must run from hardest to easiest. Against times of 30,
    // 60 and 90, a run of 45 misses the first and gets grade 1; with 90 in front it would get
    // grade 0.
    for (std::size_t grade = 0; grade < grades; ++grade) {
        const std::int64_t threshold = floor.ClearTime[grade];
        // Time must be strictly under the threshold, so exactly 60 misses a threshold of 60, while
        // a count equal to its threshold passes.
        const bool met = mode == GAME_MODE::TIME_ATTACK ? hud.ClearTime < static_cast<float>(threshold)
                                                        : hud.ClearCount >= threshold;
        if (met) return static_cast<int>(grade);
    }
    return std::nullopt;
}

}  // namespace

void GameManager::GetReward(const std::vector<int>& keyList, const std::vector<int>& countList,
                            const std::string& method) {
    // Held until the method returns, so it spans the grant, SaveHoldings and the log.
    const auto deferred = SaveDeferral::Scope();
    GetRewardNoSendServer(keyList, countList, true);
    SaveHoldings(keyList);
    NetworkManager::Instance()->SaveLog("", method, "", "", {}, keyList, countList);
}

// Leaves out SaveHoldings and the log entry, which GetReward adds around it. With flushSideEffects
// false, the follow-ups wait in the pending flags for a later flush.
void GameManager::GetRewardNoSendServer(const std::vector<int>& keyList, const std::vector<int>& countList,
                                        bool flushSideEffects) {
    SaveTransaction::CheckChange("a grant");
    Changes changes;
    for (std::size_t i = 0; i < keyList.size(); ++i) {
        // Entries with a count below 1 are skipped, so they never reach Grant.
        if (const int count = ValueAt(countList, i); count >= 1) Grant(keyList[i], count, changes);
    }

    // Or-ed in, not assigned: a later grant without goods must not wipe out a refresh that an
    // earlier, unflushed one still needs.
    _pendingRenewalGoods |= changes.goods;
    _pendingInitInven |= changes.materials;
    // Depends on the list alone, so even a list whose counts are all 0 asks for an upload.
    _pendingUpload |= !keyList.empty();
    if (flushSideEffects) FlushRewardSideEffects();
}

void GameManager::FlushRewardSideEffects() {
    // The flag is cleared before the call, so a grant made during the call can set it again for
    // the next flush.
    if (std::exchange(_pendingRenewalGoods, false)) NetworkManager::Instance()->RenewalGoods();
    if (std::exchange(_pendingInitInven, false)) NetworkManager::Instance()->InitInventory();
    // Only read here, because the next line still needs the flag; the change is announced before
    // the upload is asked for.
    if (_pendingUpload) AccountViews::HoldingsChanged();
    if (std::exchange(_pendingUpload, false)) SaveSync::UploadCritical("reward-grant");
}

// All or nothing: one equipment key that cannot be granted now sends the whole list to mail, so a
// reward is never split. An empty list leaves no mail.
void GameManager::GrantRewardOrMail(const std::vector<int>& keyList, const std::vector<int>& countList,
                                    const std::string& mailId, const std::string& mailTitle) {
    if (keyList.empty()) return;
    if (CanInstantGrantRewards(keyList)) {
        GetRewardNoSendServer(keyList, countList, true);
    } else {
        AccountManager::Instance()->AddLocalRewardMail(mailId, mailTitle, keyList, countList);
    }
}

bool GameManager::CanInstantGrantRewards(const std::vector<int>& keyList) {
    const auto needsInventory = [](int key) { return Tables::Item::Get(key) || Tables::CostumeItem::Get(key); };
    // Equipment and costumes are the kinds that wait for the inventory screen. An empty list
    // passes, as none_of is true for it.
    return UIInventory::Instance || std::ranges::none_of(keyList, needsInventory);
}

// Brings a 64-bit amount into the range of a count: 3000000000 becomes 2147483647 and -5 becomes
// 0. The tag has no effect.
int GameManager::ClampRewardCount(std::int64_t value, std::string_view /*tag*/) {
    return std::max(0, SaturatingCast<int>(value));
}

int GameManager::CurTicketCount(const Tables::Ticket* ticket) {
    if (!ticket) return 0;

    AccountManager& account = *AccountManager::Instance();
    // Arena tickets have their own counter outside TicketDic, and it must be loaded before it is
    // read.
    if (ticket->TicketType == ToInt(TICKET_TYPE::ARENA)) {
        account.EnsureArenaTicketLoaded();
        return account.ArenaTicket;
    }
    const RecordList<TicketData>* ofKind = account.TicketDic.Find(ticket->TicketType);
    const std::shared_ptr<TicketData> held =
        ofKind ? FindRecord(*ofKind, &TicketData::TicketKey, ticket->key) : nullptr;
    return held ? held->TicketCount : 0;
}

int GameManager::CurJewelCount(int key) {
    return HeldCount(AccountManager::Instance()->JewelList, &InvenJewel::JewelKey, key);
}

int GameManager::CurPieceCount(int key) {
    return HeldCount(AccountManager::Instance()->PieceList, &InvenPiece::PieceKey, key);
}

int GameManager::CurUseItemCount(int key) {
    return HeldCount(AccountManager::Instance()->UseItemList, &InvenUseItem::UseItemKey, key);
}

void GameManager::AddQuestCount(QUEST_TYPE questType, std::int64_t count) {
    AccountManager& account = *AccountManager::Instance();
    const RecordList<QuestInfo>* missions = account.QuestDic.Find(questType);
    const Ref<LockContentManager> locks = LockContentManager::Instance;
    // While missions are locked nothing is counted or queued, so progress made before then is not
    // made up later.
    if (!missions || !locks || !locks->isOpen("OpenMission")) return;

    const bool countsSpecial = locks->isOpen("OpenSpecialMission");
    for (const std::shared_ptr<QuestInfo>& mission : *missions) {
        // Without the special unlock, key 10000 still counts and key 10001 does not.
        if (mission->questKey >= kFirstSpecialMissionKey && !countsSpecial) continue;
        mission->count = SaturatingAdd(mission->count, count);
        if (UIMission::Instance) UIMission::Instance->RenewalQuestInfo(mission->questKey);
    }

    // The two send lists run in parallel: the value at an index belongs to the quest type at the
    // same index. Entries must be added and removed in both together.
    const auto reported = std::ranges::find(account.sendQuestKeyList, questType);
    if (reported == account.sendQuestKeyList.end()) {
        account.sendQuestKeyList.push_back(questType);
        account.sendQuestValueList.push_back(count);
    } else {
        std::int64_t& total = account.sendQuestValueList.at(reported - account.sendQuestKeyList.begin());
        // One entry per type holds the sum, so counts of 3 and then 4 are sent as 7.
        total = SaturatingAdd(total, count);
    }
}

// The total stays at the int limit instead of wrapping to a negative number.
void GameManager::AddKillCount(int count) {
    int& total = AccountManager::Instance()->renewalKillCount;
    total = SaturatingAdd(total, count);
}

void GameManager::AddEleteKillCount(int count) {
    int& total = AccountManager::Instance()->renewalEleteKillCount;
    total = SaturatingAdd(total, count);
}

Tables::Reward* GameManager::GetDungeonClear() const {
    // The check for an empty list also protects what follows: GetRank would give -1, and front()
    // and back() need an element.
    if (!CurrentDungeonTb || CurrentDungeonTb->ClearReward.empty()) return nullptr;

    const std::vector<std::string>& rewards = CurrentDungeonTb->ClearReward;
    const auto mode = static_cast<GAME_MODE>(CurrentDungeonTb->Type);
    // Must return before GetRank is asked, which answers the last index for an ungraded mode, 2
    // with three rewards, where the first reward is wanted.
    if (!IsDungeonMode(mode)) return Tables::Reward::Get(rewards.front());

    Tables::Reward* earned = Tables::Reward::Get(rewards.at(GetRank()));
    // Only time attack falls back to the last reward when the graded one has no row; other modes
    // return null.
    return earned || mode != GAME_MODE::TIME_ATTACK ? earned : Tables::Reward::Get(rewards.back());
}

int GameManager::GetRank() const {
    if (!CurrentDungeonTb) return 0;
    // A run that meets no threshold gets the last grade, so with three rewards the rank is 2.
    return GradeReached(*CurrentDungeonTb).value_or(static_cast<int>(CurrentDungeonTb->ClearReward.size()) - 1);
}

}  // namespace vorlane
