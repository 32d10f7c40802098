#pragma once

namespace vorlane {

/// The cached bonus of the collections.
class CollectionBonus {
public:
    static void Invalidate();
};

}  // namespace vorlane
