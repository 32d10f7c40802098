#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Screen.h"
#include "engine/app/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

/// The process's resident memory.
std::int64_t ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) return std::stoll(line.substr(6));
    }
    return 0;
}

/// Kilobytes of the compiler library's code in the process's resident memory, from its executable mappings; -1 where
/// the device's compiler is no library of its own.
std::int64_t CompilerCodeKb() {
    std::ifstream maps("/proc/self/smaps");
    std::int64_t kb = -1;
    bool code = false;
    for (std::string line; std::getline(maps, line);) {
        if (line.find('-') < line.find(' ') && line.find(' ') != std::string::npos && std::isxdigit(line[0])) {
            const std::size_t perms = line.find(' ') + 1;
            code = line.find("libLLVM") != std::string::npos && line.compare(perms, 4, "r-xp") == 0;
            if (code) kb = std::max<std::int64_t>(kb, 0);
        } else if (code && line.starts_with("Rss:")) {
            kb += std::stoll(line.substr(4));
        }
    }
    return kb;
}

/// Draws one textured square on a virtual clock, with an off-screen device.
class TextureIdleTest : public EngineTest {
protected:
    TextureIdleTest() {
        Screen::SetSize(32, 32);
        Graphics::OpenOffscreen();
        Texture picture(2, 2);
        picture.Fill(Color::Red);
        EXPECT_TRUE(picture.SavePng(file));

        const Ref<Camera> camera = Node::Create("Camera")->Add<Camera>();
        camera->orthographic = true;
        camera->node->SetPosition({0, 0, -10});
        material = std::make_shared<Material>(Shader::Unlit());
        material->baseMap = fromFile = Texture::LoadPng(file);
        std::vector<MeshVertex> vertices;
        for (const Vec2 corner : {Vec2(-5, -5), Vec2(-5, 5), Vec2(5, 5), Vec2(5, -5)}) {
            vertices.push_back({.position = corner, .normal = Vec3::Back});
        }
        square = Node::Create("Square")->Add<MeshRenderer>(
            std::make_shared<Mesh>(vertices, std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}), material);
    }
    ~TextureIdleTest() override {
        Graphics::Close();
        std::filesystem::remove(file);
        std::filesystem::remove(largeFile);
    }

    /// Plays and draws every frame.
    static void DrawFor(double seconds) {
        for (double passed = 0; passed < seconds; passed += App::FrameSeconds()) App::StepFrame(true);
    }

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("idle-" + std::to_string(getpid()) + ".png");
    const std::filesystem::path largeFile =
        std::filesystem::temp_directory_path() / ("idle-large-" + std::to_string(getpid()) + ".png");
    std::shared_ptr<Material> material;
    TexturePtr fromFile;
    Ref<MeshRenderer> square;
};

TEST_F(TextureIdleTest, APictureFromAFileLeavesTheDeviceWhileUndrawnAndComesBack) {
    DrawFor(1);
    ASSERT_TRUE(fromFile->OnDevice());

    square->node->SetActive(false);
    DrawFor(10);
    EXPECT_TRUE(fromFile->OnDevice());
    DrawFor(15);
    EXPECT_FALSE(fromFile->OnDevice());

    square->node->SetActive(true);
    App::StepFrame(true);
    EXPECT_TRUE(fromFile->OnDevice());
    EXPECT_EQ(Graphics::Capture()->GetPixel(16, 16), Color32(Color::Red));
}

TEST_F(TextureIdleTest, APictureDrawnSeldomThatComesBackSoonStaysLongerAndOnlyThat) {
    // As an icon beside a tally that a kept layer paints again only when the tally changes: one frame in 24 s.
    const auto drawOnce = [this] {
        square->node->SetActive(true);
        App::StepFrame(true);
        square->node->SetActive(false);
    };
    drawOnce();
    DrawFor(24);
    ASSERT_FALSE(fromFile->OnDevice());
    drawOnce();
    for (int painted = 0; painted < 6; ++painted) {
        DrawFor(24);
        EXPECT_TRUE(fromFile->OnDevice()) << "let go again after painting " << painted + 1;
        drawOnce();
    }
    // Some time stays the limit.
    DrawFor(200);
    EXPECT_FALSE(fromFile->OnDevice());
    // Back long after it went, it keeps the first time again.
    drawOnce();
    EXPECT_EQ(Graphics::Capture()->GetPixel(16, 16), Color32(Color::Red));
    DrawFor(24);
    EXPECT_FALSE(fromFile->OnDevice());

    // Drawn in every frame for a while, as a popup's page, and again soon after it went: it keeps the first time.
    DrawFor(30);
    square->node->SetActive(true);
    DrawFor(2);
    square->node->SetActive(false);
    DrawFor(24);
    ASSERT_FALSE(fromFile->OnDevice());
    square->node->SetActive(true);
    DrawFor(2);
    square->node->SetActive(false);
    DrawFor(24);
    EXPECT_FALSE(fromFile->OnDevice());
}

TEST_F(TextureIdleTest, APictureMadeHereStaysOnTheDevice) {
    fromFile->SetPixel(0, 0, Color::Green);
    DrawFor(1);
    square->node->SetActive(false);
    DrawFor(30);
    EXPECT_TRUE(fromFile->OnDevice());
}

TEST_F(TextureIdleTest, ALargePictureLetGoGivesItsMemoryBackToTheSystem) {
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    // A sanitizer's allocator stands in for the system's and holds freed blocks back on purpose, so what the process
    // keeps says nothing of what the game hands back.
    GTEST_SKIP() << "the memory kept is the sanitizer's allocator's";
#endif
    // An atlas page's size, far above what the rest of a frame allocates: 16 MB in memory and as much on the device.
    constexpr int kSide = 2048;
    constexpr std::int64_t kPictureKb = std::int64_t{kSide} * kSide * 4 / 1024;
    {
        Texture large(kSide, kSide);
        large.Fill(Color::Blue);
        ASSERT_TRUE(large.SavePng(largeFile));
    }
    material->baseMap = Texture::LoadPng(largeFile);
    square->node->SetActive(false);
    DrawFor(1);
    const std::int64_t before = ResidentKb();

    // Shown and let go twice, as a popup's page is over a battle: the second time the allocator has learnt to keep
    // blocks of that size in its heap.
    for (int shown = 0; shown < 2; ++shown) {
        square->node->SetActive(true);
        DrawFor(1);
        ASSERT_TRUE(material->baseMap->OnDevice());
        EXPECT_FALSE(material->baseMap->HoldsBytes());
        EXPECT_LT(ResidentKb() - before, kPictureKb * 3 / 2) << "the decoded pixels stayed beside the device's copy";

        square->node->SetActive(false);
        DrawFor(25);
        ASSERT_FALSE(material->baseMap->OnDevice());
        EXPECT_LT(ResidentKb() - before, kPictureKb / 2)
            << "the memory stayed with the process after the picture was shown " << shown + 1 << " times";
    }
}

TEST_F(TextureIdleTest, TheCompilersCodeLeavesResidentMemoryAndComesBackForTheNextBuild) {
    DrawFor(1);
    if (CompilerCodeKb() < 0) GTEST_SKIP() << "the device's compiler is no library of its own";
    if (access("/proc/self/pagemap", R_OK) != 0) GTEST_SKIP() << "where the page map cannot be read, every page stays";
    ASSERT_GT(CompilerCodeKb(), 1024) << "the first frame's builds ran the compiler";

    DrawFor(12);
    EXPECT_LT(CompilerCodeKb(), 256);

    // A state the device has not met builds a variant of its own, with the code read back in, and draws as before.
    const auto blended = std::make_shared<Material>(Shader::Transparent());
    blended->baseMap = fromFile;
    square->SetSharedMaterial(blended);
    App::StepFrame(true);
    EXPECT_GT(CompilerCodeKb(), 256);
    EXPECT_EQ(Graphics::Capture()->GetPixel(16, 16), Color32(Color::Red));
    DrawFor(12);
    EXPECT_LT(CompilerCodeKb(), 256);
    EXPECT_EQ(Graphics::Capture()->GetPixel(16, 16), Color32(Color::Red));
}

TEST_F(TextureIdleTest, MemoryFreedInSmallBlocksIsHandedBackWithinSeconds) {
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "the memory kept is the sanitizer's allocator's";
#endif
    // As a scene's building leaves it: many small blocks freed, under one that stays, so that the heap's top cannot
    // simply shrink.
    constexpr std::size_t kBlock = 16 << 10;
    constexpr int kBlocks = 2048;  // 32 MB
    DrawFor(1);
    const std::int64_t before = ResidentKb();
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        blocks.push_back(std::make_unique<char[]>(kBlock));
        std::fill_n(blocks.back().get(), kBlock, char{1});
    }
    const auto kept = std::make_unique<char[]>(kBlock);
    std::fill_n(kept.get(), kBlock, char{2});
    blocks.clear();
    ASSERT_GT(ResidentKb() - before, 16 << 10) << "the allocator gave the blocks back by itself";

    DrawFor(12);
    EXPECT_LT(ResidentKb() - before, 8 << 10);
}

}  // namespace
}  // namespace vorlane
