#pragma once

#include "engine/Component.h"

namespace vorlane {

/// Enlarges the model on its node, and its actor's reach with it, whenever it is enabled.
class CustomMonsterSize : public Component {
public:
    explicit CustomMonsterSize(int size = 1) : custumSize(size) {}

    int custumSize;

private:
    void OnEnable() override;
};

}  // namespace vorlane
