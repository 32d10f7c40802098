#pragma once

#include <deque>
#include <string>
#include <vector>

#include "base/RunState.h"
#include "game/modes/tower/TowerRemote.h"

namespace vorlane {

/// One tower toast: a head text and the rewards below it.
struct TowerToastItem {
    std::string head;
    std::vector<int> keys;
    std::vector<int> counts;
};

/// Pays the rewards of cleared tower floors, at once on a new best, or later by mail for floors still owed. Both
/// roads move one record, so that no floor is paid twice.
class InfiniteTowerRewards {
public:
    static constexpr int IMMEDIATE_MAX = 20;
    static constexpr const char* MAIL_PREFIX = "tower_ms_";

    static inline std::deque<TowerToastItem> Toasts;

    /// After floor f was cleared as a new best. True when the grant went through, or there was nothing to grant.
    static bool GrantNow(int f);
    /// Mails the floors still owed, one mail per block ending at a multiple of 100.
    static void GrantPending();
    /// Lifts the record over floors already mailed; gives the record.
    static int SyncMailedRecord(int done);
    static int MailedUpTo();
    static int Rewarded();
    static std::string ItemName(int key);
    /// The rewards of floors from..to, as parallel lists in the rules' order, counts cut to the int range.
    static void Collect(int from, int to, std::vector<int>& keys, std::vector<int>& counts);
    static std::string FloorHead(int f);

private:
    static constinit inline double _lastLocalSave = -999;
    static inline const bool kKept = RunState::Keep(Toasts, _lastLocalSave);
};

}  // namespace vorlane
