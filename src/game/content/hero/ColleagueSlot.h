#pragma once

#include <memory>

#include "engine/Component.h"

namespace vorlane {

struct MercenaryInfo;
struct PetInfo;

/// A companion's card in the character panel.
class ColleagueSlot : public Component {
public:
    std::shared_ptr<MercenaryInfo> targetMercenary;
    std::shared_ptr<PetInfo> targetPet;

    void SetInfo(const std::shared_ptr<MercenaryInfo>& mercenary);
    void SetInfo(const std::shared_ptr<PetInfo>& pet);
};

}  // namespace vorlane
