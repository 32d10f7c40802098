#pragma once

#include <string_view>

#include "game/ui/UIPopup.h"

namespace vorlane {

class Label;

/// A plain message that a tap anywhere closes. Fill it, then open it through the manager.
class UISystemMsg : public UIPopup {
public:
    static inline Ref<UISystemMsg> Instance;

    void SetSystemPopup(std::string_view category, std::string_view description);
    void OnClickBG() { ManagerClosePopup(); }

    void PopupOpen() override { SetActiveChildObj(true); }
    void PopupClose() override { SetActiveChildObj(false); }

    Ref<Label> CategoryTxt;
    Ref<Label> DescriptionTxt;

private:
    void BuildLayout() override;
};

}  // namespace vorlane
