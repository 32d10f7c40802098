#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "arcade/TowerTuning.h"
#include "base/Event.h"
#include "base/Json.h"
#include "base/OrderedMap.h"
#include "base/RunState.h"
#include "engine/Component.h"
#include "game/modes/tower/InfiniteTower.h"

namespace vorlane {

/// The tower's remote tuning (`config/tower`) and its side of the lobby: the entry dialog, the result box, the texts
/// on daily limits, and a pump that pays owed rewards and shows the last climb's result once the stage field is quiet.
class TowerRemote : public Component {
public:
    /// Item key to count, in the order the document gives them.
    using RewardMap = TowerTuning::RewardMap;
    using RewardRules = TowerTuning::RewardRules;
    using Config = TowerTuning;

    static bool Open() { return current.open; }
    static int DailyCount() { return current.dailyCount; }
    static int RunCap() { return current.runCap; }
    static int DailyRise() { return current.dailyRise; }
    static bool Party() { return current.party; }
    static int MobCount() { return current.mobCount; }
    static int BossAdds() { return current.bossAdds; }
    static float MeetSec() { return current.meetSec; }
    static float FloorSec() { return current.floorSec; }
    static float BossSec() { return current.bossSec; }
    static bool EntryLimited() { return current.dailyCount > 0; }
    static bool RewardOn() { return current.rewardOn && current.rewards.Any(); }
    static const Config& Current() { return current; }
    static inline Event<> Changed;

    static bool IsKnownRewardKey(int key);

    /// Follows `config/tower`, from the boot list.
    static void Boot();
    /// Applies one value of the document; null when it is absent.
    static void Apply(const Json& value);
    /// Reads the document as the game applies it, without applying it.
    static Config Read(const Json& value);

    // ---- Lobby ----

    /// Opens the entry dialog, or says why the tower can't be entered.
    static void AskEnter();
    static void EnterAfterClose();
    /// Shows and clears the last climb's result.
    static void ShowResult();
    static std::string ResultText(const InfiniteTower::Result& result);
    static std::string DailyDoneText();
    static std::string DailyProgressText();
    static std::string LimitLines(bool skipDaily);
    static std::string EnterText();
    static std::string EnterFailText(const std::string& answer);
    static bool InLobbyIdle();

    static inline Ref<TowerRemote> instance;

protected:
    void OnFrame() override;

private:
    Routine EnterCo();
    static void ApplyCurve(const Json& curve);
    static void ApplyBalance(const Json& balance);
    static void ApplyEnrage(const Json& enrage);
    static TowerRemote& Ensure();

    double _nextPump = 0;
    double _idleSince = -1;

    static Config current;
    static const bool kKept;
};

}  // namespace vorlane
