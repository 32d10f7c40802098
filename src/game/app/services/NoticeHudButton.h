#pragma once

#include <string>
#include "engine/Component.h"

namespace vorlane {

struct HttpResponse;

/// Opens the notice page, and shows the child "RedDot" while there is a notice that the player has not seen.
class NoticeHudButton : public Component {
public:
    static constexpr const char* SEEN_KEY = "Local_NoticeSeenId";
    static constexpr float POLL_SEC = 600;
    /// On the notice host, which is a setting.
    static constexpr const char* LATEST_URL = "/notice/latest.json";

    void OnClick();
    void Refresh();

private:
    void OnCreate() override { Refresh(); }
    void OnEnable() override { _nextPoll = 0; }
    void OnAppFocus(bool focused) override;
    void OnFrame() override;

    void Fetch();
    void OnFetched(const HttpResponse& response);

    std::string _latestId;
    double _nextPoll = 0;
    bool _fetching = false;
};

}  // namespace vorlane
