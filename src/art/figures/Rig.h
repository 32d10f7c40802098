#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "art/kit/Recipe.h"

namespace vorlane::art {

/// The skeleton of one body plan in its rest pose, and the places on it where pieces go.
class Rig {
public:
    static constexpr int kNoBone = -1;

    struct Bone {
        /// As recipes call it: "Head", "L_Thigh".
        std::string name;
        std::string nodeName;
        int parent = kNoBone;
        /// In the model's space.
        Vec3 position;
        Quat rotation;
    };

    /// Pieces are drawn about their own origin, and a socket puts them on the body: any hat fits any head.
    struct Socket {
        std::string name;
        std::string bone;
        Mat4 placement;
    };

    /// Reads a `rig` recipe.
    explicit Rig(const Recipe& recipe);

    /// Parents come before their children.
    const std::vector<Bone>& Bones() const { return bones; }
    /// The name of a pair gives its right bone. `mirrored` swaps the sides.
    int FindBone(std::string_view name, bool mirrored = false) const;
    /// Null when there is none.
    const Socket* FindSocket(std::string_view name) const;

    /// A bone's rest position relative to its parent.
    Vec3 LocalPosition(const Bone& bone) const;
    /// The rest rotation of a bone's parent.
    Quat ParentRotation(const Bone& bone) const;

private:
    enum class Side { Middle, Right, Left };

    void AddBone(const Recipe& line, int parent, Side side);
    int IndexOf(std::string_view name) const;

    std::string nodePrefix;
    std::vector<Bone> bones;
    std::vector<Socket> sockets;
};

}  // namespace vorlane::art
