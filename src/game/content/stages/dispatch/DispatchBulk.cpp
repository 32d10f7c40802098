// The account's dispatch actions answer before they return, so a run is a plain loop. An entry that fails is skipped.

#include "game/content/stages/dispatch/DispatchBulk.h"

#include <algorithm>

#include "base/Format.h"
#include "engine/Errors.h"
#include "game/actions/NetworkManager.h"
#include "game/content/shop/UIExchangeShop.h"
#include "game/content/stages/UIDispatch.h"
#include "game/foundation/records/CompanionRecords.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/popups/UISystem.h"

namespace vorlane {

using namespace DispatchRules;

namespace {

// Counts the rewards that get a name in the line, not the entries looked at.
constexpr int kMostRewardsNamed = 6;
/// The list of rewards takes longer to read than other toasts.
constexpr float kReportSeconds = 3;

void Msg(std::string_view text) {
    UISystem::Instance->SetMsg(text);
}

}  // namespace

Records DispatchBulk::FinishedInfos() const {
    // Filters a copy, so the popup's own list keeps its running and free areas.
    Records finished = ui->DispatchInfos;
    std::erase_if(finished, [](const Record& record) { return !IsFinished(*record); });
    return finished;
}

void DispatchBulk::OnClickCollectAll() {
    if (_busy) return;
    UIDispatch::PlayTapSound();
    // The loop walks this separate list because each answer replaces `ui->DispatchInfos`, which
    // would pull the records out from under it.
    const Records done = FinishedInfos();
    if (done.empty()) {
        Msg(UiText::Get("UiMsg_Dispatch_Bulk_NoDone", "완료된 탐색이 없습니다", "No finished expeditions"));
        return;
    }

    // Set only after the early returns, which would otherwise leave both bulk buttons dead. The
    // loop guards each entry, so a failing one still lets the run reach the reset.
    _busy = true;
    int collected = 0;
    RewardSum sum;
    for (const Record& record : done) {
        // Worked out before the claim, which frees the party; counted only once the claim has answered, so that one
        // which fails on the way is not reported as paid.
        RewardSum expected;
        AddExpectedReward(record, expected);
        // The callback holds references to locals, `expected` among them, which lasts for one turn
        // of the loop. That works because the claim answers before it returns; an answer that came
        // later would find them gone.
        Errors::Guard("collecting an expedition", [&] {
            NetworkManager::Instance()->ClearDispatch(record->dungeonType, record->dispatchType,
                                                      [&](const Records& areas) {
                                                          ui->DispatchInfos = areas;
                                                          for (const auto& [key, amount] : expected) {
                                                              // Rewards of the same key add up across areas: 100
                                                              // from one and 50 from another are reported once, as
                                                              // 150. A claim that never answers adds neither an
                                                              // amount nor a count.
                                                              sum[key] += amount;
                                                          }
                                                          ++collected;
                                                      });
        });
    }
    _busy = false;

    // Runs once after the whole loop rather than for each entry, and before the report is shown.
    Repaint();
    const std::string report = UiText::Get("UiMsg_Dispatch_Bulk_Collected", "탐색 {0}건의 보상을 받았습니다\n{1}",
                                           "Collected rewards from {0} expeditions\n{1}");
    UISystem::Instance->SetMsg(Utility::FmtSafe(report, collected, RewardLine(sum)), kReportSeconds);
}

// Adds to `sum` without clearing it. A record without a table row adds nothing, and amounts of
// zero or less make no entry, so the report does not name them.
void DispatchBulk::AddExpectedReward(const Record& record, RewardSum& sum) {
    const Row* row = RowOf(record);
    if (!row) return;
    for (const auto& [key, amount] : RewardsOf(*row, MembersOf(*record))) {
        if (amount > 0) sum[key] += amount;
    }
}

std::string DispatchBulk::RewardLine(const RewardSum& sum) {
    std::string line;
    int named = 0;
    for (const auto& [key, amount] : sum) {
        // Rewards without a name are passed over and use up no place: of eight entries whose
        // second has no name, the first, the third to the seventh are listed and the eighth is
        // dropped.
        if (named == kMostRewardsNamed) break;
        const std::string name = UIExchangeShop::ItemName(key);
        if (name.empty()) continue;
        if (named++ > 0) line += ", ";
        line += Format("{0} x{1:N0}", name, amount);
    }
    return line;
}

void DispatchBulk::OnClickDispatchAll() {
    if (_busy) return;
    UIDispatch::PlayTapSound();
    // An area still waiting to be claimed stops the whole run, even if others are free.
    if (!FinishedInfos().empty()) {
        Msg(UiText::Get("UiMsg_Dispatch_Bulk_CollectFirst", "완료된 탐색의 보상을 먼저 받아 주세요",
                        "Collect finished expeditions first"));
        return;
    }
    const std::vector<Plan> plans = BuildPlans();
    if (plans.empty()) {
        Msg(UiText::Get("UiMsg_Dispatch_Bulk_NoOne", "보낼 수 있는 동료가 없습니다",
                        "No companions available to send"));
        return;
    }

    _busy = true;
    int sent = 0;
    // Called with the answer, so `sent` counts the parties that really left, and an entry that
    // fails is missing from the report.
    const auto onSent = [&](const Record& record) {
        ui->ReplaceRecord(record);
        ++sent;
    };
    for (const Plan& plan : plans) {
        Errors::Guard("sending an expedition", [&] {
            NetworkManager::Instance()->EnterDispatch(plan.dungeon, plan.type, plan.mers, plan.pets, onSent);
        });
    }
    _busy = false;

    Repaint();
    Msg(Utility::FmtSafe(
        UiText::Get("UiMsg_Dispatch_Bulk_Sent", "탐색 {0}건을 시작했습니다", "Started {0} expeditions"), sent));
}

std::vector<DispatchBulk::Plan> DispatchBulk::BuildPlans() const {
    Records areas = ui->DispatchInfos;
    // The highest grade comes first, and being stable, the sort keeps the popup's order among
    // areas of the same grade.
    std::ranges::stable_sort(areas, std::greater(), &DispatchInfo::dungeonType);

    // A companion fits one area only, so no two plans can ask for the same one.
    std::vector<Plan> plans;
    for (const Record& area : areas) {
        const Row* row = RowOf(area);
        if (!row || IsRunning(*area) || (area->dispatchType == kPets && !ui->IsUnlocked(kPets))) continue;

        std::vector<int> members = IdleCompanions(*row, areas);
        // Those below the area's level go before the sort and the cut, so they cannot take a place
        // from one who may be sent.
        std::erase_if(members, [row](int key) { return !MeetsLevel(*row, key); });
        std::ranges::stable_sort(members, std::greater(),
                                 [row](int key) { return CompanionOf(row->dispatchType, key)->Level; });
        // The smaller of the two sizes only ever shortens the list. Resizing straight to
        // `kPartySize` would pad a short party with keys of 0. Levels 10, 30 and 20 stand as 30,
        // 20, 10 by now, so the lowest are cut.
        members.resize(std::min<std::size_t>(members.size(), kPartySize));
        if (members.empty()) continue;

        Plan plan{.dungeon = area->dungeonType, .type = area->dispatchType};
        PartyRecords(plan.type, members, plan.mers, plan.pets);
        plans.push_back(std::move(plan));
    }
    return plans;
}

// Both runs clear `_busy` before calling this, so the popup is redrawn with its bulk buttons
// working again.
void DispatchBulk::Repaint() {
    ui->HideTabBadges();
    ui->ToggleChange(ui->CurrentTab);
    ui->Noti();
}

}  // namespace vorlane
