#pragma once

#include "base/OrderedMap.h"
#include "game/foundation/records/ProgressEnums.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

struct RankerInfo;

namespace Tables {
struct Dungeon;
}

/// The boss challenges.
class UIBoss : public UIPopup {
public:
    static constexpr int bossDungeonStartIndex = 5000;
    static constexpr int bossDungeonGradeIndex = 100;

    static inline Ref<UIBoss> Instance;
    void ChallengeBoos();
    Tables::Dungeon* CurrentDungeonTb = nullptr;              ///< The challenge selected.
    RANKING_TYPE BossChallengeType = RANKING_TYPE::BOSS_1_1;  ///< Its board.
    // What has been fetched of each board: the top list and the player's own entry.
    OrderedMap<RANKING_TYPE, std::vector<std::shared_ptr<RankerInfo>>> BossChallengeDic;
    OrderedMap<RANKING_TYPE, std::shared_ptr<RankerInfo>> BossChallengeMyInfoDic;
    static void MarkBossCleared(int dungeonKey);

    static inline bool PendingBossTicket = false;  ///< A ticket is taken, and its battle has not begun.
};

}  // namespace vorlane
