#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/RunState.h"
#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

/// The stats of the tower's monsters, anchored on the chapters of the main game: each anchor ties a floor to a
/// chapter, and floors between two anchors lie geometrically between the two chapters' typical monsters. Boss floors
/// get hurdles, floors past the last anchor grow by fixed factors, and a boss's attack grows over its fight.
class TowerBalance {
public:
    struct Stat {
        double hp = 0;
        double atk = 0;
        double def = 0;
        /// Multiplies the damage the monster takes.
        double taken = 0;
    };

    /// One chapter's typical normal monster and boss. Toughness is HP times the divisor.
    struct Chap {
        double nHp = 0, nAtk = 0, nDef = 0, nDiv = 1;
        double bHp = 0, bAtk = 0, bDef = 0, bDiv = 1;
        bool ok = false;
    };

    static constexpr double NORMAL_TIME = 27;
    static constexpr double BOSS_TIME = 57;
    static constexpr double HP_CAP = 9e18;

    static constinit inline bool On = true;
    static inline std::vector<int> AnchorFloor;
    static inline std::vector<int> AnchorChapter;
    static constinit inline double R10 = 2, R50 = 3, R100 = 4;
    static constinit inline double T10 = 1, T50 = 1.3, T100 = 1.6;
    static constinit inline double A10 = 1.5, A50 = 2, A100 = 2.5;
    static constinit inline double K10 = 0.35, K50 = 0.4, K100 = 0.45;
    static constinit inline double BeyondHp = 10;
    static constinit inline double BeyondAtk = 2;
    static constinit inline bool EnrageOn = true;
    static constinit inline double EnragePeriod = 12;
    static constinit inline double EnrageMul = 2;
    static constinit inline int EnrageMaxStack = 5;
    /// Raised after every change of the settings above.
    static constinit inline int Rev = 0;

    /// False, with s all zero, while switched off, below floor 1 or without chapter data.
    static bool Of(int floor, bool boss, Stat& s);
    static double EnrageNow(Ref<ObjectControl> monster);
    /// Starts the enrage clock for this boss; null forgets it.
    static void BossSpawned(Ref<ObjectControl> boss);
    static int NormalCount();
    static std::string Dump(int from, int to, int step);

    // ---- Steps, open to tests ----

    struct Bracketed {
        int a = 0, b = 0;
        double t = 0;
        int over = 0;
        Chap ca, cb;
    };
    static bool Bracket(int floor, Bracketed& out);
    static bool NormalOf(int floor, Stat& s);
    static bool BossOf(int floor, Stat& s);
    static double Lerp(double x, double y, double t);
    static Stat Split(double toughness, double attack, double defence, double divisor);
    static Chap Get(int chapter);
    static Chap Compute(int chapter);
    static double Median(std::vector<double> values);
    static void DefaultAnchors(std::vector<int>& floors, std::vector<int>& chapters);
    /// The revision of the seventh world's tuning, on which the chapter measurements depend.
    static int World7Rev();

private:
    static inline Ref<ObjectControl> _eBoss;
    static constinit inline double _eStart = 0;
    static inline std::unordered_map<int, Chap> _chap;
    static inline std::unordered_map<int, Stat> _floorCache;
    static constinit inline int _cacheRev = -1;
    static constinit inline int _cacheW7 = -1;
    static inline const bool kKept =
        RunState::Keep(On, AnchorFloor, AnchorChapter, R10, R50, R100, T10, T50, T100, A10, A50, A100, K10, K50, K100,
                       BeyondHp, BeyondAtk, EnrageOn, EnragePeriod, EnrageMul, EnrageMaxStack, Rev, _eBoss, _eStart,
                       _chap, _floorCache, _cacheRev, _cacheW7);
};

}  // namespace vorlane
