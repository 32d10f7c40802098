#pragma once

#include <cstdint>
#include <string>

#include "base/RunState.h"
#include "game/foundation/util/Singleton.h"

namespace vorlane {

/// The rift boss's cycle.
class CrystalManager : public SingletonGameObject<CrystalManager> {
public:
    static std::string HelpText();

    static bool IsCrystalBattle();
    /// The least share of a normal attack that gets through the raid boss's defence.
    static float RaidDefFloor();
    static float RaidDebuffCap();
    static float RaidStunResist();
    void ReturnLobbyAfterBattle();

    /// The damage goal of the running battle.
    std::int64_t CurrentBattleGoal() const;
    void OnBattleStarted();
    /// Settles the battle that has just been left.
    void OnReturnLobby(bool exitByUser);
    /// Reopens the rift's hub or the guild if such a return is due, and tells whether one was.
    static bool ConsumeReturnToHub();
    static int EffectiveStageForUi();
    void OnBattleTimeout();
    static void ClearForServerSwitch();
    /// Starts the guild boss's battle of that many seconds (60 below 1), whose end reports to the guild.
    static void StartGuildBattle(int battleSec);
    /// A large number as the rift's displays write it.
    static std::string FormatNum(double value);

    enum class Phase { Grow, Boss, Settle };

    // Remote switches: for the rift itself, and for the reminder that its raid opens.
    static inline bool CrystalEnabled = false;
    static inline const bool kEnabledKept = RunState::Keep(CrystalEnabled);
    static inline bool OpenPushEnabled = false;
    static inline const bool kKept = RunState::Keep(OpenPushEnabled);
    /// The rift shards that the player holds.
    int FragmentCount() const;
};

}  // namespace vorlane
