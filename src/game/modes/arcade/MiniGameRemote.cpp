/*
 * Holds one parsed configuration and answers questions about the mini-games from it. OnChanged
 * replaces the held value before it raises the event, so listeners already read the new one.
 * Activity is worked out on each call against the server clock, so it can change without an event.
 */
#include "game/modes/arcade/MiniGameRemote.h"

#include "base/RunState.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {
namespace {

MiniGameEvent::Config& Held() {
    static MiniGameEvent::Config config;
    // The static's initializer registers the reset once, on the first call; each new run then
    // starts from a default configuration.
    [[maybe_unused]] static const bool kept = RunState::OnNewRun([] { config = {}; });
    return config;
}

}  // namespace

void MiniGameRemote::Boot() {
    RemoteDocument::Follow("config/minigames", OnChanged, {.retrySeconds = RemoteDocument::RETRY_SEC});
}

const MiniGameRemote::Config& MiniGameRemote::Current() {
    return Held();
}

Event<>& MiniGameRemote::Changed() {
    static Event<> changed;
    return changed;
}

void MiniGameRemote::OnChanged(const Json& value) {
    Held() = MiniGameEvent::Parse(value);
    NotifyChanged();
}

std::int64_t MiniGameRemote::NowMs() {
    return ServerClock::UtcNowMs();
}

bool MiniGameRemote::Active(std::string_view game) {
    return MiniGameEvent::Active(Current(), game, NowMs());
}

bool MiniGameRemote::AnyHud() {
    for (const std::string_view game : AllGames) {
        if (Active(game)) return true;
    }
    return false;
}

std::vector<std::string> MiniGameRemote::VisibleGames() {
    std::vector<std::string> games;
    for (const std::string_view game : AllGames) {
        const auto found = Current().games.find(game);
        // Goes by the enabled flag alone and asks neither Active nor the clock, unlike the HUD
        // button.
        if (found != Current().games.end() && found->second.enabled) games.emplace_back(game);
    }
    if (games.empty()) games = {"flappy", "homerun"};
    return games;
}

MiniGameRemote::GameConfig MiniGameRemote::Game(std::string_view game) {
    return MiniGameEvent::GameOf(Current(), game);
}

bool MiniGameRemote::HasDaily(std::string_view game) {
    return MiniGameEvent::HasDaily(Current(), game);
}

std::int32_t MiniGameRemote::DailyReward(std::int32_t rank, const std::vector<RankReward>* tiers) {
    if (tiers) return MiniGameEvent::DailyReward(rank, *tiers);
    return MiniGameEvent::DailyReward(rank, Game("homerun").dailyRank);
}

}  // namespace vorlane
