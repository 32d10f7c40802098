// The roll, and how what it drew reaches the cards and the account.
#include "base/Numbers.h"
#include "game/actions/ActionViews.h"
#include "game/actions/NetworkManager.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/inventory/UIItemPopup.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/SaveDeferral.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/SetShown.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kFirstHighGrade = 3;
constexpr float kCardScaleFrom = 1.5f;
constexpr float kCardSeconds = 0.2f;
// The delay is multiplied by the card's position: the tenth card waits 9 x 0.15 = 1.35 seconds, or
// 9 x 0.01 = 0.09 in an automatic summon.
constexpr float kCardDelay = 0.15f;
constexpr float kAutoCardDelay = 0.01f;

/// Gives the account's record of the companion.
std::shared_ptr<CompanionInfo> Grant(const MercenaryInfo& drawn) {
    AccountManager::Instance()->AddMercenary(drawn.Key(), 1, false);
    // Looked up after the adding, so the record already includes this copy.
    return AccountManager::Instance()->GetMerInfo(drawn.Key());
}

std::shared_ptr<CompanionInfo> Grant(const PetInfo& drawn) {
    AccountManager::Instance()->AddPet(drawn.Key(), 1, false);
    return AccountManager::Instance()->GetPetInfo(drawn.Key());
}

}  // namespace

void UISummonRenewal::SetTenSummonResult() {
    // The exchange takes the owed roll, so a second call finds nothing to do. isNetworking is
    // tested first, so that a call made during a request returns without using up the roll.
    if (isNetworking || !std::exchange(rollOwed, false)) return;
    // The payment, the count and what is drawn reach the disk together, whatever fails.
    const auto whole = SaveTransaction::Scope();
    // Paid in the moment of the roll: a kill during the ceremony costs nothing and gives nothing.
    if (!PayForRoll()) return;

    summonDelayTime = isAutoSummon ? kAutoCardDelay : kCardDelay;
    if (SkipSummonEffect()) summonDelayTime = 0;
    // Needs the final summonDelayTime, from which it works out each card's delay.
    InitSummonResultItemAlpha();

    // Set before the request, because the callback clears it: were the callback to run within the
    // call, setting it afterwards would leave it true and block further rolls.
    isNetworking = true;
    NetworkManager::Instance()->GetSummons(TypeIndex(), selectSummonCount, Bind([this] {
                                               isNetworking = false;
                                               FillCards();
                                               ShowLevel();
                                               SummonResultGrid->Reposition();
                                           }));
}

/// Hides the frames, each with an entrance that plays once it is shown.
void UISummonRenewal::InitSummonResultItemAlpha() {
    for (int i = 0; i < std::ssize(SummonResultItemList); ++i) {
        const Ref<Node> frame = SummonResultItemList[i]->node->Parent();
        const float delay = summonDelayTime * static_cast<float>(i);
        // NextCard alone shows a frame again, so those beyond the number drawn stay hidden.
        SetShown(frame, false);
        SummonResultItemList[i]->ResetEffectVisuals();
        UiElement::Of(frame)->SetAlpha(0);
        frame->SetLocalScale(kCardScaleFrom);
        TweenAlpha::Begin(frame, kCardSeconds, 1, delay);
        TweenScale::Begin(frame, kCardSeconds, Vec3::One, delay)->ease = Ease::OutBack;
    }
}

void UISummonRenewal::FillCards() {
    NetworkManager& network = *NetworkManager::Instance();
    Batch batch;
    // Has to be lowered before the cards are filled, as SummonEffectOn only ever raises it.
    isDelayTime = false;
    switch (currentType) {
        case SUMMON_TYPE_RENEWAL::SKILL:
            FillSkills(batch);
            network.RenewalSkill(SummonSkillList);
            break;
        case SUMMON_TYPE_RENEWAL::MERCENARY:
            FillCompanions(SummonMerList, batch);
            network.RenewalMercenary(SummonMerList);
            ActionViews::RefreshCompanionLists();
            break;
        case SUMMON_TYPE_RENEWAL::PET:
            FillCompanions(SummonPetList, batch);
            network.RenewalPet(SummonPetList);
            ActionViews::RefreshCompanionLists();
            break;
        case SUMMON_TYPE_RENEWAL::MERCENARY_ITEM: FillEquipment(SummonMerEquipList, batch); break;
        case SUMMON_TYPE_RENEWAL::PET_ITEM: FillEquipment(SummonPetEquipList, batch); break;
        // Every type not named above is handled as equipment from SummonEquipList.
        default: FillEquipment(SummonEquipList, batch); break;
    }
    // Comes after the filling, which decides the animation: "summon_find" if at least one card was
    // a first copy of high grade, otherwise "burst".
    if (!SkipSummonEffect()) celebration->Play(isDelayTime ? "summon_find" : "burst");
}

void UISummonRenewal::FillEquipment(const std::vector<std::shared_ptr<InvenItem>>& drawn, Batch& batch) {
    // Lives until the method returns, so it spans every AddItem of the loop.
    const auto deferred = SaveDeferral::Scope();
    for (const std::shared_ptr<InvenItem>& entry : drawn) {
        UIInventory::Instance->AddItem(entry, 1);
        // Read after the adding, so a count of 1 means that this copy is the only one. If the same
        // new item is drawn twice, the first card sees 1 and counts as a first copy, the second
        // sees 2 and does not.
        const std::shared_ptr<InvenItem> stack = UIInventory::GetItem(entry->ItemKey);
        // Taken before NextCard raises the counter, so it is this card's own position, starting at
        // 0, the same number that its entrance delay was worked out from.
        const int turn = batch.cards;
        const Ref<ItemSlot> card = NextCard(entry->ItemKey, batch);
        SummonEffectOn(card, card->targetGrade, stack && stack->Count == 1, turn, batch);
    }
}

void UISummonRenewal::FillSkills(Batch& batch) {
    AccountManager& account = *AccountManager::Instance();
    for (const std::shared_ptr<SkillInfo>& entry : SummonSkillList) {
        const Tables::Skill* row = Tables::Skill::Get(entry->key);
        // An entry without a table row is neither granted nor given a card; the next one takes the
        // place, so no gap appears.
        if (!row) continue;
        const Ref<ItemSlot> card = NextCard(row->key, batch);
        account.AddSkill(row, 1, false);
        // The record is read after AddSkill, and Piece still at 0 is taken as the sign of a first
        // copy.
        SummonEffectOn(card, row->SkillTier, account.GetSkillInfo(row->key)->Piece == 0, batch.cards, batch);
    }
}

// One body serves mercenaries and pets. The drawn type needs a Key() with a row in Tables::Party,
// and an overload of Grant.
template <class Companion>
void UISummonRenewal::FillCompanions(const std::vector<std::shared_ptr<Companion>>& drawn, Batch& batch) {
    for (const std::shared_ptr<Companion>& entry : drawn) {
        const Tables::Party* row = Tables::Party::Get(entry->Key());
        if (!row) continue;
        const int turn = batch.cards;
        const Ref<ItemSlot> card = NextCard(row->key, batch);
        const std::shared_ptr<CompanionInfo> owned = Grant(*entry);
        // Without a record the card does not count as a first copy.
        SummonEffectOn(card, row->Grade, owned && owned->PieceCount == 0, turn, batch);
    }
}

Ref<ItemSlot> UISummonRenewal::NextCard(int key, Batch& batch) {
    // The counter is both the index of the next card and the number used so far. `at` throws if
    // more is drawn than there are cards.
    const Ref<ItemSlot> card = SummonResultItemList.at(batch.cards++);
    SetShown(card->node->Parent(), true);
    card->SetReward(key, 1);
    // The cards are used again for each roll, so the tint and the enhancement text are put back
    // here.
    card->IconImg->SetColor({1, 1, 1});
    SetShown(card->EnhanceCountTxt, false);
    return card;
}

void UISummonRenewal::SummonEffectOn(Ref<ItemSlot> card, int grade, bool isFirstCopy, int turn, Batch& batch) {
    if (grade >= kFirstHighGrade) {
        batch.isOpenEffect = true;
        batch.isFirstGet = isFirstCopy;
        // One first copy of grade 3 or higher is enough to keep this raised for the whole roll.
        isDelayTime = isDelayTime || isFirstCopy;
    }
    if (SkipSummonEffect()) return;
    card->SetEffectOn(summonDelayTime * static_cast<float>(turn), batch.isOpenEffect, batch.isFirstGet);
}

void UISummonRenewal::ItemClickAct(const Tables::Item* /*row*/, const std::string& transformName) {
    // Between the frame's top bar and the result view's buttons of the shortest screen, 8 units clear of each.
    constexpr float kRoomUnderTopBar = 544;
    // The previous popup goes first, even if the checks below then open no new one.
    CloseItemInfoPopup();
    // The item key arrives as text; text that is not a number is looked up as key 0.
    const std::shared_ptr<InvenItem> item = UIInventory::GetItem(ParseInt(transformName).value_or(0));
    if (!item || !SummonResultObj->ActiveSelf()) return;

    // Without its button row, and at full size, where a smaller one would print its text too small to read, it fits
    // between the top bar and the result view's buttons.
    itemInfo = UIItemPopup::Create(itemInfoLayer, "ItemInfo", {0, 8});
    itemInfo->SetInfo(item, ITEM_POPUP_TYPE::ETC);
    itemInfo->FitWithoutButtons(kRoomUnderTopBar);
    itemInfo->CloseBtn->onClick.Set(CLICK(CloseItemInfoPopup));
}

// Serves both as the close button's handler and as the first step of ItemClickAct, so it must cope
// with no popup having been opened.
void UISummonRenewal::CloseItemInfoPopup() {
    if (itemInfo) itemInfo->node->Destroy();
}

}  // namespace vorlane
