/*
 * Keeps the first-days tuning values in step with a remote document, replacing them each time
 * OnChanged is called.
 */
#include "game/content/events/FirstDaysRemote.h"

#include "arcade/EventTuning.h"
#include "base/Json.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {

void FirstDaysRemote::Boot() {
    RemoteDocument::Follow(FB_PATH, OnChanged, {.retrySeconds = RETRY_SEC});
}

void FirstDaysRemote::OnChanged(const Json& value) {
    // The values now in force go in with the document, so a second change starts from the result
    // of the first. All five are read before the first is overwritten.
    const FirstDaysTuning read = ReadFirstDays(value, {.prologueAuto = PrologueAuto,
                                                       .restMulDay1 = RestMulDay1,
                                                       .push2h = Push2h,
                                                       .pushDay2Hour = PushDay2Hour,
                                                       .chestHours = ChestHours});
    PrologueAuto = read.prologueAuto;
    RestMulDay1 = read.restMulDay1;
    Push2h = read.push2h;
    PushDay2Hour = read.pushDay2Hour;
    ChestHours = read.chestHours;
    Loaded = true;
}

}  // namespace vorlane
