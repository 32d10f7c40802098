#pragma once

#include <string>

namespace vorlane {

/// The rift boss's cycle.
class CrystalManager {
public:
    static std::string HelpText();
};

}  // namespace vorlane
