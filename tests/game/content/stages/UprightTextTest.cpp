#include "StagesTest.h"

#include "game/content/stages/UIDispatch.h"
#include "game/content/stages/UIWorldMapRenewal.h"
#include "widgets/Label.h"
#include "widgets/UiPlayer.h"

namespace vorlane {
namespace {

/// The visible labels of a popup that show smaller than the theme's smallest text, with the size they show at.
std::vector<std::string> SmallTexts(Ref<UIPopup> popup) {
    constexpr float kSmallestText = 16;
    std::vector<std::string> small;
    for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
        if (sight.isButton || !sight.node->IsWithin(popup->node)) continue;
        const Ref<Label> label = sight.node->Get<Label>();
        if (!label) continue;
        const float shown = static_cast<float>(label->FinalFontSize()) * sight.node->WorldScale().y;
        if (shown < kSmallestText - 0.01f) small.push_back(Format("{0} at {1:0.0}", sight.text, shown));
    }
    return small;
}

/// A stage screen, and the taps that show one of its inner panels.
struct Screen {
    Ref<UIPopup> (*popup)();
    std::function<std::vector<std::string>()> taps = [] { return std::vector<std::string>(); };
};

class UprightTextTest : public StagesTest, public ::testing::WithParamInterface<bool> {
protected:
    /// Opens each screen lying, upright and lying again, and names every text that shows too small.
    void Look(const std::vector<Screen>& screens) {
        if (GetParam()) SpeakKorean();
        Reach(3020111);
        EnterBattle();
        for (const Screen& screen : screens) {
            for (const Vec2 size : {Vec2(1280, 720), Vec2(720, 1600), Vec2(1280, 720)}) {
                Resize(static_cast<int>(size.x), static_cast<int>(size.y));
                const Ref<UIPopup> popup = screen.popup();
                Open(popup);
                RunSeconds(0.5);
                for (const std::string& target : screen.taps()) {
                    player.Tap(target);
                    RunSeconds(0.5);
                }
                EXPECT_THAT(SmallTexts(popup), ::testing::IsEmpty())
                    << popup->node->Name() << " at " << size.x << " x " << size.y;
                Ui().ClosePopup(popup);
                Settle();
            }
        }
    }
};

TEST_P(UprightTextTest, TheWorldMapReadsAtFullSizeBothWays) {
    const auto map = [] { return Ref<UIPopup>(UIWorldMapRenewal::Instance); };
    const auto row = [](int stageKey) {
        const Tables::Stage& stage = *Tables::Stage::Get(stageKey);
        return Format("{0}. {1}", stage.Zone, UiManager::GetText(stage.StageName));
    };
    Look({{map}, {map, [&] { return std::vector<std::string>{row(3020110), "Cell/Portrait"}; }}});
}

TEST_P(UprightTextTest, TheExpeditionAreaReadsAtFullSizeBothWays) {
    Look({{[] { return Ref<UIPopup>(UIDispatch::Instance); }, [] { return std::vector<std::string>{"Area1_1"}; }}});
}

INSTANTIATE_TEST_SUITE_P(Languages, UprightTextTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Korean" : "English"; });

}  // namespace
}  // namespace vorlane
