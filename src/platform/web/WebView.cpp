/*
 * Fetches a page, turns it into a WebPage and hands the view to one shared presenter while the
 * view is both loaded and visible. One pointer records the view on screen, so a view that is shown
 * later takes the place of the earlier one.
 */
#include "platform/web/WebView.h"

#include <utility>

#include "engine/Errors.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

constexpr double kTimeoutSeconds = 15;

WebView* viewOnScreen = nullptr;

WebView::Presenter& ThePresenter() {
    static WebView::Presenter presenter;
    return presenter;
}

void PutOnScreen(WebView* view) {
    viewOnScreen = view;
    // The record above is kept even when no presenter is set.
    if (ThePresenter()) Errors::Guard("WebView", [view] { ThePresenter()(view); });
}

}  // namespace

void WebView::SetPresenter(Presenter presenter) {
    ThePresenter() = std::move(presenter);
}

WebView::~WebView() {
    // Takes the view off the screen, so that viewOnScreen does not point to a destroyed one.
    SetVisible(false);
}

void WebView::Load(const std::string& url) {
    // Replacing the lifeline ends the previous one, so the answer to an earlier Load finds its
    // weak pointer expired and is dropped.
    lifeline = std::make_shared<WebView*>(this);
    Cloud::Http().Get(url, kTimeoutSeconds, [watched = std::weak_ptr(lifeline)](const HttpResponse& response) {
        if (const auto view = watched.lock()) (*view)->OnResponse(response);
    });
}

void WebView::SetVisible(bool show) {
    if (std::exchange(visible, show) != show) Present();
}

void WebView::OnResponse(const HttpResponse& response) {
    if (!response.Answered()) {
        Failed(response.error);
    } else if (!response.Ok()) {
        StatusFailed(response.status);
    } else {
        page = WebPage::FromHtml(response.body);
        loaded = true;
        // Comes after the page is stored, so the presenter finds the new text. A failed load never
        // gets here, and the page loaded before stays.
        Present();
        Loaded();
    }
}

void WebView::Present() {
    if (loaded && visible) {
        PutOnScreen(this);
    } else if (viewOnScreen == this) {
        PutOnScreen(nullptr);
    }
}

}  // namespace vorlane
