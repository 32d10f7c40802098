/*
 * Runs the sleep screen's clock, battery and tally of gains. UpdateData notes what the player has
 * as the sleep begins, then shows the differences every kTallySeconds until UiManager's
 * IsSleepMode is off. The clock runs apart from that, from the fixed step while pictures are made
 * and otherwise from a look through FrameLoop::Sight. Methods that change a text or picture call
 * LookChanged, for without it the change may not be drawn. SecondsToNextChange foretells the next
 * timed change and must match the waits used here.
 */
#include "game/content/stages/UISleep.h"

#include "base/Format.h"
#include "engine/FrameLoop.h"
#include "engine/Time.h"
#include "game/app/services/PipBridge.h"

#include "game/content/events/ShellEventManager.h"
#include "game/content/stages/SleepClock.h"
#include "game/content/stages/SleepWeather.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/PlayTimer.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/rift/CrystalShardManager.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "platform/Application.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Used both for the wait in UpdateData and for the forecast in SecondsToNextChange, which would go
// wrong if the two differed.
constexpr float kTallySeconds = 5;
constexpr float kFlashSeconds = 0.8f;
constexpr int kFragmentKey = 2400;
/// The account's timer moves the server's time on at each of its ticks, on a thread that may wake a little late; the
/// clock shows it at the first fixed step after.
constexpr double kTickLateness = 0.004;

// A count that has fallen since the sleep began shows as +0, and 1234 shows as +1,234.
void ShowEventGain(IconAmount& line, std::string_view icon, int gained) {
    line.Set(icon, Format("+{0:#,0}", std::max(gained, 0)));
}

}  // namespace

int UISleep::CurrentShellCount() {
    return ShellEventManager::Existing() ? ShellEventManager::Existing()->ShellCount() : 0;
}

int UISleep::CurrentFragCount() {
    return CrystalManager::Existing() ? CrystalManager::Existing()->FragmentCount() : 0;
}

double UISleep::SecondsToNextChange() {
    const Ref<UiManager>& hud = UiManager::Instance;
    if (!hud || !hud->IsSleepMode || !hud->sleepMode) return 0;
    const UISleep& screen = *hud->sleepMode;
    double seconds = PlayTimer::SecondsToNextTick() + kTickLateness;
    // The tally is due in game time, so what is left is divided by the scale: 2 game seconds at
    // scale 2 are 1 real second. At scale 0 game time stands still and no tally comes, and the
    // check also keeps the division from zero.
    if (Time::Scale() > 0) seconds = std::min(seconds, (screen.tallyAt + kTallySeconds - Time::Now()) / Time::Scale());
    seconds = std::min(seconds, SleepWeather::SecondsToNextFrame());
    // A tally that is already overdue would give a negative wait.
    return std::max(seconds, 0.0);
}

void UISleep::OnStart() {
    PipBridge::SetSleepRest(&UISleep::SecondsToNextChange);
    LookChanged();
    versionTxt->SetText(Format("ver. {0} {1}", Application::Version(), "LIVE"));
    // A look brings the clock up to date at once. The battery is read here only where no pictures
    // are made, because ShowGains reads it otherwise.
    FrameLoop::Sight().Add(Ref<UISleep>(this), [this] {
        if (!UiManager::Instance || !UiManager::Instance->IsSleepMode) return;
        ShowClock();
        if (!FrameLoop::PicturesMade()) ShowBattery();
    });
}

void UISleep::OnFixedStep() {
    if (!UiManager::Instance->IsSleepMode || !FrameLoop::PicturesMade()) return;
    ShowClock();
}

void UISleep::ShowClock() {
    const DateTime now = AccountManager::Instance()->ServerTime();
    // The new time is stored and compared in one step. Leaving early on an unchanged second keeps
    // LookChanged from being called at every fixed step.
    if (std::exchange(shownTime, now) == now) return;
    LookChanged();
    clockTxt->SetText(SleepClock::Format(now));
    sleepTimeTxt->SetText(SleepClock::Elapsed(now - originTime));
}

Routine UISleep::UpdateData() {
    const AccountManager& account = *AccountManager::Instance();
    originDia = account.Dia;
    originGold = account.Gold;
    originStone = account.PurifiedStone;
    originTime = account.ServerTime();
    _originShell = CurrentShellCount();
    _originFrag = CurrentFragCount();
    // Clearing the shown time makes the next ShowClock write both texts, even within the second it
    // last showed; the time asleep must restart from the new originTime.
    shownTime = {};
    // A sleep may follow the last one before that one's tally has ended.
    HighGrade = 0;

    while (UiManager::Instance->IsSleepMode) {
        ShowGains();
        // The flag is looked at only after each wait, so the clean-up below can come up to
        // kTallySeconds of game time after the sleep has ended.
        co_await Seconds(kTallySeconds);
    }
    TweenAlpha::Cancel(getHighGradeEffectImg);
    HighGrade = 0;
    SetShown(getHighGradeEffectImg, false);
    LookChanged();
}

void UISleep::ShowStage() {
    if (!currentStage) return;
    LookChanged();
    // If the table has no such stage, the line keeps its last text.
    if (const Tables::Stage* stage = Tables::Stage::Get(AccountManager::Instance()->GameStage)) {
        currentStage->SetText(
            Format("{0} ({1}-{2})", UiManager::GetText(stage->StageName), stage->Chapter, stage->Zone));
    }
}

void UISleep::ShowGains() {
    const AccountManager& account = *AccountManager::Instance();
    // SecondsToNextChange counts the next tally from this moment, so it is set at each tally.
    tallyAt = Time::Now();
    LookChanged();
    ShowStage();
    ShowEventGains();
    diamonds->label->SetText(Format("{0:#,0}", account.Dia - originDia));
    stones->label->SetText(Format("{0:#,0}", account.PurifiedStone - originStone));
    // originGold is unsigned, so a loss is subtracted the other way round and given its own sign:
    // from 500 down to 300 reads -200 instead of a huge wrapped number.
    gold->label->SetText(account.Gold < originGold ? Format("-{0:#,0}", originGold - account.Gold)
                                                   : Format("{0:#,0}", account.Gold - originGold));
    level->label->SetText(ToText(account.Level));

    // Asking the system costs more than the rest of the tally: where no picture is made it waits for a look.
    if (FrameLoop::PicturesMade()) ShowBattery();

    std::int64_t boxCount = 0;
    for (const auto& [key, count] : getItemBoxDic) boxCount += count;
    boxes->label->SetText(ToText(boxCount));
}

void UISleep::ShowBattery() {
    // Asked as the screen is seen, not as it is built with the HUD: asking opens the system's window library, which a
    // run that never sleeps and draws nothing need not load at all.
    const float charge = Device::BatteryLevel();
    // A negative charge means there is no level to show, and the gauge is hidden. The widget is
    // touched only when that answer changes.
    if (battery->node->ActiveSelf() != (charge >= 0)) {
        LookChanged();
        SetShown(battery, charge >= 0);
    }
    if (charge >= 0) {
        LookChanged();
        battery->label->SetText(Utility::PercentText(ToText(RoundToInt(charge * 100))));
        battery->SetValue(charge);
    }
}

void UISleep::ShowEventGains() {
    const Ref<ShellEventManager> shellEvent = ShellEventManager::Existing();
    const bool showsShells = shellEvent && shellEvent->IsDisplayActive();
    SetShown(shells, showsShells);
    // The icon's name comes from the event's manager, so this line is written only while the
    // manager is there. The fragments below have a fallback icon and a count of 0, and are written
    // even when hidden.
    if (showsShells) ShowEventGain(*shells, shellEvent->IconName(), CurrentShellCount() - _originShell);

    const Ref<CrystalShardManager> shardEvent = CrystalShardManager::Existing();
    const Tables::Material* shard = Tables::Material::Get(kFragmentKey);
    SetShown(fragments, shardEvent && shardEvent->IsDisplayActive());
    ShowEventGain(*fragments, shard ? shard->MaterialIcon : "Matarial_2400_i", CurrentFragCount() - _originFrag);
    // Comes after both SetShown calls, so that the column closes up over the lines now hidden.
    if (gainsAside) gainsAside->Reposition();
}

void UISleep::PlayHighGradeEffect() {
    // The caller sets HighGrade first. With seven effects, grade 4 gives index 0 and grade 10
    // index 6; higher grades reuse the last and lower ones the first.
    const int index = Clamp(HighGrade - kFirstFlashGrade, 0, static_cast<int>(flashEffects.size()) - 1);
    LookChanged();
    SetShown(getHighGradeEffectImg, true);
    TweenAlpha::PingPong(getHighGradeEffectImg, kFlashSeconds, 0, 1);
    // The pictures are numbered from 2: grade 4 takes lock_s_bg002 and grade 10 takes
    // lock_s_bg008.
    getHighGradeEffectImg->Get<Sprite>()->SetSprite(Format("lock_s_bg00{0}", index + kFirstFlashGrade - 2));
    for (int i = 0; i < std::ssize(flashEffects); ++i) SetShown(flashEffects[i], i == index);
}

}  // namespace vorlane
