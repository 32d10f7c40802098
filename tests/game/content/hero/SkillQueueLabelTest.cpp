#include <string>

#include "base/Format.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/HudLayout.h"
#include "game/ui/hud/HudText.h"
#include "platform/Preferences.h"
#include "support/BattleTest.h"
#include "support/Languages.h"
#include "support/UiTest.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

/// The skill buttons under the battle.
class SkillQueueLabelTest : public BareBattleTest {
protected:
    SkillQueueLabelTest() {
        PassGuide();  // every skill slot offered
        EnterBattle();
        FinishSetUp();
    }
};

// A ready skill that waits its turn says its place in the queue across the foot of its button, which is as wide as
// the icon: in every language the words of the last place keep the theme's least size, lying and upright.
TEST_F(SkillQueueLabelTest, AQueuedSkillsPlaceReadsWholeOnItsButtonInEveryLanguage) {
    constexpr std::pair<int, int> kShapes[] = {{1280, 720}, {720, 1280}, {768, 1024}};
    const std::size_t last = Ui().m_SkillTimerText.size();
    ASSERT_EQ(last, 6u);
    for (const auto& [width, height] : kShapes) {
        Resize(width, height);
        RunSeconds(1);
        for (std::size_t i = 0; i < kGameLanguages.size(); ++i) {
            Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(kGameLanguages[i]));
            for (std::size_t slot = 0; slot < last; ++slot) {
                Label& label = *Ui().m_SkillTimerText[slot];
                HudLayout::PlaceQueueLabel(label);
                label.SetText(HudText::Filled("UI_Skill_Ready", static_cast<int>(last)));
            }
            RunFrames(1);
            for (std::size_t slot = 0; slot < last; ++slot) {
                const Label& label = *Ui().m_SkillTimerText[slot];
                const std::string where = Format("{0} at {1}x{2}, slot {3}: \"{4}\"", kLanguageCodes[i], width, height,
                                                 slot + 1, label.Text());
                EXPECT_GE(ShownFontSize(label), kSmallestShownFont) << where;
                EXPECT_FALSE(label.IsCut()) << where;
            }
        }
    }
}

}  // namespace
}  // namespace vorlane
