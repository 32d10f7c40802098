#pragma once

#include <string>

#include "base/OrderedMap.h"
#include "engine/Component.h"

namespace vorlane {

/// Makes the model of each costume once, and keeps it for the next time it is worn.
/// Keys are decimal text; "0", or the empty text, is the basic look.
class CostumeMaker : public Component {
public:
    static constexpr const char* kBasicLook = "0";

    std::string currentCostumeName;
    /// Where this maker's templates are, beside the built-in paths. Each is loaded when it is first needed.
    OrderedMap<std::string, std::string> costumePaths;
    OrderedMap<std::string, Ref<Node>> costumesForLoad;  ///< The templates loaded so far.
    OrderedMap<std::string, Ref<Node>> createdCostumes;

    /// Whether there is a template for the key, or a path to load one from.
    bool HaveCostume(const std::string& key) const;
    /// Empty when there is none.
    Ref<Node> GetTemplate(const std::string& key);
    bool TryLoadFallback(const std::string& key);
    /// Makes the key's model exist, shows it and makes it current. The caller hides the one before.
    /// False when it is current already or cannot be made.
    bool InstantiateCostume(const std::string& key, Ref<Node> parent);
    Ref<Node> GetGoCreatedCostume(const std::string& key) const;

    // ---- For a preview ----

    /// Resets the current model's pose and hides the others.
    void InitCostume();
    /// Keeps the current model's clips from raising game events.
    void RemoveListener();
    /// Moves the current model to the layer that the preview camera draws.
    void ChangeLayer();

private:
    /// Empty for a key without one.
    std::string PathOf(const std::string& key) const;
};

}  // namespace vorlane
