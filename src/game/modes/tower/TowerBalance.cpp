/*
 * Works out a tower monster's HP, attack, defence and taken multiplier by blending two chapters of
 * the main game. Of is the cached entry and runs NormalOf or BossOf on a miss. Both get the
 * surrounding chapters from Bracket, which has Get measure them from the stage and monster tables,
 * then blend with Lerp and finish in Split. BossOf also reads NormalOf for the floor below, so a
 * change to normal monsters can move bosses too. Both caches are static and hold only for the
 * revisions they were filled under. BossSpawned and EnrageNow share a remembered boss and its
 * start time instead.
 */
#include "game/modes/tower/TowerBalance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Format.h"
#include "engine/Time.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/content/stages/World7Rules.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/modes/tower/TowerRemote.h"

namespace vorlane {
namespace {

enum class Kind { Hp, Atk, Def };

constexpr int kBossStageType = 2;

/// Held within 0..cap; NaN counts as 0. Every product of the curves passes here before it is used further.
double Capped(double value, double low = 0) {
    // Comparisons with NaN are false, so clamp would let it through; it has to be caught first.
    if (std::isnan(value)) return low;
    return std::clamp(value, low, TowerBalance::HP_CAP);
}

// Growth is linear in the level: base 1000 at level 50 with an increase of 10 gives 1000 + 1000 *
// 50 * 10 / 100 = 6000. A monster type without a growth row keeps its base at every level.
double Val(const Tables::Monster& monster, double base, std::int64_t level, Kind kind) {
    const Tables::MonsterIncrease* growth = Tables::MonsterIncrease::Get(monster.MonsterType);
    if (!growth) return base;
    const double increase = kind == Kind::Hp    ? growth->HealthPointIncrease
                            : kind == Kind::Atk ? growth->AttackIncrease
                                                : growth->DefencePointIncrease;
    return std::min(TowerBalance::HP_CAP, base + base * static_cast<double>(level) * increase / 100);
}

/// The last stage of each kind in the chapter, by key.
void ChapterRows(int chapter, const Tables::Stage*& normal, const Tables::Stage*& boss) {
    normal = nullptr;
    boss = nullptr;
    for (const Tables::Stage& stage : Tables::Stage::data()) {
        if (stage.Chapter != chapter) continue;
        // A reference to one of the caller's pointers, so the next line fills normal or boss
        // directly. Every stage type but the boss type counts as normal.
        const Tables::Stage*& slot = stage.Stage_Type == kBossStageType ? boss : normal;
        if (!slot || stage.key > slot->key) slot = &stage;
    }
}

// Hurdles of a boss floor: t scales the chapter boss, r the damage pace of the floor before, a
// that floor's normal attack, and k the boss's attack while enrage is on.
struct Tier {
    double t, r, a, k;
};

// The larger multiple is tested first, since 200 also divides by 50. Floor 200 gets the 100 row,
// floor 150 the 50 row, and any other floor the 10 row.
Tier TierOf(int floor) {
    if (floor % 100 == 0) return {TowerBalance::T100, TowerBalance::R100, TowerBalance::A100, TowerBalance::K100};
    if (floor % 50 == 0) return {TowerBalance::T50, TowerBalance::R50, TowerBalance::A50, TowerBalance::K50};
    return {TowerBalance::T10, TowerBalance::R10, TowerBalance::A10, TowerBalance::K10};
}

/// Held within 0..the largest double. Toughness past the HP cap moves into the taken multiplier, which an infinity
/// would make 0.
double Finite(double value) {
    if (std::isnan(value)) return 0;
    return std::clamp(value, 0.0, std::numeric_limits<double>::max());
}

/// factor^over, finite however far past the last anchor the floor lies.
double Beyond(double factor, int over) {
    return over > 0 ? Finite(std::pow(factor, over)) : 1;
}

}  // namespace

// Both lists stay parallel and the floors strictly rise, which Bracket's search relies on. The
// chapters land on floors 1, 3, 4, 6, 7, 9 and 10, then 12 to 20, then every 15 floors from 35
// (chapter 14) to 500 (chapter 45), and last 550 and 600.
void TowerBalance::DefaultAnchors(std::vector<int>& floors, std::vector<int>& chapters) {
    floors.clear();
    chapters.clear();
    for (int c = 1; c < 7; ++c) {
        floors.push_back(static_cast<int>(RoundHalfEven(c * 10.0 / 7)));
        chapters.push_back(c);
    }
    floors.push_back(10);
    chapters.push_back(7);
    for (int i = 1; i <= 6; ++i) {
        floors.push_back(10 + static_cast<int>(RoundHalfEven(i * 10.0 / 6)));
        chapters.push_back(7 + i);
    }
    for (int c = 14; c <= 45; ++c) {
        floors.push_back(35 + 15 * (c - 14));
        chapters.push_back(c);
    }
    floors.push_back(550);
    chapters.push_back(46);
    floors.push_back(600);
    chapters.push_back(47);
}

// Blends by ratio when both ends are positive: halfway between 100 and 10000 is 1000, not 5050.
// The logarithm needs positive input, so a zero or negative end falls back to a straight line.
double TowerBalance::Lerp(double x, double y, double t) {
    if (x > 0 && y > 0) return std::exp(std::log(x) + (std::log(y) - std::log(x)) * t);
    return x + (y - x) * t;
}

// Keeps hp / taken equal to the toughness, whichever branch is used, as long as hp is not raised
// to 1 at the end. Toughness 9e20 with divisor 10 would need 9e19 HP; it becomes 9e18 HP with
// taken 0.01, which again makes 9e20.
TowerBalance::Stat TowerBalance::Split(double toughness, double attack, double defence, double divisor) {
    Stat s;
    s.atk = Capped(attack, 1);
    s.def = Capped(defence);
    if (std::isnan(divisor) || divisor < 1) divisor = 1;
    toughness = Finite(toughness);
    const double hp = toughness / divisor;
    if (hp > HP_CAP) {
        s.hp = HP_CAP;
        s.taken = HP_CAP / toughness;
    } else {
        s.hp = hp;
        s.taken = 1 / divisor;
    }
    if (!(s.hp >= 1)) s.hp = 1;
    return s;
}

// Takes the upper of the two middle values when the count is even; no average is formed.
double TowerBalance::Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::ranges::stable_sort(values);
    return values[values.size() / 2];
}

// Returns a Chap with ok false when the chapter lacks a normal stage, a boss stage, a known boss
// or any known spawn monster. A monster listed in several groups counts once per listing, which
// weights the medians.
TowerBalance::Chap TowerBalance::Compute(int chapter) {
    Chap c;
    const Tables::Stage* normal = nullptr;
    const Tables::Stage* bossRow = nullptr;
    ChapterRows(chapter, normal, bossRow);
    if (!normal || !bossRow) return c;

    std::vector<const Tables::Monster*> monsters;
    for (const int key : normal->SpawnGroup) {
        const Tables::StageSpawn* group = Tables::StageSpawn::Get(key);
        if (!group) continue;
        for (const int index : group->MonsterIndex) {
            if (const Tables::Monster* monster = Tables::Monster::Get(index)) monsters.push_back(monster);
        }
    }
    const Tables::Monster* boss = Tables::Monster::Get(bossRow->BossIndex);
    if (monsters.empty() || !boss) return c;

    // An attack level below 1 means none was set, so the stage's general level stands in; the boss
    // does the same below.
    const std::int64_t atkLv = normal->MonsterAtkLv >= 1 ? normal->MonsterAtkLv : normal->MonsterLv;
    std::vector<double> hp, atk, def;
    for (const Tables::Monster* m : monsters) {
        hp.push_back(Val(*m, m->HealthPoint, normal->MonsterLv, Kind::Hp));
        atk.push_back(Val(*m, m->Attack, atkLv, Kind::Atk));
        def.push_back(Val(*m, m->DefencePoint, normal->MonsterLv, Kind::Def));
    }
    c.nHp = Median(hp);
    c.nAtk = Median(atk);
    c.nDef = Median(def);

    const std::int64_t bossAtkLv = bossRow->BossAtkLv >= 1 ? bossRow->BossAtkLv : bossRow->BossLv;
    c.bHp = std::min(HP_CAP, Val(*boss, boss->HealthPoint, bossRow->BossLv, Kind::Hp) * 20);
    c.bAtk = Val(*boss, boss->Attack, bossAtkLv, Kind::Atk);
    c.bDef = Val(*boss, boss->DefencePoint, bossRow->BossLv, Kind::Def);

    if (World7Rules::IsWorld7Stage(normal)) {
        const double resist = World7Rules::BaseResist();
        // The resistance folds into the divisor: a resist of 0.5 doubles it. A resist of 1 or more
        // would divide by zero or turn the sign, so it is then ignored.
        const double keep = 1 - resist > 0 ? 1 - resist : 1;
        c.nDiv = World7Rules::DivisorOf(normal->Chapter, normal->Zone) / keep;
        c.nAtk *= World7Rules::AttackMulStatic(normal, false);
        c.bDiv = World7Rules::DivisorOf(bossRow->Chapter, bossRow->Zone) / keep;
        const double finalTaken = World7Rules::FinalBossTakenOf(bossRow->Chapter);
        if (bossRow->Zone >= World7Rules::ZONES_PER_CHAPTER && finalTaken > 0) c.bDiv /= finalTaken;
        c.bAtk *= World7Rules::AttackMulStatic(bossRow, true);
    }
    c.ok = c.bHp > 0 && c.nHp > 0;
    return c;
}

// Only successful measurements are cached; a chapter that fails is measured again on every
// request.
TowerBalance::Chap TowerBalance::Get(int chapter) {
    if (const auto found = _chap.find(chapter); found != _chap.end()) return found->second;
    const Chap c = Compute(chapter);
    if (c.ok) _chap[chapter] = c;
    return c;
}

// Floor 40 on the default anchors lies between 35 and 50, so chapters 14 and 15 are blended with t
// = 5 / 15. Past the last anchor, both ends are the last chapter and over counts the extra floors.
bool TowerBalance::Bracket(int floor, Bracketed& out) {
    out = {};
    std::vector<int> floors = AnchorFloor;
    std::vector<int> chapters = AnchorChapter;
    if (floors.size() < 2 || floors.size() != chapters.size()) DefaultAnchors(floors, chapters);

    if (floor > floors.back()) {
        out.over = floor - floors.back();
        out.a = out.b = chapters.back();
    } else if (floor > floors.front()) {
        std::size_t i = 1;
        while (i < floors.size() && floors[i] < floor) ++i;
        out.a = chapters[i - 1];
        out.b = chapters[i];
        out.t = static_cast<double>(floor - floors[i - 1]) / std::max(1, floors[i] - floors[i - 1]);
    } else {
        out.a = out.b = chapters.front();
    }
    out.ca = Get(out.a);
    out.cb = out.b == out.a ? out.ca : Get(out.b);
    return out.ca.ok && out.cb.ok;
}

bool TowerBalance::NormalOf(int floor, Stat& s) {
    Bracketed k;
    if (!Bracket(floor, k)) return false;
    double toughness = Lerp(k.ca.nHp * k.ca.nDiv, k.cb.nHp * k.cb.nDiv, k.t);
    double attack = Lerp(k.ca.nAtk, k.cb.nAtk, k.t);
    // A floor of 1 on both ends keeps the defence blend geometric even for chapters without
    // defence.
    const double defence = Lerp(std::max(1.0, k.ca.nDef), std::max(1.0, k.cb.nDef), k.t);
    const double divisor = Lerp(k.ca.nDiv, k.cb.nDiv, k.t);
    // Each factor is finite, yet their product can still overflow, so it is clamped again.
    toughness = Finite(toughness * Beyond(BeyondHp, k.over));
    attack = Capped(attack * Beyond(BeyondAtk, k.over), 1);
    s = Split(toughness, attack, defence, divisor);
    return true;
}

bool TowerBalance::BossOf(int floor, Stat& s) {
    const Tier tier = TierOf(floor);
    Bracketed k;
    if (!Bracket(floor, k)) return false;
    // The chapter boss grows past the last anchor as the normal monsters do; the hurdle against the floor before
    // already carries that growth, so it is not applied a second time.
    const double chapterToughness =
        Finite(Lerp(k.ca.bHp * k.ca.bDiv, k.cb.bHp * k.cb.bDiv, k.t) * Beyond(BeyondHp, k.over));
    const double chapterAttack = Finite(Lerp(k.ca.bAtk, k.cb.bAtk, k.t) * Beyond(BeyondAtk, k.over));

    Stat normal;
    if (!NormalOf(std::max(1, floor - 1), normal)) return false;
    const double normalToughness = normal.taken > 0 ? normal.hp / normal.taken : normal.hp;

    // Damage per second needed to clear the floor before in NORMAL_TIME, raised by the tier and
    // kept up for BOSS_TIME. With 27 monsters of toughness 1000 that is 1000 per second, so r = 2
    // asks for 2 * 1000 * 57 = 114000.
    const double pace = tier.r * (normalToughness * NormalCount() / NORMAL_TIME) * BOSS_TIME;
    const double toughness = Finite(std::max(tier.t * chapterToughness, pace));
    double attack = std::max(tier.t * chapterAttack, tier.a * normal.atk);
    if (EnrageOn) attack *= tier.k;

    const double defence = Lerp(std::max(1.0, k.ca.bDef), std::max(1.0, k.cb.bDef), k.t);
    const double divisor = Lerp(k.ca.bDiv, k.cb.bDiv, k.t);
    s = Split(toughness, Capped(attack, 1), defence, divisor);
    return true;
}

bool TowerBalance::Of(int floor, bool boss, Stat& s) {
    s = {};
    if (floor <= 0 || !On) return false;
    // Cached stats depend on the settings and on the seventh world's tuning, so a change in either
    // revision drops both caches before any lookup.
    if (Rev != _cacheRev || World7Rev() != _cacheW7) {
        _floorCache.clear();
        _chap.clear();
        _cacheRev = Rev;
        _cacheW7 = World7Rev();
    }
    // Normal and boss stats share one map: floor 10 uses keys 20 and 21.
    const int key = floor * 2 + (boss ? 1 : 0);
    if (const auto found = _floorCache.find(key); found != _floorCache.end()) {
        s = found->second;
        return s.hp > 0;
    }
    Stat computed;
    if (!(boss ? BossOf(floor, computed) : NormalOf(floor, computed))) return false;
    _floorCache[key] = computed;
    s = computed;
    return true;
}

// Gives 1, no change, for every monster but the remembered boss. Stacks grow continuously, not in
// steps: with the defaults, 18 s is 1.5 stacks or about 2.83 times, and from 60 s on it stays at
// 2^5 = 32.
double TowerBalance::EnrageNow(Ref<ObjectControl> monster) {
    if (!EnrageOn || !monster || monster != _eBoss || EnragePeriod <= 0 || EnrageMul <= 1) return 1;
    const double stacks = std::min<double>(EnrageMaxStack, std::max(0.0, (Time::Now() - _eStart) / EnragePeriod));
    const double result = std::pow(EnrageMul, stacks);
    return std::isnan(result) || result < 1 ? 1 : result;
}

void TowerBalance::BossSpawned(Ref<ObjectControl> boss) {
    _eBoss = boss;
    _eStart = Time::Now();
}

int TowerBalance::World7Rev() {
    return World7Rules::Rev();
}

int TowerBalance::NormalCount() {
    return std::max(1, TowerRemote::MobCount());
}

std::string TowerBalance::Dump(int from, int to, int step) {
    std::string text;
    // A step of zero or less would keep the loop from ending.
    step = std::max(1, step);
    for (int floor = from; floor <= to; floor += step) {
        Stat n, b;
        const bool okN = Of(floor, false, n);
        const bool okB = Of(floor, true, b);
        text +=
            Format("{0}: N hp {1:E2} atk {2:E2} def {3:E2} taken {4:E2} | B hp {5:E2} atk {6:E2} taken {7:E2} {8}\n",
                   floor, n.hp, n.atk, n.def, n.taken, b.hp, b.atk, b.taken, okN && okB ? "" : "(실패)");
    }
    return text;
}

}  // namespace vorlane
