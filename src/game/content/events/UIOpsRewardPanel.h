#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace vorlane {

class Button;
class Grid;
class ItemSlot;
class Label;
class ScrollView;
class Sprite;

/// One reward tier of an operator's event: its caption, reward icons, and the claim button or the claimed mark.
class OpsTierSlot : public Component {
public:
    enum class State { Locked = 0, Claimable = 1, Claimed = 2 };
    struct Item {
        int key = 0;
        std::int64_t count = 0;
    };

    void Set(const std::string& caption, const std::vector<Item>& rewards, State state, std::function<void()> onClaim);
    /// Locks the row until the next redraw and runs the claim, unless a claim or a status call is under way.
    void OnClickClaim();
    State GetState() const { return _state; }

    Ref<Label> KrwTxt;
    Ref<Grid> IconGrid;
    Ref<Button> ClaimBtn;
    Ref<Label> ClaimTxt;
    Ref<Node> DoneMark;
    std::vector<Ref<Node>> _icons;

private:
    State _state = State::Locked;
    std::function<void()> _onClaim;
};

/// One kind that an operator's correction left owing: repaid against what is owed, what is left and what was forgiven.
class DebtItemSlot : public Component {
public:
    void Set(int itemKey, const std::string& name, std::int64_t repaid, std::int64_t need, std::int64_t remain,
             std::int64_t forgiven);
    static std::string N(std::int64_t v);

    Ref<Label> NameTxt;
    Ref<Label> AmountTxt;
    Ref<Label> SubTxt;
    Ref<Grid> IconGrid;
    Ref<Sprite> BarBg;
    Ref<Sprite> BarFill;

private:
    Ref<ItemSlot> _icon;
};

/// The list of an operator tab of the event hub: the debt repayments (mode 0), the usage rewards (1 and any other),
/// the market's costume set (2) or the wing collection (3). It never grants: claims go to the server or to the
/// collection's own service, which mail the rewards.
class UIOpsRewardPanel : public Component {
public:
    static constexpr float TAB_ROW_W = 815;
    static constexpr float TAB_W_MAX = 150;
    static constexpr float TAB_H = 36;
    static constexpr float TAB_GAP = 8;
    static constexpr float TAB_SHIFT = 28;
    static constexpr double REDRAW_SEC = 3;

    struct UsagePage;

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    /// The tab was chosen: draws at once and again once the server's view of the claims has come.
    void Open();
    void Redraw(bool keepScroll = false);
    void RedrawKeep() { Redraw(true); }
    void OnClickCatTab(const std::string& key);

    static void Toast(bool ok, const std::string& message);
    static std::string N(std::int64_t value);
    /// The number of rows in the grid, the pinned header left out.
    int ListRowCount() const;
    /// The panel's item key of a debt kind, for the icon of its row.
    static int DebtItemKey(const std::string& kind);

    int mode = 1;
    Ref<Grid> List;
    Ref<Node> HeaderTemplate;
    Ref<Node> TierTemplate;
    Ref<Node> DebtItemTemplate;
    Ref<Label> EmptyTxt;
    Ref<Label> NoteTxt;
    Ref<ScrollView> Scroll;
    Ref<Node> HeaderHost;
    Ref<Node> CatTabHost;
    Ref<Node> CatTabTemplate;

    std::vector<Ref<Node>> _tabs;
    std::string _tabKeys;
    std::string _catSelKey;
    int _jumpRow = -1;
    std::vector<Ref<Node>> _rows;

private:
    void Clear();
    int DrawUsage();
    int DrawDebt();
    int DrawSanguo();
    int DrawWing();

    Ref<Node> AddHeader(const std::string& title, const std::string& period, const std::string& progress, double fill,
                        bool highlight);
    Ref<OpsTierSlot> AddTier(const std::string& name, const std::string& caption,
                             const std::vector<OpsTierSlot::Item>& rewards, OpsTierSlot::State state,
                             std::function<void()> onClaim);
    void AddDebtItem(int itemKey, const std::string& name, std::int64_t repaid, std::int64_t need, std::int64_t remain,
                     std::int64_t forgiven);
    Ref<Node> AddRow(const Ref<Node>& source, const std::string& name);

    void RefreshTabs(const std::vector<UsagePage>* pages, int selected);
    void ApplyTabLayout(bool shown);
    std::string NoteText() const;
    std::string EmptyText() const;

    float _hostBaseY = std::numeric_limits<float>::quiet_NaN();
    float _listBaseY = std::numeric_limits<float>::quiet_NaN();
    float _listBaseHeight = 0;
    bool _subscribed = false;
    std::size_t _changedHandler = 0;
    bool _headerPinned = false;
    double _nextRedraw = 0;
};

}  // namespace vorlane
