#include "arcade/TuningShapes.h"

#include <algorithm>
#include <cmath>

#include "arcade/ArenaTuning.h"
#include "arcade/AttendanceTuning.h"
#include "arcade/CombatTuning.h"
#include "arcade/EventTuning.h"
#include "arcade/FeatureTuning.h"
#include "arcade/GearTuning.h"
#include "arcade/GuildTuning.h"
#include "arcade/MarketRewardsTuning.h"
#include "arcade/MiniGameEvent.h"
#include "arcade/RiftTuning.h"
#include "arcade/ShopTuning.h"
#include "arcade/Tolerant.h"
#include "arcade/TowerTuning.h"
#include "arcade/TuningReader.h"
#include "arcade/World7Tuning.h"
#include "base/DateTime.h"
#include "base/Format.h"
#include "base/Numbers.h"

namespace vorlane {
namespace {

constexpr int kMinutesPerDay = 24 * 60;
/// Beyond any minute of a day, and within an int.
constexpr double kMostMinute = 1e9;

using enum TuningShape;

constexpr TuningField kHotTimeFields[] = {
    {"startDay", Day}, {"endDay", Day}, {"allDay", Switch}, {"windows", List}, {"titleKey", Text}};
constexpr TuningField kEventsFields[] = {{"events", Map}};
constexpr TuningField kArenaRewardFields[] = {{"mode", Text}, {"ranks", List}};

std::string_view ShapeName(TuningShape shape) {
    switch (shape) {
        case Any: return "anything";
        case Map: return "a map";
        case List: return "a list";
        case Switch: return "true or false";
        case Whole: return "a whole number";
        case Number: return "a number";
        case Text: return "a text";
        case Day: return "a day as \"2026-03-04\"";
    }
    return "anything";
}

bool HasShape(const Json& value, TuningShape shape) {
    switch (shape) {
        case Any: return true;
        case Map: return value.IsObject();
        case List: return value.IsArray();
        case Switch: return value.IsBool();
        case Whole: return value.IsInteger();
        case Number: return value.IsNumber();
        case Text: return value.IsText();
        case Day: return value.IsText() && DateTime::ParseExact(value.AsText(), "yyyy-MM-dd").has_value();
    }
    return false;
}

/// A whole number of a window's pair, as a number or as its text; none for anything else.
std::optional<int> WholeMinute(const Json& value) {
    if (value.IsNumber()) {
        const double number = value.AsDouble();
        if (!(std::abs(number) < kMostMinute) || number != std::trunc(number)) return std::nullopt;
        return static_cast<int>(number);
    }
    if (value.IsText()) return ParseInt(value.AsText());
    return std::nullopt;
}

std::vector<std::string> HotTimeRules(const Json& value) {
    std::vector<std::string> problems;
    if (!ReadHotTimeExtra(value, &problems) && problems.empty()) problems.emplace_back("it gives no hot time");
    return problems;
}

void Tell(std::vector<std::string>* problems, const TuningReader& reader) {
    if (problems) problems->insert(problems->end(), reader.Problems().begin(), reader.Problems().end());
}

/// The rules of a node whose reader is shared: the problems that the reader meets.
template <auto read>
std::vector<std::string> ReaderRules(const Json& value) {
    std::vector<std::string> problems;
    read(value, &problems);
    return problems;
}

void ReadBossFarmInto(const Json& value, std::vector<std::string>* problems) {
    ReadBossFarm(value, problems);
}
void ReadPipInto(const Json& value, std::vector<std::string>* problems) {
    ReadPip(value, problems);
}
void ReadSkillResetInto(const Json& value, std::vector<std::string>* problems) {
    ReadSkillResetRate(value, 1, problems);
}
void ReadGoldenInto(const Json& value, std::vector<std::string>* problems) {
    ReadGolden(value, 0, problems);
}
/// Tells a reward's item that the game's tables lack, where they are given.
void TellUnknownItem(const TuningKeys& keys, std::int64_t key, const std::string& where,
                     std::vector<std::string>* problems) {
    if (keys.grantable && problems && !keys.grantable(static_cast<int>(key))) {
        problems->push_back(Format("{0}: {1} is no item that the game can grant", where, key));
    }
}
void ReadUsageInto(const Json& value, const TuningKeys& keys, std::vector<std::string>* problems) {
    for (const UsageEventTuning& event : ReadUsageEvents(value["events"], problems)) {
        for (const UsageCategoryTuning& cat : event.cats) {
            for (const UsageTierTuning& tier : cat.tiers) {
                for (const EventReward& item : tier.items) {
                    TellUnknownItem(keys, item.key, Format("events/{0}/cats/{1}/tiers/{2}", event.id, cat.id, tier.id),
                                    problems);
                }
            }
        }
    }
}
void ReadDebtInto(const Json& value, const TuningKeys& keys, std::vector<std::string>* problems) {
    for (const DebtRewardTuning& incident : ReadDebtRewards(value, problems)) {
        for (const EventReward& item : incident.rewards) TellUnknownItem(keys, item.key, incident.id, problems);
    }
}
void ReadSpendInto(const Json& value, const TuningKeys& keys, std::vector<std::string>* problems) {
    for (const SpendEventTuning& event : ReadSpendEvents(value, problems)) {
        for (const SpendTierTuning& tier : event.tiers) {
            for (const auto& [key, count] : tier.items) {
                TellUnknownItem(keys, key, Format("events/{0}/{1} KRW", event.id, tier.krw), problems);
            }
        }
    }
}
void ReadCoinBoostInto(const Json& value, std::vector<std::string>* problems) {
    ReadCoinBoost(value, problems);
}
void ReadCoinBoxChanceInto(const Json& value, std::vector<std::string>* problems) {
    ReadCoinBoxChance(value, problems);
}
void ReadMileageInto(const Json& value, std::vector<std::string>* problems) {
    ReadMileageEvent(value, problems);
}
void ReadGcInto(const Json& value, std::vector<std::string>* problems) {
    ReadGcTuning(value, problems);
}
void ReadCloudInto(const Json& value, std::vector<std::string>* problems) {
    ReadCloudGuards(value, problems);
}
void ReadHellMarketDisabledInto(const Json& value, std::vector<std::string>* problems) {
    ReadHellMarketDisabled(value, problems);
}
void ReadShopBlockInto(const Json& value, std::vector<std::string>* problems) {
    ReadShopBlock(value, problems);
}
void ReadShopSaleInto(const Json& value, std::vector<std::string>* problems) {
    ReadShopSale(value, problems);
}
void ReadShopLimitsInto(const Json& value, std::vector<std::string>* problems) {
    ReadShopLimits(value, problems);
}
void ReadHalloweenInto(const Json& value, std::vector<std::string>* problems) {
    ReadHalloween(value, problems);
}
void ReadFirstDaysInto(const Json& value, std::vector<std::string>* problems) {
    ReadFirstDays(value, {}, problems);
}
void ReadWingCollectionInto(const Json& value, std::vector<std::string>* problems) {
    ReadWingCollection(value, problems);
}
void ReadCollectionBonusInto(const Json& value, std::vector<std::string>* problems) {
    ReadCollectionBonus(value, problems);
}
void ReadMythicOpenInto(const Json& value, std::vector<std::string>* problems) {
    ReadMythicOpen(value, problems);
}
void ReadReforgeInto(const Json& value, std::vector<std::string>* problems) {
    ReadReforge(value, problems);
}
void ReadSkillCraftInto(const Json& value, std::vector<std::string>* problems) {
    ReadSkillCraft(value, problems);
}
void ReadSkillCoefficientsInto(const Json& value, std::vector<std::string>* problems) {
    ReadSkillCoefficients(value, problems);
}
void ReadMiniGamesInto(const Json& value, std::vector<std::string>* problems) {
    MiniGameEvent::Parse(value, problems);
}
void ReadShellEventInto(const Json& value, std::vector<std::string>* problems) {
    ReadShellEvent(value, {}, problems);
}
void ReadChatFilterInto(const Json& value, std::vector<std::string>* problems) {
    ReadChatFilterOn(value, problems);
}
void ReadRankingAllInto(const Json& value, std::vector<std::string>* problems) {
    ReadRankingAllVisible(value["visible"], problems);
}
void ReadGrowthPointInto(const Json& value, std::vector<std::string>* problems) {
    ReadGrowthPointOpen(value["enabled"], problems);
}
void ReadArenaInto(const Json& value, std::vector<std::string>* problems) {
    ReadArena(value, problems);
}
void ReadArenaRewardsInto(const Json& value, std::vector<std::string>* problems) {
    ReadArenaRewards(value, problems);
}
void ReadArenaDailyInto(const Json& value, std::vector<std::string>* problems) {
    ReadArenaDaily(value, problems);
}
void ReadArenaFirstWinInto(const Json& value, std::vector<std::string>* problems) {
    ReadArenaFirstWin(value, problems);
}
void ReadNewbieBoostInto(const Json& value, std::vector<std::string>* problems) {
    ReadNewbieBoost(value, {}, problems);
}
void ReadRankingWeeklyInto(const Json& value, std::vector<std::string>* problems) {
    ReadRankingWeekly(value, problems);
}
void ReadCrystalShardInto(const Json& value, std::vector<std::string>* problems) {
    ReadCrystalShard(value, {}, problems);
}
void ReadWebShopInto(const Json& value, std::vector<std::string>* problems) {
    ReadWebShopUrl(value["url"], problems);
}
void ReadServersInto(const Json& value, std::vector<std::string>* problems) {
    ReadServers(value, problems);
}
void ReadStatExtInto(const Json& value, std::vector<std::string>* problems) {
    ReadStatExt(value, problems);
}
void ReadImmortalInto(const Json& value, std::vector<std::string>* problems) {
    ReadImmortal(value, problems);
}
void ReadRateEventInto(const Json& value, std::vector<std::string>* problems) {
    ReadRateEvent(value, problems);
}
/// The rules of a shared reader that names rows of the game's tables.
template <auto read>
std::vector<std::string> KeyedRules(const Json& value, const TuningKeys& keys) {
    std::vector<std::string> problems;
    read(value, keys, &problems);
    return problems;
}

void ReadExchangeShopInto(const Json& value, const TuningKeys& keys, std::vector<std::string>* problems) {
    ReadExchangeShop(value, keys.grantable, problems);
}
void ReadBmRewardInto(const Json& value, const TuningKeys& keys, std::vector<std::string>* problems) {
    ReadBmReward(value, keys.product, problems);
}
void ReadHellMarketCostInto(const Json& value, const TuningKeys& keys, std::vector<std::string>* problems) {
    ReadHellMarketCost(value, keys.material, problems);
}
void ReadAttendanceEventsInto(const Json& value, const TuningKeys& keys, std::vector<std::string>* problems) {
    ReadAttendanceEvents(value, {.row = keys.attendance, .reward = keys.reward}, problems);
}
void ReadHellMarketEventsInto(const Json& value, std::vector<std::string>* problems) {
    ReadHellMarketEvents(value, problems);
}
void CheckHellMarketRewardsInto(const Json& value, const TuningKeys& keys, std::vector<std::string>* problems) {
    CheckHellMarketRewards(value, problems, keys.grantable);
}
void ReadGuildInto(const Json& value, std::vector<std::string>* problems) {
    ReadGuild(value, problems);
}
void ReadWorld7Into(const Json& value, std::vector<std::string>* problems) {
    ReadWorld7(value, problems);
}
void ReadTowerInto(const Json& value, std::vector<std::string>* problems) {
    ReadTower(value, problems);
}
void ReadRiftInto(const Json& value, std::vector<std::string>* problems) {
    ReadRift(value, problems);
}
void ReadUnsocketFreeInto(const Json& value, std::vector<std::string>* problems) {
    ReadUnsocketFree(value, problems);
}

// clang-format off
constexpr TuningNode kNodes[] = {
    {"config/hotTimeExtra", "Extra hot times: a range of days, all day or in daily windows of minutes",
     "추가 핫타임: 날짜 범위, 종일 또는 하루 중 분 단위 구간", Map, kHotTimeFields, HotTimeRules},
    {"config/coinBoost", "The timed event that multiplies Dark Coins", "다크 코인 배수 이벤트 기간", Map, {},
     ReaderRules<ReadCoinBoostInto>},
    {"config/coinBoxChance", "The multiplier of the coin box's drop chance", "코인 상자 드롭 확률 배수", Any, {},
     ReaderRules<ReadCoinBoxChanceInto>},
    {"config/bossFarm", "The boss farm's window and reward multiplier", "보스 파밍 시간대와 보상 배수", Map, {},
     ReaderRules<ReadBossFarmInto>},
    {"config/usageRewards", "Usage events: categories and tiers of rewards", "사용량 이벤트: 분류와 보상 단계", Map,
     kEventsFields, nullptr, KeyedRules<ReadUsageInto>},
    {"config/spendRewards", "Cumulative-spend events and their tiers", "누적 결제 이벤트와 단계", Map, kEventsFields,
     nullptr, KeyedRules<ReadSpendInto>},
    {"config/debtRewards", "Rewards for repaying an incident's debt", "사고 부채 상환 보상", Map, {},
     nullptr, KeyedRules<ReadDebtInto>},
    {"config/mileageEvent", "Extra mileage on paid purchases during a window", "기간 중 유료 구매 마일리지 추가", Map, {},
     ReaderRules<ReadMileageInto>},
    {"config/shellEvent", "The shell event's window", "조개 이벤트 기간", Map, {}, ReaderRules<ReadShellEventInto>},
    {"config/halloween", "The Halloween decorations", "할로윈 장식", Map, {}, ReaderRules<ReadHalloweenInto>},
    {"config/attendanceEvents", "The scheduled attendance event and play-time event: their days, rows and rewards",
     "예약된 출석 이벤트와 접속 시간 이벤트: 기간, 행, 보상", Map, {}, nullptr, KeyedRules<ReadAttendanceEventsInto>},
    {"config/firstDays", "A new player's first days", "신규 플레이어의 첫 며칠", Map, {}, ReaderRules<ReadFirstDaysInto>},
    {"config/newbieBoost", "The growth boost of new and returning players", "신규·복귀 플레이어 성장 부스트", Map, {},
     ReaderRules<ReadNewbieBoostInto>},
    {"config/arena", "The arena: damage scaling, its battles' rules and the day's challenges of one opponent",
     "아레나: 피해 배율, 전투 규칙, 같은 상대 하루 도전 횟수", Map, {}, ReaderRules<ReadArenaInto>},
    {"config/arenaRewards", "The arena's standing rewards by place", "아레나 순위 보상", Map, kArenaRewardFields,
     ReaderRules<ReadArenaRewardsInto>},
    {"config/arenaDaily", "The arena's daily reward", "아레나 일일 보상", Map, {}, ReaderRules<ReadArenaDailyInto>},
    {"config/arenaFirstWin", "The reward of the day's first arena win", "아레나 일일 첫 승리 보상", Map, {},
     ReaderRules<ReadArenaFirstWinInto>},
    {"config/rankingAll", "Whether the rankings show both servers", "두 서버 통합 랭킹 표시 여부", Map, {},
     ReaderRules<ReadRankingAllInto>},
    {"config/rankingWeekly", "The weekly ranking's bands and rewards", "주간 랭킹 구간과 보상", Map, {},
     ReaderRules<ReadRankingWeeklyInto>},
    {"config/guild", "Guild tuning and its minimum version", "길드 설정과 최소 버전", Map, {}, ReaderRules<ReadGuildInto>},
    {"config/chatFilterEnabled", "Whether chat is filtered", "채팅 필터 사용 여부", Any, {},
     ReaderRules<ReadChatFilterInto>},
    {"config/crystal", "The rift: its gate and cycle, raid, stages and rewards", "균열: 개방과 주기, 레이드, 단계, 보상",
     Map, {}, ReaderRules<ReadRiftInto>},
    {"config/crystalShard", "The rift's shards", "균열 조각", Map, {}, ReaderRules<ReadCrystalShardInto>},
    {"config/minigames", "The mini-games and their event", "미니게임과 이벤트", Map, {}, ReaderRules<ReadMiniGamesInto>},
    {"config/tower", "The tower: limits, floors, rewards, curve, balance and enrage",
     "탑: 제한, 층, 보상, 곡선, 밸런스, 분노", Map, {}, ReaderRules<ReadTowerInto>},
    {"config/world7", "The seventh world's rules", "일곱 번째 월드 규칙", Map, {}, ReaderRules<ReadWorld7Into>},
    {"config/combat", "Combat balance and combat power, with their layers for coming versions",
     "전투 밸런스와 전투력, 다음 버전용 레이어 포함", Map, {}, ReaderRules<ReadCombat>},
    {"config/skillCoef", "Skills' damage coefficients", "스킬 피해 계수", Any, {}, ReaderRules<ReadSkillCoefficientsInto>},
    {"config/skillReset", "What a skill reset refunds", "스킬 초기화 환급", Map, {}, ReaderRules<ReadSkillResetInto>},
    {"config/statExt", "Stat upgrades beyond the table's top level", "표 최고 레벨 이후 능력치 강화", Map, {},
     ReaderRules<ReadStatExtInto>},
    {"config/growthPoint", "The talent trees' switch", "특성 트리 스위치", Map, {}, ReaderRules<ReadGrowthPointInto>},
    {"config/collectionBonus", "The collections' bonus", "컬렉션 보너스", Map, {}, ReaderRules<ReadCollectionBonusInto>},
    {"config/wing", "Whether the arena profile carries the wing", "아레나 프로필 날개 표시", Map, {},
     ReaderRules<CheckWing>},
    {"config/wingCollection", "The wing collection event", "날개 컬렉션 이벤트", Map, {},
     ReaderRules<ReadWingCollectionInto>},
    {"config/golden", "Golden gear", "황금 장비", Map, {}, ReaderRules<ReadGoldenInto>},
    {"config/immortal", "The immortal gear's gate, prices and rates, and the mileage stone's sale",
     "불멸 장비 개방, 가격과 확률, 마일리지 스톤 판매", Map, {}, ReaderRules<ReadImmortalInto>},
    {"config/mythicOpen", "When mythic crafting opens", "신화 제작 개방", Map, {}, ReaderRules<ReadMythicOpenInto>},
    {"config/reforge", "The jewel reforge's switch and window", "보석 재련 스위치와 기간", Map, {},
     ReaderRules<ReadReforgeInto>},
    {"config/rateEvent", "The crafting rate event", "제작 확률 이벤트", Map, {}, ReaderRules<ReadRateEventInto>},
    {"config/skillCraft", "Skill crafting", "스킬 제작", Map, {}, ReaderRules<ReadSkillCraftInto>},
    {"config/unsocketFree", "Free unsocketing", "무료 소켓 해제", Map, {}, ReaderRules<ReadUnsocketFreeInto>},
    {"config/exchangeShop", "The exchange shop's catalogue", "교환 상점 목록", Map, {}, nullptr, KeyedRules<ReadExchangeShopInto>},
    {"config/shopBlock", "Products taken off sale", "판매 중지 상품", Any, {}, ReaderRules<ReadShopBlockInto>},
    {"config/shopLimit", "Purchase limits of products", "상품 구매 제한", Any, {}, ReaderRules<ReadShopLimitsInto>},
    {"config/shopSale", "Sale windows of products", "상품 판매 기간", Map, {}, ReaderRules<ReadShopSaleInto>},
    {"config/bmReward", "Bonus rewards of products", "상품 보너스 보상", Map, {}, nullptr, KeyedRules<ReadBmRewardInto>},
    {"config/hellMarketCost", "The market games' costs", "마켓 게임 비용", Map, {}, nullptr, KeyedRules<ReadHellMarketCostInto>},
    {"config/hellMarketDisabled", "Whether the market is closed", "마켓 닫힘 여부", Any, {},
     ReaderRules<ReadHellMarketDisabledInto>},
    {"config/hellMarketEvents", "The market's events", "마켓 이벤트", Map, {}, ReaderRules<ReadHellMarketEventsInto>},
    {"config/hellMarketRewards", "The market games' rewards and the costume set's completion", "마켓 게임 보상과 의상 세트 완성 보상",
     Map, {}, nullptr, KeyedRules<CheckHellMarketRewardsInto>},
    {"config/pip", "The battle in a small window", "작은 창 전투", Map, {}, ReaderRules<ReadPipInto>},
    {"config/gc", "Memory collection of the game", "게임 메모리 정리", Any, {}, ReaderRules<ReadGcInto>},
    {"config/cloud", "Cloud saving's guards", "클라우드 저장 보호", Map, {}, ReaderRules<ReadCloudInto>},
    {"config/webShop", "The web shop's address", "웹 상점 주소", Map, {}, ReaderRules<ReadWebShopInto>},
    {"config/servers", "The second server: open, minimum version, testers", "두 번째 서버: 개방, 최소 버전, 테스터", Map, {},
     ReaderRules<ReadServersInto>},
};
// clang-format on

}  // namespace

std::span<const TuningNode> TuningNodes() {
    return kNodes;
}

const TuningNode* TuningNodeOf(std::string_view path) {
    for (const TuningNode& node : kNodes) {
        if (path == node.path || (path.starts_with(node.path) && path[node.path.size()] == '/')) return &node;
    }
    return nullptr;
}

std::vector<std::string> CheckTuning(const TuningNode& node, const Json& value, const TuningKeys& keys) {
    std::vector<std::string> problems;
    if (value.IsNull()) return problems;
    if (!HasShape(value, node.shape)) {
        problems.push_back(Format("{0} must be {1}", node.path, ShapeName(node.shape)));
        return problems;
    }
    for (const TuningField& field : node.fields) {
        const Json& member = value[field.name];
        if (!member.IsNull() && !HasShape(member, field.shape)) {
            problems.push_back(Format("{0} must be {1}", field.name, ShapeName(field.shape)));
        }
    }
    if (problems.empty() && node.keyedRules) problems = node.keyedRules(value, keys);
    if (problems.empty() && node.rules) problems = node.rules(value);
    return problems;
}

std::optional<HotTimeExtraTuning> ReadHotTimeExtra(const Json& value, std::vector<std::string>* problems) {
    const auto tell = [problems](std::string problem) {
        if (problems) problems->push_back(std::move(problem));
    };
    if (!value.IsObject()) return std::nullopt;
    if (!value.Has("startDay") || !value.Has("endDay")) {
        tell("startDay and endDay are both needed");
        return std::nullopt;
    }
    const std::optional<DateTime> first = DateTime::ParseExact(value["startDay"].ToText(), "yyyy-MM-dd");
    const std::optional<DateTime> last = DateTime::ParseExact(value["endDay"].ToText(), "yyyy-MM-dd");
    if (!first || !last) {
        tell("startDay and endDay are days, as \"2026-03-04\"");
        return std::nullopt;
    }
    if (*last < *first) tell("endDay comes before startDay");

    HotTimeExtraTuning tuning{.startDay = first->ToString("yyyy-MM-dd"), .endDay = last->ToString("yyyy-MM-dd")};
    tuning.allDay = value["allDay"].IsBool() && value["allDay"].AsBool();
    int index = 0;
    for (const Json& entry : value["windows"].Items()) {
        const std::optional<int> start = entry.Items().size() >= 2 ? WholeMinute(entry[0]) : std::nullopt;
        const std::optional<int> end = entry.Items().size() >= 2 ? WholeMinute(entry[1]) : std::nullopt;
        if (start && end && 0 <= *start && *start < *end && *end <= kMinutesPerDay) {
            tuning.windows.emplace_back(*start, *end);
        } else {
            tell(Format("window {0} is not [from, until] in minutes of the day, from 0 to 1440", index));
        }
        ++index;
    }
    if (!tuning.allDay && tuning.windows.empty()) {
        tell("it needs \"allDay\": true or at least one window");
        return std::nullopt;
    }
    if (value.Has("titleKey")) tuning.titleKey = value["titleKey"].ToText();
    return tuning;
}

BossFarmTuning ReadBossFarm(const Json& value, std::vector<std::string>* problems) {
    TuningReader reader(value);
    BossFarmTuning tuning;
    tuning.durationSec = reader.Int("durationSec", BossFarmTuning::kDefaultDurationSec, BossFarmTuning::kMinDurationSec,
                                    BossFarmTuning::kMaxDurationSec);
    tuning.rewardMul = reader.Float("rewardMul", BossFarmTuning::kDefaultRewardMul, 1, BossFarmTuning::kMaxRewardMul);
    Tell(problems, reader);
    return tuning;
}

PipTuning ReadPip(const Json& value, std::vector<std::string>* problems) {
    TuningReader reader(value);
    PipTuning tuning{
        .enabled = reader.Bool("enabled", false),
        .autoEnter = reader.Bool("autoEnter", true),
        .hideUi = reader.Bool("hideUi", true),
        .mute = reader.Bool("mute", true),
        .renderInterval = reader.Int("renderInterval", PipTuning::kDefaultInterval, 1, PipTuning::kLongestInterval)};
    Tell(problems, reader);
    return tuning;
}

std::optional<double> ReadSkillResetRate(const Json& value, double fallback, std::vector<std::string>* problems) {
    TuningReader reader(value);
    const double rate = reader.Double("refundRate", fallback, 0, 1);
    Tell(problems, reader);
    if (!reader.AllValid()) return std::nullopt;
    return rate;
}

std::optional<GoldenTuning> ReadGolden(const Json& value, double fallbackRate, std::vector<std::string>* problems) {
    TuningReader reader(value);
    const GoldenTuning tuning{.enabled = reader.Bool("enabled"), .rate = reader.Double("rate", fallbackRate, 0, 1)};
    Tell(problems, reader);
    if (!reader.AllValid()) return std::nullopt;
    return tuning;
}

CollectionBonusTuning ReadCollectionBonus(const Json& value, std::vector<std::string>* problems) {
    CollectionBonusTuning tuning;
    if (!value.IsObject()) return tuning;
    TuningReader reader(value);
    using Bonus = CollectionBonusTuning;
    tuning = {.on = reader.Bool("on", false),
              .kKnow = reader.Double("kKnow", Bonus::DEF_KNOW, 0, 1),
              .kEnh = reader.Double("kEnh", Bonus::DEF_ENH, 0, 1),
              .kTitle = reader.Double("kTitle", Bonus::DEF_TITLE, 0, 1),
              .kMem = reader.Double("kMem", Bonus::DEF_MEM, 0, 1),
              .kTruth = reader.Double("kTruth", Bonus::DEF_TRUTH, 0, 1),
              .arena = reader.Bool("arena", false),
              .dmg = reader.Bool("dmg", true),
              .hp = reader.Bool("hp", true),
              .cap = reader.Double("cap", Bonus::DEF_CAP, 0, 100)};
    Tell(problems, reader);
    return tuning;
}

MythicOpenTuning ReadMythicOpen(const Json& value, std::vector<std::string>* problems) {
    TuningReader reader(value);
    MythicOpenTuning tuning{
        .maxGrade = reader.Int("maxGradeV2", MythicOpenTuning::BASE_MAX_GRADE, MythicOpenTuning::BASE_MAX_GRADE,
                               MythicOpenTuning::TOP_MYTHIC_GRADE),
        .shop = reader.Bool("shopV2"),
        .shopT8 = reader.Bool("shopT8"),
        .enchantPick = reader.Bool("enchantPick")};
    Tell(problems, reader);
    for (const auto& [grade, rate] : Tolerant::NumberedEntries(value["craftRate"])) {
        const std::optional<double> percent = rate.IsBool() ? std::nullopt : Tolerant::Double(rate);
        if (grade >= 1 && grade <= MythicOpenTuning::TOP_ITEM_GRADE && percent && *percent >= 0 && *percent <= 100) {
            tuning.craftRate[grade] = static_cast<float>(*percent);
        } else if (problems) {
            problems->push_back(Format("craftRate {0}: a grade 1 to 11 takes a percent from 0 to 100", grade));
        }
    }
    return tuning;
}

ReforgeTuning ReadReforge(const Json& value, std::vector<std::string>* problems) {
    if (!value.IsObject()) return {};
    TuningReader switches(value);
    ReforgeTuning next;
    next._enabled = switches.BoolOrInt("enabled");
    next._gemMerge = switches.BoolOrInt("gemMerge", true);
    TuningReader bounds(value);
    next._startMs = std::max<std::int64_t>(bounds.Int64("start", 0), 0);
    next._endMs = std::max<std::int64_t>(bounds.Int64("end", 0), 0);
    next._needCount = std::max(bounds.Int("needCount", 0), 0);
    Tell(problems, switches);
    Tell(problems, bounds);
    return bounds.AllValid() ? next : ReforgeTuning{};
}

std::optional<SkillCraftTuning> ReadSkillCraft(const Json& value, std::vector<std::string>* problems) {
    TuningReader reader(value);
    const SkillCraftTuning tuning{.open = reader.Bool("open", SkillCraftTuning::DEFAULT_OPEN),
                                  .maxGrade = reader.Int("maxGrade", SkillCraftTuning::DEFAULT_MAX_GRADE,
                                                         SkillCraftTuning::MIN_GRADE, SkillCraftTuning::MAX_GRADE)};
    Tell(problems, reader);
    if (!reader.AllValid()) return std::nullopt;
    return tuning;
}

std::map<int, float> ReadSkillCoefficients(const Json& value, std::vector<std::string>* problems) {
    std::map<int, float> read;
    for (const auto& [key, coefficient] : Tolerant::NumberedEntries(value)) {
        const float taken = coefficient.AsFloat();
        if (taken > 0 && taken <= kMostSkillCoefficient) {
            read[key] = taken;
        } else if (problems) {
            problems->push_back(Format("skill {0}: a coefficient is a number above 0 up to 1,000,000", key));
        }
    }
    return read;
}

UnsocketFreeTuning ReadUnsocketFree(const Json& value, std::vector<std::string>* problems) {
    UnsocketFreeTuning tuning;
    if (!value.IsObject()) return tuning;
    TuningReader reader(value);
    tuning.enabled = reader.BoolOrInt("enabled");
    tuning.startMs = std::max<std::int64_t>(reader.Int64("start", 0), 0);
    tuning.endMs = std::max<std::int64_t>(reader.Int64("end", 0), 0);
    Tell(problems, reader);
    if (!reader.AllValid()) tuning = {};
    return tuning;
}

}  // namespace vorlane
