#include "backend/Acknowledgements.h"

#include <cstdint>
#include <exception>

#include "base/Log.h"

namespace vorlane::backend {

Acknowledgements::Acknowledgements(std::function<void()> sync)
    : sync(std::move(sync)), queue(SIZE_MAX, [this](std::vector<Held>& held) { Release(held); }) {}

void Acknowledgements::Push(std::vector<Action> sends, std::vector<Action> lost) {
    queue.Push({std::move(sends), std::move(lost)});
}

void Acknowledgements::Release(std::vector<Held>& held) {
    if (!failed) {
        try {
            sync();
        } catch (const std::exception& fault) {
            // A failed wait may have dropped pages that no later wait would write again, so none is trusted after it.
            Log::Error("[Backend] the disk failed under committed work, which is acknowledged no more: {0}",
                       fault.what());
            failed = true;
        }
    }
    for (const Held& each : held) {
        for (const Action& action : failed ? each.lost : each.sends) action();
    }
}

}  // namespace vorlane::backend
