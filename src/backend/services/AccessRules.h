#pragma once

#include <functional>
#include <span>

#include "backend/protocol/Request.h"
#include "backend/services/Services.h"

namespace vorlane::backend {

/// The two stores, whose paths are apart.
enum class Area { Tree, Documents };

/// The node or document at `path`, whoever asks.
Json ReadFrom(const Services& services, Area area, const Path& path);

/// A device's write as a rule sees it: the whole node that the rule covers, before and after.
struct Change {
    const Services& services;
    const Caller& caller;
    const Path& node;
    const Json& before;
    const Json& after;
};

/// Throws a Refusal unless the caller may read all of `path`. What no rule allows is refused. This form judges by
/// the rules alone, as a request is foreseen; the one with the services also by what the store holds, as it runs.
void CheckRead(Area area, const Path& path, const Caller& caller);
void CheckRead(const Services& services, Area area, const Path& path, const Caller& caller);

/// The paths that a write changes: given as they are, or as those of a request's writes, without copying them.
class WrittenPaths {
public:
    WrittenPaths(std::span<const Path> paths) : paths(paths) {}
    WrittenPaths(std::span<const Write> writes) : writes(writes) {}

    size_t size() const { return writes.empty() ? paths.size() : writes.size(); }
    const Path& operator[](size_t i) const { return writes.empty() ? paths[i] : writes[i].path; }

private:
    std::span<const Path> paths;
    std::span<const Write> writes;
};

/// Runs `write`, which changes `paths`, if the caller may write there, and throws a Refusal if he may not or if the
/// outcome breaks a rule. It must run in a transaction, which that undoes.
void WriteChecked(const Services& services, Area area, WrittenPaths paths, const Caller& caller,
                  const std::function<void()>& write);

/// What a write of `paths` by `caller` reads, the tree's own reads and WriteChecked's, added to `foreseen`: nothing
/// for a path that no rule lets him write.
void ForeseeWriteChecked(Area area, WrittenPaths paths, const Caller& caller, Foreseen& foreseen);

}  // namespace vorlane::backend
