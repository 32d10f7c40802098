#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/RunState.h"

namespace vorlane {

/// The rounds of the market's roulette, dice and bingo: what the events document says of each game beside the round
/// that the account last adopted, and the one reset of a game's progress when a newer round has begun.
class HellMarketRound {
public:
    static constexpr const char* TAB_ROULETTE = "roulette";
    static constexpr const char* TAB_DICE = "dice";
    static constexpr const char* TAB_BINGO = "bingo";

    using Fields = std::map<std::string, std::string, std::less<>>;

    static void SetRemote(std::string_view tab, int round, std::int64_t startMs, int boxRound);
    static void SetRemoteFields(std::string_view tab, Fields fields);
    static void ClearRemote();

    /// 0 when the tab has none.
    static int RemoteRound(std::string_view tab);
    static std::int64_t RemoteStart(std::string_view tab);
    static int RemoteBoxRound(std::string_view tab);

    /// The field's text as a decimal number; `fallback` when it is absent, empty or no number.
    static int FieldInt(std::string_view tab, std::string_view key, int fallback);
    /// The field's text; `fallback` when it is absent or empty.
    static std::string FieldStr(std::string_view tab, std::string_view key, std::string_view fallback);

    /// The round that the account last adopted for a game; 0 for any other name or without an account.
    static int LocalRound(std::string_view tab);
    static void SetLocalRound(std::string_view tab, int value);

    /// The trusted clock, in Unix milliseconds.
    static std::int64_t NowMs();

    /// Brings the game up to the remote round. True only when it has just cleared the game's progress.
    static bool ApplyIfNeeded(std::string_view tab);
    /// Brings the roulette's costume-box round up to date.
    static void ApplyBoxRoundIfNeeded(std::string_view tab);
    /// Clears the game's progress of a round; saves nothing.
    static void ResetTab(std::string_view tab);
    /// Saves the market's state, when there is a store to save it in.
    static void SaveSafe();

private:
    template <class T>
    using ByTab = std::map<std::string, T, std::less<>>;

    static inline ByTab<int> _remoteRound;
    static inline ByTab<std::int64_t> _remoteStart;
    static inline ByTab<int> _remoteBoxRound;
    static inline ByTab<Fields> _fields;
    static inline const bool kKept = RunState::Keep(_remoteRound, _remoteStart, _remoteBoxRound, _fields);
};

}  // namespace vorlane
