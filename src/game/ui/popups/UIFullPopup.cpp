#include "game/ui/popups/UIFullPopup.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "base/Format.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/crafting/UIRelicEnhancement.h"
#include "game/content/crafting/UIRelicManufacturing.h"
#include "game/content/events/ClawbackDebt.h"
#include "game/content/events/UIEvent.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/content/shop/UIPayShop.h"
#include "game/content/smithy/UIEnchant.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/content/smithy/UIGem.h"
#include "game/content/smithy/UIJewel.h"
#include "game/content/smithy/UIRune.h"
#include "game/content/stages/UIBoss.h"
#include "game/content/stages/UIDungeon.h"
#include "game/content/stages/UIWorldMapRenewal.h"
#include "game/foundation/account/AccountManager.h"
#include "game/modes/market/UIShop.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/rift/UICrystal.h"
#include "game/social/arena/UIArena.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/TicketTooltip.h"
#include "game/ui/popups/UIFullPopupHelp.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

using enum FULL_POPUP_TYPE;

constexpr float kOpenSeconds = 0.1f;
constexpr float kCloseSeconds = 0.01f;
constexpr int kHelpParagraphs = 5;

/// The entries of the currency bar, beside the diamonds that it always shows.
enum Currency : unsigned {
    kGold = 1 << 0,
    kStones = 1 << 1,
    kDungeonCoins = 1 << 2,
    kMemoryPieces = 1 << 3,
    kFlashbackOrbs = 1 << 4,
    kTicket = 1 << 5,
    kMileage = 1 << 6,
};
constexpr unsigned kUsual = kGold | kStones;

/// How the frame looks and sounds for one type of popup.
struct Look {
    const char* titleKey = "";
    const char* helpTopic = nullptr;
    unsigned currencies = kUsual;
    std::vector<SOUND_EFFECT> effects = {};  ///< Heard besides the interface's own.
    std::optional<SOUND_BGM> music = {};
};

Look LookOf(FULL_POPUP_TYPE type) {
    using enum SOUND_EFFECT;
    switch (type) {
        case MANUFACTURING: return {"UI_MANUFACTURING_TITLE", nullptr, kUsual, {NO_23, NO_24}};
        case ENHANCEMENT: return {"UI_ENHANCEMENT_TITLE", "ReinforcementEquipment", kUsual, {NO_4, NO_20, NO_30}};
        case RUNE: return {"UI_RUNE_TITLE", "Rune"};
        case GEM: return {"UI_GEM_TITLE", "Gem"};
        case JEWEL: return {"UI_JEWEL_TITLE", "Socket", kUsual, {NO_25}};
        case ENCHANT: return {"UI_ENCHANT_TITLE", "Enchant", kUsual, {NO_14}};
        case SUMMON: return {"UI_SUMMON_TITLE", "Gacha", kTicket, {NO_20, NO_40, NO_76}, SOUND_BGM::NO_2};
        case DUNGEON: return {"Ui_Dungeon_List", "Dungeon"};
        case BOSS: return {"UI_Challengeboss_TITLE2", "ChallengeBoss"};
        case RELIC_MANUFACTURING: return {"UI_MANUFACTURING_TITLE", "ProductionItem"};
        case RELIC_ENHANCEMENT: return {"UI_Hallows_TITLE", "Hallows"};
        case SHOP: return {"UI_HellMarket_Title", "DarkStore", kGold | kDungeonCoins, {}, SOUND_BGM::NO_6};
        case COLLECTION: return {"UI_Collection_TITLE", "Collection", kGold | kMemoryPieces};
        case ARENA: return {"UI_Arena_Reward_Information1", "Arena", kUsual | kDungeonCoins};
        case WORLDMAP: return {"UI_WORLD_MAP", "WorldMap"};
        case PAY_SHOP: return {"UI_SHOP", "PaidStore", kUsual | kMileage};
        case EVENT: return {"UI_EVENT", nullptr, kUsual | kDungeonCoins};
        case CRYSTAL: return {"UiMsg_Crystal_040"};
        default: return {"", nullptr, kUsual | kDungeonCoins | kMemoryPieces | kFlashbackOrbs};
    }
}

FULL_POPUP_TYPE CurrentType() {
    return UiManager::Instance->PopupType;
}

/// The popups that the back button closes.
std::vector<Ref<UIPopup>> PopupsOf(FULL_POPUP_TYPE type) {
    switch (type) {
        case ENHANCEMENT: return {UIEnhancement::Instance};
        case RUNE: return {UIRune::Instance};
        case GEM: return {UIGem::Instance};
        case JEWEL: return {UIJewel::Instance};
        case ENCHANT: return {UIEnchant::Instance};
        case SUMMON: return {UISummonRenewal::Instance};
        case DUNGEON: return {UIDungeon::Instance};
        case BOSS: return {UIBoss::Instance};
        case RELIC_ENHANCEMENT: return {UIRelicEnhancement::Instance};
        case SHOP: return {UIShop::Instance};
        case ARENA: return {UIArena::Instance};
        case WORLDMAP: return {UIWorldMapRenewal::Instance};
        case PAY_SHOP: return {UIPayShop::Instance};
        case EVENT: return {UIEvent::Instance};
        case CRYSTAL: return {UICrystal::Instance};
        case RELIC_MANUFACTURING:
            if (UIRelicManufacturing::Instance->IsOpen()) return {UIRelicManufacturing::Instance};
            if (UIManufacturingJewel::Instance->IsOpen()) return {UIManufacturingJewel::Instance};
            return {};
        case COLLECTION:
            return {UICollection_Knewledge::Instance,      UICollection_Memory::Instance,
                    UICollection_Truth::Instance,          UICollectionTitle::Instance,
                    UICollectionRetentionEffect::Instance, UICollectionStatus::Instance,
                    UICollection_Enhance::Instance};
        default: return {};
    }
}

std::string HelpTextOf(FULL_POPUP_TYPE type) {
    if (type == MANUFACTURING) return {};
    if (type == EVENT) return UiManager::GetText("Help_Description_Event1");

    const char* topic = LookOf(type).helpTopic;
    if (!topic) return "키값이 없음";
    std::string text;
    for (int i = 1; i <= kHelpParagraphs; ++i) text += UiManager::GetText(Format("Help_Description_{0}{1}", topic, i));
    return text;
}

}  // namespace

void UIFullPopup::Open() {
    Look look = LookOf(CurrentType());
    // The truths are paid in flashback orbs, where the rest of the collection pays in memory pieces.
    const Ref<UICollection_Truth> truths = UICollection_Truth::Instance;
    if (CurrentType() == COLLECTION && truths && truths->IsOpen()) {
        look.currencies = (look.currencies & ~kMemoryPieces) | kFlashbackOrbs;
    }
    TweenAlpha::Begin(node, kOpenSeconds, 1);
    TitleTxt->SetText(UiManager::GetText(look.titleKey));

    SetShown(GoldObj, look.currencies & kGold);
    SetShown(PuriObj, look.currencies & kStones);
    SetShown(DungeonCoinObj, look.currencies & kDungeonCoins);
    SetShown(MemoryPieceObj, look.currencies & kMemoryPieces);
    SetShown(FlashbackObj, look.currencies & kFlashbackOrbs);
    SetShown(TicketObj, look.currencies & kTicket);
    SetShown(MileageObj, look.currencies & kMileage);
    FitCurrencies();
    SetGoodsInfo();
    SetSound(true);
}

void UIFullPopup::Close() {
    TweenAlpha::Begin(node, kCloseSeconds, 0);
    TopMenu->SetActive(true);
}

void UIFullPopup::ClosePopup() {
    const FULL_POPUP_TYPE type = CurrentType();
    SetSound(false);
    for (const Ref<UIPopup>& popup : PopupsOf(type)) {
        if (popup) popup->ManagerClosePopup();
    }
    if (type == COLLECTION) Close();
}

void UIFullPopup::OnClickBack() {
    for (const Ref<UIPopup>& popup : PopupsOf(CurrentType())) {
        if (popup && popup->IsOpen() && popup->StepBack()) return;
    }
    ClosePopup();
}

void UIFullPopup::SetSound(bool isOpen) {
    using Restriction = SoundManager::RESTRICTION_BGM;
    SoundManager& sound = *SoundManager::Instance();
    sound.SetRestrictionEffectMode(isOpen);
    sound.PlayEffect(isOpen ? SOUND_EFFECT::NO_37 : SOUND_EFFECT::NO_38);
    sound.SetBgmRestrictionMode(isOpen ? Restriction::HALF : Restriction::NONE);
    if (!isOpen) return;

    const Look look = LookOf(CurrentType());
    sound.AddRestrictionEffect(look.effects);
    if (look.music) {
        sound.SetBGM(*look.music);
        sound.SetBgmRestrictionMode(Restriction::FULL);
        sound.SetPitchBgm(1);
    }
}

void UIFullPopup::SetGoodsInfo() {
    const AccountManager& account = *AccountManager::Instance();
    // As on the battle screen, an amount too long for its pill at the least size takes the short form: at the size
    // that it shows in a crowded row, which FitCurrencies has shrunk.
    const float scale = GoodsObjGrid->node->LocalScale().y;
    const std::array<UiParts::CurrencyAmount, 7> row{{
        {DiaTxt, ClawbackDebt::Display("g2", account.Dia), account.Dia},
        {PuriTxt, ClawbackDebt::Display("g3", account.PurifiedStone), account.PurifiedStone},
        {MileageTxt, ClawbackDebt::Display("g8", account.Mileage), account.Mileage},
        {GoldTxt, Format("{0:#,0}", account.Gold), account.Gold},
        {DungeonCoinTxt, Format("{0:#,0}", account.DungeonCoin), account.DungeonCoin},
        {MemoryPieceTxt, Format("{0:#,0}", account.MemoryPiece), account.MemoryPiece},
        {FlashbackTxt, Format("{0:#,0}", account.FlashbackOrb), account.FlashbackOrb},
    }};
    UiParts::ShowCurrencies(row, scale);
    TicketTooltip::Attach(PuriTxt, static_cast<int>(GOODS_TYPE::PURIFIED_STONE));
}

void UIFullPopup::SetTicketInfo(TICKET_TYPE type, int index) {
    for (const auto& [listType, tickets] : AccountManager::Instance()->TicketDic) {
        if (listType != static_cast<int>(type) || index < 0 || index >= std::ssize(tickets)) continue;
        const TicketData& ticket = *tickets.at(index);
        TicketTxt->SetText(ClawbackDebt::Display(ClawbackDebt::Ticket(ticket.TicketKey), ticket.TicketCount));
    }
}

void UIFullPopup::OnClickHelp() {
    const Ref<UIFullPopupHelp> help = UIFullPopupHelp::Instance;
    UiManager::Instance->OpenPopup(help);
    if (CurrentType() == CRYSTAL) {
        help->SetHelpTextFixedSize(CrystalManager::HelpText());
    } else {
        help->SetHelpText(HelpTextOf(CurrentType()));
    }
}

}  // namespace vorlane
