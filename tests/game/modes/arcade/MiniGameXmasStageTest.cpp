/*
 * Runs the arcade games' 3D stage inside the UI, first by itself and then under two games. The
 * first test follows materials from the key they are shared by, through the restyling of a model,
 * to the stage's disposal. The second begins and ends a tree-chop and a gift-stack run, and checks
 * that the stage shows what the game does and that each run reports its score once.
 */
#include <gtest/gtest.h>

#include "art/Art.h"
#include "engine/Node.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/modes/arcade/UIMiniGameHub.h"
#include "game/modes/arcade/games/GiftStackGame.h"
#include "game/modes/arcade/games/MiniGameXmasStage.h"
#include "game/modes/arcade/games/TreeChopGame.h"
#include "support/UiTest.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

class MiniGameXmasStageTest : public UiTest {
protected:
    // Done in the constructor, which gtest runs before SetUp, so the art and the stage are in
    // place before a test creates anything.
    MiniGameXmasStageTest() {
        art::InstallArt();
        MiniGameXmasStage::Install();
    }
};

TEST_F(MiniGameXmasStageTest, MaterialsAreSharedByKeyAndDimPicturesAreBrightened) {
    const Ref<Node> panel = Node::Create("Play area", Ui().node);
    MiniGameXmasStage stage(panel, {-26000, 12000, 26000}, 880, 540, 11);
    ASSERT_TRUE(stage.Picture());
    EXPECT_EQ(stage.Screen()->GetTexture(), stage.Picture());

    const auto first = stage.Material("snow", Color::White, nullptr, 0.5f, 0.3f, false, false);
    EXPECT_EQ(stage.Material("snow", Color(1, 0, 0, 1), nullptr, 0, 0, false, false), first) << "the first one stays";
    // The key alone decides: the red asked for in the second call is ignored, not painted over the
    // shared material.
    EXPECT_EQ(first->GetColor("_BaseColor"), Color::White);

    // Two pieces with the same material and picture share one stage material; another picture makes another.
    const auto picture = std::make_shared<Texture>(4, 4);
    const auto other = std::make_shared<Texture>(4, 4);
    const auto dim = std::make_shared<Material>(Shader::Lit(), "Bark");
    dim->values.color = {0.5f, 0.25f, 0.1f, 1};
    dim->baseMap = picture;
    const auto black = std::make_shared<Material>(Shader::Lit(), "Coal");
    black->values.color = {0, 0, 0, 1};
    black->baseMap = picture;
    // Copied after the colour is set, so it differs from the bark in its picture alone.
    const auto otherBark = std::make_shared<Material>(*dim);
    otherBark->baseMap = other;
    const Ref<Node> model = Node::Create("Model", stage.Root());
    const Ref<MeshRenderer> a = model->AddChild<MeshRenderer>("A", nullptr, dim);
    const Ref<MeshRenderer> b = model->AddChild<MeshRenderer>("B", nullptr, dim);
    const Ref<MeshRenderer> c = model->AddChild<MeshRenderer>("C", nullptr, otherBark);
    const Ref<MeshRenderer> d = model->AddChild<MeshRenderer>("D", nullptr, black);
    stage.Restyle(model, "tree", 0.55f, 0.3f);
    EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());
    EXPECT_NE(a->SharedMaterial(), c->SharedMaterial());
    // The strongest channel goes from 0.5 to 0.85, which is a factor of 1.7.
    EXPECT_NEAR(a->SharedMaterial()->GetColor("_BaseColor").r, 0.85f, 1e-5f) << "a dim picture is brightened";
    // No factor can lift a channel of 0, so black is the edge case of the brightening and has to
    // come through unchanged.
    EXPECT_EQ(d->SharedMaterial()->GetColor("_BaseColor"), Color(0, 0, 0, 1)) << "black stays black";

    stage.Dispose();
    EXPECT_FALSE(stage.Root());
    EXPECT_FALSE(stage.Picture());
    // A second call finds nothing left to free and must do no harm.
    stage.Dispose();
}

TEST_F(MiniGameXmasStageTest, TreeChopIsChoppedOnTheStageByTheHeroAndGiftsStackThere) {
    const Ref<Node> host = Node::Create("Host", Ui().node);
    // Both games write here through a reference, so their runs have to end before the test does.
    std::vector<std::int32_t> scores;
    const Ref<TreeChopGame> chop = host->Add<TreeChopGame>();
    // A fixed seed grows the same tree each time, so the one tap below always meets the same
    // branches.
    chop->Begin(31, {}, [&scores](std::int32_t score, std::int32_t, std::int32_t) { scores.push_back(score); });
    ASSERT_TRUE(chop->OnStage());
    ASSERT_TRUE(chop->StageVorlane()) << "the hero, or his fall-back costume, stands by the tree";
    const float before = chop->StageTrunk(0)->LocalPosition().y;
    chop->Tap(-10);
    // Only 0.05 s pass, about three steps of 1/60, and the chop has to count and the trunk to move
    // within them.
    player.Run(0.05f);
    EXPECT_GT(chop->Score(), 0);
    EXPECT_NE(chop->StageTrunk(0)->LocalPosition().y, before) << "the cut tree slides down";
    chop->End();
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_FALSE(chop->OnStage()) << "the stage goes with the run";

    const Ref<GiftStackGame> gifts = Node::Create("Gifts", Ui().node)->Add<GiftStackGame>();
    gifts->Begin(31, {}, [&scores](std::int32_t score, std::int32_t, std::int32_t) { scores.push_back(score); });
    ASSERT_TRUE(gifts->OnStage());
    EXPECT_TRUE(gifts->StageGift(0)->ActiveSelf()) << "the first gift stands on the pedestal";
    // No gift was dropped, yet ending the run still reports a score.
    gifts->End();
    EXPECT_EQ(scores.size(), 2u);
}

}  // namespace
}  // namespace vorlane
