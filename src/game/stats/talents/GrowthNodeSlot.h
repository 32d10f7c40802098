#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/stats/talents/GrowthPointDefs.h"
#include "widgets/theme/Piece.h"

namespace vorlane {

class Button;
class ProgressBar;
class Sprite;

/// One talent of the talent panel: its rank and effect, the progress towards the next rank, and its button.
class GrowthNodeSlot : public Component {
public:
    using UpHandler = std::function<void(Ref<GrowthNodeSlot>)>;

    static Ref<GrowthNodeSlot> Make(Under table, std::string name);  // GrowthPointLayout.cpp

    /// An effect's value, with one decimal unless it is whole.
    static std::string FormatPct(float v);
    /// `value` with the sign and the unit that the effect's text puts around it: "+5%".
    static std::string ValueToken(std::string_view effFmt, const std::string& value);

    /// @param lockText empty for an unlocked node. @param level the hero's.
    void SetView(const GrowthPointDefs::Node& shown, std::int64_t invested, const std::string& lockText,
                 std::int64_t availablePoints, int level, UpHandler onUp);
    /// Null until the first SetView.
    const GrowthPointDefs::Node* Talent() const { return talent; }
    void OnClickUp();

    Ref<Sprite> Icon;
    Ref<Label> TitleTxt;
    Ref<Label> EffectTxt;
    Ref<Label> CostTxt;
    Ref<ProgressBar> Gauge;
    Ref<Button> UpBtn;
    Ref<Node> NewObj;
    Ref<Node> LockObj;
    Ref<Label> LockTxt;

private:
    std::string EffectText(int rank) const;

    const GrowthPointDefs::Node* talent = nullptr;
    UpHandler _onUp;
};

/// Animates the GrowthNodeSlot on its node when points are invested. It runs in real time.
class GrowthNodeSlotFx : public Component {
public:
    static constexpr float FILL_SEC = 0.25f;
    static constexpr float FILL_TO_FULL_SEC = 0.16f;
    static constexpr float FLASH_SEC = 0.45f;
    static constexpr float FLOAT_SEC = 0.8f;

    /// Shows the new state: with a show if it has more points in the same node, and otherwise at once.
    void Apply(std::string_view nodeId, int rank, float fill, std::int64_t invested);

    Ref<Sprite> _flash;
    Ref<Label> _plus;
    Ref<Label> _lvUp;

private:
    void OnDisable() override { Settle(); }

    GrowthNodeSlot& Slot() const { return *node->Get<GrowthNodeSlot>(); }
    void Settle();
    void Burst();
    Routine Animate(float from, bool levelled, std::int64_t delta);
    Routine Fill(float from, float to, float seconds);
    Routine Flash();

    std::string_view _nodeId;
    int _rank = -1;
    float _fill = 0;
    std::int64_t _invested = -1;
    std::optional<Color> _gaugeBase;
    RoutineHandle _co, plusFloat, lvUpFloat;
};

}  // namespace vorlane
