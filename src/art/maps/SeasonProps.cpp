/*
 * Builds a prop from the maps' shape recipe named by the rest of its path, as a mesh with a blob
 * shadow, once Install has registered the folder.
 */
#include "art/maps/SeasonProps.h"

#include "art/kit/Materials.h"
#include "art/kit/ShapeRecipe.h"
#include "engine/Resources.h"
#include "engine/render/Renderer.h"

namespace vorlane::art {
namespace {

constexpr std::string_view kFolder = "Event/Halloween/";

bool ProvideProp(std::string_view path, Ref<Node> root) {
    const RecipeBook& book = RecipeBook::Open("maps");
    const Recipe* shape = book.Find("shape", path.substr(kFolder.size()));
    // An unknown name is refused before anything is added, so `root` stays as it was.
    if (!shape) return false;
    MeshBuilder builder;
    builder.brush.openBelow = true;
    ShapeRecipe(book, {}).AddChildren(builder, *shape);
    root->AddChild<MeshRenderer>("Model", builder.Build(shape->Name()), Materials::Scenery());
    // A shape with neither `shadow` nor `radius` gets 0.5.
    root->AddChild<BlobShadow>("Shadow", shape->Number("shadow", shape->Number("radius", 0.5f)))->onGroundPlane = true;
    return true;
}

}  // namespace

void SeasonProps::Install() {
    Resources::AddTemplateProvider(std::string(kFolder), ProvideProp);
}

}  // namespace vorlane::art
