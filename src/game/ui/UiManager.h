#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"

namespace vorlane {

class UIPopup;

namespace Tables {
struct Goods;
}

/// The HUD and the popup manager.
class UiManager : public Component {
public:
    static inline Ref<UiManager> Instance;

    std::vector<Ref<UIPopup>> PopupList;  ///< The open popups, the top one last.
    bool IsSleepMode = false;
    int ClearCount = 0;   ///< What the dungeon run has counted.
    float ClearTime = 0;  ///< The seconds that it has taken.

    void StartInitOpenPopup();
    void RefreshEventNoti();
    void RefreshMenuContentNoti();
    void SetPlayerExpUI();
    void SetGoldInfoText();
    void SetDiaInfoText();
    void SetPuriInfoText();
    void SetDungeonCoinText();
    void SetMemoryStoneText();
    void SetKnowledgeStoneText();
    void SetMileageText();
    void SetAddGoodsUI(const Tables::Goods* goods, std::int64_t count);
    void SetFeverSlider();
    void PuriEffect();

    /// Sets `feverTime`, shows `FeverBuffIcon` and lays `BuffGrid` out. Unless `isOffUI`, `FeverAnim` plays "action"
    /// looping and `FeverNotiAnim` plays "animation" once.
    void ShowFeverStart(float seconds);
};

}  // namespace vorlane
