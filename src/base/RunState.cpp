#include "base/RunState.h"

#include <vector>

namespace vorlane {

namespace {

std::vector<std::function<void()>>& Forgettings() {
    // Never destroyed: a variable may be kept from static initialisation in any order, and its owner outlive this.
    static auto& forgettings = *new std::vector<std::function<void()>>;
    return forgettings;
}

}  // namespace

bool RunState::OnNewRun(std::function<void()> forget) {
    Forgettings().push_back(std::move(forget));
    return true;
}

void RunState::StartNewRun() {
    // By index: a forgetting may build a value whose first use keeps more.
    for (std::size_t i = 0; i < Forgettings().size(); ++i) {
        const std::function<void()> forget = Forgettings()[i];
        forget();
    }
}

}  // namespace vorlane
