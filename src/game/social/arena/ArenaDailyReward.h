#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vorlane {

class Json;

/// The daily reward of a ranked arena player, which the server owns whole: it knows the rank, decides whether the
/// reward can be taken and sends it by mail. This reads whether it is switched on, and asks or claims.
class ArenaDailyReward {
public:
    static constexpr const char* FB_PATH = "config/arenaDaily";

    /// One answer of the server.
    struct State {
        bool ok = false;
        bool claimed = false;
        bool claimable = false;
        std::string reason;
        int rank = 0;
        int claimedRank = 0;
        int minRanked = 0;
        std::int64_t deadline = 0;  ///< When the state next changes, in Unix milliseconds; 0 for none.
        std::vector<int> keys;
        std::vector<std::int64_t> counts;
    };
    using Callback = std::function<void(const State&)>;

    static bool Enabled();
    /// The weekly payout of the season is off while the daily one runs.
    static bool WeeklyOff();

    /// Reads the switch once; `onDone` hears whether the daily panel may show. Never on server 2.
    static void Refresh(const std::function<void(bool show)>& onDone);
    static void Peek(const Callback& cb) { Call(true, cb); }
    static void Claim(const Callback& cb) { Call(false, cb); }
    static void Call(bool peek, const Callback& cb);
    static void Parse(const Json& reply, State& state);
    static int I(const Json& reply, const char* key);
    static bool B(const Json& reply, const char* key);
    /// The reward in short: its first amount, and how many kinds more.
    static std::string ItemsText(const State* state);
};

}  // namespace vorlane
