// The guild's rules from its tuning document, and what they derive: caps, the experience curve, buff rates, costs.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "arcade/GuildTuning.h"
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

// DonateCost never drops below these two floors, so a player with little rest-hunt income still
// pays at least 1,000,000 gold or 1,000 stone.
constexpr std::int64_t kGoldFloor = 1'000'000;
constexpr std::int64_t kStoneFloor = 1'000;
constexpr std::int64_t kFallbackDiaPerMin = 21;
constexpr int kDiamondKey = 2;

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647, so an oversized number in
// the document cannot turn negative.
int Narrow(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// A document that is not a map and a map without the key both give null, which Str turns into an
// empty string.
Json GuildManager::Get(const Json& d, std::string_view k) {
    if (!d.IsObject() || !d.Has(k)) return nullptr;
    return d[k];
}

std::string GuildManager::Str(const Json& d, std::string_view k) {
    const Json value = Get(d, k);
    return value.IsNull() ? std::string() : value.ToText();
}

bool GuildManager::ToBool(const Json& o) {
    return GuildFlag(o, false);
}

std::int64_t GuildManager::ToLong(const Json& o, std::int64_t def) {
    return GuildWhole(o, def);
}

double GuildManager::ToDouble(const Json& o, double def) {
    return GuildReal(o, def);
}

std::vector<Json> GuildManager::AsList(const Json& o) {
    return GuildList(o);
}

std::string GuildManager::NameKey(std::string_view name) {
    return PlainNameKey(name);
}

// A failed read keeps the rules and ConfigLoaded as they were, but onDone still runs, so a caller
// waiting on it is not left hanging. If the manager is gone when the answer arrives, nothing runs,
// onDone included.
void GuildManager::ReadConfig(std::function<void()> onDone) {
    const Ref<GuildManager> self(this);
    Cloud::Database().Read(CONFIG_PATH, [self, onDone = std::move(onDone)](const CloudResult& result) {
        if (!self) return;
        if (!result.Ok()) {
            if (onDone) onDone();
            return;
        }
        self->ApplyConfig(result.value.IsObject() ? result.value : Json());
        // Must come before the Open() calls below, which return false until this is set.
        self->ConfigLoaded = true;
        if (Open()) {
            self->Touch();
        } else {
            // A guild that is closed to this player must not leave the buff of an earlier state in
            // force.
            self->SetBuffLv(0);
        }
        GuildMenuEntry::SetVisible(Open());
        self->Changed();
        if (onDone) onDone();
    });
}

// Works in two parts. The switches, multipliers and lists up to the early return are replaced
// whatever the document is; everything after it changes only when the document is a map. The lists
// are cleared before being refilled, so reading the document again does not append duplicates.
void GuildManager::ApplyConfig(const Json& d) {
    const GuildTuning t = ReadGuild(d);
    _qa = t.qa;
    _tierMul = t.tierMul;
    _stoneOn = t.stoneOn;
    _stoneMul = t.stoneMul;
    _stonePerMinMax = t.stonePerMinMax;
    Shop.clear();
    CheckInTiers.clear();
    _diaPerMin.clear();
    Enabled = t.enabled;
    if (!d.IsObject()) return;
    MinVersion = t.minVersion;
    MaxMembers = t.maxMembers;
    MemberLvStep = t.memberLvStep;
    MemberLvAdd = t.memberLvAdd;
    MemberMaxAdd = t.memberMaxAdd;
    MaxLevel = t.maxLevel;
    MaxSubMasters = t.maxSubMasters;
    CreateCost = t.createCost;
    RenameCost = t.renameCost;
    JoinMinStage = t.joinMinStage;
    ProhibitedEnabled = t.prohibitedEnabled;
    BuffPerLv = t.buffPerLv;
    BuffCap = t.buffCap;
    ExpBase = t.expBase;
    ExpPow = t.expPow;
    ExpSteepFrom = t.expSteepFrom;
    ExpSteepMul = t.expSteepMul;
    BuffAtkMaxLv = t.buffAtkMaxLv;
    BuffExpMaxLv = t.buffExpMaxLv;
    GiftEnabled = t.giftEnabled;
    GiftDia = t.giftDia;
    // Without this section the coin and experience keep their earlier values, while the tiers and
    // diamond rates stay empty from the clearing above.
    if (d["checkIn"].IsObject()) {
        CheckInCoin = t.checkInCoin;
        CheckInExp = t.checkInExp;
        for (const GuildTuning::Tier& tier : t.tiers) CheckInTiers.push_back({tier.n, tier.dia, tier.minutes});
        for (const auto& [stage, dia] : t.diaPerMin) _diaPerMin.push_back({stage, dia});
    }
    if (d["donate"]["dia"].IsObject()) DonateDiaCost = t.donateDiaCost;
    DonateGoldMinutes = t.donateGoldMinutes;
    DonateStoneMinutes = t.donateStoneMinutes;
    for (const auto& [type, donation] :
         {std::pair{"gold", t.gold}, std::pair{"stone", t.stone}, std::pair{"dia", t.dia}}) {
        DonateRewards[type] = {Narrow(donation.exp), Narrow(donation.contrib), Narrow(donation.coin)};
    }
    // Cleared after the early return, unlike the shop and the tiers, so a document that is not a
    // map leaves the earlier rank rewards standing.
    BossRankRewards.clear();
    for (const auto& [to, dia] : t.rankRewards) BossRankRewards.push_back({to, dia});
    if (d["boss"].IsObject()) {
        BossEnabled = t.bossEnabled;
        BossEntryPerDay = t.entryPerDay;
        _closeDow = t.closeDow;
        _closeHour = t.closeHour;
        BossBattleSec = t.battleSec;
        BossRewardMul = t.rewardMul;
        BossCoinPerStage = Narrow(t.coinPerStage);
        BossContribHit = Narrow(t.contribHit);
        BossCoinHit = Narrow(t.coinHit);
        BossExpHit = Narrow(t.expHit);
        BossBattleTab = t.bossBattleTab;
        BossBattleLv = t.bossBattleLv;
        BossBattleAtkLv = t.bossBattleAtkLv;
    }
    for (const GuildTuning::ShopRow& row : t.shop) {
        Shop.push_back({row.id, Narrow(row.key), row.qty, row.price, Narrow(row.weekly), Narrow(row.needContrib)});
    }
}

// A listed user gets in while the guild is disabled, but still needs the loaded config and the
// content unlock. The empty-id test keeps a player without an id from matching an empty list
// entry.
bool GuildManager::Open() {
    const Ref<GuildManager> self = Existing();
    if (!self || !self->ConfigLoaded) return false;
    const std::string_view uid = AuthHelper::CurrentUserIdView();
    const bool listed = !uid.empty() && std::ranges::find(self->_qa, uid) != self->_qa.end();
    return (self->Enabled || listed) && ContentUnlocks::IsOpen(ContentUnlocks::GUILD);
}

// With 20 base members, 2 more per 5 levels and at most 10 extra, level 11 gives (10 / 5) * 2 = 4
// extra, so 24. MaxLevel must be at least 1, since std::clamp needs its bounds in order.
int GuildManager::MaxMembersAt(int lv) const {
    const int level = std::clamp(lv, 1, MaxLevel);
    const int added = MemberLvStep < 1 ? 0 : std::min(MemberMaxAdd, ((level - 1) / MemberLvStep) * MemberLvAdd);
    return std::max(1, MaxMembers + std::max(0, added));
}

// The level at which MaxMembersAt stops growing. The steps round up: a maximum of 10 in steps of 3
// takes 4 steps, and at 5 levels each that is level 21. Returns 1 when levels add no members.
int GuildManager::MemberCapLevel() const {
    if (MemberLvStep <= 0 || MemberLvAdd <= 0) return 1;
    const int steps = (MemberMaxAdd + MemberLvAdd - 1) / MemberLvAdd;
    return std::min(MaxLevel, MemberLvStep * steps + 1);
}

// The steep factor already applies once at ExpSteepFrom and compounds from there: starting at 30
// with a factor of 1.5, level 30 costs 1.5 times the plain curve and level 32 costs 3.375 times.
// The result is at least 1.
std::int64_t GuildManager::NeedExp(int lv) const {
    const int level = std::max(1, lv);
    double need = ExpBase * std::pow(static_cast<double>(level), ExpPow);
    if (ExpSteepFrom > 0 && level >= ExpSteepFrom) need *= std::pow(ExpSteepMul, level - ExpSteepFrom + 1);
    return std::max<std::int64_t>(1, RoundToInt64(need));
}

// A cap of 0 or less means no cap, for the level and the rate alike. At 0.01 per level, level 30
// with a level cap of 20 gives 0.2, which a BuffCap of 0.15 then cuts to 0.15.
double GuildManager::RateForLv(int lv, int capLv) const {
    const int level = capLv > 0 ? std::min(lv, capLv) : lv;
    const double rate = BuffPerLv * level;
    return BuffCap > 0 ? std::min(rate, BuffCap) : rate;
}

// The type of the second argument picks the overload: a bool lands here, an int above. Without atk
// only BuffCap limits the rate.
double GuildManager::RateForLv(int lv, bool atk) const {
    return RateForLv(lv, atk ? BuffAtkMaxLv : 0);
}

// Gold and stone prices follow the player's own income: 50,000 gold a minute over 60 minutes costs
// 3,000,000, while 5,000 a minute would give 300,000 and is raised to the floor. An unknown type
// costs 0, yet CanAfford still refuses it.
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
    // The sign is tested first because a negative cost cast to unsigned would become a huge price.
    if (type == "gold") return c <= 0 || account->Gold >= static_cast<std::uint64_t>(c);
    if (type == "stone") return account->PurifiedStone >= c;
    if (type == "dia") return account->Dia >= c;
    return false;
}

std::int64_t GuildManager::MyDiaPerMin() const {
    const AccountManager* account = AccountManager::Existing().Get();
    const int best = account ? account->BestStage() : 0;
    std::int64_t stage = -1, rate = 0;
    // Takes the highest step not above the best stage, in whatever order the steps come; on a tie
    // the later one wins. With steps 0, 100 and 300, a best stage of 250 uses the one at 100.
    for (const auto& [from, dia] : _diaPerMin) {
        if (from <= best && from >= stage) stage = from, rate = dia;
    }
    if (rate > 0) return rate;
    const Tables::Stage* row = Tables::Stage::Get(best);
    if (!row) return kFallbackDiaPerMin;
    // The keys and counts are parallel lists matched by index. A diamond key with no count beside
    // it is passed over, ending in the fallback.
    for (size_t i = 0; i < row->RestReward.size(); ++i) {
        if (row->RestReward[i] == kDiamondKey && i < row->RestRewardCount.size()) return row->RestRewardCount[i];
    }
    return kFallbackDiaPerMin;
}

// The array holds the tier's n, its fixed diamonds and its minutes. Positive minutes win over the
// fixed amount: 60 minutes at 21 a minute with a multiplier of 0.5 pay 630.
int GuildManager::TierDia(const std::array<std::int64_t, 3>* tr) const {
    if (!tr) return 0;
    if ((*tr)[2] > 0) {
        return Narrow(FloorToInt64(_tierMul * static_cast<double>(MyDiaPerMin()) * static_cast<double>((*tr)[2])));
    }
    return Narrow((*tr)[1]);
}

// The income is capped before the multipliers apply: 80 a minute under a maximum of 50, halved by
// _stoneMul over 60 minutes with _tierMul at 1, gives 1,500.
std::int64_t GuildManager::TierStone(const std::array<std::int64_t, 3>* tr) const {
    if (!tr || !_stoneOn || (*tr)[2] < 1) return 0;
    const double perMin = std::min(_stonePerMinMax, std::max(0.0, RestHuntBonus::StonePerMin()));
    return FloorToInt64(_tierMul * perMin * _stoneMul * static_cast<double>((*tr)[2]));
}

// Fractions are dropped: 15 diamonds at 1.5 pay 22.
std::int64_t GuildManager::RankRewardDia(std::int64_t dia) const {
    return TruncToInt64(static_cast<double>(dia) * BossRewardMul);
}

}  // namespace vorlane
