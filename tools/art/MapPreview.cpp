/*
 * Builds a map by name under one root turned by 45 degrees, from its layout if there is one and
 * otherwise from four corridor pieces.
 */
#include "MapPreview.h"

#include <stdexcept>

#include "art/maps/Maps.h"
#include "base/Json.h"
#include "engine/Resources.h"

namespace vorlane::art {

Ref<Node> BuildMap(const std::string& name) {
    const Ref<Node> root = Node::Create(name);
    root->SetLocalEulerAngles({0, 45, 0});
    if (const auto layout = Maps::Layout(name, {})) {
        const Json document = Json::Parse(*layout).value();
        for (const Json& piece : document["map"].Items()) {
            Resources::Spawn(piece["path"].AsText(), root)
                ->SetLocalPosition({piece["x"].AsFloat(), 0, piece["z"].AsFloat()});
        }
        return root;
    }
    // Pieces alternate A, B, A, B at z -25, 0, 25 and 50; -1 % 2 is -1, not 0, so the first is an
    // A.
    for (int i = -1; i < 3; ++i) {
        const Ref<Node> piece = Resources::Spawn("Prefabs/Map/" + name + (i % 2 == 0 ? "B" : "A"), root);
        if (!piece) throw std::runtime_error("There is no map " + name);
        piece->SetLocalPose({0, 0, 25.0f * static_cast<float>(i)}, Quat::Euler(0, -90, 0), Vec3::One);
    }
    return root;
}

}  // namespace vorlane::art
