/*
 * Turns a `moves` recipe into a set of baked clips and marks attack and skill clips with timed
 * events. ClipsOf looks in a cache that lives as long as the process, and on a miss BakeClips
 * flattens the recipe's chain of `like` links, fits one Motion per move to the rig, and places
 * events around that motion's strikes.
 */
#include "art/figures/FigureClips.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "art/figures/Motion.h"

namespace vorlane::art {
namespace {

/// Places in a model's list of effects.
constexpr int kAttackEffect = 0;
constexpr int kMissileEffect = 2;

/// Effects and sounds start this much clip time before their strike, so that they peak with it.
constexpr float kLead = 0.08f;
/// The aura starts once the fade from the last clip is under way.
constexpr float kAuraTime = 0.03f;
constexpr int kMaxLikeDepth = 8;

void AddAttackEvents(Clip& clip, const std::vector<float>& strikes, const FigureEntry& figure) {
    // Needs at least one strike, which BakeClips checks first. The sound belongs to the first
    // strike alone, while effects repeat for each.
    const float start = std::max(strikes.front() - kLead, 0.0f);
    if (figure.group == FigureGroup::Hero) clip.events.push_back({start, "PlayerAttackSound"});
    for (const float strike : strikes) {
        clip.events.push_back({std::max(strike - kLead, 0.0f), "effect", kAttackEffect});
        clip.events.push_back(figure.ranged ? ClipEvent{strike, "effect", kMissileEffect}
                                            : ClipEvent{strike, "attack"});
    }
}

void AddSkillEvents(Clip& clip, float strike) {
    // Keeps the effect from starting before the aura: a strike at 0.05 would give -0.03, so the
    // effect starts at 0.03.
    const float start = std::max(strike - kLead, kAuraTime);
    clip.events = {
        {kAuraTime, "SkillTierAura"}, {start, "SkillEffect", 0}, {start, "SkillSound", 0}, {strike, "Skill"}};
}

/// The values of a `moves` recipe over those of the ones it is `like`.
std::map<std::string, std::string> Flatten(const RecipeBook& book, const Recipe& moves) {
    std::map<std::string, std::string> values;
    const Recipe* current = &moves;
    for (int depth = 0; current; ++depth) {
        // Depth 0 is the recipe itself, so eight links are allowed and a recipe that leads back to
        // itself stops at the ninth.
        if (depth > kMaxLikeDepth) moves.Fail("these moves are like themselves");
        // `insert` leaves keys that are already there, so the nearest recipe wins over those it is
        // `like`.
        values.insert(current->values.begin(), current->values.end());
        current = current->Has("like") ? &book.Get("moves", current->Text("like"), *current) : nullptr;
    }
    values.erase("like");
    return values;
}

ClipSet BakeClips(const RecipeBook& book, const Recipe& moves, const Rig& rig, const FigureEntry& figure) {
    auto motions = Flatten(book, moves);
    // Taken out of the map, because every entry left in it is baked as a clip.
    const auto stanceName = motions.extract("stance");
    const Recipe* stance = stanceName ? &book.Get("stance", stanceName.mapped(), moves) : nullptr;

    ClipSet clips;
    for (const auto& [name, motionName] : motions) {
        const Motion motion(book, book.Get("motion", motionName, moves), rig, stance);
        Clip clip = motion.Bake();
        clip.name = name;
        if (name == "atk" || name.starts_with("skill")) {
            const std::vector<float> strikes = motion.Strikes();
            if (strikes.empty()) moves.Fail(name + " needs a motion with a strike");
            name == "atk" ? AddAttackEvents(clip, strikes, figure) : AddSkillEvents(clip, strikes.front());
        }
        clips.push_back(std::make_shared<const Clip>(std::move(clip)));
    }
    return clips;
}

}  // namespace

const ClipSet& ClipsOf(const RecipeBook& book, const Recipe& moves, const Rig& rig, const FigureEntry& figure) {
    static std::map<std::tuple<const Recipe*, const Rig*, bool, bool>, ClipSet> baked;
    // Recipes and rigs are told apart by address. A map's entries stay put as it grows, so the
    // returned reference remains good.
    ClipSet& clips = baked[{&moves, &rig, figure.ranged, figure.group == FigureGroup::Hero}];
    if (clips.empty()) clips = BakeClips(book, moves, rig, figure);
    return clips;
}

}  // namespace vorlane::art
