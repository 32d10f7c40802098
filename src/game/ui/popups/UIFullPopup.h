#pragma once

#include "engine/Component.h"

namespace vorlane {

/// The frame around a full-screen popup.
class UIFullPopup : public Component {
public:
    static inline Ref<UIFullPopup> Instance;

    void SetGoodsInfo();
};

}  // namespace vorlane
