#pragma once

#include "engine/Component.h"

namespace vorlane {

/// One picture of the profile list.
class CharProfileSlot : public Component {
public:
    static bool IsProfileLocked(int unlockItem);

    /// Makes a square portrait in its frame.
    static Ref<CharProfileSlot> Create(Ref<Node> parent, std::string name, Vec2 position, float size);
    void SetRankProfile(const std::string& profileImgName, const std::string& profileSideImgName);
};

}  // namespace vorlane
