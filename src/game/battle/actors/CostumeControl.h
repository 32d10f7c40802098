#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "game/battle/actors/ActorEnums.h"

namespace vorlane {

class AniEventListener;
class CostumeMaker;
class ObjectControl;
struct InvenCostume;

/// Swaps the hero's model for that of another costume, at a moment when it casts nothing.
/// Costume keys travel as decimal text; "0" is the basic look.
class CostumeControl : public Component {
public:
    /// The profile picture without a costume.
    static constexpr const char* STR_ORITINAL_PROFILE_IMG = "cha_skin_a_rank001";

    Ref<ObjectControl> objCtl;
    Ref<Node> createdCostumesParent;
    Ref<CostumeMaker> costumeMaker;
    std::string currentCostumeName;  ///< Empty before the first swap.
    bool canChangeCostume = true;    ///< False during a swap.

    /// Swaps now if the actor stands or walks, and otherwise when it next does.
    void ChangeCostume(std::string costumeKey);
    /// @param state the state that the actor is in or is entering.
    void ChangeCostume(std::string costumeKey, OBJ_STATE state);
    /// Equips an owned body costume, or takes it off if it is the one equipped.
    void SetEquipCostume(int key, std::function<void()> callback = nullptr);
    static bool isEquipedCostume(const std::shared_ptr<InvenCostume>& costume);

    static std::string GetStrOriginalProfileImg() { return STR_ORITINAL_PROFILE_IMG; }
    bool CanChangeCostume() const { return canChangeCostume; }

private:
    Ref<AniEventListener> ModelOf(const std::string& costumeKey) const;
    void Wear(Ref<AniEventListener> model);
    void SyncVisuals(const std::string& costumeKey);
};

}  // namespace vorlane
