#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The season pass popup.
class UIPassTickey : public UIPopup {
public:
    static inline Ref<UIPassTickey> Instance;

    void RefreshRoundData();
    /// After a track's progress has changed.
    void DataUpdate(PassTicketTab tab);

    /// The same in the next frame.
    void RefreshRoundDataDeferred();
    void ActiveNoti(PassTicketTab tab);
};

}  // namespace vorlane
