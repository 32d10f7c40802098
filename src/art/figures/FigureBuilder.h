#pragma once

#include <vector>

#include "art/figures/FigureList.h"
#include "art/figures/Rig.h"
#include "art/kit/MeshBuilder.h"
#include "engine/Node.h"

namespace vorlane::art {

/// Makes one figure's template from its `figure` recipe: a rig, pieces in its sockets, and a set of moves.
class FigureBuilder {
public:
    static constexpr const char* kMetalShader = "ZR/CostumeMetal";

    explicit FigureBuilder(const FigureEntry& entry);

    void Build(Ref<Node> root);

private:
    /// Adds a recipe's values and lines to those read so far, after those of the figure it is `like`.
    void Read(const Recipe& figure, int depth);
    Palette MakePalette() const;

    /// Where the pieces of a line go, in the model's space.
    Mat4 PlacementOf(const Rig::Socket& socket) const;
    const Rig::Socket& SocketOf(const Recipe& line) const;
    /// Draws the shapes that a line names, and then its own shape lines.
    void AddPieces(MeshBuilder& builder, const Recipe& line, const Mat4& placement, bool skinned);
    /// The place of a rig's bone in the skin, which takes only the bones it needs.
    int SkinIndexOf(int bone);
    /// The node of a rig's bone, made on first use.
    Ref<Node> NodeOf(int bone);

    void AddBody();
    void AddHeroWeapon();
    void AddLoosePieces(Ref<Node> root);
    void AddShadows(Ref<Node> root) const;
    void AddClips(Ref<Node> root) const;
    bool IsHeroWeapon(const Recipe& line) const;

    const RecipeBook& book;
    const FigureEntry& entry;
    /// With everything that it inherits.
    Recipe recipe;
    const Rig* rig = nullptr;
    Palette palette;

    /// Holds the body and the bones at the figure's size, since the game sets the root's scale itself.
    Ref<Node> frame;
    std::vector<Ref<Node>> boneNodes;
    std::vector<int> skinBones;
};

}  // namespace vorlane::art
