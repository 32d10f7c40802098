/*
 * Follows wings from the worn item to the moving model. WingCostume turns an item or costume key
 * into a look, and the WingAura on the model's node builds the roots, flaps and layers for it,
 * animates them and lifts the hero. Sync serves the hero from the account's equipment, while
 * ApplyTo gives another actor a costume key directly. Building can be checked at once, but lift,
 * height and upright stance only after simulated time has run.
 */
#include "base/Json.h"
#include "engine/render/Texture.h"
#include "game/battle/field/FxBudget.h"
#include "game/content/cosmetics/WingAura.h"
#include "game/content/cosmetics/WingCostume.h"
#include "support/ActorTest.h"

namespace vorlane {
namespace {

constexpr int kAngel = 810501;
constexpr int kDemon = 810502;

class WingAuraTest : public ActorTest {
protected:
    WingAuraTest() {
        // Wings need a costume row to be shown. 810599 is left out on purpose, for the test of a
        // key without a row.
        for (const int key : {kAngel, kDemon, 810503, 810504}) Tables::CostumeItem::data().Put(key).Part = 1;
    }

    // Takes the key of an item, not of a costume: 80506 is the item that leads to the angel's
    // look.
    static void Wear(int item) {
        Account().EquipList.at(ToInt(EQUIP_TYPE::WING)) = std::make_shared<InvenItem>(InvenItem{.ItemKey = item});
    }
    Ref<WingAura> Wing() const { return hero->listener->node->Get<WingAura>(); }
    Ref<Node> Model() const { return hero->listener->node; }

    Ref<Dummy<PlayerControl>> hero = Hero();
};

TEST_F(WingAuraTest, TheWornWingIsBuiltOnceAndRebuiltOnlyForAnotherLook) {
    Wear(80506);
    WingCostume::Sync(hero, true);
    ASSERT_TRUE(Wing());
    EXPECT_TRUE(Wing()->Equipped());
    EXPECT_FLOAT_EQ(Wing()->WingSize, 2.4F) << "the angel's motion";
    // A Ref tests false once its node is destroyed, so the old roots held here and below show
    // whether a rebuild removed them.
    const Ref<Node> first = Wing()->WingL();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->Find("flap/layer1"));
    EXPECT_EQ(Wing()->OwnMaterialCount(), 2);

    // The same texture with a tint nearer than 1e-5 builds nothing new.
    WingAura::SetEquippedArt(hero, true, "wing_angel_04", Color(1.0F, 0.95F, 0.800001F));
    EXPECT_EQ(Wing()->WingL(), first);
    // Green drops from 0.95 to 0.5, so the wing is rebuilt although the texture is the same.
    WingAura::SetEquippedArt(hero, true, "wing_angel_04", Color(1.0F, 0.5F, 0.8F));
    EXPECT_NE(Wing()->WingL(), first);
    const Ref<Node> second = Wing()->WingL();
    WingAura::SetEquippedArt(hero, true, "wing_other", std::nullopt);
    EXPECT_NE(Wing()->WingL(), second);
    EXPECT_FALSE(second);
}

TEST_F(WingAuraTest, AnUnforcedSyncAppliesOncePerLookAndModel) {
    Wear(80516);
    // With a null actor Sync finds the hero itself.
    WingCostume::Sync(nullptr, false);
    ASSERT_TRUE(Wing());
    // 99 serves as a marker: applying the look again would overwrite it with the look's own speed,
    // as the change to 80506 does below.
    Wing()->FlapSpeed = 99;
    WingCostume::Sync(nullptr, false);
    EXPECT_FLOAT_EQ(Wing()->FlapSpeed, 99) << "nothing changed";

    Wear(80506);
    WingCostume::Sync(nullptr, false);
    EXPECT_FLOAT_EQ(Wing()->FlapSpeed, 1.8F);
    EXPECT_TRUE(Wing()->FoldAnim);

    // No wing: off, and the roots stay built but hidden.
    Account().EquipList.at(ToInt(EQUIP_TYPE::WING)) = nullptr;
    WingCostume::Sync(nullptr, false);
    EXPECT_FALSE(Wing()->Equipped());
    EXPECT_FALSE(Wing()->WingL()->ActiveSelf());
}

TEST_F(WingAuraTest, APhoenixHasOnlyRootsUntilAnArtWingReplacesThem) {
    WingAura::SetEquippedFire(hero, true);
    ASSERT_TRUE(Wing());
    EXPECT_EQ(Wing()->Flaps().size(), 2U);
    EXPECT_TRUE(Wing()->WingL()->Find("flap")->Children().empty());
    const Ref<Node> roots = Wing()->WingL();

    // The fire wing has no layers under its flaps, so an art wing cannot reuse its roots; they are
    // destroyed and built anew with layers.
    WingAura::SetEquippedArt(hero, true, WingCostume::TextureFor(kDemon), WingCostume::ColorFor(kDemon));
    EXPECT_FALSE(Wing()->FireWings);
    EXPECT_FALSE(roots) << "destroyed";
    EXPECT_TRUE(Wing()->WingL()->Find("flap/layer0"));
}

TEST_F(WingAuraTest, WingsHoverUntilCostumeEffectsAreOff) {
    Wear(80506);
    WingCostume::Sync(hero, true);
    // HoverMove holds at once, before the model has left the ground; the height needs the two
    // seconds that follow.
    EXPECT_TRUE(WingAura::HoverMove(hero));
    RunSeconds(2);
    EXPECT_GT(Model()->LocalPosition().y, 0.9F);
    EXPECT_GE(Wing()->Lift(), 1.0F);

    FxBudget::LowSpec = true;
    // Time for the model to sink back to the ground, since the height is eased and not set at
    // once.
    RunSeconds(3);
    EXPECT_FALSE(WingAura::HoverMove(hero));
    EXPECT_FALSE(WingAura::ObstaclePass(hero));
    EXPECT_FALSE(Wing()->IsShown());
    EXPECT_FALSE(Wing()->Hovering());
    EXPECT_FALSE(Wing()->WingL()->ActiveSelf());
    EXPECT_NEAR(Model()->LocalPosition().y, 0, 1e-3);

    FxBudget::LowSpec = false;
    RunFrames(1);
    EXPECT_TRUE(Wing()->WingL()->ActiveSelf()) << "they come back";
}

TEST_F(WingAuraTest, ARiderOfASetCostumeKeepsItsWingsOnTheGroundAndStillPassesObstacles) {
    // This costume brings its own mount, so the wings are shown but do not lift the rider. Passing
    // obstacles does not depend on hovering, unlike with LowSpec, which turns both off.
    Account().equippedCostume = 810315;
    Wear(80526);
    WingCostume::Sync(hero, true);
    RunSeconds(2);
    EXPECT_FALSE(WingAura::HoverMove(hero));
    EXPECT_TRUE(WingAura::ObstaclePass(hero));
    EXPECT_TRUE(Wing()->IsShown());
    EXPECT_FALSE(Wing()->Hovering());
    EXPECT_NEAR(Model()->LocalPosition().y, 0, 1e-3);
}

TEST_F(WingAuraTest, AKnockedModelStandsUprightAndTheFlapClockWraps) {
    Wear(80516);
    WingCostume::Sync(hero, true);
    // At this speed the thirty frames, half a second, would add about 5000 * 0.5 = 2500 to the
    // phase, well past the limit of 1000 unless it wraps.
    Wing()->FlapSpeed = 5000;
    Model()->SetRotation(Quat::Euler(20, 40, 5));
    RunFrames(30);
    const Vec3 euler = Model()->EulerAngles();
    // The remainder folds angles to -180..180, so 359.98 is read as -0.02. Pitch and roll must
    // vanish while the yaw of 40 is kept.
    EXPECT_NEAR(std::remainder(euler.x, 360.0F), 0, 0.06F);
    EXPECT_NEAR(std::remainder(euler.z, 360.0F), 0, 0.06F);
    EXPECT_NEAR(euler.y, 40, 0.1F);
    EXPECT_LE(Wing()->FlapPhase(), 1000);
}

TEST_F(WingAuraTest, AnotherActorShowsOnlyAWingThatHasARow) {
    const auto rival = Actor(OBJ_TYPE::ARENA_ENEMY);
    WingCostume::ApplyTo(rival, kDemon);
    const Ref<WingAura> wing = rival->listener->node->Get<WingAura>();
    ASSERT_TRUE(wing);
    EXPECT_TRUE(wing->Equipped());
    EXPECT_FALSE(WingAura::HoverMove(rival)) << "only the hero glides";

    // A key without a row switches the wing off, but the component stays, so the reference taken
    // above is still valid.
    WingCostume::ApplyTo(rival, 810599);
    EXPECT_FALSE(wing->Equipped());
}

TEST_F(WingAuraTest, TheFeatherTextureAndTheSharedMeshes) {
    const auto wing = Node::Create("W")->Add<WingAura>();
    const TexturePtr feathers = wing->BakeWingTex();
    EXPECT_EQ(feathers->Width(), 256);
    EXPECT_EQ(feathers, wing->BakeWingTex());
    EXPECT_EQ(feathers->GetPixel(0, 255).a, 0) << "far outside the fan";
    EXPECT_GT(feathers->GetPixel(120, 110).a, 100) << "inside the membrane";

    // Equal arguments must give the same shared meshes, not merely meshes of the same shape.
    EXPECT_EQ(WingAura::StrandMeshes(0.3F, 0.545F, 10, 0.08F), WingAura::StrandMeshes(0.3F, 0.545F, 10, 0.08F));
    const auto strands = WingAura::StrandMeshes(0.5F, 0.5F, 4, 0);
    ASSERT_EQ(strands.size(), 4U);
    // Straight along +x the border is met at u = 1.
    EXPECT_NEAR(strands[0]->Vertices()[1].uv.x, 1, 1e-5);
    EXPECT_NEAR(strands[0]->Vertices()[1].uv.y, 0.5F, 1e-5);
    EXPECT_EQ(strands[0]->TriangleCount(), 8U);
    EXPECT_EQ(WingAura::QuadMesh()->TriangleCount(), 2U);
}

TEST_F(WingAuraTest, TheArenaProfileCarriesTheWingOnlyWhenShared) {
    // The entries are null pointers, since only their number matters. Without sharing the seventh
    // is dropped; a list of six stays as it is either way.
    const std::vector<std::shared_ptr<InvenItem>> seven(7), six(6);
    // Sharing is turned on by the JSON value true or by that word in quotes in any of these
    // spellings; the number 1, "yes" and null leave it off.
    for (const auto [value, shared] : {std::pair{"true", true},
                                       {"\"True\"", true},
                                       {"\"TRUE\"", true},
                                       {"1", false},
                                       {"\"yes\"", false},
                                       {"null", false}}) {
        WingRemote::Apply(*Json::Parse(value));
        EXPECT_EQ(WingCostume::ArenaShare, shared) << value;
        EXPECT_EQ(WingCostume::ArenaProfileList(seven).size(), shared ? 7U : 6U);
        EXPECT_EQ(WingCostume::ArenaProfileList(six).size(), 6U);
    }
}

}  // namespace
}  // namespace vorlane
