#include "programs/drive/Commands.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "engine/Screen.h"
#include "engine/app/App.h"
#include "engine/render/Graphics.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/cloud/Cloud.h"
#include "platform/store/StandInStore.h"
#include "programs/drive/GameCommands.h"
#include "programs/drive/ScriptLine.h"
#include "programs/drive/Session.h"

namespace vorlane {
namespace {

constexpr double kDefaultWaitSeconds = 60;
/// Far beyond the few seconds that a battle's result stays up by itself.
constexpr double kCoverSeconds = 60;
/// Lets a popup open before the monkey looks again.
constexpr double kMonkeyPauseSeconds = 0.25;

void Answer(const Json& answer) {
    std::puts(answer.Dump().c_str());
    std::fflush(stdout);
}

Vec2 ReadPoint(ScriptLine& line) {
    const auto x = static_cast<float>(line.Number());
    return {x, static_cast<float>(line.Number())};
}

/// Reads a command's last argument, so that a line with too many fails before it has done anything.
std::string LastText(ScriptLine& line) {
    std::string text = line.Text();
    line.ExpectEnd();
    return text;
}

void Until(Session& session, ScriptLine& line) {
    const std::string text = line.Text();
    session.player.Until(text, line.AtEnd() ? kDefaultWaitSeconds : line.Number());
}

/// Plays until no visible label contains the text, as a player waits for a banner to leave what he wants to see.
void Gone(Session& session, ScriptLine& line) {
    const std::string text = line.Text();
    const double seconds = line.AtEnd() ? kDefaultWaitSeconds : line.Number();
    if (session.player.RunUntil([&text] { return !UiPlayer::Sees(text); }, seconds)) return;
    throw UiPlayer::Failure(Format("a label still showed \"{0}\" after {1} s", text, seconds));
}

/// Against a shared server the battle beside a script opens its results by itself, and a server's answer lifts the
/// cover that its question put up, at any step on a loaded machine: a press waits as a player would for what covers
/// its target to go. Without one a cover is where the script put it.
void WaitUncovered(Session& session, std::string_view target) {
    if (!session.Served()) return;
    session.player.RunUntil([target] { return !UiPlayer::IsTargetCovered(target); }, kCoverSeconds);
}

/// Plays until nothing covers the target, as a player waits for a result or a reload to leave the button he wants.
void Uncovered(Session& session, ScriptLine& line) {
    const std::string target = line.Text();
    const double seconds = line.AtEnd() ? kDefaultWaitSeconds : line.Number();
    if (session.player.RunUntil([&target] { return !UiPlayer::IsTargetCovered(target); }, seconds)) return;
    throw UiPlayer::Failure(Format("\"{0}\" was still covered after {1} s", target, seconds));
}

void Tap(Session& session, ScriptLine& line) {
    const std::string target = LastText(line);
    WaitUncovered(session, target);
    session.player.Tap(target);
}

void Hold(Session& session, ScriptLine& line) {
    const std::string target = line.Text();
    WaitUncovered(session, target);
    session.player.Hold(target, line.Number());
}

void Drag(Session& session, ScriptLine& line) {
    const Vec2 from = ReadPoint(line);
    session.player.Drag(from, ReadPoint(line));
}

void Resize(Session& session, ScriptLine& line) {
    const LaunchOptions size = ParseWindowSize(line.Text());
    Screen::SetSize(size.windowWidth, size.windowHeight);
    session.player.Run(App::FrameSeconds());
}

/// How the stand-in store ends the purchases from here on.
void Store(Session&, ScriptLine& line) {
    const std::optional<StoreOutcome> outcome = ParseEnum<StoreOutcome>(LastText(line), true);
    if (!outcome) throw std::invalid_argument("the store succeeds, fails or cancels");
    StandInStore::SetOutcome(*outcome);
}

void Pause(Session&, ScriptLine&) {
    App::SetFocus(false);
    App::SetPaused(true);
}

void Resume(Session& session, ScriptLine&) {
    App::SetPaused(false);
    App::SetFocus(true);
    session.player.Run(App::FrameSeconds());
}

/// "$uid" in a path stands for the signed-in player, whose id a script cannot know.
std::string WithPlayer(std::string path) {
    constexpr std::string_view kPlayer = "$uid";
    if (!Contains(path, kPlayer)) return path;
    const CloudUser* user = Cloud::Auth().CurrentUser();
    if (!user) throw std::runtime_error("$uid: nobody is signed in");
    return ReplaceAll(path, kPlayer, user->uid);
}

void Set(Session& session, ScriptLine& line) {
    const std::string path = WithPlayer(line.Text());
    std::string problem;
    const std::optional<Json> value = Json::Parse(line.Rest(), &problem);
    if (!value) throw std::invalid_argument("the value is not JSON: " + problem);
    session.SetAsOperator(path, *value);
}

void Widgets(Session&, ScriptLine&) {
    Json list = Json::Array();
    const auto pixels = [](const Rect& rect) {
        return Json::Array({RoundToInt(rect.x), RoundToInt(rect.y), RoundToInt(rect.width), RoundToInt(rect.height)});
    };
    for (const auto& [node, text, rect, isButton, font, printed, cut, covered, outOfReach, coveredBy] :
         UiPlayer::Look()) {
        Json sight =
            Json::Object({{"path", node->Path()}, {"text", text}, {"rect", pixels(rect)}, {"button", isButton}});
        if (font) sight.Set("font", *font);
        if (printed) sight.Set("printed", pixels(*printed));
        if (cut) sight.Set("cut", true);
        if (covered) sight.Set("covered", true);
        if (outOfReach) sight.Set("outOfReach", true);
        if (coveredBy) sight.Set("coveredBy", coveredBy->Path());
        list.Push(std::move(sight));
    }
    Answer(list);
}

/// Looks at every window that a player can reach by taps, and fails on what a player would find wrong in them; with
/// `pages`, at each page that their tabs show too.
void Sweep(Session& session, ScriptLine& line) {
    const std::string mode = line.AtEnd() ? "" : LastText(line);
    if (!mode.empty() && mode != "pages") throw std::invalid_argument("sweep takes nothing or pages");
    const Json found = GameCommands::Sweep(session.player, mode == "pages");
    Answer(found);
    const Json& problems = found["problems"];
    if (problems.Size() > 0) {
        throw UiPlayer::Failure(Format("{0} problems in the windows a player reaches", problems.Size()));
    }
}

/// Fails on English that a screen in a language of another script shows, naming each label and its words; with
/// `list` it only answers, for a sweep that gathers them.
void English(Session&, ScriptLine& line) {
    const std::string mode = line.AtEnd() ? "" : LastText(line);
    if (!mode.empty() && mode != "list") throw std::invalid_argument("english takes nothing or list");
    const bool listing = mode == "list";
    const Json found = GameCommands::English();
    Answer(found);
    const Json& shown = found["shown"];
    if (listing || shown.Size() == 0) return;
    std::string labels;
    for (std::size_t index = 0; index < shown.Size(); ++index) {
        labels +=
            Format("{0}{1} \"{2}\"", index ? ", " : "", shown[index]["path"].AsText(), shown[index]["text"].AsText());
    }
    throw UiPlayer::Failure("English shows on " + labels);
}

void Grant(Session&, ScriptLine& line) {
    const int key = SaturatingCast<int>(line.WholeNumber());
    GameCommands::Grant(key, line.WholeNumber());
}

void Stage(Session& session, ScriptLine& line) {
    GameCommands::Stage(SaturatingCast<int>(line.WholeNumber()));
    session.player.Run(App::FrameSeconds());
}

void Talks(Session&, ScriptLine& line) {
    const std::string state = LastText(line);
    if (state != "on" && state != "off") throw UiPlayer::Failure("talks takes on or off");
    GameCommands::SetGuideTalks(state == "on");
}

/// Each frame's layer is compared with its whole list painted at once, for `stats`' `layerUnlikeWhole`.
void LayerCheck(Session&, ScriptLine& line) {
    const std::string state = LastText(line);
    if (state != "on" && state != "off") throw UiPlayer::Failure("layercheck takes on or off");
    Graphics::Settings().checkLayer = state == "on";
}

void HotTime(Session&, ScriptLine& line) {
    const std::string state = LastText(line);
    if (state != "on" && state != "off") throw UiPlayer::Failure("hottime takes on or off");
    GameCommands::SetHotTimeSelfPay(state == "on");
}

/// The game reports this version from here on, as an older or a newer build would.
void Version(Session&, ScriptLine& line) {
    const std::string version = LastText(line);
    const bool dotted = !version.empty() && version.front() != '.' && version.back() != '.' &&
                        version.find("..") == std::string::npos &&
                        std::ranges::all_of(version, [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    if (!dotted) throw UiPlayer::Failure("version takes dotted numbers, as 1.9.5");
    Application::SetVersionForTest(version);
}

void Guide(Session& session, ScriptLine& line) {
    GameCommands::Guide(SaturatingCast<int>(line.WholeNumber()));
    session.player.Run(App::FrameSeconds());
}

void Monkey(Session& session, ScriptLine& line) {
    for (std::int64_t left = line.WholeNumber(); left > 0; --left) {
        session.player.ActAtRandom(session.monkeyRandom, GameCommands::EndsTheGame);
        session.player.Run(kMonkeyPauseSeconds);
    }
}

/// Kills the game just before its COUNT-th change of that file from here on (of any file without one), as a power
/// cut would: what a test finds afterwards is exactly what the changes before it left on the disk.
void Cut(Session&, ScriptLine& line) {
    const std::int64_t count = line.WholeNumber();
    if (count < 1) throw std::invalid_argument("the count is at least 1");
    const std::string file = line.AtEnd() ? "" : LastText(line);
    auto left = std::make_shared<std::atomic<std::int64_t>>(count);
    Files::SetFaultInjector([left, file](FileOperation operation, const std::string& path) {
        const bool counted =
            operation != FileOperation::Read && (file.empty() || std::filesystem::path(path).filename() == file);
        if (counted && left->fetch_sub(1) == 1) std::raise(SIGKILL);
        return FileError::None;
    });
}

struct Command {
    std::string_view name;
    void (*run)(Session& session, ScriptLine& line);
};

constexpr Command kCommands[] = {
    {"run", [](Session& session, ScriptLine& line) { session.player.Run(line.Number()); }},
    {"until", Until},
    {"gone", Gone},
    {"uncovered", Uncovered},
    {"tap", Tap},
    {"hold", Hold},
    {"drag", Drag},
    {"type", [](Session& session, ScriptLine& line) { session.player.Type(LastText(line)); }},
    {"back", [](Session& session, ScriptLine&) { session.player.Back(); }},
    {"resize", Resize},
    {"pause", Pause},
    {"resume", Resume},
    {"offline", [](Session& session, ScriptLine&) { session.SetOffline(true); }},
    {"online", [](Session& session, ScriptLine&) { session.SetOffline(false); }},
    {"set", Set},
    {"shot", [](Session& session, ScriptLine& line) { session.SaveShot(LastText(line)); }},
    {"widgets", Widgets},
    {"english", English},
    {"stats", [](Session& session, ScriptLine&) { Answer(session.TakeStatistics()); }},
    {"enter", [](Session& session, ScriptLine&) { GameCommands::Enter(session.player); }},
    {"account", [](Session&, ScriptLine&) { Answer(GameCommands::Account()); }},
    {"auto", [](Session&, ScriptLine&) { Answer(GameCommands::Auto()); }},
    {"grant", Grant},
    {"store", Store},
    {"stage", Stage},
    {"guide", Guide},
    {"popups", [](Session& session, ScriptLine&) { Answer(GameCommands::Popups(session.player)); }},
    {"sweep", Sweep},
    {"open", [](Session& session, ScriptLine& line) { GameCommands::Open(session.player, LastText(line)); }},
    {"talks", Talks},
    {"layercheck", LayerCheck},
    {"hottime", HotTime},
    {"version", Version},
    {"guild",
     [](Session& session, ScriptLine& line) {
         const std::string action = line.Text();
         const std::string argument = line.AtEnd() ? "" : LastText(line);
         Answer(GameCommands::Guild(session.player, action, argument));
     }},
    {"minigame",
     [](Session& session, ScriptLine& line) {
         const std::string action = line.Text();
         const std::string argument = line.AtEnd() ? "" : LastText(line);
         Answer(GameCommands::MiniGame(session.player, action, argument));
     }},
    {"arena",
     [](Session& session, ScriptLine& line) {
         const std::string action = line.Text();
         const std::string argument = line.AtEnd() ? "" : LastText(line);
         Answer(GameCommands::Arena(session.player, action, argument));
     }},
    {"rift",
     [](Session& session, ScriptLine& line) {
         const std::string action = line.Text();
         const std::string argument = line.AtEnd() ? "" : LastText(line);
         Answer(GameCommands::Rift(session.player, action, argument));
     }},
    {"chat",
     [](Session& session, ScriptLine& line) {
         const std::string action = line.Text();
         const std::string text = line.AtEnd() ? "" : LastText(line);
         Answer(GameCommands::Chat(session.player, action, text));
     }},
    {"monkey", Monkey},
    {"cut", Cut},
};

}  // namespace

void RunCommand(Session& session, std::string_view text) {
    ScriptLine line(text);
    if (line.AtEnd()) return;

    const std::string name = line.Text();
    const Command* command = std::ranges::find(kCommands, name, &Command::name);
    if (command == std::end(kCommands)) throw std::invalid_argument("there is no such command");
    command->run(session, line);
    line.ExpectEnd();
}

}  // namespace vorlane
