#pragma once

#include <string>
#include <vector>

#include "game/ui/UIPopup.h"

namespace vorlane {

class Grid;
class Label;
class Sprite;

/// One entry of the content-opened banner.
class OpenContentIcon : public Component {
public:
    Ref<Sprite> icon;
    Ref<Label> contentName;
};

/// The banner that lists the contents that have just opened, with their icons and names. It is shown directly, and
/// never enters the popup manager's list of open popups.
class UIOpenContent : public UIPopup {
public:
    static inline Ref<UIOpenContent> Instance;

    static constexpr float kHoldSeconds = 3;
    static constexpr float kFadeSeconds = 1;
    static constexpr float kEntrySeconds = 4;

    /// Adds one entry for each key that has a row, in the order given.
    void SetContentIconData(const std::vector<std::string>& keys);
    void PopupOpen() override;
    void PopupClose() override;

    Ref<Grid> grid;

private:
    void BuildLayout() override;  // UIOpenContentLayout.cpp
    Ref<OpenContentIcon> MakeEntry();
    void OnCreate() override;
};

}  // namespace vorlane
