#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "game/foundation/records/GuideEnums.h"
#include "game/foundation/records/ScreenEnums.h"
#include "game/ui/UIPopup.h"
#include "game/ui/layout/Lanes.h"

namespace vorlane {

/// The goods that the full-screen frame's bar shows, beside the diamonds that it always shows.
namespace FrameGoods {
inline constexpr unsigned kGold = 1 << 0;
inline constexpr unsigned kStones = 1 << 1;
inline constexpr unsigned kDungeonCoins = 1 << 2;
inline constexpr unsigned kMemoryPieces = 1 << 3;
inline constexpr unsigned kFlashbackOrbs = 1 << 4;
inline constexpr unsigned kTicket = 1 << 5;
inline constexpr unsigned kMileage = 1 << 6;
inline constexpr unsigned kUsual = kGold | kStones;
/// What the bar shows over a frame that no window gives a look.
inline constexpr unsigned kEvery = kUsual | kDungeonCoins | kMemoryPieces | kFlashbackOrbs;
}  // namespace FrameGoods

/// How the full-screen frame looks and sounds over the windows that open it.
struct FrameLook {
    std::string titleKey;
    /// The help is the texts "Help_Description_<topic>1" to 5; without a topic, nor any of the two below, it is none.
    std::string helpTopic;
    std::string helpKey;                     ///< One text in place of the topic's paragraphs.
    std::function<std::string()> fixedHelp;  ///< A help written in code, shown at a fixed size.
    unsigned goods = FrameGoods::kUsual;     ///< FrameGoods.
    std::vector<SOUND_EFFECT> effects = {};  ///< Heard besides the interface's own while the frame is up.
    std::optional<SOUND_BGM> music = {};
};

/// What the rest of the game tells the windows, so that it names none of them: each window's registration answers the
/// calls that concern it, and the others pass it by.
enum class WindowCall {
    LevelShown,         ///< The HUD shows a new level.
    StatusBarsRedrawn,  ///< The HUD's bars are drawn again from the account.
    LevelUp,            ///< The hero rose a level, which may let it wear more.
    LevelGoodsRenewed,  ///< The goods were renewed after a level-up: the level's rewards follow.
    TeamPowerChanged,
    FeverEnded,  ///< The fever's buffs are gone from the hero's numbers.
    ItemsFedIn,  ///< The item feed has shown what arrived: what can be upgraded now may have changed.
    /// The goods or the materials held changed: a price or a count shown against them may now be met, or no longer.
    HoldingsChanged,
};

/// What the rest of the game asks of a window, given once where the window is registered.
/// The lanes of a toast over a window, in each orientation.
struct ToastLanes {
    Lane wide = Lane::ToastOverWindow;
    Lane tall = Lane::ToastOverWindow;
    /// A panel of the window's own that the lanes lie within, whose toasts speak of it: where the lane would hide
    /// something of the panel, the toast looks for room within the panel alone.
    Ref<Node> within;
};

struct WindowTraits {
    POPUP_TYPE type = POPUP_TYPE::None;
    /// The full-screen frame that the window opens under, whose back button closes it.
    FULL_POPUP_TYPE frame = FULL_POPUP_TYPE::NONE;
    /// The frame's title, help, goods and sound: one window of each frame gives them.
    std::optional<FrameLook> look;
    /// While it is open the frame's bar shows these goods in place of its look's.
    std::optional<unsigned> goods;
    /// Shares its frame with other windows: the frame's back closes only the one of them opened last.
    bool sharesFrame = false;
    /// Sits over a full-screen window, as a result or a question does, and leaves that one's frame up.
    bool overlay = false;
    /// Takes the whole view from the battle, whose own results and banners wait behind it.
    bool coversBattle = false;
    /// The stage's result, which waits behind what covers the battle.
    bool battleResult = false;
    bool onlineOnly = false;  ///< Refused while the device is offline.
    bool stagesOnly = false;  ///< Refused away from the stages, in a dungeon, a boss fight or the arena.
    /// Its own check before it opens, which tells the player why it refuses.
    std::function<bool()> ready;
    /// Closing it when no other is open leaves the menu as it was.
    bool keepsMenu = false;
    /// Left as the only one open, whether the menu is hidden.
    std::function<bool()> hidesMenuAlone;
    /// Offered at the start of a session, in the order of registration; `offeredFirst` goes before the others.
    bool offeredAtStart = false;
    bool offeredFirst = false;
    /// Holds its start-up offer back and returns true, having arranged for `offer` to run later; or returns false.
    std::function<bool(std::function<void()> offer)> holdsOffer;
    /// The guide's steps that lead into it.
    std::vector<GUIDE_MISSION_MOVING> guide;
    /// The places of the HUD, besides its entries, from which the guide's arrow leads into it.
    std::vector<GUIDE_MISSION_ARROWPOS_INGAME> arrowSpots;
    /// The content that gates it, for a window that no entry of the HUD opens: one reached only from inside another.
    std::string lock;
    /// The lanes that a toast takes over it, wide and tall, where the lane for a window (or for a dialog, over an
    /// overlay) would hide its title, a button or words.
    std::optional<ToastLanes> toastLanes;
    /// Where what the window shows now takes other lanes, as a panel of its own over it does: those lanes, else none.
    std::function<std::optional<ToastLanes>()> toastLanesNow;
    /// Answers the calls that concern it (`Windows::Call`); a window that answers none leaves it empty.
    std::function<void(UIPopup& window, WindowCall call)> answers;
};

/// The one list of the battle scene's windows and their traits. The game registers them before a scene is built;
/// the popup manager, the full-screen frame and the guide ask this list rather than naming any window.
class Windows {
public:
    /// How a registered window is made, found again and known.
    struct Kind {
        std::function<Ref<UIPopup>(Ref<Node> layer, POPUP_TYPE type)> make;
        /// The class's instance now, as a test may replace it; empty for a class without one.
        std::function<Ref<UIPopup>()> instance;
        std::function<bool(const UIPopup&)> isA;
    };

    /// Registers a window, made in its turn with the scene.
    template <class T>
    static void Register(WindowTraits traits = {}) {
        Kind kind{
            .make = [](Ref<Node> layer, POPUP_TYPE type) -> Ref<UIPopup> { return UIPopup::Create<T>(layer, type); },
            .instance = {},
            .isA = [](const UIPopup& popup) { return dynamic_cast<const T*>(&popup) != nullptr; },
        };
        if constexpr (requires { Ref<UIPopup>(T::Instance); }) {
            kind.instance = [] { return Ref<UIPopup>(T::Instance); };
        }
        Add(std::move(kind), std::move(traits));
    }
    static void Add(Kind kind, WindowTraits traits);
    /// Forgets every registration.
    static void Clear();

    /// Makes every registered window under `layer`, in the order of registration.
    static void MakeAll(Ref<Node> layer);

    /// Tells every window made that answers calls, in the order of registration.
    static void Call(WindowCall call);

    /// The windows made, in the order of registration: each class's instance.
    static std::vector<Ref<UIPopup>> All();
    /// The window of that class, once made; empty otherwise.
    static Ref<UIPopup> Find(std::string_view className);
    /// The traits of a window, by its class; null for one not registered.
    static const WindowTraits* TraitsOf(const Ref<UIPopup>& popup);

    static bool IsOverlay(const Ref<UIPopup>& popup);
    static std::vector<Ref<UIPopup>> Overlays();
    static std::vector<Ref<UIPopup>> BattleCovers();
    /// Whether one of them is open; asked in every frame, so it makes no list.
    static bool BattleCoverOpen();
    static Ref<UIPopup> BattleResult();
    /// The windows that the back button of that frame closes.
    static std::vector<Ref<UIPopup>> PopupsOf(FULL_POPUP_TYPE frame);
    /// How that frame looks; the look of the open windows that change its goods is applied.
    static FrameLook LookOf(FULL_POPUP_TYPE frame);
    /// Entry v - 1 is where guide step v leads, empty where none does.
    static std::vector<Ref<UIPopup>> GuideDestinations();
    static std::vector<Ref<UIPopup>> StartUpOffers();
    /// The window into which the guide's arrow at that place of the HUD leads, by its registration; else empty.
    static Ref<UIPopup> BehindSpot(GUIDE_MISSION_ARROWPOS_INGAME spot);

private:
    struct Registration {
        Kind kind;
        WindowTraits traits;
        Ref<UIPopup> made;

        Ref<UIPopup> Current() const;
    };
    static std::vector<Registration>& Registrations();
    /// The windows whose traits pass the test.
    template <class Test>
    static std::vector<Ref<UIPopup>> MadeWhere(Test test);
};

}  // namespace vorlane
