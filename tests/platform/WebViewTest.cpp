/*
 * Loads pages through the lockstep cloud client and records what a view reports as words in one
 * string, so a comparison checks the events and their order.
 */
#include "platform/web/WebView.h"

#include "platform/cloud/Cloud.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

class WebViewTest : public EngineTest {
protected:
    WebViewTest() {
        Cloud::Client().Start({.lockstep = true});
        WebView::SetPresenter([this](WebView* shown) { events += shown ? "shown " : "gone "; });
        view->Loaded.Add([this] { events += "loaded "; });
        view->Failed.Add([this](const std::string&) { events += "failed "; });
        view->StatusFailed.Add([this](int status) { events += std::to_string(status) + " "; });
    }
    ~WebViewTest() override { Cloud::Client().Stop(); }

    void Load(std::string_view path) {
        view->Load(Cloud::Url(path));
        Cloud::Client().Settle();
    }

    // Declared before view and so destroyed after it, since a shown view reports its going through
    // the presenter, which appends here.
    std::string events;
    std::unique_ptr<WebView> view = std::make_unique<WebView>();
};

TEST_F(WebViewTest, ShowsTheNoticesUntilThePageAsksToClose) {
    Cloud::Client().OperatorSet("web_notices/patch",
                                Json::Object({{"title", "<Patch>"}, {"body", "One\nTwo"}, {"date", 1}}));
    // The handler destroys the view while PostMessage is still running on it, and the presenter
    // must still hear that it is gone.
    view->MessageReceived.Add([this](const std::string&) { view.reset(); });
    Load("/notice.html?lang=en");
    EXPECT_THAT(view->Page().blocks, testing::Contains(testing::Field(&WebPage::Block::text, "<Patch>")));
    EXPECT_THAT(view->Page().blocks, testing::Contains(testing::Field(&WebPage::Block::text, "One\nTwo")));

    view->SetVisible(true);
    view->PostMessage("close");
    EXPECT_EQ(events, "loaded shown gone ");
}

TEST_F(WebViewTest, TellsAnErrorStatusFromNoAnswerAndDropsAnAbandonedLoad) {
    view->SetVisible(true);
    // Not settled, so the next Load replaces this one while it is pending and no event of it
    // appears.
    view->Load(Cloud::Url("/notice.html"));
    Load("/no-such-page");
    Cloud::Client().SetOffline(true);
    Load("/notice.html");
    // The view is visible but no page has loaded, so the presenter is not called.
    EXPECT_EQ(events, "404 failed ");
}

}  // namespace
}  // namespace vorlane
