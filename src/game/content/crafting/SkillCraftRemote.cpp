/*
 * Holds the remote switch and grade limit of skill crafting and tests recipes against them. Boot
 * routes each value of the node to Apply, and Allows reads the stored result.
 */
#include "game/content/crafting/SkillCraftRemote.h"

#include "arcade/TuningShapes.h"
#include "game/content/crafting/ProductClass.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {

namespace {

/// A result of this key plus a grade stands for a random skill of that grade.
constexpr int kRandomSkillBase = 430000;
constexpr int kSkillPoolCategory = 3;

}  // namespace

void SkillCraftRemote::Boot() {
    RemoteDocument::Follow("config/skillCraft", Apply, {.retrySeconds = RemoteDocument::RETRY_SEC});
}

void SkillCraftRemote::Apply(const Json& node) {
    const std::optional<SkillCraftTuning> read = ReadSkillCraft(node);
    // The version rises only when a value really differs, so a repeated document causes no
    // refresh.
    if (!read || (read->open == open && read->maxGrade == maxGrade)) return;

    open = read->open;
    maxGrade = read->maxGrade;
    ++version;
}

int SkillCraftRemote::ResultGradeOf(const Tables::ProductionItem* recipe) {
    if (!recipe) return 0;
    if (recipe->ResultCategory > 0) return recipe->ResultGrade;
    // Without a category the grade is the distance from the base: 430002 gives 2, while 430000 or
    // a key past MAX_GRADE gives 0.
    const int grade = recipe->ResultItem - kRandomSkillBase;
    return grade >= 1 && grade <= MAX_GRADE ? grade : 0;
}

bool SkillCraftRemote::Allows(const Tables::ProductionItem* recipe) {
    if (!recipe) return false;
    if (static_cast<PRODUCTITEM>(recipe->ProductionClassification) != PRODUCTITEM::SKILL) return true;

    const int grade = ResultGradeOf(recipe);
    if (!open || grade < 1 || grade > maxGrade) return false;
    // A grade within the limit is still refused when its pool has no result to give.
    return !AccountManager::GetCraftResultPool(kSkillPoolCategory, grade).empty();
}

}  // namespace vorlane
