#pragma once

#include <string>
#include "engine/Component.h"
#include "platform/web/WebView.h"

namespace vorlane {

/// Shows the notice page inside the game. There is one at a time, and it outlives scenes.
class NoticeWebView : public Component {
public:
    /// On the notice host, which is a setting.
    static constexpr const char* PAGE_URL = "/notice.html";

    static void Open();
    static void Close();
    static bool IsOpen() { return static_cast<bool>(_open); }
    static std::string BuildUrl();

private:
    void OnLateFrame() override;
    void OnAppPause(bool paused) override;
    void OnDestroy() override { _wv.SetVisible(false); }

    void Show(const std::string& url);
    void OnLoaded();
    void OnLoadError();

    static constinit inline Ref<NoticeWebView> _open;

    WebView _wv;
    double _openedAt = 0;
    bool _loaded = false;
};

}  // namespace vorlane
