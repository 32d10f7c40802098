#pragma once

#include <string>

#include "game/ui/cells/ItemSlot.h"

namespace vorlane {

/// One line of the HUD's feed of gained items. It destroys itself three seconds after it is first shown.
class GetItemSlot : public Component {
public:
    static constexpr Vec2 kSize{256, 36};

    /// A hidden line, to clone or to fill and show. It takes no touches.
    static Piece<GetItemSlot> Create(Under parent, std::string name);

    static constexpr float kLifeSeconds = 3;

    Ref<ItemSlot> TargetItemSlot;
    Ref<Label> TargetItemNameTxt;
    /// From its start until it goes.
    float lifeSeconds = kLifeSeconds;

private:
    void OnStart() override;
};

}  // namespace vorlane
