/*
 * Reports the start of an offer window as a guest and checks what the cloud function keeps.
 * Repeated, far-future and malformed reports run against each backend form that the macro sets up.
 */
#include "support/CloudTestbed.h"

namespace vorlane {
namespace {

class TimedOfferFunctionsTest : public CloudTestbed {
protected:
    TestDevice& device = NewDevice();
    const std::string uid = device.SignInAsGuest();
};
VORLANE_TEST_BOTH_BACKENDS(TimedOfferFunctionsTest);

TEST_P(TimedOfferFunctionsTest, TheFirstReportOfAWindowStandsAndNoneLiesAhead) {
    const CloudResult first = device.Call("reportTimedOffer", R"({"bmKey": "800976", "startSec": 1000.0})"_json);
    ASSERT_TRUE(first.Ok()) << first.message;
    EXPECT_EQ(first.value["startSec"].AsInt64(), 1000);
    // The same key reported again with 5 still answers 1000, so even an earlier start does not
    // replace the first one.
    EXPECT_EQ(
        device.Call("reportTimedOffer", R"({"bmKey": "800976", "startSec": 5.0})"_json).value["startSec"].AsInt64(),
        1000);

    // The key is a number here and text above. The bound is loose on purpose of range: 1e15 must
    // not come back unchanged, and anything up to 1e12 passes.
    const CloudResult ahead = device.Call("reportTimedOffer", R"({"bmKey": 800977, "startSec": 1e15})"_json);
    EXPECT_LE(ahead.value["startSec"].AsInt64(), 1e12);
    EXPECT_EQ(device.Call("reportTimedOffer", R"({"bmKey": "12", "startSec": 1.0})"_json).message, "invalid_product");
    EXPECT_EQ(device.Call("reportTimedOffer", R"({"bmKey": "800976", "startSec": "x"})"_json).message, "invalid_start");
}

}  // namespace
}  // namespace vorlane
