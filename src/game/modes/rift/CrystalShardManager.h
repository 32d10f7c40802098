#pragma once

#include <cstdint>

#include "base/Random.h"
#include "game/foundation/util/Singleton.h"
#include "platform/cloud/CloudResult.h"

namespace vorlane {

/// The event in which monsters drop rift shards: a window of `config/crystalShard` during which normal play drops a
/// few now and then, rest adds shards by the minutes rested, and each quick battle adds some.
class CrystalShardManager : public SingletonGameObject<CrystalShardManager> {
public:
    static constexpr int MATERIAL_KEY = 2400;
    static constexpr const char* FB_PATH = "config/crystalShard";
    /// Told at the first drop of a sitting while the rift is still shut: the shards' name, the count, and what opens
    /// the rift.
    static constexpr const char* SHUT_NOTICE_KEY = "UiMsg_Crystal_ShardsKept";
    static constexpr float SHUT_NOTICE_SEC = 4;

    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    static bool IsActive();
    bool IsDisplayActive() const { return IsActive(); }
    /// Adds n shards; with `feed`, the HUD shows them arriving, and while the rift is shut the first such drop of a
    /// sitting says what they are for.
    static void Grant(int n, bool feed);

    // Each gives the amount, which is 0 outside the event.
    int RestRewardPreview(int totalMin);
    int GrantRestReward(int totalMin);
    int GrantQuickReward();

    void OnDocument(const CloudResult& changed);
    /// Reads one value of the document.
    void Apply(const Json& value);

    std::int64_t _startMs = 0;
    std::int64_t _endMs = 0;
    float _tickSec = 60;
    float _rate = 0.35f;
    int _min = 1, _max = 3;
    float _restPerHour = 5;
    int _restCap = 40;
    int _quickPerRun = 2;
    float _battleTimer = 0;
    /// The drop of this sitting that told what shards are for while the rift was shut has been made.
    bool _toldWhileShut = false;

private:
    int RestShards(int totalMin) const;

    /// The drop rolls, apart from the game's stream so that the event leaves every other roll as it was.
    RandomStream _rng;
    CloudListener _handler;
};

}  // namespace vorlane
