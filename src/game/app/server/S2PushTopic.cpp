/*
 * Matches one push topic to the active server with a single request in flight at a time, started
 * by Tick for as long as nothing has been applied.
 */
#include "game/app/server/S2PushTopic.h"

#include "base/RunState.h"
#include "engine/Time.h"
#include "game/app/server/ServerContext.h"
#include "platform/notifications/PushMessaging.h"

namespace vorlane {

namespace {

// Differs from both server ids, so the first Sync sends a request even on server 1, where it
// unsubscribes.
constexpr int kNotApplied = 0;
constexpr double kRetrySeconds = 30;

/// The server for which the subscription is right.
constinit int applied = kNotApplied;
constinit bool busy = false;
constinit bool tokenChanged = false;
constinit double retryAt = 0;
const bool kKept = RunState::Keep(applied, busy, tokenChanged, retryAt);

}  // namespace

void S2PushTopic::Sync() {
    if (busy || Time::RealSinceStart() < retryAt || ServerContext::Cid().empty()) return;
    const int wanted = ServerContext::ServerId();
    if (applied == wanted) return;

    // Set before the request goes out, so that done can clear it even if it is called at once.
    busy = true;
    tokenChanged = false;
    const auto done = [wanted](bool succeeded) {
        busy = false;
        if (!succeeded) {
            retryAt = Time::RealSinceStart() + kRetrySeconds;
        } else if (!tokenChanged) {
            // A change made for a token that has been replaced since does not count.
            applied = wanted;
        }
    };
    if (wanted == ServerContext::S2) {
        PushMessaging::Subscribe(TOPIC, done);
    } else {
        PushMessaging::Unsubscribe(TOPIC, done);
    }
}

void S2PushTopic::OnTokenChanged() {
    applied = kNotApplied;
    // Makes a request already under way end without setting applied, so that Tick sends another
    // for the new token.
    tokenChanged = true;
}

void S2PushTopic::Tick() {
    if (applied == kNotApplied) Sync();
}

}  // namespace vorlane
