#pragma once

#include <cstdint>
#include <string>

#include "arcade/TuningShapes.h"
#include "base/Event.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/foundation/records/CombatEnums.h"

namespace vorlane {

class Json;
class ObjectControl;

/// Turns the collections' progress into one capped, remotely tuned percent on the hero's attack and maximum health.
///
/// The class is static but for one persistent component, which follows the tuning document and waits the frame
/// before a gain is announced.
class CollectionBonus : public Component {
public:
    static constexpr double DEF_KNOW = CollectionBonusTuning::DEF_KNOW;
    static constexpr double DEF_ENH = CollectionBonusTuning::DEF_ENH;
    static constexpr double DEF_TITLE = CollectionBonusTuning::DEF_TITLE;
    static constexpr double DEF_MEM = CollectionBonusTuning::DEF_MEM;
    static constexpr double DEF_TRUTH = CollectionBonusTuning::DEF_TRUTH;
    static constexpr double DEF_CAP = CollectionBonusTuning::DEF_CAP;
    static constexpr const char* FB_PATH = "config/collectionBonus";
    /// Real seconds between attempts to follow the document.
    static constexpr float RETRY_SEC = 60;
    /// Real seconds that a count of the progress stays valid.
    static constexpr float CACHE_SEC = 2;

    /// The tuning; a change brings a new record, never an edit of the current one.
    using Cfg = CollectionBonusTuning;

    /// The counted progress, and each kind's percent once the cap has scaled it.
    struct Parts {
        std::int32_t know = 0;
        std::int32_t enhLv = 0;
        std::int32_t title = 0;
        std::int32_t mem = 0;
        std::int32_t truth = 0;
        double pKnow = 0;
        double pEnh = 0;
        double pTitle = 0;
        double pMem = 0;
        double pTruth = 0;

        double Total() const { return pKnow + pEnh + pTitle + pMem + pTruth; }
    };

    /// The counts with every displayed entry complete.
    struct FullCounts {
        std::int32_t know = 0;
        std::int32_t enhLv = 0;
        std::int32_t title = 0;
        std::int32_t mem = 0;
        std::int32_t truth = 0;
    };

    /// Makes the persistent component, once.
    static void Boot();
    /// Applies one value of the tuning document; null for an absent one.
    static void Apply(const Json& document);

    static bool On();
    /// Whether a value of the document has been applied since the start.
    static bool Loaded();
    static const Cfg& Config();
    /// Raised after every change of the tuning and every NotifyDataChanged.
    static Event<>& Changed();
    /// While above 0 the multiplier is 1, unless the arena is allowed: raised in pairs around ranking snapshots.
    static inline std::int32_t SnapshotSuppress = 0;

    /// The progress, counted again when the last count is older than CACHE_SEC or invalidated.
    static Parts GetParts();
    /// The bonus as a fraction, 0 while off.
    static double B();
    static const FullCounts& Full();
    static double FullRawPct();
    /// The cap, or the uncapped full percent without one.
    static double MaxPct();
    static std::string Pct(double value);
    static std::string PctText(double value);

    static void Invalidate();
    static void NotifyDataChanged();
    static bool InArena();

    /// The factor on the hero's attack or maximum health; 1 for anything else.
    static double StatMul(BUFF_STAT stat, Ref<ObjectControl> target);
    /// The stats that StatMul can change: the buffs' sums ask it only of these.
    static constexpr bool Multiplies(BUFF_STAT stat) { return stat == BUFF_STAT::ATTACK || stat == BUFF_STAT::HP_MAX; }
    /// A fresh count's total percent, whether on or not: taken before a change whose gain is announced.
    static double Snapshot();

    static void ToastGain(double beforePct);
    static std::string GainText(double beforePct);
    static std::string GainSuffix(double beforePct);
    /// Announces the gain a frame later, once the caller has written the new state.
    static void ToastGainLater(double beforePct);

    /// What the bonus adds to the formula tag of the combat power.
    static std::string TagPart();
    static std::string EffName();
    static std::string HeaderText();
    static std::string BreakdownText();
    /// The bonus applied now, as "+0.74%".
    static std::string StatRowValue();

private:
    void OnStart() override;
    Routine AnnounceNextFrame(double beforePct);
};

}  // namespace vorlane
