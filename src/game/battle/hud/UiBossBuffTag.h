#pragma once

#include "engine/Component.h"

namespace vorlane {

class BuffSlot;
class Grid;
class Label;

/// The icons of the buffs on the boss, under the boss bar, with a panel that describes the one tapped.
class UiBossBuffTag : public Component {
public:
    /// Builds the bar, hidden, under a node at the screen's centre (BossBarsLayout.cpp).
    static Ref<UiBossBuffTag> Make(Ref<Node> parent);

    Ref<Grid> BuffGrid;
    Ref<Node> BuffSlotTrans;  ///< The parent of the slots.
    Ref<Node> BuffDescObj;
    Ref<Label> BuffName;
    Ref<Label> BuffDesc;
    Ref<Label> BuffCaster;
    int currentKey = 0;                 ///< Of the description shown.
    std::vector<Ref<BuffSlot>> skills;  ///< The slots of the boss's buffs. The resistance icon is not among them.

    /// Shows or hides the bar, and either way destroys the slots in `skills`.
    void SetActive(bool show);
    /// Opens the description, or closes it if it shows this buff already.
    void SetBuffDesc(const std::string& nameKey, const std::string& desc, int key, const std::string& caster);
    /// The same for a name that is a finished text. It tells buffs apart by `key` alone.
    void SetBuffDescText(const std::string& nameText, const std::string& desc, int key, const std::string& caster);
    void OnClickCloseBuffDesc();
    void OnClickResistance();
    /// Takes the slot out of `skills` and destroys it.
    void RemoveBuff(Ref<BuffSlot> slot);
    /// Destroys the slot and closes the gap.
    void ResetBuff(Ref<BuffSlot> slot);

private:
    void ShowDescription(const std::string& name, const std::string& desc, int key, const std::string& caster);

    std::string _buffDescName;
    float _descHeight = 0;  ///< The description panel's height as laid out.
};

}  // namespace vorlane
