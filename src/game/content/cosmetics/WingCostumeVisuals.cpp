// Which wing visual an actor's model shows, with its texture, tint and motion.

#include <string_view>

#include "arcade/FeatureTuning.h"
#include "engine/Errors.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/cosmetics/Appearance.h"
#include "game/content/cosmetics/WingAura.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/content/cosmetics/WingFlyPose.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {
namespace {

// The phoenix, 810504, has no constant here because WingFire draws it and Motion has no entry for
// it.
constexpr int kAngel = 810501;
constexpr int kDemon = 810502;
constexpr int kDragon = 810503;
constexpr float kArenaShareRetrySeconds = 60;

// Null if the actor, its listener or the listener's node is missing; callers then leave the actor
// alone.
Ref<Node> ModelOf(const Ref<ObjectControl>& actor) {
    return actor && actor->listener ? actor->listener->node : nullptr;
}

// Settings that ApplyMotion copies into a WingAura. MotionOf fills them by position, so a field
// that is moved or inserted here shifts the numbers there.
struct Motion {
    float flapSpeed, flapAngle, bobAmp, bobSpeed;
    Vec2 artRootUV;
    float intensity;
    Vec3 base;
    float tintMix, roll, size, tiltX;
    int strandCount;
    bool strandsSet;  ///< Whether the strand angle and speed are written.
    std::vector<Vec2> smoke;
    bool foldAnim;
    bool foldSet;  ///< Whether the fold yaw and debug openness are written.
    Vec3 sideEuler;
};

// Gives null for the phoenix and for unknown keys. The tables are built at the first call and live
// on, so the pointer stays valid.
const Motion* MotionOf(int key) {
    static const Motion angel{1.8F, 8,  0.16F, 1.8F, {0.3F, 0.545F}, 1.8F, {0.3F, 0.05F, -0.24F}, 0.15F, -10, 2.4F,
                              7,    10, true,  {},   true,           true, {12.3F, 0, 17}};
    static const Motion demon{3.4F,
                              15,
                              0.12F,
                              2.8F,
                              {0.14F, 0.71F},
                              1.0F,
                              {0.1F, 0.12F, -0.14F},
                              0.1F,
                              -12,
                              2.6F,
                              -10,
                              0,
                              false,
                              {{0.95F, 0.72F}, {0.56F, 0.57F}},
                              false,
                              false,
                              {}};
    static const Motion dragon{
        1.7F, 20,    0.24F, 1.6F,  {0.14F, 0.12F}, 1.1F, {0.1F, 0.12F, -0.14F}, 0.25F, -12, 1.6F, -10,
        0,    false, {},    false, false,          {}};
    switch (key) {
        case kAngel: return &angel;
        case kDemon: return &demon;
        case kDragon: return &dragon;
        default: return nullptr;
    }
}

}  // namespace

std::string WingCostume::TextureFor(int key) {
    switch (key) {
        case kAngel: return "wing_angel_04";
        case kDemon: return "wing_demon_04";
        case kDragon: return "wing_dragon_01";
        default: return "wing_energy_05";
    }
}

Color WingCostume::ColorFor(int key) {
    switch (key) {
        case kAngel: return {1.0F, 0.95F, 0.80F, 1};
        case kDemon: return {0.75F, 0.55F, 0.65F, 1};
        case kDragon: return {1.0F, 0.78F, 0.42F, 1};
        default: return {0.6F, 0.9F, 1.0F, 1};
    }
}

void WingCostume::ApplyMotion(Ref<ObjectControl> actor, int key, bool create) {
    const Ref<Node> model = ModelOf(actor);
    if (!model) return;
    Ref<WingAura> wing = model->Get<WingAura>();
    if (!wing && !create) return;
    // Looked up before a WingAura is added, so a key without motion does not leave an unconfigured
    // one on the model.
    const Motion* motion = MotionOf(key);
    if (!motion) return;
    if (!wing) wing = model->Add<WingAura>();

    wing->FlapSpeed = motion->flapSpeed;
    wing->FlapAngle = motion->flapAngle;
    wing->BobAmp = motion->bobAmp;
    wing->BobSpeed = motion->bobSpeed;
    wing->ArtRootUV = motion->artRootUV;
    wing->WingIntensity = motion->intensity;
    wing->WingBaseX = motion->base.x;
    wing->WingBaseY = motion->base.y;
    wing->WingBaseZ = motion->base.z;
    wing->ArtTintMix = motion->tintMix;
    wing->WingRoll = motion->roll;
    wing->WingSize = motion->size;
    wing->WingTiltX = motion->tiltX;
    wing->StrandCount = motion->strandCount;
    // Set for the angel alone. The demon and dragon have a strand count of 0, and their angle and
    // speed keep what the WingAura held.
    if (motion->strandsSet) {
        wing->StrandAngle = 5;
        wing->StrandSpeed = 2;
    }
    wing->SmokeUVs = motion->smoke;
    wing->FoldAnim = motion->foldAnim;
    // Like the strands, written for the angel alone; the others switch FoldAnim off and leave
    // these two as they were.
    if (motion->foldSet) {
        wing->FoldYaw = 55;
        wing->FoldDebug = -1;
    }
    wing->SideEuler = motion->sideEuler;
}

void WingCostume::FireOff(Ref<ObjectControl> actor) {
    const Ref<Node> model = ModelOf(actor);
    const Ref<WingAura> wing = model ? model->Get<WingAura>() : nullptr;
    // Tests FireWings first, so it can be called on a model that wears another wing, or none,
    // without effect.
    if (wing && wing->FireWings) WingFire::SetEquipped(actor, false);
}

void WingCostume::SetCapeHidden(Ref<ObjectControl> actor, bool hide) {
    WingCapeHider::Set(actor, hide);
}

void WingCostume::Sync(Ref<ObjectControl> actor, bool force) {
    if (!actor) actor = PlayerControl::Instance;
    const Ref<Node> model = ModelOf(actor);
    if (!model) return;
    const int key = Appearance::Wing();
    // One key and model are remembered for all actors. The same key on a new model is drawn again,
    // and calls that alternate between two models go through each time.
    if (!force && key == _lastKey && model == _lastListener) return;
    // Recorded before the drawing, so a draw that fails midway is not repeated until the key or
    // model changes or `force` is given.
    _lastListener = model;
    _lastKey = key;

    Errors::Guard("WingCostume::Sync", [&] {
        WingCapeHider::Set(actor, key != 0);
        if (key == PHOENIX_VISUAL) {
            WingFire::SetEquipped(actor, true);
        } else if (key > 0) {
            // With `create` set, the WingAura and its motion are in place before the art is put
            // on. Key 810502, for instance, gets the demon motion and then "wing_demon_04" with
            // its tint.
            ApplyMotion(actor, key, true);
            WingAura::SetEquippedArt(actor, true, TextureFor(key), ColorFor(key));
        } else {
            // The fire goes first, while FireWings still tells whether there is any; then the art
            // is taken off, and the costume's own wing is put back last.
            FireOff(actor);
            WingAura::SetEquipped(actor, false);
            WingAura::ReapplyCostumeWing(actor);
        }
    });
}

void WingCostume::Toggle() {
    // Forced, because the worn item can be drawn again under a key that Sync has already recorded.
    Sync(PlayerControl::Instance, true);
}

void WingCostume::ApplyTo(Ref<ObjectControl> actor, int wingKey) {
    if (!ModelOf(actor)) return;
    Errors::Guard("WingCostume::ApplyTo", [&] {
        // A key without a costume row counts as no wing, so the cape comes back and any wing is
        // removed. Sync makes no such test of its key.
        const bool shown = wingKey > 0 && IsWing(wingKey);
        WingCapeHider::Set(actor, shown);
        if (shown && wingKey == PHOENIX_VISUAL) {
            WingFire::SetEquipped(actor, true);
        } else if (shown) {
            ApplyMotion(actor, wingKey, true);
            WingAura::SetEquippedArtAny(actor, true, TextureFor(wingKey), ColorFor(wingKey));
        } else {
            FireOff(actor);
            // Unlike Sync, this does not reapply a costume's own wing, and it leaves the
            // remembered key and model untouched.
            WingAura::SetEquippedArtAny(actor, false, {}, std::nullopt);
        }
    });
}

std::vector<std::shared_ptr<InvenItem>> WingCostume::ArenaProfileList(
    const std::vector<std::shared_ptr<InvenItem>>& list) {
    constexpr std::size_t kSlotsWithoutWing = 6;
    // Keeps the first six slots: a list of 7 comes back with 6, and one of 6 or fewer is returned
    // whole. This relies on the wing slot coming after those six.
    if (ArenaShare || list.size() <= kSlotsWithoutWing) return list;
    return {list.begin(), list.begin() + kSlotsWithoutWing};
}

void WingRemote::Boot() {
    RemoteDocument::Follow(PATH, Apply, {.retrySeconds = kArenaShareRetrySeconds});
}

void WingRemote::Apply(const Json& value) {
    // ArenaShare starts false, so the wing slot is held back until a remote value turns it on.
    WingCostume::ArenaShare = ReadWingArenaShare(value);
}

}  // namespace vorlane
