/*
 * Reads from the cloud database whether the daily arena payout is on, and sends claim or look-only
 * requests to a server function, unpacking its reply into a State. Refresh fills two flags shared
 * by the whole process; Enabled and WeeklyOff only report them, so both are false until a Refresh
 * has been answered. Peek and Claim take the same path: Call sends the request, Parse fills the
 * State, and the callback gets one on failure too, with the cause in its reason. Numbers in a
 * reply may come as text, so they pass through tolerant conversions first.
 */
#include "game/social/arena/ArenaDailyReward.h"

#include <exception>
#include <optional>

#include "arcade/ArenaTuning.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "base/Strings.h"
#include "game/app/server/ServerContext.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

struct Switches {
    bool enabled = false;
    bool weeklyOff = false;
};

Switches& Daily() {
    static Switches switches;
    // The static initialiser registers the reset once, on the first call, so flags read in one run
    // do not carry over into the next.
    static const bool kept = RunState::OnNewRun([] { switches = {}; });
    (void)kept;
    return switches;
}

/// A reply's number as the platform converts one: a fraction to the nearest integer, halves to even, and a text of
/// digits read; nothing when it does not convert.
std::optional<std::int64_t> WholeOf(const Json& value) {
    // Fractions are taken before the general number case, which would not round them: 2.5 gives 2
    // and 3.5 gives 4.
    if (value.IsDouble()) return SaturatingCast<std::int64_t>(RoundHalfEven(value.AsDouble()));
    if (value.IsNumber()) return value.AsInt64();
    if (value.IsText()) return ParseInt64(Trim(value.AsText()));
    return std::nullopt;
}

// The first match wins, and a text with none of these words, such as the "canceled" that Call
// passes in, ends as "error".
std::string FailureReason(const std::string& text) {
    if (text.find("disabled") != std::string::npos) return "disabled";
    if (text.find("blocked") != std::string::npos) return "blocked";
    if (text.find("too_many") != std::string::npos) return "busy";
    return "error";
}

}  // namespace

bool ArenaDailyReward::Enabled() {
    return Daily().enabled;
}

bool ArenaDailyReward::WeeklyOff() {
    return Daily().weeklyOff;
}

void ArenaDailyReward::Refresh(const std::function<void(bool)>& onDone) {
    if (ServerContext::IsS2()) {
        Daily().enabled = false;
        return onDone(false);
    }
    Cloud::Database().Read(FB_PATH, [onDone](const CloudResult& read) {
        Switches& daily = Daily();
        // A failed read hands on an empty value, so the flags are set anew from that instead of
        // keeping their earlier state.
        const ArenaDailyTuning tuning = ReadArenaDaily(read.Ok() ? read.value : Json());
        daily.enabled = tuning.enabled;
        daily.weeklyOff = tuning.weeklyOff;
        // The server is tested again because the answer may come after the player has changed
        // servers.
        onDone(daily.enabled && !ServerContext::IsS2());
    });
}

void ArenaDailyReward::Call(bool peek, const Callback& cb) {
    Json data = Json::Object();
    if (peek) data.Set("peek", true);
    Cloud::Functions().Call("claimArenaDaily", std::move(data), [cb](const CloudResult& answer) {
        State state;
        if (!answer.Ok()) {
            state.reason = FailureReason(answer.Cancelled() ? "canceled" : answer.message);
        } else {
            try {
                Parse(answer.value, state);
            } catch (const std::exception&) {
                state.reason = "error";
            }
        }
        if (cb) cb(state);
    });
}

int ArenaDailyReward::I(const Json& reply, const char* key) {
    const Json& value = reply[key];
    if (value.IsText()) return ParseInt(Trim(value.AsText())).value_or(0);
    return SaturatingCast<int>(WholeOf(value).value_or(0));
}

bool ArenaDailyReward::B(const Json& reply, const char* key) {
    // Strict on purpose of type: a 1 or the text "true" counts as false.
    return reply[key].IsBool() && reply[key].AsBool();
}

void ArenaDailyReward::Parse(const Json& reply, State& state) {
    if (!reply.IsObject()) {
        state.reason = "error";
        return;
    }
    state.ok = B(reply, "ok");
    state.claimed = B(reply, "claimed");
    state.claimable = B(reply, "claimable");
    state.reason = reply["reason"].IsNull() ? std::string() : reply["reason"].ToText();
    state.rank = I(reply, "rank");
    state.claimedRank = I(reply, "claimedRank");
    state.minRanked = I(reply, "minRanked");
    state.deadline = WholeOf(reply["deadline"]).value_or(0);

    // Once claimed, the list of what was paid is preferred, and the offered list stands in when
    // the reply lacks it.
    const Json* items = state.claimed && reply.Has("claimedItems") ? reply.Find("claimedItems") : reply.Find("items");
    if (!items || !items->IsArray()) return;
    for (const Json& item : items->Items()) {
        if (!item.IsObject() || !item.Has("count")) continue;
        const int key = ParseInt(Trim(item["key"].ToText())).value_or(0);
        const std::optional<std::int64_t> amount = WholeOf(item["count"]);
        if (!amount) continue;
        // Both lists grow together, so one index means the same item in each; an unusable item is
        // skipped whole.
        if (key == 0 || *amount < 1) continue;
        state.keys.push_back(key);
        state.counts.push_back(*amount);
    }
}

std::string ArenaDailyReward::ItemsText(const State* state) {
    if (!state || state->counts.empty()) return {};
    const std::string first = Utility::ToPowerString(state->counts.front());
    if (state->counts.size() == 1) return first;
    // Three amounts show the first one and the number 2.
    return Utility::FmtSafe(UiText::Get("UI_Ranking_Rewards_FirstAndN", "{0} 외 {1}종", "{0} + {1} more"), first,
                            state->counts.size() - 1);
}

}  // namespace vorlane
