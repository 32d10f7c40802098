#pragma once

#include <string>
#include <vector>

namespace vorlane::art {

/// The skinned, animated models: the hero in every costume, monsters, mercenaries, pets and crystals.
///
/// A template stands on its origin and faces +z. Its root carries the ClipPlayer, whose events go to the root's other
/// components, and may be scaled freely. Below it are the body (the first SkinnedMeshRenderer), the bones, a shadow
/// that is always on, and the extra shadows "CH_shadow" and, on mercenaries, "CH_shadow_player". Whatever can fight as
/// a monster has a disabled Outline on its root. The hero's weapon is a renderer of its own, "<model>_w".
class Figures {
public:
    /// One look of the hero.
    struct Costume {
        /// The costume item's key in decimal; "0" is the basic look.
        std::string key;
        std::string path;
    };

    static constexpr const char* kHero = "Model/Characters/Hero/Hero";

    /// Also defines the shader "ZR/CostumeMetal".
    static void Install();

    static std::vector<Costume> Costumes();
};

}  // namespace vorlane::art
