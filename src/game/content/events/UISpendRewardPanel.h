#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "game/ui/WindowEntry.h"

namespace vorlane {

class Button;
class Grid;
class Label;
class ScrollView;

/// One tier of a spend event: the amount to reach, its rewards, and the claim button or the claimed mark.
class SpendTierSlot : public Component {
public:
    struct Item {
        int key = 0;
        int count = 0;
    };
    /// `claimed` and `claimable` as the server reported them; neither before its first answer.
    void Set(const std::string& eventId, int tier, std::int64_t krw, const std::vector<Item>& rewards, bool claimed,
             bool claimable);
    void OnClickClaim();

    Ref<Label> KrwTxt;
    Ref<Grid> IconGrid;
    Ref<Button> ClaimBtn;
    Ref<Label> ClaimTxt;
    Ref<Node> DoneMark;

    std::string _eventId;
    int _tier = 0;
    bool _claimable = false;
    std::vector<Ref<Node>> _icons;
};

/// The list of the spend events: a header for each event and a row for each tier. Embedded in the event hub and in
/// the shop.
class UISpendRewardPanel : public Component {
public:
    /// Whether the panel is there to be shown; the shop offers its tab only then.
    static bool Available() { return true; }
    /// Builds the panel on a page of the shop, once, fitted to the page, and opens it.
    static void OpenOn(Ref<Node> page);
    /// Lays the panel out on a page of EventRewardRows' size (UISpendRewardPanelLayout.cpp).
    static Ref<UISpendRewardPanel> Build(Ref<Node> page);

    void OnEnable() override;
    void OnDisable() override;

    void Open();
    void Redraw();

    Ref<Grid> List;
    Ref<Node> HeaderTemplate;
    Ref<Node> TierTemplate;
    Ref<Label> EmptyTxt;
    Ref<Label> NoteTxt;
    Ref<ScrollView> Scroll;
    Ref<Node> HeaderHost;
    bool HideHeaderTitle = false;

    bool _headerPinned = false;
    std::vector<Ref<Node>> _rows;

private:
    bool _subscribed = false;
    std::uint64_t _serviceHandler = 0;
    std::uint64_t _remoteHandler = 0;
};

/// The HUD's button of the spend events: shown while one marked for the HUD counts, with a badge while a tier can be
/// claimed.
class SpendEventHudBtn : public Component, public WindowEntry {
public:
    Ref<Node> EntryButton() const override { return Button; }
    Ref<UIPopup> EntryWindow() const override;

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void Tick();
    void OnClick();

    Ref<Node> Button;
    Ref<Node> RedDot;

private:
    double _next = 0;
    std::vector<std::uint64_t> _handlers;
};

}  // namespace vorlane
