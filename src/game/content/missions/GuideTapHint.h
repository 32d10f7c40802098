#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "base/RunState.h"
#include "engine/Component.h"
#include "game/foundation/records/Enums.h"

namespace vorlane {

/// Tap effects by name, on any button that the early guide wants pressed.
class GuideTapHint {
public:
    static constexpr const char* FX_PATH = "UI/GuideTap/GuideTapFx";

    static void Show(const std::string& id, Ref<Node> target, Vec3 offset = Vec3::Zero);
    static void Hide(const std::string& id);
    static bool IsShowing(const std::string& id);
    static void HideAll();
    /// The early guide holds and its quest is of that type and sub-type (any, when `subType` is negative).
    static bool IsEarlyGuide(GUIDE_MISSION_TYPE type, int subType);
    /// The current quest's target key; 0 without a quest.
    static int TargetKey();

private:
    static inline std::unordered_map<std::string, Ref<Node>> _live;
    static inline const bool kKept = RunState::Keep(_live);
};

}  // namespace vorlane
