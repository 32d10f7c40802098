#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/Event.h"
#include "platform/web/WebPage.h"

namespace vorlane {

struct HttpResponse;

/// A web page inside the game, such as the notices. It is on screen while it is both loaded and
/// visible, and goes when it is destroyed.
class WebView {
public:
    /// Gets the view to put on screen, and null when that view goes. The screen lays out Page(), and
    /// its close button calls `PostMessage("close")`.
    using Presenter = std::function<void(WebView* view)>;
    static void SetPresenter(Presenter presenter);

    WebView() = default;
    ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    /// Raises one of Loaded, Failed and StatusFailed on a later frame, unless another load has begun
    /// or the view is gone by then.
    void Load(const std::string& url);
    /// Hidden at first.
    void SetVisible(bool show);

    const WebPage& Page() const { return page; }
    /// Sends a message from the page to the view's owner, who may destroy the view on hearing it.
    void PostMessage(const std::string& message) { MessageReceived(message); }

    Event<> Loaded;
    /// No answer came.
    Event<const std::string&> Failed;
    /// The host answered with this error status.
    Event<int> StatusFailed;
    Event<const std::string&> MessageReceived;

private:
    void OnResponse(const HttpResponse& response);
    void Present();

    WebPage page;
    bool loaded = false;
    bool visible = false;
    /// Watched by the load under way.
    std::shared_ptr<WebView*> lifeline;
};

}  // namespace vorlane
