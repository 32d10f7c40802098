/*
 * Decides which costumes, wings, profiles, crafts and products are still held back, and works out
 * how an immortal party's grade, card and awakening costs are shown. The seasonal answers rest on
 * AfterXmasStart and so on the server clock, while the party answers follow the switches in
 * ImmortalGate. CanAwaken, the labels and the ratio all take their needs from AwakePiece and
 * AwakeStone, so what is shown and what is tested agree. Nothing is kept between calls.
 */
#include "game/content/cosmetics/CostumeRevealGate.h"

#include <algorithm>

#include "base/Format.h"
#include "game/content/hero/CharProfileSlot.h"
#include "game/content/shop/ShopSaleConfig.h"
#include "game/content/smithy/ImmortalGate.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Atlas.h"

namespace vorlane {
namespace {

using Gate = CostumeRevealGate;

const char* ColorOfAmount(int have, int need) {
    // Having exactly the needed amount counts as enough and gets the second colour.
    return have < need ? "ff6c4a" : "92f136";
}

bool IsXmasPack(int bmKey) {
    return bmKey == Gate::XMAS_WING_BM || bmKey == Gate::XMAS_ZR_BM;
}

bool IsImmortalProduct(int bmKey) {
    return bmKey == Gate::VIVUZI_BM || bmKey == Gate::DODIDI_BM;
}

bool HoldsPhoenixWing(const AccountManager& account) {
    // A record whose count has dropped to 0 is not stock. The equipment list is searched as well,
    // where a record alone is enough.
    const auto isInStock = [](const auto& item) { return item->ItemKey == Gate::PHOENIX_WING_ITEM && item->Count > 0; };
    return std::ranges::any_of(account.ItemList, isInStock) ||
           FindRecord(account.EquipList, &InvenItem::ItemKey, Gate::PHOENIX_WING_ITEM);
}

}  // namespace

bool CostumeRevealGate::AfterXmasStart() {
    bool trusted = false;
    const std::int64_t now = ServerClock::Snapshot(trusted);
    // A time that the clock does not vouch for counts as before the start, so whatever waits for
    // it stays hidden.
    return trusted && now >= GRIMVEIL_REVEAL_UTC_MS;
}

bool CostumeRevealGate::BeforeReveal(int costumeKey) {
    return costumeKey == GRIMVEIL_COSTUME && !AfterXmasStart();
}

bool CostumeRevealGate::HideWingItem(int itemKey) {
    return itemKey == PHOENIX_WING_ITEM && !AfterXmasStart();
}

// Hidden only while it is locked as well, so a player who has already unlocked the profile sees it
// before the reveal. A null profile is not hidden.
bool CostumeRevealGate::HideProfile(const Tables::CharacterProfile* profile) {
    return profile && BeforeReveal(profile->Profile_Unlock_Item) &&
           CharProfileSlot::IsProfileLocked(profile->Profile_Unlock_Item);
}

bool CostumeRevealGate::XmasOnSale(int bmKey) {
    return IsXmasPack(bmKey) && AfterXmasStart() && ShopSaleConfig::HasOpenEnd(bmKey);
}

bool CostumeRevealGate::HideXmasBM(int bmKey) {
    if (IsXmasPack(bmKey)) return !XmasOnSale(bmKey);
    // The mileage product gives way while XMAS_ZR_BM is on sale and comes back otherwise, so the
    // two are not shown together. Other products are left alone.
    return bmKey == ZR_MILEAGE_BM && XmasOnSale(XMAS_ZR_BM);
}

bool CostumeRevealGate::XmasOwned(int bmKey) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account || !IsXmasPack(bmKey)) return false;
    if (bmKey == XMAS_WING_BM) return HoldsPhoenixWing(*account);
    const auto costume = FindRecord(account->CostumeList, &InvenCostume::key, GRIMVEIL_COSTUME);
    return costume && costume->isGet;
}

int CostumeRevealGate::DisplayGrade(int partyKey, int grade) {
    return IsImmortalParty(partyKey) ? IMMORTAL_DISPLAY_GRADE : grade;
}

std::string CostumeRevealGate::GradeName(int partyKey, int grade) {
    return UiManager::GetText(IsImmortalParty(partyKey) ? "UI_GRADE_NAME_IMMORTAL"
                                                        : Format("UI_GRADE_TITLE_{0}", grade));
}

std::string CostumeRevealGate::CardBg(int partyKey, int grade) {
    // Without the sprite in the atlas an immortal falls back to the picture of its grade: grade 5
    // gives "cha_a_bg005".
    if (IsImmortalParty(partyKey) && Atlas::FindSprite(IMMORTAL_CARD_BG)) return IMMORTAL_CARD_BG;
    return Format("cha_a_bg00{0}", grade);
}

void CostumeRevealGate::ApplyCardFrame(Ref<Node> frame, int partyKey) {
    SetShown(frame, IsImmortalParty(partyKey));
}

// Steps outside 1 to IMMORTAL_AWAKE_MAX are treated like those of any other party, with the
// table's piece cost and no stones.
bool CostumeRevealGate::ImmortalAwakeStep(int partyKey, int nextStep) {
    return IsImmortalParty(partyKey) && nextStep >= 1 && nextStep <= IMMORTAL_AWAKE_MAX;
}

int CostumeRevealGate::AwakePiece(int partyKey, int nextStep, int tablePiece) {
    // The cost is that of the one step, not a running total: step 3 takes three times
    // IMMORTAL_AWAKE_PIECE_PER_STEP.
    return ImmortalAwakeStep(partyKey, nextStep) ? nextStep * IMMORTAL_AWAKE_PIECE_PER_STEP : tablePiece;
}

int CostumeRevealGate::AwakeStone(int partyKey, int nextStep) {
    return ImmortalAwakeStep(partyKey, nextStep) ? nextStep * IMMORTAL_AWAKE_STONE_PER_STEP : 0;
}

int CostumeRevealGate::StoneHave() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return 0;
    const auto stones = FindRecord(account->MaterialList, &InvenMaterial::MaterialKey, EquipAwaken::AWAKEN_FOSSIL_KEY);
    return stones ? stones->Count : 0;
}

bool CostumeRevealGate::CanAwaken(int partyKey, int nextStep, int pieceHave, int tablePiece) {
    // Where no stones are needed AwakeStone is 0, so the second test passes and the pieces alone
    // decide.
    return pieceHave >= AwakePiece(partyKey, nextStep, tablePiece) && StoneHave() >= AwakeStone(partyKey, nextStep);
}

std::optional<std::string> CostumeRevealGate::AwakeLabel(int partyKey, int nextStep, int pieceHave) {
    // No value means that the immortal label does not apply, which a caller can tell apart from an
    // empty text.
    if (!ImmortalAwakeStep(partyKey, nextStep)) return std::nullopt;
    // The 0 is never used, because the step has just been found to be an immortal one. With 1200
    // pieces and a need of 90 the first part reads "[92f136]1,200[-]/90".
    const int need = AwakePiece(partyKey, nextStep, 0);
    return Format("[{0}]{1:#,0}[-]/{2}", ColorOfAmount(pieceHave, need), pieceHave, need) +
           AwakeStoneSuffix(partyKey, nextStep);
}

std::string CostumeRevealGate::AwakeStoneSuffix(int partyKey, int nextStep) {
    if (!ImmortalAwakeStep(partyKey, nextStep)) return {};
    const int have = StoneHave();
    const int need = AwakeStone(partyKey, nextStep);
    return Format("  [{0}]●[-][{1}]{2:#,0}[-]/{3}", IMMORTAL_COLOR, ColorOfAmount(have, need), have, need);
}

float CostumeRevealGate::AwakeRatio(int partyKey, int nextStep, int pieceHave) {
    // Outside the range of a real ratio, so it cannot be mistaken for an empty bar.
    if (!ImmortalAwakeStep(partyKey, nextStep)) return -1;
    const float pieces = static_cast<float>(pieceHave) / static_cast<float>(AwakePiece(partyKey, nextStep, 0));
    const float stones = static_cast<float>(StoneHave()) / static_cast<float>(AwakeStone(partyKey, nextStep));
    // The scarcer of the two sets the bar: half the pieces and a fifth of the stones give 0.2.
    return Clamp01(std::min(pieces, stones));
}

int CostumeRevealGate::LvCostRank(int partyKey, int grade, bool pet) {
    if (!IsImmortalParty(partyKey)) return grade;
    const std::string firstPrice =
        Format(pet ? "PetLvCost_Rank{0}_1" : "MercenaryLvCost_Rank{0}_1", IMMORTAL_LV_COST_RANK);
    // Only the first price row of the rank is looked up; if the table lacks it, the costs of the
    // plain grade are used.
    return Tables::InGamePrice::Get(firstPrice) ? IMMORTAL_LV_COST_RANK : grade;
}

bool CostumeRevealGate::PartyBeforeReveal(int partyKey) {
    return IsImmortalParty(partyKey) && !ImmortalGate::PartyReveal;
}

bool CostumeRevealGate::HidePartyCraft(int prodKey) {
    return (prodKey == VIVUZI_CRAFT || prodKey == DODIDI_CRAFT) && !ImmortalGate::PartyCraft;
}

bool CostumeRevealGate::HidePartyBM(int bmKey) {
    return IsImmortalProduct(bmKey) && !ImmortalGate::PartyShop;
}

std::string CostumeRevealGate::PartyBuyDesc(int bmKey, const std::string& desc) {
    const Tables::BM* product = IsImmortalProduct(bmKey) ? Tables::BM::Get(bmKey) : nullptr;
    if (!product) return desc;
    const std::string text = UiManager::GetText(product->BM_Description_Text);
    // A text that is empty or the same as its own key counts as missing, so the key itself is not
    // shown to the player.
    if (text.empty() || text == product->BM_Description_Text) return desc;
    return Concat(desc, "\n[FFD27A]", text, "[-]");
}

}  // namespace vorlane
