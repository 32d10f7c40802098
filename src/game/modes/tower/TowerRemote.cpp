// The tower's remote document, and the lobby around the tower: entry, result, limits and the idle pump.

#include "game/modes/tower/TowerRemote.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

#include "base/Format.h"
#include "base/Strings.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/tower/InfiniteTowerRewards.h"
#include "game/modes/tower/InfiniteTowerSave.h"
#include "game/modes/tower/TowerBalance.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/popups/UISystem.h"

namespace vorlane {
namespace {

// Both pump times are in seconds of unscaled time, so a changed game speed does not affect them.
constexpr double kPumpEvery = 0.5;
constexpr double kIdleBeforePump = 2;
constexpr float kEnterRetrySec = 3;
constexpr float kDailyDoneHold = 2.5F;
constexpr float kRetrySec = 60;

// ---- Built-in values, copied once before the first document ----

struct CurveDefaults {
    // Snapshot of InfiniteTower's own curve values, used for whatever a document leaves out.
    std::vector<double> hp, atk, div;
    double stepFloor, step10, step50, bossHp, bossAtk;
};

// The static is filled on the first call, so that call must come before anything overwrites
// InfiniteTower's values. Otherwise a document's numbers would be kept as the defaults for the
// rest of the run.
const CurveDefaults& BuiltInCurve() {
    static const CurveDefaults defaults{
        InfiniteTower::KN_HP,   InfiniteTower::KN_ATK,  InfiniteTower::KN_DIV,         InfiniteTower::STEP_FLOOR,
        InfiniteTower::STEP_10, InfiniteTower::STEP_50, InfiniteTower::BOSS_HP_LV_MUL, InfiniteTower::BOSS_ATK_LV_MUL};
    return defaults;
}

bool IsShown(const Ref<Node>& node) {
    return node && node->ActiveInHierarchy();
}

// The item result popup does not count as open, so a reward display does not hold back the tower's
// result.
bool OtherPopupOpen(const UiManager& ui) {
    for (const Ref<UIPopup>& popup : ui.PopupList) {
        if (popup && popup->node->ActiveInHierarchy() && popup != UIItemResultPopup::Instance) return true;
    }
    return false;
}

/// Breaks a text before its last opening parenthesis, when that is not its first character.
std::string BreakBeforeLastParen(const std::string& text) {
    // Both the plain and the full-width parenthesis are searched, and the later one wins. "Done.
    // (a) (b)" becomes "Done. (a)" and "(b)" on two lines, with the space before the break
    // trimmed. Offsets are in bytes, and the cut falls at the start of the wide character, so it
    // is never split.
    const std::size_t ascii = text.rfind('(');
    const std::size_t wide = text.rfind("（");
    std::size_t at = std::string::npos;
    if (ascii != std::string::npos && ascii > 0) at = ascii;
    if (wide != std::string::npos && wide > 0 && (at == std::string::npos || wide > at)) at = wide;
    if (at == std::string::npos) return text;
    return TrimEnd(text.substr(0, at)) + "\n" + text.substr(at);
}

}  // namespace

TowerRemote::Config TowerRemote::current;
const bool TowerRemote::kKept = RunState::Keep(current, instance);

// ---- Rewards of one floor ----

bool TowerRemote::IsKnownRewardKey(int key) {
    // A key counts as known as soon as one of these tables has a row for it; the later tables are
    // then not asked.
    return Tables::Goods::Get(key) || Tables::Ticket::Get(key) || Tables::Material::Get(key) ||
           Tables::Item::Get(key) || Tables::Skill::Get(key) || Tables::Party::Get(key) ||
           Tables::CostumeItem::Get(key) || Tables::UseItem::Get(key) || Tables::Jewel::Get(key) ||
           Tables::Piece::Get(key);
}

// ---- The document ----

void TowerRemote::Boot() {
    // The persistent object is created first, so it exists before Apply can be called with a
    // document.
    Ensure();
    RemoteDocument::Follow("config/tower", Apply, {.retrySeconds = kRetrySec});
}

// Creates the object on first use and returns the same one afterwards, so callers need not care
// whether Boot has run.
TowerRemote& TowerRemote::Ensure() {
    if (!instance) {
        instance = Scene::AddPersistent<TowerRemote>("TowerRemote");
        instance->node->SetActive(true);
    }
    return *instance;
}

TowerRemote::Config TowerRemote::Read(const Json& value) {
    return ReadTower(value);
}

// Replaces the whole configuration; nothing from the previous document survives. If reading
// throws, a default Config is applied instead, so the three steps below still run and reset the
// curve, balance and enrage values.
void TowerRemote::Apply(const Json& value) {
    // Takes the snapshot of the built-in curve before any value is overwritten.
    BuiltInCurve();
    Config config;
    try {
        config = Read(value);
    } catch (const std::exception&) {
        config = Config{};
    }
    current = std::move(config);
    ApplyCurve(current.curve);
    ApplyBalance(current.balance);
    ApplyEnrage(current.enrage);
    // Raised last, so listeners see the new values in full. An exception from a listener stops
    // here and does not reach the code that delivered the document.
    try {
        Changed.Raise();
    } catch (const std::exception&) {
    }
}

// Fields that are absent go back to the built-in values, not to those of the document before.
void TowerRemote::ApplyCurve(const Json& curve) {
    const CurveDefaults& builtIn = BuiltInCurve();
    InfiniteTower::KN_HP = TowerKnots(curve["hp"]).value_or(builtIn.hp);
    InfiniteTower::KN_ATK = TowerKnots(curve["atk"]).value_or(builtIn.atk);
    InfiniteTower::KN_DIV = TowerKnots(curve["div"]).value_or(builtIn.div);

    double stepFloor = TowerInRange(curve, "stepFloor", builtIn.stepFloor, 0, 1);
    double step10 = TowerInRange(curve, "step10", builtIn.step10, 0, 1);
    double step50 = TowerInRange(curve, "step50", builtIn.step50, 0, 1);
    // The three steps are shares of one whole and must add up to 1 within 0.001. A set such as
    // 0.5, 0.3 and 0.1 makes 0.9, so all three return to the built-in values together; mixing old
    // and new shares could break the sum again.
    if (std::fabs(stepFloor + step10 + step50 - 1) > 0.001) {
        stepFloor = builtIn.stepFloor;
        step10 = builtIn.step10;
        step50 = builtIn.step50;
    }
    InfiniteTower::STEP_FLOOR = stepFloor;
    InfiniteTower::STEP_10 = step10;
    InfiniteTower::STEP_50 = step50;
    InfiniteTower::BOSS_HP_LV_MUL = TowerInRange(curve, "bossHp", builtIn.bossHp, 0.1, 100);
    InfiniteTower::BOSS_ATK_LV_MUL = TowerInRange(curve, "bossAtk", builtIn.bossAtk, 0.1, 100);
}

// The fallback numbers repeat the initial values in TowerBalance.h, so a default changed in one
// place must be changed in the other as well.
void TowerRemote::ApplyBalance(const Json& balance) {
    TowerBalance::On = TowerOnSwitch(balance);
    const Json& hurdle = balance["hurdle"];
    TowerBalance::R10 = TowerInRange(hurdle, "r10", 2, 0.1, 1000);
    TowerBalance::R50 = TowerInRange(hurdle, "r50", 3, 0.1, 1000);
    TowerBalance::R100 = TowerInRange(hurdle, "r100", 4, 0.1, 1000);
    TowerBalance::T10 = TowerInRange(hurdle, "t10", 1, 0.01, 1000);
    TowerBalance::T50 = TowerInRange(hurdle, "t50", 1.3, 0.01, 1000);
    TowerBalance::T100 = TowerInRange(hurdle, "t100", 1.6, 0.01, 1000);
    TowerBalance::A10 = TowerInRange(hurdle, "a10", 1.5, 0.01, 1000);
    TowerBalance::A50 = TowerInRange(hurdle, "a50", 2, 0.01, 1000);
    TowerBalance::A100 = TowerInRange(hurdle, "a100", 2.5, 0.01, 1000);
    TowerBalance::K10 = TowerInRange(hurdle, "k10", 0.35, 0.001, 1000);
    TowerBalance::K50 = TowerInRange(hurdle, "k50", 0.4, 0.001, 1000);
    TowerBalance::K100 = TowerInRange(hurdle, "k100", 0.45, 0.001, 1000);
    TowerBalance::BeyondHp = TowerInRange(balance, "beyondHp", 10, 1, 1e6);
    TowerBalance::BeyondAtk = TowerInRange(balance, "beyondAtk", 2, 1, 1e6);

    std::vector<int> floors, chapters;
    // Anchors are taken as a pair or not at all. Empty lists make TowerBalance::Bracket use its
    // default anchors.
    if (!TowerAnchors(balance["anchors"], floors, chapters)) {
        floors.clear();
        chapters.clear();
    }
    TowerBalance::AnchorFloor = std::move(floors);
    TowerBalance::AnchorChapter = std::move(chapters);
    // Raised after the settings are written; TowerBalance::Of compares it and drops its cached
    // stats on the next call.
    ++TowerBalance::Rev;
}

// The on switch also decides whether a boss's base attack is scaled by its tier, and that result
// is cached, so the revision must rise here too. Period, multiplier and stack limit are read live
// by EnrageNow.
void TowerRemote::ApplyEnrage(const Json& enrage) {
    TowerBalance::EnrageOn = TowerOnSwitch(enrage);
    TowerBalance::EnragePeriod = TowerInRange(enrage, "period", 12, 1, 600);
    TowerBalance::EnrageMul = TowerInRange(enrage, "mul", 2, 1, 100);
    // The fraction is cut off, so 5.9 gives 5 stacks.
    TowerBalance::EnrageMaxStack = static_cast<int>(TowerInRange(enrage, "maxStack", 5, 0, 50));
    ++TowerBalance::Rev;
}

// ---- Texts ----

std::string TowerRemote::DailyProgressText() {
    // The count shown stops at the limit: 12 floors climbed under a limit of 10 reads 10/10.
    return Format(UiText::Get("UiMsg_Tower_DailyProgress", "오늘 {0}/{1}층", "Today {0}/{1}F"),
                  std::min(DailyRise(), InfiniteTowerSave::RiseToday()), DailyRise());
}

std::string TowerRemote::DailyDoneText() {
    const std::string text = Format(
        UiText::Get("UiMsg_Tower_DailyDone", "오늘은 여기까지! 내일 00:00에 다시 도전할 수 있어요. (오늘 {0}/{1}층)",
                    "That's all for today! You can climb again tomorrow at 00:00. (Today {0}/{1} floors)"),
        std::min(DailyRise(), InfiniteTowerSave::RiseToday()), DailyRise());
    return BreakBeforeLastParen(text);
}

// Each line starts with its own line break, so the result can be appended to any text and is empty
// when no limit applies. skipDaily is for texts that already state today's progress.
std::string TowerRemote::LimitLines(bool skipDaily) {
    std::string lines;
    if (EntryLimited()) {
        lines += "\n" +
                 Format(UiText::Get("UiMsg_Tower_EntryLeft", "오늘 남은 입장 {0}/{1}", "Entries left today {0}/{1}"),
                        InfiniteTowerSave::EntriesLeft(), DailyCount()) +
                 " · " +
                 UiText::Get("UiMsg_Tower_EntryNote", "한 층도 못 오르면 차감되지 않습니다.",
                             "Not used if no floor is cleared.");
    }
    if (RunCap() > 0) {
        lines += "\n" + Format(UiText::Get("UiMsg_Tower_RunCapInfo", "한 번에 최대 {0}층까지 오릅니다.",
                                           "Up to {0} floors per run."),
                               RunCap());
    }
    if (DailyRise() >= 1 && !skipDaily) lines += "\n" + DailyProgressText();
    return lines;
}

// The climb starts one floor above the best: a best of 37 offers floor 38, and a new player with 0
// starts at floor 1.
std::string TowerRemote::EnterText() {
    const int best = InfiniteTowerSave::BestFloor();
    std::string text = Format(UiText::Get("UiMsg_Tower_EnterStart", "{0}층부터 도전합니다. (최고 기록 {1}층)",
                                          "Start from floor {0}. (Best {1}F)"),
                              best + 1, best);
    if (!Party()) {
        text += "\n" + UiText::Get("UiMsg_Tower_Solo", "Vorlane 혼자 오릅니다(용병·펫 미출전).",
                                   "The Vorlane climbs alone (no mercenary or pet).");
    }
    return text + LimitLines(false);
}

// Turns an answer word into a message. The words come from InfiniteTower::Enter and from AskEnter
// and must match exactly; any other word, including one left over after the retries in EnterCo,
// gets the general "try again shortly" text.
std::string TowerRemote::EnterFailText(const std::string& answer) {
    if (answer == "no entry") {
        return UiText::Get("UiMsg_Tower_NoEntry", "오늘의 입장 횟수를 모두 사용했습니다.", "No entries left today.");
    }
    if (answer == "rise cap") {
        return UiText::Get("UiMsg_Tower_EndRise", "오늘의 진행 한도에 도달했습니다. 내일 다시 도전해 주세요.",
                           "You reached today's climbing limit. Come back tomorrow.");
    }
    if (answer == "closed") {
        return UiText::Get("UiMsg_Tower_Closed", "무한의 탑은 지금 준비 중입니다.",
                           "The Infinite Tower is not open right now.");
    }
    return UiText::Get("UiMsg_Tower_CannotEnter", "지금은 입장할 수 없습니다. 잠시 후 다시 시도해 주세요.",
                       "You can't enter right now. Please try again shortly.");
}

// Joins the reason for the end, this run's result and the limits that apply. A reason without a
// case of its own gets the defeat text.
std::string TowerRemote::ResultText(const InfiniteTower::Result& result) {
    using Reason = InfiniteTower::EndReason;
    std::string text;
    switch (result.reason) {
        case Reason::TimeOver:
            text = UiText::Get("UiMsg_Tower_EndTime", "제한 시간이 끝났습니다.", "Time is up.");
            break;
        case Reason::RunCap:
            text = Format(UiText::Get("UiMsg_Tower_EndCap", "한 번에 오를 수 있는 {0}층을 모두 올랐습니다.",
                                      "You climbed the maximum of {0} floors for this run."),
                          result.cleared);
            break;
        case Reason::DailyRise: text = DailyDoneText(); break;
        case Reason::Top:
            text =
                UiText::Get("UiMsg_Tower_EndTop", "탑의 꼭대기에 도달했습니다!", "You reached the top of the tower!");
            break;
        default: text = UiText::Get("UiMsg_Tower_EndDead", "Vorlane가 쓰러졌습니다.", "The Vorlane has fallen."); break;
    }
    text += "\n" + Format(UiText::Get("UiMsg_Tower_Result", "이번 도전: {0}층 돌파 · 최고 기록 {1}층",
                                      "This run: {0} floors cleared · Best {1}F"),
                          result.cleared, result.best);
    // DailyDoneText already holds today's count, so the daily line is left out for that reason.
    return text + LimitLines(result.reason == Reason::DailyRise);
}

// ---- Lobby ----

void TowerRemote::AskEnter() {
    // The checks run from the broadest obstacle to the narrowest, and only the first one that
    // applies is shown: with no entries and no rise left, the player reads about the entries. The
    // dialog opens only when all of them pass.
    const Ref<UISystem> system = UISystem::Instance;
    if (!system) return;
    if (!Open()) {
        system->SetMsg(EnterFailText("closed"));
    } else if (InfiniteTowerSave::EntriesLeft() < 1) {
        system->SetMsg(EnterFailText("no entry"));
    } else if (InfiniteTowerSave::RiseLeft() < 1) {
        system->SetMsg(DailyDoneText(), kDailyDoneHold);
    } else if (InfiniteTowerSave::BestFloor() < InfiniteTower::MAX_FLOOR) {
        system->OpenChoicePopup(InfiniteTower::Title(), EnterText(), EnterAfterClose, nullptr,
                                UiText::Get("UiMsg_Tower_EnterBtn", "입장", "Enter"),
                                UiText::Get("UiMsg_Tower_CancelBtn", "취소", "Cancel"));
    } else {
        system->SetMsg(
            UiText::Get("UiMsg_Tower_EndTop", "탑의 꼭대기에 도달했습니다!", "You reached the top of the tower!"));
    }
}

// The routine runs on the persistent object, not on the dialog that triggered it, so it does not
// depend on that dialog staying alive.
void TowerRemote::EnterAfterClose() {
    TowerRemote& self = Ensure();
    self.Start(self.EnterCo());
}

Routine TowerRemote::EnterCo() {
    const Ref<UiManager> ui = UiManager::Instance;
    // A full popup still open is closed first. If closing throws, the entry is tried anyway, and
    // its answer decides what the player is told.
    if (UIFullPopup::Instance && ui && ui->PopupType != FULL_POPUP_TYPE::NONE) {
        try {
            UIFullPopup::Instance->ClosePopup();
        } catch (const std::exception&) {
        }
    }
    // Measured in unscaled time, so a paused or sped-up game does not change the three seconds.
    // The frame waited afterwards gives the closing popup time to go.
    const double deadline = Time::Unscaled() + kEnterRetrySec;
    co_await NextFrame();

    std::string answer = InfiniteTower::Enter();
    // Only these two answers are expected to pass by themselves, so only they are retried, once a
    // frame until the deadline. Every other answer ends the loop at once.
    while ((answer == "popup open" || answer == "mode changing") && Time::Unscaled() < deadline) {
        co_await NextFrame();
        answer = InfiniteTower::Enter();
    }
    // Success needs no message; only a refusal is reported.
    if (answer == "ok" || !UISystem::Instance) co_return;
    UISystem::Instance->SetMsg(EnterFailText(answer));
}

void TowerRemote::ShowResult() {
    // The result is moved out before anything is shown, so it appears once at most. It is used up
    // even when no popup can open, which is why OnFrame calls this only after InLobbyIdle has
    // found the UI system.
    std::optional<InfiniteTower::Result> result = std::exchange(InfiniteTower::PendingResult, std::nullopt);
    if (!result || !UISystem::Instance) return;
    UISystem::Instance->OpenInformationPopup("UiMsg_Tower_Title", ResultText(*result), "");
}

// True only when the player stands in normal play with nothing in front: no tower run, no full
// popup, no information popup and no other popup but the item result. The null checks come first
// because the later conditions read through these objects.
bool TowerRemote::InLobbyIdle() {
    const Ref<GameManager> session = GameManager::Instance;
    const Ref<UiManager> ui = UiManager::Instance;
    const Ref<UISystem> system = UISystem::Instance;
    if (InfiniteTower::Active() || !session || !ui || !system || !AccountManager::Existing()) return false;
    if (Utility::nowScene != SCENE::INGAME || session->CurrentGameMode != GAME_MODE::NORMAL ||
        session->loadState != GameManager::LoadState::PLAYING_MODE) {
        return false;
    }
    if (ui->PopupType != FULL_POPUP_TYPE::NONE || ui->isEnd || IsShown(system->InformationPopupObj)) return false;
    return !OtherPopupOpen(*ui);
}

void TowerRemote::OnFrame() {
    // Does its work every half second and rests the frames between.
    const double now = Time::Unscaled();
    if (now < _nextPump) return RestFramesUntil(_nextPump);
    // The next time is set before the work, so a step that throws is tried again after the usual
    // pause and not on every frame.
    _nextPump = now + kPumpEvery;
    RestFramesUntil(_nextPump);
    try {
        if (!InLobbyIdle()) {
            // -1 marks "not idle". Any interruption restarts the wait from zero, so short idle
            // moments do not add up.
            _idleSince = -1;
            return;
        }
        // If idleness is first seen at 100.0, the pumps up to 101.5 return below and the one at
        // 102.0 is the first to act.
        if (_idleSince < 0) _idleSince = now;
        if (now - _idleSince < kIdleBeforePump) return;
        // Rewards go before the result. If granting throws, the result stays pending and the next
        // pump tries both again.
        if (RewardOn()) InfiniteTowerRewards::GrantPending();
        if (InfiniteTower::PendingResult) ShowResult();
    } catch (const std::exception&) {
    }
}

}  // namespace vorlane
