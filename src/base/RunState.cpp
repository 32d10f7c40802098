#include "base/RunState.h"

#include <mutex>
#include <vector>

namespace vorlane {

namespace {

std::vector<std::function<void()>>& Forgettings() {
    // Never destroyed: a variable may be kept from static initialisation in any order, and its owner outlive this.
    static auto& forgettings = *new std::vector<std::function<void()>>;
    return forgettings;
}

// Statics are first used on any thread (the cloud client's and the play timer's beside the game's), so two may note
// their values at once.
std::mutex& ForgettingsLock() {
    static auto& lock = *new std::mutex;
    return lock;
}

}  // namespace

bool RunState::OnNewRun(std::function<void()> forget) {
    const std::scoped_lock hold(ForgettingsLock());
    Forgettings().push_back(std::move(forget));
    return true;
}

void RunState::StartNewRun() {
    // By index, and each run without the lock: a forgetting may build a value whose first use keeps more.
    for (std::size_t i = 0;; ++i) {
        std::function<void()> forget;
        {
            const std::scoped_lock hold(ForgettingsLock());
            if (i >= Forgettings().size()) return;
            forget = Forgettings()[i];
        }
        forget();
    }
}

}  // namespace vorlane
