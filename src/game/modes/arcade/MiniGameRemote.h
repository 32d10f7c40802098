#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "arcade/MiniGameEvent.h"
#include "base/Event.h"
#include "base/Json.h"

namespace vorlane {

/// The mini-game event in force, read from `config/minigames`: whether it runs, which games are open and how they pay.
/// It only reads the document; each change replaces the whole configuration and raises `Changed`.
class MiniGameRemote {
public:
    using Config = MiniGameEvent::Config;
    using GameConfig = MiniGameEvent::GameConfig;
    using RankReward = MiniGameEvent::RankReward;
    using Goal = MiniGameEvent::Goal;
    static constexpr auto AllGames = MiniGameEvent::AllGames;

    /// Follows the document for the rest of the run; a failed subscription is tried again every minute.
    static void Boot();

    static const Config& Current();
    static Event<>& Changed();
    static void NotifyChanged() { Changed().Raise(); }

    /// Takes a new value of the document, or null for none.
    static void OnChanged(const Json& value);

    static std::int64_t NowMs();
    static bool Active(std::string_view game);
    /// Whether the HUD's entry button shows: some game is active.
    static bool AnyHud();
    /// The open games in their fixed order; flappy and the derby when none is.
    static std::vector<std::string> VisibleGames();
    static GameConfig Game(std::string_view game);
    static bool HasDaily(std::string_view game);
    static bool Ticketed(std::string_view game) { return MiniGameEvent::Ticketed(game); }
    static bool AllowedCurrency(std::int32_t key) { return MiniGameEvent::AllowedCurrency(key); }
    /// The reward of a daily rank; with no tiers given, those of the derby.
    static std::int32_t DailyReward(std::int32_t rank, const std::vector<RankReward>* tiers = nullptr);
    static std::vector<RankReward> DefaultDailyRank() { return MiniGameEvent::DefaultDailyRank(); }
};

}  // namespace vorlane
