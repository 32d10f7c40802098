#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vorlane {

/// What the features run with the HUD, in the order in which they registered: the game registers them, so that the
/// HUD's start and its clock name none of them. Each runs guarded: one that throws is logged and the rest go on.
class HudHooks {
public:
    using Hook = std::function<void()>;

    enum class Moment {
        Start,         ///< As the HUD starts, before its displays are reset: the managers that work in the background.
        Greeting,      ///< After the start-up popups have begun: what else greets the player.
        GuideShown,    ///< Last in the HUD's start, once the guide's panel is shown or hidden.
        Second,        ///< Once a second of play.
        MinuteOfPlay,  ///< Once a minute of play on this device counted, outside the small window.
        SleepBegins,   ///< In the frame in which the sleep screen comes up, by its button or the idle delay.
    };

    static void Add(Moment moment, std::string name, Hook hook);
    static void Clear();
    static void Run(Moment moment);

private:
    struct Entry {
        Moment moment;
        std::string name;
        Hook hook;
    };
    static std::vector<Entry>& Entries();
};

}  // namespace vorlane
