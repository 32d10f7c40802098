// Crafting relics, companions and skills, and enhancing relics.

#include <optional>

#include "base/Random.h"
#include "engine/Errors.h"
#include "game/actions/ActionSupport.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/crafting/RateEvent.h"
#include "game/content/crafting/SkillCraftRemote.h"
#include "game/content/crafting/UIRelicManufacturing.h"
#include "game/content/events/UsageCounter.h"
#include "game/content/smithy/ImmortalStats.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/ui/UiManager.h"

namespace vorlane {

using namespace actions;

namespace {

using Recipe = Tables::ProductionItem;

// A recipe's `ProductionClassification`.
constexpr int kMercenaryRecipe = 5;
constexpr int kPetRecipe = 6;
constexpr int kSkillRecipe = 7;

// A pool's `ResultCategory`.
constexpr int kMercenaryPool = 1;
constexpr int kPetPool = 2;
constexpr int kSkillPool = 3;

/// What the successes of a companion or skill recipe give.
struct Outcome {
    enum class Mode {
        CategoryPool,  ///< Random members of a grade.
        Upgrade,       ///< Random skills of a tier, or one piece each of random companions.
        Companion,
        Piece
    };

    Mode mode;
    // Keys that successes are drawn from, one draw per success. It stays empty for Companion and
    // Piece, where the recipe's ResultItem names the product.
    std::vector<int> pool;

    bool DrawsFromPool() const { return mode == Mode::CategoryPool || mode == Mode::Upgrade; }
};

// Rolls once per attempt, so the result lies between 0 and attempts. A count of zero or less makes
// no roll and gives 0.
int RollSuccesses(const Recipe& recipe, int attempts) {
    int successes = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) successes += RateEvent::CraftRoll(&recipe) ? 1 : 0;
    return successes;
}

/// The materials that so many attempts use up.
std::vector<std::pair<int, int>> Needs(const Recipe& recipe, int attempts) {
    std::vector<std::pair<int, int>> needs;
    for (std::size_t i = 0; i < recipe.MaterialKey.size(); ++i) {
        // A material count of 3 over 10 attempts gives a need of 30. Entries that come out below 1
        // are left out, so Holds and Spend are not asked about empty needs.
        const int need = SaturatingMul(ValueAt(recipe.MaterialCount, i), attempts);
        if (need >= 1) needs.emplace_back(recipe.MaterialKey[i], need);
    }
    return needs;
}

std::shared_ptr<InvenMaterial> HeldMaterial(int key) {
    return FindRecord(Account().MaterialList, &InvenMaterial::MaterialKey, key);
}

std::shared_ptr<InvenPiece> HeldPiece(int key) {
    return FindRecord(Account().PieceList, &InvenPiece::PieceKey, key);
}

// A missing stack and a negative count both read as 0, so callers can compare without a null test.
template <class Stack>
int CountOf(const std::shared_ptr<Stack>& stack) {
    return stack ? std::max(0, stack->Count) : 0;
}

// Stops at 0: lowering a stack of 5 by 8 leaves 0. The record stays in its list even when it is
// empty, and a missing stack is left alone.
template <class Stack>
void Lower(const std::shared_ptr<Stack>& stack, int amount) {
    if (stack) stack->Count = std::max(0, CountOf(stack) - amount);
}

// The second argument of the pool lookup is the distance of ResultItem from the piece base of its
// kind: an item at base + 3 asks for 3. Category and base have to belong to the same kind, or the
// distance means nothing.
std::vector<int> UpgradePool(const Recipe& recipe) {
    const auto poolOf = [&recipe](int category, int pieceBase) {
        return AccountManager::GetCraftResultPool(category, recipe.ResultItem - pieceBase);
    };
    switch (recipe.ProductionClassification) {
        case kSkillRecipe: return poolOf(kSkillPool, AccountManager::SKILL_PIECE_BASE);
        case kPetRecipe: return poolOf(kPetPool, AccountManager::PET_PIECE_BASE);
        default: return poolOf(kMercenaryPool, AccountManager::COLLEAGUE_PIECE_BASE);
    }
}

// The order of the tests decides the mode. A ResultCategory of 1 or more wins whatever ResultItem
// holds, and universal piece keys are tested before companions and plain pieces. An empty result
// means that nothing here can be given, which Refusal turns into a message.
std::optional<Outcome> OutcomeOf(const Recipe& recipe) {
    using enum Outcome::Mode;
    if (recipe.ResultCategory >= 1) {
        return Outcome{CategoryPool, AccountManager::GetCraftResultPool(recipe.ResultCategory, recipe.ResultGrade)};
    }
    if (recipe.ProductionClassification >= kMercenaryRecipe) {
        if (AccountManager::IsUniversalPieceKey(recipe.ResultItem)) return Outcome{Upgrade, UpgradePool(recipe)};
        if (Tables::Party::Get(recipe.ResultItem)) return Outcome{Companion, {}};
    }
    if (Tables::Piece::Get(recipe.ResultItem)) return Outcome{Piece, {}};
    return std::nullopt;
}

/// A key that is neither a piece nor a material asks for nothing.
bool Holds(int key, int need) {
    // The tests run in the same order as in Spend, so the stock that is checked here is the stock
    // that is taken there. Change both together.
    if (AccountManager::IsUniversalPieceKey(key)) return Account().GetAggregatePieceCount(key) >= need;
    if (Tables::Piece::Get(key)) return CountOf(HeldPiece(key)) >= need;
    return !Tables::Material::Get(key) || CountOf(HeldMaterial(key)) >= need;
}

// Expects that Holds has accepted the same key and amount. It takes the full need whether or not
// the attempts succeeded.
void Spend(int key, int need) {
    if (AccountManager::IsUniversalPieceKey(key)) {
        Account().ConsumeAggregatePieces(key, need);
    } else if (Tables::Piece::Get(key)) {
        Lower(HeldPiece(key), need);
    } else if (Tables::Material::Get(key)) {
        // Capped at what is held, so the usage numbers count what really leaves the stack: a need
        // of 6 with 4 held records 4. It has to be read before Lower changes the count.
        const int spent = std::min(need, CountOf(HeldMaterial(key)));
        UsageCounter::SpendMaterial(key, spent, "제작");
        if (key == kImmortalStone) ImmortalStats::Add(ImmortalStats::STONE_USE, spent, "partyCraft");
        Lower(HeldMaterial(key), need);
    }
}

// Widened before the multiplication: a cost of 300000 for 10000 attempts is 3000000000, which does
// not fit in a 32-bit int.
std::int64_t GoodsCost(const Recipe& recipe, int attempts) {
    return std::int64_t{recipe.ProductionGoodsCost} * attempts;
}

/// Why a companion or skill cannot be crafted, if it cannot.
std::optional<std::string> Refusal(const Recipe* recipe, int attempts) {
    // The null test comes first because the checks below read the recipe. The count is tested
    // before the needs are built, since a negative count would turn positive material counts into
    // needs below 1, which Needs drops.
    if (!recipe) return "제작 정보 없음";
    if (attempts < 1) return "수량 오류";
    if (CostumeRevealGate::HidePartyCraft(recipe->key) || !SkillCraftRemote::Allows(recipe)) {
        return UiManager::GetText("UI_UPDATE_PREPARING");
    }

    const std::optional<Outcome> outcome = OutcomeOf(*recipe);
    if (!outcome) return "결과 조각 정의 없음";
    // Grant indexes the pool without a test of its own, so an empty pool has to be refused here.
    if (outcome->DrawsFromPool() && outcome->pool.empty()) return "제작 가능한 대상이 없습니다";

    for (const auto& [key, need] : Needs(*recipe, attempts)) {
        if (!Holds(key, need)) return "재료 부족";
    }
    const bool costsGold = recipe->ProductionGoodsKey == ToInt(GOODS_TYPE::GOLD);
    // std::cmp_less compares by value even when the two sides differ in signedness, so neither
    // side is converted to a wrong number first.
    if (costsGold && std::cmp_less(Account().Gold, GoodsCost(*recipe, attempts))) return "재화 부족";
    return std::nullopt;
}

// The key must have a Party row, as the row is read without a null test. OutcomeOf guarantees this
// by choosing Companion after it has found the row.
void GrantCompanions(int key, int attempts, int successes) {
    const bool isPet = Tables::Party::Get(key)->Job >= ToInt(PARTY_JOB::PET);
    // Lives until the function returns, so it spans the grants and the counts below.
    const auto route = ImmortalStats::Route("craft");
    for (int made = 0; made < successes; ++made) {
        if (isPet) {
            Account().AddPet(key, 1, false);
        } else {
            Account().AddMercenary(key, 1, false);
        }
    }
    // Written on success alone, so a craft that failed throughout leaves no entry for the key. The
    // map was cleared before the grant.
    if (successes > 0) NetworkManager::LastPartyCraftGrants[key] = successes;

    // Tries count the whole batch and successes what came of it: 10 attempts with 3 successes add
    // 10 and 3. This also runs when nothing succeeded.
    if (CostumeRevealGate::IsImmortalParty(key)) {
        ImmortalStats::Add(isPet ? ImmortalStats::PET_CRAFT_TRY : ImmortalStats::MERC_CRAFT_TRY, attempts);
        ImmortalStats::Add(isPet ? ImmortalStats::PET_CRAFT_OK : ImmortalStats::MERC_CRAFT_OK, successes);
    }
}

void GrantSkill(int key) {
    if (const Tables::Skill* row = Tables::Skill::Get(key)) Account().AddSkill(row, 1, false);
}

// Skill recipes give the skill itself, while the other upgrade recipes give one piece of the
// companion that was drawn.
void GrantUpgradePick(const Recipe& recipe, int key) {
    if (recipe.ProductionClassification != kSkillRecipe) return Account().AddCharacterPiece(key, 1);

    const std::shared_ptr<SkillInfo> known = Account().GetSkillInfo(key);
    // Has to be found out before GrantSkill, which may change the record. A record whose isGet is
    // still false counts as new.
    const bool isNew = !known || !known->isGet;
    GrantSkill(key);

    std::vector<int>& acquired = AccountManager::LastAutoAcquired;
    // A key already on the list is not added again, so two draws of one skill are announced once.
    if (isNew && std::ranges::find(acquired, key) == acquired.end()) acquired.push_back(key);
}

void GrantCategoryPick(const Recipe& recipe, int key) {
    switch (recipe.ResultCategory) {
        case kPetPool: Account().AddPet(key, 1, false); break;
        case kSkillPool: GrantSkill(key); break;
        default: Account().AddMercenary(key, 1, false); break;
    }
}

void Grant(const Recipe& recipe, const Outcome& outcome, int attempts, int successes) {
    // Called with zero successes too, because GrantCompanions also counts the tries.
    if (outcome.mode == Outcome::Mode::Companion) return GrantCompanions(recipe.ResultItem, attempts, successes);
    if (outcome.mode == Outcome::Mode::Piece) {
        if (successes > 0) Account().AddPiece(Tables::Piece::Get(recipe.ResultItem), successes, false);
        return;
    }

    const auto grantPick = outcome.mode == Outcome::Mode::Upgrade ? GrantUpgradePick : GrantCategoryPick;
    for (int made = 0; made < successes; ++made) {
        // Refusal has turned empty pools away, so there is something to draw. A draw leaves the
        // pool unchanged, and the same key can come up again.
        const int pick = outcome.pool[Random::Range(0, static_cast<int>(outcome.pool.size()))];
        // Repeated draws add up: 7, 7 and 9 leave 2 under key 7 and 1 under key 9.
        ++NetworkManager::LastPartyCraftGrants[pick];
        grantPick(recipe, pick);
    }
}

/// Gives the relics made. The popup has checked the materials, and takes the goods.
int CraftRelics(const Recipe& recipe, int attempts) {
    // The rolls decide what is made but not what is used: the loop below takes the materials of
    // the full number of attempts.
    const int successes = RollSuccesses(recipe, attempts);
    for (const auto& [key, need] : Needs(recipe, attempts)) {
        if (Tables::Material::Get(key)) {
            Lower(HeldMaterial(key), need);
        } else if (Tables::Piece::Get(key)) {
            Lower(HeldPiece(key), need);
        }
    }
    if (successes > 0) {
        // Looked up inside the success branch, so a failed craft does not append a record for a
        // relic that the player does not have.
        const auto relic = FindOrAppendRecord(Account().RelicList, &InvenRelic::RelicKey, recipe.ResultItem);
        relic->Count = SaturatingAdd(relic->Count, successes);
    }
    return successes;
}

}  // namespace

void NetworkManager::RelicManufacturing(int productTbKey, int manufacturingCount, const Answer<int>& success) {
    // With what the caller charges in its reply.
    const auto whole = SaveTransaction::Scope();
    const Recipe* recipe = Recipe::Get(productTbKey);
    // An unknown product key gives 0 successes and uses nothing, then takes the same way out as a
    // craft that failed.
    const int successes = recipe ? CraftRelics(*recipe, manufacturingCount) : 0;

    Account().CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::RELIC);
    Store().SaveRelics();
    Store().SaveMaterials();
    Store().SavePieces();

    if (successes > 0) {
        // The success answer is sent for at least one success. Otherwise the open relic panel, if
        // there is one, shows the failure itself.
        Reply(success, successes);
    } else if (UIRelicManufacturing::Instance) {
        UIRelicManufacturing::Instance->FailManufacturingRelic(true, nullptr);
    }
}

void NetworkManager::PartyManufacturing(int productTbKey, int manufacturingCount, const Answer<int>& success,
                                        const Answer<const std::string&>& fail) {
    const Recipe* recipe = Recipe::Get(productTbKey);
    // Asked before the transaction opens and before anything is rolled or taken, so a refused
    // craft leaves the account as it was.
    if (const auto refusal = Refusal(recipe, manufacturingCount)) return Reply(fail, *refusal);

    // The materials, the goods and what is made land together.
    const auto whole = SaveTransaction::Scope();
    // Cannot be empty here, since Refusal has returned a message for recipes without an outcome.
    const Outcome outcome = OutcomeOf(*recipe).value();
    const int successes = RollSuccesses(*recipe, manufacturingCount);
    for (const auto& [key, need] : Needs(*recipe, manufacturingCount)) Spend(key, need);
    // Recipes that cost nothing skip the goods altogether.
    if (const std::int64_t cost = GoodsCost(*recipe, manufacturingCount); cost > 0) {
        Account().AddGoods(recipe->ProductionGoodsKey, -cost);
    }

    // Cleared before Grant, which adds to it, so it describes this craft alone.
    LastPartyCraftGrants.clear();
    LastPartyCraftWasUpgrade = outcome.mode == Outcome::Mode::Upgrade;
    Grant(*recipe, outcome, manufacturingCount, successes);
    Errors::Guard("save after crafting", [] { Store().SaveAll(); });

    if (successes > 0) {
        Reply(success, successes);
    } else {
        // An empty text means that the craft took place and had no success, with its costs taken.
        // A refusal above sends a reason and takes nothing.
        Reply(fail, std::string());
    }
}

void NetworkManager::RelicEnhancement(const List<InvenRelic>& relicList, const std::string& ingamePriceKey,
                                      const Callback& success) {
    const Tables::InGamePrice* price = Tables::InGamePrice::Get(ingamePriceKey);
    // Without a price row, or with a row that lists no quantity, one copy is used.
    const int copies = price && !price->demandItemQty.empty() ? price->demandItemQty.front() : 1;

    if (const std::shared_ptr<InvenRelic> target = ValueAt(relicList, 0)) {
        // The passed relic supplies just its key. The change goes to the account's own record,
        // which is the one that gets saved.
        if (const auto relic = FindRecord(Account().RelicList, &InvenRelic::RelicKey, target->RelicKey)) {
            // One copy has to remain, as it carries the enhancement: 5 held with 3 used leaves 2,
            // and 3 held with 3 used leaves 1.
            relic->Count = std::max(1, relic->Count - copies);
            ++relic->EnhancementCount;
        }
    }
    Account().CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::RELIC);
    Store().SaveRelics();
    Reply(success);
}

}  // namespace vorlane
