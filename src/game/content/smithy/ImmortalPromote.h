#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vorlane {

struct InvenItem;

/// Turns five copies of a fully awakened mythic S item into one of its immortal counterpart.
class ImmortalPromote {
public:
    /// The copies that a promotion consumes.
    static constexpr int MATERIAL_COUNT = 5;
    static constexpr int TotalConsume = MATERIAL_COUNT;
    /// The fewest copies that allow one: those consumed, and one that stays.
    static constexpr int RequiredCount = MATERIAL_COUNT + 1;

    static std::int64_t CostDia();
    static std::int64_t CostStone();

    /// The key of the item's immortal counterpart; 0 when it has none.
    static int TargetKey(int key);

    /// Whether the item qualifies, leaving copies and costs aside. False for null.
    static bool IsPromotable(const std::shared_ptr<InvenItem>& item);

    /// Whether the promotion can be paid for now, with every worn copy left in place.
    /// @param msgKey receives the text key of a refusal, else an empty text.
    static bool CanExecute(const std::shared_ptr<InvenItem>& item, std::string& msgKey);

    /// Promotes; it cannot fail once accepted.
    /// @param onDone gets the immortal stack, or null after a refusal.
    static void Execute(std::shared_ptr<InvenItem> item, std::function<void(std::shared_ptr<InvenItem>)> onDone);

    /// The awakening fossils that the player holds.
    static int HaveJewel();
};

}  // namespace vorlane
