/*
 * Follows a cloud user's sign-in through its life: a guest remembered in a folder, a guest linked
 * to a named credential, a token that expires, and an account that is deleted. The tests drive one
 * or more devices against one service and one clock, so what one device does shows in what another
 * may still read or write. A second device on the same folder stands for the next run of the
 * program; one on its own folder stands for another device.
 */
#include "platform/DataFolder.h"
#include "support/CloudTestbed.h"

namespace vorlane {
namespace {

using CloudAuthTest = CloudTestbed;
VORLANE_TEST_BOTH_BACKENDS(CloudAuthTest);

const CloudCredential kAlice{kGoogleProviderId, "Alice", "correct horse"};

TEST_P(CloudAuthTest, RemembersAGuestAcrossRunsUntilHeSignsOut) {
    const std::string folder = DataFolder::PathOf("cloud");
    const std::string uid = NewDevice(folder).SignInAsGuest();
    // The comparison is exact, so an extra bit for group or others fails it as much as a missing
    // one. That something was stored at all shows below, where the next run finds the user again.
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        EXPECT_EQ(file.status().permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }

    TestDevice& nextRun = NewDevice(folder);
    ASSERT_TRUE(nextRun.auth.CurrentUser()) << "known before any connection";
    EXPECT_EQ(nextRun.auth.CurrentUser()->uid, uid);
    EXPECT_EQ(nextRun.auth.CurrentUser()->createdAtMs, Clock::UnixMs());
    EXPECT_TRUE(nextRun.auth.CurrentUser()->IsAnonymous());
    EXPECT_TRUE(nextRun.Read("saves/" + uid).Ok());

    // Has to be made before the sign-out, while the folder still holds the sign-in; a device made
    // afterwards starts without a user. Its read ends as Cancelled, where the device that signed
    // out itself gets Refused.
    TestDevice& copyOfTheSignIn = NewDevice(folder);
    nextRun.auth.SignOut();
    EXPECT_TRUE(nextRun.Read("saves/" + uid).Refused());
    EXPECT_FALSE(NewDevice(folder).auth.CurrentUser());
    EXPECT_TRUE(copyOfTheSignIn.Read("saves/" + uid).Cancelled());
    EXPECT_FALSE(copyOfTheSignIn.auth.CurrentUser());
}

TEST_P(CloudAuthTest, LinkingKeepsTheUserAndOpensHimToOtherDevices) {
    TestDevice& first = NewDevice();
    const std::string uid = first.SignInAsGuest();
    ASSERT_TRUE(first.Await([&](auto done) { first.auth.Link(kAlice, done); }).Ok());
    EXPECT_EQ(first.auth.CurrentUser()->uid, uid);
    EXPECT_TRUE(first.auth.CurrentUser()->HasProvider(kGoogleProviderId));

    TestDevice& second = NewDevice();
    const std::string guest = second.SignInAsGuest();
    // A failed link or sign-in never costs the current user: after this and both bad passwords the
    // second device is still its guest.
    EXPECT_EQ(second.Await([&](auto done) { second.auth.Link(kAlice, done); }).code, CloudErrorCode::AlreadyExists);
    // Names match without regard to case or outer spaces, so "alice" gets as far as Alice's
    // password. Eleven wrong characters are answered as wrong, five as invalid.
    EXPECT_EQ(second.SignIn({kGoogleProviderId, "alice", "a bad guess"}).message, "wrong_password");
    EXPECT_EQ(second.SignIn({kGoogleProviderId, "alice", "short"}).message, "invalid_password");
    EXPECT_EQ(second.auth.CurrentUser()->uid, guest);

    // Attached with the guest's rights. Signing in as another user must end them, so the last
    // answer heard is a refusal.
    Answers guestSave;
    const CloudListener listener = second.database.Listen("saves/" + guest, guestSave.Callback());
    ASSERT_TRUE(second.SignIn({kGoogleProviderId, " ALICE", kAlice.password}).Ok());
    EXPECT_EQ(second.auth.CurrentUser()->uid, uid);
    EXPECT_TRUE(guestSave.all.back().Refused()) << "a listener does not outlive its user's rights";
}

TEST_P(CloudAuthTest, RenewsAnExpiredTokenWithoutReorderingRequests) {
    TestDevice& device = NewDevice();
    const std::string node = "sessions/" + device.SignInAsGuest();
    const auto token = [&] { return device.Await([&](auto done) { device.auth.GetIdToken(done); }).value.AsText(); };
    const std::string firstToken = token();

    // Two hours outlast the token, so the first write meets an expired one. The writes are not
    // awaited: the read sees 3 only if they went out as 1, 2, 3 despite the renewal.
    clock.Advance(TimeSpan::FromHours(2));
    for (int i = 1; i <= 3; ++i) device.database.Set(node, i);
    EXPECT_EQ(device.Read(node).value, 3);
    EXPECT_NE(token(), firstToken);
}

TEST_P(CloudAuthTest, DeletionErasesTheDataAndSignsEveryDeviceOut) {
    TestDevice& first = NewDevice();
    TestDevice& second = NewDevice();
    int changes = 0;
    const CloudListener listener = second.auth.ListenToUser([&] { ++changes; });
    ASSERT_TRUE(first.SignIn(kAlice).Ok());
    ASSERT_TRUE(second.SignIn(kAlice).Ok());
    const std::string uid = first.auth.CurrentUser()->uid;
    ASSERT_TRUE(first.Set("saves/" + uid, R"({"sver":1,"payload":"x"})"_json).Ok());
    ASSERT_TRUE(first.Set("saves_archive/gen1/" + uid, "x").Ok());
    first.Call("claimNickname", R"({"nick":"Alice"})"_json);

    ASSERT_TRUE(first.Await([&](auto done) { first.auth.DeleteUser(done); }).Ok());
    EXPECT_FALSE(first.auth.CurrentUser());
    // Compares whole roots and not just this user's nodes, which works because nobody else has
    // written there in this test.
    for (const char* root : {"saves", "saves_archive", "nicknames", "characters"}) {
        EXPECT_EQ(service->OperatorGet(root), Json()) << root;
    }
    EXPECT_FALSE(second.Set("sessions/" + uid, 1).Ok());
    EXPECT_FALSE(second.auth.CurrentUser());
    EXPECT_EQ(changes, 3) << "on attaching, signing in and being signed out";
}

}  // namespace
}  // namespace vorlane
