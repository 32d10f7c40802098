#pragma once

#include "engine/Component.h"

namespace vorlane {

/// The character panel's preview of the hero's costume.
class CostumeViewer : public Component {
public:
    /// @param changedCostumeKey 0 for the basic look.
    void SetCostumeInfo(int changedCostumeKey);
};

}  // namespace vorlane
