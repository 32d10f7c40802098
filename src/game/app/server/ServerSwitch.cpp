/*
 * Moves play between server 1 and server 2. Begin checks that a move can start and has the present
 * character uploaded; Depart creates a missing server 2 character; Finish wipes the device,
 * records the new server and restarts. A Snapshot taken at the start is tested again after each
 * wait on the network, and Running bars a second move meanwhile. The journal in the preferences
 * lets ResumeIfNeeded take up a wipe that was cut short. ReturnToS1FromBlockedS2 joins the same
 * path after the upload.
 */
#include "game/app/server/ServerSwitch.h"

#include "arcade/Tolerant.h"
#include "base/Clock.h"
#include "base/Strings.h"
#include "game/app/server/LocalWipe.h"
#include "game/app/server/ServerTexts.h"
#include "game/app/title/AuthHelper.h"
#include "game/app/title/LoginKeys.h"
#include "game/app/title/PrologueVideoPlayer.h"
#include "game/app/title/TitleManager.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/guild/GuildManager.h"
#include "platform/Application.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

/// What belongs to the device, not to the character.
constexpr std::array kDeviceKeys = {LoginKeys::kTermsAgreed, LoginKeys::kPushAllowed, "Local_FrameDefault45_v1",
                                    "StoreReview",           "DontSeeNotice",         AuthHelper::EVER_SOCIAL_KEY};
constexpr std::array REST_SAMPLE_KEYS = {"RestHunt_GoldPerMin", "RestHunt_StonePerMin", "RestHunt_SampleSec",
                                         "RestDrop_MonPerMin",  "RestDrop_ElitePerMin", "RestDrop_BossPerMin",
                                         "RestDrop_SampleSec"};
constexpr std::array kSaveFilePatterns = {"*.json", "*.json.tmp", "*.json.bak", "*.json.copy"};

using UploadFailReason = CloudSyncManager::UploadFailReason;

// Positions in the split journal. They must match the order in WriteJournal, and kNewTarget must
// stay last, because ResumeIfNeeded takes the number of fields from it.
enum JournalField : std::size_t { kUid, kFrom, kTo, kStep, kWrittenAt, kNewTarget };

std::string ContextChangedText() {
    return UiText::Get("UI_Server_Changed", "계정 상태가 바뀌어 서버 이동을 멈췄습니다.",
                       "Account state changed; server change stopped.");
}

/// Why a move to that server cannot begin; empty when it can.
std::string RefusalOf(int target) {
    if (!AuthHelper::IsLoggedIn()) return UiText::Get("UI_Server_NeedLogin", "로그인이 필요합니다.", "Please log in.");
    if (target != ServerContext::S1 && target != ServerContext::S2) return "bad target";
    if (target == ServerContext::ServerId()) {
        return UiText::Get("UI_Server_Same", "이미 접속 중인 서버입니다.", "You are already on this server.");
    }
    if (!Device::IsOnline() || AuthHelper::AccountUnverified) {
        return UiText::Get("UI_Server_NeedOnline", "인터넷에 연결된 상태에서만 서버를 바꿀 수 있습니다.",
                           "Connect to the internet to change servers.");
    }
    // ConfirmDeparture works through this manager, so a move without one is refused before
    // anything starts.
    return CloudSyncManager::Existing() ? "" : "CloudSync 없음";
}

Routine AfterRealSeconds(float seconds, std::function<void()> call) {
    co_await RealSeconds(seconds);
    call();
}

}  // namespace

void ServerSwitch::Begin(int target, bool targetHasChar, bool departureHasCloud, const Failure& onFail) {
    // The flag belongs to the move already under way, so this path must not use the fail below,
    // which would clear it.
    if (Running) {
        const std::string busy =
            UiText::Get("UI_Server_SwitchBusy", "서버 이동을 처리하고 있습니다.", "Server change in progress.");
        if (onFail) onFail(busy);
        return;
    }
    const Failure fail = [onFail](const std::string& message) {
        Running = false;
        if (onFail) onFail(message);
    };
    if (const std::string refusal = RefusalOf(target); !refusal.empty()) return fail(refusal);

    Running = true;
    const ServerContext::Snapshot snap = ServerContext::Capture();
    const Move move{snap.Uid, snap.Server, target, !targetHasChar};
    ConfirmDeparture(snap, departureHasCloud, 0, [=](bool confirmed, const std::string& why) {
        if (!snap.StillCurrent()) return fail(ContextChangedText());
        if (confirmed) return Depart(move, snap, fail);
        fail(Format(UiText::Get("UI_Server_SaveFail", "현재 캐릭터를 저장하지 못해 서버를 바꾸지 않았습니다. ({0})",
                                "Could not save the current character, so the server was not changed. ({0})"),
                    why));
    });
}

// Uploads at most twice. A second try follows when the first went through but left unsynced
// changes, or when the restore guard held it back; other failures end the move at once. The
// callback copies its captures, since it can outlive the references passed in.
void ServerSwitch::ConfirmDeparture(const ServerContext::Snapshot& snap, bool departureHasCloud, int attempt,
                                    const Departure& done) {
    CloudSyncManager::Instance()->UploadToCloud([=](bool uploaded) {
        if (!snap.StillCurrent()) return done(false, "context");

        CloudSyncManager& cloud = *CloudSyncManager::Instance();
        const UploadFailReason reason = cloud.LastFailReason;
        const bool heldByRestoreGuard = reason == UploadFailReason::RestoreGuard;
        // A finished upload is not enough: changes made in the meantime would be lost in the wipe.
        if (uploaded && !cloud.HasUnsyncedLocal()) return done(true, "uploaded");
        if (heldByRestoreGuard && !cloud.HasUnsyncedLocal()) return done(true, "restored_unchanged");
        // An empty save with no cloud copy has nothing to keep. With a cloud copy, or when that is
        // not known, the same answer stops the move.
        if (reason == UploadFailReason::EmptySnapshot && !departureHasCloud) return done(true, "new_empty");
        if (attempt > 0 || !(uploaded || heldByRestoreGuard)) return done(false, EnumName(reason));

        // Unsynced changes are certain at this point, so they are marked as progress before the
        // second try.
        if (heldByRestoreGuard) cloud.MarkMeaningfulProgress();
        ConfirmDeparture(snap, departureHasCloud, attempt + 1, done);
    });
}

void ServerSwitch::Depart(const Move& move, const ServerContext::Snapshot& snap, const Failure& fail) {
    WriteJournal(move, Step::Confirmed);
    // Server 1 is never given a new character here, even when newTarget is set.
    if (move.to == ServerContext::S1 || !move.newTarget) return Finish(move, true);

    CreateS2Character(move.uid, [=](bool created) {
        // The answer may be long in coming, and the device may hold somebody else's save by now.
        if (created && snap.StillCurrent()) {
            WriteJournal(move, Step::Created);
            return Finish(move, true);
        }
        ClearJournal();
        if (!snap.StillCurrent()) return fail(ContextChangedText());
        fail(UiText::Get("UI_Server_CreateFail", "2서버 캐릭터를 만들지 못했습니다. 잠시 뒤 다시 시도해 주세요.",
                         "Could not create the Server 2 character. Please try again shortly."));
    });
}

void ServerSwitch::Finish(const Move& move, bool restart) {
    if (const Ref<CloudSyncManager> cloud = CloudSyncManager::Existing()) {
        // Uploads are held back before the wipe, so that the emptied device is not saved over the
        // cloud copy.
        cloud->SuppressUpload = true;
        cloud->ClearLocalTimestamp();
        cloud->MarkForceRestoreNextLogin();
    }
    // Written before the first deletion: if the app stops midway, ResumeIfNeeded finds step 3 and
    // wipes again.
    WriteJournal(move, Step::Wiping);
    WipeCharacterLocal(move.newTarget);
    if (RemainingSaveFiles() != 0) WipeCharacterLocal(move.newTarget);

    // The new server is not recorded while save files are left or cannot be counted (-1), or it
    // would start with the old character's files. The old server then stays active.
    if (const int remaining = RemainingSaveFiles(); remaining != 0) {
        Debug::LogError("[ServerSwitch] 세이브 파일을 다 지우지 못함(남음 {0}, -1 = 확인 실패) — 활성 서버 변경 보류",
                        remaining);
    } else {
        RankingManager::ClearForServerSwitch();
        GuildManager::ClearForServerSwitch();
        CrystalManager::ClearForServerSwitch();
        // A stop between these two lines leaves the journal at Wiping, and the resume repeats both
        // wipe and activation. In the reverse order the journal could say Activated while the old
        // server is still recorded.
        ServerContext::SetActiveForSwitch(move.uid, move.to);
        WriteJournal(move, Step::Activated);
    }

    Running = false;
    // Across a restart the journal stays, so that an unfinished wipe is tried once more.
    if (restart) {
        Utility::RestartApplication();
    } else {
        ClearJournal();
    }
}

void ServerSwitch::WipeCharacterLocal(bool newTarget) {
    WipeKeepingSignIn("[ServerSwitch] 로컬 비우기 예외: ", kDeviceKeys);
    for (const char* key : REST_SAMPLE_KEYS) Preferences::SetFloat(key, 0);
    if (newTarget) Preferences::DeleteKey(PrologueVideoPlayer::KEY_PLAYED);
    // Finish has set this mark already; it is set again in case the wipe removed it.
    if (const Ref<CloudSyncManager> cloud = CloudSyncManager::Existing()) cloud->MarkForceRestoreNextLogin();
    Preferences::Flush();
}

/// -1 when they cannot be counted.
int ServerSwitch::RemainingSaveFiles() {
    // Without the directory, a count of 0 would pass for a finished wipe, so this case gets its
    // own value.
    if (!Files::DirectoryExists(Files::Resolve(""))) return -1;
    std::size_t count = 0;
    for (const char* pattern : kSaveFilePatterns) count += Files::List("", pattern).size();
    return static_cast<int>(count);
}

// ---- The journal ----

void ServerSwitch::WriteJournal(const Move& move, Step step) {
    // For account u1 moving from 1 to 2 with a new character, the wiping step reads
    // u1|1|2|3|1700000000000|1. The flush stores it before the caller goes on.
    Preferences::SetString(JOURNAL, Format("{0}|{1}|{2}|{3}|{4}|{5}", move.uid, move.from, move.to, ToInt(step),
                                           Clock::UnixMs(), move.newTarget ? 1 : 0));
    Preferences::Flush();
}

void ServerSwitch::ClearJournal() {
    Preferences::DeleteKey(JOURNAL);
    Preferences::Flush();
}

void ServerSwitch::ResumeIfNeeded() {
    const std::string journal = Preferences::GetString(JOURNAL);
    if (journal.empty()) return;

    std::vector<std::string> fields = Split(journal, '|');
    // Padding to six fields keeps the indexing below in range. A short u1|1|2|3 gets an empty last
    // field, so newTarget reads as false.
    fields.resize(std::max<std::size_t>(fields.size(), kNewTarget + 1));
    const std::optional<int> from = ParseInt(fields[kFrom]);
    const std::optional<int> to = ParseInt(fields[kTo]);
    // Before the wipe nothing on the device had changed, and after the activation nothing is left to do.
    if (fields[kUid].empty() || !from || !to || ParseInt(fields[kStep]) != ToInt(Step::Wiping)) return ClearJournal();

    Running = true;
    try {
        Finish({fields[kUid], *from, *to, fields[kNewTarget] == "1"}, false);
    } catch (const std::exception& error) {
        // An exception can skip the reset in Finish. The journal is left alone, so one still at
        // Wiping is tried again next time.
        Running = false;
        Debug::LogError(
            "[ServerSwitch] 재개 예외(로그인은 계속 — 강제 복원 표시가 남아 있으면 클라우드 확정본을 받는다): {0}",
            error.what());
    }
}

void ServerSwitch::ReturnToS1FromBlockedS2() {
    if (!ServerContext::IsS2() || Running) return;

    // Goes straight to the journal and the wipe, without ConfirmDeparture, since this server is
    // left without an upload.
    const auto leave = [move = Move{AuthHelper::CurrentUserId(), ServerContext::S2, ServerContext::S1, false}] {
        Running = true;
        WriteJournal(move, Step::Confirmed);
        Finish(move, true);
    };
    const Ref<CloudSyncManager> cloud = CloudSyncManager::Existing();
    const Ref<TitleManager> title = TitleManager::Instance;
    // The question is asked only when there is unsynced progress to lose and a title to show it
    // on.
    if (!cloud || !cloud->HasUnsyncedLocal() || !title) return leave();

    // A frame later, since the dialog that led here is about to close.
    title->Start(AfterRealSeconds(0, [title, leave] {
        const std::string warning = UiText::Get(
            "UI_Server_BackLoss",
            "2서버에 아직 저장되지 않은 진행이 있습니다.\n지금 1서버로 가면 그 진행은 사라집니다. 이동할까요?",
            "Server 2 has progress that has not been saved yet.\n"
            "If you go to Server 1 now, that progress will be lost. Continue?");
        title->OpenSystemChoicePopup(ServerTexts::Title(), warning, leave, nullptr, ServerTexts::Enter(),
                                     ServerTexts::Cancel());
    }));
}

// ---- The backend's functions ----

void ServerSwitch::ListMyCharacters(const Answer& done) {
    Call("listMyCharacters", Json::Object({{"ver", Application::Version()}}), done);
}

void ServerSwitch::CreateS2Character(const std::string& uid, const std::function<void(bool)>& done) {
    const Json request = Json::Object({{"serverId", ServerContext::S2}, {"ver", Application::Version()}});
    Call("createServerCharacter", request, [uid, done](bool ok, const Json& result) {
        // The reply must also name the id this account has on server 2; an answer about another
        // character counts as a failure.
        done(ok && Tolerant::BoolOrInt(result["ok"]).value_or(false) &&
             result["cid"].AsText() == ServerContext::CidOf(uid, ServerContext::S2));
    });
}

void ServerSwitch::Call(const std::string& fn, Json data, const Answer& done) {
    if (!AuthHelper::IsLoggedIn()) return done(false, nullptr);

    // The timer and the backend share one Answer, and whichever comes first takes it out. If the
    // reply needs 16 seconds, the timer has answered false at 15 and the reply finds nothing to
    // call, though the function may still have done its work on the server.
    const Answer answerOnce = [waiting = std::make_shared<Answer>(done)](bool ok, const Json& result) {
        if (const Answer answer = std::exchange(*waiting, nullptr)) answer(ok, result);
    };
    // Started before the token is requested, so that one limit covers both requests.
    StartGlobal(AfterRealSeconds(CALL_TIMEOUT, [answerOnce] { answerOnce(false, nullptr); }));
    Cloud::Auth().GetIdToken([=](const CloudResult& token) mutable {
        Cloud::Functions().Call(fn, data.Set("idToken", token.value.AsText()), [answerOnce](const CloudResult& result) {
            answerOnce(result.Ok(), result.value.IsObject() ? result.value : Json());
        });
    });
}

}  // namespace vorlane
