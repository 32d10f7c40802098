#include <functional>
#include <string>
#include <vector>

#include "base/Format.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/HudLayout.h"
#include "game/ui/hud/HudText.h"
#include "platform/Preferences.h"
#include "support/BattleTest.h"
#include "support/Languages.h"
#include "support/UiTest.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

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

// What each idle slot shows after the frame's look, taken apart and compared whole.
struct SlotLook {
    bool cover = false;
    float fill = 0;
    bool label = false;
    std::string text;
    Vec3 at;
    bool operator==(const SlotLook&) const = default;
};

std::vector<SlotLook> LookOfSlots(const UiManager& ui) {
    std::vector<SlotLook> looks;
    for (std::size_t slot = 0; slot < ui.m_SkillTimer.size(); ++slot) {
        const Sprite& cover = *ui.m_SkillTimer[slot];
        const Label& label = *ui.m_SkillTimerText[slot];
        looks.push_back({cover.node->ActiveSelf(), cover.FillAmount(), label.node->ActiveSelf(), label.Text(),
                         label.node->LocalPosition()});
    }
    return looks;
}

// The frame's look passes an idle slot by only where looking at it would change nothing: after each of the changes
// that move what a slot shows, the look leaves every slot as a look at each idle slot in turn then leaves it.
TEST_F(SkillQueueLabelTest, AnIdleSlotPassedByShowsWhatItsOwnLookWouldShow) {
    constexpr int kSlash = 1010101;
    constexpr int kFireball = 1020101;
    PlayerControl& hero = *PlayerControl::Instance;
    hero.Skills = {Tables::Skill::Get(kSlash), Tables::Skill::Get(kFireball)};
    hero.m_isAutoPlay = true;
    int queuedLooks = 0;
    const std::pair<const char*, std::function<void()>> kChanges[] = {
        {"nothing", [] {}},
        {"the gauge shows every cover", [] { Ui().SetSkillTimerGauge(0.5f, 1); }},
        {"the gauge hides every cover again", [] { Ui().SetSkillTimerGauge(1, 1); }},
        {"a cover shown by hand", [] { Ui().m_SkillTimer[0]->node->SetActive(true); }},
        {"a label shown by hand", [] { Ui().m_SkillTimerText[1]->node->SetActive(false); }},
        {"a cooldown that ends", [] { Ui().SkillTimerValue[0] = 0.001f; }},
        {"a frame of the battle", [] { RunFrames(1); }},
        {"the battle's casts and queues", [] { RunSeconds(4); }},
        {"the mana spent", [&hero] { hero.ManaPoint = 0; }},
        {"a frame of the battle again", [] { RunFrames(1); }},
        {"the mana back", [&hero] { hero.ManaPoint = 100; }},
        {"more of the battle", [] { RunSeconds(4); }},
    };
    for (const auto& [what, change] : kChanges) {
        for (int round = 0; round < 2; ++round) {
            change();
            // The slots that are idle as the look begins: one whose cooldown ends in it shows its last tenth until
            // the next.
            std::vector<std::size_t> idle;
            for (std::size_t slot = 0; slot < Ui().m_SkillTimer.size(); ++slot) {
                if (Ui().SkillTimerValue[slot] <= 0) idle.push_back(slot);
            }
            Ui().RunCooldowns();
            const std::vector<SlotLook> looked = LookOfSlots(Ui());
            for (const std::size_t slot : idle) {
                if (hero.QueuePositionOf(static_cast<int>(slot)) >= 0) ++queuedLooks;
                Ui().ShowQueuePlace(slot);
            }
            EXPECT_EQ(LookOfSlots(Ui()), looked) << what << ", round " << round;
        }
    }
    // The battle queued its skills, so the queued slots' look was read too.
    EXPECT_GT(queuedLooks, 0);
}

}  // namespace
}  // namespace vorlane
