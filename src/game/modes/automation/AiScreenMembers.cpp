/*
 * Gives the automation's lookup of members by name its entries for the game's screens: flags, one
 * count, list lengths and a few calls. RegisterScreens hands AiMembers a string and a small
 * function for each entry, and Flag covers the plain yes-or-no members. No value is stored here: a
 * function reads or calls its target when it is run. The compiler checks the member pointers but
 * not the strings, so a mistyped string still builds.
 */
#include "game/battle/session/GameManager.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/events/UIAccessTimeEvent.h"
#include "game/content/events/UIAttendance.h"
#include "game/content/events/UISpecialAttendance.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/UIMail.h"
#include "game/content/missions/UIMission.h"
#include "game/content/shop/UIPassTickey.h"
#include "game/content/shop/UIPayShop.h"
#include "game/content/stages/DungeonSweepAll.h"
#include "game/content/stages/UIBoss.h"
#include "game/content/stages/UIDungeon.h"
#include "game/content/stages/UIQuicklyBattleReward.h"
#include "game/content/stages/dispatch/DispatchBulk.h"
#include "game/modes/automation/AiMembers.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/social/arena/UIArena.h"
#include "game/social/arena/UIArenaResult.h"
#include "game/social/arena/UIRanking.h"
#include "game/social/guild/UIGuild.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

/// A bool member read under its own name.
template <class T, class Member>
void Flag(std::string name, Member member) {
    // std::invoke takes a data member pointer and a const getter alike, so one template serves
    // both kinds. The member pointer is captured by value because the function is kept after this
    // call has returned.
    AiMembers::AddField<T>(std::move(name), [member](const T& target) -> bool { return std::invoke(member, target); });
}

}  // namespace

void AiMembers::RegisterScreens() {
    // Busy flags of the screens whose buttons the tasks press: a request is in flight while one is up.
    Flag<UIMail>("isNetworking", &UIMail::isNetworking);
    Flag<UIMission>("isNetworking", &UIMission::isNetworking);
    Flag<UIPassTickey>("isNetworking", &UIPassTickey::isNetworking);
    Flag<AttendanceSlot>("isNetworking", &AttendanceSlot::isNetworking);
    Flag<SpecialAttendanceSlot>("isNetworking", &SpecialAttendanceSlot::isNetworking);
    Flag<AccessTimeEventSlot>("isNetworking", &AccessTimeEventSlot::isNetworking);
    // The string is the key, not the C++ spelling: this member is IsNetworking, yet it answers to
    // the same "isNetworking" as the flags above.
    Flag<UIQuicklyBattleReward>("isNetworking", &UIQuicklyBattleReward::IsNetworking);
    Flag<UISummonRenewal>("isNetworking", &UISummonRenewal::IsNetworking);
    Flag<UICollection_Knewledge>("isNetworking", &UICollection_Knewledge::isNetworking);
    Flag<UICollectionStatus>("isNetworking", &UICollectionStatus::isNetworking);
    Flag<UIRanking>("isNetworking", &UIRanking::isNetworking);
    Flag<UIInventory>("isNetworking", &UIInventory::isNetworking);
    Flag<UIInventory>("_openAllRunning", &UIInventory::_openAllRunning);
    Flag<UIDungeon>("isNetworking", &UIDungeon::isNetworking);
    Flag<UIArena>("isNetworking", &UIArena::isNetworking);
    Flag<UIArena>("isRequestingMatch", &UIArena::isRequestingMatch);
    Flag<UIArena>("isMatching", &UIArena::isMatching);
    Flag<UIArena>("isSeasonOpen", &UIArena::isSeasonOpen);
    // AiDailyMode::CloseResults asks PrivateBool for "isPending" on this class, so the two
    // spellings belong together.
    Flag<UIArenaResult>("isPending", &UIArenaResult::isPending);
    Flag<DispatchBulk>("_busy", &DispatchBulk::_busy);
    Flag<UIBoss>("_sweeping", &UIBoss::Sweeping);
    Flag<UIGuild>("_busy", &UIGuild::Busy);
    Flag<CrystalManager>("_donateInFlight", &CrystalManager::DonateInFlight);
    Flag<CrystalManager>("_enterInFlight", &CrystalManager::EnterInFlight);
    Flag<GameManager>("isSettingGameMode", &GameManager::isSettingGameMode);

    // Registered without Flag, whose bool return would turn a count of 3 into true.
    AiMembers::AddField<UIQuicklyBattleReward>("maxCount",
                                               [](const UIQuicklyBattleReward& popup) { return popup.maxCount; });

    // Lists answered as their length: what the tests need to know is whether they hold anything.
    AiMembers::AddMethod<DispatchBulk>("FinishedInfos", [](DispatchBulk& bulk, const std::vector<std::any>&) {
        // The std::any holds exactly the type that size() returns, and std::any_cast converts
        // nothing, so a reader has to ask for that type. Three finished entries answer 3, an empty
        // list 0.
        return std::any(bulk.FinishedInfos().size());
    });
    AiMembers::AddMethod<DispatchBulk>("BuildPlans", [](DispatchBulk& bulk, const std::vector<std::any>&) {
        return std::any(bulk.BuildPlans().size());
    });
    // The function behind this name is static, so the UiManager passed in serves only to find the
    // entry and is not used.
    AiMembers::AddMethod<UiManager>("IsAnyAccessTimeEventClaimable", [](UiManager&, const std::vector<std::any>&) {
        return std::any(UiManager::IsAnyAccessTimeEventClaimable());
    });

    // The shop's numbered package pages, pressed by the number of a product's place.
    const std::pair<const char*, void (UIPayShop::*)()> packagePages[] = {
        {"OnClickPackageGoodsTab1", &UIPayShop::OnClickPackageGoodsTab1},
        {"OnClickPackageGoodsTab2", &UIPayShop::OnClickPackageGoodsTab2},
        {"OnClickPackageGoodsTab3", &UIPayShop::OnClickPackageGoodsTab3},
        {"OnClickPackageGoodsTab4", &UIPayShop::OnClickPackageGoodsTab4},
        {"OnClickPackageGoodsTab5", &UIPayShop::OnClickPackageGoodsTab5},
        {"OnClickPackageGoodsTab6", &UIPayShop::OnClickPackageGoodsTab6},
        {"OnClickPackageGoodsTab7", &UIPayShop::OnClickPackageGoodsTab7}};
    // The array is local to this function, so the lambda copies `page` out of it; a reference
    // would dangle once registration returns.
    for (const auto& [name, page] : packagePages) {
        AiMembers::AddMethod<UIPayShop>(name, [page](UIPayShop& shop, const std::vector<std::any>&) {
            (shop.*page)();
            // The pages return nothing, which a caller sees as an empty std::any.
            return std::any();
        });
    }

    // There is no object to look up here, so the class is given as a string and the lambda reads
    // the static afresh on every call.
    AiMembers::AddStatic("DungeonSweepAll", "_running", [] { return std::any(DungeonSweepAll::_running); });
}

}  // namespace vorlane
