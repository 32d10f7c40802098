#pragma once

namespace vorlane {

/// The first minutes of a new player, in which nothing opens by itself over the guide.
class NewbieQuiet {
public:
    static bool Active();
};

}  // namespace vorlane
