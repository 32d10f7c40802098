#pragma once

#include "engine/Component.h"

namespace vorlane {

/// The infinite tower's card in the dungeon lobby. It is hidden while the tower is closed.
class TowerDungeonSlot : public Component {
public:
    void Refresh();
};

}  // namespace vorlane
