// The arena's health bars, their ghosts, shakes and shards, and the countdown before the fight.

#include "game/social/arena/ArenaTopHud.h"

#include <algorithm>
#include <cmath>

#include "base/Numbers.h"
#include "base/Random.h"
#include "engine/Time.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kGhostCatchUp = 3;  ///< Times the gap, per second.
// Lets a loss that rounding leaves a hair under BIG_HIT still count as a big hit.
constexpr float kBigHitSlack = 0.0005f;
constexpr float kShardsPerBar = 40;
constexpr int kLeastShards = 5;
constexpr int kMostShards = 14;
constexpr float kGravity = 620;
constexpr float kShardSize = 12;
constexpr float kCountdownFont = 120;

float Uniform(float low, float high) {
    return Random::Range(low, high);
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// The maximum is worked out with buffs at each call, so a buff that raises it lowers the shown
// share even when no health is lost.
double HeroMaxHealth(PlayerControl& hero) {
    return hero.BuffValueCalculation(hero.GetStat(STAT::HP), BUFF_STAT::HP_MAX, &hero, BUFF_TARGET_MONSTER::ALL);
}

double OpponentMaxHealth(ArenaEnemyControl& opponent) {
    return opponent.BuffValueCalculation(opponent.GetStat(STAT::HP), BUFF_STAT::HP_MAX, &opponent,
                                         BUFF_TARGET_MONSTER::ALL);
}

Ref<Sprite> AddGhost(Ref<Sprite> fill) {
    const Ref<Node> gauge = fill->node->Parent();
    const auto ghost =
        Theme::Image(gauge, "Ghost", "ui_gauge_fill", {Vec2(fill->node->LocalPosition().XY()), fill->Size()})
            .Tint(Color::Hex(0xfff2c0, 0.85F));
    // The ghost takes the fill's own place in the sibling order, so that the fill lies over it and
    // only the lost stretch shows.
    ghost->node->SetSiblingIndex(fill->node->SiblingIndex());
    ghost->fillDirection = fill->fillDirection;
    return ghost;
}

}  // namespace

Ref<ArenaTopHud> ArenaTopHud::Build(Ref<Node> bar, Ref<Sprite> myFill, Ref<Sprite> enemyFill, Ref<Label> myPct,
                                    Ref<Label> enemyPct, Ref<Node> countdownParent) {
    const Ref<ArenaTopHud> hud = bar->Add<ArenaTopHud>();
    // The gauge that holds the fill is what shakes, so fill and ghost, both its children, move
    // together.
    const auto side = [](Side& each, Ref<Sprite> fill, Ref<Label> pct, Color shards) {
        each.fill = fill;
        each.ghost = AddGhost(fill);
        each.pctTxt = pct;
        each.shakeRoot = fill->node->Parent();
        each.shardColor = shards;
    };
    side(hud->my, myFill, myPct, Color::Hex(0x7ce08a));
    side(hud->enemy, enemyFill, enemyPct, Color::Hex(0xff6a5a));

    hud->shardRoot = bar;
    for (int i = 0; i < kShardPool; ++i) {
        const auto shard =
            Theme::Image(bar, "Shard" + std::to_string(i), "ui_white", {0, 0, kShardSize, kShardSize / 2});
        shard->node->SetActive(false);
        hud->shards.push_back(shard);
    }
    hud->countdown = Theme::Heading(countdownParent, "ArenaCountdown", "", {0, 40, 480, 160}).Font(kCountdownFont);
    hud->countdown->node->SetActive(false);
    hud->countdownTex = {"3", "2", "1", UiManager::GetText("UI_Arena_Fight")};
    return hud;
}

void ArenaTopHud::OnCreate() {
    if (!Instance) Instance = this;
}

// Clears the pointer only if it is still this one, so that the end of an old HUD does not unhook a
// newer one.
void ArenaTopHud::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ArenaTopHud::MakePool() {
    _pool.clear();
    for (const Ref<Sprite>& tex : shards) _pool.push_back({.tex = tex});
    _pooled = true;
}

// The HUD enabled last takes over as Instance, even if another was created first. Bars, countdown
// and shards restart from rest, so nothing of the previous battle is left on the screen.
void ArenaTopHud::OnEnable() {
    Instance = this;
    ResetSide(my);
    ResetSide(enemy);
    if (countdown) countdown->node->SetActive(false);
    if (!_pooled) MakePool();
    for (Shard& shard : _pool) {
        shard.live = false;
        if (shard.tex) shard.tex->node->SetActive(false);
    }
}

// No frame will run to end a shake once this is disabled, so the gauges are put back here;
// otherwise one could stay shifted.
void ArenaTopHud::OnDisable() {
    for (Side* side : {&my, &enemy}) {
        if (side->shakeRoot && side->baseSet) side->shakeRoot->SetLocalPosition(side->basePos);
        side->shakeUntil = -1;
    }
}

void ArenaTopHud::ResetSide(Side& side) {
    side.lastDropAt = -99;
    side.shown = 1;
    side.ghostVal = 1;
    side.shakeUntil = -1;
    if (side.shakeRoot) {
        // The resting position is read once only; reading it again could take a shaken position
        // for the base and let the gauge drift.
        if (!side.baseSet) {
            side.basePos = side.shakeRoot->LocalPosition();
            side.baseSet = true;
        }
        side.shakeRoot->SetLocalPosition(side.basePos);
    }
    Apply(side);
}

void ArenaTopHud::OnFrame() {
    if (!BattleState::InArena()) return;
    // Unscaled time keeps the ghosts, shakes and shards at their own pace when the game's speed
    // changes.
    const auto now = static_cast<float>(Time::Unscaled());
    const float dt = Time::UnscaledDelta();
    if (const Ref<PlayerControl> hero = PlayerControl::Instance) {
        Track(my, Ratio(static_cast<double>(hero->HealthPoint), HeroMaxHealth(*hero)), true, now, dt);
    }
    if (const Ref<ArenaEnemyControl> opponent = ArenaEnemyControl::Instance) {
        Track(enemy, Ratio(static_cast<double>(opponent->HealthPoint), OpponentMaxHealth(*opponent)), false, now, dt);
    }
    TickShards(dt);
}

float ArenaTopHud::Ratio(double hp, double max) {
    // Written as a negation so that a NaN maximum is caught along with zero and negative ones; a
    // comparison with `<=` would let it through.
    if (!(max > 0)) return 0;
    const double share = hp / max;
    if (std::isnan(share) || share < 0) return 0;
    return static_cast<float>(std::min(share, 1.0));
}

// Moves one side's bar to `ratio` for this frame. The fill jumps at once, the ghost waits and then
// glides after it, and a big loss adds a shake and shards. `shown` still holds the previous
// frame's value until it is overwritten, and the size of the loss is measured against it.
void ArenaTopHud::Track(Side& side, float ratio, bool leftSide, float now, float dt) {
    if (!side.fill) return;
    if (ratio < side.shown) {
        if (side.shown - ratio >= BIG_HIT - kBigHitSlack) {
            side.shakeUntil = now + SHAKE_TIME;
            Burst(side, ratio, side.shown, leftSide);
        }
        // The delay starts only when the ghost had caught up with the bar. During a quick series
        // of hits it is not begun again, so the ghost cannot be held up for as long as the blows
        // keep falling.
        if (side.ghostVal <= side.shown + 0.00001f) side.lastDropAt = now;
        if (side.ghostVal < side.shown) side.ghostVal = side.shown;
    }
    side.shown = ratio;

    // Healing past the ghost lifts it along at once, so it is never left shorter than the fill.
    if (ratio > side.ghostVal) {
        side.ghostVal = ratio;
    } else if (ratio < side.ghostVal && now - side.lastDropAt > GHOST_DELAY) {
        // The speed follows the gap and slows as it closes: a gap of 0.4 gives 1.2 bars per
        // second, and GHOST_SPEED_MIN keeps the last stretch from crawling. The `max` below stops
        // the ghost at the bar on a long frame.
        const float speed = std::max(GHOST_SPEED_MIN, (side.ghostVal - ratio) * kGhostCatchUp);
        side.ghostVal = std::max(ratio, side.ghostVal - speed * dt);
    }

    if (side.shakeRoot) {
        if (now < side.shakeUntil) {
            // The shake dies away evenly: with half of SHAKE_TIME left, each axis moves by at most
            // half of SHAKE_AMP.
            const float strength = (side.shakeUntil - now) / SHAKE_TIME;
            const Vec3 offset(Uniform(-1, 1), Uniform(-1, 1), 0);
            side.shakeRoot->SetLocalPosition(side.basePos + offset * (SHAKE_AMP * strength));
        } else if ((side.shakeRoot->LocalPosition() - side.basePos).SqrLength() >= 1e-10f) {
            side.shakeRoot->SetLocalPosition(side.basePos);
        }
    }
    Apply(side);
}

std::string ArenaTopHud::PercentText(float shown) {
    // Rounds up, less a little for float error: 50.00005 shows as 50 and 50.2 as 51. The line
    // below lifts the tiniest remainder to 1, so 0 is shown only for an empty bar.
    int percent = static_cast<int>(std::ceil(shown * 100 - 0.0001f));
    if (percent <= 0 && shown > 0) percent = 1;
    return Utility::PercentText(std::to_string(percent));
}

void ArenaTopHud::Apply(Side& side) {
    if (side.fill) side.fill->SetFillAmount(side.shown);
    if (side.ghost) side.ghost->SetFillAmount(side.ghostVal);
    if (!side.pctTxt) return;
    std::string text = PercentText(side.shown);
    // The label is touched only when its text changes, as this runs each frame.
    if (text == side.written) return;
    side.pctTxt->SetText(text);
    side.written = std::move(text);
}

// A loss of 0.2 gives 8 shards; 0.1 would give 4 and is raised to 5, and 0.5 would give 20 and is
// cut to 14.
int ArenaTopHud::ShardCount(float lost) {
    return std::clamp(static_cast<int>(RoundHalfEven(lost * kShardsPerBar)), kLeastShards, kMostShards);
}

void ArenaTopHud::Burst(Side& side, float ratio, float previous, bool leftSide) {
    if (_pool.empty() || !side.fill || !shardRoot) return;
    const Rect box = side.fill->BoxIn(shardRoot);
    const Vec2 c0 = box.Min();
    const Vec2 c2 = box.Max();
    // Finds the lost stretch as a share of the box's width. The hero's bar is measured from its
    // right end, the opponent's from its left: a fall from 0.8 to 0.5 covers 0.2 to 0.5 on the
    // hero's side and 0.5 to 0.8 on the other.
    const float from = leftSide ? 1 - previous : ratio;
    const float length = leftSide ? previous - ratio : previous - ratio;

    const int count = ShardCount(previous - ratio);
    for (int i = 0; i < count; ++i) {
        Shard* shard = Take();
        if (!shard) return;
        // Each shard gets a random spot within its own slice of the stretch, which spreads them
        // over all of it without an even pattern.
        const float t = Clamp01((static_cast<float>(i) + Uniform(0, 1)) / static_cast<float>(count));
        const Ref<Node> piece = shard->tex->node;
        piece->SetLocalPosition(
            {c0.x + (c2.x - c0.x) * (from + length * t), c0.y + (c2.y - c0.y) * Uniform(0.15f, 0.85f), 0});
        piece->SetLocalEulerAngles({0, 0, Uniform(0, 360)});
        const float scale = Uniform(0.55f, 1.1f);
        piece->SetLocalScale({scale, scale, 1});
        shard->tex->SetColor(Color::Lerp(side.shardColor, Color::White, Uniform(0.1f, 0.5f)));
        const float outward = Uniform(40, 170);
        // Pieces fly towards the side their bar is on. The jitter of 40 is no larger than the
        // least outward speed, so none turns back.
        shard->vel = {(leftSide ? -outward : outward) + Uniform(-40, 40), Uniform(90, 230), 0};
        shard->rotVel = Uniform(-540, 540);
        shard->age = 0;
        shard->life = Uniform(0.55f, 0.85f);
        shard->live = true;
        piece->SetActive(true);
    }
}

// Gives the first idle shard, else the live one that has flown longest, so a new burst cuts old
// pieces short instead of going without. Null only when no entry has a sprite.
ArenaTopHud::Shard* ArenaTopHud::Take() {
    Shard* oldest = nullptr;
    for (Shard& shard : _pool) {
        if (!shard.tex) continue;
        if (!shard.live) return &shard;
        if (!oldest || shard.age > oldest->age) oldest = &shard;
    }
    return oldest;
}

void ArenaTopHud::TickShards(float dt) {
    for (Shard& shard : _pool) {
        if (!shard.live || !shard.tex) continue;
        shard.age += dt;
        const Ref<Node> piece = shard.tex->node;
        if (shard.age >= shard.life) {
            shard.live = false;
            piece->SetActive(false);
            continue;
        }
        shard.vel.y -= kGravity * dt;
        piece->SetLocalPosition(piece->LocalPosition() + shard.vel * dt);
        const Vec3 angles = piece->LocalEulerAngles();
        piece->SetLocalEulerAngles({angles.x, angles.y, angles.z + shard.rotVel * dt});
        const float fade = shard.age / shard.life;
        // Squaring keeps a piece bright for most of its flight: at half its life it still has 0.75
        // of its opacity.
        shard.tex->SetOpacity(1 - fade * fade);
    }
}

void ArenaTopHud::PlayCountdown() {
    const Ref<ArenaTopHud> hud = Instance;
    if (!hud || !hud->IsActiveAndEnabled() || !hud->countdown ||
        static_cast<int>(hud->countdownTex.size()) < kCountdownSteps) {
        return;
    }
    hud->Restart(hud->countdownRun, hud->CountdownRoutine());
}

Routine ArenaTopHud::CountdownRoutine() {
    const Ref<Node> widget = countdown->node;
    widget->SetActive(true);
    const double t0 = Time::Now();
    for (int step = 0; step < kCountdownSteps; ++step) {
        countdown->SetText(countdownTex[static_cast<std::size_t>(step)]);
        // Each step is timed from the common start and not from the end of the one before, so late
        // frames do not add up over the countdown.
        const double start = t0 + step;
        const bool isLast = step == kCountdownSteps - 1;
        const float duration = isLast ? 0.85f : 1;
        while (Time::Now() - start < duration) {
            const float a = Clamp01(static_cast<float>(Time::Now() - start) / duration);
            float scale = 1;
            float alpha = 1;
            if (isLast) {
                // The last text grows from 0.8 to 1.15 and fades from 60% of its time on, being
                // half clear at 80%.
                scale = 0.8f + 0.35f * a;
                if (a >= 0.6f) alpha = 1 - Clamp01((a - 0.6f) / 0.4f);
            } else {
                // A number drops in from 1.8 times its size during the first 15% of its second and
                // fades over the last quarter.
                if (a < 0.15f) scale = 1.8f - 0.8f * (a / 0.15f);
                if (a >= 0.75f) alpha = 1 - Clamp01((a - 0.75f) * 4);
            }
            widget->SetLocalScale({scale, scale, 1});
            countdown->SetOpacity(alpha);
            co_await NextFrame();
        }
    }
    widget->SetActive(false);
}

}  // namespace vorlane
