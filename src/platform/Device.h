#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Enum.h"

namespace vorlane {

VORLANE_ENUM(NetworkReachability, NotReachable, ViaCarrier, ViaLocalNetwork);

/// The numbers are stored in preferences and must not change.
VORLANE_ENUM(SystemLanguage, Chinese = 6, English = 10, French = 14, German = 15, Indonesian = 20, Italian = 21,
             Japanese = 22, Korean = 23, Portuguese = 28, Russian = 30, Spanish = 34, Thai = 36, Turkish = 37,
             Vietnamese = 39, ChineseSimplified = 40, ChineseTraditional = 41, Hindi = 42);

VORLANE_ENUM(ScreenOrientation, Portrait, LandscapeLeft, LandscapeRight);

/// Facts about the machine the game runs on, and its small services. For the main thread.
class Device {
public:
    /// Answers that take the place of the machine's own, for tests and scripted runs.
    struct Overrides {
        std::optional<NetworkReachability> reachability;
        std::optional<SystemLanguage> language;
        std::optional<int> memoryMb;
        std::optional<float> batteryLevel;
        std::optional<float> accelerationY;
        std::optional<int> apiLevel;
    };
    static Overrides& Override();

    /// 32 hex digits, made at random once for each data folder. It outlasts every wipe of the saves.
    static std::string Id();
    static std::string Model();
    static std::string OperatingSystem();
    /// The level of the phone system whose rules the stand-ins follow.
    static int ApiLevel();
    static int MemoryMb();
    /// 0..1, or negative when unknown.
    static float BatteryLevel();

    /// From the locale; English for a language the game does not have.
    static SystemLanguage Language();
    /// The language of a locale name such as "ko_KR.UTF-8".
    static SystemLanguage LanguageOfLocale(std::string_view locale);

    /// Whether the backend's network can be reached. One on this machine always can.
    static NetworkReachability Reachability();
    static bool IsOnline() { return Reachability() != NetworkReachability::NotReachable; }

    static std::string Clipboard();
    static void SetClipboard(std::string_view text);

    /// Keeps the screen from dimming.
    static void SetKeepAwake(bool keepAwake);

    /// A desktop has no motor: the calls are only counted.
    static void Vibrate();
    static int VibrationCount();

    /// Gravity along the screen's y axis, in g; 0 with no sensor.
    static float AccelerationY();
    /// Remembered only: a desktop's window does not turn.
    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
};

}  // namespace vorlane
