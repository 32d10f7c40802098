#pragma once

#include "game/battle/actors/ActorEnums.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

struct InvenItem;
struct MercenaryInfo;
struct PetInfo;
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

    void OnClickCloseInfoPanel();
    /// Takes the item's buffs off the whole party.
    void ItemBuffRemoveCheck(const std::shared_ptr<InvenItem>& item);
    void SetColleagueDetailInfo(const std::shared_ptr<MercenaryInfo>& mercenary);
    void SetColleagueDetailInfo(const std::shared_ptr<PetInfo>& pet);
    /// 0 the hero, 1 the mercenary, 2 the pet.
    int currentTab = 0;
    std::shared_ptr<MercenaryInfo> targetMer;
    std::shared_ptr<PetInfo> targetPet;
    /// Hides the profile settings, the item information and the abilities.
    void HideForNicknamePopup();
    void ShowNickname(const std::string& name);
};

}  // namespace vorlane
