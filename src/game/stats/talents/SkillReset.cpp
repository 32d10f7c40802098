/*
 * Resets skills to level 1 in exchange for a material and gives back part of the books spent on
 * them. ResetOne and ResetAll differ only in the list and the cost they hand to Reset, which
 * checks, works out the refund and then makes all changes inside one save transaction. The refund
 * comes from the price tables: BooksUsed adds up the levels climbed, and RefundOf applies the
 * rate. That rate is shared state, which SkillResetRemote updates from the remote document, so
 * texts and refunds follow it together.
 */
#include "game/stats/talents/SkillReset.h"

#include <algorithm>
#include <iterator>

#include "arcade/TuningShapes.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "game/actions/NetworkManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/UiText.h"
#include "game/stats/talents/SkillDmgPassive.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {
namespace {

/// Keeps a product such as 0.29 x 100 from falling just short of its whole number.
constexpr double kFloorSlack = 1e-9;

std::int64_t BooksIn(const Tables::InGamePrice* price) {
    std::int64_t books = 0;
    // Keys and quantities are parallel lists. A price may name the book in several slots, which
    // are added up; a negative quantity counts as 0, and a null price ends the loop at once.
    for (std::size_t i = 0; price && i < price->demandItemKey.size(); ++i) {
        if (price->demandItemKey[i] == SkillReset::BOOK_KEY) books += std::max(0, ValueAt(price->demandItemQty, i));
    }
    return books;
}

bool Reset(const std::vector<SkillReset::SkillPtr>& skills, int cost, std::int64_t& refund, std::string& msg) {
    refund = 0;
    msg.clear();
    // All refusals come before the first change, and an empty list is reported ahead of a lack of
    // material.
    if (skills.empty()) {
        msg = UiText::Get("UI_SKILL_RESET_NONE", "초기화할 스킬이 없습니다. (레벨 2 이상만 가능)",
                          "No skill to reset. (Lv.2 or higher only)");
        return false;
    }
    if (SkillReset::Have() < cost) {
        msg = SkillReset::NeedMsg(cost);
        return false;
    }

    // Must be worked out before the levels are set to 1, because a skill at level 1 has no books
    // to refund.
    refund = SkillReset::RefundAll(skills);
    // The material, the books and the levels land together: a kill between them must not keep the books and the levels.
    const auto whole = SaveTransaction::Scope();
    const Ref<NetworkManager> actions = NetworkManager::Instance();
    actions->UseMaterial({SkillReset::ITEM_KEY}, {cost}, {}, "스킬초기화");
    for (const auto& skill : skills) {
        skill->level = 1;
        // The damage bonus is cached, so it is dropped right after the level has changed.
        if (SkillDmgPassive::IsPassive(skill->key)) SkillDmgPassive::Invalidate();
    }
    if (refund > 0) actions->AddMaterial({SkillReset::BOOK_KEY}, {SaturatingCast<int>(refund)}, "SkillReset");
    actions->RenewalSkill(skills);
    return true;
}

}  // namespace

void SkillResetRemote::Boot() {
    RemoteDocument::Follow(FB_PATH, Apply, {.retrySeconds = RemoteDocument::RETRY_SEC});
}

void SkillResetRemote::Apply(const Json& node) {
    // The console checks an edit by the same reader.
    if (const std::optional<double> rate = ReadSkillResetRate(node, DEFAULT_RATE)) Rate = *rate;
}

std::int64_t SkillReset::Have() {
    const Ref<AccountManager> account = AccountManager::Existing();
    const auto stack = account ? FindRecord(account->MaterialList, &InvenMaterial::MaterialKey, ITEM_KEY) : nullptr;
    return stack ? stack->Count : 0;
}

bool SkillReset::Resettable(const SkillPtr& info) {
    return info && info->isGet && info->level > 1;
}

std::vector<SkillReset::SkillPtr> SkillReset::ResettableAll() {
    std::vector<SkillPtr> skills;
    std::ranges::copy_if(AccountManager::Instance()->SkillInfoList, std::back_inserter(skills), Resettable);
    return skills;
}

std::int64_t SkillReset::BooksUsed(const SkillPtr& info) {
    const Tables::Skill* row = Resettable(info) ? Tables::Skill::Get(info->key) : nullptr;
    if (!row) return 0;

    // The price rows are looked up just below, so their table has to be loaded by now.
    DataTableLoader::EnsureInGamePriceLoaded();
    std::int64_t books = 0;
    // The row for a level prices the step up from it, so the skill's own level is left out: a
    // skill of tier 2 at level 4 adds up SkillLvCost_Rank2_1, 2 and 3. A level without a row adds
    // nothing.
    for (int level = 1; level < info->level; ++level) {
        books += BooksIn(Tables::InGamePrice::Get(Format("SkillLvCost_Rank{0}_{1}", row->SkillTier, level)));
    }
    return books;
}

std::int64_t SkillReset::BooksUsedAll(const std::vector<SkillPtr>& list) {
    std::int64_t books = 0;
    for (const SkillPtr& skill : list) books += BooksUsed(skill);
    return books;
}

std::int64_t SkillReset::RefundOf(const SkillPtr& info) {
    const std::int64_t used = BooksUsed(info);
    if (used < 1 || REFUND_RATE() <= 0) return 0;
    // At a rate of 0.5, 7 books give 3, and a single book still gives 1 instead of 0. The upper
    // bound keeps a rate above 1 from refunding more than was spent.
    return Clamp(FloorToInt64(REFUND_RATE() * static_cast<double>(used) + kFloorSlack), 1, used);
}

std::int64_t SkillReset::RefundAll(const std::vector<SkillPtr>& list) {
    std::int64_t books = 0;
    // Rounding happens per skill, not on the sum: two skills with 3 books each at a rate of 0.5
    // refund 1 + 1 = 2, not 3.
    for (const SkillPtr& skill : list) books += RefundOf(skill);
    return books;
}

bool SkillReset::ResetOne(const SkillPtr& info, std::int64_t& refund, std::string& msg) {
    // A skill that cannot be reset becomes an empty list, so that Reset words the refusal.
    return Reset(Resettable(info) ? std::vector{info} : std::vector<SkillPtr>{}, COST_ONE, refund, msg);
}

bool SkillReset::ResetAll(int& count, std::int64_t& refund, std::string& msg) {
    const std::vector<SkillPtr> skills = ResettableAll();
    const bool done = Reset(skills, COST_ALL, refund, msg);
    // Counts the list taken before the reset; asking ResettableAll again would no longer find
    // these skills.
    count = done ? static_cast<int>(skills.size()) : 0;
    return done;
}

std::string SkillReset::NeedMsg(int need) {
    return Format(UiText::Get("UI_SKILL_RESET_NEED_ITEM", "초심자의 마음이 부족합니다. (필요 {0}개 / 보유 {1}개)",
                              "Not enough Beginner's Heart. (Need {0} / Have {1})"),
                  need, Have());
}

std::string SkillReset::PctText(std::string_view s) {
    // A rate of 0.125 is written as 12.5. The replacements match plain text, so a text passed in
    // should write 80 percent for the refund alone.
    const std::string rate = ToText(REFUND_RATE() * 100, "#,0.#");
    // The three ways in which the languages write a percentage.
    const std::string spaced = ReplaceAll(s, "80 %", rate + " %");
    const std::string leading = ReplaceAll(spaced, "%80", "%" + rate);
    return ReplaceAll(leading, "80%", rate + "%");
}

std::string SkillReset::PctText(std::string_view key, std::string_view ko, std::string_view en) {
    return PctText(UiText::Get(key, ko, en));
}

}  // namespace vorlane
