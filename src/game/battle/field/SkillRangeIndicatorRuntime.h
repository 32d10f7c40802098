#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/render/Material.h"
#include "game/battle/actors/ActorEnums.h"

namespace vorlane {

class CircularSectorMeshRenderer;
class MeshRenderer;
class ObjectControl;

namespace Tables {
struct Skill;
}

/// Marks on the ground where the skill of the hero or the mercenary is about to hit.
class SkillRangeIndicatorRuntime : public Component {
public:
    static constexpr float MIN_SHOW_SEC = 0.5F;
    static constexpr float FILL_ALPHA = 0.38F;
    static constexpr Color ZR_TINT{1, 0.6F, 0.2F};
    static constexpr Color MERC_TINT{0.35F, 0.75F, 1};

    /// Puts one on the battle session's node, unless one runs.
    static void Ensure();
    static bool IsSkillState(OBJ_STATE state) { return vorlane::IsSkillState(state); }

    void ShowMercenary(Ref<ObjectControl> mercenary, const Tables::Skill& skill);
    void HideMercenary();

    /// Gives every renderer of an indicator a see-through material of that colour.
    static void Tint(Ref<Node> indicator, Color color);
    /// The material kept under `key`, made on first use from `shader` or else as a copy of `source`.
    static MaterialPtr CachedMat(const std::string& key, const Shader* shader, const MaterialPtr& source, Color fill,
                                 Color emission);

private:
    void OnFrame() override;
    void OnDestroy() override;

    void UpdatePlayer();
    void UpdateMercenary();
    void ShowBar(Ref<Node> caster, Vec3 aim, const Tables::Skill& skill);
    bool EnsureCircle();
    bool EnsureBar();

    static inline Ref<SkillRangeIndicatorRuntime> _inst;

    bool _pcTinted = false;
    bool _pcShown = false;
    OBJ_STATE _pcLastState = OBJ_STATE::IDLE;
    double _pcHideAt = 0;

    bool _mcShown = false;
    double _mcHideAt = 0;
    Ref<Node> _mcCircle;  ///< Copies of the hero's two indicators.
    Ref<CircularSectorMeshRenderer> _mcCircleR;
    Ref<Node> _mcBar;
    Ref<MeshRenderer> _mcBarMf;  ///< Holds the bar's mesh, if it has one.
};

/// Turns the hero's indicators the way the pointer is dragged.
class SkillIndicator : public Component {
public:
    void OnBeginDrag() {}
    void OnDrag();
    void OnEndDrag() {}
};

}  // namespace vorlane
