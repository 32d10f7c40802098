#include "game/foundation/account/AccountManager.h"

#include <algorithm>
#include <mutex>

#include "base/Numbers.h"
#include "game/foundation/account/AccountViews.h"
#include "game/foundation/account/ExpCap.h"
#include "game/foundation/account/PlayTimer.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveGate.h"
#include "game/foundation/save/SaveSync.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/Utility.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

constexpr const char* kPlayTimeKey = "playTime";
constexpr int kPlayTimeFlushSeconds = 60;

bool IsInGame() {
    return Utility::nowScene == SCENE::INGAME;
}

/// The row of a level. The table lists the levels from 1 in order, so the row at the level's place is looked at
/// before the keys' index.
const Tables::Exp* RowOfLevel(Tables::Exp::Rows& rows, int level) {
    const auto position = static_cast<std::size_t>(level - 1);
    if (level >= 1 && position < rows.size()) {
        const Tables::Exp& row = rows.at(position);
        if (row.key == level) return &row;
    }
    return rows.Find(level);
}

}  // namespace

AccountManager::AccountManager() : m_ProfileData(std::make_shared<ProfileData>()) {}

AccountManager::~AccountManager() = default;

void AccountManager::Reset() {
    Mercenary = nullptr;
    Pet = nullptr;
    Fever = 0;
}

// ---- Level ----

void AccountManager::AddExp(int exp) {
    const int levelBefore = GetPlayerLevel();
    Exp = ExpCap::Clamp(SaturatingAdd(Exp, SaturatingCast<std::uint64_t>(exp)));
    KeepExpForFlush();
    AccountViews::ExpChanged();

    if (GetPlayerLevel() > levelBefore) SaveSync::UploadCritical("levelup");
}

void AccountManager::KeepExpForFlush() const {
    if (SaveGate::IsOpen()) LocalDataManager::SaveLong(LocalDataManager::KEY_EXP, static_cast<std::int64_t>(Exp));
}

int AccountManager::GetPlayerLevel() const {
    Tables::Exp::Rows& rows = Tables::Exp::data();
    const int topLevel = static_cast<int>(rows.size());
    if (topLevel == 0) return 1;

    // A kill asks for the level several times over the same experience. A table's rows, once installed, stay as they
    // are, and a new set is a new object, so the last answer holds for the same rows and the same experience.
    struct Answer {
        const Tables::Exp::Rows* rows = nullptr;
        std::size_t size = 0;
        std::uint64_t exp = 0;
        int level = 0;
    };
    thread_local Answer last;
    if (last.rows == &rows && last.size == rows.size() && last.exp == Exp) return last.level;

    int low = 1;
    int high = topLevel;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const Tables::Exp* row = RowOfLevel(rows, middle);
        if (!row) {
            high = LevelFromExpLinear(Exp);
            break;
        }
        if (Exp < row->NeedExp) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    last = {&rows, rows.size(), Exp, high};
    return high;
}

int AccountManager::LevelFromExpLinear(std::uint64_t exp) {
    const int topLevel = static_cast<int>(Tables::Exp::data().size());
    for (int level = 1; level <= topLevel; ++level) {
        const Tables::Exp* row = Tables::Exp::Get(level);
        if (row && row->NeedExp > exp) return level - 1;
    }
    return topLevel;
}

// ---- Timer ----

void AccountManager::StartTimer() {
    timer.reset();
    timer = std::make_unique<PlayTimer>([this] { Timer(); });
}

void AccountManager::Timer() {
    SetServerTime(ServerClock::LocalNow());
    if (++_playTimeAccum >= kPlayTimeFlushSeconds) FlushPlayTime();
}

void AccountManager::FlushPlayTime() {
    // The timer's thread and a pause on the main thread both come here, and neither may lose the other's seconds.
    static std::mutex adding;
    const std::lock_guard lock(adding);
    const int seconds = _playTimeAccum.exchange(0);
    if (seconds > 0) Preferences::SetInt(kPlayTimeKey, SaturatingAdd(Preferences::GetInt(kPlayTimeKey), seconds));
}

// ---- Hooks ----

void AccountManager::OnFrame() {
    if (timer) timer->Poll();
}

void AccountManager::OnAppPause(bool paused) {
    if (paused) {
        FlushPlayTime();
        CalculateRestTime(true);
        return;
    }

    // The battle runs on while the clock syncs, and any goods renewal meanwhile would skip the absence.
    ServerClock::AfterResumeSync(Bind([this, awaySince = QuitServerTime] {
        if (IsInGame()) QuitServerTime = std::min(QuitServerTime, awaySince);
        CalculateRestTime(false);
    }));
}

void AccountManager::OnAppFocus(bool focused) {
    CheckAdMobAndCamera(false);
    ClosePopup(focused);
}

void AccountManager::CheckAdMobAndCamera(bool /*focus*/) {
    if (IsInGame()) AccountViews::MatchCameraToAd();
}

void AccountManager::ClosePopup(bool focus) {
    if (IsInGame() && !focus) AccountViews::CloseHoldToRepeatPanel();
}

void AccountManager::OnAppQuit() {
    timer.reset();
    FlushPlayTime();
}

}  // namespace vorlane
