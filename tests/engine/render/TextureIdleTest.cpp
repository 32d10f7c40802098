#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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
        auto material = std::make_shared<Material>(Shader::Unlit());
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
    }

    /// Plays and draws every frame.
    static void DrawFor(double seconds) {
        for (double passed = 0; passed < seconds; passed += App::FrameSeconds()) App::StepFrame(true);
    }

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("idle-" + std::to_string(getpid()) + ".png");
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

TEST_F(TextureIdleTest, APictureMadeHereStaysOnTheDevice) {
    fromFile->SetPixel(0, 0, Color::Green);
    DrawFor(1);
    square->node->SetActive(false);
    DrawFor(30);
    EXPECT_TRUE(fromFile->OnDevice());
}

}  // namespace
}  // namespace vorlane
