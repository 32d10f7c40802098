/*
 * Counts the visible banners of all instances and calls their shared presenter only when the first
 * appears or the last is destroyed.
 */
#include "platform/ads/BannerAd.h"

#include <utility>

#include "base/RunState.h"
#include "engine/Errors.h"
#include "engine/Tasks.h"
#include "platform/ads/AdService.h"

namespace vorlane {
namespace {

int visibleCount = 0;

BannerAd::Presenter& ThePresenter() {
    static BannerAd::Presenter presenter;
    [[maybe_unused]] static const bool kept = RunState::Keep(presenter, visibleCount);
    return presenter;
}

void Present(bool visible) {
    if (ThePresenter()) Errors::Guard("BannerAd", [visible] { ThePresenter()(visible); });
}

}  // namespace

void BannerAd::SetPresenter(Presenter presenter) {
    ThePresenter() = std::move(presenter);
}

BannerAd::~BannerAd() {
    if (visible && --visibleCount == 0) Present(false);
}

void BannerAd::Load() {
    // The weak pointer lets a banner be destroyed before the posted work runs, which then does
    // nothing.
    MainThread::Post([watched = std::weak_ptr(lifeline)] {
        if (const auto banner = watched.lock()) (*banner)->FinishLoad();
    });
}

void BannerAd::FinishLoad() {
    if (const std::string error = AdService::LoadError(unitId); !error.empty()) {
        LoadFailed(error);
        return;
    }
    // Loading a visible banner again does not count it twice. A second banner raises the count to
    // 2 and presents nothing.
    if (!std::exchange(visible, true) && ++visibleCount == 1) Present(true);
    Loaded();
}

}  // namespace vorlane
