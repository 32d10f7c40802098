/*
 * Connects the figure tables to the resource system: a template requested under a registered
 * prefix is looked up by its path and built into the given root.
 */
#include "art/figures/Figures.h"

#include "art/figures/FigureBuilder.h"
#include "engine/Resources.h"
#include "engine/render/Material.h"

namespace vorlane::art {
namespace {

// Returns false and leaves the root untouched when no table lists the path.
bool Provide(std::string_view path, Ref<Node> root) {
    const FigureEntry* entry = FigureList::AtPath(path);
    if (entry) FigureBuilder(*entry).Build(root);
    return entry != nullptr;
}

}  // namespace

void Figures::Install() {
    Shader::Define(FigureBuilder::kMetalShader, Shader::Lit());
    Resources::AddTemplateProvider("Model/", Provide);
    Resources::AddTemplateProvider("Prefabs/Crystal/", Provide);
}

std::vector<Figures::Costume> Figures::Costumes() {
    std::vector<Costume> costumes;
    for (const FigureEntry& entry : FigureList::All()) {
        // One entry per hero row, in table order.
        if (entry.group == FigureGroup::Hero) costumes.push_back({entry.costumeKey, entry.path});
    }
    return costumes;
}

}  // namespace vorlane::art
