#pragma once

#include <cstdint>
#include <string>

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
    /// Gives the keys drawn and what each yielded, for the log.
    static Amounts OpenRandom(const Tables::UseItem& box, int n);
    /// What `n` fixed boxes hold.
    static Amounts FixedContents(const Tables::UseItem& box, int n);
    /// Grants amounts of any size. @param method names the source in the log.
    static void GrantAndList(const Amounts& amounts, const std::string& method);
    /// Whether the bag takes a reward of this key: not a material or jewel of a grade that is not open yet.
    static bool BagTakes(int key);

private:
    explicit BoxOpening(const Tables::UseItem& opened) : box(opened) {}

    void Roll(int dropKey);
    // Each gives the amount that the roll yielded.
    std::int64_t Resolve(const Tables::Drops& drops, int key, int amount);
    std::int64_t RollEquipment(const Tables::Drops& drops);
    std::int64_t RollJewelsByRate(const Tables::Drops& drops);
    std::int64_t Keep(int key, int amount);

    void GrantKept() const;
    void GrantCompanions() const;

    const Tables::UseItem& box;
    Amounts kept;  ///< Granted together after the last roll.
    Amounts drawn;
};

}  // namespace vorlane
