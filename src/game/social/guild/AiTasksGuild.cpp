// The guild's daily duties: the check-in, the gold donation and the boss's sweep.

#include <cstdint>
#include <exception>
#include <string_view>

#include "engine/Node.h"
#include "game/foundation/util/Debug.h"
#include "game/modes/automation/AiDailyMode.h"
#include "game/modes/automation/AiTapper.h"
#include "game/social/guild/GuildDailyNoti.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/UIGuild.h"
#include "widgets/Button.h"

namespace vorlane {
namespace {

constexpr int kCheckIn = GuildDailyNoti::CHECK_IN;
constexpr int kGoldDonation = GuildDailyNoti::DONATE_GOLD;
constexpr int kBoss = GuildDailyNoti::BOSS;

/// Runs what a click of `button` would run, through the binding of that handler: the fallback of a button that cannot
/// be pressed now calls the very handler that its press would.
void RunBinding(Ref<Node> button, std::string_view handler) {
    if (!button) return;
    for (const auto& target : ClicksOf(button)) {
        if (target.click.handler == handler) {
            target.click.Invoke(button);
            return;
        }
    }
}

bool Shown(const Ref<Node>& node) {
    return node && node->ActiveInHierarchy();
}

/// What the guild's daily badge asks that the mode can do. The boss's sweep repeats the latest battle's damage, so
/// before a first battle of the boss, which is the player's, it has nothing to repeat and is left out.
int Duties() {
    int duties = 0;
    try {
        duties = GuildDailyNoti::Detail();
    } catch (const std::exception& error) {
        Debug::LogWarning("[AiMode] the guild's duties could not be read: {0}", error.what());
        return 0;
    }
    const Ref<GuildManager> guild = GuildManager::Existing();
    if (!guild || guild->BossLastDmg <= 0) duties &= ~kBoss;
    return duties;
}

}  // namespace

bool AiDailyMode::GuildPending() {
    return GuildManager::Existing() && GuildManager::InGuild() && (Duties() & (kCheckIn | kGoldDonation | kBoss)) != 0;
}

Routine AiDailyMode::GuildConfirm(Ref<UIGuild> ui) {
    if (!ui || !Shown(ui->confirmObj)) co_return;
    const Ref<Node> ok = AiTapper::Find(ui, "OnClickConfirmOk");
    co_await _tapper->Tap(
        ok, "UIGuild.confirmOkBtn", [ok] { RunBinding(ok, "OnClickConfirmOk"); },
        [this, ui] { return StillMine() && ui && AiTapper::IsOpen(ui) && Shown(ui->confirmObj); });
}

Routine AiDailyMode::Guild() {
    const Ref<GuildManager> guild = GuildManager::Existing();
    if (!guild || !GuildManager::InGuild()) co_return;
    const int pending = Duties();
    if (pending == 0) co_return;

    const Ref<UIGuild> ui = UIGuild::Instance;
    co_await OpenScreen(ui, AiTapper::Named("sub_menu(Guild)"), [] { UIGuild::OpenGuild(); });
    if (Shown(ui->textPanelObj)) {
        co_await TapOn(ui, "textPanelCloseBtn", AiTapper::Find(ui, "OnClickTextClose"), [ui] {
            if (ui && ui->textPanelObj) ui->textPanelObj->SetActive(false);
        });
    }

    if (pending & kCheckIn) {
        co_await TapOn(ui, "DoCheckIn", ui->checkInBtn, [ui] { RunBinding(ui->checkInBtn, "DoCheckIn"); });
        co_await GuildConfirm(ui);
        co_await WaitUntil([ui] { return !ui || !ui->Busy(); }, WAIT_MAX);
        if (guild && guild->CheckedInToday) LogLine("길드 출석");
        co_await CloseWindows(true);
    }
    if (!_cancel && (pending & kGoldDonation) && guild && guild->CanAfford("gold")) {
        co_await TapOn(ui, "DoDonate(gold)", ui->donateGoldBtn, [ui] { RunBinding(ui->donateGoldBtn, "DoDonate"); });
        co_await GuildConfirm(ui);
        co_await WaitUntil([ui] { return !ui || !ui->Busy(); }, WAIT_MAX);
        if (guild && guild->DonatedGold) LogLine("길드 기부");
        co_await CloseWindows(true);
    }
    if (!_cancel && (pending & kBoss) && guild) {
        co_await TapOn(ui, "ShowTab(BOSS)", AiTapper::Find(ui, "OnClickTab", std::int64_t{UIGuild::TAB_BOSS}), [ui] {
            if (ui) ui->ShowTab(UIGuild::TAB_BOSS);
        });
        const int before = guild->BossLeft;
        co_await TapOn(ui, "DoBossSweep", ui->bossSweepBtn, [ui] {
            if (ui) ui->DoBossSweep();
        });
        co_await GuildConfirm(ui);
        co_await WaitUntil([ui] { return !ui || !ui->Busy(); }, WAIT_MAX);
        if (guild && guild->BossLeft < before) LogLine("길드 보스");
    }
}

}  // namespace vorlane
