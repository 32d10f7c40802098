#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/Event.h"

namespace vorlane {

/// A strip at the bottom of the screen, shown from when it has loaded until it is destroyed.
class BannerAd {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 50;

    /// Shows or hides the strip.
    using Presenter = std::function<void(bool visible)>;
    static void SetPresenter(Presenter presenter);

    explicit BannerAd(std::string unitId) : unitId(std::move(unitId)) {}
    ~BannerAd();
    BannerAd(const BannerAd&) = delete;
    BannerAd& operator=(const BannerAd&) = delete;

    /// Raises Loaded or LoadFailed on a later frame, unless the banner is gone by then.
    void Load();

    Event<> Loaded;
    Event<const std::string&> LoadFailed;

private:
    void FinishLoad();

    std::string unitId;
    bool visible = false;
    /// Watched by a load under way.
    std::shared_ptr<BannerAd*> lifeline = std::make_shared<BannerAd*>(this);
};

}  // namespace vorlane
