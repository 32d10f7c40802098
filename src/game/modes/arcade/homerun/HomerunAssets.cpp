/*
 * Registers the derby's code-made shaders, bat and crowd materials under string names, so that the
 * rest of the game can look them up by name. Install has to run first, since the three shader
 * getters do nothing but look up what it defined. The bat and the crowd's materials are registered
 * as callbacks that build from the name asked for.
 */
#include "game/modes/arcade/homerun/HomerunAssets.h"

#include <string>

#include "art/kit/Recipe.h"
#include "art/kit/ShapeRecipe.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace vorlane {
namespace {

constexpr std::string_view kBlended = "MiniGame/homerun/stadium (blended)";
constexpr std::string_view kCrowdPrefix = "MiniGame/Crowd/pumpkin_fan_";
/// The three shades of the crowd's pumpkins.
constexpr std::array<Color, 3> kFanTints{Color{1, 0.92f, 0.85f}, Color{1, 0.78f, 0.62f}, Color{0.92f, 1, 0.82f}};

}  // namespace

void HomerunAssets::Install() {
    // The static local makes the lambda run once per process, on the first call; later calls find
    // it initialised and register nothing twice.
    static const bool installed = [] {
        Shader::Define(std::string(StadiumShaderName), Shader::Lit());
        Shader::Define(std::string(kBlended), Shader::Transparent());
        Shader::Define(std::string(StageUnlitShaderName), Shader::Transparent());
        Resources::AddTemplate(std::string(BatPath), [](Ref<Node> root) {
            const art::RecipeBook& book = art::RecipeBook::Open("stadium");
            const art::Recipe* shape = book.Find("shape", "pumpkin_bat");
            // Without the recipe the root stays an empty node, with no mesh.
            if (!shape) return;
            const Ref<Node> body = root->AddChild("Pumpkin bat_w");
            body->Add<MeshRenderer>(art::ShapeRecipe(book, {}).Build(*shape),
                                    std::make_shared<Material>(Shader::Lit(), "Pumpkin bat"));
        });
        Resources::AddProvider<Material>(std::string(kCrowdPrefix), [](std::string_view path) {
            const std::string_view number = path.substr(kCrowdPrefix.size());
            // Accepts exactly one digit from 0 to 2, which keeps the index inside kFanTints: a
            // name ending in "fan_1" takes the second tint, "fan_7" or "fan_12" gives null.
            if (number.size() != 1 || number[0] < '0' || number[0] > '2') return std::shared_ptr<Material>();
            auto material = std::make_shared<Material>(Shader::Unlit(), std::string(path));
            material->values.color = kFanTints.at(static_cast<std::size_t>(number[0] - '0'));
            return material;
        });
        return true;
    }();
    (void)installed;
}

const Shader* HomerunAssets::StadiumShader() {
    return Shader::Find(StadiumShaderName);
}

const Shader* HomerunAssets::StadiumBlendedShader() {
    return Shader::Find(kBlended);
}

const Shader* HomerunAssets::StageUnlitShader() {
    return Shader::Find(StageUnlitShaderName);
}

}  // namespace vorlane
