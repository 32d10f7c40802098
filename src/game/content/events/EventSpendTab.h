#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace vorlane {

class Label;
class UISpendRewardPanel;

/// The side tab of the event hub that opens the spend reward panel, drawn and tapped only while a spend event is
/// visible.
class EventSpendTab : public Component {
public:
    static inline Ref<EventSpendTab> Instance;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnClick();
    void RefreshState();
    bool IsShown() const { return _shown; }

    static bool Claimable();
    static std::string BoxTitle();
    static void Hide();

    Ref<Node> onImg;
    Ref<Node> newImg;
    Ref<Label> label;
    Ref<UISpendRewardPanel> panel;

private:
    bool _subscribed = false;
    bool _shown = true;
    std::uint64_t _serviceHandler = 0;
    std::uint64_t _remoteHandler = 0;
};

}  // namespace vorlane
