/*
 * Checks that a growth pack's extra days come from the server's own figures and are recorded once
 * for each transaction. Purchases go through recordGrowthPack, and the device then reads its
 * record but cannot write to it.
 */
#include "support/CloudTestbed.h"

namespace vorlane {
namespace {

class GrowthPackFunctionsTest : public CloudTestbed {
protected:
    TestDevice& device = NewDevice();
    const std::string uid = device.SignInAsGuest();
};
VORLANE_TEST_BOTH_BACKENDS(GrowthPackFunctionsTest);

TEST_P(GrowthPackFunctionsTest, APurchaseAddsItsOwnDaysOnceAndTheDeviceCannotWriteThemItself) {
    // The call claims 365 days, yet 7 are recorded.
    const CloudResult first =
        device.Call("recordGrowthPack", R"({"bmKey": 800990, "transactionId": "standin-7", "days": 365})"_json);
    ASSERT_TRUE(first.Ok()) << first.message;
    EXPECT_EQ(first.value["days"].AsInt64(), 7) << "the server's days, not the call's";
    const std::int64_t at = first.value["at"].AsInt64();
    EXPECT_GT(at, 0);

    // The same purchase again changes nothing; another one adds its own extension.
    EXPECT_EQ(device.Call("recordGrowthPack", R"({"bmKey": 800990, "transactionId": "standin-7"})"_json)
                  .value["at"]
                  .AsInt64(),
              at);
    // The product key is accepted as text as well as a number. The record then holds two entries,
    // one under each transaction id.
    ASSERT_TRUE(device.Call("recordGrowthPack", R"({"bmKey": "800989", "transactionId": "standin-8"})"_json).Ok());
    const CloudResult record = device.Read("growth_boost/" + uid + "/ext");
    ASSERT_TRUE(record.Ok());
    EXPECT_EQ(record.value.Size(), 2u);
    EXPECT_EQ(record.value["standin-8"]["days"].AsInt64(), 3);

    EXPECT_EQ(device.Call("recordGrowthPack", R"({"bmKey": 800976, "transactionId": "t"})"_json).message,
              "invalid_product");
    EXPECT_EQ(device.Call("recordGrowthPack", R"({"bmKey": 800991, "transactionId": "../x"})"_json).message,
              "invalid_transaction");
    EXPECT_FALSE(device.Set("growth_boost/" + uid + "/ext/mine", R"({"at": 1, "days": 300})"_json).Ok());
}

}  // namespace
}  // namespace vorlane
