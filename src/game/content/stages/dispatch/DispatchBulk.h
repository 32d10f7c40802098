#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/OrderedMap.h"
#include "engine/Component.h"
#include "game/content/stages/dispatch/DispatchRules.h"

namespace vorlane {

class UIDispatch;
struct MercenaryInfo;
struct PetInfo;

/// The expedition popup's two bulk buttons: collect all and send all. The automated mode uses them too.
class DispatchBulk : public Component {
public:
    /// A party for one free area: the account's own records of the companions, of which only the list of the
    /// area's kind is filled.
    struct Plan {
        int dungeon = 0;  ///< The area's grade.
        int type = 0;     ///< Its kind.
        std::vector<std::shared_ptr<MercenaryInfo>> mers;
        std::vector<std::shared_ptr<PetInfo>> pets;
    };
    using RewardSum = OrderedMap<int, std::int64_t>;

    explicit DispatchBulk(Ref<UIDispatch> popup) : ui(popup) {}

    bool _busy = false;  ///< A run is under way.

    void OnClickCollectAll();
    void OnClickDispatchAll();

    DispatchRules::Records FinishedInfos() const;
    /// The idle companions of the highest levels for each free area, from the highest grade down.
    std::vector<Plan> BuildPlans() const;

    static void AddExpectedReward(const DispatchRules::Record& record, RewardSum& sum);
    /// Names the first few rewards.
    static std::string RewardLine(const RewardSum& sum);

private:
    void Repaint();

    Ref<UIDispatch> ui;
};

}  // namespace vorlane
