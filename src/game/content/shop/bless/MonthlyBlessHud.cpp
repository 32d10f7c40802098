/*
 * Adds blessing icons to the HUD's row of ad buffs, with the days left of two monthly passes, and
 * keeps some of the HUD's other time labels current. Ensure attaches the component to the UI
 * manager's node, OnStart clones the icons from an ad buff's icon, and OnFrame calls Step at
 * intervals of UPDATE_SEC. Step touches the blessing icons only when a day count has changed, but
 * the ad timers and the hot-time countdown on each run. An exception while building or stepping
 * switches the component off.
 */
#include "game/content/shop/MonthlyBlessHud.h"

#include <exception>

#include "base/Format.h"
#include "engine/Time.h"
#include "game/battle/hud/BuffSlot.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/HotTimeExtra.h"
#include "game/content/shop/MonthlyBlessUi.h"
#include "game/content/shop/MonthlyPassManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/AdBuffEntry.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kGoblinPass = 800203;
constexpr Color kTag{1, 0.9f, 0.3f, 1};
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;

}  // namespace

// May be called repeatedly: it does nothing while the manager or the effect node that OnStart
// clones from is absent, or once the component is attached.
void MonthlyBlessHud::Ensure() {
    const Ref<UiManager> ui = UiManager::Instance;
    if (!ui || !ui->AdBuff3Effect || ui->node->Get<MonthlyBlessHud>()) return;
    ui->node->Add<MonthlyBlessHud>();
}

void MonthlyBlessHud::OnStart() {
    try {
        const Ref<UiManager> ui = UiManager::Instance;
        // The effect node sits inside the ad buff's icon, and the icon inside the row: one parent
        // up is the node to clone, two up the place for the clones.
        const Ref<Node> source = ui && ui->AdBuff3Effect ? ui->AdBuff3Effect->Parent() : nullptr;
        const Ref<Node> row = source ? source->Parent() : nullptr;
        if (!row) return SetEnabled(false);
        // The ad buffs' row has no room under it on this HUD, so the blessings follow it on its right.
        float right = source->LocalPosition().x;
        // Finds the rightmost ad icon, whatever their order in the row. If it stands at x = 90,
        // the clones go to 90 + SPACING, 90 + 2 * SPACING and so on, at the height of the source
        // icon.
        for (const Ref<Node>& effect : {ui->AdBuff1Effect, ui->AdBuff2Effect, ui->AdBuff4Effect}) {
            if (effect && effect->Parent()) right = std::max(right, effect->Parent()->LocalPosition().x);
        }
        const Vec3 at = source->LocalPosition();
        for (int i = 0; i < COUNT; ++i) {
            const Ref<Node> icon = source->Clone(row);
            icon->SetName(Format("MonthlyBless_{0}", i));
            icon->SetLocalPosition({right + SPACING * static_cast<float>(i + 1), at.y, at.z});
            if (const Ref<Sprite> sprite = icon->Get<Sprite>()) {
                sprite->SetSprite(ICONS[i]);
                sprite->SetColor(Color::White);
            }
            if (const Ref<Node> mark = icon->Find("AdMark")) mark->Destroy();
            // A blessing's icon leads to no window of the ad buffs.
            if (const Ref<AdBuffEntry> entry = icon->Get<AdBuffEntry>()) entry->RemoveFromNode();
            if (const Ref<Button> button = icon->Get<Button>()) {
                // The handlers that came with the clone are dropped, so a tap does nothing except
                // on the goblin icon, which explains its pass.
                button->onClick.Clear();
                if (i == GOBLIN_INDEX) button->onClick.Set(CLICK(ShowGoblinDesc));
            }
            _fx[i] = icon->Find("Effect");
            if (_fx[i]) {
                if (const Ref<Sprite> fx = _fx[i]->Get<Sprite>()) fx->SetSprite(ICONS[i]);
            }
            _days[i] = icon->Find<Label>("Time");
            if (_days[i]) {
                // The clone takes over the label's state and text as they happen to be at this
                // moment, so both are reset; Step writes the days.
                _days[i]->node->SetActive(true);
                _days[i]->SetText("");
            }
            Theme::Caption(icon, "Plus", i == GOBLIN_INDEX ? "-50%" : "+", {15, 14, 24, 20}).Font(16).Tint(kTag);
            // Hidden until Step finds at least one day left.
            icon->SetActive(false);
            _icons[i] = icon;
        }
        FindHotTimeIcon();
        // Set last, because Step goes through the icon arrays and must not meet them half filled.
        _built = true;
    } catch (const std::exception&) {
        SetEnabled(false);
    }
}

void MonthlyBlessHud::FindHotTimeIcon() {
    // The HUD's own hot-time buff icon shows while a hot time runs; the countdown goes under it.
    const Ref<UiManager> ui = UiManager::Instance;
    if (!ui || ui->HotTimeBuffIcons.empty() || !ui->HotTimeBuffIcons.front()) return;
    _hotIcon = ui->HotTimeBuffIcons.front();
    if (const Ref<BuffSlot> slot = _hotIcon->Get<BuffSlot>()) _hotTimeTxt = slot->txt;
}

// Hours appear from 3600 seconds on: 3599 gives "59:59", 3600 gives "1:00:00" and 3725 gives
// "1:02:05". Negative input counts as 0 and gives "00:00".
std::string MonthlyBlessHud::HotTimeCountdown(int seconds) {
    seconds = std::max(seconds, 0);
    const int hours = seconds / kSecondsPerHour;
    const int minutes = seconds % kSecondsPerHour / kSecondsPerMinute;
    const int rest = seconds % kSecondsPerMinute;
    if (seconds < kSecondsPerHour) return Format("{0:D2}:{1:D2}", minutes, rest);
    return Format("{0}:{1:D2}:{2:D2}", hours, minutes, rest);
}

void MonthlyBlessHud::UpdateHotTimeIcon() {
    if (!_hotTimeTxt) return;
    const int seconds = HotTimeExtra::RemainSecNow();
    // The label is hidden as well as emptied when no time is left.
    SetShown(_hotTimeTxt->node, seconds > 0);
    _hotTimeTxt->SetText(seconds > 0 ? HotTimeCountdown(seconds) : std::string());
}

// For accounts with IsBuyDeleteAdv, replaces the time of each running ad buff with the word for a
// permanent one; labels of buffs that are not running are left alone. It runs on each Step, before
// the comparison of day counts, so a buff that starts later gets its text at the next step.
void MonthlyBlessHud::ShowPermanentAdTimers() {
    const Ref<UiManager> ui = UiManager::Instance;
    const Ref<GameManager> session = GameManager::Instance;
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!ui || !session || !account || !account->IsBuyDeleteAdv) return;
    const std::array<std::pair<bool, Ref<Label>>, 4> timers = {{{session->isActiveAdvBuff_1, ui->atkTime},
                                                                {session->isActiveAdvBuff_2, ui->moveTime},
                                                                {session->isActiveAdvBuff_3, ui->moneyTime},
                                                                {session->isActiveAdvBuff_All, ui->puristoneTime}}};
    for (const auto& [running, timer] : timers) {
        if (!running || !timer) continue;
        timer->node->SetActive(true);
        timer->SetText(AdBlessTimeUi::Remain(0, true));
    }
}

void MonthlyBlessHud::ShowGoblinDesc() {
    const std::string pass = Utility::GetText("BM_800203_n");
    const std::string desc =
        Utility::FmtSafe(UiText::Get("UI_MPass_Goblin_Desc", "보물 고블린 등장 대기시간 -50% (남은 기간 {0}일)",
                                     "Treasure goblin wait -50% ({0} days left)"),
                         MonthlyPassManager::RemainingDays(kGoblinPass));
    // The days are read at the tap, not taken from the last step. Without a pass name the
    // description stands alone, with no " : " before it.
    if (UISystem::Instance) UISystem::Instance->SetMsg(pass.empty() ? desc : pass + " : " + desc, DESC_SEC);
}

void MonthlyBlessHud::OnFrame() {
    if (Time::Unscaled() < _next) return RestFramesUntil(_next);
    // The next run is counted from now and not from the missed due time, so a long pause is
    // followed by one step and not by a burst of them.
    _next = Time::Unscaled() + UPDATE_SEC;
    RestFramesUntil(_next);
    Step();
}

void MonthlyBlessHud::Step() {
    if (!_built) return;
    try {
        ShowPermanentAdTimers();
        const int days = MonthlyPassManager::RemainingDays(MonthlyPassManager::BUFF_BM);
        const int goblinDays = MonthlyPassManager::RemainingDays(kGoblinPass);
        // Day counts seldom change, so the icons are left as they are, but the countdown still has
        // to move on.
        if (days == _lastDays && goblinDays == _lastGoblinDays) return UpdateHotTimeIcon();
        _lastDays = days;
        _lastGoblinDays = goblinDays;
        for (int i = 0; i < COUNT; ++i) {
            // The goblin icon follows its own pass; the other icons share the days of BUFF_BM.
            const int count = i == GOBLIN_INDEX ? goblinDays : days;
            SetShown(_icons[i], count > 0);
            SetShown(_fx[i], count > 0);
            if (!_days[i]) continue;
            const std::string text = UiText::Get("UI_Bless_MPass_Days", "{0}일", "{0}d");
            // With the English fallback, 12 days read "12d"; below one day the text is emptied
            // along with the hidden icon.
            _days[i]->SetText(count < 1 ? "" : Format(text, count));
        }
        UpdateHotTimeIcon();
    } catch (const std::exception&) {
        SetEnabled(false);
    }
}

}  // namespace vorlane
