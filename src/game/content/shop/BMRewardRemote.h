#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "arcade/ShopTuning.h"
#include "base/Json.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace vorlane {

/// The operators' bonus items on shop products: patches the first reward row of each listed product, and puts the row
/// back exactly once its entry is gone. Also keeps a bonus description per product and language.
class BMRewardRemote : public Component {
public:
    static constexpr const char* FB_PATH = "config/bmReward";
    static constexpr float RETRY_SEC = 60;
    static constexpr float KEEP_SEC = 30;
    static constexpr int MAX_QTY = BmRewardTuning::MAX_QTY;
    static constexpr std::size_t DESC_MAX = BmRewardTuning::DESC_MAX;

    using Line = BmRewardTuning::Line;

    /// Creates the feature's hidden object once, at application load.
    static void Boot();
    /// Applies the last document again, right before a grant reads the rows.
    static void BeforeGrant();
    /// Takes out of a grant the bonus items that arrive another way; with every grant made on the device, none do.
    static void AdjustGrant(int bmKey, std::vector<int>& keys, std::vector<int>& counts, int units);
    /// Applies one document; a missing one restores every row.
    static void Apply(const Json& node);
    static std::vector<Line> ParseLines(const Json& value);

    /// The product's bonus description in the player's language, at most 200 characters.
    static std::optional<std::string> DescLine(int bmKey);
    static std::string BuyDesc(int bmKey, const std::string& desc);
    static std::string SlotDesc(int bmKey, const std::string& text);

    void OnStart() override;
    void OnDestroy() override;

private:
    Routine Subscribe();
    Routine Keep();
    static bool Patch(const std::string& rewardKey, const std::vector<Line>& lines);
    static bool Restore(const std::string& rewardKey);
};

}  // namespace vorlane
