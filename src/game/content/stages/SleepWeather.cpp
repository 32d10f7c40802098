/*
 * Gets the local weather from a cloud function and shows it as an animated picture with a line of
 * text in sleep mode. One forecast is shared by the whole program, apart from the components that
 * draw it. OnFrame asks for an answer when one is due; the answer goes through Parse to OnResult,
 * which updates the forecast and raises its revision. A component that sees a revision other than
 * the one it last drew calls Apply.
 */
#include "game/content/stages/SleepWeather.h"

#include <cmath>
#include <limits>

#include "base/Format.h"

#include "arcade/Tolerant.h"
#include "base/Json.h"
#include "base/RunState.h"
#include "engine/Time.h"
#include "engine/render/Texture.h"
#include "game/content/stages/SleepClock.h"
#include "game/content/stages/UISleep.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "platform/cloud/Cloud.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// Times are unscaled seconds since the start.
struct Forecast {
    // Empty until the first answer; after that it may hold a failure, so read it as weather only
    // when IsValid holds.
    std::optional<SleepWeather::Result> last;
    // Set by good answers only. After a failure it stays old, so nextTryAt alone paces the
    // retries.
    double fetchedAt = -9999;
    double dataAt = -9999;  ///< When the weather was observed.
    double nextTryAt = 0;
    bool busy = false;
    int revision = 0;  ///< Counts the results.

    bool IsValid() const { return last && last->ok && Time::Unscaled() - dataAt <= SleepWeather::KEEP_ON_FAIL_SEC; }
    bool IsDue() const {
        const double now = Time::Unscaled();
        return !busy && now >= nextTryAt && (!last || now - fetchedAt > SleepWeather::REFRESH_SEC);
    }
};

Forecast& Shared() {
    static Forecast forecast;
    // Both statics are set up on the first call, so Keep runs once, however often the forecast is
    // read.
    [[maybe_unused]] static const bool kept = RunState::Keep(forecast);
    return forecast;
}

SleepWeather::Result Failure(std::string reason) {
    SleepWeather::Result result;
    result.reason = std::move(reason);
    return result;
}

void Fetch() {
    // Raised before the call, so that the following frames do not send a second request while this
    // one is out.
    Shared().busy = true;
    Cloud::Functions().Call("sleepWeather", Json::Object(), [](const CloudResult& answer) {
        Shared().busy = false;
        SleepWeather::OnResult(SleepWeather::Parse(answer.value));
    });
}

std::string InfoText(const SleepWeather::Result& weather) {
    // Parts that are missing take their separators with them: 21, rain and a city give "21°C
    // (Rain)  ·  City", and without a temperature "(Rain)  ·  City".
    std::string text = weather.tempC ? Format("{0}°C", *weather.tempC) : "";
    const std::string name = SleepClock::WeatherName(weather.kind);
    if (!name.empty()) text += (text.empty() ? "(" : " (") + name + ")";
    if (!weather.city.empty()) text += (text.empty() ? "" : "  ·  ") + weather.city;
    return text;
}

}  // namespace

Ref<SleepWeather> SleepWeather::Create(Under parent, Pair2 position) {
    const Ref<SleepWeather> weather = Theme::Group(parent, "Weather", position)->node->Add<SleepWeather>();
    // Only this inner group is hidden. The component sits on the outer node, so hiding the line
    // does not switch off the component that must show it again.
    weather->root = Theme::Group(weather, "Line").Hidden();
    weather->icon = Theme::Picture(weather->root, "Icon", {0, 56, 88, 88});
    weather->icon->additive = true;
    weather->infoTxt = Theme::Caption(weather->root, "Info", "", {0, 0, 560, 28}).Font(20).Literal();
    return weather;
}

SleepWeather::Result SleepWeather::Parse(const Json& answer) {
    if (!answer["ok"].AsBool()) return Failure(answer["reason"].ToText());

    const std::optional<int> temperature = Tolerant::Int(answer["tempC"]);
    const std::optional<int> age = Tolerant::Int(answer["ageMin"]);
    // A null temperature or age is accepted, but one that is present and cannot be read as a whole
    // number fails the answer. The empty reason makes OnResult treat that as a passing trouble.
    if ((!temperature && !answer["tempC"].IsNull()) || (!age && !answer["ageMin"].IsNull())) return Failure("");
    return {true, answer["kind"].ToText(), temperature, answer["city"].ToText(), "", std::max(age.value_or(0), 0)};
}

void SleepWeather::OnResult(Result result) {
    Forecast& forecast = Shared();
    const double now = Time::Unscaled();
    ++forecast.revision;
    if (result.ok) {
        forecast.fetchedAt = now;
        // Age counts from the observation, not from the answer: with an ageMin of 30, dataAt lies
        // 1800 seconds back.
        forecast.dataAt = now - result.ageMin * 60.0;
        forecast.last = std::move(result);
        // An answer can be too old on arrival: 400 minutes are 24000 seconds, over the limit of
        // 21600. As fetchedAt is already set, the next request waits for the full REFRESH_SEC.
        if (!forecast.IsValid()) forecast.last = Failure("too_old");
        return;
    }

    const bool isPending = result.reason == "pending";
    // A passing failure leaves a still valid forecast on show. Other reasons replace it at once.
    const bool willPass = isPending || result.reason.empty() || result.reason == "fetch_failed";
    forecast.nextTryAt = now + (isPending ? PENDING_RETRY_SEC : RETRY_SEC);
    if (!willPass || !forecast.IsValid()) forecast.last = std::move(result);
}

std::shared_ptr<Texture> SleepWeather::TextureOf(const std::string& kind) {
    // The kind comes from outside, and must not choose the folder.
    const auto isPlain = [](char c) {
        return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    // The empty kind needs its own test, since all_of is true for an empty range.
    if (kind.empty() || !std::ranges::all_of(kind, isPlain)) return nullptr;
    return Texture::Load("SleepWeather/weather_" + kind);
}

double SleepWeather::SecondsToNextFrame() {
    if (!framesShown) return std::numeric_limits<double>::infinity();
    // At 10.3 seconds, 41 whole frames of 0.25 have passed, so the next begins at 10.5 and the
    // result is 0.2. Exactly on a boundary it is a full frame, not 0.
    return (std::floor(Time::Unscaled() / FRAME_SEC) + 1) * FRAME_SEC - Time::Unscaled();
}

void SleepWeather::OnFrame() {
    // Cleared first, so that leaving early outside sleep mode does not keep an old true.
    framesShown = false;
    if (!UiManager::Instance->IsSleepMode) return;
    const Forecast& forecast = Shared();
    if (forecast.IsDue()) Fetch();
    // The second condition takes down a weather that grew too old while no new result came, which
    // the revision alone would not show.
    if (shownRevision != forecast.revision || (root->ActiveSelf() && !forecast.IsValid())) Apply();

    framesShown = root->ActiveInHierarchy();
    // The frame comes from the clock, not from a counter, so skipped frames do not slow the
    // animation. At 10.3 seconds it is 41 % 4 = 1, the quarter of the strip that starts at 0.25.
    const auto frame = static_cast<float>(FloorToInt64(Time::Unscaled() / FRAME_SEC) % FRAMES);
    const Rect shown{frame / FRAMES, 0, 1.0f / FRAMES, 1};
    if (icon->uvRect == shown) return;
    icon->uvRect = shown;
    if (root->ActiveSelf()) UISleep::LookChanged();
}

void SleepWeather::Apply() {
    // OnEnable calls this too, and root is null until Create has set it after adding the
    // component.
    if (!root) return;
    const Forecast& forecast = Shared();
    // Noted even if nothing can be shown; otherwise a kind without a picture would run Apply again
    // on every frame.
    shownRevision = forecast.revision;
    UISleep::LookChanged();
    icon->SetTexture(forecast.IsValid() ? TextureOf(forecast.last->kind) : nullptr);
    SetShown(root, icon->GetTexture() != nullptr);
    if (icon->GetTexture()) infoTxt->SetText(InfoText(*forecast.last));
}

}  // namespace vorlane
