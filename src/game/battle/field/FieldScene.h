#pragma once

#include "engine/Node.h"

namespace vorlane {

/// Builds the field's share of the battle scene. Call the three in this order, after the hero and the session.
class FieldScene {
public:
    /// Registers the template of the skill projectile. Once a process.
    static void InstallTemplates();

    /// The camera rig, following `hero`.
    static void BuildCamera(Ref<Node> hero);
    /// The path finder, the map manager and the lights, one of which follows `hero`.
    static void BuildMap(Ref<Node> hero);
    /// The monster manager, with the dungeons' crystal and destructible.
    static void BuildMonsters();
};

}  // namespace vorlane
