/*
 * Gathers amounts over a window of play and folds them into per-minute averages, which go to the
 * preferences after each fold or reset.
 */
#include "game/content/stages/rest/RateSample.h"

#include <algorithm>

#include "base/Numbers.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

constexpr float kLongestSample = 10'000'000;
constexpr double kSecondsPerMinute = 60;

}  // namespace

RateSample::RateSample(std::initializer_list<const char*> rateKeys, const char* secondsKey)
    : sampleSecKey(secondsKey), _sampleSec(Preferences::GetFloat(secondsKey)) {
    for (const char* key : rateKeys) rates.push_back({key, Preferences::GetFloat(key)});
}

void RateSample::AddSeconds(float seconds) {
    _winSec += seconds;
    if (_winSec >= WINDOW_SEC) Fold();
}

void RateSample::Fold() {
    if (_winSec <= 0) return;
    // The first window sets the average outright; later ones move it by their share of TAU_SEC. A
    // full minute weighs 60 / 1800, so an average of 30 that meets an observed 60 becomes 31.
    const double weight = _sampleSec <= 0 ? 1 : Clamp01(_winSec / TAU_SEC);
    for (Rate& rate : rates) {
        const double observed = std::exchange(rate.inWindow, 0) / (_winSec / kSecondsPerMinute);
        rate.perMin += weight * (observed - rate.perMin);
    }
    // The sum uses the window's length before clearing it, so the rates above must be folded
    // first.
    _sampleSec = std::min(_sampleSec + std::exchange(_winSec, 0), kLongestSample);
    Save();
}

void RateSample::Reset() {
    for (Rate& rate : rates) rate = {rate.key};
    _sampleSec = _winSec = 0;
    Save();
}

void RateSample::Save() const {
    for (const Rate& rate : rates) Preferences::SetFloat(rate.key, static_cast<float>(rate.perMin));
    Preferences::SetFloat(sampleSecKey, _sampleSec);
}

}  // namespace vorlane
