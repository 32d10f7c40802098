// A one-screen game for the script player's own tests, in place of the real one.
#include "base/Clock.h"
#include "base/Random.h"
#include "engine/Scene.h"
#include "game/Game.h"
#include "platform/Application.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "programs/drive/GameCommands.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// The toy's whole screen. The count lives in Preferences and not in a member, so whatever changes
// it while the screen shows must call ShowCount afterwards.
class Counter : public Component {
    void OnCreate() override {
        countTxt = Theme::Heading(this, "Count", "", {0, 200, 400, 40});
        const Ref<Label> newsTxt = Theme::Body(this, "News", "", {0, 140, 400, 40});
        // Holds the word that English looks for, on a label drawn at half size.
        Theme::Body(this, "Fine", "Fine print", {0, -200, 400, 40})->node->SetLocalScale(0.5f);
        Theme::MainButton(this, "Add", "Add one", {0, 40, 200, 60}, CLICK(OnClickAdd));
        // The name matters: EndsTheGame knows the dangerous buttons by this parent.
        const auto risks = Theme::Cells(this, "Risks", {0, -80}, {200, 60});
        Theme::DangerButton(risks, "Restart", "Restart", {0, 0, 180, 60}, Application::Restart);
        Theme::DangerButton(risks, "Quit", "Quit", {0, 0, 180, 60}, Application::Quit);
        Theme::DangerButton(risks, "Throw", "Throw", {0, 0, 180, 60}, [] { throw std::runtime_error("toy fault"); });
        Theme::DangerButton(risks, "Lose", "Lose", {0, 0, 180, 60}, [this] { Theme::Icon(this, "", "lost", {}, 1); });
        // A label on the button to add, named as the button to restart.
        Theme::Caption(this, "Restart", "Tip", {70, 52, 48, 20});
        // The callback holds its own reference to the label, and the listener is kept in a member
        // for as long as the screen lives.
        news = Cloud::Database().Listen(
            "config/news", [newsTxt](const CloudResult& result) { newsTxt->SetText(result.value.AsText()); });
        // Needs countTxt, so it comes after the label is made.
        ShowCount();
    }
    // Adds 100 where a click adds 1, so the saved count tells the two apart: three clicks and a
    // quit from zero leave 103.
    void OnAppQuit() override { Preferences::SetInt("count", Preferences::GetInt("count") + 100); }

    void OnClickAdd() {
        Preferences::SetInt("count", Preferences::GetInt("count") + 1);
        ShowCount();
    }
    // The full stop ends the number, so that a search for "Count 1." does not match "Count 10."
    void ShowCount() { countTxt->SetText("Count " + std::to_string(Preferences::GetInt("count")) + '.'); }

    Ref<Label> countTxt;
    CloudListener news;
};

}  // namespace

void InstallGame() {
    // Only registers the builder; the screen is made when the scene is.
    Scene::Register(kTitleScene, [] { UiRoot::Create()->AddChild<Counter>("Counter"); });
}

// Account, English and EndsTheGame have real work in the toy. The other commands do nothing or
// return an empty result.
void GameCommands::Enter(UiPlayer&) {}

Json GameCommands::Account() {
    // Shows saved state, clock and random stream in one value. The draw advances the shared
    // stream, so asking for the account changes the draws that follow.
    return Json::Array({Preferences::GetInt("count"), Clock::UtcNow().ToIso(), Random::Range(0, 1'000'000)});
}

void GameCommands::Grant(int, std::int64_t) {}
void GameCommands::Stage(int) {}

void GameCommands::Guide(int) {}

std::vector<Ref<UIPopup>> GameCommands::ReachableWindows(UiPlayer&) {
    return {};
}

Json GameCommands::Popups(UiPlayer&) {
    return Json::Array();
}

Json GameCommands::Sweep(UiPlayer&, bool) {
    // Both keys are present even though there is nothing to list.
    return Json::Object({{"windows", Json::Array()}, {"problems", Json::Array()}});
}

void GameCommands::Open(UiPlayer&, std::string_view) {}

void GameCommands::SetGuideTalks(bool) {}

void GameCommands::SetHotTimeSelfPay(bool) {}

Json GameCommands::Guild(UiPlayer&, std::string_view, std::string_view) {
    return Json::Object();
}

Json GameCommands::MiniGame(UiPlayer&, std::string_view, std::string_view) {
    return Json::Object();
}

Json GameCommands::Rift(UiPlayer&, std::string_view, std::string_view) {
    return Json::Object();
}

/// The toy's one English word is "print".
Json GameCommands::English() {
    Json shown = Json::Array();
    for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
        // Buttons are passed over, and the match is case-sensitive and takes parts of words: "Fine
        // print" is found, "Print" would not be.
        if (!sight.isButton && sight.text.find("print") != std::string::npos) {
            shown.Push(
                Json::Object({{"path", sight.node->Path()}, {"text", sight.text}, {"words", Json::Array({"print"})}}));
        }
    }
    return Json::Object({{"language", "Toy"}, {"shown", std::move(shown)}});
}

Json GameCommands::Auto() {
    return Json::Object();
}

Json GameCommands::Chat(UiPlayer&, std::string_view, std::string_view) {
    return Json::Object();
}

Json GameCommands::Arena(UiPlayer&, std::string_view, std::string_view) {
    return Json::Object();
}

bool GameCommands::EndsTheGame(Ref<Node> target) {
    // Looks at the direct parent and not at the node's own name, since two nodes are called
    // Restart: the button under Risks counts, the caption on the screen does not. Throw and Lose
    // count as well. The target must have a parent.
    return target->Parent()->Name() == "Risks";
}

}  // namespace vorlane
