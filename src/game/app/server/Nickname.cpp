/*
 * Puts a new nickname into the live account, its profile data and the preferences in one go, then
 * resends the ranking scores, leaving the power score to a coroutine that waits for the hero.
 */
#include "base/Strings.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/AccountViews.h"
#include "game/foundation/save/LocalDataManager.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

// Ten waits of 0.5 s: the power score is given up after about 5 s without a hero.
constexpr int kHeroWaits = 10;
constexpr float kHeroWaitSeconds = 0.5F;

}  // namespace

bool LocalDataManager::IsPlaceholderNickname(std::string_view nickname) {
    return IsBlank(nickname) || nickname == "???" || nickname == "0";
}

void LocalDataManager::SetNickname(const std::string& nickname, const Callback& success, bool markChanged) {
    // A placeholder such as "0" stores nothing and sends nothing, yet the caller still gets
    // success.
    if (!IsPlaceholderNickname(nickname)) {
        AccountManager& account = *AccountManager::Instance();
        account.NickName = nickname;
        account.m_ProfileData->nickName = nickname;
        Preferences::SetString(KEY_NICKNAME, nickname);
        // Set here but not cleared: passing false leaves an earlier mark standing.
        if (markChanged) Preferences::SetInt(KEY_NICK_CHANGED, 1);
        Preferences::Flush();
        AccountViews::NicknameChanged();

        // The boards show the name that came with the last score.
        NetworkManager::Instance()->RenewalScore(EnumName(RANKING_TYPE::STAGE), account.BestStage(), {});
        NetworkManager::Instance()->RenewalExtraRanks();
        Start(RetryPowerScoreWhenReady());
    }
    if (success) success();
}

Routine LocalDataManager::RetryPowerScoreWhenReady() {
    for (int waits = 0; !PlayerControl::Instance && waits < kHeroWaits; ++waits) co_await RealSeconds(kHeroWaitSeconds);

    // The loop also ends when the waits run out; then no power score is sent.
    if (const Ref<PlayerControl> hero = PlayerControl::Instance) {
        NetworkManager::Instance()->RenewalScore(EnumName(RANKING_TYPE::POWER), hero->beforeTeamPower, {});
    }
}

}  // namespace vorlane
