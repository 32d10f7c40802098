/*
 * Answers the questions an automatic daily mode asks around its chores: whether it may start,
 * whether it must yield, whose an open popup is, and which work is waiting. SafeToStart combines
 * the readiness checks and leaves its finding in WaitReason, while UserInterrupted relies on Owns
 * and PlayersOwn to spot input or windows that are not the mode's. The pending checks look at live
 * screens and account data, and answer false when the screen they depend on does not exist.
 * Members of other classes are reached by name through AiMembers, so those names must match what
 * is registered there.
 */
#include <algorithm>
#include <array>
#include <exception>
#include <stdexcept>

#include "base/Format.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "game/actions/GateDialog.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/UIAttendance.h"
#include "game/content/events/UIEvent.h"
#include "game/content/events/firstdays/UIFirstDaysPopup.h"
#include "game/content/events/spend/SpendRewardRemote.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/ContentUnlocks.h"
#include "game/content/missions/LockBtn.h"
#include "game/content/missions/LockContentManager.h"
#include "game/content/missions/UIMail.h"
#include "game/content/shop/ExpCoupon.h"
#include "game/content/shop/TimedOfferPopup.h"
#include "game/content/shop/UIGrowthPackList.h"
#include "game/content/shop/UIPassTickey.h"
#include "game/content/shop/UIPayShop.h"
#include "game/content/stages/DungeonSweepAll.h"
#include "game/content/stages/UIBoss.h"
#include "game/content/stages/UIDispatch.h"
#include "game/content/stages/UIDungeon.h"
#include "game/content/stages/UIQuicklyBattleReward.h"
#include "game/content/stages/UIStageReward.h"
#include "game/content/stages/dispatch/DispatchBulk.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/automation/AiDailyMode.h"
#include "game/modes/automation/AiMembers.h"
#include "game/modes/automation/AiTapper.h"
#include "game/modes/market/UIRewardEventPanel.h"
#include "game/modes/market/UIShop.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/rift/UICrystal.h"
#include "game/social/arena/UIArenaResult.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/popups/UIItemSmallResultPopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/popups/UISystemPopup.h"

namespace vorlane {
namespace {

bool ActiveInHierarchy(const Ref<Node>& node) {
    return node && node->ActiveInHierarchy();
}

// The exact opposite of ActiveInHierarchy: a node that does not exist counts as hidden.
bool AbsentOrHidden(const Ref<Node>& node) {
    return !node || !node->ActiveInHierarchy();
}

// An absent instance matches nothing; without that test a null popup would equal an instance that
// was never made.
template <class T>
bool IsInstance(const Ref<UIPopup>& popup, const Ref<T>& instance) {
    return instance && popup == Ref<UIPopup>(instance);
}

}  // namespace

// ---- Members by name ----

std::any AiDailyMode::Field(const Component* target, std::string_view name) {
    // No target gives an empty value, but an unknown name throws, unlike in PrivateBool, so a
    // caller that needs the value cannot mistake a missing field for an answer.
    if (!target) return {};
    const AiMembers::Reader* read = AiMembers::FindField(*target, name);
    if (!read) throw std::runtime_error(Concat("no field ", name, " on ", target->ClassName()));
    return (*read)(*target);
}

// False covers four cases: no target, no such field, a field that is not a bool, and a flag that
// is down. WorkInFlight depends on this to try the same names on unlike objects.
bool AiDailyMode::PrivateBool(const Component* target, std::string_view name) {
    if (!target) return false;
    const AiMembers::Reader* read = AiMembers::FindField(*target, name);
    if (!read) return false;
    const std::any value = (*read)(*target);
    // The pointer form of any_cast yields null on a type mismatch instead of throwing.
    const bool* flag = std::any_cast<bool>(&value);
    return flag && *flag;
}

bool AiDailyMode::StaticBool(std::string_view type, std::string_view name) {
    const AiMembers::StaticReader* read = AiMembers::FindStatic(type, name);
    if (!read) return false;
    const std::any value = (*read)();
    const bool* flag = std::any_cast<bool>(&value);
    return flag && *flag;
}

// An empty result may mean no target or an unknown method. Callers that need an answer have to
// test for it, as AccessPending and DispatchPending do.
std::any AiDailyMode::Call(Component* target, std::string_view method, const std::vector<std::any>& args) {
    if (!target) return {};
    const AiMembers::Caller* call = AiMembers::FindMethod(*target, method);
    if (!call) return {};
    return (*call)(*target, args);
}

// ---- Readiness ----

bool AiDailyMode::IsNormal() {
    return GameManager::Instance && GameManager::Instance->CurrentGameMode == GAME_MODE::NORMAL;
}

// The singletons are tested before anything uses them, and a game mode that is still being
// switched counts as not ready even when loadState looks settled.
bool AiDailyMode::GameReady() const {
    if (Utility::nowScene != SCENE::INGAME) return false;
    if (!AccountManager::Existing() || !UiManager::Instance || !PlayerControl::Instance || !GameManager::Instance) {
        return false;
    }
    const GameManager& game = *GameManager::Instance;
    if (PrivateBool(&game, "isSettingGameMode")) return false;
    return game.loadState == GameManager::LoadState::NONE || game.loadState == GameManager::LoadState::PLAYING_MODE;
}

bool AiDailyMode::GameFrozen() {
    return Time::Scale() <= 0 || (GameManager::Instance && GameManager::Instance->GameSpeed() <= 0);
}

// Checks run in a fixed order and the first to fail names itself in WaitReason, so the reason
// shown is the earliest obstacle, not the only one. An exception from any check becomes a refusal.
bool AiDailyMode::SafeToStart() {
    try {
        // Set before the check because GameReady returns only a bool; each later stage overwrites
        // it.
        WaitReason = "로딩";
        if (!GameReady()) return false;
        if (Suspended()) {
            WaitReason = "백그라운드·절전";
            return false;
        }
        // GameReady has already found UiManager and GameManager present, so the lines below use
        // them without another test.
        const Ref<UiManager> ui = UiManager::Instance;
        if (!IsNormal() || ui->isEnd || GameFrozen()) {
            WaitReason = "일반 사냥 복귀";
            return false;
        }
        if (Time::RealSinceStart() - AiTapper::LastUserInputAt < INPUT_QUIET_SECONDS || AiTapper::UserTouching()) {
            WaitReason = "사용자 조작";
            return false;
        }
        bool calm = ui->isReadyOpenPopup && ui->PopupType == FULL_POPUP_TYPE::NONE && AbsentOrHidden(ui->MenuObj);
        // Walks a copy of the list, so a popup opening or closing during the loop cannot
        // invalidate it. Empty entries and popups that AutoPopup accepts do not block the start.
        for (const Ref<UIPopup>& popup : std::vector(ui->PopupList)) {
            calm = calm && (!popup || AutoPopup(popup));
        }
        if (const Ref<UISystem> system = UISystem::Instance) {
            calm = calm && !ActiveInHierarchy(system->InformationPopupObj) && AbsentOrHidden(system->LoadingObj);
        }
        if (!calm) {
            WaitReason = "열린 창";
            return false;
        }
        if (WorkInFlight()) {
            WaitReason = "요청 완료";
            return false;
        }
        // WaitReason is replaced on success too, so it never keeps the reason of an earlier
        // refusal.
        WaitReason = "노티 확인";
        return true;
    } catch (const std::exception& error) {
        WaitReason = "오류";
        return false;
    }
}

bool AiDailyMode::WorkInFlight() const {
    if (SpendRewardService::Busy()) return true;
    if (StaticBool("DungeonSweepAll", "_running")) return true;
    for (const Ref<Component>& owner : _observed) {
        if (!owner) continue;
        // Every flag is tried on every observed object; one that lacks the flag simply reads as
        // false. Renaming a flag in its class would therefore silently drop it from this check.
        for (const char* flag : {"isNetworking", "_busy", "_sweeping", "isRequestingMatch", "isMatching"}) {
            if (PrivateBool(&*owner, flag)) return true;
        }
    }
    if (const Ref<CrystalManager> rift = CrystalManager::Existing()) {
        if (PrivateBool(&*rift, "_donateInFlight") || PrivateBool(&*rift, "_enterInFlight")) return true;
    }
    return false;
}

// ---- Popups ----

bool AiDailyMode::Dot(Ref<Node> badge) {
    // Looks at the badge's own state rather than the whole hierarchy, so a badge can count while
    // the panel around it is hidden.
    return badge && badge->ActiveSelf();
}

bool AiDailyMode::AutoPopup(Ref<UIPopup> popup) {
    if (!popup) return false;
    if (IsInstance(popup, UIPassTickey::Instance)) {
        // This popup counts as automatic only while its new-item badge is off; with the badge on,
        // it blocks a start like any other window.
        return UiManager::Instance && !Dot(UiManager::Instance->PassTicketNewObj);
    }
    // A timed offer prompts itself once the screen is free and stays until it is answered: left open, it would hold
    // the mode back for as long as the player is away. Closed unbought, it stays on the HUD's row of offers. So does
    // the new player's gift page, which introduces itself on the first two days; the gift task claims it when due.
    if (dynamic_cast<const UIFirstDaysPopup*>(&*popup)) return true;
    return IsInstance(popup, UIAttendance::Instance) || IsInstance(popup, UIStageReward::Instance) ||
           IsInstance(popup, UIItemResultPopup::Instance) || IsInstance(popup, UIItemSmallResultPopup::Instance) ||
           IsInstance(popup, TimedOfferPopup::Instance) || IsInstance(popup, UIGrowthPackList::Instance);
}

bool AiDailyMode::AnyAutoPopupOpen() {
    const Ref<UiManager> ui = UiManager::Instance;
    if (!ui) return false;
    for (const Ref<UIPopup>& popup : std::vector(ui->PopupList)) {
        if (popup && AutoPopup(popup)) return true;
    }
    // Asked separately so that an open result popup is noticed even when it is not in PopupList.
    return AiTapper::IsOpen(UIItemResultPopup::Instance);
}

bool AiDailyMode::PlayersOwn(Ref<UIPopup> popup) {
    if (!popup) return false;
    // The kick and reconnect notices, and the cloud's overwrite gate: their buttons quit, restart or choose whose
    // progress survives, and closing them unanswered would leave the game frozen or its uploads held.
    if (IsInstance(popup, UISystemPopup::Instance)) return true;
    // The choice popup is shared: it is the player's only while the gate still holds it, and
    // otherwise Owns may claim it.
    return IsInstance(popup, UIChoicePopup::Instance) && GateDialog::GatePopupStillMine();
}

bool AiDailyMode::InBefore(const Ref<UIPopup>& popup) const {
    return std::ranges::find(_before, popup) != _before.end();
}

bool AiDailyMode::InOwned(const Ref<UIPopup>& popup) const {
    return std::ranges::find(_ownedWindows, popup) != _ownedWindows.end();
}

// The refusals come first because the rules below are broader: a choice popup holding a gate
// question would otherwise be claimed by the list of result and choice windows.
bool AiDailyMode::Owns(Ref<UIPopup> popup) const {
    if (!popup || InBefore(popup)) return false;
    if (PlayersOwn(popup)) return false;
    if (InOwned(popup) || IsInstance(popup, UIItemResultPopup::Instance) ||
        IsInstance(popup, UIItemSmallResultPopup::Instance) || IsInstance(popup, UIChoicePopup::Instance) ||
        IsInstance(popup, UIArenaResult::Instance)) {
        return true;
    }
    // The reward panel is a popup of its own, so it inherits ownership from the shop window that
    // the mode opened.
    if (UIShop::Instance && InOwned(UIShop::Instance) && UIShop::Instance->rewardPanel &&
        popup == Ref<UIPopup>(UIShop::Instance->rewardPanel)) {
        return true;
    }
    if (CurrentStep == "신규 선물" && dynamic_cast<const UIFirstDaysPopup*>(&*popup)) return true;
    // While the mode runs, any other new popup counts as its own as long as no input has come
    // since _inputVersion was taken. One touch makes such a popup the player's.
    if (Running) return _inputVersion == AiTapper::InputVersion;
    return false;
}

// Any one sign is enough: newer input, a finger still down, a game mode other than normal outside
// a battle step, a frozen game, or a popup the mode does not own.
bool AiDailyMode::UserInterrupted() const {
    if (AiTapper::InputVersion != _inputVersion) return true;
    if (AiTapper::UserTouching()) return true;
    if (!_battleStep && !IsNormal()) return true;
    if (GameFrozen()) return true;
    const Ref<UiManager> ui = UiManager::Instance;
    if (!ui) return false;
    for (const Ref<UIPopup>& popup : std::vector(ui->PopupList)) {
        // Windows that were open beforehand are in _before and do not count as an interruption,
        // although Owns refuses them.
        if (!popup || InBefore(popup)) continue;
        if (PlayersOwn(popup) || !Owns(popup)) return true;
    }
    return false;
}

bool AiDailyMode::ContentOpen(std::string_view key) {
    return LockContentManager::Instance && LockContentManager::Instance->isOpen(key);
}

bool AiDailyMode::RiftOpen() {
    // Switched on for the server, and unlocked by the guide for this player: a locked rift's button only says what
    // opens it, so its work would stay undone all day.
    return CrystalManager::GateOpen() && ContentUnlocks::IsOpen(ContentUnlocks::CRYSTAL);
}

// ---- Pending work ----

bool AiDailyMode::MailPending() {
    if (!UIMail::Instance) return false;
    const auto& mails = AccountManager::Instance()->MailList;
    // One mail with status 0 is enough; empty entries are skipped.
    return std::ranges::any_of(mails, [](const auto& mail) { return mail && mail->status == 0; });
}

bool AiDailyMode::AccessPending() {
    if (!UIEvent::Instance) return false;
    const std::any answer = Call(&*UiManager::Instance, "IsAnyAccessTimeEventClaimable");
    const bool* claimable = std::any_cast<bool>(&answer);
    // Throws instead of answering false, so a method name that no longer resolves is not taken for
    // a day with nothing to claim.
    if (!claimable) throw std::runtime_error("IsAnyAccessTimeEventClaimable is not known");
    return *claimable;
}

bool AiDailyMode::QuickPending() {
    const Ref<UIQuicklyBattleReward> popup = UIQuicklyBattleReward::Instance;
    if (!popup) return false;
    const AccountManager& account = *AccountManager::Instance();
    if (account.FastBattleCount < 1) return false;
    // With IsBuyDeleteAdv set, one remaining battle is enough. Otherwise the count must still
    // equal maxCount: with a maximum of 3, having 3 left is pending and having 2 left is not.
    if (account.IsBuyDeleteAdv) return true;
    const std::any most = Field(&*popup, "maxCount");
    return std::any_cast<int>(most) == account.FastBattleCount;
}

bool AiDailyMode::DispatchPending() {
    const Ref<UIDispatch> popup = UIDispatch::Instance;
    if (!popup) return false;
    const auto open = [](const Ref<LockBtn>& lock) { return lock && lock->isOpen; };
    // Either lock being open is enough; only when both are shut or absent is there nothing to
    // dispatch.
    if (!open(popup->contantOpen) && !open(popup->contantOpenPet)) return false;
    const Ref<DispatchBulk> bulk = popup->node->GetInChildren<DispatchBulk>(Search::All);
    if (!bulk) return false;
    const auto count = [&](std::string_view method) {
        const std::any answer = Call(&*bulk, method);
        // any_cast wants the exact type, so the method must be registered to return std::size_t;
        // an int, or the empty value from an unknown name, ends in the throw below.
        const std::size_t* size = std::any_cast<std::size_t>(&answer);
        if (!size) throw std::runtime_error(Concat(method, " gave no list"));
        return *size;
    };
    return count("FinishedInfos") > 0 || count("BuildPlans") > 0;
}

bool AiDailyMode::DungeonPending() {
    if (!UIDungeon::Instance || !ContentOpen("OpenDungeon_Main")) return false;
    return !DungeonSweepAll::Collect(UIDungeon::Instance).empty();
}

bool AiDailyMode::BossPending() {
    if (!AiModeOptions::Boss() || !UIBoss::Instance) return false;
    const auto& tickets = AccountManager::Instance()->TicketDic;
    const auto found = tickets.find(static_cast<int>(TICKET_TYPE::BOSS));
    // Only the first ticket record under the key is read. The tests before it guard against a
    // missing key, an empty list and a null record, in that order.
    const bool held = found != tickets.end() && !found->second.empty() && found->second.front() &&
                      found->second.front()->TicketCount > 0;
    // The day's tickets come whether or not a boss was ever beaten, and only a cleared floor can be swept: without
    // one the sweep would find nothing, and back off all day, every day.
    return held && UIBoss::Instance->AnyFloorCleared();
}

bool AiDailyMode::CrystalPending() {
    const Ref<CrystalManager> rift = CrystalManager::Existing();
    if (!rift || !RiftOpen() || !UICrystal::Instance) return false;
    if (rift->GetCurrentPhase() == CrystalManager::Phase::Grow && rift->InjectableNow() > 0) return true;
    if (rift->GetCurrentPhase() == CrystalManager::Phase::Boss) {
        // The final phase counts as pending without a ticket; earlier boss phases need at least
        // one CRYSTAL_RAID ticket.
        return rift->IsFinalPhase() || rift->TicketCount(TICKET_TYPE::CRYSTAL_RAID) > 0;
    }
    return false;
}

bool AiDailyMode::ShopPending() {
    const Ref<UIPayShop> shop = UIPayShop::Instance;
    if (!shop || !ContentOpen("OpenBMstore")) return false;
    // Goes through pointers so that the tables are not copied, and stops at the first list with a
    // free reward.
    for (const auto* list : {&shop->NormalTableList, &shop->PackageBMTableList, &shop->StepUpBMTableList}) {
        if (std::ranges::any_of(*list, [](const Tables::BM* row) { return FreeShopReward(row); })) return true;
    }
    return false;
}

// Leaves out boxes that ask the player to choose, experience coupons, and boxes whose grade is not
// open yet. An unknown key gives no row, and the row test must stay ahead of the conditions that
// read it.
bool AiDailyMode::OpensUnattended(const InvenUseItem& stack) {
    const Tables::UseItem* row = Tables::UseItem::Get(stack.UseItemKey);
    return stack.Count > 0 && row && row->UseItemBoxType != ToInt(ITEMBOX_TYPE::CHOICE) && !ExpCoupon::IsCoupon(row) &&
           UIInventory::IsBoxGradeOpen(row);
}

bool AiDailyMode::BoxesPending() {
    // The bag's badge is a precondition: while it is off, the answer is false even if the bag
    // holds boxes that could be opened.
    if (!UIInventory::Instance || !UiManager::Instance || !Dot(UiManager::Instance->BagNewObj)) return false;
    return std::ranges::any_of(AccountManager::Instance()->UseItemList,
                               [](const auto& stack) { return stack && OpensUnattended(*stack); });
}

bool AiDailyMode::BoxesLeft() const {
    // Before the step opened anything, all that is pending is left; after, a stack that was opened whole has gone
    // from the bag, and one that arrived since is not one of these.
    if (_boxStacks.empty()) return BoxesPending();
    const auto& held = AccountManager::Instance()->UseItemList;
    // Stacks are matched by pointer, not by key, so a new stack of the same item does not count as
    // left over. A stack still in the bag must also pass OpensUnattended, which refuses a count of
    // zero.
    return std::ranges::any_of(_boxStacks, [&](const std::shared_ptr<InvenUseItem>& stack) {
        return OpensUnattended(*stack) && std::ranges::find(held, stack) != held.end();
    });
}

bool AiDailyMode::MarketPending() {
    // From the account: the market makes its games' widgets only when it is first opened.
    if (!UIShop::Instance) return false;
    // Only tabs 0, 1 and 3 are asked, and a tab that is switched off is skipped before its reward
    // is looked up.
    return std::ranges::any_of(std::array{0, 1, 3},
                               [](int tab) { return !UIShop::IsTabOff(tab) && UIShop::RewardWaiting(tab); });
}

}  // namespace vorlane
