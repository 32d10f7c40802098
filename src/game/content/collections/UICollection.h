#pragma once

namespace vorlane {

/// What the collection's panels share.
class UICollection {
public:
    static void RefreshMainCollectionNoti(bool force);
};

}  // namespace vorlane
