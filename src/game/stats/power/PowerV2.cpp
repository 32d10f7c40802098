/*
 * Chooses which combat power to show: the model's number, or the older sum when the model is off
 * or gives nothing positive. Outside the arena, successful evaluations are remembered in the _last
 * variables; inside it those remembered values are answered, so the number holds still during the
 * battle. Evaluations on the live hero run through Guarded and turn a failure into 0, which
 * callers treat as no power. Reading the tuning also drives its loading, because Tuning calls
 * EnsureConfig first. FormulaTag condenses the coefficients into a short text that marks which
 * powers may be compared.
 */
#include "game/stats/power/PowerV2.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "base/Format.h"
#include "base/Json.h"
#include "base/JsonMapping.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "base/ScopeGuard.h"
#include "engine/Errors.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/collections/CollectionBonus.h"
#include "game/social/arena/RankingManager.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/stats/power/PowerModel.h"

namespace vorlane {
namespace {

// What an arena battle shows: the values of the hunting field.
std::int64_t _lastTeam = 0;
std::int64_t _lastHero = 0;
std::string _lastTeamTagCalc;
std::int64_t _lastPreview = 0;
// The balance revision that _lastPreview was worked out under.
int _lastPreviewRev = -1;
const bool kKept = RunState::Keep(_lastTeam, _lastHero, _lastTeamTagCalc, _lastPreview, _lastPreviewRev);

// The reference is to the live record, which an arriving document overwrites in place, so its
// values may differ from one call to the next.
const PowerTuning& Tuning() {
    PowerTuning::EnsureConfig();
    return PowerTuning::Cur();
}

bool CanEvaluate() {
    return Tuning().enabled && PlayerControl::Instance && PlayerControl::Instance->Stat;
}

// Hands the power back unchanged, so it can wrap a return value. Zero and arena results are passed
// on but not remembered.
std::int64_t RememberHero(std::int64_t power) {
    if (power >= 1 && !BattleState::InArena()) _lastHero = power;
    return power;
}

/// Runs one evaluation of the model, answering `fallback` when it fails: a failure is reported, and what is shown
/// falls back to the older sums rather than lose the caller's step.
template <class T, class Work>
T Guarded(std::string_view where, T fallback, Work&& work) {
    T result = fallback;
    Errors::Guard(where, [&] { result = work(); });
    return result;
}

/// FNV-1a. The text is ASCII, so its bytes are its UTF-16 units.
std::uint32_t Hash(std::string_view text) {
    // Relies on 32-bit unsigned wrap-around in the multiplication.
    std::uint32_t hash = 2166136261;
    for (const unsigned char unit : text) hash = (hash ^ unit) * 16777619;
    return hash;
}

}  // namespace

bool PowerV2::Official() {
    return Tuning().enabled && PowerTuning::IsOfficial();
}

std::int64_t PowerV2::OfficialTeam(std::int64_t legacy) {
    const std::int64_t power = Official() ? TeamPower() : 0;
    // A remembered power keeps the tag it was worked out under. If new tuning arrives during the
    // battle, FormulaTag changes at once while the number shown does not, and pairing the two
    // would label the old power with the new formula.
    const bool frozen = power > 0 && power == _lastTeam && BattleState::InArena();
    LastTeamTag = frozen ? _lastTeamTagCalc : FormulaTag();
    return power > 0 ? power : LegacyUnit(legacy);
}

std::int64_t PowerV2::OfficialHero(std::int64_t legacy) {
    const std::int64_t power = Official() ? HeroPower() : 0;
    return power > 0 ? power : LegacyUnit(legacy);
}

// Brings an older sum to the unit of the model's powers. With a unit exponent of 3, 1234567
// becomes 1234, and 999 becomes 1 rather than 0, so a positive power stays positive. Zero and
// negative sums pass through untouched.
std::int64_t PowerV2::LegacyUnit(std::int64_t legacy) {
    if (legacy <= 0 || UnitExp() <= 0) return legacy;
    return std::max<std::int64_t>(1, TruncToInt64(static_cast<double>(legacy) / std::pow(10.0, UnitExp())));
}

std::int64_t PowerV2::TeamPower() {
    // Comes before CanEvaluate, so the remembered team power is answered even when there is no
    // hero at the moment.
    if (Tuning().enabled && BattleState::InArena() && _lastTeam > 0) return _lastTeam;
    if (!CanEvaluate()) return 0;

    return Guarded("team power", std::int64_t{0}, [] {
        const PowerModel model;
        const PowerModel::TeamResult team = model.Team(PlayerControl::Instance);
        LastZrShare = team.zrShare;
        // The hero's own power below is a combination of its own; the weight stays the team's.
        const double teamEhpWeight = LastEhpWEff;
        // With nothing remembered yet, an arena call still evaluates, but its result is not kept
        // as a hunting-field value.
        if (team.power >= 1 && !BattleState::InArena()) {
            _lastTeam = team.power;
            _lastTeamTagCalc = FormulaTag();
            // The hero's power is remembered along with the team's, so a later HeroPower call in
            // the arena has a value ready.
            RememberHero(model.HeroPower(team.hero));
        }
        LastEhpWEff = teamEhpWeight;
        return team.power;
    });
}

std::int64_t PowerV2::HeroPower() {
    if (!CanEvaluate()) return 0;
    if (BattleState::InArena() && _lastHero > 0) return _lastHero;
    return Guarded("hero power", std::int64_t{0}, [] {
        const PowerModel model;
        return RememberHero(model.HeroPower(model.Hero(PlayerControl::Instance)));
    });
}

std::int64_t PowerV2::TeamPowerPreview(const BalanceParams* p) {
    if (!p || !CanEvaluate()) return 0;
    // In the arena a preview counts only while the balance revision it was made under is still
    // current; otherwise the answer is 0.
    if (BattleState::InArena()) return _lastPreviewRev == ZrBalanceConfig::MapRev() ? _lastPreview : 0;

    return Guarded("power preview", std::int64_t{0}, [p] {
        // Both describe the live team, whatever a candidate's evaluation leaves in them.
        const ScopeGuard restored([share = LastZrShare, weight = LastEhpWEff] {
            LastZrShare = share;
            LastEhpWEff = weight;
        });
        const std::int64_t power = PowerModel(PowerModel::STD_SPEED, p).Team(PlayerControl::Instance).power;
        if (power >= 1) {
            _lastPreview = power;
            _lastPreviewRev = ZrBalanceConfig::MapRev();
        }
        return power;
    });
}

double PowerV2::ExpectedDps() {
    if (!CanEvaluate()) return 0;
    return Guarded("expected damage", 0.0, [] {
        const Ref<GameManager> session = GameManager::Instance;
        // Without a session, or with a speed that is not positive, the standard speed is used.
        const PowerModel model(session && session->m_gameSpeed > 0 ? session->m_gameSpeed : PowerModel::STD_SPEED);
        const double dps = model.TeamD(PlayerControl::Instance, model.Hero(PlayerControl::Instance), false);
        // Infinite, NaN and negative results all become 0.
        return std::isfinite(dps) && dps > 0 ? dps : 0;
    });
}

std::int64_t PowerV2::ArenaPower(const RankerInfo& ri) {
    const std::int64_t power = Tuning().enabled && ri.xprofile ? PowerModel().FromProfile(*ri.xprofile).power : 0;
    if (power >= 1) return power;
    return ri.xbase ? ri.xbase->Power : 0;
}

// Tries three sources in turn. The player's own profile goes first, through the same FromProfile
// evaluation that ArenaPower uses for rankers, so the two numbers compare. Then comes TeamPower,
// and last the actor's own GetPower.
std::int64_t PowerV2::ArenaPowerMine() {
    const std::string text = RankingManager::Instance ? RankingManager::Instance->BuildMyProfileJson() : "";
    const auto profile = FromJsonText<RankerInfo::extraDetailInfo>(text);
    std::int64_t power = Tuning().enabled && profile ? PowerModel().FromProfile(*profile).power : 0;
    if (power <= 0) power = TeamPower();
    if (power <= 0 && PlayerControl::Instance) power = PlayerControl::Instance->GetPower();
    return power;
}

std::int64_t PowerV2::RecommendScaled(std::int64_t rec) {
    const PowerTuning& t = Tuning();
    // Values of 1 and below carry no scale and are returned as they are; so is any value when the
    // coefficients would change nothing.
    if (rec <= 1 || (t.recPow == 1 && t.recMul == 1 && t.unitExp <= 0)) return rec;

    // This is rec^recPow * recMul / 10^unitExp, summed as logarithms so that no intermediate power
    // overflows. For rec 1000, recPow 1, recMul 2 and unitExp 1 it comes to about 200.
    const double scaled =
        std::exp(std::log(static_cast<double>(rec)) * t.recPow + std::log(t.recMul) - t.unitExp * std::log(10.0));
    // Checked before the conversion, since a double this large may not fit into 64 bits.
    if (scaled >= ObjectControl::kNearLongMax) return std::numeric_limits<std::int64_t>::max();
    return std::max<std::int64_t>(1, TruncToInt64(scaled));
}

int PowerV2::UnitExp() {
    return Tuning().unitExp;
}

std::string PowerV2::FormulaTag() {
    const PowerTuning& t = Tuning();
    const BalanceParams& balance = ZrBalanceConfig::Cur();

    // The official switch is part of the text, so equal coefficients give different tags with the
    // switch on and off.
    std::string text =
        Concat(PowerTuning::IsOfficial() ? "o" : "x", t.dmgLinear ? "|L" : "|G", t.modelV3 ? "|3" : "|2");
    for (const double value : {t.dmgW, t.ehpW, t.kappa, t.kappaLin, t.pPow, t.pMul, t.ehpZrPow, t.ehpRef}) {
        text += Concat('|', value);
    }
    text += Concat('|', balance.skillMul);
    // Optional parts join the text only while they have an effect: changing stunCov with stunOn
    // false leaves the tag as it was, and older powers stay comparable.
    if (t.unitExp > 0) text += Concat("|u", t.unitExp);
    if (t.stunOn) text += Concat("|st|", t.stunCov, '|', t.stunCap);
    if (ZrBalanceConfig::OvercapInertNow()) {
        text += Concat("|oc0|", balance.ocAllG, '|', balance.ocBasicC, '|', balance.critDmgK);
    }
    return ToText(Hash(text + CollectionBonus::TagPart()), "x8");
}

void PowerV2::ApplyFromCombat(const Json& combat) {
    PowerTuning::ApplyFromCombat(combat);
}

std::int64_t PowerV2::SatLong(double v) {
    return std::max<std::int64_t>(0, TruncToInt64(v));
}

std::int64_t PowerV2::SatAdd(std::int64_t a, std::int64_t b) {
    return SaturatingAdd(a, b);
}

}  // namespace vorlane
