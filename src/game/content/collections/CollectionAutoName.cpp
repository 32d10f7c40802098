/*
 * Makes display names and stories for combination rows whose own text keys have no text. Name
 * prefers the table's text and otherwise looks in a map by row key, which Build fills for the
 * whole table in one pass; the map lasts until the language changes, Invalidate is called or a new
 * run begins. Build groups rows that would read alike, so that it can number them. The wording
 * comes from Body, which condenses what Kind finds for each member.
 */
#include "game/content/collections/CollectionAutoName.h"

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <vector>

#include "base/Format.h"
#include "base/RunState.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/TextTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

using Combination = Tables::Collection_Combination;

constexpr int kTruth = 2;
constexpr int kHeroJob = 1;
constexpr int kPetJob = 6;
// Splits the party keys: 199999 is still a mercenary, 200000 the first pet.
constexpr int kFirstPetParty = 200000;

// Empty `names` means not built, which differs from a built map without entries. `lang` is the
// language that the names were written in.
struct Cache {
    std::optional<std::map<int, std::string>> names;
    int lang = INT_MIN;
};

Cache& TheCache() {
    static Cache cache;
    [[maybe_unused]] static const bool forgotten = RunState::OnNewRun([] { cache = {}; });
    return cache;
}

}  // namespace

int CollectionAutoName::Lang() {
    return static_cast<int>(Utility::Language());
}

bool CollectionAutoName::Has(std::string_view key) {
    return !key.empty() && Tables::TextKey::Get(std::string(key)) != nullptr;
}

std::string CollectionAutoName::T(std::string_view key) {
    return Has(key) ? UiManager::GetText(key) : std::string();
}

std::string CollectionAutoName::Name(const Combination* row) {
    if (!row) return {};
    if (Has(row->Collection_Name)) return UiManager::GetText(row->Collection_Name);
    Cache& cache = TheCache();
    // The names hold translated text, so a language switch makes the whole map stale. Build does
    // not record the language, hence the assignment after it.
    if (!cache.names || cache.lang != Lang()) {
        Build();
        cache.lang = Lang();
    }
    const auto found = cache.names->find(row->key);
    return found == cache.names->end() ? std::string() : found->second;
}

// A null row gets the general story too, whereas Name answers it with an empty string.
std::string CollectionAutoName::Story(const Combination* row) {
    if (row && Has(row->Collection_Story)) return UiManager::GetText(row->Collection_Story);
    return UiText::Get("UI_CollectionAutoStory", "흩어진 기록을 모두 모아 이 기억을 되살렸습니다.",
                       "You gathered every scattered record and revived this memory.");
}

void CollectionAutoName::Invalidate() {
    TheCache().names.reset();
}

void CollectionAutoName::Build() {
    std::vector<const Combination*> rows;
    for (const Combination& row : Combination::data()) rows.push_back(&row);
    // Key order makes the numbers independent of the order of the table. A new row with a lower
    // key still shifts the numbers after it in its group.
    std::ranges::stable_sort(rows, {}, &Combination::key);

    // Groups in the order they first appear, their members in key order.
    std::vector<std::pair<std::string, std::vector<const Combination*>>> groups;
    for (const Combination* row : rows) {
        // Truths leave their members out of the group, so they are numbered straight through
        // within a classification.
        const std::string third = row->Collection_Sortation == kTruth ? std::string("truth") : Body(*row);
        const std::string group = Concat(row->Collection_Sortation, '_', row->Collection_Classification, '_', third);
        auto found = std::ranges::find(groups, group, &decltype(groups)::value_type::first);
        if (found == groups.end()) {
            groups.emplace_back(group, std::vector<const Combination*>{});
            // emplace_back may move the vector's storage, so the iterator is taken anew.
            found = groups.end() - 1;
        }
        found->second.push_back(row);
    }

    std::map<int, std::string> names;
    for (const auto& [group, members] : groups) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            const Combination& row = *members[i];
            if (row.Collection_Sortation == kTruth) {
                // A truth carries its number even when it is alone. A memory gets one only in a
                // group of two or more, so a single "Memories of Epic Ring" stays bare and a pair
                // ends in 1 and 2.
                names[row.key] = Utility::FmtSafe(
                    UiText::Get("UI_CollectionAutoName_Truth", "진실의 기록 {0}", "Record of Truth {0}"), i + 1);
                continue;
            }
            std::string name =
                Utility::FmtSafe(UiText::Get("UI_CollectionAutoName", "{0}의 기억", "Memories of {0}"), Body(row));
            if (members.size() > 1) name += Concat(' ', i + 1);
            names[row.key] = std::move(name);
        }
    }
    TheCache().names = std::move(names);
}

// Names a kind only if all members share it, and otherwise uses the mixed word. The grade is the
// highest found: grades 2, 4 and 3 give the text of grade 4. Without a grade or its text, the kind
// stands alone.
std::string CollectionAutoName::Body(const Combination& row) {
    const std::string mixed = T("UI_Collection_Combination_Classification1");
    if (row.Collection_Unlock_Item.empty()) return mixed;
    std::optional<std::string> common;
    bool same = true;
    int highest = 0;
    for (const int member : row.Collection_Unlock_Item) {
        int grade = 0;
        const std::string kind = Kind(member, grade);
        highest = std::max(highest, grade);
        if (!common) {
            common = kind;
        } else if (*common != kind) {
            same = false;
        }
    }
    const std::string kind = same && common && !common->empty() ? *common : mixed;
    const std::string gradeText = highest > 0 ? T(Concat("UI_INVENTORY_ITEM_GRADE_", highest)) : std::string();
    return gradeText.empty() ? kind : gradeText + " " + kind;
}

// Tries the tables in a fixed order, and the first that knows the key decides. `grade` stays 0 for
// skills, monsters and unknown keys.
std::string CollectionAutoName::Kind(int key, int& grade) {
    grade = 0;
    if (const Tables::Item* item = Tables::Item::Get(key)) {
        grade = item->ItemGrade;
        const std::string type = T(Concat("UI_INVENTORY_ITEM_TYPE_", item->ItemType));
        // The hero's own gear is named by its type alone; other jobs put their owner before it, as
        // in "Mercenary Ring".
        if (item->Job == kHeroJob) return type;
        return (item->Job == kPetJob ? T("UI_PET") : T("UI_MERCENARY")) + " " + type;
    }
    if (const Tables::Party* party = Tables::Party::Get(key)) {
        grade = party->Grade;
        return key < kFirstPetParty ? T("UI_MERCENARY") : T("UI_PET");
    }
    if (const Tables::Hallows* relic = Tables::Hallows::Get(key)) {
        grade = relic->Hallows_Grade;
        return T("UI_Hallows_TITLE");
    }
    if (Tables::Skill::Get(key)) return T("UI_SKILL");
    if (Tables::Monster::Get(key)) return T("UI_Dungeon_Monster");
    return {};
}

}  // namespace vorlane
