#pragma once

#include <memory>
#include <vector>
#include "game/ui/UIPopup.h"

namespace vorlane {

struct InvenItem;
struct MercenaryInfo;
struct PetInfo;
struct SkillInfo;

/// The summon popup.
class UISummonRenewal : public UIPopup {
public:
    static inline Ref<UISummonRenewal> Instance;

    // What the last summon of each kind drew. Static, so that a summon needs no screen.
    static inline std::vector<std::shared_ptr<InvenItem>> SummonEquipList;
    static inline std::vector<std::shared_ptr<SkillInfo>> SummonSkillList;
    static inline std::vector<std::shared_ptr<MercenaryInfo>> SummonMerList;
    static inline std::vector<std::shared_ptr<InvenItem>> SummonMerEquipList;
    static inline std::vector<std::shared_ptr<PetInfo>> SummonPetList;
    static inline std::vector<std::shared_ptr<InvenItem>> SummonPetEquipList;
    Ref<UIPopup> returnContentPopup;  ///< Opened when this one closes.
};

}  // namespace vorlane
