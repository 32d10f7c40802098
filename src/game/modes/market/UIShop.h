#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/RunState.h"
#include "engine/Routine.h"
#include "game/ui/UIPopup.h"
#include "widgets/AsBuilt.h"

namespace vorlane {

class Json;
class Label;
class Panel;
class UIBingoGame;
class UIDiceGame;
class UIRewardEventPanel;
class UIRoultteGame;

/// The market: five tabs of games and the exchange, and the gate of the whole market and of each tab, which two
/// remote documents keep: `config/hellMarketDisabled` switches the market, `config/hellMarketEvents` each tab's window,
/// round, switch, version gate and settings.
class UIShop : public UIPopup {
public:
    static inline Ref<UIShop> Instance;

    static constexpr int TAB_COUNT = 5;
    static constexpr int EXCHANGE_TAB = 4;
    static constexpr float BUSY_SECONDS = 20;
    static constexpr int SWITCH_ATTEMPTS = 30;
    static constexpr float SWITCH_RETRY_SEC = 2;
    static constexpr const char* SWITCH_PATH = "config/hellMarketDisabled";
    static constexpr const char* EVENTS_PATH = "config/hellMarketEvents";

    static constexpr std::array<const char*, TAB_COUNT> TAB_TEXT_KEYS = {
        "UI_HellMarket_Tab_Roulette", "UI_HellMarket_Tab_Dice", "UI_HellMarket_Tab_Puzzle", "UI_HellMarket_Tab_Bingo",
        "UiMsg_Exchange_086"};
    /// The tab's node in the events document for its window and switch; none for the puzzle and the exchange.
    static constexpr std::array<const char*, TAB_COUNT> TAB_EVENT_KEYS = {"roulette", "dice", nullptr, "bingo",
                                                                          nullptr};
    static constexpr std::array<const char*, TAB_COUNT> TAB_VERSION_KEYS = {"roulette", "dice", "puzzle", "bingo",
                                                                            "exchange"};
    struct PanelLabel {
        const char* path;
        const char* key;
    };
    static const std::vector<PanelLabel> PANEL_LABELS;

    // ---- The gate (UIShopGate.cpp) ----

    /// Whether the tab is closed now.
    static bool IsTabOff(int idx);
    /// Whether the event window of a tab runs now, on the device's clock.
    static bool IsHellEventActive(std::string_view key);
    /// Whether the market may open now; tells the player why not. The popup manager asks before it lists the popup.
    static bool HellDataReady();
    static std::optional<std::string> HellEventRemainText(std::string_view key);
    static std::string FmtRemain(std::int64_t ms);
    static std::string EventPreparingText();
    static bool TabVersionOk(int idx);
    static int CompareVersion(std::string_view a, std::string_view b);
    static bool TabForcedOn(std::string_view key);
    static bool NoHellTabOpen();
    /// The first tab that can be shown, or -1.
    int FirstOpenTab() const;
    /// A value as text, read as a whole number: a real such as 2.5 is no number.
    static std::int64_t ParseMs(const Json& value);
    static std::int64_t HellEventNowMs();
    static bool EditorForceOpen() { return false; }

    /// One value of the market's switch; anything unreadable closes the market.
    static void ApplySwitch(const Json& value);
    /// One value of the events document.
    static void ApplyEvents(const Json& value);
    /// Asks for the switch once more: a read when it is followed, else it is followed.
    static void RequestSwitch();

    // ---- What the games share ----

    /// Keeps the count-down label under `host` to the tab's window.
    static void StartHellEventCountdown(Ref<Node> host, std::string_view eventKey);
    /// A game declares, or ends, that it is showing a result; tabs refuse to switch meanwhile.
    static void SetHellBusy(std::string_view game, bool on);
    static bool IsHellBusy();
    static void ApplyCoinCostLabels(Ref<Node> root, std::string_view defineOneKey, std::string_view defineFiveKey);

    /// Whether a game's reward waits to be claimed on that tab, as its red dots show: read from the account, so that
    /// it holds before the market is first opened. The puzzle and the exchange have none.
    static bool RewardWaiting(int tab);

    // ---- The popup ----

    void OnCreate() override;
    void OnStart() override;
    void PopupOpen() override;
    void PopupClose() override;
    void ManagerClosePopup() override;
    void OnTouchBack() override;

    /// Bound to the tab buttons; `go` is the tab's highlight.
    void OnclickSideTab(Ref<Node> go);
    /// Hides every game panel but that of the index.
    void OpenGameObj(int index);
    void OpenRenewalBingoPanel();
    void CloseRenewalBingoPanel();

    std::vector<Ref<Node>> SideTabList, gamePanels;
    /// What each panel shows beside its board: shown and hidden with it.
    std::vector<Ref<Node>> gameInfos;
    Ref<UIBingoGame> bingoGame;
    Ref<UIDiceGame> diceGame;
    Ref<UIRoultteGame> rouletteGame;
    Ref<Panel> renewalbingoPanelObj;
    Ref<Label> totalRenewalCountl;
    Ref<Label> totalOpenBingoCount;
    Ref<UIRewardEventPanel> rewardPanel;
    Ref<Node> tabRow;

    static inline bool HellMarketDisabled = true;
    static inline bool _hellGateResolved = false;
    static inline bool _hellEventsReady = false;
    struct Window {
        std::int64_t start = 0;
        std::int64_t end = 0;
    };
    static inline std::map<std::string, Window, std::less<>> _hellEvents;
    static inline std::map<const Label*, std::string> _origResetTexts;
    static inline std::set<int> lockedTabIndices = {2};
    static inline std::map<std::string, double, std::less<>> _hellBusy;
    static inline const bool kKept = RunState::Keep(HellMarketDisabled, _hellGateResolved, _hellEventsReady,
                                                    _hellEvents, _origResetTexts, lockedTabIndices, _hellBusy);

private:
    void BuildLayout() override;  // UIShopLayout.cpp
    /// Upright, the panes are no taller than what they show, so that both fit the screen at full size.
    void FitPanesToShape();
    /// Whether an upright screen of that height is too short for the roulette's board over its pane at the least size
    /// that their texts read at.
    static bool RouletteClosesUp(bool upright, float screenHeight);  // UIShopLayout.cpp
    /// Lays the roulette out for the screen while it is shown: as designed, or, where `RouletteClosesUp`, with its
    /// wheel drawn in and its pane in two columns across the board's width under it, the box at the left, the
    /// progress, the costume's button and the spins at the right.
    void ArrangeRoulette();  // UIShopLayout.cpp
    void OnOpenLateFrame() override { ArrangeRoulette(); }
    /// The roulette's parts and the panes as built, to put back.
    AsBuilt rouletteDesign;
    bool rouletteClosedUp = false;
    /// The games and the exchange reach their widgets only while the market is open; what the automated mode asks of
    /// a closed one, the account answers (`RewardWaiting`).
    bool BuildsWhenOpened() const override { return true; }
    /// What the widgets need once, when they are made.
    void OnBuilt() override;
    void DrawTabLocks();
    void LocalizeTexts();
    Routine SubscribeSwitch();
    static Routine Countdown(Ref<Label> label, std::string eventKey);
};

}  // namespace vorlane
