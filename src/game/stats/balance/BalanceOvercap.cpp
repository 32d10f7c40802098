/*
 * Turns stats beyond their caps into damage multipliers, in two separate ways. The conversion
 * makes one factor per stat and multiplies them; the overcap adds weighted bonuses into a single
 * sum. Both start from StatsOf, which reads an actor under a chosen set of buffs, and both end at
 * 1 or more. Live and arena results sit in timed caches shared by the whole file, which the
 * Invalidate methods drop early. Permanent results and those for given settings are worked out on
 * each call.
 */
#include <algorithm>
#include <cmath>

#include "base/Numbers.h"
#include "base/RunState.h"
#include "base/ScopeGuard.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/stats/balance/TimedValue.h"
#include "game/stats/balance/ZrBalanceConfig.h"

namespace vorlane {
namespace {

using Config = ZrBalanceConfig;

constexpr double kCacheSeconds = 2;
constexpr int kLinearMode = 1;
// Any mode other than these two falls through to the log10 formula in Convert.
constexpr int kLog2Mode = 2;
constexpr float kMaxCountedCdr = 100;
/// Bounds of what temporary buffs can do to a conversion in the arena.
constexpr float kMinLiveRatio = 0.5f;
constexpr float kMaxLiveRatio = 50;

/// A cached multiplier of whoever the arena opponent is.
class OpponentValue {
public:
    template <class Compute>
    float Get(Ref<ArenaEnemyControl> opponent, Compute compute) {
        // Stores the new opponent and compares the old one in a single step. Without the reset, a
        // new opponent would be given the previous one's multiplier until the cache ran out.
        if (std::exchange(owner, opponent) != opponent) value.Invalidate();
        return value.Get(compute);
    }
    void Invalidate() { value.Invalidate(); }

private:
    Ref<ArenaEnemyControl> owner;
    TimedValue<float> value{kCacheSeconds};
};

constinit TimedValue<float> _conv(kCacheSeconds);
constinit TimedValue<float> _myConvLive(kCacheSeconds);
constinit TimedValue<float> _ocLive(kCacheSeconds);
constinit TimedValue<float> _ocArenaMy(kCacheSeconds);
constinit OpponentValue _enemyConv;
constinit OpponentValue _ocArenaEn;
const bool kKept = RunState::Keep(_conv, _myConvLive, _ocLive, _ocArenaMy, _enemyConv, _ocArenaEn);

// ---- Reading an actor ----

/// Which buffs count. A snapshot leaves out those of advertisements and hot times.
enum class Buffs { Live, Permanent, Snapshot, PermanentSnapshot };

// The buff calculation reads two global flags, so a snapshot sets them for the length of this
// call. The guard is made before they change and puts the old values back on leaving, even after
// an exception. The gem figures are not read here; HeroStats and ArenaOvercap fill them in.
OvercapStats StatsOf(Ref<ObjectControl> actor, Buffs buffs) {
    const ScopeGuard restore([skipAds = ObjectControl::PowerSkipAdBuffs, permOnly = ObjectControl::SnapshotPermOnly] {
        ObjectControl::PowerSkipAdBuffs = skipAds;
        ObjectControl::SnapshotPermOnly = permOnly;
    });
    if (buffs == Buffs::Snapshot || buffs == Buffs::PermanentSnapshot) {
        ObjectControl::PowerSkipAdBuffs = true;
        ObjectControl::SnapshotPermOnly = buffs == Buffs::PermanentSnapshot;
    }

    const auto buffed = [&](double value, BUFF_STAT stat) {
        // Permanent uses a calculation of its own, while PermanentSnapshot uses the ordinary one
        // with SnapshotPermOnly set.
        return buffs == Buffs::Permanent ? actor->PermanenceBuffValueCalculation(value, stat, actor)
                                         : actor->BuffValueCalculation(value, stat, actor);
    };
    // Stats without a base value are measured by sending a known number through the buffs: a
    // cooldown result of 13 from 10 gives 0.3, and a resistance result of 1.2 from 1 gives 0.2.
    return {
        .crit = static_cast<float>(buffed(actor->StatOf(STAT::CRI_RATE), BUFF_STAT::CRITICAL_RATE)),
        .aspd = static_cast<float>(buffed(actor->StatOf(STAT::ATTACK_SPD), BUFF_STAT::ATTACK_SPEED)),
        .cdr = (static_cast<float>(buffed(10, BUFF_STAT::COOLTIME)) - 10) / 10,
        .res = static_cast<float>(buffed(1, BUFF_STAT::DMG_RESIST)) - 1,
        .sres = static_cast<float>(buffed(1, BUFF_STAT::SKILL_RESIST)) - 1,
        .hpMax = buffed(actor->StatOf(STAT::HP), BUFF_STAT::HP_MAX),
        .defV = buffed(actor->StatOf(STAT::DEFENSE), BUFF_STAT::DEFENSE),
        .cdm = buffed(actor->StatOf(STAT::CRI_DMG), BUFF_STAT::CRITICAL_DAMAGE),
    };
}

// HeroStats uses the hero without checking, so its callers must ask this first.
bool HeroIsReady() {
    return PlayerControl::Instance && PlayerControl::Instance->Stat;
}

OvercapStats HeroStats(Buffs buffs) {
    OvercapStats stats = StatsOf(PlayerControl::Instance, buffs);
    stats.gemAtkRaw = PlayerControl::GemAtkDownRaw;
    stats.gemDefRaw = PlayerControl::GemDefDownRaw;
    return stats;
}

// ---- Terms ----

float Sane(float multiplier) {
    // NaN, infinity and anything up to 1 become 1, so a stat below its cap never lowers damage.
    return std::isfinite(multiplier) && multiplier > 1 ? multiplier : 1;
}

// A negative weight means "not set" and falls back to the common one. 0 is a real setting that
// switches the term off.
float OwnWeightOr(float own, float common) {
    return own >= 0 ? own : common;
}

float LinTerm(const BalanceParams& p, float m) {
    // convLinCap limits the bonus, not the multiplier: a cap of 2 allows up to 3. At 0 or below
    // there is no limit.
    return p.convLinCap > 0 ? std::min(Sane(m), 1 + p.convLinCap) : Sane(m);
}

float Log2TermK(float ratio, float weight) {
    // Four times the cap with weight 0.5 gives 2: two doublings at 0.5 each, plus 1.
    return weight * std::log2(Sane(ratio)) + 1;
}

float ConvTerm(const BalanceParams& p, float x) {
    // Returns the bonus alone, and callers add the 1. With convA 0.5 an x of 9 gives 0.5, unless
    // convCap is lower.
    return x > 0 ? std::min(p.convCap, p.convA * std::log10(x + 1)) : 0;
}

/// The conversion's multiplier for each axis.
struct Conversion {
    float crit = 1;
    float aspd = 1;
    float cdr = 1;
    float atkDown = 1;
    float defDown = 1;

    // Leaves out the two gem terms, so it can be used on stats whose gem figures were not filled
    // in.
    float Axes() const { return crit * aspd * cdr; }
    float Total() const { return Sane(Axes() * atkDown * defDown); }
};

// For twice the critical cap, linear mode gives 2 and log2 mode with weight 0.5 gives 1.5, both
// before convLinCap. The default mode takes a log10 of the excess instead.
Conversion Convert(const BalanceParams& p, const OvercapStats& stats) {
    Conversion terms;
    if (p.convMode == kLinearMode) {
        terms.crit = LinTerm(p, stats.crit / Config::CRIT_CAP);
        terms.aspd = LinTerm(p, stats.aspd / Config::AS_CAP);
        // Cooldown counts by its distance above the cap, not by its ratio to it.
        terms.cdr = LinTerm(p, stats.cdr - Config::CDR_CAP + 1);
    } else if (p.convMode == kLog2Mode) {
        terms.crit = LinTerm(p, Log2TermK(stats.crit / Config::CRIT_CAP, p.convK2));
        terms.aspd = LinTerm(p, Log2TermK(stats.aspd / Config::AS_CAP, OwnWeightOr(p.convK2As, p.convK2)));
        terms.cdr = LinTerm(p, Config::CdrTerm(p, stats.cdr));
    } else {
        terms.crit = 1 + ConvTerm(p, (stats.crit - Config::CRIT_CAP) / 100);
        terms.aspd = 1 + ConvTerm(p, (stats.aspd - Config::AS_CAP) / Config::AS_CAP);
        terms.cdr = 1 + ConvTerm(p, (stats.cdr - Config::CDR_CAP) / 0.1f);
    }
    // The gem terms are linear in every mode. Below the cap the value falls under 1, and LinTerm
    // lifts it back.
    terms.atkDown = LinTerm(p, 1 + p.convDebuffK * (stats.gemAtkRaw - PlayerControl::GEM_ATKDOWN_CAP));
    terms.defDown = LinTerm(p, 1 + p.convDebuffK * (stats.gemDefRaw - PlayerControl::GEM_DEFDOWN_CAP));
    return terms;
}

void Publish(const Conversion& terms) {
    Config::ConvCritMul = terms.crit;
    Config::ConvAsMul = terms.aspd;
    Config::ConvCdrMul = terms.cdr;
    Config::ConvAtkDownMul = terms.atkDown;
    Config::ConvDefDownMul = terms.defDown;
}

// Also records the stats and factors it used in Config's static members. It runs only when the
// cache needs a value, so those figures are as old as the cached multiplier.
float MeasureLiveConversion() {
    if (!HeroIsReady()) return 1;
    const OvercapStats stats = HeroStats(Buffs::Live);
    Config::LastCrit = stats.crit;
    Config::LastAs = stats.aspd;
    Config::LastCdr = stats.cdr;
    Config::LastAtkDown = stats.gemAtkRaw;
    Config::LastDefDown = stats.gemDefRaw;

    const Conversion terms = Convert(Config::Cur(), stats);
    Publish(terms);
    return terms.Total();
}

/// A permanent conversion, raised by as much as the actor's temporary buffs raise its three axes.
float WithTemporaryBuffs(const BalanceParams& p, Ref<ObjectControl> actor, float permanent) {
    // Both readings leave out advertisement buffs, so only the other temporary ones make the
    // difference. Axes of 3 against 2 give 1.5, which raises a permanent 1.8 to 2.7.
    const float ratio = Convert(p, StatsOf(actor, Buffs::Snapshot)).Axes() /
                        Convert(p, StatsOf(actor, Buffs::PermanentSnapshot)).Axes();
    return std::max(1.0f, permanent * (std::isfinite(ratio) ? Clamp(ratio, kMinLiveRatio, kMaxLiveRatio) : 1));
}

// Resolves the fallbacks once: ocK when set, then the stat's own weight, then convK2. With ocK and
// convK2As both at -1 and convK2 at 0.3, attack speed weighs 0.3.
struct OvercapWeights {
    explicit OvercapWeights(const BalanceParams& p)
        : base(OwnWeightOr(p.ocK, p.convK2)),
          aspd(OwnWeightOr(p.ocK, OwnWeightOr(p.convK2As, p.convK2))),
          cdr(OwnWeightOr(p.ocK, OwnWeightOr(p.convK2Cdr, p.convK2))),
          defense(OwnWeightOr(p.defOverK, base)) {}

    // Must stay declared before defense, whose initialiser reads it: members are initialised in
    // the order of declaration.
    float base;
    float aspd;
    float cdr;
    float defense;
};

/// How many times a value has doubled beyond its cap.
double Doublings(double value, double cap) {
    // Four times the cap gives 2; at the cap or below gives 0.
    return value > cap ? std::log2(value / cap) : 0;
}

bool OvercapOn(const BalanceParams& p) {
    return p.enabled && p.convOn && p.overcapAll;
}

float OvercapMultiplier(const BalanceParams& p, const OvercapStats& stats) {
    const auto multiplier = static_cast<float>(Config::OcBonusProfile(p, stats) + 1);
    return Sane(p.convLinCap > 0 ? std::min(multiplier, 1 + p.convLinCap) : multiplier);
}

}  // namespace

// The linear form adds the distance above the cap to 1; otherwise each doubling of the cap adds
// the weight. A value that is not finite gives 1.
float ZrBalanceConfig::CdrTerm(const Params& p, float cdr) {
    if (!std::isfinite(cdr) || cdr <= CDR_CAP) return 1;
    return p.cdrLinear ? cdr - CDR_CAP + 1 : Log2TermK(cdr / CDR_CAP, OwnWeightOr(p.convK2Cdr, p.convK2));
}

float ZrBalanceConfig::ConvMul() {
    if (CapRules()) return _conv.Get(MeasureLiveConversion);
    // Resets the published factors to 1, so that figures from an earlier measurement do not linger
    // while the rules are off.
    Publish({});
    return 1;
}

// Worked out on each call, without touching the cache or the published factors.
float ZrBalanceConfig::ConvMulPermanent() {
    return CapRules() && HeroIsReady() ? Convert(Cur(), HeroStats(Buffs::Permanent)).Total() : 1;
}

float ZrBalanceConfig::MyConvLiveArena(const Params& p) {
    if (!p.enabled || !p.convOn) return 1;
    return _myConvLive.Get(
        [&] { return HeroIsReady() ? WithTemporaryBuffs(p, PlayerControl::Instance, ConvMulPermanent()) : 1; });
}

// SnapConv stands in for the permanent conversion, and the opponent's present temporary buffs then
// raise or lower it.
float ZrBalanceConfig::EnemyConvLive(Ref<ArenaEnemyControl> en, const Params& p) {
    return en ? _enemyConv.Get(en, [&] { return WithTemporaryBuffs(p, en, en->SnapConv); }) : 1;
}

// Returns the bonus without the 1. Terms are added, not multiplied: critical rate at twice its cap
// and attack speed at four times, both with weight 0.5, give 0.5 + 1 = 1.5, a multiplier of 2.5.
double ZrBalanceConfig::OcBonusProfile(const Params& p, const OvercapStats& stats) {
    const OvercapWeights weights(p);
    double sum = Doublings(stats.crit, CRIT_CAP) * weights.base;
    sum += Doublings(stats.aspd, AS_CAP) * weights.aspd;
    sum += Doublings(std::min(stats.cdr, kMaxCountedCdr), CDR_CAP) * weights.cdr;
    sum += Doublings(stats.res, RESIST_CAP) * weights.base;
    sum += Doublings(stats.sres, RESIST_CAP) * weights.base;

    if (stats.hpMax > 0) {
        // The defence that stops 70 percent of an attack worth a third of the hero's health.
        const double enough = stats.hpMax / 3 * DefAtkMulOf(p) * (7.0 / 3);
        // With 3000 health and an attack factor of 1, enough is about 2333, so a defence of about
        // 4667 counts as one doubling.
        sum += Doublings(stats.defV, enough) * weights.defense;
    }
    // Critical damage has no cap here: at the reference value it already adds critDmgK once. The
    // lower bound of 1 prevents a division by zero.
    if (stats.cdm > 0 && p.critDmgK > 0) sum += std::log2(stats.cdm / std::max(1.0f, p.critDmgRef) + 1) * p.critDmgK;

    // Gem reductions count by the plain amount above their cap, not by doublings.
    sum += std::max(0.0, double{stats.gemAtkRaw} - PlayerControl::GEM_ATKDOWN_CAP) * p.convDebuffK;
    sum += std::max(0.0, double{stats.gemDefRaw} - PlayerControl::GEM_DEFDOWN_CAP) * p.convDebuffK;
    return sum;
}

// Tells that the overcap is switched on while none of the weights compared here is above 0.
bool ZrBalanceConfig::OvercapInert(const Params& p) {
    const OvercapWeights weights(p);
    return OvercapOn(p) && std::max({weights.base, weights.aspd, weights.cdr, weights.defense, p.convDebuffK}) <= 0;
}

float ZrBalanceConfig::OvercapNumber(bool permanent, const Params* pOverride) {
    const Params& p = pOverride ? *pOverride : Cur();
    if (!OvercapOn(p) || !HeroIsReady()) return 1;

    const auto measure = [&] { return OvercapMultiplier(p, HeroStats(permanent ? Buffs::Permanent : Buffs::Live)); };
    // These results stay out of the cache and LastOvercap, which hold the live value under the
    // current settings; a trial with other settings would otherwise leak into real hits.
    if (permanent || pOverride) return measure();
    LastOvercap = _ocLive.Get(measure);
    return LastOvercap;
}

// The gem figures come from the caller because StatsOf does not read them. A negative cdrOverride
// keeps the cooldown just measured.
float ZrBalanceConfig::ArenaOvercap(Ref<ObjectControl> u, float gemAtkRaw, float gemDefRaw, float cdrOverride) {
    if (!OvercapOn(Cur()) || !u) return 1;
    OvercapStats stats = StatsOf(u, Buffs::Snapshot);
    stats.gemAtkRaw = gemAtkRaw;
    stats.gemDefRaw = gemDefRaw;
    if (cdrOverride >= 0) stats.cdr = cdrOverride;
    return OvercapMultiplier(Cur(), stats);
}

// The -1 keeps the hero's own measured cooldown, while EnemyOcArena passes the figure stored on
// the opponent.
float ZrBalanceConfig::MyOcArena() {
    return _ocArenaMy.Get([] {
        if (!HeroIsReady()) return 1.0f;
        return ArenaOvercap(PlayerControl::Instance, PlayerControl::GemAtkDownRaw, PlayerControl::GemDefDownRaw, -1);
    });
}

float ZrBalanceConfig::EnemyOcArena(Ref<ArenaEnemyControl> en) {
    if (!en) return 1;
    return _ocArenaEn.Get(
        en, [&] { return ArenaOvercap(en, en->GemAtkDownRawSnap, en->GemDefDownRawSnap, en->SnapCdrRaw); });
}

void ZrBalanceConfig::InvalidateArenaOc() {
    _ocArenaMy.Invalidate();
    _ocArenaEn.Invalidate();
}

// Drops only the value behind ConvMul; the arena conversions have caches of their own.
void ZrBalanceConfig::InvalidateLiveConversion() {
    _conv.Invalidate();
}

// LastOvercap keeps its old number until the next live OvercapNumber measures again.
void ZrBalanceConfig::InvalidateLiveOvercap() {
    _ocLive.Invalidate();
}

}  // namespace vorlane
