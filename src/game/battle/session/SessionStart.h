#pragma once

namespace vorlane {

/// What features do as a battle session starts, which the session runs at its places in its own start so that it
/// names none of them. The lists are in src/game/SessionStart.cpp, in the order in which they run.
class SessionStart {
public:
    /// Before the companions and the ad buffs are set up.
    static void BeforeCompanions();
    /// Once they are: the day's grants, the HUD's services and what each popup remembers of the last session.
    static void AfterAdBuffs();
};

}  // namespace vorlane
