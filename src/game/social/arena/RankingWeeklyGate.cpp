// The operator's schedule of rank rewards paid by mail, and the reward panel that it fills.

#include "game/social/arena/RankingWeeklyGate.h"

#include <algorithm>
#include <exception>

#include "base/Format.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "platform/cloud/Cloud.h"
#include "widgets/Atlas.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

// Keeps the operator's reward settings in static fields and turns them into panel texts, notices
// and payout times. Refresh reads the settings and Apply replaces the fields with them.
// FillRewardPanel prefers the tiers of the tab's own board and otherwise uses the general table.
// Tier amounts are multiplied by Mul when shown, not when stored.
constexpr const char* kGeneralIcon = "goods_diamond";
// Minutes after midnight UTC; 00:10 UTC is the 09:10 in Korea that the notice names.
constexpr int kPayoutMinute = 10;

}  // namespace

void RankingWeeklyGate::Refresh() {
    // Allows one read at a time; a call made meanwhile returns without being queued.
    if (std::exchange(_reading, true)) return;
    Cloud::Database().Read(FB_PATH, [](const CloudResult& read) {
        _reading = false;
        if (!read.Ok() || !read.value.IsObject()) {
            // A failed or malformed read switches the rewards off but leaves the tier lists as
            // they were, so readers must test Enabled before using them.
            Enabled = false;
            Mul = 1;
            Daily = false;
            return;
        }
        Apply(read.value);
    });
}

void RankingWeeklyGate::Apply(const Json& document) {
    RankingWeeklyTuning read = ReadRankingWeekly(document);
    Enabled = read.enabled;
    Mul = read.mul;
    Daily = read.daily;
    Tiers = std::move(read.tiers);
    // Cleared first, so that a board absent from the new document loses its old tiers.
    BoardTiers.clear();
    for (auto& [board, tiers] : read.boardTiers) BoardTiers[board] = std::move(tiers);
}

DateTime RankingWeeklyGate::NextPayoutUtc(const DateTime& nowUtc) {
    // With Sunday as 0, this is the number of days to the coming Monday: Wednesday gives 5, Sunday
    // 1 and Monday 0.
    const int days = Daily ? 0 : (8 - static_cast<int>(nowUtc.DayOfWeek())) % 7;
    DateTime t = nowUtc.Date().AddDays(days).AddMinutes(kPayoutMinute);
    // On the payout day the time may already have passed. The result is strictly later than now:
    // at exactly 00:10 on a Monday, the weekly schedule gives the Monday after.
    if (t <= nowUtc) t = t.AddDays(Daily ? 1 : 7);
    return t;
}

std::string RankingWeeklyGate::NoticeText() {
    const char* key = Daily ? "UI_Ranking_Daily_Notice" : "UI_Ranking_Weekly_Notice";
    const char* korean = Daily ? "매일 09:10 우편 지급" : "매주 월요일 09:10 우편 지급";
    // The key is looked up in the table first, so a missing key or an empty text leads to the
    // built-in Korean line.
    if (UiManager::Instance && Tables::TextKey::Get(key)) {
        const std::string text = UiManager::GetText(key);
        if (!text.empty()) return text;
    }
    return korean;
}

std::optional<std::string> RankingWeeklyGate::BoardOfTab(int tab) {
    switch (tab) {
        case 0: return "POWER";
        case 1: return "STAGE";
        case 3: return "LEVEL";
        case 4: return "DUNGEON_SUM";
        // Other tabs, 2 among them, have no board here and so use the general table.
        default: return std::nullopt;
    }
}

bool RankingWeeklyGate::SameCounts(const std::vector<std::int64_t>& counts) {
    // An empty list gives true, because all_of then does not run the test and front() is not
    // reached.
    return std::ranges::all_of(counts, [&](std::int64_t c) { return c == counts.front(); });
}

// The unit goes on the last number only. With the unit "#{0}", 4 to 10 gives "4 ~ #10", 1 to 1
// gives "#1" and an open tier from 101 gives "#101 ~".
std::string RankingWeeklyGate::RangeText(int from, int to, const std::string& unit) {
    if (to >= kOpenEnd) return Utility::FmtSafe(unit, from) + " ~";
    if (from == to) return Utility::FmtSafe(unit, from);
    return Format("{0} ~ ", from) + Utility::FmtSafe(unit, to);
}

// Needs a tier with at least one key and one count. At Mul 1, three keys with 5 each are shown as
// 3 types of 5, while counts of 100, 5 and 5 are shown as 100 and 2 more. The product saturates
// instead of overflowing.
std::string RankingWeeklyGate::AmountText(const BoardTier& tier) {
    const std::string first = Utility::ToPowerString(SaturatingMul<std::int64_t>(tier.counts.front(), Mul));
    if (tier.keys.size() == 1) return first;
    if (SameCounts(tier.counts)) {
        return Utility::FmtSafe(UiText::Get("UI_Ranking_Rewards_EachN", "{0}종 각 {1}", "{0} types · {1} each"),
                                tier.keys.size(), first);
    }
    return Utility::FmtSafe(UiText::Get("UI_Ranking_Rewards_FirstAndN", "{0} 외 {1}종", "{0} + {1} more"), first,
                            tier.keys.size() - 1);
}

void RankingWeeklyGate::ShowIcon(const Ref<Label>& label, bool on) {
    if (!label || !label->node->Parent()) return;
    if (const Ref<Node> back = label->node->Parent()->Find("RewardBG"); back && back->ActiveSelf() != on)
        back->SetActive(on);
}

void RankingWeeklyGate::SetIcon(const Ref<Label>& label, int itemKey) {
    if (!label || !label->node->Parent()) return;
    const Ref<Node> icon = label->node->Parent()->Find("RewardBG/RewardImg");
    const Ref<Sprite> sprite = icon ? icon->Get<Sprite>() : nullptr;
    if (!sprite) return;
    if (itemKey == 0) {
        sprite->SetSprite(kGeneralIcon);
        return;
    }
    std::string name;
    // Goods are looked up before Material. If neither gives a name that the atlas knows, the
    // sprite stays as it was.
    if (const Tables::Goods* goods = Tables::Goods::Get(itemKey)) name = goods->GoodsIcon;
    if (name.empty()) {
        if (const Tables::Material* material = Tables::Material::Get(itemKey)) name = material->MaterialIcon;
    }
    if (!name.empty() && Atlas::FindSprite(name)) sprite->SetSprite(name);
}

bool RankingWeeklyGate::FillRewardPanel(const std::vector<Ref<Label>>& ratingTxts,
                                        const std::vector<Ref<Label>>& amountTxts, int tab) {
    const std::optional<std::string> board = BoardOfTab(tab);
    const auto tiers = board ? BoardTiers.find(*board) : BoardTiers.end();
    if (!Enabled || tiers == BoardTiers.end() || tiers->second.empty()) {
        // The general table does not set icons itself, so icons left by a board's item rewards are
        // put back here.
        for (const Ref<Label>& label : amountTxts) SetIcon(label, 0);
        return FillRewardPanel(ratingTxts, amountTxts);
    }
    const std::string unit = UiManager::GetText("UI_Arena_RankUnit");
    for (std::size_t i = 0; i < amountTxts.size(); ++i) {
        const bool on = i < tiers->second.size();
        if (const Ref<Label>& label = amountTxts[i]) {
            // Rows beyond the last tier are emptied, so that no text from a longer table remains.
            label->SetText(on ? AmountText(tiers->second[i]) : std::string());
            if (on) SetIcon(label, tiers->second[i].keys.front());
            ShowIcon(label, on);
        }
        // Range labels begin with the fourth row, so amount 3 pairs with rating 0; the first three
        // rows have none to fill.
        if (i >= 3 && i - 3 < ratingTxts.size() && ratingTxts[i - 3]) {
            ratingTxts[i - 3]->SetText(on ? RangeText(tiers->second[i].from, tiers->second[i].to, unit)
                                          : std::string());
        }
    }
    return true;
}

// Returns false without touching the labels when there is nothing to show, which tells the caller
// that the panel was not filled.
bool RankingWeeklyGate::FillRewardPanel(const std::vector<Ref<Label>>& ratingTxts,
                                        const std::vector<Ref<Label>>& amountTxts) {
    if (!Enabled || Tiers.empty() || amountTxts.empty() || !UiManager::Instance) return false;
    const std::string format = UiManager::GetText("UI_Ranking_Rewards_Quantity");
    const std::string unit = UiManager::GetText("UI_Arena_RankUnit");
    for (std::size_t i = 0; i < amountTxts.size(); ++i) {
        const bool on = i < Tiers.size();
        if (const Ref<Label>& label = amountTxts[i]) {
            label->SetText(on ? Utility::FmtSafe(format, SaturatingMul<std::int64_t>(Tiers[i].dia, Mul))
                              : std::string());
            ShowIcon(label, on);
        }
        if (i >= 3 && i - 3 < ratingTxts.size() && ratingTxts[i - 3]) {
            ratingTxts[i - 3]->SetText(on ? RangeText(Tiers[i].from, Tiers[i].to, unit) : std::string());
        }
    }
    return true;
}

}  // namespace vorlane
