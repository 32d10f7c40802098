// A pull from its payment to the end of its reveal, and the repeats of an automatic summon.
#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/app/services/GameAnalyticsManager.h"
#include "game/battle/session/GameManager.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/content/events/ClawbackDebt.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/cells/TicketTooltip.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// The positions in a Gacha row's cost lists.
constexpr std::size_t kTickets = 0;
constexpr std::size_t kGoods = 1;

constexpr int kFirstTicketKey = 3101;
constexpr float kMusicDuringReveal = 0.2f;
constexpr float kFlashSeconds = 2;
constexpr float kCeremonySeconds = 1.5f;
constexpr float kPauseWithoutEffects = 0.05f;
constexpr float kPauseAfterFind = 1.5f;
constexpr float kPause = 0.7f;

std::string TicketSprite(int type) {
    // Types count from 0 and sprites from 1: type 0 gives com_tiket_001.
    return Format("com_tiket_00{0}", type + 1);
}

std::string_view PullCaptionKey(int pulls) {
    if (pulls == 1) return "UI_SUMMON_ONE_SUMMON";
    return pulls == 10 ? "UI_SUMMON_TEN_SUMMON" : "UI_SUMMON_Thirty_SUMMON";
}

void AllowAndPlay(SOUND_EFFECT effect) {
    // The effect has to be on the sound manager's list before it is played; PressPull edits the
    // same list to choose which burst sound is heard.
    SoundManager::Instance()->AddRestrictionEffect(effect);
    Growth::Play(effect);
}

}  // namespace

// ---- Prices ----

std::int64_t UISummonRenewal::TicketCount() const {
    return AccountManager::Instance()->GetTicketCount(ToInt(TICKET_TYPE::SUMMON), TypeIndex());
}

int UISummonRenewal::PriceOf(int pulls, bool inTickets) const {
    // Column 0 holds the price in tickets and column 1 the price in goods, so ten pulls in tickets
    // read TenGachaCost.at(0). A count other than 1 or 10 gets the price for thirty.
    const std::size_t column = inTickets ? kTickets : kGoods;
    if (pulls == 1) return gachaTb->OneGachaCost.at(column);
    return (pulls == 10 ? gachaTb->TenGachaCost : gachaTb->ThirtyGachaCost).at(column);
}

bool UISummonRenewal::HoldingCovers(int pulls) const {
    // Tests the one currency that PressPull chose for the current pull, whereas CanPayPull accepts
    // either. With isUseTicket set, too few tickets and plenty of goods, this is false and
    // CanPayPull is true, so a pull begun with tickets does not slip over to goods.
    return isUseTicket ? TicketsCover(pulls) : Growth::CanPay(gachaTb->GachaCostType.at(kGoods), PriceOf(pulls, false));
}

bool UISummonRenewal::CanPayPull(int pulls) const {
    return TicketsCover(pulls) || Growth::CanPay(gachaTb->GachaCostType.at(kGoods), PriceOf(pulls, false));
}

void UISummonRenewal::ShowPrice(PriceButton& button, int pulls, bool inTickets) const {
    // The balance is tested for goods alone. A price in tickets is passed on as payable, and
    // CheckUseTicket asks for one only when the tickets cover the pull.
    const int goods = gachaTb->GachaCostType.at(kGoods);
    const int price = PriceOf(pulls, inTickets);
    button.SetText(UiManager::GetText(PullCaptionKey(pulls)));
    button.SetCost(inTickets ? TicketSprite(TypeIndex()) : Growth::GoodsIcon(goods), ToText(price, "#,0"),
                   inTickets || Growth::CanPay(goods, price));
}

bool UISummonRenewal::PricesOutOfDate() const {
    if (!gachaTb) return false;
    for (std::size_t i = 0; i < kPullSizes.size(); ++i) {
        // Compares with the answers that CheckUseTicket stored when it last drew the buttons, so a
        // change of balance that alters no answer asks for no redraw.
        if (CanPayPull(kPullSizes[i]) != pricesPayable[i]) return true;
    }
    return false;
}

void UISummonRenewal::CheckUseTicket() {
    if (!gachaTb) return;
    for (std::size_t i = 0; i < kPullSizes.size(); ++i) {
        // Each button picks its currency by itself: tickets when they cover that many pulls, else
        // goods. One ticket may thus price the single pull while the larger ones show goods.
        ShowPrice(*pullButtons[i], kPullSizes[i], TicketsCover(kPullSizes[i]));
        // Kept for PricesOutOfDate, so it has to be refreshed together with the button it
        // describes.
        pricesPayable[i] = CanPayPull(kPullSizes[i]);
    }

    UIFullPopup& frame = *UIFullPopup::Instance;
    // Ticket keys follow the order of the types: type 0 gives 3101 and type 2 gives 3103.
    const int ticketKey = kFirstTicketKey + TypeIndex();
    frame.TicketImg->SetSprite(TicketSprite(TypeIndex()));
    TicketTooltip::Attach(frame.TicketImg, ticketKey);
    frame.TicketTxt->SetText(ClawbackDebt::Display(ClawbackDebt::Ticket(ticketKey), TicketCount()));
}

// ---- Paying ----

void UISummonRenewal::PressPull(int pulls) {
    // A press while the last pull is still owed is dropped; otherwise it would change the count
    // and the currency under a roll that has yet to be paid.
    if (rollOwed) return;
    ShowLevel();
    if (!gachaTb) return;

    selectSummonCount = pulls;
    // Fixes the currency for this pull. HoldingCovers, PayForRoll and the price on the repeat
    // button read it and selectSummonCount later, so both are set before CheckMoreSummon.
    isUseTicket = TicketsCover(pulls);
    CheckMoreSummon(pulls);

    // Thirty bursts at once, over and over, would be a din: one sound stands for them all.
    SoundManager& sound = *SoundManager::Instance();
    const bool isFlood = pulls == kPullSizes.back() && isAutoSummon;
    if (isFlood) sound.RemoveRestrictEffect({SOUND_EFFECT::NO_76});
    sound.AddRestrictionEffect(isFlood ? SOUND_EFFECT::NO_73 : SOUND_EFFECT::NO_76);
}

void UISummonRenewal::CheckMoreSummon(int pulls) {
    // This only refuses early and takes nothing; PayForRoll tests again and pays.
    if (!HoldingCovers(pulls)) {
        RefusePull();
        return;
    }

    SetShown(SummonBtnObjsRoot, false);
    // OnClickSkip acts only while this is set, and an automatic repeat calls it straight after
    // PressPull, so the flag has to be up by then.
    rollOwed = true;
    Restart(reveal, SkipSummonEffect() ? SummonResultSkipVer() : SummonResult());
    // Keeps the result view from being closed or repeated during the reveal. EndReveal gives the
    // buttons back, or SetAutoSummon when the repeats are turned off.
    EnableResultButtons(false);
    SetShown(TenAgainSummonBtn, false);
}

bool UISummonRenewal::PayForRoll() {
    // Tested again because time may pass between CheckMoreSummon and the payment, and the balance
    // with it. A refusal also undoes the view: the results go and the summon buttons that
    // CheckMoreSummon hid come back.
    if (!gachaTb || !HoldingCovers(selectSummonCount)) {
        RefusePull();
        SetShown(SummonResultObj, false);
        SetShown(SummonBtnObjsRoot, true);
        return false;
    }
    if (isUseTicket) {
        PayTickets(PriceOf(selectSummonCount, true));
    } else {
        PayGoods(PriceOf(selectSummonCount, false));
    }
    // Redrawn after the payment, so that the prices and the ticket count show what is left.
    CheckUseTicket();
    ShowPrice(*TenAgainSummonBtn, selectSummonCount, isUseTicket);
    GameManager::AddQuestCount(QUEST_TYPE::SUMMON, selectSummonCount);
    Growth::CountGuideMission(GUIDE_MISSION_TYPE::SUMMON, TypeIndex() + 1, selectSummonCount);
    return true;
}

void UISummonRenewal::PayTickets(int price) {
    const int ticketKey = gachaTb->GachaCostType.at(kTickets);
    // Recorded before AddTicket, since the record takes the count as it was before the price came
    // off. PayGoods keeps the same order. The check at the end, by contrast, needs the count after
    // payment: with 45 tickets and a price of 30, 15 remain, which cannot pay for another such
    // pull, so the repeats stop.
    Growth::RecordSpend(SummonUseGoods, ticketKey, TicketCount(), price);
    NetworkManager::Instance()->AddTicket(ToInt(TICKET_TYPE::SUMMON), {ticketKey}, {-price});
    FirebaseManager::LogEvent("SummonCount", "item", Format("coupon_{0}", price));
    // An automatic summon that began with tickets never goes on to spend diamonds.
    if (TicketCount() < price) StopAutoSummon();
}

void UISummonRenewal::PayGoods(int price) {
    const int goods = gachaTb->GachaCostType.at(kGoods);
    Growth::RecordSpend(SummonUseGoods, goods, Growth::Balance(goods), price);
    // The balance changes first and RenewalGoods follows.
    AccountManager::Instance()->AddGoods(goods, -price);
    NetworkManager::Instance()->RenewalGoods();
    GameManager::AddQuestCount(QUEST_TYPE::USE_DIA, price);
    FirebaseManager::LogEvent("SummonCount", "item", Format("gem_{0}", price));
    GameAnalyticsManager::Resource(false, "Diamond", price, "Summon", "Gacha");
}

void UISummonRenewal::RefusePull() {
    UISystem::Toast("UI_NOT_ENOUGH_COST");
    // Also ends the repeats, which would otherwise run into the same refusal again.
    StopAutoSummon();
}

// ---- Repeating ----

void UISummonRenewal::SetAutoSummon(bool on) {
    isAutoSummon = on;
    AutoSummonCheck->SetValueQuietly(on);
    // Turning it on leaves the buttons as they are. Turning it off has to free them here, because
    // EndReveal leaves them disabled while the summon is automatic.
    if (on) return;
    EnableResultButtons(true);
    LayOutResultView();
}

void UISummonRenewal::EnableResultButtons(bool enabled) {
    TenSummonCloseBtn->SetInteractable(enabled);
    TenAgainSummonBtn->SetInteractable(enabled);
}

void UISummonRenewal::OnClickMoreSummon() {
    // The button is disabled during an automatic summon, so its state can only hold back a press
    // by the player.
    if (!isAutoSummon && !TenAgainSummonBtn->IsInteractable()) return;
    CloseItemInfoPopup();
    PressPull(selectSummonCount);
    // Repeats of several pulls go straight to the short reveal. If PressPull refused the pull,
    // rollOwed is not set and the skip does nothing.
    if (isAutoSummon && selectSummonCount > 1) OnClickSkip();
}

Routine UISummonRenewal::RepeatAfterPause() {
    // Waits 1.5 s when isDelayTime is set and 0.7 s otherwise; with the effects skipped, 0.05 s in
    // either case.
    const float pause = isDelayTime ? kPauseAfterFind : kPause;
    co_await Seconds(SkipSummonEffect() ? kPauseWithoutEffects : pause);
    // Before the repeat, whose payment replaces the reveal that this runs in.
    EndReveal();
    // Read after the pause, during which the player may have turned the repeats off or closed the
    // popup.
    if (isAutoSummon && IsOpen()) OnClickMoreSummon();
}

// ---- Revealing ----

Routine UISummonRenewal::SummonResult() {
    if (isAutoSummon && selectSummonCount == kPullSizes.back()) Growth::Play(SOUND_EFFECT::NO_73);
    SetShown(UIFullPopup::Instance->TopMenu, false);
    SoundManager::Instance()->SetBGMVolume(kMusicDuringReveal, true);
    AllowAndPlay(SOUND_EFFECT::NO_29);
    AllowAndPlay(SOUND_EFFECT::NO_24);
    // An automatic summon leaves out the ceremony and its wait of 1.5 s.
    if (!isAutoSummon) {
        PlayCeremony();
        co_await Seconds(kCeremonySeconds);
    }

    ShowResultView();
    co_await NextFixedStep();
    SetTenSummonResult();
    // Uploaded after the results are set, so that the upload can include them.
    CloudSyncManager::Instance()->UploadCritical("summon");
    SoundManager::Instance()->SetBGMVolume(1);

    if (isAutoSummon) {
        // The repeat calls EndReveal itself, because it may replace this routine before control
        // comes back here.
        co_await RepeatAfterPause();
    } else {
        EndReveal();
    }
}

Routine UISummonRenewal::SummonResultSkipVer() {
    co_await NextFixedStep();
    ShowResultView();
    SetTenSummonResult();
    CloudSyncManager::Instance()->UploadCritical("summon10");
    // This may stand in for a full reveal, which has lowered the music.
    SoundManager::Instance()->SetBGMVolume(1);

    // Asks whether even one more pull can be paid in the current currency; the full count is
    // tested when the repeat reaches CheckMoreSummon. isAutoSummon is read again below because the
    // refusal stops the repeats, and the reveal then ends in the ordinary way.
    if (isAutoSummon && !(gachaTb && HoldingCovers(1))) RefusePull();
    if (isAutoSummon) {
        co_await RepeatAfterPause();
    } else {
        EndReveal();
    }
}

void UISummonRenewal::OnClickSkip() {
    // Swaps the running reveal for the short one, which sets the results too, so skipping does not
    // lose the pull. With no pull owed, there is nothing to skip.
    if (rollOwed) Restart(reveal, SummonResultSkipVer());
}

/// The program may never come back, and the pull was asked for.
void UISummonRenewal::OnAppPause(bool paused) {
    if (paused) SetTenSummonResult();
}

void UISummonRenewal::PlayCeremony() {
    constexpr float kEmblemFrom = 0.6f;
    constexpr float kEmblemTo = 1.3f;

    SetShown(ceremony, true);
    ceremonyFx->Play();
    ceremonyEmblem->SetSprite(summonTypeImg->SpriteName());
    ceremonyEmblem->node->SetLocalScale(kEmblemFrom);
    // Grows from 0.6 to 1.3 in the same 1.5 s that SummonResult waits, so the emblem reaches full
    // size as the results appear.
    TweenScale::Begin(ceremonyEmblem->node, kCeremonySeconds, Vec3::One * kEmblemTo)->ease = Ease::In;
    // Back to full white first, since the fade of an earlier ceremony left it at 0. The fade takes
    // 2 s and so runs on for half a second over the results.
    UiElement::Of(SummonResultWhiteObj)->SetAlpha(1);
    TweenAlpha::Begin(SummonResultWhiteObj, kFlashSeconds, 0)->ease = Ease::Out;
}

void UISummonRenewal::ShowResultView() {
    SetShown(ceremony, false);
    // A reveal can finish after the popup was closed; the results then stay hidden.
    SetShown(SummonResultObj, IsOpen());
    if (gachaTb) ShowPrice(*TenAgainSummonBtn, selectSummonCount, isUseTicket);
    LayOutResultView();
}

void UISummonRenewal::EndReveal() {
    if (!isAutoSummon) EnableResultButtons(true);
    // Undoes the hiding in SummonResult. After the short reveal it matters too, as that one may
    // have replaced a full reveal midway.
    SetShown(UIFullPopup::Instance->TopMenu, true);
    CheckSummonReward();
    LayOutResultView();
}

void UISummonRenewal::OnClickCloseSummonResult() {
    // The button's state doubles as the lock, so a call from elsewhere cannot close the results
    // during a reveal either.
    if (!TenSummonCloseBtn->IsInteractable()) return;

    SetShown(SummonResultObj, false);
    for (const Ref<ItemSlot>& card : SummonResultItemList) SetShown(card->node->Parent(), false);
    CloseItemInfoPopup();
    // SummonUseGoods holds what PayTickets and PayGoods recorded, so the spending is logged on
    // closing, not at each pull.
    GameManager::UseItemSaveLog(SummonUseGoods, "소환");
    SetShown(SummonBtnObjsRoot, true);
}

}  // namespace vorlane
