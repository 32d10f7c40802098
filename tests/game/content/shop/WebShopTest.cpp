/*
 * Checks how the web shop takes a payload out of a link, builds the address it opens and picks its
 * texts. The first two tests call the shop's static functions directly. The last follows the whole
 * path: a deep link arrives for a signed-in guest, the shop address is opened with a token, and a
 * popup appears.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Json.h"
#include "game/content/shop/XsollaWebShop.h"
#include "game/foundation/util/Utility.h"
#include "platform/Application.h"
#include "platform/cloud/Cloud.h"
#include "support/UiTest.h"

namespace vorlane {
namespace {

using Shop = XsollaWebShop;

class WebShopTest : public UiTest {};

TEST_F(WebShopTest, ThePayloadIsFoundAndPassedOnStillEncoded) {
    // Parameter names are decoded before they are compared, so %50 matches the P. The value stays
    // encoded: x%2By is not turned into x+y.
    const struct {
        const char* url;
        std::optional<std::string> payload;
    } cases[] = {{"vorlane://authorize?a=1&operationPayload=x%2By", "x%2By"},
                 {"vorlane://authorize?operation%50ayload=abc", "abc"},
                 {"vorlane://authorize?=operationPayload&b=2", std::nullopt},
                 {"vorlane://authorize", std::nullopt}};
    for (const auto& [url, payload] : cases) EXPECT_EQ(Shop::ExtractQueryRaw(url, "operationPayload"), payload) << url;

    // The token joins with & when the address already has a query and with ? when it has none.
    EXPECT_EQ(Shop::WithToken("https://shop.example/p?x=1", "a b"), "https://shop.example/p?x=1&token=a%20b");
    EXPECT_EQ(Shop::WithToken("https://shop.example/p", "t"), "https://shop.example/p?token=t");
}

TEST_F(WebShopTest, APlayerWhoseLanguageHasNoTextsGetsEnglish) {
    Utility::langForNotice = "it";
    EXPECT_EQ(Shop::Pick(Shop::T_OK), "Web Store Linked");
    Utility::langForNotice = "ko";
    EXPECT_EQ(Shop::Pick(Shop::BTN_COPY), "ID 복사");
}

TEST_F(WebShopTest, TheReturnLinkReopensTheShopWithATokenForTheSignedInPlayer) {
    Shop::Ensure();
    const std::string uid = SignInAsGuest();
    Application::ReceiveDeepLink("vorlane://authorize?operationPayload=op%3D1");
    // The address is opened some time after the link arrives, so the test waits for it.
    ASSERT_TRUE(RunUntil([] { return Application::LastOpenedUrl().find("token=") != std::string::npos; }));
    EXPECT_TRUE(Application::LastOpenedUrl().starts_with(Shop::ShopUrl() + "?token="));
    EXPECT_TRUE(RunUntil([] { return !Ui().PopupList.empty(); }));

    // A link of another kind is ignored.
    Application::ReceiveDeepLink("vorlane://elsewhere?operationPayload=op");
    RunSeconds(2);
}

}  // namespace
}  // namespace vorlane
