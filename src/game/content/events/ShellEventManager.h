#pragma once

#include <cstdint>
#include <string>

#include "arcade/EventTuning.h"
#include "base/RunState.h"
#include "game/foundation/util/Singleton.h"

namespace vorlane {

class Json;

/// The shell event: a material that monsters drop on a timer during normal battle, and that every rest and fast-battle
/// reward brings, while the operator's window in `config/shellEvent` runs. The exchange shop takes the shells.
class ShellEventManager : public SingletonGameObject<ShellEventManager> {
public:
    static constexpr const char* PATH = "config/shellEvent";
    static constexpr int DEFAULT_MATERIAL_KEY = ShellEventTuning::DEFAULT_MATERIAL_KEY;
    static constexpr float LEAST_TICK_SEC = ShellEventTuning::LEAST_TICK_SEC;

    /// The tuning of the event, as the operator last set it.
    using Tuning = ShellEventTuning;

    static inline int MATERIAL_KEY = DEFAULT_MATERIAL_KEY;
    static inline Tuning tuning;
    static inline const bool kKept = RunState::Keep(MATERIAL_KEY, tuning);

    /// The text key of the shell's name.
    static std::string NameKey();
    static std::string IconName();
    /// Whether the manager exists and the window runs now, on the trusted server clock.
    static bool IsActive();
    static bool IsDisplayActive() { return IsActive(); }
    static std::int64_t NowMs();
    /// Applies one value of the tuning node; anything but an object switches the event off.
    static void OnConfig(const Json& value);

    /// Credits shells, with the gain notice when `toast`.
    void Grant(int n, bool toast);
    // Each gives the amount, which is 0 outside the event.
    int RestRewardPreview(int totalMin);
    int GrantRestReward(int totalMin);
    int GrantQuickReward();
    int QuickRewardPreview();
    int RouletteCost(int spinCount) const;
    int ShellCount() const;
    /// Takes shells; false, changing nothing, when fewer are held.
    bool TrySpendShell(int n);

    void OnStart() override;
    void OnFrame() override;

private:
    static int RestAmount(int totalMin);

    float _battleTimer = 0;
};

}  // namespace vorlane
