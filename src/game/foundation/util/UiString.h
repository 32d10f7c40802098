#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace vorlane {

/// Fills the label on its node with the text of a key, each time the node is shown.
class UiString : public Component {
public:
    /// Makes `Label::SetTextKey`, and with it every key in a layout, work through this component.
    static void Install();

    /// Shows the key's text from the current scene's table. An unknown key leaves the label as it is.
    void SetText(std::string_view key);

    std::string KEY;

private:
    void OnEnable() override { SetText(KEY); }
    Routine ShowOnceTitleTextsLoad();

    /// The wait for the title's texts is done only once.
    bool isCheckedLoadTitleText = false;
};

}  // namespace vorlane
