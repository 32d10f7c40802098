/*
 * Follows nodes of the realtime database and hands their values to plain functions. Follow
 * registers a document, applies its cached copy and starts a routine that waits and then attaches
 * the listener. Each answer then goes through OnAnswer, which applies and stores a value, or
 * detaches after an error and may start the same routine again. The registry owns the documents
 * and keeps them until a new run begins, which is why routines and listeners can hold a bare
 * pointer to them.
 */
#include "game/stats/tuning/RemoteDocument.h"

#include <utility>
#include <vector>

#include "base/RunState.h"
#include "engine/Errors.h"
#include "engine/Time.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/util/Debug.h"
#include "game/stats/tuning/RemoteCfgCache.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

namespace {

std::vector<RemoteDocument*>& Followed() {
    // Never destroyed: at exit the cloud client that the listeners are attached to may be gone first.
    static auto& followed = *new std::vector<RemoteDocument*>;
    return followed;
}

// A new run follows what it asks for itself. The last run's routines have stopped with its frame loop.
const bool kForgotten = RunState::OnNewRun([] {
    // The list is emptied before the deletions, so it never holds a dangling pointer.
    for (RemoteDocument* document : std::exchange(Followed(), {})) delete document;
});

}  // namespace

RemoteDocument& RemoteDocument::Follow(std::string_view path, Apply apply, RemoteOptions options) {
    std::vector<RemoteDocument*>& followed = Followed();
    for (RemoteDocument* document : followed) {
        if (document->apply == apply && document->path == path) return *document;
    }
    RemoteDocument& document = *followed.emplace_back(new RemoteDocument(path, apply, std::move(options)));
    // Comes before the routine starts, so a cached value cannot overwrite a newer one from the
    // server.
    document.ApplyCachedCopy();
    StartGlobal(document.AttachAfter(document.options.firstDelaySeconds));
    return document;
}

void RemoteDocument::ReadOnce(std::string_view path, Apply apply) {
    // Captures just the function pointer, so the answer depends on no object that must outlive the
    // read.
    Cloud::Database().Read(std::string(path), [apply](const CloudResult& answer) {
        if (answer.Ok()) apply(answer.value);
    });
}

RemoteDocument::RemoteDocument(std::string_view path, Apply apply, RemoteOptions options)
    : path(path), apply(apply), options(std::move(options)) {}

void RemoteDocument::ApplyCachedCopy() const {
    if (options.cacheKey.empty()) return;
    const Json copy = RemoteCfgCache::Load(options.cacheKey);
    if (!copy.IsNull()) Errors::Guard(path, [&] { apply(copy); });
}

Routine RemoteDocument::AttachAfter(float seconds) {
    if (seconds > 0) co_await RealSeconds(seconds);
    if (options.waitForTables) co_await Until([] { return DataTableLoader::Loaded.load(); });
    attachedAt = Time::Unscaled();
    listener = Cloud::Database().Listen(path, [this](const CloudResult& answer) { OnAnswer(answer); });
}

void RemoteDocument::OnAnswer(const CloudResult& answer) {
    if (!answer.Ok()) {
        VORLANE_LOG_WARNING("[RemoteDocument] {0} stopped: {1}", path, answer.message);
        listener.Detach();
        // Without retrySeconds the document stays detached, and the values applied last remain.
        if (options.retrySeconds) StartGlobal(AttachAfter(*options.retrySeconds));
        return;
    }

    loaded = true;
    Errors::Guard(path, [&] {
        apply(answer.value);
        // Stored only after apply has returned: a value that makes it throw is not kept for the
        // next start.
        Store(answer.value);
    });
}

void RemoteDocument::Store(const Json& value) const {
    if (options.cacheKey.empty()) return;
    if (value.IsObject()) {
        RemoteCfgCache::Save(options.cacheKey, value.Dump());
    } else {
        // A node that is absent or no longer a map also loses its copy, or the next start would
        // apply outdated values.
        Preferences::DeleteKey(options.cacheKey);
        Preferences::Flush();
    }
}

}  // namespace vorlane
