/*
 * Fades the model to the clip of a pressed key and, three seconds after the last clip that spawns
 * effects was started, clears away what was spawned.
 */
#include "game/battle/field/TestSceneManager.h"

#include "engine/Time.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/input/Input.h"

namespace vorlane {
namespace {

constexpr float kCleanUpSeconds = 3;

struct ClipKey {
    Key key;
    std::string_view clip;
    bool spawnsEffects;
};

constexpr ClipKey kClipKeys[] = {
    {Key::Digit1, "idle", false},   {Key::Digit2, "move", false}, {Key::Digit3, "atk", true},
    {Key::Digit4, "skill01", true}, {Key::Digit5, "dead", false},
};

}  // namespace

void TestSceneManager::OnFrame() {
    for (const ClipKey& each : kClipKeys) {
        if (!Input::KeyPressed(each.key)) continue;
        const Ref<ClipPlayer> player = node->ChildCount() > 0 ? node->Child(0)->Get<ClipPlayer>() : nullptr;
        if (player) player->CrossFade(each.clip);
        if (each.spawnsEffects) {
            // Another such clip within the three seconds starts the count again, so its effects
            // are not cut short by the earlier one.
            time = 0;
            isAnimated = true;
        }
    }

    if (!isAnimated) return;
    time += Time::Delta();
    if (time <= kCleanUpSeconds) return;
    time = 0;
    isAnimated = false;
    node->DestroyChildren(1);
}

}  // namespace vorlane
