// The guild's rules from its tuning document, and what they derive: caps, the experience curve, buff rates, costs.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/Numbers.h"
#include "base/Strings.h"
#include "base/Unicode.h"
#include "game/app/title/AuthHelper.h"
#include "game/content/missions/ContentUnlocks.h"
#include "game/content/stages/RestHuntBonus.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/StageTables.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/GuildMenuEntry.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

constexpr std::int64_t kGoldFloor = 1'000'000;
constexpr std::int64_t kStoneFloor = 1'000;
constexpr std::int64_t kFallbackDiaPerMin = 21;
constexpr int kDiamondKey = 2;
constexpr double kOverflow = 9e18;

int Narrow(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

Json GuildManager::Get(const Json& d, std::string_view k) {
    if (!d.IsObject() || !d.Has(k)) return nullptr;
    return d[k];
}

std::string GuildManager::Str(const Json& d, std::string_view k) {
    const Json value = Get(d, k);
    return value.IsNull() ? std::string() : value.ToText();
}

bool GuildManager::ToBool(const Json& o) {
    if (o.IsBool()) return o.AsBool();
    if (o.IsNumber()) return o.AsDouble() != 0;
    if (o.IsText()) return ToLower(Trim(o.AsText())) == "true";
    return false;
}

std::int64_t GuildManager::ToLong(const Json& o, std::int64_t def) {
    if (o.IsNull()) return def;
    if (o.IsBool()) return o.AsBool() ? 1 : 0;
    if (o.IsInteger()) {
        if (o.GetKind() == Json::Kind::UInt && o.AsUInt64() > static_cast<std::uint64_t>(INT64_MAX)) return INT64_MAX;
        return o.AsInt64(def);
    }
    if (o.IsDouble()) {
        const double real = o.AsDouble();
        if (std::isnan(real)) return def;
        if (real >= kOverflow) return std::numeric_limits<std::int64_t>::max();
        if (real <= -kOverflow) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(RoundHalfEven(real));
    }
    if (o.IsText()) {
        const std::string text = Trim(o.AsText());
        std::int64_t whole = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
        if (error == std::errc() && end == text.data() + text.size()) return whole;
        if (error == std::errc::result_out_of_range) {
            return text.starts_with('-') ? std::numeric_limits<std::int64_t>::min()
                                         : std::numeric_limits<std::int64_t>::max();
        }
    }
    return def;
}

double GuildManager::ToDouble(const Json& o, double def) {
    if (o.IsNumber()) return o.AsDouble();
    if (o.IsBool()) return o.AsBool() ? 1 : 0;
    if (o.IsText()) {
        const std::string text = Trim(o.AsText());
        double real = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), real);
        if (error == std::errc() && end == text.data() + text.size()) return real;
    }
    return def;
}

std::vector<Json> GuildManager::AsList(const Json& o) {
    std::vector<Json> items;
    if (o.IsArray()) {
        for (const Json& item : o.Items()) items.push_back(item);
    } else if (o.IsObject()) {
        for (const JsonMember& member : o.Members()) items.push_back(member.value);
    }
    return items;
}

std::string GuildManager::NameKey(std::string_view name) {
    return PlainNameKey(name);
}

void GuildManager::ReadConfig(std::function<void()> onDone) {
    const Ref<GuildManager> self(this);
    Cloud::Database().Read(CONFIG_PATH, [self, onDone = std::move(onDone)](const CloudResult& result) {
        if (!self) return;
        if (!result.Ok()) {
            if (onDone) onDone();
            return;
        }
        self->ApplyConfig(result.value.IsObject() ? result.value : Json());
        self->ConfigLoaded = true;
        if (Open()) {
            self->Touch();
        } else {
            self->SetBuffLv(0);
        }
        GuildMenuEntry::SetVisible(Open());
        self->Changed();
        if (onDone) onDone();
    });
}

void GuildManager::ApplyConfig(const Json& d) {
    _qa.clear();
    Shop.clear();
    CheckInTiers.clear();
    _diaPerMin.clear();
    _tierMul = 1;
    _stoneOn = true;
    _stoneMul = 1;
    _stonePerMinMax = 1e12;
    if (!d.IsObject()) {
        Enabled = false;
        return;
    }
    const auto i32 = [&](std::string_view key, int def) { return Narrow(ToLong(Get(d, key), def)); };
    Enabled = ToBool(Get(d, "enabled"));
    MinVersion = Str(d, "minVersion");
    MaxMembers = i32("maxMembers", 10);
    MemberLvStep = i32("memberLvStep", 1);
    MemberLvAdd = i32("memberLvAdd", 1);
    MemberMaxAdd = i32("memberMaxAdd", 10);
    MaxLevel = std::max(1, i32("maxLevel", 50));
    MaxSubMasters = i32("maxSubMasters", 2);
    CreateCost = ToLong(Get(d, "createCost"), 10000);
    RenameCost = std::max<std::int64_t>(0, ToLong(Get(d, "renameCost"), 100000));
    JoinMinStage = i32("joinMinStage", 1030101);
    ProhibitedEnabled = Get(d, "prohibitedEnabled").IsNull() || ToBool(Get(d, "prohibitedEnabled"));
    BuffPerLv = ToDouble(Get(d, "buffPerLv"), 0.01);
    BuffCap = ToDouble(Get(d, "buffCap"), 0);
    ExpBase = ToDouble(Get(d, "expBase"), 1000);
    ExpPow = ToDouble(Get(d, "expPow"), 1.5);
    ExpSteepFrom = i32("expSteepFrom", 30);
    ExpSteepMul = ToDouble(Get(d, "expSteepMul"), 1.1);
    BuffAtkMaxLv = i32("buffAtkMaxLv", 20);
    BuffExpMaxLv = i32("buffExpMaxLv", 20);
    for (const Json& uid : AsList(Get(d, "qaUids"))) {
        if (!uid.IsNull()) _qa.push_back(uid.ToText());
    }

    const Json gift = Get(d, "gift");
    GiftEnabled = !gift.IsObject() || Get(gift, "enabled").IsNull() || ToBool(Get(gift, "enabled"));
    GiftDia = gift.IsObject() ? ToLong(Get(gift, "dia"), 10000) : 10000;

    if (const Json checkIn = Get(d, "checkIn"); checkIn.IsObject()) {
        CheckInCoin = Narrow(ToLong(Get(checkIn, "coin"), 50));
        CheckInExp = Narrow(ToLong(Get(checkIn, "exp"), 20));
        _tierMul = ToDouble(Get(checkIn, "tierMul"), 1);
        _stoneOn = Get(checkIn, "stone").IsNull() || ToBool(Get(checkIn, "stone"));
        _stoneMul = ToDouble(Get(checkIn, "stoneMul"), 1);
        _stonePerMinMax = ToDouble(Get(checkIn, "stonePerMinMax"), 1e12);
        const double perMember = ToDouble(Get(checkIn, "minutesPerMember"), 0);
        std::int64_t highest = 0;
        for (const Json& tier : AsList(Get(checkIn, "tiers"))) {
            if (!tier.IsObject()) continue;
            const std::int64_t n = ToLong(Get(tier, "n"), 0);
            const std::int64_t minutes =
                perMember > 0 ? TruncToInt64(perMember * static_cast<double>(std::max<std::int64_t>(0, n - highest)))
                              : ToLong(Get(tier, "minutes"), 0);
            highest = std::max(highest, n);
            CheckInTiers.push_back(
                {n, TruncToInt64(static_cast<double>(ToLong(Get(tier, "dia"), 0)) * _tierMul), minutes});
        }
        for (const Json& row : AsList(Get(checkIn, "diaPerMin"))) {
            if (row.IsObject()) _diaPerMin.push_back({ToLong(Get(row, "stage"), 0), ToLong(Get(row, "dia"), 0)});
        }
    }

    const Json donate = Get(d, "donate");
    const auto part = [&](const char* type) { return Get(donate, type); };
    if (part("dia").IsObject()) DonateDiaCost = ToLong(Get(part("dia"), "cost"), 500);
    DonateGoldMinutes = std::max(0.1, ToDouble(Get(part("gold"), "minutes"), 30));
    DonateStoneMinutes = std::max(0.1, ToDouble(Get(part("stone"), "minutes"), 30));
    for (const auto& [type, fallback] : {std::pair{"gold", 30}, std::pair{"stone", 50}, std::pair{"dia", 100}}) {
        const Json node = part(type);
        DonateRewards[type] = {Narrow(ToLong(Get(node, "exp"), fallback)),
                               Narrow(ToLong(Get(node, "contrib"), fallback)),
                               Narrow(ToLong(Get(node, "coin"), fallback))};
    }

    BossRankRewards.clear();
    if (const Json boss = Get(d, "boss"); boss.IsObject()) {
        const auto b32 = [&](std::string_view key, int def) { return Narrow(ToLong(Get(boss, key), def)); };
        BossEnabled = Get(boss, "enabled").IsNull() || ToBool(Get(boss, "enabled"));
        BossEntryPerDay = b32("entryPerDay", 3);
        _closeDow = b32("closeDow", 6);
        _closeHour = b32("closeHour", 22);
        BossBattleSec = b32("battleSec", 60);
        BossRewardMul = ToDouble(Get(boss, "rewardMul"), 1.0);
        BossCoinPerStage = b32("participateCoinPerStage", 50);
        BossContribHit = b32("contribHit", 20);
        BossCoinHit = b32("coinHit", 20);
        BossExpHit = b32("expHit", 30);
        for (const Json& row : AsList(Get(boss, "rankRewards"))) {
            if (row.IsObject()) BossRankRewards.push_back({ToLong(Get(row, "to"), 0), ToLong(Get(row, "dia"), 0)});
        }
        const Json battle = Get(boss, "battle");
        BossBattleTab = battle.IsObject() ? Narrow(ToLong(Get(battle, "tab"), -1)) : -1;
        BossBattleLv = battle.IsObject() ? ToLong(Get(battle, "bossLv"), 0) : 0;
        BossBattleAtkLv = battle.IsObject() ? ToLong(Get(battle, "bossAtkLv"), 0) : 0;
    }
    if (BossRankRewards.empty()) {
        BossRankRewards = {{1, 50000}, {3, 30000}, {10, 20000}, {50, 10000}, {1000000000, 5000}};
    }

    for (const Json& row : AsList(Get(d, "shop"))) {
        if (!row.IsObject()) continue;
        Shop.push_back({Str(row, "id"), Narrow(ToLong(Get(row, "key"), 0)), ToLong(Get(row, "qty"), 0),
                        ToLong(Get(row, "price"), 0), Narrow(ToLong(Get(row, "weekly"), 0)),
                        Narrow(ToLong(Get(row, "needContrib"), 0))});
    }
}

bool GuildManager::Open() {
    const Ref<GuildManager> self = Existing();
    if (!self || !self->ConfigLoaded) return false;
    const std::string uid = AuthHelper::CurrentUserId();
    const bool listed = !uid.empty() && std::ranges::find(self->_qa, uid) != self->_qa.end();
    return (self->Enabled || listed) && ContentUnlocks::IsOpen(ContentUnlocks::GUILD);
}

int GuildManager::MaxMembersAt(int lv) const {
    const int level = std::clamp(lv, 1, MaxLevel);
    const int added = MemberLvStep < 1 ? 0 : std::min(MemberMaxAdd, ((level - 1) / MemberLvStep) * MemberLvAdd);
    return std::max(1, MaxMembers + std::max(0, added));
}

int GuildManager::MemberCapLevel() const {
    if (MemberLvStep <= 0 || MemberLvAdd <= 0) return 1;
    const int steps = (MemberMaxAdd + MemberLvAdd - 1) / MemberLvAdd;
    return std::min(MaxLevel, MemberLvStep * steps + 1);
}

std::int64_t GuildManager::NeedExp(int lv) const {
    const int level = std::max(1, lv);
    double need = ExpBase * std::pow(static_cast<double>(level), ExpPow);
    if (ExpSteepFrom > 0 && level >= ExpSteepFrom) need *= std::pow(ExpSteepMul, level - ExpSteepFrom + 1);
    return std::max<std::int64_t>(1, RoundToInt64(need));
}

double GuildManager::RateForLv(int lv, int capLv) const {
    const int level = capLv > 0 ? std::min(lv, capLv) : lv;
    const double rate = BuffPerLv * level;
    return BuffCap > 0 ? std::min(rate, BuffCap) : rate;
}

double GuildManager::RateForLv(int lv, bool atk) const {
    return RateForLv(lv, atk ? BuffAtkMaxLv : 0);
}

std::int64_t GuildManager::DonateCost(const std::string& type) const {
    if (type == "gold") return std::max(kGoldFloor, TruncToInt64(RestHuntBonus::GoldPerMin() * DonateGoldMinutes));
    if (type == "stone") return std::max(kStoneFloor, TruncToInt64(RestHuntBonus::StonePerMin() * DonateStoneMinutes));
    if (type == "dia") return DonateDiaCost;
    return 0;
}

bool GuildManager::CanAfford(const std::string& type) const {
    return CanAfford(type, DonateCost(type));
}

bool GuildManager::CanAfford(const std::string& type, std::int64_t c) const {
    const AccountManager* account = AccountManager::Existing().Get();
    if (!account) return false;
    if (type == "gold") return c <= 0 || account->Gold >= static_cast<std::uint64_t>(c);
    if (type == "stone") return account->PurifiedStone >= c;
    if (type == "dia") return account->Dia >= c;
    return false;
}

std::int64_t GuildManager::MyDiaPerMin() const {
    const AccountManager* account = AccountManager::Existing().Get();
    const int best = account ? account->BestStage() : 0;
    std::int64_t stage = -1, rate = 0;
    for (const auto& [from, dia] : _diaPerMin) {
        if (from <= best && from >= stage) stage = from, rate = dia;
    }
    if (rate > 0) return rate;
    const Tables::Stage* row = Tables::Stage::Get(best);
    if (!row) return kFallbackDiaPerMin;
    for (size_t i = 0; i < row->RestReward.size(); ++i) {
        if (row->RestReward[i] == kDiamondKey && i < row->RestRewardCount.size()) return row->RestRewardCount[i];
    }
    return kFallbackDiaPerMin;
}

int GuildManager::TierDia(const std::array<std::int64_t, 3>* tr) const {
    if (!tr) return 0;
    if ((*tr)[2] > 0) {
        return Narrow(FloorToInt64(_tierMul * static_cast<double>(MyDiaPerMin()) * static_cast<double>((*tr)[2])));
    }
    return Narrow((*tr)[1]);
}

std::int64_t GuildManager::TierStone(const std::array<std::int64_t, 3>* tr) const {
    if (!tr || !_stoneOn || (*tr)[2] < 1) return 0;
    const double perMin = std::min(_stonePerMinMax, std::max(0.0, RestHuntBonus::StonePerMin()));
    return FloorToInt64(_tierMul * perMin * _stoneMul * static_cast<double>((*tr)[2]));
}

std::int64_t GuildManager::RankRewardDia(std::int64_t dia) const {
    return TruncToInt64(static_cast<double>(dia) * BossRewardMul);
}

}  // namespace vorlane
