// The rift's hub: its opening and closing, the tabs, the boss cards, the gauge, the status and the two actions, and
// the update of its clocks every second.

#include "game/modes/rift/UICrystal.h"

#include <algorithm>

#include "base/DateTime.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "engine/Time.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/rift/CrystalBossRotation.h"
#include "game/modes/rift/CrystalCycle.h"
#include "game/modes/rift/CrystalPopupCells.h"
#include "game/modes/rift/CrystalRankBoards.h"
#include "game/ui/UiManager.h"
#include "game/ui/controls/PanesScroll.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/Preferences.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/Slider.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

using Phase = CrystalManager::Phase;

constexpr Color kGaugeGrow{0.45f, 0.75f, 1.0f, 1.0f};
constexpr int kFeedLines = 5;
// A daily cap from this amount up is treated as no cap, and the caption then leaves it out.
constexpr int kUnboundedCap = 1'000'000;
constexpr float kHelpWaitSec = 3;

std::string Txt(std::string_view key, std::string_view ko, std::string_view en) {
    return UiText::Get(key, ko, en);
}

}  // namespace

void UICrystal::Toast(const std::string& msg) {
    CrystalManager::Toast(msg);
}

std::string UICrystal::KillText(bool killed, std::int64_t atMs, bool today) {
    if (!killed) return "[B8AE9A]" + Txt("UiMsg_Crystal_NotKilled", "미격파", "Not defeated") + "[-]";
    // A time below 1 means that none is known and shows as a dash. Today's defeat needs only the
    // hour; another day's also gets its date.
    const std::string time =
        atMs < 1 ? std::string("-") : DateTime::FromUnixMs(atMs).ToLocalTime().ToString(today ? "HH:mm" : "M/d HH:mm");
    return "[9FE870]" + Utility::FmtSafe(Txt("UiMsg_Crystal_KilledAt", "격파 · {0}", "Defeated · {0}"), time) + "[-]";
}

std::string UICrystal::ActionAText(Phase phase, bool finalPhase, int tickets) {
    switch (phase) {
        // The line break splits the caption from the line under it, and SetInjectSub cuts the text
        // there.
        case Phase::Grow: return Txt("UiMsg_Crystal_060", "조각 주입\n ", "Inject\n ");
        case Phase::Boss:
            if (finalPhase) {
                return Txt("UiMsg_Crystal_063", "세계의 균열\n[9FE870]입장권 없이 도전[-]",
                           "Raid\n[9FE870]No ticket needed[-]");
            }
            return Utility::FmtSafe(Txt("UiMsg_Crystal_064", "세계의 균열 ({0})", "Raid ({0})"), tickets);
        // Settle leaves the switch and takes the text below it, as would a phase that is not
        // listed.
        case Phase::Settle: break;
    }
    return Txt("UiMsg_Crystal_065", "정산 중", "Settling");
}

// Seconds left until the next full hour: at minute 34 and second 50 it is 3600 - 2040 - 50 = 1510.
// On the hour itself the result is 0 and not 3600.
int UICrystal::SecondsToApply(int minute, int second) {
    const int s = 3600 - 60 * minute - second;
    return s == 3600 ? 0 : s;
}

void UICrystal::SetBtnEnabled(Ref<Button> btn, bool on) {
    // A button that looks off still answers, and tells why.
    if (btn) btn->SetGreyed(!on);
}

// Shows a small line under the caption of the action button, or with empty text puts the button's
// layout back. It cuts the caption as it stands, so the caption must be set before this call, as
// Refresh does.
void UICrystal::SetInjectSub(const std::string& text) {
    constexpr float kCaptionRise = 12;
    constexpr float kCaptionHeight = 30;
    const bool shown = !text.empty();
    injectSubTxt->SetText(text);
    injectSubTxt->node->SetActive(shown);
    if (!shown) {
        // Size and place go back to the stored originals; the caption's text is left alone.
        actionATxt->SetSize(_actionALabelSize);
        actionATxt->node->SetLocalPosition(_actionALabelPos);
        return;
    }
    // The caption keeps its first line above the one under it.
    const std::string& caption = actionATxt->Text();
    // "Inject\n " becomes "Inject". A caption without a line break is kept whole.
    actionATxt->SetText(TrimView(caption.substr(0, caption.find('\n'))));
    actionATxt->SetSize({_actionALabelSize.x, kCaptionHeight});
    // Measured from the stored position and not from the present one, so repeated calls do not
    // push the caption higher.
    actionATxt->node->SetLocalPosition(_actionALabelPos + Vec3{0, kCaptionRise, 0});
}

void UICrystal::PopupOpen() {
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::CRYSTAL;
    SetActiveChildObj(true);
    _panesScroll->ScrollTo(0);
    // No stage or tab has these values, so the next Refresh is sure to scroll the boss list.
    _bossScrollStage = _bossScrollTab = -1;
    // An invalid tab makes Refresh choose today's.
    _tab = -1;
    _tick = 0;
    Refresh();
    CrystalObject::Show();
    // Started after the hub is filled and marked as the open popup, which HelpOnce checks before
    // it shows anything.
    if (Preferences::GetInt(PREF_HELP_SHOWN, 0) == 0) Start(HelpOnce());
}

void UICrystal::PopupClose() {
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::NONE;
    if (const Ref<SoundManager> sound = SoundManager::Existing()) {
        // Lifts the limits on effects and music, so that they do not outlast the hub.
        sound->SetRestrictionEffectMode(false);
        sound->SetBgmRestrictionMode(SoundManager::RESTRICTION_BGM::NONE);
    }
    CrystalObject::Hide();
    SetActiveChildObj(false);
}

// Opens the help by itself on the first visit. It waits two frames, then until the popup manager
// is ready, for at most about 3 seconds of unscaled time.
Routine UICrystal::HelpOnce() {
    co_await NextFrame();
    co_await NextFrame();
    // The popup manager takes no other popup while this one fades in.
    for (float waited = 0; UiManager::Instance && !UiManager::Instance->isReadyOpenPopup && waited < kHelpWaitSec;
         waited += Time::UnscaledDelta()) {
        co_await NextFrame();
    }
    // Looked at again after the wait, which may have run out or seen the hub closed. Leaving here
    // does not store the mark, so the next opening tries again.
    if (!UiManager::Instance || !UiManager::Instance->isReadyOpenPopup ||
        UiManager::Instance->PopupType != FULL_POPUP_TYPE::CRYSTAL || !UIFullPopup::Instance) {
        co_return;
    }
    UIFullPopup::Instance->OnClickHelp();
    // Stored only once the help has been asked for.
    Preferences::SetInt(PREF_HELP_SHOWN, 1);
}

void UICrystal::SelectTab(int idx) {
    // A press on the tab already chosen makes no sound and does no work.
    if (idx == _tab) return;
    if (const Ref<SoundManager> sound = SoundManager::Existing()) sound->PlayEffect(SOUND_EFFECT::NO_34);
    _tab = idx;
    Refresh();
}

// The frame's title bar is shared by every full-screen popup: a closed hub, whose node stays active, leaves it alone.
void UICrystal::ShowTitle() {
    if (!IsOpen() || !UIFullPopup::Instance || !UIFullPopup::Instance->TitleTxt) return;
    UIFullPopup::Instance->TitleTxt->SetText(Txt("UiMsg_Crystal_040", "균열", "Rift"));
}

// Redraws the whole hub from the manager's present state. The phase is brought up to date first,
// since today's tab, the gauge, the ranking and the action button all follow from it.
void UICrystal::Refresh() {
    const Ref<CrystalManager> cmRef = CrystalManager::Existing();
    if (!cmRef) return;
    CrystalManager& cm = *cmRef;
    cm.RefreshPhase();
    const Phase phase = cm.CurrentPhase;
    // OnOpenFrame compares against this to notice a change of phase.
    _lastPhase = phase;
    ShowTitle();
    const int today = CrystalBossRotation::TodayTab(phase);
    // Falls back to today's tab when none is chosen yet, when the index is out of range, or when
    // it is the weekend tab, which is hidden in weekly mode.
    if (_tab < 0 || _tab > REWARD_TAB || (CrystalCycle::Weekly && _tab == CrystalBossRotation::WEEKEND_TAB))
        _tab = today;
    const int curStage = CrystalManager::EffectiveStageForUi();
    RefreshTabs(today);

    const int view = ViewTab(today);
    // Cards count from 0 and stages from 1, so card 0 is stage 1.
    for (int i = 0; i < std::ssize(bossSlots); ++i) bossSlots[i]->SetViewStage(view, i + 1, curStage);
    ScrollBossListTo(curStage, view);
    RefreshBossHp(cm);

    const bool rewardTab = _tab == REWARD_TAB;
    rewardObj->SetActive(rewardTab);
    // These nodes share the space with the reward panel, so one or the other is shown.
    for (const Ref<Node>& hidden : rewardHides) hidden->SetActive(!rewardTab);
    if (rewardTab) RefreshRewardPanel(cm, today);

    const Tables::Dungeon* row = CrystalBossRotation::ChallengeRow(view, CrystalBossRotation::FloorOfStage(curStage));
    // Without a table row for this tab and floor, the title uses the rift's general name.
    const std::string bossName = row ? UiManager::GetText(row->DungeonName) : Txt("UiMsg_Crystal_040", "균열", "Rift");
    titleTxt->SetText(
        rewardTab ? Utility::FmtSafe(Txt("UiMsg_Crystal_053", "균열 보상 안내 ({0} 기준)", "Rewards ({0})"),
                                     CrystalBossRotation::TabName(today))
                  : Utility::FmtSafe(Txt("UiMsg_Crystal_054", "{0} ({1}) · 결정 {2}단계", "{0} ({1}) · Stage {2}"),
                                     bossName, CrystalBossRotation::TabName(view), curStage));
    statusTxt->SetText(cm.StatusHeadline());

    const bool showGauge = phase == Phase::Grow && !rewardTab;
    gaugeObj->SetActive(showGauge);
    if (showGauge) {
        // A need below 1 gives an empty gauge and avoids a division by zero; a gauge beyond the
        // need stops at full.
        gaugeFill->SetValue(
            cm.Need < 1 ? 0.0f : std::clamp(static_cast<float>(cm.Gauge) / static_cast<float>(cm.Need), 0.0f, 1.0f));
        gaugeFill->fill->SetColor(kGaugeGrow);
        RefreshGaugeText(cm);
    }

    std::string feed;
    // Written from the records each time, so that a change of language shows at once.
    for (int i = 0; i < std::min<int>(kFeedLines, std::ssize(cm.FeedEntries)); ++i) {
        if (i > 0) feed += "\n";
        feed += CrystalManager::FeedLine(cm.FeedEntries[i]);
    }
    feedTxt->SetText(feed);
    ticketTxt->SetText(Format("{0:#,0}", cm.FragmentCount()));
    const double best = CrystalManager::PracticeBest();
    // Without a practice record the line is empty and does not show a zero.
    donateInfoTxt->SetText(best > 0 ? "Best\n" + Utility::ToPowerString(best) : "");

    rankTitleTxt->SetText(Txt("UiMsg_Crystal_058", "데미지 랭킹", "Damage Ranking"));
    RefreshRanking(cm, phase == Phase::Grow);

    actionBTxt->SetText(Txt("UiMsg_Crystal_059", "연습 모드", "Practice"));
    SetBtnEnabled(actionBBtn, true);
    actionATxt->SetText(ActionAText(phase, cm.IsFinalPhase(), cm.TicketCount(TICKET_TYPE::CRYSTAL_RAID)));
    // Clears the small line and restores the layout after the new caption is set. Only the Grow
    // case below puts a line back, so nothing of it remains when the phase changes.
    SetInjectSub({});
    bool enabled = false;
    switch (phase) {
        case Phase::Grow: {
            const int cap = CrystalManager::DailyDonateCap;
            const std::string sub =
                cap >= kUnboundedCap
                    ? Utility::FmtSafe(Txt("UiMsg_Crystal_061", "오늘 {0:#,0}", "Today {0:#,0}"), cm.DonatedToday())
                    : Utility::FmtSafe(Txt("UiMsg_Crystal_062", "오늘 {0:#,0} / {1:#,0}", "Today {0:#,0} / {1:#,0}"),
                                       cm.DonatedToday(), cap);
            SetInjectSub(sub);
            enabled = cm.InjectableNow() > 0;
            break;
        }
        // The raid button looks enabled only while the tab in view is today's.
        case Phase::Boss: enabled = view == today; break;
        case Phase::Settle: break;
    }
    SetBtnEnabled(actionABtn, enabled);
}

// Handles both buttons: true is the raid or injection button, false is practice. Greyed buttons
// get here too, so each case checks its own conditions and answers a refusal with a message.
void UICrystal::OnAction(bool a) {
    const Ref<CrystalManager> cmRef = CrystalManager::Existing();
    if (!cmRef) return;
    CrystalManager& cm = *cmRef;
    // The phase may have moved on since the last redraw, so the press is judged by the present
    // one.
    cm.RefreshPhase();
    const int today = CrystalBossRotation::TodayTab(cm.CurrentPhase);
    if (!a) {
        // Practice takes the boss in view and is tried in every phase, today's boss or not.
        cm.TryEnterPractice(ViewTab(today));
        return;
    }
    switch (cm.CurrentPhase) {
        case Phase::Boss: {
            const int view = ViewTab(today);
            if (view == today) {
                cm.TryEnterRaid();
            } else if (CrystalCycle::Weekly) {
                Toast(Utility::FmtSafe(Txt("UiMsg_Crystal_W01", "{0} 은(는) 이번 주 레이드 보스가 아니다",
                                           "{0} is not this week's raid boss"),
                                       CrystalBossRotation::TabName(view)));
            } else {
                Toast(Utility::FmtSafe(Txt("UiMsg_Crystal_049", "{0} 레이드는 그날 {1:00}:00 에 열린다",
                                           "{0} raid opens that day at {1:00}:00"),
                                       CrystalBossRotation::TabName(view), CrystalManager::HOUR_RAID));
            }
            return;
        }
        case Phase::Grow: {
            const int amount = cm.InjectableNow();
            if (amount < 1) {
                // Two reasons lead to an amount of 0: no shards in hand, or the day's cap used up.
                // The count of shards tells which one to name.
                Toast(cm.FragmentCount() < 1
                          ? Txt("UiMsg_Crystal_047", "균열의 조각이 없다", "No shards")
                          : Txt("UiMsg_Crystal_048", "오늘 주입 상한에 도달했다", "Daily cap reached"));
                return;
            }
            // Offers everything that can be injected now. The hub is redrawn whatever the result,
            // as the callback ignores both of its arguments.
            cm.Donate(amount, Bind([this](bool, int) { Refresh(); }));
            return;
        }
        case Phase::Settle:
            Toast(Utility::FmtSafe(
                Txt("UiMsg_Crystal_124", "정산 중 — {0:00}:00 부터 조각 주입", "Settling — inject from {0:00}:00"),
                CrystalManager::HOUR_GROW));
            return;
    }
}

void UICrystal::RefreshTabs(int today) {
    tabs->Select(_tab);
    for (int t = 0; t < tabs->Count(); ++t) {
        const Ref<Button> tab = tabs->Tab(t);
        const std::string name =
            t == REWARD_TAB ? Txt("UiMsg_Crystal_074", "보상", "Rewards") : CrystalBossRotation::TabName(t);
        std::string text = name;
        if (t == today) {
            text += CrystalCycle::Weekly
                        ? Txt("UiMsg_Crystal_W03", "\n[FFD27A](이번 주)[-]", "\n[FFD27A](This week)[-]")
                        : Txt("UiMsg_Crystal_075", "\n[FFD27A](오늘)[-]", "\n[FFD27A](Today)[-]");
        }
        tab->label->SetText(text);
        // The fit gets the bare name as well as whether the second line for today is there.
        CrystalTabLabelFit::Fit(tab->label, name, t == today);
    }
    // Weekly mode has no weekend boss, so its tab is hidden; Refresh makes sure that it is not the
    // chosen one.
    tabs->Tab(CrystalBossRotation::WEEKEND_TAB)->node->SetActive(!CrystalCycle::Weekly);
    const Ref<CrystalManager> cm = CrystalManager::Existing();
    for (int t = 0; t < std::ssize(killMarks); ++t) {
        bool killed = false;
        // Today's mark comes from the manager's live state and the other tabs' from the stored
        // records. A tab without a record shows no mark.
        if (t == today) {
            killed = cm && cm->Killed;
        } else if (const CrystalRankBoards::KillInfo* kill = CrystalRankBoards::KillForTab(t)) {
            killed = kill->killed;
        }
        killMarks[t]->SetActive(killed);
    }
}

// Gives each boss card either its defeat text or the raid's health. The reward tab counts as
// today's here, because the cards have no boss of their own to show for it.
void UICrystal::RefreshBossHp(CrystalManager& cm) {
    if (bossSlots.empty()) return;
    const int today = CrystalBossRotation::TodayTab(cm.CurrentPhase);
    // Health is live only during the raid, on today's boss, until it falls.
    const bool live = cm.CurrentPhase == Phase::Boss && (_tab == REWARD_TAB || _tab == today) && !cm.Killed;
    const bool loading = live && cm.RaidHpMax <= 0;
    // A maximum of 0 or less means that the health has not arrived. OnOpenFrame comes back each
    // second, so the request is repeated until it does.
    if (loading) cm.EnsureRaidHp();
    const int cur = CrystalManager::EffectiveStageForUi();
    std::string kill;
    int killStage = 0;
    if (_tab == REWARD_TAB || _tab == today) {
        if (cm.Killed) {
            kill = KillText(true, cm.KilledAtMs, true);
            // Today's defeat goes on the current stage's card, while a past one goes on the stage
            // kept in its record.
            killStage = cur;
        }
    } else if (const CrystalRankBoards::KillInfo* record = CrystalRankBoards::KillForTab(_tab);
               record != nullptr && record->stage > 0) {
        kill = KillText(record->killed, record->killedAt, false);
        killStage = record->stage;
    }
    for (int i = 0; i < std::ssize(bossSlots); ++i) {
        // At most one card takes the defeat text. The others still get the health call, with the
        // live flag true only for the current stage, so that text from an earlier tab is replaced.
        if (!kill.empty() && i + 1 == killStage) {
            bossSlots[i]->SetKillText(kill);
        } else {
            bossSlots[i]->SetRaidHp(cm.RaidHp, cm.RaidHpMax, live && i + 1 == cur,
                                    loading ? cm.RaidHpWaitText() : std::string());
        }
    }
}

// Called by Refresh and then each second in the Grow phase, so that the countdown runs without a
// full redraw.
void UICrystal::RefreshGaugeText(CrystalManager& cm) {
    const DateTime now = ServerClock::UtcNow();
    const int s = SecondsToApply(now.Minute(), now.Second());
    const std::string countdown = Format("{0:00}:{1:00}", s / 60, s % 60);
    // Adds the optimistic amount to the pending one, so the text counts both. A sum below 1 picks
    // the form without a pending amount.
    const int pending = cm.Pending + cm.PendingOptimistic;
    gaugeTxt->SetText(
        pending < 1 ? Utility::FmtSafe(Txt("UiMsg_Crystal_052", "결정 {0}단계  {1:#,0} / {2:#,0}\n다음 반영까지 {3}",
                                           "Stage {0}  {1:#,0} / {2:#,0}\nNext apply in {3}"),
                                       cm.Stage, cm.Gauge, cm.Need, countdown)
                    : Utility::FmtSafe(
                          Txt("UiMsg_Crystal_051", "결정 {0}단계  {1:#,0} / {2:#,0}\n반영 대기 {3:#,0} · 반영까지 {4}",
                              "Stage {0}  {1:#,0} / {2:#,0}\nPending {3:#,0} · applies in {4}"),
                          cm.Stage, cm.Gauge, cm.Need, pending, countdown));
}

void UICrystal::ScrollBossListTo(int stage, int tab) {
    // Scrolls only when the stage or the tab has changed; otherwise each redraw would pull the
    // list away from where the player left it.
    if (stage == _bossScrollStage && tab == _bossScrollTab) return;
    _bossScrollStage = stage;
    _bossScrollTab = tab;
    if (!bossScroll) return;
    // Stage 1 gives 0, the top, and stage BOSS_CARDS gives 1, the bottom. Stages beyond either end
    // are held there.
    const float t = std::clamp(static_cast<float>(stage - 1) / (BOSS_CARDS - 1), 0.0f, 1.0f);
    bossScroll->SetDragAmount({0, t});
}

// Updates the clocks about once a second while the hub is open. A change of phase leads to a full
// Refresh; otherwise only the texts that depend on time or on the raid's health are rewritten.
void UICrystal::OnOpenFrame() {
    // The frame's title is shared by every popup.
    _tick += Time::UnscaledDelta();
    if (_tick < 1) return;
    // Dropping the excess is enough here, since the texts are worked out from the clock and not
    // from the number of ticks.
    _tick = 0;
    ShowTitle();
    const Ref<CrystalManager> cmRef = CrystalManager::Existing();
    if (!cmRef) return;
    CrystalManager& cm = *cmRef;
    cm.RefreshPhase();
    if (cm.CurrentPhase != _lastPhase) {
        Refresh();
        // Refresh has already written the texts below.
        return;
    }
    statusTxt->SetText(cm.StatusHeadline());
    if (cm.CurrentPhase == Phase::Grow) RefreshGaugeText(cm);
    RefreshNextSnapshotLabel(cm);
    RefreshBossHp(cm);
}

}  // namespace vorlane
