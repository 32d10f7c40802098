/*
 * Counts what the player has collected, weighs each kind by the tuning and turns the capped sum
 * into a factor on the hero's attack and maximum health. New tuning enters through Apply, which
 * replaces the config and then notifies the listeners. GetParts does the counting and scaling and
 * caches the result for CACHE_SEC; B, StatMul and the displayed totals draw on it. To announce a
 * gain, a caller takes Snapshot before its change and hands that percent to one of the gain
 * functions afterwards.
 */
#include "game/content/collections/CollectionBonus.h"

#include <algorithm>
#include <optional>

#include "arcade/TuningShapes.h"
#include "base/Format.h"
#include "base/RunState.h"
#include "engine/Errors.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "game/ui/popups/UISystem.h"

namespace vorlane {
namespace {

/// A gain at or below this is rounding, not progress.
constexpr double kGainEpsilon = 1e-9;
// Lies so far before any clock reading that the cache counts as expired: even at time 0 the age is
// 999 seconds, well over CACHE_SEC.
constexpr float kStale = -999;

// `parts`, `partsAt` and `b` belong together: `b` is the total of `parts` as a fraction. `full`
// depends on the tables alone, so it has a flag of its own and Invalidate leaves it as it is.
struct State {
    CollectionBonus::Cfg cfg;
    bool loaded = false;
    CollectionBonus::Parts parts;
    float partsAt = kStale;
    double b = 0;
    bool fullDone = false;
    CollectionBonus::FullCounts full;
    Ref<CollectionBonus> inst;
};

State& S() {
    static State state;
    [[maybe_unused]] static const bool kept = RunState::Keep(state, CollectionBonus::SnapshotSuppress);
    return state;
}

// Counts the entries that are received, with a state of 1 or more, and whose key still has a row.
// Saved entries for rows that the table no longer holds add nothing.
template <class Row, class Entry>
std::int32_t CountReceived(const RecordList<Entry>& entries, int Entry::* key, int Entry::* state) {
    std::int32_t count = 0;
    for (const auto& entry : entries) {
        if (entry && (*entry).*state >= 1 && Row::Get((*entry).*key)) ++count;
    }
    return count;
}

template <class Row>
std::int32_t CountReceived(const OrderedMap<int, RecordList<CollectionData>>& pages) {
    std::int32_t count = 0;
    for (const auto& [kind, entries] : pages) {
        count += CountReceived<Row>(entries, &CollectionData::tbKey, &CollectionData::slotSate);
    }
    return count;
}

std::int32_t CountEnhanceLevels(const OrderedMap<int, RecordList<CollectionEnhanceData>>& pages) {
    std::int32_t levels = 0;
    for (const auto& [subType, entries] : pages) {
        for (const auto& entry : entries) {
            if (entry && entry->slotState >= 1 && Tables::Collection_Enhance::Get(entry->CollectionKey)) {
                // Receiving the set is worth one level and each enhancement one more, so a set
                // enhanced 3 times counts 4. CountFull uses the same "1 +", which keeps the two
                // comparable.
                levels += 1 + std::max(0, entry->enhanceCount);
            }
        }
    }
    return levels;
}

CollectionBonus::Parts Count() {
    CollectionBonus::Parts parts;
    const Ref<AccountManager> account = AccountManager::Existing();
    // Before there is an account every count is 0, and so is the bonus.
    if (!account) return parts;

    parts.know = CountReceived<Tables::Collection_knowledge>(account->collectionKnowledgeDic);
    parts.enhLv = CountEnhanceLevels(account->collectionEnhanceDic);
    parts.title = CountReceived<Tables::Collection_title>(account->collectionTitleList, &CollectionData::tbKey,
                                                          &CollectionData::slotSate);
    parts.mem = CountReceived<Tables::Collection_Combination>(account->collectionMemoryDic);
    parts.truth = CountReceived<Tables::Collection_Combination>(account->collectionTruthDic);
    return parts;
}

/// The highest level of a set: the least whole number of steps that takes every member to its cap, at the most.
int HighestLevel(const Tables::Collection_Enhance& row) {
    const auto& steps = row.Collection_Enhance_Condition;
    const auto& caps = row.Collection_Enhance_Condition_Mex;
    int highest = 0;
    for (std::size_t j = 0; j < std::min(steps.size(), caps.size()); ++j) {
        // Caps of 30 and 20 with steps of 10 and 5 give 3 and 4, so the set's highest level is 4.
        // Steps below 1 are passed over, which also keeps the division from zero.
        if (steps[j] >= 1) highest = std::max(highest, caps[j] / steps[j]);
    }
    return highest;
}

CollectionBonus::FullCounts CountFull() {
    CollectionBonus::FullCounts full;
    for (const auto& row : Tables::Collection_knowledge::data()) full.know += row.Display == 1;
    for (const auto& row : Tables::Collection_Enhance::data()) {
        if (row.Display == 1) full.enhLv += 1 + HighestLevel(row);
    }
    for (const auto& row : Tables::Collection_title::data()) full.title += row.Display == 1;
    for (const auto& row : Tables::Collection_Combination::data()) {
        if (row.Display != 1) continue;
        full.mem += row.Collection_Sortation == 1;
        full.truth += row.Collection_Sortation == 2;
    }
    return full;
}

// The round-trip format keeps the digits that tell two close weights apart, which a display format
// would round away.
std::string Shortest(double value) {
    return ToText(value, "R");
}

}  // namespace

void CollectionBonus::Boot() {
    if (!S().inst) S().inst = Scene::AddPersistent<CollectionBonus>("CollectionBonus");
}

void CollectionBonus::OnStart() {
    // Follows from the first frame, before any sign-in, and tries again after every failure.
    RemoteDocument::Follow(FB_PATH, Apply, {.retrySeconds = RETRY_SEC});
}

void CollectionBonus::Apply(const Json& document) {
    S().cfg = ReadCollectionBonus(document);
    S().loaded = true;
    // Comes last, because the listeners read the config and recount with its weights.
    NotifyDataChanged();
}

bool CollectionBonus::On() {
    return S().cfg.on;
}

bool CollectionBonus::Loaded() {
    return S().loaded;
}

const CollectionBonus::Cfg& CollectionBonus::Config() {
    return S().cfg;
}

Event<>& CollectionBonus::Changed() {
    static Event<> changed;
    return changed;
}

CollectionBonus::Parts CollectionBonus::GetParts() {
    State& s = S();
    const auto now = static_cast<float>(Time::Unscaled());
    // The cached percents depend on the weights as well as on the progress, so a change of either
    // must go through Invalidate to show before the time is up.
    if (now - s.partsAt < CACHE_SEC) return s.parts;
    s.partsAt = now;

    Parts parts = Count();
    const Cfg& cfg = s.cfg;
    parts.pKnow = cfg.kKnow * parts.know;
    parts.pEnh = cfg.kEnh * parts.enhLv;
    parts.pTitle = cfg.kTitle * parts.title;
    parts.pMem = cfg.kMem * parts.mem;
    parts.pTruth = cfg.kTruth * parts.truth;
    const double sum = parts.Total();
    // Scales every part alike, so the parts still add up to the shown total. With a cap of 10 and
    // a sum of 12.5 the scale is 0.8, and a part of 5 becomes 4. A cap of 0 or less means no cap.
    if (cfg.cap > 0 && sum > cfg.cap) {
        const double scale = cfg.cap / sum;
        for (double* part : {&parts.pKnow, &parts.pEnh, &parts.pTitle, &parts.pMem, &parts.pTruth}) *part *= scale;
    }
    s.parts = parts;
    // Percent to fraction: a total of 7.5 gives 0.075. Negative weights cannot push it below 0.
    s.b = std::max(0.0, parts.Total()) / 100;
    return parts;
}

double CollectionBonus::B() {
    if (!On()) return 0;
    // Called for its effect on `b`, which it brings up to date when the cache has expired.
    GetParts();
    return S().b;
}

const CollectionBonus::FullCounts& CollectionBonus::Full() {
    State& s = S();
    if (!s.fullDone) {
        s.full = CountFull();
        s.fullDone = true;
    }
    return s.full;
}

double CollectionBonus::FullRawPct() {
    const FullCounts& full = Full();
    const Cfg& cfg = S().cfg;
    return cfg.kKnow * full.know + cfg.kEnh * full.enhLv + cfg.kTitle * full.title + cfg.kMem * full.mem +
           cfg.kTruth * full.truth;
}

double CollectionBonus::MaxPct() {
    return S().cfg.cap > 0 ? S().cfg.cap : FullRawPct();
}

std::string CollectionBonus::Pct(double value) {
    // Small values get a third decimal, since two would show 0.004 as 0.
    return ToText(value, value < 0.1 ? "#,0.###" : "#,0.##");
}

std::string CollectionBonus::PctText(double value) {
    return Pct(value);
}

void CollectionBonus::Invalidate() {
    S().partsAt = kStale;
}

// Drops the counts before anything else, so that whatever recomputes from here on, in a listener
// for example, sees the new progress.
void CollectionBonus::NotifyDataChanged() {
    Invalidate();
    Errors::Guard("[CollectionBonus] balance caches", [] { ZrBalanceConfig::InvalidateCaches(); });
    if (!Changed().IsEmpty()) Errors::Guard("[CollectionBonus] changed", [] { Changed().Raise(); });
}

bool CollectionBonus::InArena() {
    const Ref<GameManager> session = GameManager::Instance;
    return session && session->CurrentGameMode == GAME_MODE::ARENA;
}

double CollectionBonus::StatMul(BUFF_STAT stat, Ref<ObjectControl> target) {
    if (!Multiplies(stat)) return 1;
    const State& s = S();
    if (!s.cfg.on || !target || !(target == PlayerControl::Instance)) return 1;
    // Multiplies has let only two stats through, so whatever is not attack is maximum health here.
    if (stat == BUFF_STAT::ATTACK ? !s.cfg.dmg : !s.cfg.hp) return 1;
    if (!s.cfg.arena && (SnapshotSuppress > 0 || InArena())) return 1;
    // Asked last, since it may trigger a recount. A fraction of 0.075 gives a factor of 1.075.
    const double b = B();
    return b > 0 ? 1 + b : 1;
}

double CollectionBonus::Snapshot() {
    // A cached count could miss progress made moments ago, which would then be announced as part
    // of the next gain.
    Invalidate();
    return GetParts().Total();
}

std::string CollectionBonus::GainText(double beforePct) {
    if (!On()) return {};
    Invalidate();
    const double total = GetParts().Total();
    // Once the cap is reached more progress leaves the total unchanged, so nothing is announced.
    // From 7.2 to 7.5 the text reports +0.3 and a total of 7.5.
    if (total <= beforePct + kGainEpsilon) return {};
    return Utility::FmtSafe(UiText::Get("UI_CollectionBonus_Gain", "컬렉션 보너스 +{0}% (합계 +{1}%)",
                                        "Collection Bonus +{0}% (Total +{1}%)"),
                            Pct(total - beforePct), Pct(total));
}

// Brings its own line break, so a caller can append it to a message whether or not there is a
// gain.
std::string CollectionBonus::GainSuffix(double beforePct) {
    const std::string gain = GainText(beforePct);
    return gain.empty() ? gain : "\n" + gain;
}

void CollectionBonus::ToastGain(double beforePct) {
    const Ref<UISystem> system = UISystem::Instance;
    if (!system) return;
    const std::string gain = GainText(beforePct);
    if (!gain.empty()) system->SetMsg(gain, 1);
}

void CollectionBonus::ToastGainLater(double beforePct) {
    const Ref<CollectionBonus> inst = S().inst;
    // Without the component there is nothing to run the wait on, so the gain is announced at once,
    // from the state as it is now.
    if (!inst) {
        NotifyDataChanged();
        ToastGain(beforePct);
        return;
    }
    inst->Start(inst->AnnounceNextFrame(beforePct));
}

Routine CollectionBonus::AnnounceNextFrame(double beforePct) {
    co_await NextFrame();
    // Waits for the next frame as well, so that listeners recount from the state that the caller
    // has written by then.
    NotifyDataChanged();
    ToastGain(beforePct);
}

// Holds every setting that shapes the multiplier, so a change of any of them changes the tag. With
// both effects on and the arena off, the letters are "dh".
std::string CollectionBonus::TagPart() {
    const Cfg& cfg = S().cfg;
    if (!cfg.on) return {};
    std::string letters;
    if (cfg.dmg) letters += 'd';
    if (cfg.hp) letters += 'h';
    if (cfg.arena) letters += 'a';
    return Concat("|cb|", Shortest(cfg.kKnow), '|', Shortest(cfg.kEnh), '|', Shortest(cfg.kTitle), '|',
                  Shortest(cfg.kMem), '|', Shortest(cfg.kTruth), '|', letters, '|', Shortest(cfg.cap));
}

// The joint name also serves when both effects are off.
std::string CollectionBonus::EffName() {
    const Cfg& cfg = S().cfg;
    if (cfg.dmg && !cfg.hp) return UiText::Get("UI_CollectionBonus_EffDmg", "피해", "DMG");
    if (cfg.hp && !cfg.dmg) return UiText::Get("UI_CollectionBonus_EffHp", "체력", "HP");
    return UiText::Get("UI_CollectionBonus_EffDmgHp", "피해·체력", "DMG·HP");
}

std::string CollectionBonus::HeaderText() {
    if (!On()) return {};
    return Utility::FmtSafe(
        UiText::Get("UI_CollectionBonus_Header", "컬렉션 보너스  {1} +{0}%", "Collection Bonus  {1} +{0}%"),
        Pct(GetParts().Total()), EffName());
}

std::string CollectionBonus::BreakdownText() {
    const Parts parts = GetParts();
    // The texts refer to these arguments by position and may use them in any order: 0 to 9 are
    // pairs of count and percent, 10 is the total and 11 the effect. Moving one breaks every
    // translation.
    return Utility::FmtSafe(
        UiText::Get("UI_CollectionBonus_Breakdown",
                    "지식 {0}개 +{1}%\n탐구 {2}단계 +{3}%\n칭호 {4}개 +{5}%\n기억 {6}개 +{7}%\n진실 {8}개 +{9}%\n합계 "
                    "{11} +{10}%",
                    "Knowledge {0} +{1}%\nResearch {2} levels +{3}%\nTitles {4} +{5}%\nMemories {6} +{7}%\nTruths "
                    "{8} +{9}%\nTotal {11} +{10}%"),
        parts.know, Pct(parts.pKnow), parts.enhLv, Pct(parts.pEnh), parts.title, Pct(parts.pTitle), parts.mem,
        Pct(parts.pMem), parts.truth, Pct(parts.pTruth), Pct(parts.Total()), EffName());
}

std::string CollectionBonus::StatRowValue() {
    const BUFF_STAT stat = S().cfg.dmg ? BUFF_STAT::ATTACK : BUFF_STAT::HP_MAX;
    // Goes through StatMul rather than the total, so the row shows 0 wherever the bonus is held
    // back, as in an arena that does not allow it.
    const double applied = StatMul(stat, PlayerControl::Instance) - 1;
    return "+" + Utility::PercentText(Pct(std::max(0.0, applied) * 100));
}

}  // namespace vorlane
