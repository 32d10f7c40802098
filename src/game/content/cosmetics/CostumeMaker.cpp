/*
 * Finds the template of a costume, clones it once per key and keeps the clone for later switches.
 * A path comes from costumePaths or else from the built-in table, and the template it leads to
 * stays in costumesForLoad after the first load. InstantiateCostume shows a kept model or clones a
 * new one, and records the key in currentCostumeName. InitCostume, RemoveListener and ChangeLayer
 * find their model through that name, so they have an effect only after it.
 */
#include "game/content/cosmetics/CostumeMaker.h"

#include "engine/Resources.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/foundation/util/Debug.h"

namespace vorlane {
namespace {

constexpr std::string_view kCostumeFolder = "Model/Characters/Costume/";

/// Built-in load paths, below kCostumeFolder.
constexpr std::pair<std::string_view, std::string_view> ResourceFallback[] = {
    {"810308", "RH_CH_COS_Bikini/RH_CH_COS_Bikini"},
    {"810309", "RH_CH_COS_KatanaGirl/RH_CH_COS_Girl01"},
    {"810310", "RH_CH_COS_KatanaGirl/RH_CH_COS_Girl02"},
    {"810311", "Dragon_Dariru_Dark/Dragon_Dariru_Dark_Costume"},
    {"810312", "Dragon_Dariru_Fire/Dragon_Dariru_Fire_Costume"},
    {"810313", "Dragon_Dariru_Ice/Dragon_Dariru_Ice_Costume"},
    {"810314", "RH_CH_COS_Brannic/RH_CH_COS_Brannic_Costume"},
    {"810315", "RH_CH_COS_Orveth3/RH_CH_COS_Orveth3_Costume"},
    {"810316", "RH_CH_COS_Caldrune/RH_CH_COS_Caldrune_Costume"},
    {"810317", "RH_CH_COS_Grimveil/RH_CH_COS_Grimveil_Costume"},
};

std::string OrBasicLook(const std::string& key) {
    return key.empty() ? CostumeMaker::kBasicLook : key;
}

}  // namespace

std::string CostumeMaker::PathOf(const std::string& key) const {
    // The maker's own path wins over a built-in one for the same key. Without one, "810308" gives
    // "Model/Characters/Costume/RH_CH_COS_Bikini/RH_CH_COS_Bikini".
    if (const std::string* own = costumePaths.Find(key)) return *own;
    for (const auto& [fallbackKey, path] : ResourceFallback) {
        if (fallbackKey == key) return std::string(kCostumeFolder).append(path);
    }
    return {};
}

bool CostumeMaker::HaveCostume(const std::string& key) const {
    return costumesForLoad.contains(key) || !PathOf(key).empty();
}

Ref<Node> CostumeMaker::GetTemplate(const std::string& key) {
    const std::string costume = OrBasicLook(key);
    if (!costumesForLoad.contains(costume)) TryLoadFallback(costume);
    return costumesForLoad.ValueOr(costume);
}

// Stores a template only when the load succeeds, so after a failure the next GetTemplate tries
// again. False means either that the key has no path or that nothing could be loaded from it.
bool CostumeMaker::TryLoadFallback(const std::string& key) {
    const std::string path = PathOf(key);
    if (path.empty()) return false;
    const Ref<Node> loaded = Resources::Template(path);
    if (!loaded) {
        Debug::LogError("[Costume] 폴백 프리팹 로드 실패: {0}", path);
        return false;
    }
    costumesForLoad[key] = loaded;
    return true;
}

bool CostumeMaker::InstantiateCostume(const std::string& key, Ref<Node> parent) {
    const std::string costume = OrBasicLook(key);
    const Ref<Node> original = GetTemplate(costume);
    if (costume == currentCostumeName || !HaveCostume(costume)) return false;
    currentCostumeName = costume;

    if (const Ref<Node> kept = GetGoCreatedCostume(costume)) {
        // A kept model stays under the node it was first cloned to; the parent argument matters
        // only for a new clone.
        kept->SetActive(true);
        return true;
    }
    if (!original) {
        Debug::LogError("{0}'s costume is null!!", costume);
        return false;
    }
    if (!parent) return false;

    const Ref<Node> model = original->Clone(parent);
    AniEventListener::AttachTo(model);
    createdCostumes[costume] = model;
    return true;
}

Ref<Node> CostumeMaker::GetGoCreatedCostume(const std::string& key) const {
    return createdCostumes.ValueOr(key);
}

void CostumeMaker::InitCostume() {
    for (const auto& [key, model] : createdCostumes) {
        if (!model) continue;
        if (key == currentCostumeName) {
            // Only the pose is reset here. The current model is not switched on, which
            // InstantiateCostume has done already.
            model->ResetLocalPose();
        } else {
            model->SetActive(false);
        }
    }
}

void CostumeMaker::RemoveListener() {
    if (const Ref<Node> model = GetGoCreatedCostume(currentCostumeName)) Destroy(model->Get<AniEventListener>());
}

void CostumeMaker::ChangeLayer() {
    if (const Ref<Node> model = GetGoCreatedCostume(currentCostumeName)) model->SetLayerOfTree(Layer::Ui);
}

}  // namespace vorlane
