#include "game/content/events/spend/SpendRewardRemote.h"

#include "base/Clock.h"
#include "game/foundation/account/AccountManager.h"

namespace vorlane {

std::int64_t SpendRewardRemote::NowMs() {
    if (const Ref<AccountManager> account = AccountManager::Existing()) {
        return account->ServerTime().ToUniversalTime().ToUnixMs();
    }
    return Clock::UnixMs();
}

}  // namespace vorlane
