#pragma once

#include <functional>
#include <memory>

namespace vorlane {

/// The status and navigation bars around a phone's window. A desktop has none; a phone's host installs its own.
class SystemBars {
public:
    static constexpr int kStatusBars = 1;
    static constexpr int kNavigationBars = 2;

    virtual ~SystemBars() = default;

    /// Null where there are no such bars.
    static std::shared_ptr<SystemBars>& Current() {
        static std::shared_ptr<SystemBars> current;
        return current;
    }

    /// The calls below may be made only from work handed to this one.
    virtual void RunOnUiThread(std::function<void()> work) = 0;

    virtual void SetSystemUiVisibility(int flags) = 0;
    // From API level 30. The last two do nothing for a window without an insets controller.
    virtual void SetDecorFitsSystemWindows(bool fits) = 0;
    virtual void SetSystemBarsBehavior(int behavior) = 0;
    virtual void Hide(int bars) = 0;
};

}  // namespace vorlane
