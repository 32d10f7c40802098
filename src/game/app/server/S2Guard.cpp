/*
 * Answers what changes while the player is on server 2: which key the public records use, what a
 * payload must carry, and which features are refused. The key from ProfileKey is also what the
 * ownership checks compare, so a record keyed for one server does not count as the player's on the
 * other. Refusals share one notice timer.
 */
#include "game/app/server/S2Guard.h"

#include "base/RunState.h"
#include "engine/Time.h"
#include "game/app/title/AuthHelper.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Application.h"

namespace vorlane {

namespace {

constexpr double kNoticeGapSeconds = 1;

// Starts one gap in the past, so that a notice at time 0 passes: 0 - (-1) is not below 1.
constinit double lastNoticeAt = -kNoticeGapSeconds;
const bool kKept = RunState::Keep(lastNoticeAt);

/// The cloud id decides when both sides have one; older records carry only the local id.
bool IsMine(const std::string& cloudId, const std::string& localId) {
    const std::string myCloudId = S2Guard::ProfileKey(AuthHelper::CurrentUserId());
    // On server 2 a record under "abc" is not the player's, because the key there is "abc_s2".
    if (!cloudId.empty() && !myCloudId.empty()) return cloudId == myCloudId;

    const Ref<AccountManager> account = AccountManager::Existing();
    return account && localId == account->UserID;
}

}  // namespace

Json S2Guard::TagCid(Json payload, const ServerContext::Snapshot& snap) {
    if (snap.Server != ServerContext::S2 || snap.Cid.empty() || payload.IsNull()) return payload;

    payload.Set("cid", snap.Cid);
    // A "ver" that is already there is kept, whereas "cid" is overwritten.
    if (!payload.Has("ver")) payload.Set("ver", Application::Version());
    return payload;
}

std::string S2Guard::ProfileKey(const std::string& uid) {
    return On() ? ServerContext::Cid() : uid;
}

std::string S2Guard::CaptureCid() {
    return ProfileKey("");
}

bool S2Guard::IsMyProfile(const ProfileData* profile) {
    return profile && IsMine(profile->fuid, profile->uid);
}

bool S2Guard::IsMyRanker(const RankerInfo* ranker) {
    // In a ranker, uid is the cloud id and pid the local one; in a profile, uid is the local id.
    return ranker && IsMine(ranker->uid, ranker->pid);
}

bool S2Guard::BlockSocialLink() {
    if (!On()) return false;
    Notice("UI_S2_NoLink", "계정 연동은 1서버에서 해 주세요.\n연동은 계정 단위라 2서버 캐릭터에도 그대로 적용됩니다.",
           "Please link your account on Server 1.\nLinking applies to your whole account, including Server 2.");
    // True even when the notice was dropped for coming too soon, so repeated taps stay blocked.
    return true;
}

bool S2Guard::BlockWebShop() {
    if (!On()) return false;
    Notice("UI_S2_NoWebShop", "웹상점은 1서버에서 이용해 주세요.\n웹상점 구매는 1서버 캐릭터에 지급됩니다.",
           "Please use the Web Shop on Server 1.\nWeb Shop purchases go to your Server 1 character.");
    return true;
}

void S2Guard::Notice(std::string_view key, std::string_view korean, std::string_view english) {
    const double now = Time::RealSinceStart();
    if (now - lastNoticeAt < kNoticeGapSeconds) return;

    lastNoticeAt = now;
    if (UISystem::Instance && UiManager::Instance) {
        UISystem::Instance->OpenInformationPopup("UI_ALARM", UiText::Get(key, korean, english));
    }
}

}  // namespace vorlane
