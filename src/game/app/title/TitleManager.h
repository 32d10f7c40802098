#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"

namespace vorlane {

class UIChoicePopup;

/// The title scene.
class TitleManager : public Component {
public:
    static inline Ref<TitleManager> Instance;

    bool isTokenCountZero = false;  ///< The character is still to be created.
    Ref<Node> CreateAccountBtnObj;
    Ref<Node> StartBtnObj;
    Ref<Node> ServerLoadingObj;
    Ref<Node> LoginObj;
    Ref<UIChoicePopup> choicePopup;

    void CheckServer();
    void OpenSystemChoicePopup(const std::string& title, const std::string& desc,
                               const std::function<void()>& leftAction, const std::function<void()>& rightAction,
                               const std::string& leftText, const std::string& rightText);
    static inline bool isTest = false;
};

}  // namespace vorlane
