/*
 * Checks the mount choice and the wing collection reward against a simulated account, clock and
 * scene. Costumes and items are put straight into the account, the event is opened by anchoring
 * the server clock and applying JSON settings, and the static functions of MountCostume and
 * WingCollection are then called and read back. Results are checked both through those functions
 * and through what they leave in the preferences and the mailbox, because the claim has to survive
 * a restart.
 */
#include "base/Json.h"
#include "game/content/cosmetics/Appearance.h"
#include "game/content/cosmetics/MountCostume.h"
#include "game/content/cosmetics/WingCollection.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/util/Utility.h"
#include "platform/Preferences.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

constexpr int kWarhorse = 810601;
constexpr int kOrveth = 810315;
constexpr int kRanger = 810301;

class MountAndWingEventTest : public GameTest {
protected:
    static void Obtain(int key) {
        Account().GotCostumeList.push_back(std::make_shared<InvenCostume>(InvenCostume{.key = key, .isGet = true}));
    }
    // A count of 0 leaves an entry in the bag that does not count as owned, which the claim test
    // relies on.
    static void Hold(int item, int count = 1) {
        Account().ItemList.push_back(std::make_shared<InvenItem>(InvenItem{.ItemKey = item, .Count = count}));
    }
    /// In battle, by a trusted clock before the event's end, with its settings applied.
    static void OpenEvent(const std::string& settings = "{}") {
        Utility::nowScene = SCENE::INGAME;
        // The clock is in milliseconds, so this leaves 1000 seconds of event; passing 1001 seconds
        // afterwards ends it.
        ServerClock::Anchor(WingCollection::END_DEFAULT - 1000000, "test");
        // The parse result is dereferenced unchecked, so the settings must be valid JSON.
        WingCollection::Apply(*Json::Parse(settings));
    }
};

TEST_F(MountAndWingEventTest, AShownSetCostumeRidesItsOwnMountOverTheChosenOne) {
    Obtain(kWarhorse);
    Obtain(kOrveth);
    Obtain(kRanger);

    MountCostume::Toggle(kRanger);
    EXPECT_EQ(Preferences::GetInt(MountCostume::PREF_KEY), 0) << "a body costume is no mount";
    MountCostume::Toggle(kWarhorse);
    EXPECT_EQ(MountCostume::ActiveMount(), kWarhorse);

    Account().equippedCostume = kOrveth;
    EXPECT_EQ(MountCostume::ActiveMount(), kOrveth);
    // The ranger brings no mount, so the choice stored by the earlier Toggle shows again: Orveth's
    // mount had covered it, not replaced it.
    ASSERT_TRUE(Appearance::ToggleCostume(kRanger));
    EXPECT_EQ(MountCostume::ActiveMount(), kWarhorse) << "the look overrides the worn set costume";

    // Toggling the chosen mount a second time takes it off, and the ranger look supplies no other.
    // The lift is then 0 even for a null actor.
    MountCostume::Toggle(kWarhorse);
    EXPECT_EQ(MountCostume::ActiveMount(), 0);
    EXPECT_EQ(MountCostume::TagLift(nullptr), 0);
}

TEST_F(MountAndWingEventTest, AMountNoLongerOwnedReadsAsNoneButStaysStored) {
    // Writing the preference directly skips the ownership check in Toggle and gives the state of a
    // costume lost after it was chosen. Reading must filter it out without clearing the key.
    Preferences::SetInt(MountCostume::PREF_KEY, kWarhorse);
    EXPECT_EQ(MountCostume::Equipped(), 0);
    EXPECT_EQ(Preferences::GetInt(MountCostume::PREF_KEY), kWarhorse);

    // Choosing one that is not owned drops the stored choice.
    MountCostume::Toggle(kWarhorse);
    EXPECT_EQ(Preferences::GetInt(MountCostume::PREF_KEY), 0);
    for (const auto [key, lift] : {std::pair{810314, 1.15F}, {kOrveth, 1.5F}, {810316, 1.05F}, {810317, 1.0F}}) {
        EXPECT_FLOAT_EQ(MountCostume::TagLiftExtra(key), lift);
    }
    EXPECT_EQ(MountCostume::TagLiftExtra(kRanger), 0);
}

TEST_F(MountAndWingEventTest, TheEventReadsWhatAnOperatorTypes) {
    struct Case {
        const char* settings;
        bool on;
        std::int64_t dia;
        std::int64_t end;
    };
    const std::int64_t end = WingCollection::END_DEFAULT;
    // The rows run one after another on the same static settings, so a row expecting defaults also
    // shows that Apply falls back instead of keeping the last value: the fourth row sets the end
    // to 253402300799999, and the fifth, with an unreadable end, must give END_DEFAULT again.
    for (const Case c : {
             // Text is trimmed and read without regard to case, and digits in quotes count as a
             // number ("700" gives 700). An amount above 1000000 is capped, while 0, negative or
             // unreadable amounts give 500000. An end of 0 or of 253402300800000 is out of range,
             // one millisecond less is accepted.
             Case{"{}", true, 500000, end},
             {R"({"on": " TRUE ", "dia": 2000000, "endMs": 0})", true, 1000000, end},
             {R"({"on": "1", "dia": 0, "endMs": 253402300800000})", true, 500000, end},
             {R"({"on": "yes", "dia": -5, "endMs": 253402300799999})", false, 500000, 253402300799999},
             {R"({"on": false, "dia": "many", "endMs": "soon"})", false, 500000, end},
             {R"({"on": null, "dia": "700", "endMs": 5})", true, 700, 5},
             {R"([1, 2])", true, 500000, end},
             {"null", true, 500000, end},
         }) {
        WingCollection::Apply(*Json::Parse(c.settings));
        EXPECT_EQ(WingCollection::On(), c.on) << c.settings;
        EXPECT_EQ(WingCollection::Dia(), c.dia) << c.settings;
        EXPECT_EQ(WingCollection::EndMs(), c.end) << c.settings;
    }
    // Settings that are not an object, such as the last row's null, still count as applied.
    EXPECT_TRUE(WingCollection::Ready());
}

TEST_F(MountAndWingEventTest, TheEventShowsOnlyInBattleByATrustedClockBeforeItsEnd) {
    Utility::nowScene = SCENE::INGAME;
    WingCollection::Apply(*Json::Parse("{}"));
    EXPECT_FALSE(WingCollection::Visible()) << "the clock is not trusted yet";

    OpenEvent();
    EXPECT_TRUE(WingCollection::Visible());
    Utility::nowScene = SCENE::LOADING;
    EXPECT_FALSE(WingCollection::Visible());

    OpenEvent(R"({"on": false})");
    EXPECT_FALSE(WingCollection::Visible());
    // Opening again with empty settings undoes the "on": false above, so that only the clock can
    // hide the event below.
    OpenEvent();
    PassTime(TimeSpan::FromSeconds(1001));
    EXPECT_FALSE(WingCollection::Visible()) << "past its end";
}

TEST_F(MountAndWingEventTest, ThreeWingsPayOneMailOnce) {
    OpenEvent(R"({"dia": 1234})");
    Hold(80506);
    Hold(80516);
    Hold(80536);  // the phoenix is not one of the three
    Hold(80526, 0);
    EXPECT_EQ(WingCollection::OwnedCount(), 2);
    // Two of three is not enough, and the failed claim must leave no flag behind, or the
    // successful one below would be refused.
    EXPECT_EQ(WingCollection::Claim(), std::nullopt);

    // Worn only, the dragon still counts.
    Account().EquipList.at(ToInt(EQUIP_TYPE::WING)) = std::make_shared<InvenItem>(InvenItem{.ItemKey = 80526});
    EXPECT_EQ(WingCollection::OwnedCount(), 3);
    EXPECT_EQ(WingCollection::Claim(), "1,234 Diamonds have been sent to your mailbox.");
    EXPECT_EQ(WingCollection::Claim(), std::nullopt);
    EXPECT_TRUE(WingCollection::Claimed());

    // The projection reads _id through the pointers in the list, so the mails are counted by id.
    const auto mails = std::ranges::count(Account().MailList, std::string(WingCollection::MAIL_ID), &MailInfo::_id);
    ASSERT_EQ(mails, 1);
    const MailInfo& mail = *Account().MailList.front();
    EXPECT_EQ(mail.title, "날개 컬렉션 완성 보상");
    ASSERT_EQ(mail.items.list.size(), 1U);
    EXPECT_EQ(mail.items.list[0].key, "2");
    EXPECT_EQ(mail.items.list[0].count, 1234);
    ASSERT_EQ(mail.content.list.size(), 17U);
    EXPECT_EQ(mail.content.list[2].lang, "en");
    EXPECT_EQ(mail.content.list[2].title, "Wing Collection Reward");

    // A restart keeps both the mail and the flag.
    KillAndReload();
    EXPECT_TRUE(WingCollection::Claimed());
    EXPECT_EQ(std::ranges::count(Account().MailList, std::string(WingCollection::MAIL_ID), &MailInfo::_id), 1);
}

TEST_F(MountAndWingEventTest, AClaimCutAfterItsMailOnlySetsTheFlag) {
    OpenEvent();
    for (const int wing : WingCollection::SET) Hold(wing);
    // The mail is present but the flag is not, as if a claim had stopped between the two steps.
    // Claim must recognise the mail by its id, add no second one and still report success; the
    // title "earlier" proves that the first mail was kept.
    Account().AddLocalRewardMail(WingCollection::MAIL_ID, "earlier", {2}, {500000});

    EXPECT_TRUE(WingCollection::Claim().has_value());
    EXPECT_EQ(std::ranges::count(Account().MailList, std::string(WingCollection::MAIL_ID), &MailInfo::_id), 1);
    EXPECT_EQ(Account().MailList.front()->title, "earlier");
    EXPECT_TRUE(WingCollection::Claimed());
    EXPECT_NE(WingCollection::HowTo().find("Mileage Shop"), std::string::npos);
}

}  // namespace
}  // namespace vorlane
