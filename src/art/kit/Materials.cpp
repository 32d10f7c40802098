/*
 * Makes each shared material on first request and hands out that same one afterwards, so changing
 * its values affects every model that uses it.
 */
#include "art/kit/Materials.h"

namespace vorlane::art {

const MaterialPtr& Materials::Figure() {
    static const MaterialPtr material = [] {
        auto made = std::make_shared<Material>(Shader::Lit(), "Figure");
        made->values.rim = 0.22f;
        return made;
    }();
    return material;
}

const MaterialPtr& Materials::Scenery() {
    static const auto material = std::make_shared<Material>(Shader::Lit(), "Scenery");
    return material;
}

}  // namespace vorlane::art
