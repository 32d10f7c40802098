// The list of the battle scene's popups. A new one takes one line here.
#include <algorithm>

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
#include "game/modes/rift/UICrystal.h"
#include "game/social/arena/UIArena.h"
#include "game/social/arena/UIArenaResult.h"
#include "game/social/arena/UIRankerInfo.h"
#include "game/social/arena/UIRanking.h"
#include "game/social/arena/UITopRanking.h"
#include "game/social/guild/UIGuild.h"
#include "game/ui/InGameUi.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UIFullPopupHelp.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/popups/UIItemSmallResultPopup.h"
#include "game/ui/popups/UISystemMsg.h"
#include "game/ui/popups/UISystemPopup.h"

namespace vorlane {
namespace {

// Creates the battle scene's popups on the popup layer, then hands the UiManager its lists of
// them. AddPopups has to run first, because the lists are filled from the `Instance` pointers that
// UIPopup::Create sets. The guide's destinations head AllPopUpList in a fixed order, and the
// remaining popups of the layer follow in the order of the layer's children. A popup that is no
// guide destination therefore needs no entry in a list of its own.
template <class T>
void Add(POPUP_TYPE type = POPUP_TYPE::None) {
    UIPopup::Create<T>(InGameUi::PopupLayer, type);
}

/// In the order of their OnCreate and OnStart. They are drawn in the order in which they are opened.
void AddPopups() {
    // A popup added without a type keeps POPUP_TYPE::None in m_PopUpType, so its type does not
    // tell it from the other untyped ones.
    Add<UIChoicePopup>();
    Add<UISystemPopup>();
    Add<UISystemMsg>();
    Add<UIItemResultPopup>();
    Add<UIItemSmallResultPopup>();
    Add<UIFullPopupHelp>();

    Add<UIUpgrade>(POPUP_TYPE::StatUp_Normal);
    Add<UIMission>(POPUP_TYPE::Mission);
    Add<UIMail>();
    Add<UIAllGoodsInfo>();
    Add<UIFirstDaysPopup>();
    Add<UISummonRenewal>(POPUP_TYPE::Summon);
    Add<UIInventory>(POPUP_TYPE::Bag);
    Add<UIAdvBuff>(POPUP_TYPE::Advertisement);
    Add<UISkill>(POPUP_TYPE::Skill);
    Add<UIDungeon>(POPUP_TYPE::Dungoen);
    Add<UIWorldMapRenewal>(POPUP_TYPE::WorldMap);
    Add<UICharInfo>(POPUP_TYPE::Character);
    Add<UIColleagueUpgradePanel>();
    Add<UICollection_Knewledge>(POPUP_TYPE::Collection);
    Add<UICollectionTitle>();
    Add<UICollection_Enhance>();
    Add<UICollection_Memory>();
    Add<UICollection_Truth>();
    Add<UICollectionStatus>();
    Add<UICollectionRetentionEffect>();
    Add<UIEvent>(POPUP_TYPE::Event);
    Add<UIPassTickey>(POPUP_TYPE::PassTicket);
    Add<UIEnhancement>(POPUP_TYPE::Reinforce);
    Add<UIRanking>(POPUP_TYPE::Ranking);
    Add<UIDispatch>(POPUP_TYPE::Dispatch);
    Add<UIEnchant>(POPUP_TYPE::Enchant);
    // Types are not unique: UIJewel, UIRune and UIGem share Socket. UIJewel is also a guide
    // destination, so it stands before the other two in AllPopUpList, and a search by type from
    // the front meets it first.
    Add<UIJewel>(POPUP_TYPE::Socket);
    Add<UIArena>(POPUP_TYPE::Arena);
    Add<UIBoss>(POPUP_TYPE::Boss);
    Add<UICrystal>(POPUP_TYPE::Crystal);
    Add<UIManufacturingJewel>(POPUP_TYPE::Manufacturing);
    Add<UIPartyManufacturing>();
    Add<UIRelicEnhancement>(POPUP_TYPE::Relic);
    Add<UIQuicklyBattleReward>(POPUP_TYPE::QuicklyBattleReward);
    Add<UIRestReward>(POPUP_TYPE::RestReward);
    Add<UIAttendance>();
    Add<UISetting>();
    Add<UISetNickName>();
    Add<UIStageReward>();
    Add<UIChapterGoal>();
    Add<UIDeathPanel>();
    Add<UIRune>(POPUP_TYPE::Socket);
    Add<UIGem>(POPUP_TYPE::Socket);
    Add<UIRelicManufacturing>(POPUP_TYPE::Manufacturing);
    // UIPayShop and UIShop both carry Shop and neither is a guide destination. Their order here
    // thus becomes their order in AllPopUpList, and swapping the lines changes which one a search
    // from the front finds.
    Add<UIPayShop>(POPUP_TYPE::Shop);
    Add<TimedOfferPopup>();
    Add<UIBmAdPopup>();
    Add<UIShop>(POPUP_TYPE::Shop);
    Add<UIRewardEventPanel>();
    Add<UITopRanking>();
    Add<UIRankerInfo>();
    Add<UIArenaResult>();
    Add<UIGuild>(POPUP_TYPE::Guild);
    Add<UIMiniGameHub>();
}

/// Where each GUIDE_MISSION_MOVING leads. The guide's table counts on this order.
std::vector<Ref<UIPopup>> GuideDestinations() {
    // The position is what counts: UPGRADE is entry 0 and FAST_BATTLE entry 23, so a line put in
    // or taken out shifts the destination of those after it. UIInventory stands at 3 and 12 and
    // UICharInfo at 8 and 15, since two guide values may lead to one screen. An Instance that is
    // still null would leave a null entry in its place, not a shorter list.
    return {
        UIUpgrade::Instance,               // UPGRADE
        UIMission::Instance,               // MISSION
        UISummonRenewal::Instance,         // SUMMON
        UIInventory::Instance,             // EQUIPMENT
        UIAdvBuff::Instance,               // ADV_BUFF
        UISkill::Instance,                 // SKILL
        UIDungeon::Instance,               // DUNGEON
        UIWorldMapRenewal::Instance,       // WORLDMAP
        UICharInfo::Instance,              // CHARACTER
        UICollection_Knewledge::Instance,  // COLLECTION
        UIEvent::Instance,                 // EVENT
        UIPassTickey::Instance,            // PASSTICKET
        UIInventory::Instance,             // BAG
        UIEnhancement::Instance,           // ENHANCEMENT
        UIRanking::Instance,               // RANKING
        UICharInfo::Instance,              // COLLEGUEAGUE
        UIDispatch::Instance,              // DISPATCH
        UIEnchant::Instance,               // ENCHANT
        UIJewel::Instance,                 // JEWEL
        UIArena::Instance,                 // ARENA
        UIBoss::Instance,                  // BOSS
        UIManufacturingJewel::Instance,    // FACTORY
        UIRelicEnhancement::Instance,      // RELIC
        UIQuicklyBattleReward::Instance,   // FAST_BATTLE
    };
}

}  // namespace

void InGameUi::BuildPopups() {
    AddPopups();

    // The manager is dereferenced without a test, so UiManager::Instance must be set before the
    // popups are built.
    UiManager& manager = *UiManager::Instance;
    // Being listed here does not keep these three out of AllPopUpList: none is a guide
    // destination, so the loop below appends them like the others.
    manager.InitOpenPopupList = {UIRestReward::Instance, UIAttendance::Instance, UIBmAdPopup::Instance};
    // Assigned before the loop, so that the 24 guide entries hold indices 0 to 23 and the first
    // appended popup lands at 24. Appending first would break the guide's indexing.
    manager.AllPopUpList = GuideDestinations();
    // This walks the layer's children and not the list in AddPopups, so a popup that other code
    // put on the layer earlier is taken in too. One added to the layer later is not.
    for (const Ref<Node>& child : PopupLayer->Children()) {
        const Ref<UIPopup> popup = child->Get<UIPopup>();
        // Children that carry no UIPopup are passed over. The count keeps a guide destination from
        // being added again: UIUpgrade is already entry 0 when its node comes up here. The guide's
        // own repeats stay, as they hold positions.
        if (popup && std::ranges::count(manager.AllPopUpList, popup) == 0) manager.AllPopUpList.push_back(popup);
    }
}

}  // namespace vorlane
