/*
 * Lists relics by grade, shows the picked one's effects and costs, and carries out its
 * enhancement. A side tab refills the grid with records of one grade, recycled cells draw them,
 * and a tap on a cell sets selectKey and then rewrites the detail pane. selectKey ties list, pane
 * and enhancement together, so it has to be set before SetItemInfo is called. Owned records are
 * looked up by key again at each step, not carried over from the list. Closing the panel stores
 * the tab and key in statics, from which the next opening restores them.
 */
#include "game/content/crafting/UIRelicEnhancement.h"
#include "game/foundation/save/SaveTransaction.h"

#include <exception>

#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"
#include "widgets/UiEffect.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Event values by grade, from grade 1 at index 0, with the level reached put in for {0}: a grade 3
// relic that reaches level 4 gives "rare_4". Needs one entry for each of the GRADES grades.
constexpr std::array kPlaces = {"common_{0}", "advanced_{0}", "rare_{0}", "unique_{0}", "epic_{0}"};

std::string Text(std::string_view key) {
    return UiManager::GetText(key);
}

void Toast(std::string_view key) {
    if (UISystem::Instance) UISystem::Instance->SetMsg(Text(key));
}

/// The spare copies: all but the one in use.
int Spare(const std::shared_ptr<InvenRelic>& owned) {
    // A count of 3 gives 2 spares. An unowned relic, or a count of 0, gives 0 rather than a
    // negative number.
    return owned ? std::max(owned->Count - 1, 0) : 0;
}

}  // namespace

// ---- Shared rules ----

std::string UIRelicEnhancement::GradeHex(int grade) {
    // Indexed by grade - 1, so the range check must stay in step with the array's five entries.
    // Callers test for the empty string before they build a colour tag from it.
    constexpr std::array kHex = {"b29378", "60c550", "5b92f3", "a188da", "f4d83d"};
    return grade >= 1 && grade <= GRADES ? kHex[grade - 1] : std::string();
}

// Returns 0 without an account, so a price with a positive cost then counts as unaffordable.
std::int64_t UIRelicEnhancement::BalanceOf(int goodsType) {
    const AccountManager* account = AccountManager::Instance().Get();
    if (!account) return 0;
    if (goodsType == static_cast<int>(GOODS_TYPE::GOLD)) {
        // Gold is unsigned 64-bit. Without the cap, a value above INT64_MAX would turn negative in
        // the cast and make a rich account look poor.
        return static_cast<std::int64_t>(std::min<std::uint64_t>(account->Gold, INT64_MAX));
    }
    if (goodsType == static_cast<int>(GOODS_TYPE::DIA)) return account->Dia;
    return 0;
}

// Null means not owned, and also that there is no account; callers treat both the same way.
std::shared_ptr<InvenRelic> UIRelicEnhancement::OwnedRelic(int key) {
    const AccountManager* account = AccountManager::Instance().Get();
    return account ? FindRecord(account->RelicList, &InvenRelic::RelicKey, key) : nullptr;
}

// Builds the row's key from grade, type and target level. A grade 3 relic of type 2 at level 4
// looks up "Rank3HallowsReinforceCost_2-5". At level 9 the target is 10, and at level 10 it stays
// 10, so no row beyond the top level is asked for. Callers handle a null result.
const Tables::InGamePrice* UIRelicEnhancement::PriceOf(const Tables::Hallows& relic,
                                                       const std::shared_ptr<InvenRelic>& owned) {
    const int level = !owned ? 1 : owned->EnhancementCount < MAX_LEVEL ? owned->EnhancementCount + 1 : MAX_LEVEL;
    return Tables::InGamePrice::Get(
        Format("Rank{0}HallowsReinforceCost_{1}-{2}", relic.Hallows_Grade, relic.Hallows_Type, level));
}

// Writes a heading and then one line for each coefficient of each buff. Descriptions and buff keys
// are parallel lists: description i goes with status i, and a description whose key finds no buff
// row adds no line.
std::string UIRelicEnhancement::GetItemOptionInfoTxt(const Tables::Hallows* relic, int level) {
    if (!relic) return {};
    std::string text = Text("Ui_Hallows_Have_List");
    for (std::size_t i = 0; i < relic->Hallows_Description.size(); ++i) {
        const int buffKey = i < relic->Hallows_Status.size() ? relic->Hallows_Status[i] : 0;
        const Tables::BuffData* buff = Tables::BuffData::Get(buffKey);
        if (!buff) continue;
        for (std::size_t j = 0; j < buff->coefficientMax.size(); ++j) {
            const float growth = j < buff->AddCoefficient.size() ? buff->AddCoefficient[j] : 0.f;
            // The growth is multiplied by the level and the sum shown as a percentage: a base of
            // 0.05 with a growth of 0.01 gives 0.08 at level 3, shown as 8. A missing growth entry
            // counts as 0, so that value stays the same at each level.
            const float value = (buff->coefficientMax[j] + growth * static_cast<float>(level)) * 100.f;
            text += "\n" + Utility::FmtSafe(Text(relic->Hallows_Description[i]), value);
        }
    }
    return text;
}

// ---- The list ----

Ref<RecyclingCell> RelicEnhanceSlot::Make(Ref<Node> parent) {
    // The card is 8 units smaller than the cell both ways, which leaves a gap between neighbours.
    // The outline uses the same place, so it follows the card's edge.
    const Place whole(Vec2::Zero, kCellSize - Vec2(8, 8));
    const auto card = Theme::Card(parent, "RelicEnhanceSlot", whole);
    const Ref<RelicEnhanceSlot> slot = card->node->Add<RelicEnhanceSlot>();
    Theme::Clickable(card, CLICK_ON(slot, OnClickSlot));
    slot->relicItemSlot = ItemSlot::Create(card, "Item", {-kCellSize.x / 2 + 56, 0}, 80);
    // The item picture takes no touches of its own, so that a tap on it counts as a tap on the
    // card.
    slot->relicItemSlot->SetTouchable(false);
    slot->relicName = Theme::Body(card, "Name", "", {56, 26, 400, 32}).Left();
    slot->relicEnhanceCount = Theme::Caption(card, "Level", "", {56, -4, 400, 26}).Left();
    slot->getPlace = Theme::Caption(card, "Place", "", {56, -30, 400, 24}).Left();
    slot->getRelicObj = Theme::Group(card, "Owned");
    slot->outLineObj = Theme::Image(card, "Select", "ui_round_edge", whole).Tint(Theme::kGold).Hidden();
    return slot;
}

// Called when the grid gives this cell a record, which may be for another relic than before. A
// record of another kind leaves the cell as it was.
void RelicEnhanceSlot::UpdateData(std::shared_ptr<IReuseCellData> record, int /*index*/) {
    const auto data = std::dynamic_pointer_cast<RelicEnhancementCellData>(record);
    if (!data) return;
    node->SetName(Concat("Relic", data->Key));
    SetInitInfo(Tables::Hallows::Get(data->Key));
}

// Redraws the whole cell for a relic. Since cells are reused, both the owned and the unowned
// branch set the level and place texts; otherwise those of the previous relic would remain.
void RelicEnhanceSlot::SetInitInfo(const Tables::Hallows* relic) {
    m_TbInfo = relic;
    if (!relic) return;
    m_info = UIRelicEnhancement::OwnedRelic(relic->key);
    relicItemSlot->SetSlotInfo(relic->key, 1);
    if (m_info) {
        relicEnhanceCount->SetText(
            Format("[d8a35f]{0}[-] : [69e635]{1}[-]", Text("Ui_Hallows_Enhancement_Grade"), m_info->EnhancementCount));
        getPlace->SetText(
            Format("[d8a35f]{0}[-] : [f0d5b3]{1}[-]", Text("Ui_Hallows_GetLocation"), Text("UI_MANUFACTURING_TITLE")));
    } else {
        relicEnhanceCount->SetText(Format("[f57b5e]{0}[-]", Text("Ui_Hallows_Unacquired")));
        getPlace->SetText("");
    }
    if (const Ref<UIRelicEnhancement> panel = UIRelicEnhancement::Instance) {
        // The cell registers itself with the panel so that MarkSelected can reach it. It comes
        // through here on each refill, and the search keeps it from being listed twice.
        if (std::ranges::find(panel->relicSlotList, Ref<RelicEnhanceSlot>(this)) == panel->relicSlotList.end()) {
            panel->relicSlotList.push_back(Ref<RelicEnhanceSlot>(this));
        }
        // The outline follows the key and not the cell: a cell that showed the picked relic may
        // now show another one.
        SetShown(outLineObj, panel->selectKey == relic->key);
    }
    SetShown(relicItemSlot->LockObj, !m_info);
    SetShown(getRelicObj, m_info != nullptr);
    if (const std::string hex = UIRelicEnhancement::GradeHex(relic->Hallows_Grade); !hex.empty()) {
        relicName->SetText(Format("[{0}]{1}[-]", hex, Text(relic->Hallows_Name)));
        colorHexText = hex;
    }
}

// Looks the owned record up anew instead of using m_info, so the price follows the current level
// even if the cell has not been redrawn.
const Tables::InGamePrice* RelicEnhanceSlot::ReturnTargetRelicItemIngamePriceTb() const {
    return m_TbInfo ? UIRelicEnhancement::PriceOf(*m_TbInfo, UIRelicEnhancement::OwnedRelic(m_TbInfo->key)) : nullptr;
}

void RelicEnhanceSlot::OnClickSlot() {
    const Ref<UIRelicEnhancement> panel = UIRelicEnhancement::Instance;
    if (!panel || !m_TbInfo) return;
    // The key has to be set before SetItemInfo, which ends in MarkSelected and compares each cell
    // with selectKey.
    panel->selectKey = m_TbInfo->key;
    panel->selectRelic = Ref<RelicEnhanceSlot>(this);
    panel->SetItemInfo(m_TbInfo);
}

// ---- The panel ----

void UIRelicEnhancement::OnStart() {
    slotGrid->SetCellFactory(RelicEnhanceSlot::Make);
    // Hides the awakening effect from the start, and fades the success window out if it was built
    // active.
    OnClickCloseEnhanceSuccessPanel();
}

// Goes over all the registered cells, so one call both clears the old outline and shows the new
// one.
void UIRelicEnhancement::MarkSelected() {
    for (const Ref<RelicEnhanceSlot>& slot : relicSlotList) {
        if (slot) SetShown(slot->outLineObj, slot->m_TbInfo && slot->m_TbInfo->key == selectKey);
    }
}

void UIRelicEnhancement::OnOpenLateFrame() {
    ArrangeInfo();
}

// Opens on the remembered tab and relic. The steps build on each other: choosing the tab fills the
// grid and picks its first relic, and RestoreRemembered then searches that grid and may replace
// the pick.
void UIRelicEnhancement::PopupOpen() {
    UiManager::Instance->CloseAllPopup();
    // Set after the other popups are closed, because closing this one resets PopupType to NONE.
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::RELIC_ENHANCEMENT;
    SetActiveChildObj(true);
    SetShown(relicEnhanceSuccessPanelObj, false);
    if (UIFullPopup::Instance) UIFullPopup::Instance->SetGoodsInfo();
    // _memTab starts at -1, so the first opening falls back to tab 0. Valid tabs are 0 to 4.
    const int tab = _memTab >= 0 && _memTab < GRADES ? _memTab : 0;
    OnClickSideTab(tab);
    RestoreRemembered();
    if (UIGuideMisstion::Instance) {
        UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::OPEN_POPUP, 12, 1);
        UIGuideMisstion::Instance->StartGuideMissionStepChecker(Ref<UIPopup>(this));
    }
}

// Stores the tab and the key together: the key is searched for only in the list of the tab it was
// picked on.
void UIRelicEnhancement::PopupClose() {
    _memTab = sidetab;
    _memKey = selectKey;
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::NONE;
    SetActiveChildObj(false);
}

// Returns true when it used the back step to close the success window. On false, OnTouchBack
// passes the step on to UIPopup.
bool UIRelicEnhancement::StepBack() {
    if (!IsPanelShown(relicEnhanceSuccessPanelObj)) return false;
    OnClickCloseEnhanceSuccessPanel();
    return true;
}

void UIRelicEnhancement::OnTouchBack() {
    if (!StepBack()) UIPopup::OnTouchBack();
}

// Picks the relic remembered from the last closing and scrolls to it. With no key, or a key that
// is not in this tab's list, the first relic chosen by SetRelicSlot stays picked.
void UIRelicEnhancement::RestoreRemembered() {
    if (_memKey <= 0) return;
    try {
        int position = -1;
        for (int index = 0; index < slotGrid->Count(); ++index) {
            const auto record = slotGrid->RecordAt<RelicEnhancementCellData>(index);
            if (record && record->Key == _memKey) {
                position = index;
                break;
            }
        }
        if (position < 0) return;
        const int columns = std::max(slotGrid->Columns(), 1);
        // Rounds up so that a partly filled last line counts: 9 records in 2 columns make (9 + 1)
        // / 2 = 5 lines.
        const int lines = (slotGrid->Count() + columns - 1) / columns;
        const int lastStart = lines - slotGrid->VisibleLines();
        // Works in lines and turns the result back into an index. With 1 column, 20 records and 6
        // visible lines, lastStart is 14, so position 18 is limited to 15 and position 3 stays 3.
        // A list with fewer lines than the view gives a negative lastStart and is not scrolled.
        if (lastStart >= 0) slotGrid->ScrollToIndex(columns * std::min(position / columns, lastStart + 1));
        if (const Tables::Hallows* relic = Tables::Hallows::Get(_memKey)) {
            selectKey = relic->key;
            SetItemInfo(relic);
        }
    } catch (const std::exception&) {
        // The list opens at its first relic instead.
    }
}

// Also called by PopupOpen, so opening the panel plays the tab sound too.
void UIRelicEnhancement::OnClickSideTab(int tab) {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    sidetab = tab;
    if (sideTabs) sideTabs->Select(tab);
    for (std::size_t index = 0; index < sideTabOnObjList.size(); ++index) {
        SetShown(sideTabOnObjList[index], static_cast<int>(index) == sidetab);
    }
    SetRelicSlot(tab);
    // Drops the scroll offset left from the previous tab. PopupOpen calls RestoreRemembered after
    // this, so the restored position is not lost.
    if (slotScrollView) slotScrollView->ResetPosition();
}

// Refills the grid with one grade's relics and picks the first of them.
void UIRelicEnhancement::SetRelicSlot(int sideTab) {
    slotGrid->Clear();
    int index = 0;
    const Tables::Hallows* first = nullptr;
    for (const Tables::Hallows& relic : Tables::Hallows::data()) {
        // Tabs count from 0 and grades from 1, so tab 2 lists grade 3.
        if (relic.Hallows_Grade != sideTab + 1) continue;
        auto record = std::make_shared<RelicEnhancementCellData>();
        record->m_Index = index++;
        record->Key = relic.key;
        slotGrid->Add(record);
        if (!first) first = &relic;
    }
    slotGrid->Refresh();
    // A grade without relics has nothing to describe, so the detail pane is hidden; the next tab
    // with relics shows it again.
    SetShown(iteminfoSlotObj, first != nullptr);
    if (!first) return;
    selectKey = first->key;
    // Cells drawn before selectKey changed may carry the outline of the old pick; the MarkSelected
    // inside this call corrects them.
    SetItemInfo(first);
}

void UIRelicEnhancement::SetItemInfo(const Tables::Hallows* relic) {
    SetRelicItemInfoTxt(relic);
    MarkSelected();
}

// Rewrites the detail pane from the current owned record, price and balance. It runs on each pick
// and again after an enhancement. An unowned relic is shown at level 0, with level 1 as the next.
void UIRelicEnhancement::SetRelicItemInfoTxt(const Tables::Hallows* relic) {
    if (!relic) return;
    targetRelic = OwnedRelic(relic->key);
    const Tables::InGamePrice* price = PriceOf(*relic, targetRelic);

    relicItemImage->SetSprite(relic->Hallows_Image);
    relicItemImage->node->SetActive(true);
    relicItemKind->SetText(Format("[d8a35f]{0}[-] : {1}", Text("Ui_Hallows_Kind"), Text("Ui_Hallows_Type")));
    // Shown again first, because a relic at the top level viewed before this one will have hidden
    // it.
    SetShown(enhanceBtn->node, true);

    const int level = targetRelic ? targetRelic->EnhancementCount : 0;
    const int spare = Spare(targetRelic);
    // Cleared first, so a price without material lines does not leave the amount of the relic
    // viewed before.
    needItemAmountTxt->SetText("");
    if (price) {
        for (std::size_t i = 0; i < price->demandItemKey.size(); ++i) {
            const int need = i < price->demandItemQty.size() ? price->demandItemQty[i] : 0;
            // Compares spares and not the whole count. With 3 copies and a need of 2 it shows 2/2
            // in one colour; with 2 copies it shows 1/2 with the 1 in the warning colour.
            needItemAmountTxt->SetText(spare >= need ? Format("[F2E1AF]{0}/{1}[-]", spare, need)
                                                     : Format("[FF8151]{0}[-][F2E1AF]/{1}[-]", spare, need));
        }
    }
    relicItemName->SetText(Format("[e5ba7f]{0}[-][00ff00]+{1}[-]", Text(relic->Hallows_Name), level));
    currentEnhanceCount->SetText(
        Format(" {0}\n[00ff00]+{1}[-] {2}", Text("Ui_Hallows_Now_Level"), level, Text("UI_ENHANCEMENT_ENHANCE")));
    nextEnhanceCount->SetText(
        Format(" {0}\n[00ff00]+{1}[-] {2}", Text("Ui_Hallows_Next_Level"), level + 1, Text("UI_ENHANCEMENT_ENHANCE")));
    currentEnhanceItemInfo->SetText(GetItemOptionInfoTxt(relic, level));
    nextEnhanceItemInfo->SetText(GetItemOptionInfoTxt(relic, level + 1));
    // There is no next level at the top, so this replaces the next-level texts written just above
    // and takes the button away.
    if (level >= MAX_LEVEL) {
        nextEnhanceCount->SetText("");
        nextEnhanceItemInfo->SetText(Text("Ui_Hallows_MAX_Reinforcement"));
        SetShown(enhanceBtn->node, false);
    }
    const std::string hex = GradeHex(relic->Hallows_Grade);
    if (!hex.empty()) {
        // The crafting screens' own word: the shared one is a suffix, with a space before it.
        relicItemGrade->SetText(Format("[d8a35f]{0}[-] : [{1}]{2}[-]", Text("Production_Grade"), hex,
                                       Text(Concat("UI_GRADE_TITLE_", relic->Hallows_Grade))));
    }
    enhanceMaterialItemSlot->SetSlotInfo(relic->key, 1);
    enhanceMaterialItemName->SetText(
        Format("[edccae]{0}[-] [{1}]\"{2}\"[-]", Text("Ui_Hallows_Material_List"), hex, Text(relic->Hallows_Name)));

    // The balance of the goods that the price is in, as the enhancement itself checks.
    const int cost = price ? price->demandGoodsQty : 0;
    const std::int64_t balance = price ? BalanceOf(price->demandGoodsType) : 0;
    if (const Tables::Goods* goods = price ? Tables::Goods::Get(price->demandGoodsType) : nullptr) {
        // Sets the icon with an empty amount; the number goes into enhancePrice below.
        priceAmount->Set(goods->GoodsIcon, "");
    }
    // The cost turns red when the balance is below it. A balance equal to the cost is enough, as
    // in OnClickEnhancement.
    enhancePrice->SetText(Format("[{0}]{1:#,0}[-]", balance < cost ? "FF0000" : "F6F3D4", cost));
    const int firstNeed = price && !price->demandItemQty.empty() ? price->demandItemQty.front() : 0;
    // The mark shows only for an owned relic below the top level that has the spare copies and the
    // goods at hand. Testing targetRelic keeps it off unowned relics, which also have a price row.
    SetShown(EnhanceBtnNotiImg, targetRelic && price && level < MAX_LEVEL && spare >= firstNeed && balance >= cost);
}

// Checks everything before it sends the request, so a refused tap changes nothing. The relic, its
// record and its price are read anew from selectKey, not taken from what the pane last showed.
void UIRelicEnhancement::OnClickEnhancement() {
    const Tables::Hallows* relic = Tables::Hallows::Get(selectKey);
    if (!relic) return;
    const std::shared_ptr<InvenRelic> owned = OwnedRelic(relic->key);
    const Tables::InGamePrice* price = PriceOf(*relic, owned);
    if (!price) return;
    // Has to come before the loop, which reads owned->Count.
    if (!owned) return Toast("UI_MANUFACTURING_NOT_ENOUGH_MATERIAL");
    if (owned->EnhancementCount >= MAX_LEVEL) return;

    NetworkManager::List<InvenRelic> relics;
    for (std::size_t i = 0; i < price->demandItemKey.size(); ++i) {
        const int need = i < price->demandItemQty.size() ? price->demandItemQty[i] : 0;
        if (BalanceOf(price->demandGoodsType) < price->demandGoodsQty) return Toast("UI_NOT_ENOUGH_COST");
        // One copy must remain after the payment: with 3 copies a need of 2 leaves 1 and passes,
        // while a need of 3 is refused.
        if (owned->Count - need < 1) return Toast("UI_NOT_ENOUGH_COST");
        if (owned->Count < 2 || owned->Count < need) return Toast("UI_MANUFACTURING_NOT_ENOUGH_MATERIAL");
        // The same record goes in once for each material line of the price.
        relics.push_back(owned);
    }
    // A price without lines of copies checks nothing, so it must not go ahead and charge the goods.
    if (relics.empty()) return Toast("UI_MANUFACTURING_NOT_ENOUGH_MATERIAL");

    // The goods' type and amount are copied out, so the callback does not need the price row.
    const int goodsType = price->demandGoodsType;
    const int goods = price->demandGoodsQty;
    const Ref<UIRelicEnhancement> self(this);
    // The copies, the level and the goods land together.
    const auto whole = SaveTransaction::Scope();
    NetworkManager::Instance()->RelicEnhancement(relics, price->key, [self, relic, goodsType, goods] {
        if (!self) return;
        UIRelicEnhancement& panel = *self;
        // Looked up again so that the pane and the texts below use the record as it stands when
        // the callback runs.
        panel.targetRelic = OwnedRelic(relic->key);
        const int level = panel.targetRelic ? panel.targetRelic->EnhancementCount : 0;
        // Guards the index into kPlaces; a grade outside 1 to 5 logs no event.
        if (relic->Hallows_Grade >= 1 && relic->Hallows_Grade <= GRADES) {
            FirebaseManager::LogEvent("Sacred", "place", Format(kPlaces[relic->Hallows_Grade - 1], level));
        }
        // Paying is adding a negative amount: a price of 500 adds -500. It happens inside the
        // callback, so sending the request alone charges no goods.
        AccountManager::Instance()->AddGoods(goodsType, -std::int64_t{goods});
        NetworkManager::Instance()->RenewalGoods();
        // From here on the display catches up with the new balance and level, so these calls
        // belong after AddGoods.
        if (UIFullPopup::Instance) UIFullPopup::Instance->SetGoodsInfo();
        panel.SetItemInfo(relic);
        panel.slotGrid->Refresh();

        panel.relicEnhanceSuccessPanelObj->SetActive(true);
        // Closing the window fades it to alpha 0, so the alpha is put back to 1 at once; otherwise
        // a second success would open an invisible window.
        TweenAlpha::Begin(panel.relicEnhanceSuccessPanelObj, 0, 1);
        panel.beforeRelicSlot->SetSlotInfo(relic->key, 1);
        panel.afterRelicSlot->SetSlotInfo(relic->key, 1);
        // level is already the new one, so the level before is one less: a relic that has just
        // reached 4 shows 3 and 4.
        panel.beforeEnhanceCountTxt->SetText(Utility::FmtSafe(Text("UI_Hallows_Reinforcement"), level - 1));
        panel.afterEnhanceCountTxt->SetText(Utility::FmtSafe(Text("UI_Hallows_Reinforcement"), level));
        UiManager::SetSkeletonAnimation(panel.AwakeEffect, "animation", false);
    });
}

// Can be called when the window is already hidden: the fade is then skipped and just the effect is
// switched off.
void UIRelicEnhancement::OnClickCloseEnhanceSuccessPanel() {
    if (relicEnhanceSuccessPanelObj && relicEnhanceSuccessPanelObj->ActiveSelf()) {
        // The node is hidden only when the fade ends, as hiding it at once would cut the fade off.
        // The callback holds the node itself and needs nothing else of the panel.
        TweenAlpha::Begin(relicEnhanceSuccessPanelObj, 0.1f, 0)->Then([panel = relicEnhanceSuccessPanelObj] {
            SetShown(panel, false);
        });
    }
    if (AwakeEffect) SetShown(AwakeEffect->node, false);
}

}  // namespace vorlane
