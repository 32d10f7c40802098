/*
 * Reads the operators' notice, follows its changes and keeps the HUD's rolling text in step with
 * it. The first read is retried until one succeeds; from then on OnNoticeChanged delivers each new
 * value. OnFrame also runs Apply at intervals, because the time window opens and closes, and the
 * HUD comes and goes, without any change of the node.
 */
#include "game/app/services/NoticeManager.h"

#include "arcade/Tolerant.h"
#include "base/Strings.h"
#include "game/app/title/AuthHelper.h"
#include "game/foundation/util/TimedAnswer.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

namespace {

constexpr const char* kNoticePath = "notice";
// With Firebase never ready, each attempt takes 10 + 5 seconds, so the routine gives up after
// about three minutes.
constexpr int kFetchAttempts = 12;
constexpr float kReadySeconds = 10;
constexpr float kRetrySeconds = 5;

}  // namespace

std::optional<NoticeData> NoticeData::Parse(const Json& node) {
    // Anything but a map yields no notice, and Apply then withdraws the one on screen.
    if (!node.IsObject()) return std::nullopt;
    return NoticeData{
        .active = Tolerant::Bool(node["active"]).value_or(false),
        .text = LangText::FromJson(node, "zh_chs", "zh_cht"),
        .startAt = Tolerant::Int64(node["startAt"]).value_or(0),
        .endAt = Tolerant::Int64(node["endAt"]).value_or(0),
        .linkUrl = node["linkUrl"].AsText(),
    };
}

void NoticeManager::FetchAndShow(bool force) {
    NoticeManager& manager = *Instance();
    if (manager._fetched) {
        // The node is already being followed, so nothing is read again; the next frame just
        // applies what is held.
        manager._nextWindowCheck = 0;
    } else {
        manager.Start(manager.FetchAndShowCo(force));
    }
}

std::string NoticeManager::CurrentLinkUrl() {
    return Existing() ? Existing()->_linkUrl : "";
}

Routine NoticeManager::FetchAndShowCo(bool force) {
    // Stops once a read has succeeded. Without `force`, a notice already shown ends it as well.
    for (int attempt = 0; attempt < kFetchAttempts && !_fetched && (force || !_shown); ++attempt) {
        const TimedAnswer<bool> ready;
        AuthHelper::EnsureFirebaseReady(ready.Receiver());
        co_await ready.Within(kReadySeconds);
        if (ready.Or(false)) Cloud::Database().Read(kNoticePath, Bind(&NoticeManager::OnFetched));
        // Also gives the read time to answer before the loop looks at `_fetched` again.
        co_await RealSeconds(kRetrySeconds);
    }
}

void NoticeManager::OnFetched(const CloudResult& result) {
    // `_fetched` stays false, which is what lets the loop try again.
    if (!result.Ok()) return;
    _fetched = true;
    OnNoticeChanged(result.value);
    RemoteDocument::Follow(kNoticePath, OnNoticeChanged);
}

void NoticeManager::OnNoticeChanged(const Json& node) {
    Instance()->_data = NoticeData::Parse(node);
    Instance()->Apply();
}

void NoticeManager::OnFrame() {
    if (!_fetched || Time::Unscaled() < _nextWindowCheck) return;
    _nextWindowCheck = Time::Unscaled() + WINDOW_CHECK_SEC;
    Apply();
}

void NoticeManager::Apply() {
    const Ref<UiManager> hud = UiManager::Instance;
    // The data is kept, and the check in OnFrame comes back to it.
    if (!hud) return;

    const bool isDue = _data && _data->active && IsInsideWindow(_data->startAt, _data->endAt);
    const std::string text = isDue ? _data->text.Pick(NoticeLanguage()) : "";
    // An absent, inactive, untimely or untranslated notice all arrive here as a blank text.
    if (IsBlank(text)) return Withdraw(*hud);

    // Set before the early return below, so that a new link under an unchanged text still counts.
    _linkUrl = _data->linkUrl;
    // Handing the same text over again would restart its scrolling.
    if (text == _appliedMsg && hud == _appliedTo) return;
    hud->SetNotice(text);
    _appliedMsg = text;
    // Remembered with the text, since a new HUD needs the notice even when the text is the same.
    _appliedTo = hud;
    _shown = true;
}

void NoticeManager::Withdraw(UiManager& hud) {
    // A text that another feature has put there since is left alone.
    if (!_appliedMsg.empty() && hud.RollingStr == _appliedMsg) {
        hud.RollingStr.clear();
        hud.IsRolling = false;
        SetShown(hud.RollingNoticeObj, false);
    }
    // Forgotten even if the HUD now shows another text, so that the same notice can be set again
    // when it is next due.
    _appliedMsg.clear();
    _linkUrl.clear();
}

}  // namespace vorlane
