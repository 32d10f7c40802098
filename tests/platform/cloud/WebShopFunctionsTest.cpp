/*
 * Asks for web shop tokens as a guest and checks that each request gets its own, that an empty
 * payload or a foreign cid is refused by name, and that the stored token stays out of the client's
 * reach.
 */
#include "support/CloudTestbed.h"

namespace vorlane {
namespace {

class WebShopFunctionsTest : public CloudTestbed {
protected:
    TestDevice& device = NewDevice();
    const std::string uid = device.SignInAsGuest();
};
VORLANE_TEST_BOTH_BACKENDS(WebShopFunctionsTest);

TEST_P(WebShopFunctionsTest, ATokenIsIssuedForTheCallerAloneAndNeverForAnotherCharacter) {
    const CloudResult first =
        device.Call("xsollaDeeplinkToken", R"({"operationPayload": "op%3D1", "country": "KR"})"_json);
    ASSERT_TRUE(first.Ok()) << first.message;
    const std::string token = first.value["token"].AsText();
    EXPECT_EQ(token.size(), 48U);
    // The same payload sent again must give a different token, here also without a country.
    EXPECT_NE(device.Call("xsollaDeeplinkToken", R"({"operationPayload": "op%3D1"})"_json).value["token"].AsText(),
              token);
    EXPECT_EQ(device.Call("xsollaDeeplinkToken", R"({"operationPayload": ""})"_json).message, "invalid_payload");
    EXPECT_EQ(device.Call("xsollaDeeplinkToken", R"({"operationPayload": "x", "cid": "someone"})"_json).message,
              "foreign_cid");
    // The read goes through the caller's own database client, so even the device that was given
    // the token may not look it up.
    EXPECT_FALSE(device.Await([&](auto done) { device.database.Read("webshop_tokens/" + token, done); }).Ok());
}

}  // namespace
}  // namespace vorlane
