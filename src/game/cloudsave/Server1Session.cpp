// One device at a time on server 1, where each device writes the session record itself. The notices and the watches
// of the connection and the version serve both servers.

#include <chrono>
#include <optional>
#include <string_view>
#include <thread>

#include "base/Clock.h"
#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/app/server/BlockGuardManager.h"
#include "game/app/title/AuthHelper.h"
#include "game/cloudsave/AwaitedAnswer.h"
#include "game/cloudsave/CloudSave.h"
#include "game/cloudsave/FinalNotice.h"
#include "game/cloudsave/SyncMarks.h"
#include "game/cloudsave/Upload.h"
#include "game/foundation/save/SaveGate.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "platform/Device.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

using namespace cloudsave;

namespace {

constexpr double kClaimStepSeconds = 5;
constexpr int kClaimWrites = 3;

/// A holder whose claim is older than this is not waited for.
constexpr std::int64_t kHolderIdleMs = 1'800'000;
constexpr double kHandoffSeconds = 5;
constexpr double kFlushReadSeconds = 2;
constexpr float kFlushPollSeconds = 0.5F;
constexpr double kFinalUploadSeconds = 30;

/// A quit waits this long for its last upload, on top of what the client gives the flush.
constexpr auto kQuitUploadTime = std::chrono::seconds(4);
constexpr auto kQuitPumpStep = std::chrono::milliseconds(5);

constexpr std::size_t kMinDeviceIdLength = 8;
constexpr std::size_t kMaxDeviceIdLength = 128;

std::string KickMessage() {
    std::string message = UiText::Title("CloudSave_Kicked", "다른 기기에서 이 계정으로 접속하여\n게임을 종료합니다.",
                                        "This account was signed in on another device,\nso the game will close.");
    if (!CloudSyncManager::HasUnsyncedLocal()) return message;

    message += "\n\n[FFCC44]" +
               UiText::Title("CloudSave_KickedUnsaved", "이 기기에 저장되지 않은 진행이 있습니다.",
                             "This device has progress that was not saved.") +
               "[-]";
    if (const std::string progress = CloudSyncManager::UnsyncedSummaryText(); !progress.empty()) {
        message += "\n" + Format(UiText::Title("UI_Title_UnsyncProgress", "미저장 진행: {0}", "Unsaved progress: {0}"),
                                 progress);
    }
    return message + "\n" +
           UiText::Title(
               "CloudSave_KickedKeep",
               "다음에 이 기기로 접속하시면 선택 화면에서\n'이 기기 데이터 유지'로 복구할 수 있습니다.",
               "Next time you start on this device, choose\n'Keep this device's data' on the choice screen to get "
               "it back.");
}

}  // namespace

std::string CloudSyncManager::DeviceIdForServer() {
    std::string id = Device::Id();
    std::erase_if(id, [](unsigned char c) { return !std::isalnum(c) && c != '-' && c != '_'; });
    return id.size() < kMinDeviceIdLength ? "" : id.substr(0, kMaxDeviceIdLength);
}

// ---- Taking the session ----

void CloudSyncManager::ClaimSessionAndWaitHandoff(const Callback& onReady) {
    Start(ClaimSessionRoutine(onReady));
}

Routine CloudSyncManager::ClaimSessionRoutine(Callback onReady) {
    SessionKicked = handoffUnconfirmed = false;
    // Asked for now, so that the first upload of the run already commits in the way the operator has chosen.
    FetchRemoteSwitches();
    if (ServerContext::IsS2()) {
        co_await ClaimSessionRoutineS2(onReady);
        co_return;
    }

    const std::string cid = SyncMarks::CharKey();
    if (cid.empty()) {
        Tell(onReady);
        co_return;
    }
    if (mySessionId.empty()) mySessionId = CloudPayload::NewId();

    const std::string path = CloudSave::SessionPath(cid);
    const AwaitedAnswer read;
    Cloud::Database().Read(path, read.Callback());
    co_await read.Within(kClaimStepSeconds);
    const Json previous = read.Value();

    const Json record = Json::Object({{"sessionId", mySessionId},
                                      {"device", Device::Model()},
                                      {"deviceId", DeviceIdForServer()},
                                      {"at", ServerTimestamp()},
                                      {"flush", ""}});
    bool claimed = false;
    for (int writes = 0; writes < kClaimWrites && !claimed; ++writes) {
        const AwaitedAnswer write;
        Cloud::Database().Set(path, record, write.Callback());
        co_await write.Within(kClaimStepSeconds);
        claimed = write.Ok();
    }

    const std::int64_t previousAt = CloudLong(previous["at"], 0);
    // A holder that quit cleanly confirmed its last upload before our claim wrote over the record.
    const bool confirmedAlready = previous["flush"].AsText() == previous["sessionId"].AsText();
    if (IsForeignSession(previous["sessionId"]) && previousAt > 0 && Clock::UnixMs() - previousAt < kHolderIdleMs &&
        !confirmedAlready) {
        co_await AwaitHandoff(path, previous["sessionId"].AsText());
    }

    if (claimed) StartSessionWatch(path);
    WatchCharacter(cid);
    Tell(onReady);
}

Routine CloudSyncManager::AwaitHandoff(std::string path, std::string previousSid) {
    const double deadline = Time::Unscaled() + kHandoffSeconds;
    while (Time::Unscaled() < deadline) {
        const AwaitedAnswer flush;
        Cloud::Database().Read(path + "/flush", flush.Callback());
        co_await flush.Within(kFlushReadSeconds);
        if (flush.Value().AsText() == previousSid) co_return;
        co_await RealSeconds(kFlushPollSeconds);
    }
    handoffUnconfirmed = true;
}

void CloudSyncManager::WatchCharacter(const std::string& cid) {
    StartSverWatch(cid);
    BlockGuardManager::Instance()->StartWatch(AuthHelper::CurrentUserId());
}

// ---- Losing it ----

bool CloudSyncManager::IsForeignSession(const Json& sessionId) const {
    return !sessionId.AsText().empty() && sessionId.AsText() != mySessionId;
}

void CloudSyncManager::StartSessionWatch(const std::string& path) {
    sessionWatcher = Cloud::Database().Listen(path, [this, path](const CloudResult& session) {
        if (!SessionKicked && IsForeignSession(session.value["sessionId"])) OnSessionTakenOver(path);
    });
}

void CloudSyncManager::OnSessionTakenOver(std::string path) {
    SessionKicked = true;
    StopSessionWatch();
    // Whatever the battle earned during the last upload would stay behind on this device.
    Time::SetScale(0);
    Start(FinalUploadRoutine(std::move(path)));
}

Routine CloudSyncManager::FinalUploadRoutine(std::string path) {
    // An upload that is parked or overtaken never reports, so the wait has an end of its own.
    const double deadline = Time::Unscaled() + kFinalUploadSeconds;
    const auto timeLeft = [deadline] { return Time::Unscaled() < deadline; };
    FinalUploadRules rules{.mayStart = timeLeft, .answerLate = [timeLeft] { return !timeLeft(); }};
    return UploadUntilConfirmed(std::move(rules), [this, path = std::move(path)](const FinalUploadOutcome& outcome) {
        // The next device waits only a few seconds for this word; without it, it asks the player.
        if (outcome.confirmed) {
            // The account now goes on on the other device. A save of it here, as the quit's, would mark this device
            // as holding progress that the cloud lacks, and its next start would ask the player to choose between
            // the two.
            SaveGate::Close();
            Cloud::Database().Set(path + "/flush", mySessionId);
        } else {
            Debug::LogError("[CloudSync] 세션 이양 전 마지막 업로드 실패: {0}",
                            !outcome.answered                          ? std::string("no answer")
                            : LastFailReason == UploadFailReason::None ? std::string("unsaved progress")
                                                                       : EnumName(LastFailReason));
        }
        ShowSessionKickPopup();
    });
}

// ---- Leaving it ----

void CloudSyncManager::OnAppQuit() {
    // Server 2's flush must name the epoch of the claim that follows, which nobody knows yet.
    const Ref<NetworkManager> actions = NetworkManager::Existing();
    const bool holdsSession = sessionWatcher && !SessionKicked && !SuppressUpload && !mySessionId.empty();
    if (ServerContext::IsS2() || !holdsSession || !actions || !actions->offlineLoginCompleted) return;

    // No frame runs any more, so the answers are fetched here.
    const auto giveUpAt = std::chrono::steady_clock::now() + kQuitUploadTime;
    // A step still unanswered when the time is up is said in the log: the next start then waits for this device as
    // for one that may still save, and the server may yet take what was sent.
    const auto pumpUntil = [giveUpAt](const std::function<bool()>& done, std::string_view step) {
        while (!done() && std::chrono::steady_clock::now() < giveUpAt) {
            Cloud::Client().Update();
            std::this_thread::sleep_for(kQuitPumpStep);
        }
        if (done()) return true;
        Debug::LogError("[CloudSync] The quit's {0} had no answer within {1} s", step, kQuitUploadTime.count());
        return false;
    };
    if (!pumpUntil([this] { return !_busy; }, "running upload")) return;

    const auto saved = std::make_shared<std::optional<bool>>();
    UploadToCloud([saved](bool ok) { *saved = ok; });
    if (!pumpUntil([saved] { return saved->has_value(); }, "upload") || !**saved || HasUnsyncedLocal()) return;

    const auto written = std::make_shared<bool>(false);
    Cloud::Database().Set(CloudSave::SessionPath(SyncMarks::CharKey()) + "/flush", mySessionId,
                          [written](const CloudResult&) { *written = true; });
    pumpUntil([written] { return *written; }, "flush mark");
}

void CloudSyncManager::ShowSessionKickPopup() {
    SuppressUpload = true;
    Time::SetScale(0);
    if (!ShowFinalNotice(KickMessage(), Utility::QuitApplication)) Utility::QuitApplication();
}

bool CloudSyncManager::MayCheckSession() const {
    const Ref<NetworkManager> actions = NetworkManager::Existing();
    return !resumeCheckBusy && !SessionKicked && !SuppressUpload && !SyncMarks::CharKey().empty() && actions &&
           actions->offlineLoginCompleted;
}

void CloudSyncManager::CheckSessionOnResume() {
    if (ServerContext::IsS2()) return CheckSessionOnResumeS2();
    if (!MayCheckSession() || mySessionId.empty()) return;

    resumeCheckBusy = true;
    const auto onRead = [this](const CloudResult& sessionId) {
        resumeCheckBusy = false;
        if (IsForeignSession(sessionId.value)) KickOnResume();
    };
    Cloud::Database().Read(CloudSave::SessionPath(SyncMarks::CharKey()) + "/sessionId", Bind(onRead));
}

void CloudSyncManager::KickOnResume() {
    if (std::exchange(SessionKicked, true)) return;
    StopSessionWatch();
    SuppressUpload = true;

    const std::string text =
        UiText::Title("CloudSave_KickedOnResume", "다른 기기에서 플레이한 기록이 있어\n다시 접속합니다.",
                      "This account was played on another device meanwhile,\nso the game will start again.");
    const bool shown = ShowFinalNotice(text, Utility::RestartApplication);
    if (!shown) Utility::RestartApplication();
}

// ---- The connection and the live version ----

void CloudSyncManager::StartSverWatch(const std::string& cid) {
    StopSverWatch();
    _connWatcher = Cloud::Database().Listen(CloudDatabase::kConnectedPath, [this](const CloudResult& connected) {
        // A change that cannot be read says nothing of the connection.
        if (!connected.Ok()) return;
        const bool wasConnected = std::exchange(_rtdbConnected, connected.value.AsBool());
        if (!_rtdbConnected) _liveSverFresh = false;
        if (_rtdbConnected && !wasConnected) {
            ++_reconnects;
            RetryUploadNow();
        }
    });
    _sverWatcher = Cloud::Database().Listen(CloudSave::Path(cid) + "/sver", [this](const CloudResult& sver) {
        if (!sver.Exists()) return;
        _liveSver = CloudLong(sver.value, _liveSver);
        if (_rtdbConnected) _liveSverFresh = true;
    });
}

void CloudSyncManager::StopSverWatch() {
    _connWatcher.Detach();
    _sverWatcher.Detach();
    _liveSverFresh = _rtdbConnected = false;
    _liveSver = -1;
}

}  // namespace vorlane
