#include "game/battle/actors/DestroyObjectControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/field/MapManager.h"
#include "game/battle/field/MonsterManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/HudText.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

constexpr int kPieces = 4001;
constexpr int kSlash = 1010101;

/// The box-break dungeon, with the party held still so that a test alone strikes.
class BoxTest : public BattleTest {
protected:
    BoxTest() {
        FinishSetUp();
        ChangeMode(kPieces);
        EXPECT_TRUE(RunUntil([] { return Ui().timeStart; }));
        Ui().CloseAllPopup();
        Hero().SetEnabled(false);
        PetControl::Instance->SetEnabled(false);
    }

    static DestroyObjectControl& Box() { return *MonsterManager::Instance->DestroyObjectControl; }

    /// Puts an ally that far from the box's near side, along the corridor.
    static void Stand(ObjectControl& ally, float gap) {
        ally.node->SetLocalPosition(Box().node->LocalPosition());
        const float touching = ally.GetTargetDistance(MonsterManager::Instance->DestroyObjectControl);
        ally.node->Move({0, 0, touching - gap});
    }
};

TEST_F(BoxTest, TakesOnlyTheBlowsThatReachIt) {
    DestroyObjectControl& box = Box();
    const std::int64_t full = box.HealthPoint;
    ASSERT_EQ(full, box.GetDestroyObjectMaxHP());
    ASSERT_GT(full, 1);
    const Vec3 explosion = box.effectObj->LocalPosition();

    // A normal blow from beyond the hero's reach does nothing, not even move the explosion.
    Stand(Hero(), static_cast<float>(Hero().AttackRange) + 1);
    box.SetDamage(PlayerControl::Instance);
    EXPECT_EQ(box.HealthPoint, full);
    EXPECT_EQ(box.effectObj->LocalPosition(), explosion);

    // A skill reported by its key, as a missile does, reaches as far as that skill.
    Hero().Skills[2] = Tables::Skill::Get(kSlash);
    Stand(Hero(), static_cast<float>(Hero().Skills[2]->SkillRange) - 0.5f);
    box.SetSkillDamage(PlayerControl::Instance, kSlash);
    EXPECT_LT(box.HealthPoint, full);
    const std::int64_t struck = box.HealthPoint;
    box.SetSkillDamage(PlayerControl::Instance, kSlash + 1);
    EXPECT_EQ(box.HealthPoint, struck);

    // The pet's skill is a buff: it never breaks a box, though the pet's own blow does.
    const Ref<ObjectControl> pet = PetControl::Instance;
    Stand(*pet, 0);
    box.SetSkillDamage(pet, 0);
    EXPECT_EQ(box.HealthPoint, struck);
    box.SetDamage(pet);
    EXPECT_LT(box.HealthPoint, struck);
}

TEST_F(BoxTest, ABrokenBoxComesBackWholeFurtherOnUntilTheGoal) {
    DestroyObjectControl& box = Box();
    const std::int64_t full = box.HealthPoint;
    Stand(Hero(), 0);
    Ui().stageClearCount = 2;

    const Vec3 firstBox = box.node->Position();
    box.HealthPoint = 2;
    box.SetDamage(PlayerControl::Instance);
    EXPECT_EQ(Ui().ClearCount, 1);
    EXPECT_EQ(box.HealthPoint, full);
    EXPECT_NEAR(Vec3::Distance(box.node->Position(), firstBox), DestroyObjectControl::gapMapSize, 0.01f);
    EXPECT_EQ(Ui().DestroyModeCurrentDestroyTxt->Text(), HudText::Filled(DestroyObjectControl::STR_KEY_CLEAR, "1/2"));

    // The box that meets the goal stays broken: the run ends with it.
    Stand(Hero(), 0);
    box.HealthPoint = 2;
    box.SetDamage(PlayerControl::Instance);
    EXPECT_EQ(Ui().ClearCount, 2);
    EXPECT_LE(box.HealthPoint, 1);
}

}  // namespace
}  // namespace vorlane
