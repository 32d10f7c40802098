#include "game/foundation/save/SaveDeferral.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "base/RunState.h"
#include "engine/Errors.h"
#include "engine/FrameLoop.h"
#include "engine/Time.h"
#include "game/foundation/save/LocalDataManager.h"
#include "platform/FolderSyncs.h"

namespace vorlane {

namespace {

/// In the order of `SaveDeferral::Kind`.
constexpr std::array<void (LocalDataManager::*)(), SaveDeferral::KIND_COUNT> kImmediateSaves = {
    &LocalDataManager::SaveEquipItemsNow, &LocalDataManager::SaveMaterialsNow, &LocalDataManager::SaveJewelsNow,
    &LocalDataManager::SavePiecesNow,     &LocalDataManager::SaveUseItemsNow,  &LocalDataManager::SaveCollectionNow};

constinit int depth = 0;
constinit int scopeFrame = 0;
constinit std::array<bool, SaveDeferral::KIND_COUNT> pending = {};
/// The unscaled time at which the debounced saves are due.
constinit std::optional<double> flushAt;
/// The UntilFrameEnd tokens that live, and the pending kinds that the frame's end writes.
constinit int untilFrameEnd = 0;
constinit std::array<bool, SaveDeferral::KIND_COUNT> dueAtFrameEnd = {};
const bool kKept = RunState::Keep(depth, scopeFrame, pending, flushAt, untilFrameEnd, dueAtFrameEnd);

}  // namespace

/// Writes the debounced saves when they are due, and before the game may be killed.
class SaveDeferral::Runner : public Component {
public:
    void OnFrame() override {
        CheckLeak();
        if (flushAt && Time::Unscaled() >= *flushAt) Flush();
    }
    void OnAppPause(bool paused) override {
        if (paused) Flush();
    }
    void OnAppQuit() override { Flush(); }
};

void SaveDeferral::Begin() {
    CheckLeak();
    if (depth++ == 0) scopeFrame = Time::FrameCount();
}

void SaveDeferral::End() {
    if (depth > 0 && --depth == 0) Flush();
}

void SaveDeferral::CheckLeak() {
    if (depth == 0 || Time::FrameCount() == scopeFrame) return;
    depth = 0;
    Flush();
}

void SaveDeferral::BeginUntilFrameEnd() {
    ++untilFrameEnd;
}

void SaveDeferral::EndUntilFrameEnd() {
    untilFrameEnd = std::max(untilFrameEnd - 1, 0);
}

bool SaveDeferral::Hold(Kind kind, bool debounce) {
    CheckLeak();
    if (depth == 0 && !debounce && untilFrameEnd > 0) {
        pending.at(ToInt(kind)) = true;
        dueAtFrameEnd.at(ToInt(kind)) = true;
        // The frame's work lasts for the process, and each run finds it there.
        [[maybe_unused]] static const bool added = [] {
            FrameLoop::Add(FramePhase::EndOfFrame, &SaveDeferral::WriteAtFrameEnd);
            return true;
        }();
        return true;
    }
    if (depth == 0 && !debounce) return false;

    pending.at(ToInt(kind)) = true;
    if (depth == 0) {
        // Later saves do not push the time back, or a steady stream would never be written.
        if (!flushAt) flushAt = Time::Unscaled() + DEBOUNCE_SEC;
        EnsureRunner();
    }
    return true;
}

void SaveDeferral::Flush() {
    const auto due = pending;
    ClearPending();
    const Ref<LocalDataManager> store = LocalDataManager::Existing();
    if (!store || store->isDataDeleted || store->suspendAutoSave) return;

    // The lists written together, and the preferences that mark the save as not yet in the cloud, give their new names
    // with one sync of their folder after the last: each file stands whole on its own, old or new, and nothing here
    // tells a server what was saved.
    const FolderSyncs together;
    // Guarded, since a scope's destructor comes here.
    Errors::Guard("deferred saves", [&] {
        for (std::size_t kind = 0; kind < due.size(); ++kind) {
            if (due[kind]) std::invoke(kImmediateSaves[kind], *store);
        }
    });
}

void SaveDeferral::WriteAtFrameEnd() {
    const auto due = std::exchange(dueAtFrameEnd, {});
    const Ref<LocalDataManager> store = LocalDataManager::Existing();
    // As the debounced saves, with one sync of the folder.
    const FolderSyncs together;
    for (std::size_t kind = 0; kind < due.size(); ++kind) {
        // A scope or an action that ended first has written it.
        if (!due[kind] || !std::exchange(pending[kind], false)) continue;
        if (!store || store->isDataDeleted || store->suspendAutoSave) continue;
        Errors::Guard("saves held to the frame's end", [&] { std::invoke(kImmediateSaves[kind], *store); });
    }
    if (!HasPending()) flushAt.reset();
}

bool SaveDeferral::HasPending() {
    return std::ranges::count(pending, true) > 0;
}

void SaveDeferral::ClearPending() {
    pending = {};
    dueAtFrameEnd = {};
    flushAt.reset();
}

void SaveDeferral::Cancel() {
    ClearPending();
    depth = 0;
}

void SaveDeferral::EnsureRunner() {
    static constinit Ref<Runner> runner;
    if (!runner) runner = Scene::AddPersistent<Runner>("SaveDeferral");
}

}  // namespace vorlane
