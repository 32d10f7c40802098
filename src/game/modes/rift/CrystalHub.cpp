// The rift's two entries on the main screen, the hub's opening and the return to it after a battle, and the texts of
// the hub's headline and of the help.

#include <algorithm>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "game/battle/session/GameManager.h"
#include "game/content/missions/ContentUnlocks.h"
#include "game/content/missions/LockBtn.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/rift/CrystalBossRotation.h"
#include "game/modes/rift/CrystalCycle.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/rift/CrystalRemoteConfig.h"
#include "game/modes/rift/UICrystal.h"
#include "game/social/guild/UIGuild.h"
#include "game/ui/UiManager.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/UiElement.h"

namespace vorlane {
namespace {

constexpr float kDefaultButtonHeight = 80;
constexpr int kSecondsPerDay = 86'400;

// Gives the help's schedule a two-digit hour: 9 becomes "09:00" and 18 becomes "18:00".
std::string Hours(int hour) {
    return Format("{0:00}:00", hour);
}

}  // namespace

// Can be called repeatedly: an entry whose made flag is set is skipped, and one that isn't found
// yet is looked for again on the next call. The two entries are handled apart, so a missing one
// doesn't hold up the other.
void CrystalManager::EnsureEntryButtons() {
    if (!UiManager::Instance) return;
    if (!_menuBtnMade) {
        Ref<Node> grid = FindUiNode(MENU_GRID_PATH);
        // If the path leads nowhere, the coupon button's parent serves as the grid to search.
        if (!grid && UiManager::Instance->CouponButtonObj) grid = UiManager::Instance->CouponButtonObj->Parent();
        if (const Ref<Node> button = FindChildByName(grid, MENU_BTN_NAME)) {
            // WireEntry sets the made flag itself and leaves it unset when the node holds no
            // Button, so the same node is tried again on the next call.
            WireEntry(button, true);
        } else {
            _menuWarned = true;
        }
    }
    if (!_bossBtnMade) {
        Ref<Node> corner = FindUiNode(RIGHTDOWN_PATH);
        if (!corner) corner = UiManager::Instance->RightDownObj;
        if (const Ref<Node> button = FindChildByName(corner, BOSS_BTN_NAME)) {
            WireEntry(button, false);
        } else {
            _bossWarned = true;
        }
    }
}

Ref<Node> CrystalManager::FindUiNode(std::string_view path) {
    if (!UiManager::Instance) return nullptr;
    return UiManager::Instance->node->Find(path);
}

// Searches direct children, not deeper ones, and returns the first match when names repeat. A null
// parent gives null, so callers can pass on a failed lookup without checking it.
Ref<Node> CrystalManager::FindChildByName(Ref<Node> parent, std::string_view name) {
    if (!parent) return nullptr;
    for (const Ref<Node>& child : parent->Children()) {
        // The child's name is trimmed before the comparison, so stray spaces around it don't hide
        // the button.
        if (TrimView(child->Name()) == name) return child;
    }
    return nullptr;
}

Ref<UIPopup> CrystalManager::EntryWindow() const {
    return UICrystal::Instance;
}

// Turns a node that already exists into an entry to the rift: click action, lock, caption, then
// the stored reference. Without a Button it returns before changing anything.
void CrystalManager::WireEntry(Ref<Node> btn, bool isMenu) {
    const Ref<Button> button = btn->Get<Button>() ? btn->Get<Button>() : btn->GetInChildren<Button>();
    if (!button) return;
    // The button's old action no longer runs: it opens the rift.
    button->onClick.Clear();
    button->onClick.Set(CLICK_ON(this, OpenHub));

    Ref<LockBtn> lock = btn->GetInChildren<LockBtn>();
    if (!lock) lock = LockBtn::Make(btn, std::string(ContentUnlocks::CRYSTAL));
    if (lock) {
        // A lock found on the node may carry another content's key, so the key is set here whether
        // the lock was found or just made.
        lock->key = std::string(ContentUnlocks::CRYSTAL);
        lock->isOpen = false;
        lock->node->SetActive(false);
        (isMenu ? _menuLock : _bossLock) = lock->node;
    }
    if (const Ref<Label> caption = btn->GetInChildren<Label>()) {
        caption->SetText(UiText::Get("UiMsg_Crystal_040", "균열", "Rift"));
    }
    if (isMenu) {
        _menuBtn = btn;
        _menuBtnMade = true;
    } else {
        // The HUD's button is moved into place, while the menu's button keeps the position it has
        // in its grid.
        AnchorHudButton(btn);
        _bossBtn = btn;
        _bossBtnMade = true;
    }
}

/// Above the sleep button, one button higher; where there is none, at its own fixed place.
void CrystalManager::AnchorHudButton(Ref<Node> btn) {
    // The sleep button is looked for among the siblings, so both local positions share one parent
    // and can be added up directly.
    if (!btn || !btn->Parent()) return;
    const Ref<Node> sleep = FindChildByName(btn->Parent(), SLEEP_BTN_NAME);
    const Vec3 at = btn->LocalPosition();
    if (!sleep || !UiElement::Of(sleep)) {
        btn->SetLocalPosition({HUD_BTN_X, HUD_BTN_Y, at.z});
        return;
    }
    // The sleep button's caption hangs below its round face, so a step of the face's height alone puts this button's
    // caption on the sleep button's face: the step is never less than a whole button of the HUD's rows.
    const float height = UiElement::Of(sleep)->Height();
    // A face 60 high still gives a step of 80, and one 100 high gives 100. With the sleep button
    // at y 200, this button lands at 280 or 300.
    const float dy = std::max(height, kDefaultButtonHeight);
    const Vec3 sleepAt = sleep->LocalPosition();
    btn->SetLocalPosition({sleepAt.x, sleepAt.y + dy, at.z});
}

void CrystalManager::OpenHub() {
    // The order matters: with the rift switched off, the unlock check isn't reached, so the player
    // gets no toast from it.
    if (!CrystalEnabled || !ContentUnlocks::CheckOrToast(ContentUnlocks::CRYSTAL) || !DevOpen()) return;
    // The hub opens from the normal game mode. When there is no GameManager yet, this test doesn't
    // block it.
    if (GameManager::Instance && GameManager::Instance->CurrentGameMode != GAME_MODE::NORMAL) return;
    RefreshPhase();
    // A raid's hit that waits for an answer goes first.
    ResubmitUnsentHit(nullptr, true);
    if (!UICrystal::Instance || !UiManager::Instance) return;
    // The window isn't open yet, so NeedsRealtime may still be false. Subscribing here starts the
    // data early, and the grace period in ReconcileSubscription covers the gap. A second call does
    // nothing while a handler is live.
    if (CrystalEnabled) SubscribeRealtime();
    // A window that is already open is refreshed in place and isn't put through OpenEntry a second
    // time.
    if (UICrystal::Instance->IsOpen()) {
        UICrystal::Instance->Refresh();
    } else {
        UiManager::Instance->OpenEntry(UICrystal::Instance);
    }
}

// Returns true when a pending return was taken up, even if OpenHub then declines to open. Reading
// a flag clears it, so one battle leads to one return. If both flags are set, the guild goes first
// and the hub's flag waits for the next call.
bool CrystalManager::ConsumeReturnToHub() {
    if (std::exchange(_returnToGuildPending, false)) {
        UIGuild::OpenGuild(true);
        return true;
    }
    if (std::exchange(_returnToHubPending, false)) {
        if (const Ref<CrystalManager> self = Existing(); self && CrystalEnabled) self->OpenHub();
        return true;
    }
    return false;
}

std::string CrystalManager::StatusHeadline() const {
    const int s = SecondsToNextPhase();
    std::string time = Format("{0:00}:{1:00}:{2:00}", s / 3600, s % 3600 / 60, s % 60);
    // From 86,400 seconds on, the days are split off. 93,784 seconds become 1 day and 02:03:04: 26
    // hours in total leave 2 after the modulo by 24.
    if (s > kSecondsPerDay - 1) {
        time = Utility::FmtSafe(
            UiText::Get("UiMsg_Crystal_W04", "{0}일 {1:00}:{2:00}:{3:00}", "{0}d {1:00}:{2:00}:{3:00}"),
            s / kSecondsPerDay, s / 3600 % 24, s % 3600 / 60, s % 60);
    }
    switch (CurrentPhase) {
        case Phase::Grow:
            return Utility::FmtSafe(
                UiText::Get("UiMsg_Crystal_122", "조각 주입 중 · 레이드까지 {0}", "Inject · raid in {0}"), time);
        case Phase::Settle:
            return Utility::FmtSafe(
                UiText::Get("UiMsg_Crystal_123", "정산 중 · 주입까지 {0}", "Settling · inject in {0}"), time);
        // The raid's headline has more parts, so it is put together below the switch.
        case Phase::Boss: break;
    }
    std::string prefix;
    if (FeverActive()) {
        // The time left is split into minutes and seconds: 125 seconds show as 02:05.
        const int left = FeverRemainSec();
        prefix = Utility::FmtSafe(UiText::Get("UiMsg_Crystal_037", "[FFD27A]피버 ×2 {0:00}:{1:00}[-] · ",
                                              "[FFD27A]FEVER x2 {0:00}:{1:00}[-] · "),
                                  left / 60, left % 60);
    }
    const std::string text =
        IsFinalPhase() ? UiText::Get("UiMsg_Crystal_038", "레이드 중 · 종료까지 {0} · [9FE870]입장권 없이 도전[-]",
                                     "Raid · ends in {0} · [9FE870]No ticket needed[-]")
                       : UiText::Get("UiMsg_Crystal_039", "레이드 중 · 종료까지 {0}", "Raid · ends in {0}");
    return prefix + Utility::FmtSafe(text, time);
}

std::string CrystalManager::HelpText() {
    if (!UiManager::Instance) return {};
    const std::string a = Hours(HOUR_GROW), b = Hours(HOUR_RAID), c = Hours(HOUR_SETTLE);
    // The weekly text uses its three hours several times, so their order (grow, raid, settle) must
    // match the placeholders {0}, {1} and {2} in both languages and in the daily text.
    const std::string first =
        CrystalCycle::Weekly
            ? Utility::FmtSafe(
                  UiText::Get(
                      "Help_Description_CrystalW1",
                      "[ 균열 ]\n한 주는 다음 시간으로 진행됩니다. (한국 시간, UTC+9)\n- 균열의 조각 주입 : 월요일 {0} "
                      "~ "
                      "금요일 {1}\n- 레이드 : 금요일 {1} ~ 월요일 {2}\n- 정산 : 월요일 {2} ~ {0}\n보상은 월요일 "
                      "{2}에 우편으로 한 번에 지급됩니다. 균열의 조각은 전투 중에 자동으로 획득됩니다.",
                      "[ Rift ]\nThe Rift runs on a weekly schedule. (KST, UTC+9)\n- Shard injection : Mon {0} "
                      "~ Fri {1}\n- Raid : Fri {1} ~ Mon {2}\n- Settlement : Mon {2} ~ {0}\nRewards are mailed "
                      "once on Monday at {2}. Rift Shards are earned automatically in battle."),
                  a, b, c)
            : Utility::FmtSafe(UiManager::GetText("Help_Description_Crystal1"), a, b, c);
    // The share is stored as a fraction and shown as a whole percentage: 0.1 becomes 10.
    const int pct = RoundToInt(CrystalRemoteConfig::FinalPhasePct * 100);
    return first + Utility::FmtSafe(UiManager::GetText("Help_Description_Crystal2"), FreeRaidPerDay(), pct) +
           Utility::FmtSafe(UiManager::GetText("Help_Description_Crystal3"), FreeRaidPerDay(), pct) +
           UiManager::GetText("Help_Description_Crystal4");
}

std::string CrystalManager::Msg(std::string_view ko, std::string_view en) {
    return CrystalBossRotation::Msg(ko, en);
}

void CrystalManager::Notice(std::string_view ko, std::string_view en) {
    Toast(Msg(ko, en));
}

}  // namespace vorlane
