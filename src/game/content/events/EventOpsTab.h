#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/RunState.h"
#include "engine/Component.h"

namespace vorlane {

class Label;
class UIOpsRewardPanel;

/// A side tab of the event hub that opens an operator reward panel: the debt repayment (mode 0), the usage rewards
/// (1, and any other), the market's costume set (2) or the wing collection (3). It is drawn and tapped only while
/// its event is visible.
class EventOpsTab : public Component {
public:
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    void OnClick();
    void RefreshState();
    std::string TabName() const;
    /// Whether the tab is drawn and tappable since its last refresh.
    bool IsShown() const { return _shown; }

    static bool Visible(int mode);
    static bool Claimable(int mode);
    static bool AnyClaimable();
    static void HideOne(const Ref<EventOpsTab>& tab);
    static void HideAll();

    int mode = 1;
    Ref<Node> onImg;
    Ref<Node> newImg;
    Ref<Label> label;
    Ref<UIOpsRewardPanel> panel;

    static constexpr double kRefreshSeconds = 3;

    static inline std::vector<Ref<EventOpsTab>> _all;
    static inline const bool kKept = RunState::Keep(_all);

private:
    bool _subscribed = false;
    bool _registered = false;
    bool _shown = true;
    std::uint64_t _handler = 0;
    double _nextRefresh = 0;
};

}  // namespace vorlane
