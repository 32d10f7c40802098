/*
 * Builds a skeleton from a `rig` recipe and answers questions about its rest pose. AddBone walks
 * the tree of bone lines and makes a right and a left copy of each paired branch, storing
 * positions and rotations in the model's space. FindBone resolves names across such pairs, while
 * LocalPosition and ParentRotation convert to the parent's space that clips use.
 */
#include "art/figures/Rig.h"

#include <algorithm>

#include "base/Strings.h"

namespace vorlane::art {

Rig::Rig(const Recipe& recipe) {
    recipe.Expect("prefix", 1);
    if (recipe.Has("prefix")) nodePrefix = std::string(recipe.Text("prefix")) + ' ';
    for (const Recipe& line : recipe.children) {
        if (line.kind != "socket") {
            AddBone(line, kNoBone, Side::Middle);
            continue;
        }
        line.Expect("bone at turn scale", 1);
        // Looks only among the bones read so far, so a socket must follow its bone in the recipe.
        if (FindBone(line.Text("bone")) == kNoBone) line.Fail("a socket needs a bone");
        sockets.push_back(
            {line.Name(), std::string(line.Text("bone")),
             Mat4::TRS(line.Vector("at", {}), Quat::Euler(line.Vector("turn", {})), line.Vector("scale", Vec3::One))});
    }
}

void Rig::AddBone(const Recipe& line, int parent, Side side) {
    if (line.kind != "bone") line.Fail("a rig holds bones and sockets");
    line.Expect("at axes node pair right", 1);
    // The side is handed down to the children, so a whole branch is copied once per side and a
    // `pair` within it doesn't split again.
    if (line.Has("pair") && side == Side::Middle) {
        AddBone(line, parent, Side::Right);
        AddBone(line, parent, Side::Left);
        return;
    }
    // Such a bone, with all below it, exists on the right only and gets no side in its name.
    if (line.Has("right") && side == Side::Left) return;

    const bool isPaired = side != Side::Middle && !line.Has("right");
    const std::string name = (!isPaired ? "" : side == Side::Left ? "L_" : "R_") + line.Name();
    const std::string nodeName = nodePrefix + ReplaceAll(name, "_", " ");
    // Only the position is mirrored. The left bone keeps the same axes as the right.
    const Vec3 position = line.Vector("at", {}) * Vec3(side == Side::Left ? -1 : 1, 1, 1);
    // Taken before the children are added, and kept as an index because the list may move as it
    // grows.
    const int index = static_cast<int>(bones.size());
    bones.push_back(
        {name, std::string(line.Text("node", nodeName)), parent, position, Quat::Euler(line.Vector("axes", {}))});
    for (const Recipe& child : line.children) AddBone(child, index, side);
}

int Rig::IndexOf(std::string_view name) const {
    const auto found = std::ranges::find(bones, name, &Bone::name);
    return found == bones.end() ? kNoBone : static_cast<int>(found - bones.begin());
}

int Rig::FindBone(std::string_view name, bool mirrored) const {
    const bool left = name.starts_with("L_");
    if (left || name.starts_with("R_")) name.remove_prefix(2);
    // "Thigh" gives "R_Thigh", and "L_Thigh" when mirrored. "L_Thigh" mirrored gives "R_Thigh".
    // "Head" has no pair and falls back to its plain name.
    const int paired = IndexOf((left != mirrored ? "L_" : "R_") + std::string(name));
    return paired != kNoBone ? paired : IndexOf(name);
}

const Rig::Socket* Rig::FindSocket(std::string_view name) const {
    const auto found = std::ranges::find(sockets, name, &Socket::name);
    return found == sockets.end() ? nullptr : &*found;
}

Quat Rig::ParentRotation(const Bone& bone) const {
    return bone.parent == kNoBone ? Quat::Identity : bones.at(bone.parent).rotation;
}

Vec3 Rig::LocalPosition(const Bone& bone) const {
    if (bone.parent == kNoBone) return bone.position;
    // The step from parent to bone is measured in the model's space, then turned into the parent's
    // resting axes.
    return ParentRotation(bone).Inverse() * (bone.position - bones.at(bone.parent).position);
}

}  // namespace vorlane::art
