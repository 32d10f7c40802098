#include <algorithm>
#include <set>

#include "base/Unicode.h"
#include "engine/Scene.h"
#include "game/actions/NetworkManager.h"
#include "game/app/server/NicknameService.h"
#include "game/app/server/ServerContext.h"
#include "game/app/title/LinkReward.h"
#include "game/app/title/UISetNickName.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/RankingManager.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/Languages.h"
#include "support/UiTest.h"
#include "widgets/TextInput.h"

namespace vorlane {
namespace {

class NicknameTest : public UiTest {
protected:
    void Rename(const std::string& nick) {
        Open(UISetNickName::Instance);
        UISetNickName::Instance->setNickNameInput->SetValue(nick);
        player.Tap("ChangeNickNameBtn");
        RunFrames(10);
    }

    /// Lets another player claim the name, and signs a new guest in.
    void LetSomebodyElseTake(const std::string& nick) {
        NicknameService::Claim(nick, [](const std::string& word) { EXPECT_EQ(word, "ok"); });
        Cloud::Client().Settle();
        Cloud::Auth().SignOut();
        uid = SignInAsGuest();
    }

    static void LogInAs(const std::string& nick) {
        Account().NickName = nick;
        NicknameService::EnsureClaimedOnLogin();
        Cloud::Client().Settle();
    }

    void MoveToServer2() const {
        Cloud::Functions().Call("createServerCharacter", Json::Object({{"serverId", 2}, {"ver", "9.9.9"}}));
        Cloud::Client().Settle();
        ServerContext::SetActiveForSwitch(uid, ServerContext::S2);
    }

    std::string uid = SignInAsGuest();
};

TEST_F(NicknameTest, ARefusedNameSaysWhyAndCostsNothing) {
    LetSomebodyElseTake("Taken");
    Account().NickName = "Current";
    const std::pair<const char*, const char*> cases[] = {
        {"Current", "enter a new nickname"}, {"two words", "only letters"}, {"what?", "only letters"},
        {"ㅋㅋㅋ", "only letters"},          {"ab", "3-10 letters"},        {"Taken", "already taken"}};
    for (const auto& [nick, message] : cases) {
        Rename(nick);
        EXPECT_TRUE(UiPlayer::Sees(message)) << nick;
        EXPECT_EQ(Account().NickName, "Current");
    }
    EXPECT_EQ(NickChangeTicket::Count(), 0);
}

// The field has the keyboard as the window opens, with the name that it shows selected: what the player types replaces
// it, with no tap on the field first, and the change goes through.
TEST_F(NicknameTest, WhatThePlayerTypesAsTheWindowOpensReplacesTheName) {
    Account().NickName = "Current";
    Open(UISetNickName::Instance);
    RunFrames(2);
    const Ref<TextInput> field = UISetNickName::Instance->setNickNameInput;
    EXPECT_TRUE(field->HasFocus());
    player.Type("Tester");
    EXPECT_EQ(field->Value(), "Tester");
    player.Tap("ChangeNickNameBtn");
    RunFrames(10);
    EXPECT_EQ(Account().NickName, "Tester");

    // Closed, it lets the keyboard go.
    UISetNickName::Instance->ManagerClosePopup();
    RunFrames(2);
    EXPECT_FALSE(field->HasFocus());
}

// The popup asks for what the claim accepts: 3 to 10 letters or digits, Hangul syllables among them.
TEST_F(NicknameTest, ANameHasThreeToTenLettersOrDigits) {
    ASSERT_TRUE(NickChangeTicket::CanChange());
    const std::pair<const char*, const char*> cases[] = {{"ab", "3-10 letters"},
                                                         {"가나", "3-10 letters"},
                                                         {"a b", "only letters"},
                                                         {" abc", "only letters"},
                                                         {"abc!", "only letters"},
                                                         {"용사_1", "only letters"},
                                                         {"abc", nullptr},
                                                         {"가나다", nullptr},
                                                         {"abcdefghij", nullptr},
                                                         {"용사Hero12", nullptr},
                                                         {"가나다라마바사아자차", nullptr}};
    for (const auto& [nick, message] : cases) {
        Preferences::SetInt(NickChangeTicket::COUNT_KEY, 0);
        const std::string before = Account().NickName;
        Rename(nick);
        if (message) {
            EXPECT_TRUE(UiPlayer::Sees(message)) << nick;
            EXPECT_EQ(Account().NickName, before) << nick;
        } else {
            EXPECT_EQ(Account().NickName, nick);
        }
    }
    // The length is checked before anything is sent: signed out, the claim could not have answered.
    Cloud::Auth().SignOut();
    Rename("ab");
    EXPECT_TRUE(UiPlayer::Sees("3-10 letters"));
    // Nothing longer can be typed.
    Open(UISetNickName::Instance);
    UISetNickName::Instance->setNickNameInput->SetValue("abcdefghijk");
    EXPECT_EQ(UISetNickName::Instance->setNickNameInput->Value(), "abcdefghij");
}

TEST_F(NicknameTest, TheThirdChangeTakesATicket) {
    Rename("First");
    Rename("두번째");
    EXPECT_EQ(Account().NickName, "두번째");
    EXPECT_FALSE(UISetNickName::Instance->IsOpen());

    Rename("Third");
    EXPECT_TRUE(UiPlayer::Sees("You need a nickname change ticket."));
    EXPECT_EQ(UISetNickName::Instance->ChangeCostTxt->Text(), "[FF5A5A]0[-]/1");
    Shot("nickname");

    AsSetup([&] { GameManager::GetRewardNoSendServer({NickChangeTicket::TICKET_KEY}, {1}, "test"); });
    Rename("Third");
    EXPECT_EQ(Account().NickName, "Third");
    EXPECT_EQ(NickChangeTicket::Have(), 0);
    EXPECT_EQ(NickChangeTicket::Count(), 3);
}

// A player who would rather not choose takes the offered name in one tap, in his own language, as a free change.
TEST_F(NicknameTest, TheOfferedNameIsTakenInOneTapInEveryLanguage) {
    std::set<std::string> stems;
    for (const SystemLanguage language : kGameLanguages) {
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        Preferences::SetInt(NickChangeTicket::COUNT_KEY, 0);
        Open(UISetNickName::Instance);
        const std::string offered = UISetNickName::Instance->SuggestedName();
        const std::string stem = UiManager::GetText("UI_Nickname_Suggest_Stem");
        ASSERT_FALSE(stem.empty()) << ToInt(language);
        stems.insert(stem);
        EXPECT_TRUE(offered.starts_with(stem)) << offered;
        EXPECT_TRUE(UiPlayer::Sees(offered)) << "the button names it";

        player.Tap("SuggestNickNameBtn");
        RunFrames(10);
        EXPECT_EQ(Account().NickName, offered) << "the claim took it";
        EXPECT_FALSE(UISetNickName::Instance->IsOpen());
        EXPECT_EQ(NickChangeTicket::Count(), 1) << "one of the free changes";
    }
    EXPECT_GE(stems.size(), 12U) << "each language its own word";
}

// The message that tells of the change names a new guest's stored name as the rest of the game shows it, in the
// player's language, not as it is stored.
TEST_F(NicknameTest, TheChangesMessageNamesTheGuestsNameInThePlayersLanguage) {
    Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(SystemLanguage::Thai));
    Account().NickName = "모험가";
    Open(UISetNickName::Instance);
    player.Tap("SuggestNickNameBtn");
    RunFrames(10);
    ASSERT_NE(Account().NickName, "모험가");
    EXPECT_TRUE(UiPlayer::Sees(UiText::Nickname("모험가")));
    EXPECT_FALSE(UiPlayer::Sees("모험가"));
}

// Digits fill what the stem leaves, and a long stem is cut to leave them room.
TEST_F(NicknameTest, AnOfferedNameFitsTheLengths) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"", 5}, {"용", 6}, {"Hero", 9}, {"Abenteurer", 10}, {"Adventurers", 10}, {"勇者", 7}};
    for (const auto& [stem, length] : cases) {
        const std::string name = UISetNickName::SuggestNickname(stem);
        EXPECT_EQ(Utf16Length(name), length) << stem;
        EXPECT_GE(std::ranges::count_if(name, [](char c) { return c >= '0' && c <= '9'; }), 3) << name;
    }
}

TEST_F(NicknameTest, AtLoginAFreeNameIsClaimedAndADuplicateIsLost) {
    LetSomebodyElseTake("Taken");
    LogInAs("Taken");
    EXPECT_EQ(Account().NickName, NicknameService::DEFAULT_NICK);
    EXPECT_TRUE(UiPlayer::Sees("changed back"));

    LogInAs("Offline");
    EXPECT_EQ(Preferences::GetString(NicknameService::KEY_CLAIMED), "Offline");
}

// The backend gives the name to somebody else while this player's own profile still bears it: the name stays, and
// is never claimed again.
TEST_F(NicknameTest, ADuplicateThatTheProfileBearsIsKept) {
    LogInAs("Mine");
    Preferences::DeleteKey(NicknameService::KEY_CLAIMED);
    Cloud::Client().OperatorSet("nicknames/mine", "somebody-else");
    LogInAs("Mine");
    EXPECT_EQ(Account().NickName, "Mine");
    EXPECT_EQ(Preferences::GetString(NicknameService::KEY_DUPKEEP), "Mine");
    EXPECT_FALSE(UiPlayer::Sees("changed back"));

    Cloud::Client().OperatorSet("nicknames/mine", nullptr);
    LogInAs("Mine");
    EXPECT_EQ(Preferences::GetString(NicknameService::KEY_CLAIMED), "") << "no claim was sent";
}

TEST_F(NicknameTest, ADuplicateOnServer2GoesBackToThatCharactersName) {
    MoveToServer2();
    LetSomebodyElseTake("Taken");
    LogInAs("OnServer1");
    MoveToServer2();
    LogInAs("OnServer2");

    LogInAs("Taken");
    EXPECT_EQ(Account().NickName, "OnServer2");
}

TEST_F(NicknameTest, LinkingMailsEachCharacterOnce) {
    const std::size_t mails = Account().MailList.size();
    EXPECT_THAT(LinkReward::Grant(), ::testing::HasSubstr("50,000"));
    EXPECT_EQ(LinkReward::Grant(), "");
    EXPECT_EQ(Account().MailList.size(), mails + 1);

    // A server-2 character cannot link the account itself: the mailbox's sync with the server mails it.
    MoveToServer2();
    RankingManager::Instance = Scene::AddPersistent<RankingManager>("RankingManager");
    RankingManager::Instance->Initialize({});
    ASSERT_TRUE(RunUntil([] { return RankingManager::Instance->IsReady(); }));
    EXPECT_EQ(Account().MailList.size(), mails + 1) << "not before the account is linked";

    Cloud::Auth().Link({kGoogleProviderId, "ada", "correct horse"}, {});
    Cloud::Client().Settle();
    for (int sync = 0; sync < 2; ++sync) NetworkManager::Instance()->MailReadAll({});
    EXPECT_EQ(Account().MailList.size(), mails + 2);
    EXPECT_EQ(Preferences::GetInt(S2LinkReward::FLAG), 1);
    EXPECT_EQ(LinkReward::Grant(), "");
}

}  // namespace
}  // namespace vorlane
