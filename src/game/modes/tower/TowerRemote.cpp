// The tower's remote document, and the lobby around the tower: entry, result, limits and the idle pump.

#include "game/modes/tower/TowerRemote.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

#include "arcade/Tolerant.h"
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

constexpr double kPumpEvery = 0.5;
constexpr double kIdleBeforePump = 2;
constexpr float kEnterRetrySec = 3;
constexpr float kDailyDoneHold = 2.5F;
constexpr float kRetrySec = 60;

// ---- Tolerant reading ----

bool IsTrue(const Json& value) {
    if (value.IsBool()) return value.AsBool();
    return value.IsText() && EqualsIgnoreCase(Trim(value.AsText()), "true");
}

/// A number, or text that reads as one in the invariant culture.
std::optional<double> NumberOf(const Json& value) {
    if (value.IsBool()) return std::nullopt;
    return Tolerant::Double(value);
}

/// A whole number only: a value with a fraction does not parse.
std::optional<std::int64_t> WholeOf(const Json& value) {
    if (value.IsInteger()) return value.AsInt64();
    const std::optional<double> number = NumberOf(value);
    if (!number || std::floor(*number) != *number || std::fabs(*number) > 9e15) return std::nullopt;
    return static_cast<std::int64_t>(*number);
}

int ClampedInt(const Json& map, std::string_view key, int fallback, int low, int high) {
    const std::optional<std::int64_t> whole = WholeOf(map[key]);
    if (!whole) return fallback;
    return static_cast<int>(std::clamp<std::int64_t>(*whole, low, high));
}

float ClampedFloat(const Json& map, std::string_view key, float fallback, float low, float high) {
    const std::optional<double> number = NumberOf(map[key]);
    if (!number) return fallback;
    return static_cast<float>(std::clamp(*number, static_cast<double>(low), static_cast<double>(high)));
}

/// 0 or below is no limit, else 10..3600 seconds.
float TimeLimitOf(const Json& map, std::string_view key, float fallback) {
    const std::optional<double> number = NumberOf(map[key]);
    if (!number) return fallback;
    if (*number <= 0) return 0;
    return static_cast<float>(std::clamp(*number, 10.0, 3600.0));
}

/// A list, or a map keyed "0", "1", ... without a gap.
std::optional<std::vector<Json>> ListOf(const Json& value) {
    if (value.IsArray()) return std::vector<Json>(value.Items().begin(), value.Items().end());
    if (!value.IsObject()) return std::nullopt;
    std::vector<Json> items;
    for (std::size_t i = 0; i < value.Members().size(); ++i) {
        const Json* item = value.Find(std::to_string(i));
        if (!item) return std::nullopt;
        items.push_back(*item);
    }
    return items;
}

/// A value within low..high, else the built-in one. Out-of-range values are not clamped.
double InRange(const Json& map, std::string_view key, double builtIn, double low, double high) {
    const std::optional<double> number = NumberOf(map[key]);
    return number && *number >= low && *number <= high ? *number : builtIn;
}

/// `on`: only the text "false" switches off.
bool OnSwitch(const Json& map) {
    const Json& on = map["on"];
    if (on.IsBool()) return on.AsBool();
    return !(on.IsText() && EqualsIgnoreCase(Trim(on.AsText()), "false"));
}

std::optional<int> KeyOf(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

TowerRemote::RewardMap RewardMapOf(const Json& object) {
    TowerRemote::RewardMap map;
    if (!object.IsObject()) return map;
    for (const JsonMember& member : object.Members()) {
        const std::optional<int> key = KeyOf(member.key);
        const std::optional<std::int64_t> count = WholeOf(member.value);
        if (!key || !count || *count < 1 || *count > std::numeric_limits<int>::max()) continue;
        map.insert_or_assign(*key, *count);
    }
    return map;
}

TowerRemote::RewardRules RewardRulesOf(const Json& rewards) {
    TowerRemote::RewardRules rules;
    if (!rewards.IsObject()) return rules;
    rules.floor = RewardMapOf(rewards["floor"]);
    rules.boss = RewardMapOf(rewards["boss"]);
    rules.every50 = RewardMapOf(rewards["every50"]);
    rules.every100 = RewardMapOf(rewards["every100"]);
    const auto addOverrides = [&rules](const Json& holder) {
        if (!holder.IsObject()) return;
        for (const JsonMember& member : holder.Members()) {
            const std::optional<int> floor = KeyOf(member.key);
            if (!floor || *floor < 1 || *floor > InfiniteTower::MAX_FLOOR || !member.value.IsObject()) continue;
            rules.overrides.insert_or_assign(*floor, RewardMapOf(member.value));
        }
    };
    addOverrides(rewards["overrides"]);
    addOverrides(rewards);
    return rules;
}

// ---- Built-in values, copied once before the first document ----

struct CurveDefaults {
    std::vector<double> hp, atk, div;
    double stepFloor, step10, step50, bossHp, bossAtk;
};

const CurveDefaults& BuiltInCurve() {
    static const CurveDefaults defaults{
        InfiniteTower::KN_HP,   InfiniteTower::KN_ATK,  InfiniteTower::KN_DIV,         InfiniteTower::STEP_FLOOR,
        InfiniteTower::STEP_10, InfiniteTower::STEP_50, InfiniteTower::BOSS_HP_LV_MUL, InfiniteTower::BOSS_ATK_LV_MUL};
    return defaults;
}

std::optional<std::vector<double>> KnotsOf(const Json& value) {
    const std::optional<std::vector<Json>> items = ListOf(value);
    if (!items || items->size() < 4 || items->size() % 2 != 0) return std::nullopt;
    std::vector<double> knots;
    for (std::size_t i = 0; i < items->size(); ++i) {
        const std::optional<double> number = NumberOf((*items)[i]);
        if (!number || !std::isfinite(*number)) return std::nullopt;
        if (i % 2 == 1 && (*number < 0 || *number > 16)) return std::nullopt;
        if (i % 2 == 0 && i >= 2 && *number <= knots[i - 2]) return std::nullopt;
        knots.push_back(*number);
    }
    return knots;
}

bool AnchorsOf(const Json& value, std::vector<int>& floors, std::vector<int>& chapters) {
    const std::optional<std::vector<Json>> pairs = ListOf(value);
    if (!pairs || pairs->size() < 2) return false;
    for (const Json& pairValue : *pairs) {
        const std::optional<std::vector<Json>> pair = ListOf(pairValue);
        if (!pair || pair->size() != 2) return false;
        const std::optional<std::int64_t> floor = WholeOf((*pair)[0]);
        const std::optional<std::int64_t> chapter = WholeOf((*pair)[1]);
        if (!floor || !chapter || *floor < 1 || *floor > 1000 || *chapter < 1 || *chapter > 99) return false;
        if (!floors.empty() && (*floor <= floors.back() || *chapter < chapters.back())) return false;
        floors.push_back(static_cast<int>(*floor));
        chapters.push_back(static_cast<int>(*chapter));
    }
    return true;
}

bool IsShown(const Ref<Node>& node) {
    return node && node->ActiveInHierarchy();
}

bool OtherPopupOpen(const UiManager& ui) {
    for (const Ref<UIPopup>& popup : ui.PopupList) {
        if (popup && popup->node->ActiveInHierarchy() && popup != UIItemResultPopup::Instance) return true;
    }
    return false;
}

/// Breaks a text before its last opening parenthesis, when that is not its first character.
std::string BreakBeforeLastParen(const std::string& text) {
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

void TowerRemote::RewardRules::Add(RewardMap& acc, const RewardMap& src) {
    for (const auto& [key, count] : src) {
        std::int64_t& sum = acc[key];
        sum = SaturatingAdd(sum, count);
    }
}

void TowerRemote::RewardRules::AddFloor(int floorNo, RewardMap& acc) const {
    if (const auto found = overrides.find(floorNo); found != overrides.end()) {
        Add(acc, found->second);
        return;
    }
    Add(acc, floor);
    if (floorNo % 10 == 0) Add(acc, boss);
    if (floorNo % 50 == 0) Add(acc, every50);
    if (floorNo % 100 == 0) Add(acc, every100);
}

bool TowerRemote::IsKnownRewardKey(int key) {
    return Tables::Goods::Get(key) || Tables::Ticket::Get(key) || Tables::Material::Get(key) ||
           Tables::Item::Get(key) || Tables::Skill::Get(key) || Tables::Party::Get(key) ||
           Tables::CostumeItem::Get(key) || Tables::UseItem::Get(key) || Tables::Jewel::Get(key) ||
           Tables::Piece::Get(key);
}

// ---- The document ----

void TowerRemote::Boot() {
    Ensure();
    RemoteDocument::Follow("config/tower", Apply, {.retrySeconds = kRetrySec});
}

TowerRemote& TowerRemote::Ensure() {
    if (!instance) {
        instance = Scene::AddPersistent<TowerRemote>("TowerRemote");
        instance->node->SetActive(true);
    }
    return *instance;
}

TowerRemote::Config TowerRemote::Read(const Json& value) {
    Config config;
    if (!value.IsObject()) return config;
    config.open = IsTrue(value["open"]);
    config.dailyCount = ClampedInt(value, "dailyCount", 0, 0, 20);
    config.runCap = ClampedInt(value, "runCap", 0, 0, 1000);
    config.dailyRise = ClampedInt(value, "dailyMax", 50, 0, 1000);
    config.rewardOn = IsTrue(value["rewardOn"]);
    config.party = value["party"].IsNull() || IsTrue(value["party"]);
    config.mobCount = ClampedInt(value, "mobCount", 16, 1, 40);
    config.bossAdds = ClampedInt(value, "bossAdds", 5, 0, 20);
    config.meetSec = ClampedFloat(value, "meetSec", 5, 3, 15);
    config.floorSec = TimeLimitOf(value, "floorSec", 60);
    config.bossSec = TimeLimitOf(value, "bossSec", 180);
    if (value["curve"].IsObject()) config.curve = value["curve"];
    if (value["balance"].IsObject()) config.balance = value["balance"];
    if (value["enrage"].IsObject()) config.enrage = value["enrage"];
    config.rewards = RewardRulesOf(value["rewards"]);
    return config;
}

void TowerRemote::Apply(const Json& value) {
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
    try {
        Changed.Raise();
    } catch (const std::exception&) {
    }
}

void TowerRemote::ApplyCurve(const Json& curve) {
    const CurveDefaults& builtIn = BuiltInCurve();
    InfiniteTower::KN_HP = KnotsOf(curve["hp"]).value_or(builtIn.hp);
    InfiniteTower::KN_ATK = KnotsOf(curve["atk"]).value_or(builtIn.atk);
    InfiniteTower::KN_DIV = KnotsOf(curve["div"]).value_or(builtIn.div);

    double stepFloor = InRange(curve, "stepFloor", builtIn.stepFloor, 0, 1);
    double step10 = InRange(curve, "step10", builtIn.step10, 0, 1);
    double step50 = InRange(curve, "step50", builtIn.step50, 0, 1);
    if (std::fabs(stepFloor + step10 + step50 - 1) > 0.001) {
        stepFloor = builtIn.stepFloor;
        step10 = builtIn.step10;
        step50 = builtIn.step50;
    }
    InfiniteTower::STEP_FLOOR = stepFloor;
    InfiniteTower::STEP_10 = step10;
    InfiniteTower::STEP_50 = step50;
    InfiniteTower::BOSS_HP_LV_MUL = InRange(curve, "bossHp", builtIn.bossHp, 0.1, 100);
    InfiniteTower::BOSS_ATK_LV_MUL = InRange(curve, "bossAtk", builtIn.bossAtk, 0.1, 100);
}

void TowerRemote::ApplyBalance(const Json& balance) {
    TowerBalance::On = OnSwitch(balance);
    const Json& hurdle = balance["hurdle"];
    TowerBalance::R10 = InRange(hurdle, "r10", 2, 0.1, 1000);
    TowerBalance::R50 = InRange(hurdle, "r50", 3, 0.1, 1000);
    TowerBalance::R100 = InRange(hurdle, "r100", 4, 0.1, 1000);
    TowerBalance::T10 = InRange(hurdle, "t10", 1, 0.01, 1000);
    TowerBalance::T50 = InRange(hurdle, "t50", 1.3, 0.01, 1000);
    TowerBalance::T100 = InRange(hurdle, "t100", 1.6, 0.01, 1000);
    TowerBalance::A10 = InRange(hurdle, "a10", 1.5, 0.01, 1000);
    TowerBalance::A50 = InRange(hurdle, "a50", 2, 0.01, 1000);
    TowerBalance::A100 = InRange(hurdle, "a100", 2.5, 0.01, 1000);
    TowerBalance::K10 = InRange(hurdle, "k10", 0.35, 0.001, 1000);
    TowerBalance::K50 = InRange(hurdle, "k50", 0.4, 0.001, 1000);
    TowerBalance::K100 = InRange(hurdle, "k100", 0.45, 0.001, 1000);
    TowerBalance::BeyondHp = InRange(balance, "beyondHp", 10, 1, 1e6);
    TowerBalance::BeyondAtk = InRange(balance, "beyondAtk", 2, 1, 1e6);

    std::vector<int> floors, chapters;
    if (!AnchorsOf(balance["anchors"], floors, chapters)) {
        floors.clear();
        chapters.clear();
    }
    TowerBalance::AnchorFloor = std::move(floors);
    TowerBalance::AnchorChapter = std::move(chapters);
    ++TowerBalance::Rev;
}

void TowerRemote::ApplyEnrage(const Json& enrage) {
    TowerBalance::EnrageOn = OnSwitch(enrage);
    TowerBalance::EnragePeriod = InRange(enrage, "period", 12, 1, 600);
    TowerBalance::EnrageMul = InRange(enrage, "mul", 2, 1, 100);
    TowerBalance::EnrageMaxStack = static_cast<int>(InRange(enrage, "maxStack", 5, 0, 50));
    ++TowerBalance::Rev;
}

// ---- Texts ----

std::string TowerRemote::DailyProgressText() {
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
    return text + LimitLines(result.reason == Reason::DailyRise);
}

// ---- Lobby ----

void TowerRemote::AskEnter() {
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

void TowerRemote::EnterAfterClose() {
    TowerRemote& self = Ensure();
    self.Start(self.EnterCo());
}

Routine TowerRemote::EnterCo() {
    const Ref<UiManager> ui = UiManager::Instance;
    if (UIFullPopup::Instance && ui && ui->PopupType != FULL_POPUP_TYPE::NONE) {
        try {
            UIFullPopup::Instance->ClosePopup();
        } catch (const std::exception&) {
        }
    }
    const double deadline = Time::Unscaled() + kEnterRetrySec;
    co_await NextFrame();

    std::string answer = InfiniteTower::Enter();
    while ((answer == "popup open" || answer == "mode changing") && Time::Unscaled() < deadline) {
        co_await NextFrame();
        answer = InfiniteTower::Enter();
    }
    if (answer == "ok" || !UISystem::Instance) co_return;
    UISystem::Instance->SetMsg(EnterFailText(answer));
}

void TowerRemote::ShowResult() {
    std::optional<InfiniteTower::Result> result = std::exchange(InfiniteTower::PendingResult, std::nullopt);
    if (!result || !UISystem::Instance) return;
    UISystem::Instance->OpenInformationPopup("UiMsg_Tower_Title", ResultText(*result), "");
}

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
    const double now = Time::Unscaled();
    if (now < _nextPump) return;
    _nextPump = now + kPumpEvery;
    try {
        if (!InLobbyIdle()) {
            _idleSince = -1;
            return;
        }
        if (_idleSince < 0) _idleSince = now;
        if (now - _idleSince < kIdleBeforePump) return;
        if (RewardOn()) InfiniteTowerRewards::GrantPending();
        if (InfiniteTower::PendingResult) ShowResult();
    } catch (const std::exception&) {
    }
}

}  // namespace vorlane
