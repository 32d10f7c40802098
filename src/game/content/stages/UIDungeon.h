#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

class Toggle;

/// The dungeon lobby.
class UIDungeon : public UIPopup {
public:
    static inline Ref<UIDungeon> Instance;

    Ref<Toggle> autoNextDungoenToggle;
    void OnClickSideTab(const std::string& name);
    void CreateInfo(int type);
    std::vector<Ref<Node>> SideTabObjList;
};

}  // namespace vorlane
