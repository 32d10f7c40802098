#pragma once

namespace vorlane {

/// Keeps the device subscribed to server 2's push topic exactly while that server is active.
class S2PushTopic {
public:
    static constexpr const char* TOPIC = "srv_2";

    /// Applies the subscription for the active server, unless that is done, under way or waiting for a retry.
    static void Sync();
    /// A new push token has no subscriptions.
    static void OnTokenChanged();
    /// Call it every frame.
    static void Tick();
};

}  // namespace vorlane
