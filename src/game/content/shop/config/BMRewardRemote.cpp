/*
 * Listens to a cloud node that gives shop products bonus items and description lines, and writes
 * the bonuses into the reward table in memory. Boot creates one persistent object, which
 * subscribes, retrying until it holds a listener, and reapplies the last answer at intervals.
 * These paths and BeforeGrant all end in Apply, which puts back rows that lost their bonus,
 * patches the others from their saved originals and notifies the shop only on a change. Cards and
 * the purchase dialog read the description lines from the same shared state through DescLine.
 */
#include "game/content/shop/BMRewardRemote.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "arcade/ShopTuning.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "base/Strings.h"
#include "base/Unicode.h"
#include "engine/Scene.h"
#include "game/content/shop/MileageStoneConfig.h"
#include "game/content/shop/ShopBlockConfig.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/Utility.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

/// A row's lists as the table had them.
struct Original {
    std::vector<int> keys;
    std::vector<int> qtys;
    std::vector<float> rates;
    std::vector<int> types;
};

struct State {
    Ref<BMRewardRemote> inst;
    // An entry lives from a row's first patch until Restore, so the keys here are the rows that
    // may currently differ from the table.
    std::map<std::string, Original> originals;
    std::optional<Json> last;
    std::map<int, std::map<std::string, std::string>> desc;
};

State& S() {
    static State state;
    [[maybe_unused]] static const bool kept = RunState::Keep(state);
    return state;
}

CloudListener& Listener() {
    static CloudListener listener;
    [[maybe_unused]] static const bool kept = RunState::OnNewRun([] { listener = {}; });
    return listener;
}

/// A row that another product lists too would give that product the bonus as well.
bool SharedRow(const std::string& rewardKey, int bmKey) {
    for (const Tables::BM& row : Tables::BM::data()) {
        if (row.key != bmKey && std::ranges::count(row.BM_Rewards, rewardKey) > 0) return true;
    }
    return false;
}

// Adding in 64 bits keeps the sum from overflowing: 2,000,000,000 + 500,000,000 is held at
// 2,147,483,647.
int CappedSum(int a, int b) {
    return static_cast<int>(std::min<std::int64_t>(std::int64_t{a} + b, INT32_MAX));
}

}  // namespace

void BMRewardRemote::Boot() {
    if (S().inst) return;
    S().inst = Scene::AddPersistent<BMRewardRemote>("BMRewardRemote");
}

void BMRewardRemote::OnStart() {
    Start(Subscribe());
    Start(Keep());
}

void BMRewardRemote::OnDestroy() {
    Listener() = {};
    // Only the registered object clears the slot, so destroying another instance does not
    // unregister the current one.
    if (S().inst == this) S().inst = nullptr;
}

Routine BMRewardRemote::Subscribe() {
    while (!Listener()) {
        try {
            Listener() = Cloud::Database().Listen(FB_PATH, [](const CloudResult& answer) {
                if (!answer.Ok()) return;
                // A failed answer has already returned, leaving the last good state in force. A
                // good answer that is not an object means there are no bonuses: it clears the
                // stored node, and the empty one passed to Apply puts the patched rows back.
                S().last = answer.value.IsObject() ? std::optional<Json>(answer.value) : std::nullopt;
                Apply(S().last.value_or(Json()));
            });
        } catch (const std::exception& error) {
            Listener() = {};
            Debug::LogWarning("[BMReward] subscribe: {0}", error.what());
        }
        // The wait stands after the try block because C++ does not allow co_await inside a catch
        // handler.
        if (!Listener()) co_await RealSeconds(RETRY_SEC);
    }
}

Routine BMRewardRemote::Keep() {
    while (true) {
        co_await RealSeconds(KEEP_SEC);
        // Repeating this is cheap and harmless: Patch compares first and reports no change while
        // the row still holds the bonus.
        if (S().last) Apply(*S().last);
    }
}

void BMRewardRemote::BeforeGrant() {
    try {
        // The bonus has to be in the row at the moment the device grants from it. An exception is
        // logged and goes no further, so it does not stop the grant.
        if (S().last) Apply(*S().last);
    } catch (const std::exception& error) {
        Debug::LogWarning("[BMReward] before grant: {0}", error.what());
    }
}

// No server sends or holds bonus items: they come only through the patched reward row that the device grants.
void BMRewardRemote::AdjustGrant(int, std::vector<int>&, std::vector<int>&, int) {}

std::vector<BMRewardRemote::Line> BMRewardRemote::ParseLines(const Json& value) {
    return ReadBmRewardLines(value);
}

void BMRewardRemote::Apply(const Json& node) {
    State& s = S();
    bool changed = false;
    try {
        // The wanted state is collected completely before anything is changed, so an exception
        // while reading the node leaves the tables and descriptions as they were.
        std::map<std::string, std::vector<Line>> patches;
        std::map<int, std::map<std::string, std::string>> descriptions;
        if (node.IsObject() && !Tables::BM::data().empty()) {
            for (BmRewardTuning::Entry& entry : ReadBmReward(node).entries) {
                if (!entry.desc.empty()) descriptions[entry.product] = std::move(entry.desc);
                // An entry may carry only a description; that is kept even when the product's row
                // cannot be patched.
                if (!entry.items) continue;
                const Tables::BM* row = Tables::BM::Get(entry.product);
                if (!row || row->BM_Rewards.empty() || row->BM_Rewards.front().empty()) continue;
                const std::string& rewardKey = row->BM_Rewards.front();
                // Only a product's first reward row is patched, and not when it is the mileage
                // stone's row or is listed by another product.
                if (rewardKey == MileageStoneConfig::REWARD_KEY || SharedRow(rewardKey, entry.product)) continue;
                if (!entry.items->empty()) patches[rewardKey] = std::move(*entry.items);
            }
        }
        changed = descriptions != s.desc;
        s.desc = std::move(descriptions);

        // Restore erases from originals, which would invalidate the iterator of a loop running
        // over that map, so the keys are copied out first.
        std::vector<std::string> patched;
        for (const auto& [rewardKey, original] : s.originals) patched.push_back(rewardKey);
        for (const std::string& rewardKey : patched) {
            if (!patches.contains(rewardKey)) changed |= Restore(rewardKey);
        }
        // The |= runs Patch for every row; a short-circuiting || would stop patching after the
        // first change.
        for (const auto& [rewardKey, lines] : patches) changed |= Patch(rewardKey, lines);
    } catch (const std::exception& error) {
        Debug::LogWarning("[BMReward] apply: {0}", error.what());
    }
    // This stands outside the try block, so changes made before an exception are still announced.
    if (changed) ShopBlockConfig::NotifyChanged();
}

bool BMRewardRemote::Patch(const std::string& rewardKey, const std::vector<Line>& lines) {
    Tables::Reward* row = Tables::Reward::Get(rewardKey);
    if (!row || row->ItemKey.empty() || row->ItemQty.empty()) return false;
    // try_emplace stores the lists only on the first patch. Later calls find that entry, so an
    // already patched row is never taken for the original.
    const Original& original =
        S().originals.try_emplace(rewardKey, Original{row->ItemKey, row->ItemQty, row->ItemRate, row->Reward_Types})
            .first->second;

    // Starting from the original each time keeps bonuses from piling up: 100 with a bonus of 50 is
    // 150 after any number of calls. Two lines for the same new item do add up, as the second
    // finds the entry that the first appended.
    Original work = original;
    for (const Line& line : lines) {
        const auto at = std::ranges::find(work.keys, line.key);
        const std::size_t index = static_cast<std::size_t>(at - work.keys.begin());
        if (at != work.keys.end() && index < work.qtys.size()) {
            work.qtys[index] = CappedSum(work.qtys[index], line.qty);
            continue;
        }
        work.keys.push_back(line.key);
        work.qtys.push_back(line.qty);
        // Rates and types grow only where the row had them, so a list that was empty stays empty.
        if (!original.rates.empty()) work.rates.push_back(100.0F);
        if (!original.types.empty()) work.types.push_back(1);
    }
    if (row->ItemKey == work.keys && row->ItemQty == work.qtys) return false;
    row->ItemKey = std::move(work.keys);
    row->ItemQty = std::move(work.qtys);
    if (!original.rates.empty()) row->ItemRate = std::move(work.rates);
    if (!original.types.empty()) row->Reward_Types = std::move(work.types);
    return true;
}

bool BMRewardRemote::Restore(const std::string& rewardKey) {
    const auto saved = S().originals.find(rewardKey);
    if (saved == S().originals.end()) return false;
    // The lists are moved out before the erase destroys the entry. The entry goes even if the row
    // no longer exists or already matches.
    const Original original = std::move(saved->second);
    S().originals.erase(saved);
    Tables::Reward* row = Tables::Reward::Get(rewardKey);
    if (!row || (row->ItemKey == original.keys && row->ItemQty == original.qtys)) return false;
    row->ItemKey = original.keys;
    row->ItemQty = original.qtys;
    row->ItemRate = original.rates;
    row->Reward_Types = original.types;
    return true;
}

std::optional<std::string> BMRewardRemote::DescLine(int bmKey) {
    try {
        const auto found = S().desc.find(bmKey);
        if (found == S().desc.end()) return std::nullopt;
        const std::string notice = Utility::langForNotice;
        // The notice language is tried first, then English, then Korean, and a missing or empty
        // text passes to the next. A player set to a language with no text gets the English line
        // if there is one.
        for (const std::string& language : {notice, std::string("en"), std::string("ko")}) {
            if (language.empty()) continue;
            const auto text = found->second.find(language);
            if (text == found->second.end() || text->second.empty()) continue;
            // Cut on a character, never inside one.
            std::u32string line = DecodeUtf8(Trim(text->second));
            if (line.size() > DESC_MAX) line.resize(DESC_MAX);
            return EncodeUtf8(line);
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::string BMRewardRemote::BuyDesc(int bmKey, const std::string& desc) {
    const std::optional<std::string> line = DescLine(bmKey);
    return line ? desc + "\n[FFD27A]" + *line + "[-]" : desc;
}

std::string BMRewardRemote::SlotDesc(int bmKey, const std::string& text) {
    const std::optional<std::string> line = DescLine(bmKey);
    if (!line) return text;
    // An empty card text takes the line alone, without a blank first line.
    return text.empty() ? *line : text + "\n" + *line;
}

}  // namespace vorlane
