#pragma once

#include "game/battle/actors/ActorEnums.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class ColleagueSlot;

class CostumeViewer;

/// The character panel.
class UICharInfo : public UIPopup {
public:
    static inline Ref<UICharInfo> Instance;

    void SetCharProfileInfo();
    void SetCharProfileDetailInfo();
    void OnClickCloseColleagueInfo();

    bool isColleageBtn = false;  ///< The companions' view is selected.

    void SetStatInfo();
    void SetMerStatInfo();
    void SetPetStatInfo();
    /// Calls SetStat on every detail row.
    void RefreshDetailStats();
    Ref<CostumeViewer> costumeViewer;
    void RefreshAppearanceInfo();

    void SetEquipList(OBJ_TYPE wearer);
    std::vector<Ref<ColleagueSlot>> MerCollList;
    std::vector<Ref<ColleagueSlot>> PetCollList;
    void OnClickCharBtn();
    void OnClickColleageBtn();
    void OnClickBaseMer();
    void OnClickBasePet();
};

}  // namespace vorlane
