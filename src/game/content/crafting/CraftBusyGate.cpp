/*
 * Answers questions the crafting screens share: whether a craft is running, and which tab and
 * product name belong to a recipe. Busy reads the flags of the three panels, and Block turns that
 * into a refusal with a message. The naming half picks a table by the recipe's classification, and
 * Named puts the result above a message.
 */
#include "game/content/crafting/CraftBusyGate.h"

#include <exception>

#include "game/content/crafting/ProductClass.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/crafting/UIPartyManufacturing.h"
#include "game/content/crafting/UIRelicManufacturing.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"

namespace vorlane {

bool CraftBusyGate::Busy() {
    // A panel that has no instance counts as idle.
    return (UIManufacturingJewel::Instance && UIManufacturingJewel::Instance->isManufacturing) ||
           (UIRelicManufacturing::Instance && UIRelicManufacturing::Instance->isManufacturing) ||
           (UIPartyManufacturing::Instance && UIPartyManufacturing::Instance->isManufacturing);
}

bool CraftBusyGate::Block() {
    if (!Busy()) return false;
    // Without a UISystem the message is lost, but the change is still refused.
    if (UISystem::Instance) {
        UISystem::Instance->SetMsg(UiText::Get("UiMsg_Craft_Busy", "제작이 끝난 뒤에 바꿀 수 있습니다.",
                                               "You can change this after crafting finishes."));
    }
    return true;
}

int CraftBusyGate::TabOf(const Tables::ProductionItem* recipe) {
    if (!recipe) return -1;
    switch (static_cast<PRODUCTITEM>(recipe->ProductionClassification)) {
        case PRODUCTITEM::MANASTONE: return 0;
        case PRODUCTITEM::JEWEL: return 1;
        case PRODUCTITEM::RUNE: return 2;
        case PRODUCTITEM::GEM: return 3;
        default: return -1;
    }
}

bool CraftBusyGate::IsJewelRecipe(const Tables::ProductionItem* recipe) {
    const int tab = TabOf(recipe);
    return tab >= 1 && tab <= 3;
}

std::string CraftBusyGate::ProductName(const Tables::ProductionItem* recipe) {
    if (!recipe || !UiManager::Instance) return {};
    try {
        // ResultItem is a key into a different table for each kind of recipe, so the
        // classification must be checked before looking it up. Whatever is neither a relic nor on
        // tabs 1 to 3, mana stones included, is looked up as a material.
        if (recipe->ProductionClassification == static_cast<int>(PRODUCTITEM::RELIC)) {
            const Tables::Hallows* relic = Tables::Hallows::Get(recipe->ResultItem);
            return relic ? UiManager::GetText(relic->Hallows_Name) : std::string();
        }
        if (IsJewelRecipe(recipe)) {
            const Tables::Jewel* jewel = Tables::Jewel::Get(recipe->ResultItem);
            return jewel ? UiManager::GetText(jewel->JewelName) : std::string();
        }
        const Tables::Material* material = Tables::Material::Get(recipe->ResultItem);
        return material ? UiManager::GetText(material->MaterialName) : std::string();
    } catch (const std::exception&) {
        // A failed lookup counts as having no name, so Named falls back to the plain text.
        return {};
    }
}

std::string CraftBusyGate::Named(const Tables::ProductionItem* recipe, const std::string& text) {
    const std::string name = ProductName(recipe);
    if (name.empty()) return text;
    // The colour tags enclose only the name, which stands on a line of its own.
    return "[FFD35A]" + name + "[-]\n" + text;
}

}  // namespace vorlane
