// Every window of the battle scene, with its traits. A new one takes one registration here.
#include "game/Game.h"
#include "game/app/services/UIAdvBuff.h"
#include "game/app/settings/UISetting.h"
#include "game/app/title/UISetNickName.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/crafting/UIPartyManufacturing.h"
#include "game/content/crafting/UIRelicEnhancement.h"
#include "game/content/crafting/UIRelicManufacturing.h"
#include "game/content/events/UIAttendance.h"
#include "game/content/events/UIEvent.h"
#include "game/content/events/firstdays/UIFirstDaysPopup.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/UISkill.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/content/hero/UIUpgrade.h"
#include "game/content/hero/character/ColleagueUpgradeInfo.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/ContentUnlocks.h"
#include "game/content/missions/NewbieQuiet.h"
#include "game/content/missions/UIMail.h"
#include "game/content/missions/UIMission.h"
#include "game/content/shop/TimedOfferPopup.h"
#include "game/content/shop/UIAllGoodsInfo.h"
#include "game/content/shop/UIBmAdPopup.h"
#include "game/content/shop/UIPassTickey.h"
#include "game/content/shop/UIPayShop.h"
#include "game/content/smithy/UIEnchant.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/content/smithy/UIGem.h"
#include "game/content/smithy/UIJewel.h"
#include "game/content/smithy/UIRune.h"
#include "game/content/stages/UIBoss.h"
#include "game/content/stages/UIChapterGoal.h"
#include "game/content/stages/UIDeathPanel.h"
#include "game/content/stages/UIDispatch.h"
#include "game/content/stages/UIDungeon.h"
#include "game/content/stages/UIQuicklyBattleReward.h"
#include "game/content/stages/UIRestReward.h"
#include "game/content/stages/UIStageReward.h"
#include "game/content/stages/UIWorldMapRenewal.h"
#include "game/modes/arcade/UIMiniGameHub.h"
#include "game/modes/market/UIRewardEventPanel.h"
#include "game/modes/market/UIShop.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/rift/UICrystal.h"
#include "game/social/arena/UIArena.h"
#include "game/social/arena/UIArenaResult.h"
#include "game/social/arena/UIRankerInfo.h"
#include "game/social/arena/UIRanking.h"
#include "game/social/arena/UITopRanking.h"
#include "game/social/guild/UIGuild.h"
#include "game/ui/Windows.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UIFullPopupHelp.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/popups/UIItemSmallResultPopup.h"
#include "game/ui/popups/UISystemMsg.h"
#include "game/ui/popups/UISystemPopup.h"
#include "widgets/Panel.h"

namespace vorlane {
namespace {

using enum POPUP_TYPE;
using Frame = FULL_POPUP_TYPE;
using Guide = GUIDE_MISSION_MOVING;
using Spot = GUIDE_MISSION_ARROWPOS_INGAME;
using Effect = SOUND_EFFECT;
using namespace FrameGoods;
using Call = WindowCall;

/// A window's answer to the calls, given the window as its own class.
template <class T>
std::function<void(UIPopup&, WindowCall)> Answers(void (*answer)(T& window, WindowCall call)) {
    // Only a plain function pointer is kept, so the handlers below must be lambdas without
    // captures. T has to be written out at each use, as in `Answers<UIUpgrade>`, because a lambda
    // converts to a function pointer but T cannot be deduced from it.
    return [answer](UIPopup& popup, WindowCall call) {
        // The cast gives null for a popup of another class, and the call is then dropped. A
        // handler therefore gets a real window of its own class and needs no check of its own.
        if (T* window = dynamic_cast<T*>(&popup)) answer(*window, call);
    };
}

/// Results, questions and messages, which lie over whatever is open.
void RegisterDialogs() {
    // One value serves all six registrations, so a trait added here reaches every dialog. A dialog
    // that needs a trait of its own must be given separate traits.
    const WindowTraits overlay{.overlay = true};
    Windows::Register<UIChoicePopup>(overlay);
    Windows::Register<UISystemPopup>(overlay);
    Windows::Register<UISystemMsg>(overlay);
    Windows::Register<UIItemResultPopup>(overlay);
    Windows::Register<UIItemSmallResultPopup>(overlay);
    Windows::Register<UIFullPopupHelp>(overlay);
}

// A constant in the form of a function, since the trait takes something to call. The character
// window answers the same trait with a condition that can change while the game runs.
bool AloneHidesMenu() {
    return true;
}

/// The panels of the collection share its frame, whose back button closes all of them.
void RegisterCollections() {
    // For the panels that need nothing beyond the frame. Those with their own goods or toast lanes
    // write their traits out in full and have to name the frame again.
    const WindowTraits panel{.frame = Frame::COLLECTION};
    // The only registration of this group with a type, a look and a guide target; the others name
    // the frame and at most their lanes or goods. A change to the frame's title, help topic or
    // usual goods belongs here. Goods are joined with `|`, so gold and memory pieces are both
    // named.
    Windows::Register<UICollection_Knewledge>({
        .type = Collection,
        .frame = Frame::COLLECTION,
        .look = FrameLook{.titleKey = "UI_Collection_TITLE", .helpTopic = "Collection", .goods = kGold | kMemoryPieces},
        .guide = {Guide::COLLECTION},
    });
    Windows::Register<UICollectionTitle>(panel);
    Windows::Register<UICollection_Enhance>(
        {.frame = Frame::COLLECTION, .toastLanes = ToastLanes{Lane::ToastOverWindow, Lane::ToastFoot}});
    Windows::Register<UICollection_Memory>(panel);
    // The truths are paid in flashback orbs, where the rest of the collection pays in memory pieces.
    Windows::Register<UICollection_Truth>({.frame = Frame::COLLECTION, .goods = kGold | kFlashbackOrbs});
    Windows::Register<UICollectionStatus>(panel);
    Windows::Register<UICollectionRetentionEffect>(
        {.frame = Frame::COLLECTION, .toastLanes = ToastLanes{Lane::ToastCorner, Lane::ToastMiddleLow}});
}

/// The jewel and relic crafting share one frame, which closes the one of them that shows.
void RegisterCrafting() {
    // This registration carries the look of the RELIC_MANUFACTURING frame. UIRelicManufacturing
    // has the same type and frame and also sets sharesFrame, but gives no look. Keep type, frame
    // and sharesFrame alike in both places.
    Windows::Register<UIManufacturingJewel>({
        .type = Manufacturing,
        .frame = Frame::RELIC_MANUFACTURING,
        .look = FrameLook{.titleKey = "UI_MANUFACTURING_TITLE", .helpTopic = "ProductionItem"},
        .sharesFrame = true,
        .guide = {Guide::FACTORY},
        .toastLanes = ToastLanes{Lane::ToastLowMiddle, Lane::ToastLow},
        .answers = Answers<UIManufacturingJewel>([](UIManufacturingJewel& crafting, Call call) {
            // The material counts are written again only while the window is open. A change of
            // holdings behind a closed window does nothing here.
            if (call == Call::HoldingsChanged && crafting.IsOpen()) crafting.SetMaterialCountTxt();
        }),
    });
    // Has no type, frame or guide target: it is registered with nothing but its answer to changed
    // holdings, the same one as that of the jewel crafting.
    Windows::Register<UIPartyManufacturing>({
        .answers = Answers<UIPartyManufacturing>([](UIPartyManufacturing& crafting, Call call) {
            if (call == Call::HoldingsChanged && crafting.IsOpen()) crafting.SetMaterialCountTxt();
        }),
    });
    // Relic enhancement has a type and a frame of its own, so it takes no part in the sharing
    // between the two manufacturing windows.
    Windows::Register<UIRelicEnhancement>({
        .type = Relic,
        .frame = Frame::RELIC_ENHANCEMENT,
        .look = FrameLook{.titleKey = "UI_Hallows_TITLE", .helpTopic = "Hallows"},
        .guide = {Guide::RELIC},
        .toastLanes = ToastLanes{Lane::ToastOverWindow, Lane::ToastLow},
    });
}

// Rune and gem have the type Socket, and so does UIJewel in RegisterScreens. The type alone
// therefore does not tell these three apart; their frames do. Rune and gem also name a lock each,
// while the jewel window names none.
void RegisterSockets() {
    Windows::Register<UIRune>({
        .type = Socket,
        .frame = Frame::RUNE,
        .look = FrameLook{.titleKey = "UI_RUNE_TITLE", .helpTopic = "Rune"},
        .lock = "OpenEqEnchant1",
        .toastLanes = ToastLanes{Lane::ToastLowLeft, Lane::ToastUpper},
    });
    Windows::Register<UIGem>({
        .type = Socket,
        .frame = Frame::GEM,
        .look = FrameLook{.titleKey = "UI_GEM_TITLE", .helpTopic = "Gem"},
        .lock = "OpenEqEnchant3",
        .toastLanes = ToastLanes{Lane::ToastLowLeft, Lane::ToastUpper},
    });
}

/// In the order of their OnCreate and OnStart. They are drawn in the order in which they are opened.
void RegisterScreens() {
    // The place of a registration matters: moving a line, or one of the calls to a group, moves
    // the creation and start of those windows against all the others.
    Windows::Register<UIUpgrade>({
        .type = StatUp_Normal,
        .hidesMenuAlone = AloneHidesMenu,
        .guide = {Guide::UPGRADE},
        .toastLanes = ToastLanes{Lane::ToastCorner, Lane::ToastOverWindow},
        .answers = Answers<UIUpgrade>([](UIUpgrade& upgrade, Call call) {
            // Only items fed in matter here, and the check runs without asking whether the window
            // is open.
            if (call == Call::ItemsFedIn) upgrade.CheckUpgradeAbleInChild();
        }),
    });
    Windows::Register<UIMission>({.type = Mission, .guide = {Guide::MISSION}});
    // Registered without an argument, a window keeps the default of every trait. Mail, goods info
    // and first days all do so.
    Windows::Register<UIMail>();
    Windows::Register<UIAllGoodsInfo>();
    Windows::Register<UIFirstDaysPopup>();
    // The only window with stagesOnly. Its look also names sound effects and music, which go with
    // the frame and not with the window's own code.
    Windows::Register<UISummonRenewal>({
        .type = Summon,
        .frame = Frame::SUMMON,
        .look = FrameLook{.titleKey = "UI_SUMMON_TITLE",
                          .helpTopic = "Gacha",
                          .goods = kTicket,
                          .effects = {Effect::NO_20, Effect::NO_40, Effect::NO_76},
                          .music = SOUND_BGM::NO_2},
        .stagesOnly = true,
        .guide = {Guide::SUMMON},
        .toastLanes = ToastLanes{Lane::ToastOverWindow, Lane::ToastMiddleLow},
    });
    // Two guide targets, EQUIPMENT and BAG, lead to this one window, while the arrow has a single
    // spot for it.
    Windows::Register<UIInventory>({
        .type = Bag,
        .hidesMenuAlone = AloneHidesMenu,
        .guide = {Guide::EQUIPMENT, Guide::BAG},
        .arrowSpots = {Spot::BAG},
        .toastLanes = ToastLanes{Lane::ToastOverWindow, Lane::ToastUpperNarrow},
        // The panel of choices for selling or breaking up many at once lies over the bag: a refusal lies within it.
        .toastLanesNow = []() -> std::optional<ToastLanes> {
            // The bag and its panel are each tested before use, as the question can come when
            // either does not exist. In that case, or with the panel hidden, no special lanes are
            // given.
            const Ref<UIInventory> bag = UIInventory::Instance;
            const bool choosing = bag && bag->itemAllSellPanel && bag->itemAllSellPanel->IsVisible();
            if (!choosing) return std::nullopt;
            // Both lanes are the same one here, and the third value is the node they lie in. It is
            // looked up by name, so the child of the panel must keep the name "Window".
            return ToastLanes{Lane::ToastOverPanel, Lane::ToastOverPanel, bag->itemAllSellPanel->node->Find("Window")};
        },
        .answers = Answers<UIInventory>([](UIInventory& inventory, Call call) {
            // Every call but a new level ends here, so the rest may assume one.
            if (call != Call::LevelUp) return;
            // A new level may let the hero wear more.
            const bool showsEquipment = inventory.EquipTopToggleObj && inventory.EquipTopToggleObj->ActiveSelf();
            // Three things must hold: the bag is open, the equipment page is switched on, and its
            // first tab, 0, is selected. With tab 1 selected, for example, a new level leaves the
            // cells as they are.
            if (inventory.IsOpen() && showsEquipment && inventory.selectEquipTab == 0) inventory.SetInvenItem();
        }),
    });
    Windows::Register<UIAdvBuff>({.type = Advertisement, .guide = {Guide::ADV_BUFF}, .arrowSpots = {Spot::ADV_BUFF}});
    Windows::Register<UISkill>(
        {.type = Skill, .guide = {Guide::SKILL}, .toastLanes = ToastLanes{Lane::ToastAboveFoot, Lane::ToastMiddleLow}});
    Windows::Register<UIDungeon>({
        .type = Dungoen,
        .frame = Frame::DUNGEON,
        .look = FrameLook{.titleKey = "Ui_Dungeon_List", .helpTopic = "Dungeon"},
        .guide = {Guide::DUNGEON},
        .toastLanes = ToastLanes{Lane::ToastLowRight, Lane::ToastUnderBar},
    });
    Windows::Register<UIWorldMapRenewal>({
        .type = WorldMap,
        .frame = Frame::WORLDMAP,
        .look = FrameLook{.titleKey = "UI_WORLD_MAP", .helpTopic = "WorldMap"},
        .guide = {Guide::WORLDMAP},
        .toastLanes = ToastLanes{Lane::ToastLowLeft, Lane::ToastHigh},
    });
    // One window serves two guide targets, CHARACTER and COLLEGUEAGUE. Whether it hides the menu
    // is decided when asked and not at registration: it does while isColleageBtn is false, and
    // does not once that is true.
    Windows::Register<UICharInfo>({
        .type = Character,
        .hidesMenuAlone = [] { return !UICharInfo::Instance->isColleageBtn; },
        .guide = {Guide::CHARACTER, Guide::COLLEGUEAGUE},
        .arrowSpots = {Spot::PROFILEIMG},
        .toastLanes = ToastLanes{Lane::ToastCorner, Lane::ToastFoot},
        // The profile page leaves the right of its window bare, where the character page shows the stats.
        .toastLanesNow = []() -> std::optional<ToastLanes> {
            // ActiveInHierarchy also counts the parents, so a profile page that is itself switched
            // on inside a hidden window does not move the toasts.
            const Ref<UICharInfo> info = UICharInfo::Instance;
            const bool profile = info && info->CharSettingObj && info->CharSettingObj->ActiveInHierarchy();
            // The explicit std::optional is needed, because the two branches of `?:` must share a
            // type and ToastLanes has none in common with std::nullopt.
            return profile ? std::optional(ToastLanes{Lane::ToastMiddleRight, Lane::ToastFoot}) : std::nullopt;
        },
        .answers = Answers<UICharInfo>([](UICharInfo& info, Call call) {
            // LevelShown and TeamPowerChanged do their work only in an open window.
            // StatusBarsRedrawn and FeverEnded are passed on without that test, so SetStatInfo and
            // RefreshDetailStats can also be reached while it is closed.
            switch (call) {
                // An open character window shows the level and power beside the HUD's: it follows them.
                case Call::LevelShown:
                    if (info.IsOpen()) info.SetStatInfo();
                    break;
                case Call::StatusBarsRedrawn: info.SetStatInfo(); break;
                case Call::TeamPowerChanged:
                    // The team's power comes from more than the hero, so all three sets of stats
                    // are written again, where a new level touches only the first.
                    if (info.IsOpen()) {
                        info.SetStatInfo();
                        info.SetMerStatInfo();
                        info.SetPetStatInfo();
                    }
                    break;
                case Call::FeverEnded: info.RefreshDetailStats(); break;
                // Calls that are not named above are ignored, so a new WindowCall has no effect on
                // this window until it gets a case.
                default: break;
            }
        }),
    });
    Windows::Register<UIColleagueUpgradePanel>();
    // The collection panels take their place in the order here, after the colleague panel and
    // before the events.
    RegisterCollections();
    // The help is named by a full helpKey here, where most framed windows give a helpTopic. The
    // goods add dungeon coins to the usual ones.
    Windows::Register<UIEvent>({
        .type = Event,
        .frame = Frame::EVENT,
        .look =
            FrameLook{.titleKey = "UI_EVENT", .helpKey = "Help_Description_Event1", .goods = kUsual | kDungeonCoins},
        .guide = {Guide::EVENT},
    });
    Windows::Register<UIPassTickey>({
        .type = PassTicket,
        .guide = {Guide::PASSTICKET},
        .toastLanes = ToastLanes{Lane::ToastLowLeft, Lane::ToastOverWindow},
        .answers = Answers<UIPassTickey>([](UIPassTickey& pass, Call call) {
            // Renewed level goods concern one tab, so the update is asked for with
            // PassTicketTab::Level, whichever tab was last shown.
            if (call == Call::LevelGoodsRenewed) pass.DataUpdate(PassTicketTab::Level);
        }),
    });
    Windows::Register<UIEnhancement>({
        .type = Reinforce,
        .frame = Frame::ENHANCEMENT,
        .look = FrameLook{.titleKey = "UI_ENHANCEMENT_TITLE",
                          .helpTopic = "ReinforcementEquipment",
                          .effects = {Effect::NO_4, Effect::NO_20, Effect::NO_30}},
        .guide = {Guide::ENHANCEMENT},
        .toastLanes = ToastLanes{Lane::ToastLowLeft, Lane::ToastUpper},
    });
    // Ranking, arena and top ranking are the three windows marked onlineOnly. The ranker info and
    // the arena result are not, although they belong to the same features.
    Windows::Register<UIRanking>({.type = Ranking,
                                  .onlineOnly = true,
                                  .guide = {Guide::RANKING},
                                  .toastLanes = ToastLanes{Lane::ToastLowRight, Lane::ToastOverWindow}});
    Windows::Register<UIDispatch>(
        {.type = Dispatch, .guide = {Guide::DISPATCH}, .toastLanes = ToastLanes{Lane::ToastLeft, Lane::ToastLow}});
    Windows::Register<UIEnchant>({
        .type = Enchant,
        .frame = Frame::ENCHANT,
        .look = FrameLook{.titleKey = "UI_ENCHANT_TITLE", .helpTopic = "Enchant", .effects = {Effect::NO_14}},
        .guide = {Guide::ENCHANT},
        .toastLanes = ToastLanes{Lane::ToastLowLeft, Lane::ToastUpper},
    });
    // The third window of type Socket, registered well before rune and gem, so it is also created
    // before them.
    Windows::Register<UIJewel>({
        .type = Socket,
        .frame = Frame::JEWEL,
        .look = FrameLook{.titleKey = "UI_JEWEL_TITLE", .helpTopic = "Socket", .effects = {Effect::NO_25}},
        .guide = {Guide::JEWEL},
        .toastLanes = ToastLanes{Lane::ToastLeft, Lane::ToastUpper},
    });
    Windows::Register<UIArena>({
        .type = Arena,
        .frame = Frame::ARENA,
        .look =
            FrameLook{
                .titleKey = "UI_Arena_Reward_Information1", .helpTopic = "Arena", .goods = kUsual | kDungeonCoins},
        .onlineOnly = true,
        .guide = {Guide::ARENA},
        .toastLanes = ToastLanes{Lane::ToastLowLeft, Lane::ToastOverWindow},
    });
    Windows::Register<UIBoss>({
        .type = Boss,
        .frame = Frame::BOSS,
        .look = FrameLook{.titleKey = "UI_Challengeboss_TITLE2", .helpTopic = "ChallengeBoss"},
        .guide = {Guide::BOSS},
        .toastLanes = ToastLanes{Lane::ToastRight, Lane::ToastMiddleLow},
    });
    // The lock's name comes from ContentUnlocks, as it does for the guild, while rune, gem and
    // relic manufacturing write theirs as text. The help comes from CrystalManager in place of a
    // help topic.
    Windows::Register<UICrystal>({
        .type = Crystal,
        .frame = Frame::CRYSTAL,
        .look = FrameLook{.titleKey = "UiMsg_Crystal_040", .fixedHelp = CrystalManager::HelpText},
        .lock = std::string(ContentUnlocks::CRYSTAL),
        .toastLanes = ToastLanes{Lane::ToastLowRight, Lane::ToastOverWindow},
    });
    // Registers three of the crafting windows. Relic manufacturing is not among them: it follows
    // after the sockets.
    RegisterCrafting();
    Windows::Register<UIQuicklyBattleReward>({.type = QuicklyBattleReward, .guide = {Guide::FAST_BATTLE}});
    // Three windows are offered at the start: this one, the attendance and the advertisement
    // popup. Only this one is also marked offeredFirst, so its turn does not rest on its place in
    // this list.
    Windows::Register<UIRestReward>({.type = RestReward, .offeredAtStart = true, .offeredFirst = true});
    // The daily attendance would cover the guide's first steps: it is offered once the quiet period is over.
    Windows::Register<UIAttendance>({
        .offeredAtStart = true,
        .holdsOffer =
            [](std::function<void()> offer) {
                // False means that the offer is not held, and it has not been touched by then. The
                // test must stay ahead of the move below.
                if (!NewbieQuiet::Active()) return false;
                // The offer is handed over whole, to be made when the quiet period ends. The true
                // that follows tells the caller that it is taken care of; otherwise the window
                // could be offered twice.
                NewbieQuiet::WhenDone("attendance", std::move(offer));
                return true;
            },
    });
    Windows::Register<UISetting>();
    Windows::Register<UISetNickName>();
    // The only window marked as a battle result, and the only one that keeps the menu. It is an
    // overlay like the dialogs, but is created among the screens.
    Windows::Register<UIStageReward>({.overlay = true, .battleResult = true, .keepsMenu = true});
    Windows::Register<UIChapterGoal>();
    Windows::Register<UIDeathPanel>();
    RegisterSockets();
    // Stands apart from RegisterCrafting, so it is created after the sockets. Moving it into that
    // group would bring it forward past the rest reward, attendance and death windows.
    Windows::Register<UIRelicManufacturing>(
        {.type = Manufacturing,
         .frame = Frame::RELIC_MANUFACTURING,
         .sharesFrame = true,
         .lock = "OpenHallows",
         .toastLanes = ToastLanes{Lane::ToastOverWindow, Lane::ToastHigh},
         .answers = Answers<UIRelicManufacturing>([](UIRelicManufacturing& crafting, Call call) {
             if (call == Call::HoldingsChanged && crafting.IsOpen()) {
                 crafting.SetMaterialCountTxt();
             }
         })});
    // This shop and UIShop both have the type Shop, and are told apart by their frames, PAY_SHOP
    // and SHOP.
    Windows::Register<UIPayShop>({
        .type = Shop,
        .frame = Frame::PAY_SHOP,
        .look = FrameLook{.titleKey = "UI_SHOP", .helpTopic = "PaidStore", .goods = kUsual | kMileage},
        .toastLanes = ToastLanes{Lane::ToastOverWindow, Lane::ToastLowLeft},
    });
    Windows::Register<TimedOfferPopup>();
    Windows::Register<UIBmAdPopup>({.offeredAtStart = true});
    // The only window with a `ready` condition. HellDataReady is passed without being called, so
    // nothing is asked of the shop's data at registration.
    Windows::Register<UIShop>({
        .type = Shop,
        .frame = Frame::SHOP,
        .look = FrameLook{.titleKey = "UI_HellMarket_Title",
                          .helpTopic = "DarkStore",
                          .goods = kGold | kDungeonCoins,
                          .music = SOUND_BGM::NO_6},
        .ready = UIShop::HellDataReady,
    });
    Windows::Register<UIRewardEventPanel>({.overlay = true});
    Windows::Register<UITopRanking>({.onlineOnly = true});
    Windows::Register<UIRankerInfo>({.overlay = true});
    Windows::Register<UIArenaResult>();
    Windows::Register<UIGuild>({.type = Guild, .lock = std::string(ContentUnlocks::GUILD)});
    // The only window marked coversBattle. It has no type and no frame.
    Windows::Register<UIMiniGameHub>(
        {.coversBattle = true, .toastLanes = ToastLanes{Lane::ToastLowLeft, Lane::ToastOverWindow}});
}

}  // namespace

void InstallWindows() {
    // Must come before the registrations, since after them it would drop what they have added.
    Windows::Clear();
    // The dialogs come first and are thus created before any screen. That does not put them
    // underneath: the drawing follows the order of opening, and their overlay trait sets them
    // apart.
    RegisterDialogs();
    RegisterScreens();
}

}  // namespace vorlane
