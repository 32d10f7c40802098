#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/OrderedMap.h"

namespace vorlane {

namespace Tables {
struct Drops;
struct UseItem;
}  // namespace Tables

/// One opening of fixed or random boxes: grants what they hold, and adds it to the reward popup.
/// The caller shows that popup and consumes the boxes.
class BoxOpening {
public:
    /// By item key, in the order of first appearance.
    using Amounts = OrderedMap<int, std::int64_t>;

    static void OpenFixed(const Tables::UseItem& box, int n);
    /// Gives the keys drawn and what each yielded, for the log. A few boxes are rolled one after another; of many,
    /// each drop row draws how many of them fall on each of its outcomes, which is the same lottery at a fraction
    /// of the cost.
    static Amounts OpenRandom(const Tables::UseItem& box, int n);
    /// What `n` fixed boxes hold.
    static Amounts FixedContents(const Tables::UseItem& box, int n);
    /// Grants amounts of any size. @param method names the source in the log.
    static void GrantAndList(const Amounts& amounts, const std::string& method);
    /// Whether the bag takes a reward of this key: not a material or jewel of a grade that is not open yet.
    static bool BagTakes(int key);

private:
    explicit BoxOpening(const Tables::UseItem& opened) : box(opened) {}

    /// The chance of each outcome: a position of the drop row's arrays, and after them nothing.
    struct Odds {
        std::vector<std::size_t> positions;
        std::vector<double> chances;
    };

    /// The row, or null when it is missing or broken, which is logged.
    static const Tables::Drops* UsableDrops(int dropKey);
    void Roll(int dropKey);
    void RollAll(int dropKey, int boxes);
    // Each gives the amount that the rolls yielded, when `rolls` of them fell on this key.
    std::int64_t Resolve(const Tables::Drops& drops, int key, int amount, std::int64_t rolls);
    std::int64_t RollEquipment(const Tables::Drops& drops, std::int64_t rolls);
    std::int64_t RollJewelsByRate(const Tables::Drops& drops, std::int64_t rolls);
    /// Gives each outcome its share of the rolls, and what they yielded together.
    std::int64_t KeepShares(const Tables::Drops& drops, const Odds& odds, std::int64_t rolls);
    const Odds& EquipmentOdds(const Tables::Drops& drops);
    std::int64_t Keep(int key, std::int64_t amount);

    /// Each lists what it granted in `listed`, by key.
    void GrantKept(Amounts& listed) const;
    void GrantCompanions(Amounts& listed) const;

    const Tables::UseItem& box;
    Amounts kept;  ///< Granted together after the last roll.
    Amounts drawn;
    std::map<const Tables::Drops*, Odds> equipmentOdds;
};

}  // namespace vorlane
