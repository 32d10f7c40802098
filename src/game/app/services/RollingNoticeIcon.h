#pragma once

#include <string>
#include "engine/Component.h"

namespace vorlane {

/// The icon on the rolling notice, which folds the bar away for its present text. A child of the bar's background.
class RollingNoticeIcon : public Component {
public:
    static constexpr const char* PREF_HIDDEN = "RollingNotice_Hidden";
    static constexpr const char* PREF_TEXT = "RollingNotice_HiddenText";

    void OnClick();

private:
    void OnLateFrame() override;
    void Apply();

    std::string _content;
    bool _hidden = false;
};

}  // namespace vorlane
