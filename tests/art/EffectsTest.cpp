/*
 * Checks the installed art against the data tables and the engine's particle simulation. The
 * fixture installs the art before each test body, so effects can then be spawned by path, looked
 * up in the lists that Effects offers, or compared with names read from the JSON tables. Some
 * tests step particle systems by hand instead of running frames, while others only inspect nodes,
 * meshes and renderers. Loops over effects, shapes and table rows attach the path or name to a
 * failure, since one test covers many assets.
 */
#include "art/effects/Effects.h"

#include <optional>
#include <set>
#include <string_view>

#include "art/Art.h"
#include "art/effects/EffectAtlas.h"
#include "art/maps/MapTheme.h"
#include "base/Json.h"
#include "engine/FrameLoop.h"
#include "engine/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineTest.h"

namespace vorlane::art {
namespace {

/// The effect pool takes everything back after this many seconds.
constexpr float kLongestEffect = 10;

class EffectsTest : public EngineTest {
protected:
    EffectsTest() { InstallArt(); }

    // Returns the values under the document's "value" object and drops their keys, so callers see
    // only the columns of each row.
    static std::vector<Json> Rows(const std::string& table) {
        const Json document = Json::Parse(Resources::Read("ScriptTables/DataTables/" + table).value()).value();
        std::vector<Json> rows;
        for (const JsonMember& row : document["value"].Members()) rows.push_back(row.value);
        return rows;
    }
};

// Where no picture is made, the effects' shapes are painted only once something reads them, each in its own place.
TEST_F(EffectsTest, WhereNoPictureIsMadeTheShapesArePaintedWhenFirstRead) {
    // The switch is static on FrameLoop, so it is turned back on right after the atlas is
    // requested, before an ASSERT below can leave the test early.
    FrameLoop::SetPicturesMade(false);
    const TexturePtr& atlas = EffectAtlas::Picture();
    FrameLoop::SetPicturesMade(true);
    // This has to come before the first GetPixel, because reading a pixel is what brings the bytes
    // into being.
    EXPECT_FALSE(atlas->HoldsBytes());

    // Each shape covers the middle of its own cell.
    for (const std::string_view name : {"solid", "glow", "dot", "star", "spark"}) {
        const std::optional<Rect> place = EffectAtlas::Find(name);
        ASSERT_TRUE(place) << name;
        // The place is in fractions of the atlas, so the middle is scaled by its size to get a
        // pixel: x 0.25 and width 0.25 give 0.375, which is column 96 in an atlas 256 wide.
        const Vec2 middle(place->x + place->width / 2, place->y + place->height / 2);
        const Color32 pixel = atlas->GetPixel(static_cast<int>(middle.x * static_cast<float>(atlas->Width())),
                                              static_cast<int>(middle.y * static_cast<float>(atlas->Height())));
        EXPECT_GT(pixel.a, 0) << name;
    }
    EXPECT_TRUE(atlas->HoldsBytes());
    EXPECT_EQ(EffectAtlas::Picture(), atlas);
}

TEST_F(EffectsTest, EveryEffectShowsSomethingAndEndsWhenItsRootSays) {
    for (const std::string& path : Effects::AllPaths()) {
        SCOPED_TRACE(path);
        const Ref<Node> effect = Resources::Spawn(path);
        ASSERT_TRUE(effect);
        const Ref<ParticleSystem> root = effect->Get<ParticleSystem>();
        bool shown = effect->GetInChildren<MeshRenderer>() != nullptr;
        const auto systems = effect->GetAllInChildren<ParticleSystem>();
        // Runs slightly past the root's duration, capped at the pool's limit: a duration of 2 is
        // simulated for about 2.1 seconds, one of 30 for about 10.1. An effect without a root
        // system skips the loop and must have a mesh to count as shown.
        for (float time = 0; root && time < std::min(root->duration, kLongestEffect) + 0.1f; time += 0.05f) {
            for (const Ref<ParticleSystem>& system : systems) system->Simulate(0.05f);
            // Once true it stays true, as a short burst may have no particles left by the last
            // step.
            shown =
                shown || std::ranges::any_of(systems, [](const auto& system) { return system->ParticleCount() > 0; });
        }
        EXPECT_TRUE(shown);
        // After that time a looping root must still be alive and any other must have finished.
        if (root) EXPECT_EQ(root->IsAlive(), root->loop);
        effect->Destroy();
    }
}

TEST_F(EffectsTest, EveryEffectAndMapThatTheTablesNameExists) {
    // "0" is accepted as a name in both sets, and empty slots in the hero list are entered under
    // it too.
    std::set<std::string> heroEffects{"0"};
    for (const Ref<Node>& effect : Effects::HeroList()) heroEffects.insert(effect ? effect->Name() : "0");
    std::set<std::string> known{"0"};
    for (const std::string& path : Effects::AllPaths()) known.emplace(Resources::NameOf(path));

    for (const Json& skill : Rows("Skill")) {
        for (const char* column : {"ActionFx", "TrailFx", "TargetFx", "CastingFx"}) {
            for (const Json& name : skill[column].Items()) {
                // Rows whose SkillUse is 1 must find their effects in the hero list; a name that
                // exists only among the other paths fails for them.
                EXPECT_TRUE((skill["SkillUse"].AsInt() == 1 ? heroEffects : known).contains(name.AsText()))
                    << name.AsText();
            }
        }
    }
    for (const Json& monster : Rows("Monster")) {
        // An empty name is allowed and skips the template lookup.
        const std::string& death = monster["Death_Effect"].AsText();
        EXPECT_TRUE(death.empty() || Resources::Template("Effect/CommonEffect/" + death)) << death;
    }
    for (const Json& companion : Rows("Party")) {
        const auto list = Effects::ModelList("Mercenary", companion["Prefabs"].AsText());
        EXPECT_TRUE(list.at(1) && list.at(2)) << companion["Prefabs"].AsText();
    }
    // A set, so a map named by several stages or dungeons is checked once.
    std::set<std::string> maps;
    for (const char* table : {"Stage", "Dungeon"}) {
        for (const Json& row : Rows(table)) maps.insert(row["StagePrefabs"].AsText());
    }
    for (const std::string& name : maps) EXPECT_TRUE(MapTheme::ForMap(name)) << name;
}

TEST_F(EffectsTest, ThePillarsHaveTheNodesThatTheirSkillMoves) {
    const Ref<Node> pillar = Resources::Spawn(Effects::kPillar);
    const Vec3 stone = pillar->Find<MeshRenderer>("Stone")->mesh->LocalBounds().extents;
    // Extents are measured in the mesh's own space, so this compares the stone's shape before any
    // node turns or scales it.
    EXPECT_GT(stone.z, 2 * stone.y);
    // The smoke must not start by itself when the pillar is spawned.
    EXPECT_FALSE(pillar->Find<ParticleSystem>("Stone/RimSmoke")->IsPlaying());
    EXPECT_TRUE(pillar->Find<ParticleSystem>("Sigil") && pillar->Find<ParticleSystem>("Beam"));
    EXPECT_TRUE(Effects::ModelList("Mercenary", "Mer_Vivuzi").at(3)->Find("Pillar24"));
}

// The hero walks out of the gate and waits before it while it idles and closes: a covering picture drawn nearer to
// the camera than the gate would hide him.
TEST_F(EffectsTest, WhatThePortalCoversIsNotDrawnInFrontOfTheHero) {
    for (const char* path : {"Effect/CommonEffect/PortalIdle", "Effect/CommonEffect/PortalClose"}) {
        SCOPED_TRACE(path);
        const Ref<Node> portal = Resources::Spawn(path);
        ASSERT_TRUE(portal);
        // Counted so that the test fails if no renderer uses the covering material, rather than
        // passing with nothing checked.
        int covering = 0;
        for (const Ref<ParticleRenderer>& renderer : portal->GetAllInChildren<ParticleRenderer>()) {
            const MaterialPtr material = renderer->SharedMaterial();
            if (!material || material->name != "EffectOver") continue;
            ++covering;
            EXPECT_EQ(renderer->pull, 0);
        }
        EXPECT_GT(covering, 0);
        portal->Destroy();
    }
    // Nor is the closing portal's flash, which would whiten him.
    const Ref<Node> closing = Resources::Spawn("Effect/CommonEffect/PortalClose");
    // Unlike the loop above, this one takes every particle renderer whatever its material.
    for (const Ref<ParticleRenderer>& renderer : closing->GetAllInChildren<ParticleRenderer>()) {
        EXPECT_EQ(renderer->pull, 0) << renderer->node->Name();
    }
    closing->Destroy();
}

}  // namespace
}  // namespace vorlane::art
