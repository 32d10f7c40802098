#pragma once

namespace vorlane {

class Json;

/// The operators' settings of the mileage-stone product.
class MileageStoneConfig {
public:
    /// Reads the "mileageStone" entry of the immortal content's node.
    static void Apply(const Json& immortalNode);
};

}  // namespace vorlane
