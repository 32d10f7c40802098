/*
 * Records mileage changes in a local JSON file of limited length and pushes them to the cloud
 * database. Log is the entry point: it adds to a list held in memory, rewrites the file from it,
 * then pushes the same entry if a cid is known. A caller that wants a reason recorded sets
 * NextReason before the change.
 */
#include "game/content/shop/MileageLogger.h"

#include <optional>
#include <utility>
#include <vector>

#include "base/Clock.h"
#include "base/JsonMapping.h"
#include "game/app/server/ServerContext.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

struct Entry {
    std::int64_t d = 0;
    std::int64_t b = 0;
    std::int64_t a = 0;
    std::string r;
    std::int64_t t = 0;
    VORLANE_JSON_FIELDS(d, b, a, r, t);
};

struct Ring {
    std::vector<Entry> list;
    VORLANE_JSON_FIELDS(list);
};

/// Read from the file on the first change of the run.
std::optional<Ring>& Loaded() {
    static std::optional<Ring> ring;
    [[maybe_unused]] static const bool kept = RunState::Keep(ring);
    return ring;
}

// The empty ring is put in place before reading, so a missing or unreadable file leaves an empty
// list and the file isn't read again while the ring is held.
Ring& LoadedRing() {
    std::optional<Ring>& ring = Loaded();
    if (ring) return *ring;
    ring.emplace();
    const std::string path = MileageLogger::LocalPath();
    if (Files::Exists(path)) {
        if (const std::optional<std::string> text = Files::Read(path)) {
            *ring = FromJsonText<Ring>(*text).value_or(Ring());
        }
    }
    return *ring;
}

}  // namespace

std::string MileageLogger::LocalPath() {
    return DataFolder::PathOf("mileage_log.json");
}

void MileageLogger::Log(std::int64_t delta, std::int64_t before, std::int64_t after) {
    // Leaves before NextReason is taken, so a reason set for a zero change stays for the next real
    // one.
    if (delta == 0) return;
    Entry entry{.d = delta,
                .b = before,
                .a = after,
                .r = NextReason.empty() ? "unknown" : std::exchange(NextReason, {}),
                .t = Clock::UnixMs()};

    Ring& ring = LoadedRing();
    ring.list.push_back(entry);
    // Drops the oldest entries from the front: with a maximum of 3, a fourth entry pushes out the
    // first.
    if (ring.list.size() > LOCAL_MAX) ring.list.erase(ring.list.begin(), ring.list.end() - LOCAL_MAX);
    Files::WriteAtomic(LocalPath(), ToJsonText(ring));

    const std::string cid = ServerContext::Cid();
    if (cid.empty()) return;
    Json pushed;
    pushed.Set("d", entry.d).Set("b", entry.b).Set("a", entry.a).Set("r", entry.r).Set("t", entry.t);
    Cloud::Database().Push("mileage_log/" + cid, std::move(pushed));
}

}  // namespace vorlane
