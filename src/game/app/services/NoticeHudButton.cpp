/*
 * Asks the notice host for the id of the latest notice and shows the red dot while that id differs
 * from the one stored as seen. OnFrame starts a request when it is due, OnFetched keeps the id and
 * refreshes the dot, and a click stores the id as seen.
 */
#include "game/app/services/NoticeHudButton.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "engine/Time.h"
#include "game/app/services/NoticeWebView.h"
#include "game/ui/SetShown.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

namespace {

constexpr double kTimeoutSeconds = 10;

}  // namespace

void NoticeHudButton::OnClick() {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    // Before the first answer there is no id, and the stored one must not be overwritten with an
    // empty text.
    if (!_latestId.empty()) {
        Preferences::SetString(SEEN_KEY, _latestId);
        Preferences::Flush();
    }
    Refresh();
    NoticeWebView::Open();
}

void NoticeHudButton::Refresh() {
    SetShown(node->Find("RedDot"), !_latestId.empty() && Preferences::GetString(SEEN_KEY) != _latestId);
}

void NoticeHudButton::OnAppFocus(bool focused) {
    // Polls on the next frame after a return to the game, not up to ten minutes later.
    if (focused) _nextPoll = 0;
}

void NoticeHudButton::OnFrame() {
    if (!_fetching && Time::Unscaled() >= _nextPoll) Fetch();
}

void NoticeHudButton::Fetch() {
    _fetching = true;
    // Counted from the start of the request, so a failed one also waits the full interval.
    _nextPoll = Time::Unscaled() + POLL_SEC;
    // The time keeps caches from answering.
    const std::string url = Concat(Cloud::Url(LATEST_URL), "?t=", Clock::UtcNow().ToUnixSeconds());
    Cloud::Http().Get(url, kTimeoutSeconds, Bind(&NoticeHudButton::OnFetched));
}

void NoticeHudButton::OnFetched(const HttpResponse& response) {
    const Json latest = response.Ok() ? Json::Parse(response.body).value_or(Json()) : Json();
    // A failed or malformed answer keeps the id already known, and so the dot.
    if (!latest["id"].AsText().empty()) _latestId = latest["id"].AsText();
    // Cleared on failure too, or polling would stop for good.
    _fetching = false;
    Refresh();
}

}  // namespace vorlane
