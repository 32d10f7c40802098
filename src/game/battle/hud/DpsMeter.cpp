/*
 * Books each reported hit, heal and loss of health to one of three sources in a single measurement
 * that the whole file shares, and answers the queries from it. A recording call maps the actor to
 * an index and then calls Tick, which starts a new measurement after a pause and turns the ring of
 * one-second buckets to the present; only then may amounts be added. The damage queries read the
 * raw or the effective set through Selected, so ShowRaw switches them all at once. Rates divide
 * those sums by game time.
 */
#include "game/battle/hud/DpsMeter.h"

#include "base/Numbers.h"
#include "engine/Time.h"
#include "engine/app/App.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/foundation/util/UiText.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/stats/power/PowerV2.h"

namespace vorlane {
namespace {

/// One source's damage, either effective or raw. Doubles, so that the sums never overflow.
struct Damage {
    double skill = 0;
    double normal = 0;
    double resonance = 0;
    /// A ring with the damage of each of the last whole seconds.
    std::array<double, DpsMeter::WINDOW> recent{};
};

struct Source {
    Damage effective;
    Damage raw;
    // Both hit counts go by the effective damage, and there is no second pair for the raw set.
    std::int64_t skillHits = 0;
    std::int64_t normalHits = 0;
    std::int64_t taken = 0;
    std::int64_t healed = 0;
};

/// Times are game time.
struct Measurement {
    bool isStarted = false;
    double startTime = 0;
    double lastHitTime = 0;
    int bucket = 0;  ///< The present second's place in the rings.
    std::array<Source, DpsMeter::MAX> sources{};
};

constinit Measurement measurement;
constinit bool endsWithTheRun = false;

/// The times are readings of this run's game clock, which the next run starts again from 0.
void EndWithTheRun() {
    // The exchange registers the handler once per run; the handler clears the flag, so that the
    // next run registers it again.
    if (std::exchange(endsWithTheRun, true)) return;
    App::OnShutdown([] {
        measurement = {};
        endsWithTheRun = false;
    });
}

/// Starts a new measurement if one is due, and empties the seconds that have come round again.
void Tick() {
    const double now = Time::Now();
    if (!measurement.isStarted || now - measurement.lastHitTime > DpsMeter::IDLE_RESET_SEC) {
        EndWithTheRun();
        measurement = {.isStarted = true, .startTime = now, .lastHitTime = now};
    }

    // The ring turns with whole seconds since the start: 12.7 s gives 12 % 10, bucket 2.
    const int present = TruncToInt(now - measurement.startTime) % DpsMeter::WINDOW;
    // Empties every bucket passed on the way, so that a quiet second counts as 0. A pause of more
    // than 6 s between hits starts afresh above, so the ring cannot make a full turn of 10 between
    // two ticks, which this comparison would not notice.
    while (measurement.bucket != present) {
        measurement.bucket = (measurement.bucket + 1) % DpsMeter::WINDOW;
        for (Source& source : measurement.sources) {
            source.effective.recent[measurement.bucket] = 0;
            source.raw.recent[measurement.bucket] = 0;
        }
    }
}

/// Books the attacker's own part to its row and the resonance to the hero's.
void Book(Damage Source::* set, int attacker, double own, double resonance, bool isSkill) {
    Damage& dealt = measurement.sources.at(attacker).*set;
    (isSkill ? dealt.skill : dealt.normal) += own;
    dealt.recent[measurement.bucket] += own;

    // When the hero strikes, both references name the same row, and the two parts add up there.
    Damage& hero = measurement.sources[DpsMeter::Player].*set;
    hero.resonance += resonance;
    hero.recent[measurement.bucket] += resonance;
}

// An index outside the three sources throws, here and in the other queries that use at().
const Damage& Selected(int s) {
    const Source& source = measurement.sources.at(s);
    return DpsMeter::ShowRaw ? source.raw : source.effective;
}

double SumOf(double (*value)(int)) {
    return value(DpsMeter::Player) + value(DpsMeter::Mercenary) + value(DpsMeter::Pet);
}

std::int64_t SumOf(std::int64_t (*value)(int)) {
    return SaturatingAdd(SaturatingAdd(value(DpsMeter::Player), value(DpsMeter::Mercenary)), value(DpsMeter::Pet));
}

// A whole of 0 gives 0, so shares and rates need no check of their own before the first damage.
template <class Number>
double Ratio(Number part, Number whole) {
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0;
}

}  // namespace

void DpsMeter::AddHit(Ref<ObjectControl> attacker, Ref<ObjectControl> victim, double shown, std::int64_t damage,
                      std::int64_t resonance, bool isSkill) {
    // Stands before the guards, so it also runs while the meter is off or when the attacker is not
    // measured.
    PowerV2::SampleBuffs();
    const int s = IndexOf(attacker);
    if (!Enabled || damage < 1 || s < 0) return;
    Tick();
    // Set after Tick, which needs the old value to see the pause that ends a measurement.
    measurement.lastHitTime = Time::Now();

    // Keeps the resonance within 0 ... damage, so that the attacker's own part cannot become
    // negative.
    const std::int64_t resonant = Clamp(resonance, 0, damage);
    const std::int64_t own = damage - resonant;
    // What the display shows beyond `damage` goes to the raw set alone, as the attacker's own. An
    // infinite or NaN value adds nothing.
    const double overflow = std::isfinite(shown) ? std::max(0.0, shown - static_cast<double>(damage)) : 0;
    Book(&Source::raw, s, static_cast<double>(own) + overflow, static_cast<double>(resonant), isSkill);

    // The attacker's own part is counted first; resonance gets what health is left after it.
    const std::int64_t counted = CapsOverkill(victim) ? Clamp(victim->HealthPoint, 0, damage) : damage;
    // With 100 damage, 30 of it resonance, and 80 health left, own gets 70 and resonance 10. With
    // 50 health left, own gets 50 and resonance 0.
    const std::int64_t ownCounted = std::min(own, counted);
    Book(&Source::effective, s, static_cast<double>(ownCounted), static_cast<double>(counted - ownCounted), isSkill);
    // A hit with no own part left is not counted, be it all resonance or a blow to a capped victim
    // at 0 health.
    if (ownCounted > 0) ++(isSkill ? measurement.sources.at(s).skillHits : measurement.sources.at(s).normalHits);
}

void DpsMeter::AddHit(Ref<ObjectControl> attacker, Ref<ObjectControl> victim, std::int64_t damage,
                      std::int64_t resonance, bool isSkill) {
    AddHit(attacker, victim, static_cast<double>(damage), damage, resonance, isSkill);
}

void DpsMeter::AddTaken(Ref<ObjectControl> victim, std::int64_t amount) {
    const int s = IndexOf(victim);
    if (!Enabled || amount < 1 || s < 0) return;
    Tick();
    measurement.lastHitTime = Time::Now();
    measurement.sources.at(s).taken = SaturatingAdd(TotalTaken(s), amount);
}

void DpsMeter::AddHeal(Ref<ObjectControl> healer, std::int64_t amount) {
    const int s = IndexOf(healer);
    if (!Enabled || amount < 1 || s < 0) return;
    // Healing alone does not keep a measurement running.
    Tick();
    measurement.sources.at(s).healed = SaturatingAdd(TotalHeal(s), amount);
}

void DpsMeter::Reset() {
    // Clears isStarted too, so Elapsed is 0 until the next report.
    measurement = {};
}

int DpsMeter::IndexOf(Ref<ObjectControl> actor) {
    // A null actor is treated as NONE and gets -1, on which the recording calls return early.
    switch (actor ? actor->ObjectType : OBJ_TYPE::NONE) {
        case OBJ_TYPE::PLAYER: return Player;
        case OBJ_TYPE::MERCENARY: return Mercenary;
        case OBJ_TYPE::PET: return Pet;
        default: return -1;
    }
}

bool DpsMeter::CapsOverkill(Ref<ObjectControl> victim) {
    // Without a victim there is no health to read, so AddHit counts the whole damage as effective.
    if (!victim) return false;
    if (victim->ObjectType != OBJ_TYPE::BOSS) return true;
    const bool isChallenge = BattleState::Mode() == GAME_MODE::BOSS;
    return !isChallenge && !CrystalManager::IsCrystalBattle();
}

double DpsMeter::Elapsed() {
    constexpr double kShortest = 0.001;
    // In the frame of the first hit no time has passed, and Ratio would turn a divisor of 0 into a
    // rate of 0; the floor prevents that.
    return measurement.isStarted ? std::max(kShortest, Time::Now() - measurement.startTime) : 0;
}

double DpsMeter::TotalDamageD(int s) {
    return SkillDamageD(s) + AutoDamageD(s) + ResonanceDamageD(s);
}

double DpsMeter::SkillDamageD(int s) {
    return Selected(s).skill;
}

double DpsMeter::AutoDamageD(int s) {
    return Selected(s).normal;
}

double DpsMeter::ResonanceDamageD(int s) {
    return Selected(s).resonance;
}

double DpsMeter::TotalDamageAllD() {
    return SumOf(TotalDamageD);
}

double DpsMeter::Share(int s) {
    return Ratio(TotalDamageD(s), TotalDamageAllD());
}

double DpsMeter::AvgDps(int s) {
    return Ratio(TotalDamageD(s), Elapsed());
}

double DpsMeter::RecentDps(int s) {
    const auto& recent = Selected(s).recent;
    // Early on the divisor is the elapsed time: 800 damage after 4 s is 200 per second. From 10 s
    // on it stays 10.
    return Ratio(std::accumulate(recent.begin(), recent.end(), 0.0), std::min<double>(WINDOW, Elapsed()));
}

double DpsMeter::RecentDpsAll() {
    // The rates can be added because all three sources share one start and so one divisor.
    return SumOf(RecentDps);
}

std::int64_t DpsMeter::Hits(int s) {
    return SkillHits(s) + AutoHits(s);
}

std::int64_t DpsMeter::SkillHits(int s) {
    return measurement.sources.at(s).skillHits;
}

std::int64_t DpsMeter::AutoHits(int s) {
    return measurement.sources.at(s).normalHits;
}

std::int64_t DpsMeter::TotalHeal(int s) {
    return measurement.sources.at(s).healed;
}

std::int64_t DpsMeter::TotalTaken(int s) {
    return measurement.sources.at(s).taken;
}

std::int64_t DpsMeter::TotalHealAll() {
    return SumOf(TotalHeal);
}

std::int64_t DpsMeter::TotalTakenAll() {
    return SumOf(TotalTaken);
}

double DpsMeter::HealShare(int s) {
    return Ratio(TotalHeal(s), TotalHealAll());
}

double DpsMeter::TakenShare(int s) {
    return Ratio(TotalTaken(s), TotalTakenAll());
}

std::string DpsMeter::LabelOf(int s) {
    if (s == Player) return "Vorlane";
    // Any index other than the hero's and the mercenary's gets the pet's name.
    return s == Mercenary ? UiText::Get("UiMsg_DpsMeter_Merc", "용병", "Mercenary")
                          : UiText::Get("UiMsg_DpsMeter_Pet", "펫", "Pet");
}

std::int64_t DpsMeter::SatL(double value) {
    return std::max<std::int64_t>(0, TruncToInt64(value));
}

}  // namespace vorlane
