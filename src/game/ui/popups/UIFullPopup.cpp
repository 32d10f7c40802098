/*
 * Drives the bar that frames a full-screen popup. The manager's current popup type picks a
 * FrameLook, and that look decides the title, the currencies shown, the help text, the sound
 * effects and the music. The type is read anew in each step and not kept here, so it must be set
 * before Open. The back button first offers the step to the popups of that type and closes them
 * only when none takes it.
 */
#include "game/ui/popups/UIFullPopup.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "base/Format.h"
#include "game/content/events/ClawbackDebt.h"
#include "game/foundation/account/AccountManager.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/Windows.h"
#include "game/ui/cells/TicketTooltip.h"
#include "game/ui/popups/UIFullPopupHelp.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

using enum FULL_POPUP_TYPE;
using namespace FrameGoods;

constexpr float kOpenSeconds = 0.1f;
constexpr float kCloseSeconds = 0.01f;
constexpr int kHelpParagraphs = 5;

FULL_POPUP_TYPE CurrentType() {
    return UiManager::Instance->PopupType;
}

// A help key wins over a topic. A topic "Shop" would join the texts of Help_Description_Shop1 to
// Help_Description_Shop5 with nothing between them, so any line breaks must be in the texts. With
// neither, a fixed notice is shown.
std::string HelpTextOf(const FrameLook& look) {
    if (!look.helpKey.empty()) return UiManager::GetText(look.helpKey);
    if (look.helpTopic.empty()) return "키값이 없음";
    std::string text;
    for (int i = 1; i <= kHelpParagraphs; ++i) {
        text += UiManager::GetText(Format("Help_Description_{0}{1}", look.helpTopic, i));
    }
    return text;
}

}  // namespace

void UIFullPopup::Open() {
    const FrameLook look = Windows::LookOf(CurrentType());
    TweenAlpha::Begin(node, kOpenSeconds, 1);
    TitleTxt->SetText(UiManager::GetText(look.titleKey));

    // The look has no say over DiaObj: Open leaves that entry as it stands.
    SetShown(GoldObj, look.goods & kGold);
    SetShown(PuriObj, look.goods & kStones);
    SetShown(DungeonCoinObj, look.goods & kDungeonCoins);
    SetShown(MemoryPieceObj, look.goods & kMemoryPieces);
    SetShown(FlashbackObj, look.goods & kFlashbackOrbs);
    SetShown(TicketObj, look.goods & kTicket);
    SetShown(MileageObj, look.goods & kMileage);
    // Must follow the switches above, which it counts, and come before SetGoodsInfo, which reads
    // the scale that it sets.
    FitCurrencies();
    SetGoodsInfo();
    SetSound(true);
}

void UIFullPopup::Close() {
    TweenAlpha::Begin(node, kCloseSeconds, 0);
    TopMenu->SetActive(true);
}

void UIFullPopup::ClosePopup() {
    // Taken once, before anything closes, so that the COLLECTION test at the end is about the
    // popup that was open even if closing changes the manager's type.
    const FULL_POPUP_TYPE type = CurrentType();
    SetSound(false);
    for (const Ref<UIPopup>& popup : Windows::PopupsOf(type)) {
        if (popup) popup->ManagerClosePopup();
    }
    if (type == COLLECTION) Close();
}

void UIFullPopup::OnClickBack() {
    for (const Ref<UIPopup>& popup : Windows::PopupsOf(CurrentType())) {
        // The first open popup that reports a step back ends the search, and nothing closes.
        // Entries of the list may be null.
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
    // Closing needs no look: the mode is already NONE. On opening, a look without music stays at
    // HALF, while one with music sets its track and then goes to FULL.
    if (!isOpen) return;

    const FrameLook look = Windows::LookOf(CurrentType());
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
    // Each entry holds the label, the full text and the plain amount. The plain format groups
    // thousands, as in 1,234,567. The ticket is not in this row; SetTicketInfo fills it.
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
        // A list of 3 tickets takes an index from 0 to 2. With any other index, or a type that has
        // no list, the label keeps its former text.
        if (listType != static_cast<int>(type) || index < 0 || index >= std::ssize(tickets)) continue;
        const TicketData& ticket = *tickets.at(index);
        TicketTxt->SetText(ClawbackDebt::Display(ClawbackDebt::Ticket(ticket.TicketKey), ticket.TicketCount));
    }
}

void UIFullPopup::OnClickHelp() {
    const Ref<UIFullPopupHelp> help = UIFullPopupHelp::Instance;
    // Opened before the text is set, because PopupOpen itself sets an empty one.
    UiManager::Instance->OpenPopup(help);
    const FrameLook look = Windows::LookOf(CurrentType());
    // A look's fixedHelp comes before its key and topic, and keeps the font size.
    if (look.fixedHelp) {
        help->SetHelpTextFixedSize(look.fixedHelp());
    } else {
        help->SetHelpText(HelpTextOf(look));
    }
}

}  // namespace vorlane
