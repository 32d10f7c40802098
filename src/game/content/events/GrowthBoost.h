#pragma once

namespace vorlane {

/// Multiplies the rewards of new and returning players.
class GrowthBoost {
public:
    /// Where a reward comes from.
    enum class Src {
        HuntExp,
        HuntGold,
        HuntStone,
        HuntDrop,
        Goblin,
        Rest,
        Dungeon,
        Boss,
        FastBattle,
        DailyQuest,
        Attendance,
        Dispatch
    };

    static int Apply(Src source, int amount, int key);
    static void NoteLogin(double awaySec);
};

}  // namespace vorlane
