#pragma once

#include <string>

#include "engine/Component.h"

namespace vorlane {

class Sprite;

namespace Tables {
struct CharacterProfile;
}

/// A profile picture in its border: a cell of the profile chooser, or another player's portrait in a list.
class CharProfileSlot : public Component {
public:
    static constexpr const char* kDefaultPicture = "cha_a_001";
    static constexpr const char* kDefaultBorder = "cha_img_border_000";

    /// Makes a square portrait that shows the default picture and takes no touches.
    static Ref<CharProfileSlot> Create(Ref<Node> parent, std::string name, Vec2 position, float size);
    /// @param unlockItem 0 or 1 for a free row, or the key of the costume that unlocks it.
    static bool IsProfileLocked(int unlockItem);
    /// The account's picture or border, or the default one while it has chosen none.
    static std::string Chosen(bool isSide);

    /// Shows `profileTb` as a picture, or with `isSide` as a border.
    void SetSlot(bool isSide);
    void SetEmpty();
    void SetRankProfile(const std::string& profileImgName, const std::string& profileSideImgName);
    void OnClickProfileImg();

    const Tables::CharacterProfile* profileTb = nullptr;
    Ref<Sprite> CharIconImg, CharSideImg;
    Ref<Node> CharProfileNewObj, CharProfileSelectObj, CharProfileLockObj;
};

}  // namespace vorlane
