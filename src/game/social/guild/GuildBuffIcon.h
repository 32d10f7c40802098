#pragma once

namespace vorlane {

/// Shows the guild's buff on the hero's buff bar.
class GuildBuffIcon {
public:
    static void Ensure();
};

}  // namespace vorlane
