/*
 * Steps both games in integers only, so live play and a re-run reach the same scores. In live play
 * Tick counts the wait since the last input; Chop or Drop hands that count to Apply, which holds
 * the scoring rules, and then records it. A re-run decodes the recorded list and feeds Apply
 * directly, without Tick. Each run draws from its own generator in a fixed order, so adding,
 * dropping or reordering a draw changes how recorded replays play out.
 */
#include "arcade/MiniGameArcade.h"

#include <algorithm>
#include <stdexcept>

namespace vorlane::MiniGameArcade {
namespace {

constexpr std::uint32_t kTreeSalt = 0x54524545;  // "TREE"
constexpr std::uint32_t kGiftSalt = 0x47494654;  // "GIFT"
constexpr std::int32_t kGroupBits = 5;
constexpr std::int32_t kGroupMask = 31;
constexpr std::int32_t kMore = 32;
constexpr std::int32_t kLastShift = 35;
// One above the most moves a run can record. It only turns away overlong lists early; Apply itself
// refuses any move after the end.
constexpr std::size_t kTreeChopMaxValues = TreeChop::MaxMoves + 1;
constexpr std::size_t kGiftStackMaxValues = GiftStack::MaxLayers + 1;

// The salt starts the two games from different generator states for the same seed.
std::int32_t Seeded(std::int32_t seed, std::uint32_t salt) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) ^ salt);
}

}  // namespace

// ---- The generator ----

std::uint32_t Rng::Next() {
    state += 0x6D2B79F5u;
    std::uint32_t t = (state ^ (state >> 15)) * (state | 1u);
    t ^= t + (t ^ (t >> 7)) * (t | 61u);
    return t ^ (t >> 14);
}

std::int32_t Rng::NextInt(std::int32_t n) {
    if (n < 1) throw std::invalid_argument("n");
    return static_cast<std::int32_t>(Next() % static_cast<std::uint32_t>(n));
}

// ---- The codec ----

std::string Codec::Encode(std::span<const std::int32_t> values) {
    std::string text;
    for (const std::int32_t value : values) {
        if (value < 0 || value > MaxValue) throw std::out_of_range("values");
    }
    for (std::int32_t value : values) {
        // Low bits go first: 40 becomes 8 with the "more" bit (index 40, 'o'), then 1 ('B'), so
        // "oB". Zero skips the loop and is a single 'A'.
        while (value > kGroupMask) {
            text += Alphabet[static_cast<std::size_t>(kMore + (value & kGroupMask))];
            value >>= kGroupBits;
        }
        text += Alphabet[static_cast<std::size_t>(value)];
    }
    return text;
}

bool Codec::TryDecode(std::string_view text, std::vector<std::int32_t>& values) {
    values.clear();
    std::int64_t accumulator = 0;
    std::int32_t shift = 0;
    const auto fail = [&values] {
        values.clear();
        return false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t at = Alphabet.find(text[i]);
        if (at == std::string_view::npos) return fail();
        const auto digit = static_cast<std::int32_t>(at);
        // Shifts 0 to 30 can carry value; past them only zero groups pass. The sum is 64-bit
        // because the group at shift 30 can exceed 32 bits before the MaxValue check catches it.
        if (shift <= 30) {
            accumulator += static_cast<std::int64_t>(digit & kGroupMask) << shift;
            if (accumulator > MaxValue) return fail();
        } else if ((digit & kGroupMask) != 0) {
            return fail();
        }
        const bool last = i + 1 == text.size();
        if (digit & kMore) {
            shift = std::min(kLastShift, shift + kGroupBits);
            // A "more" bit on the last character means the value was cut short.
            if (last) return fail();
        } else {
            values.push_back(static_cast<std::int32_t>(accumulator));
            accumulator = 0;
            shift = 0;
        }
    }
    return true;
}

// ---- Tree-chop ----

TreeChop::TreeChop(std::int32_t seed) : random(Seeded(seed, kTreeSalt)) {}

std::int32_t TreeChop::Gauge() const {
    // `gauge` is as of the last chop, so the drain since then comes off here.
    return static_cast<std::int32_t>(std::max<std::int64_t>(0, gauge - std::int64_t{Drain()} * sinceLast));
}

std::int32_t TreeChop::Branch(std::int32_t i) {
    if (i < 0) throw std::invalid_argument("i");
    // One entry and at most one draw each, strictly in order: looking ahead never changes the tree.
    while (std::ssize(branches) <= i) {
        const auto p = std::ssize(branches);
        // The first three segments are bare and cost no draw, so the first two chops cannot be
        // fatal.
        if (p < 3) {
            branches.push_back(0);
            continue;
        }
        const std::int32_t prev = branches.back();
        const auto d = static_cast<std::int32_t>(random.Next() % 100u);
        // A branch is followed by the same side (25 in 100) or a bare segment, never by the
        // opposite side. Neighbouring segments therefore leave one side free, and every chop can
        // be survived.
        if (prev != 0) {
            branches.push_back(d < 25 ? prev : 0);
        } else {
            branches.push_back(d < 45 ? 1 : d < 90 ? 2 : 0);
        }
    }
    return branches[static_cast<std::size_t>(i)];
}

std::int32_t TreeChop::Apply(std::int32_t dt, std::int32_t side) {
    if ((side != 1 && side != 2) || dt < 0 || over) return -1;
    if (started) {
        if (dt < MinInterval) return -1;
        const std::int32_t drain = Drain();
        // The product is 64-bit because a replay may carry a huge `dt`. Past this check it is
        // below `gauge`, so the 32-bit subtraction further down cannot overflow.
        if (std::int64_t{dt} * drain >= gauge) {
            endReason = GaugeOut;
            // Rounds up to the tick on which the gauge emptied: 1250 left at a drain of 105 adds
            // 12.
            ticks += (gauge + drain - 1) / drain;
            gauge = 0;
            over = true;
            return 2;
        }
        gauge -= dt * drain;
    } else if (dt > StartTimeout) {
        return -1;
    }
    ticks += dt;
    if (ticks > MaxTicks) return -1;
    started = true;
    playerSide = side;
    // The side must be free on the current segment and on the next one, which `idx` moves to.
    if (Branch(idx) == side) {
        over = true;
        endReason = Fatal;
        return 1;
    }
    ++idx;
    if (Branch(idx) == side) {
        over = true;
        endReason = Fatal;
        return 1;
    }
    ++score;
    gauge = std::min(GaugeMax, gauge + Gain);
    if (score >= MaxMoves) {
        over = true;
        endReason = Limit;
    }
    return 0;
}

std::int32_t TreeChop::Chop(std::int32_t side) {
    if (over || (side != 1 && side != 2) || (started && sinceLast < MinInterval)) return -1;
    // The wait before the first chop is counted apart and drains no gauge.
    const std::int32_t dt = started ? sinceLast : preTicks;
    const std::int32_t result = Apply(dt, side);
    if (result < 0) return result;
    preTicks = 0;
    sinceLast = 0;
    if (result == 2) return result;
    // Packs wait and side in one number: 10 ticks and side 2 give 21, which ReplayTreeChop splits
    // into 21 >> 1 = 10 and (21 & 1) + 1 = 2.
    moves.push_back(2 * dt + (side - 1));
    return result;
}

void TreeChop::Tick() {
    if (over) return;
    if (Ticks() >= MaxTicks) {
        over = true;
        endReason = Limit;
    } else if (started) {
        ++sinceLast;
        if (std::int64_t{Drain()} * sinceLast >= gauge) {
            over = true;
            endReason = GaugeOut;
        }
    } else if (++preTicks >= StartTimeout) {
        over = true;
        endReason = NoStart;
    }
}

void TreeChop::Abort() {
    over = true;
    endReason = Limit;
}

// ---- Gift-stack ----

GiftStack::GiftStack(std::int32_t seed) : random(Seeded(seed, kGiftSalt)) {
    layers.push_back({left, width});
    Spawn();
}

void GiftStack::Spawn() {
    side = static_cast<std::int32_t>(random.Next() & 1u);
    // Drawn after the side, from -10 to 10, and added after the cap: the first block moves at 50
    // to 70, the fastest at up to 250.
    const auto jitter = static_cast<std::int32_t>(random.Next() % static_cast<std::uint32_t>(2 * Jitter + 1)) - Jitter;
    speed = std::min(SpeedMax, SpeedBase + SpeedPerLayer * score) + jitter;
}

std::int32_t GiftStack::Position(std::int32_t elapsed) const {
    // A triangle wave between -Range and Range. From side 0 at speed 60, 30 ticks give -1800; 150
    // ticks travel 9000, which folds back to 5400 and gives 1800.
    constexpr std::int32_t kLap = 4 * Range;
    const std::int32_t r = static_cast<std::int32_t>((std::int64_t{elapsed} * speed) % kLap);
    const std::int32_t tri = r <= 2 * Range ? r : kLap - r;
    return side == 0 ? tri - Range : Range - tri;
}

std::int32_t GiftStack::Apply(std::int32_t elapsed) {
    if (elapsed < MinDrop || elapsed > AutoDrop || over) return -1;
    ticks += elapsed;
    if (ticks > MaxTicks) return -1;
    // A perfect drop may be off by three quarters of a tick's travel, but by no more than a third
    // of the width: 45 at speed 60 and full width.
    const std::int32_t tolerance = std::min(speed * 3 / 4, width / 3);
    lastPerfect = false;
    lastCut = 0;
    const std::int32_t movingLeft = Position(elapsed) - (width >> 1);
    const std::int32_t diff = movingLeft - left;
    const std::int32_t mag = diff < 0 ? -diff : diff;
    if (mag > tolerance) {
        // No overlap is left. Smaller offsets are subtracted below, so `width` stays at least 1.
        if (mag >= width) {
            over = true;
            endReason = Fatal;
            return 1;
        }
        streak = 0;
        // The sign tells the side cut. With `left` at -1200, width 2400 and the block at -1000,
        // 200 goes from the right, leaving -1000 and 2200.
        lastCut = diff;
        left = std::max(left, movingLeft);
        width -= mag;
    } else {
        ++streak;
        if (streak >= PerfectStreak) {
            // From the third perfect drop in a row, each widens the stack by up to Grow, split
            // over both sides and never past W0.
            const std::int32_t grown = std::min(W0, width + Grow);
            left -= (grown - width) / 2;
            width = grown;
        }
        lastPerfect = true;
    }
    ++score;
    layers.push_back({left, width});
    if (layers.size() > KeptLayers) layers.erase(layers.begin());
    if (score >= MaxLayers) {
        over = true;
        endReason = Limit;
    }
    // Comes after the score change, which sets the next block's speed.
    Spawn();
    return 0;
}

std::int32_t GiftStack::Drop() {
    if (over || k < MinDrop) return -1;
    const std::int32_t result = Apply(k);
    if (result < 0) return result;
    moves.push_back(k);
    // `k` is kept on a miss, so MovingCenter still gives the place where the block missed.
    if (result == 1) {
        ticks -= k;  // Ticks() then reads the moment of the miss
    } else {
        k = 0;
    }
    return result;
}

void GiftStack::Tick() {
    lastAuto = -1;
    if (over) return;
    if (Ticks() >= MaxTicks) {
        over = true;
        endReason = Limit;
        return;
    }
    // Apply still accepts exactly AutoDrop ticks, and Drop records the move like a tap.
    if (++k >= AutoDrop) lastAuto = Drop();
}

void GiftStack::Abort() {
    over = true;
    endReason = Limit;
}

// ---- Re-runs ----

bool Is(std::string_view game) {
    return std::ranges::find(Games, game) != Games.end();
}

ReplayResult Replay(std::string_view game, std::int32_t seed, std::string_view replay) {
    if (game == Games[0]) return ReplayTreeChop(seed, replay);
    if (game == Games[1]) return ReplayGiftStack(seed, replay);
    return {};
}

ReplayResult ReplayTreeChop(std::int32_t seed, std::string_view replay) {
    std::vector<std::int32_t> values;
    if (!Codec::TryDecode(replay, values) || values.size() > kTreeChopMaxValues) return {};
    TreeChop run(seed);
    for (const std::int32_t v : values) {
        const std::int32_t result = run.Apply(v >> 1, (v & 1) + 1);
        // A fatal move can only come last, as Apply refuses whatever follows. Result 2 fails
        // because Chop never records such a tap.
        if (result == -1 || result == 2) return {};
    }
    // Ticks stop at the last recorded input. An empty replay holds, with score 0.
    return {true, run.Score(), run.Ticks(), run.EndReason() == Fatal ? 1 : 0};
}

ReplayResult ReplayGiftStack(std::int32_t seed, std::string_view replay) {
    std::vector<std::int32_t> values;
    if (!Codec::TryDecode(replay, values) || values.size() > kGiftStackMaxValues) return {};
    GiftStack run(seed);
    for (const std::int32_t v : values) {
        if (run.Apply(v) == -1) return {};
    }
    return {true, run.Score(), run.Ticks(), run.EndReason() == Fatal ? 1 : 0};
}

}  // namespace vorlane::MiniGameArcade
