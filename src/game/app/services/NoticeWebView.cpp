/*
 * Opens the notice page in a web view held by one persistent object. Open creates the object and
 * starts the load, and the view is made visible when the page has loaded. The page's own "close"
 * message, the back key, a pause of the app and a failed load all end in Close, which destroys the
 * object.
 */
#include "game/app/services/NoticeWebView.h"

#include "base/Encoding.h"
#include "base/Format.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "game/app/services/PipBridge.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Application.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

namespace {

/// A press of the back key sooner than this was meant for something else.
constexpr double kBackKeyDelay = 0.3;

}  // namespace

void NoticeWebView::Open() {
    // A second call leaves the page that is open as it is.
    if (IsOpen()) return;
    _open = Scene::AddPersistent<NoticeWebView>("NoticeWebView");
    _open->Show(BuildUrl());
    // Comes after `_open` is set, so IsOpen() already answers true.
    PipBridge::Recheck();
}

void NoticeWebView::Close() {
    // Destroying the node leads to OnDestroy, which hides the view.
    if (IsOpen()) _open->node->Destroy();
}

std::string NoticeWebView::BuildUrl() {
    return Format("{0}?lang={1}&v={2}", Cloud::Url(PAGE_URL), UrlEncode(Utility::GetLangForNotice()),
                  UrlEncode(Application::Version()));
}

void NoticeWebView::Show(const std::string& url) {
    _openedAt = Time::RealSinceStart();
    // Handlers are added before Load, so that no early result is missed. This one needs no Bind,
    // as Close is static and touches no member.
    _wv.MessageReceived.Add([](const std::string& message) {
        if (message == "close") Close();
    });
    _wv.Failed.Add(Bind([this](const std::string&) { OnLoadError(); }));
    _wv.StatusFailed.Add(Bind([this](int) { OnLoadError(); }));
    _wv.Loaded.Add(Bind(&NoticeWebView::OnLoaded));
    _wv.Load(url);
}

void NoticeWebView::OnLoaded() {
    _loaded = true;
    _wv.SetVisible(true);
}

void NoticeWebView::OnLoadError() {
    // A failure reported after the page is up neither closes it nor shows a message.
    if (_loaded) return;
    // The page goes first, even where there is no UISystem to show the message.
    Close();
    if (!UISystem::Instance) return;
    UISystem::Instance->SetMsg(UiText::Get("UI_NOTICE_LOAD_FAIL",
                                           "공지를 불러오지 못했습니다. 잠시 후 다시 시도해 주세요.",
                                           "Couldn't load notices. Please try again later."));
}

void NoticeWebView::OnLateFrame() {
    // Late, so that the screens underneath still see the page open when they look at the key.
    if (Input::BackPressed() && Time::RealSinceStart() - _openedAt > kBackKeyDelay) Close();
}

void NoticeWebView::OnAppPause(bool paused) {
    if (paused) Close();
}

}  // namespace vorlane
