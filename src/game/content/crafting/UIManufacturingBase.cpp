/*
 * Runs what the crafting panels share: moving between tabs, the red dots, the sums of what a
 * player can afford, and the result effect. A tap on the bar goes through OnClickCraftTab to one
 * handler, which stops while CraftBusyGate blocks and otherwise opens a popup or the companion
 * panel. Each panel has its own bar and its own dot references, so the menu badge may have to read
 * the companion dots from the jewel panel.
 */
#include "game/content/crafting/UIManufacturingBase.h"

#include <algorithm>
#include <utility>

#include "game/app/title/TouchManager.h"
#include "game/content/crafting/CraftBusyGate.h"
#include "game/content/crafting/SkillCraftRemote.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/crafting/UIPartyManufacturing.h"
#include "game/content/crafting/UIRelicManufacturing.h"
#include "game/content/missions/LockBtn.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/ui/ContentGate.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/HudEntries.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

bool IsOn(const Ref<Node>& dot) {
    return dot && dot->ActiveSelf();
}

void PlayTabSound() {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
}

void HideParty() {
    if (UIPartyManufacturing::Instance) UIPartyManufacturing::Instance->HidePanel();
}

}  // namespace

// ---- The tab bar ----

void UIManufacturingBase::BuildCraftTabs(Ref<Node> parent, Place place, CraftTab selected) {
    // The captions must stand in the order of CraftTab, because Select, Dot and the tap handler
    // all work with the button's index.
    craftTabs = Theme::TopTabs(parent, "CraftTabs",
                               {"UI_MANUFACTURING_TAB_JEWEL"_key, "UI_Hallows_TITLE"_key, "UI_CRAFT_TAB_COLLEAGUE"_key,
                                "UI_CRAFT_TAB_PET"_key, "UI_CRAFT_TAB_SKILL"_key},
                               place, CLICK(OnClickCraftTab));
    craftTabs->Select(selected);
    ownCraftTab = selected;
    JewelTabNotiImg = craftTabs->Dot(kJewelTab);
    RelicTabNotiImg = craftTabs->Dot(kRelicTab);
    ColleagueTabNotiImg = craftTabs->Dot(kColleagueTab);
    PetTabNotiImg = craftTabs->Dot(kPetTab);
}

void UIManufacturingBase::OnClickCraftTab(int tab) {
    switch (tab) {
        case kJewelTab: OnClickJewelTab(); break;
        case kRelicTab: OnClickRelicTab(); break;
        case kColleagueTab: OnClickColleagueTab(); break;
        case kPetTab: OnClickPetTab(); break;
        case kSkillTab: OnClickSkillCraftTab(); break;
        default: break;
    }
    // The bar of each panel keeps its own tab marked; the panel that is shown now has its own bar.
    if (craftTabs) craftTabs->Select(OwnCraftTab());
}

void UIManufacturingBase::OnClickJewelTab() {
    if (CraftBusyGate::Block()) return;
    PlayTabSound();
    HideParty();
    if (!UiManager::Instance || !UIManufacturingJewel::Instance) return;
    // Closing comes first, since the other order would close the panel that was just opened.
    UiManager::Instance->CloseAllPopup();
    UiManager::Instance->OpenPopup(UIManufacturingJewel::Instance);
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->TabClickArrow(UIManufacturingJewel::Instance, 2, 2);
}

// The lock is tested before the sound and before anything closes, so a refused tap leaves the
// current panel as it was.
void UIManufacturingBase::OnClickRelicTab() {
    if (CraftBusyGate::Block()) return;
    if (!UiManager::Instance || !UIRelicManufacturing::Instance) return;
    // Relic crafting waits for the relics' own opening, and says so, as the menu's entry of the relics does.
    if (!ContentGate::CheckOrToast(HudEntries::LockOf(UIRelicManufacturing::Instance))) return;
    PlayTabSound();
    HideParty();
    UiManager::Instance->CloseAllPopup();
    UiManager::Instance->OpenPopup(UIRelicManufacturing::Instance);
}

void UIManufacturingBase::LockRelicTab() {
    const std::string key = HudEntries::LockOf(UIRelicManufacturing::Instance);
    // The exchange stands last, so the flag is set only when there is a bar and a lock to show. A
    // call that comes too early, or while the relics are open, does not use up the one time.
    if (!craftTabs || key.empty() || std::exchange(relicTabLocked, true)) return;
    const Ref<Node> tab = craftTabs->node->Child(kRelicTab);
    const Ref<LockBtn> lock = LockBtn::Make(tab, key);
    // A small padlock in the tab's corner, so that the tab still says what it locks, as the smithy's tabs do.
    if (lock) Theme::CornerPadlock(tab, lock->node->Find("Icon"));
}

void UIManufacturingBase::OnClickColleagueTab() {
    if (!CraftBusyGate::Block()) ShowPartyPanel(PartyMode::COLLEAGUE);
}

void UIManufacturingBase::OnClickPetTab() {
    if (!CraftBusyGate::Block()) ShowPartyPanel(PartyMode::PET);
}

void UIManufacturingBase::OnClickSkillCraftTab() {
    if (CraftBusyGate::Block()) return;
    // The strip's skill tab is the companion panel's skill tab too: while skill crafting is closed it says so, and the
    // mode stays.
    const Ref<UIPartyManufacturing> party = UIPartyManufacturing::Instance;
    if (party && !SkillCraftRemote::Open()) return party->OnClickSubSkill();
    ShowPartyPanel(PartyMode::SKILL);
}

// The companion panel is shown along with the jewel popup, which is opened first if it is not open
// yet. If it is already open, no popup is closed. The jewel panel's tab memory is saved before the
// companion panel appears.
void UIManufacturingBase::ShowPartyPanel(PartyMode mode) {
    if (!UIPartyManufacturing::Instance) return;
    PlayTabSound();
    const Ref<UIManufacturingJewel> jewel = UIManufacturingJewel::Instance;
    if (UiManager::Instance && jewel && !jewel->IsOpen()) {
        UiManager::Instance->CloseAllPopup();
        UiManager::Instance->OpenPopup(jewel);
    }
    if (jewel) jewel->SaveTabMemory();
    UIPartyManufacturing::Instance->ShowPanel(mode);
}

// ---- Red dots ----

void UIManufacturingBase::CheckRelicTabNotiImg(bool on) {
    SetShown(RelicTabNotiImg, on);
}

void UIManufacturingBase::CheckJewelTabNotiImg(bool on) {
    SetShown(JewelTabNotiImg, on);
}

void UIManufacturingBase::CheckColleagueTabNotiImg(bool on) {
    SetShown(ColleagueTabNotiImg, on);
}

void UIManufacturingBase::CheckPetTabNotiImg(bool on) {
    SetShown(PetTabNotiImg, on);
}

void UIManufacturingBase::ApplyPartyTabNoti(bool mercenary, bool pet) {
    // When both references name the same dot, the two states are joined. Set one after the other,
    // a mercenary's true would be hidden again by a pet's false.
    if (ColleagueTabNotiImg && ColleagueTabNotiImg == PetTabNotiImg) {
        SetShown(ColleagueTabNotiImg, mercenary || pet);
        return;
    }
    CheckColleagueTabNotiImg(mercenary);
    CheckPetTabNotiImg(pet);
}

void UIManufacturingBase::MainMenuNotiImg() {
    const Ref<UIManufacturingJewel> jewel = UIManufacturingJewel::Instance;
    // A panel that has neither companion dot borrows both from the jewel panel. The relic and
    // jewel dots are still read from this panel.
    const bool fromJewel = !ColleagueTabNotiImg && !PetTabNotiImg && jewel;
    const UIManufacturingBase& companions = fromJewel ? static_cast<const UIManufacturingBase&>(*jewel) : *this;
    const bool any = IsOn(RelicTabNotiImg) || IsOn(JewelTabNotiImg) || IsOn(companions.ColleagueTabNotiImg) ||
                     IsOn(companions.PetTabNotiImg);
    if (UiManager::Instance) SetShown(UiManager::Instance->FactoryNewObj, any);
}

// ---- Goods ----

std::int64_t UIManufacturingBase::OwnedGoods(int goodsKey) {
    if (!AccountManager::Instance()) return 0;
    const AccountManager& account = *AccountManager::Instance();
    switch (static_cast<GOODS_TYPE>(goodsKey)) {
        // Gold is capped while still unsigned, since a larger amount would turn negative in the
        // signed result.
        case GOODS_TYPE::GOLD: return static_cast<std::int64_t>(std::min<std::uint64_t>(account.Gold, INT64_MAX));
        case GOODS_TYPE::DIA: return account.Dia;
        case GOODS_TYPE::PURIFIED_STONE: return account.PurifiedStone;
        case GOODS_TYPE::DUNGEON_COIN: return account.DungeonCoin;
        default: return 0;
    }
}

int UIManufacturingBase::NeedAt(const Tables::ProductionItem& recipe, std::size_t line) {
    return line < recipe.MaterialCount.size() ? recipe.MaterialCount[line] : 0;
}

// Takes the smallest of what each material line, the goods and `most` allow. With 20 owned at 3
// each and 12 at 5 each, the lines give 6 and 2; goods of 1000 at a cost of 100 give 10; the
// result is 2 if `most` is no lower.
int UIManufacturingBase::MostCrafts(const Tables::ProductionItem& recipe, const OwnedCount& owned, int most) {
    std::optional<std::int64_t> byMaterials;
    for (std::size_t line = 0; line < recipe.MaterialKey.size(); ++line) {
        const std::optional<std::int64_t> have = owned(recipe.MaterialKey[line]);
        // A material without a count sets no limit, unlike one that the player lacks, which gives
        // 0 and ends the search.
        if (!have) continue;
        const int need = NeedAt(recipe, line);
        // A line that needs 0 also gives 0 and so makes the whole result 0; the test also avoids a
        // division by zero.
        const std::int64_t quotient = need == 0 ? 0 : *have / need;
        if (quotient <= 0) return 0;
        byMaterials = byMaterials ? std::min(*byMaterials, quotient) : quotient;
    }
    const int goodsKey = recipe.ProductionGoodsKey;
    if (goodsKey < 1 || goodsKey > 4) return 0;
    // A cost of 0 is treated the same way: the recipe yields 0 crafts here, not an unlimited
    // number.
    const std::int64_t byGoods =
        recipe.ProductionGoodsCost == 0 ? 0 : OwnedGoods(goodsKey) / recipe.ProductionGoodsCost;
    if (byGoods <= 0) return 0;
    // If no line set a limit, the goods decide alone. The minimum is taken in 64 bits, so `most`
    // has bounded the value before it is narrowed to int.
    return static_cast<int>(std::min<std::int64_t>({byMaterials.value_or(byGoods), byGoods, most}));
}

bool UIManufacturingBase::HasGoodsForOnce(const Tables::ProductionItem* recipe) {
    if (!recipe || !AccountManager::Instance()) return false;
    // Only the goods are compared, not the materials. A cost of 0 passes here, although MostCrafts
    // gives 0 for it.
    return OwnedGoods(recipe->ProductionGoodsKey) >= recipe->ProductionGoodsCost;
}

// ---- The result effect ----

void UIManufacturingBase::BuildResultEffect(Ref<Node> parent) {
    ResultEffectObj = Theme::Group(parent, "ResultEffect").Hidden();
    ResultEffect = Theme::Effect(ResultEffectObj, "Effect", "burst", {0, 40, 480, 480});
    ResultEffect->AddClip("success", "burst");
    ResultEffect->AddClip("fail", "pulse");
}

void UIManufacturingBase::PlayResultEffect(std::string_view animation, float delay) {
    UiManager::SetSkeletonAnimation(ResultEffect, animation, false);
    Restart(effectRoutine, ResultEffectObjDisable(delay));
}

Routine UIManufacturingBase::ResultEffectObjDisable(float delay) {
    // The back key is switched off before the wait and comes back only when the routine runs past
    // it, together with the hiding of the effect.
    TouchManager::Instance()->canUseBackTouch = false;
    SetShown(ResultEffectObj, true);
    co_await Seconds(delay);
    SetShown(ResultEffectObj, false);
    TouchManager::Instance()->canUseBackTouch = true;
}

}  // namespace vorlane
