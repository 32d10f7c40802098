#pragma once

#include "engine/Component.h"
#include "game/battle/actors/ActorEnums.h"
#include "widgets/Click.h"

namespace vorlane {

class Label;
class Sprite;

namespace Tables {
struct BuffData;
}

/// One icon of a buff bar, with its time. A tap opens the bar's description panel.
class BuffSlot : public Component {
public:
    /// The room that an icon takes in its bar's grid.
    static constexpr Vec2 kCellSize{52, 60};

    /// Makes a blank slot, the last under `bar`, whose tap calls OnClickBuff.
    static Ref<BuffSlot> Make(Ref<Node> bar, std::string name = "BuffSlot");
    /// Gives the tap to another handler: `slot->SetTap(CLICK_ON(slot, OnClickFeverBuff))`.
    void SetTap(Click handler);

    float offset = 0;   ///< The buff's rolled coefficient.
    int targetKey = 0;  ///< What sent the buff: usually a skill.
    int key = 0;        ///< `Tables::BuffData` key.
    Ref<Sprite> icon;
    Ref<Label> txt;
    OBJ_TYPE objType = OBJ_TYPE::PLAYER;  ///< The kind of actor that has the buff.
    float Time = 0;                       ///< The buff's whole duration.
    std::string caster;
    const Tables::BuffData* buffData = nullptr;

    /// Fills and shows the slot.
    void Set(float time, int buffKey, int senderKey, std::string_view iconName, float coefficient,
             std::string casterName, OBJ_TYPE ownerType);
    void UpdateTime(float time);
    /// What the buff does, in the player's language. The slot must have a row.
    std::string Description() const;

    void OnClickBuff();
    // For the HUD's fixed icons.
    void OnClickFeverBuff();
    void OnClickHotTimeGoldUpBuff();
    void OnClickHotTimeDropRateUpBuff();
    void OnClickGoblinIcon();

    /// Opens, or closes again, the hero bar's description panel at `panelOffset` from this slot.
    void Describe(const std::string& nameKey, const std::string& description, int descriptionKey,
                  const std::string& sender, Vec2 panelOffset = kPanelOffset) const;

private:
    static constexpr Vec2 kPanelOffset{-260, -165};

    std::string DescriptionFormat() const;
    std::string DescriptionLine(std::size_t statIndex) const;
    void DescribeEnemyStack() const;

    int shownSeconds = -1;  ///< What the label reads, so that it is rewritten only once a second.
};

}  // namespace vorlane
