/*
 * Runs resource lookup against a small folder made afresh for each test. The tests cover reading,
 * mapping and listing files, the refusal of paths outside the folder, and what is built in code:
 * assets from providers and nodes cloned from templates. The folder is a setting of Resources
 * itself, not of the fixture, so the destructor puts the earlier one back before it deletes the
 * files.
 */
#include "engine/Resources.h"

#include <unistd.h>

#include <fstream>

#include "engine/Scene.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

class ResourcesTest : public EngineTest {
protected:
    ResourcesTest() {
        fs::create_directories(top / "resources/Tables/Title");
        std::ofstream(top / "secret.txt") << "secret";
        std::ofstream(top / "resources/Tables/Item.json") << "items";
        std::ofstream(top / "resources/Tables/Title/Text.json") << "texts";
        Resources::SetFolder(top / "resources");
    }
    ~ResourcesTest() override {
        Resources::SetFolder(shipped);
        fs::remove_all(top);
    }

    // Initialised before the constructor's body calls SetFolder, so it holds the earlier folder
    // and not the temporary one.
    const fs::path shipped = Resources::Folder();
    // The process id keeps test processes that run side by side out of each other's files.
    const fs::path top = fs::temp_directory_path() / ("vorlane-resources-" + std::to_string(getpid()));
};

TEST_F(ResourcesTest, FilesAreFoundWithOrWithoutTheirExtension) {
    EXPECT_EQ(Resources::Read("Tables/Item"), "items");
    EXPECT_EQ(Resources::Read("Tables/Item.json"), "items");
    EXPECT_THAT(Resources::List("Tables"), ElementsAre("Tables/Item", "Tables/Title/Text"));
    EXPECT_TRUE(Resources::List("None").empty());
}

TEST_F(ResourcesTest, AMappedFileHoldsWhatItsReadGivesForAsLongAsTheMappingLives) {
    std::ofstream(top / "resources/Tables/Empty.json").flush();
    // 12305 bytes, 17 past a multiple of 4096, so the last block of that size is only partly
    // filled.
    std::string large(3 * 4096 + 17, 'x');
    for (std::size_t at = 0; at < large.size(); ++at) large[at] = static_cast<char>('a' + at % 26);
    std::ofstream(top / "resources/Tables/Large.json") << large;

    for (const std::string path : {"Tables/Item", "Tables/Item.json", "Tables/Empty", "Tables/Large", "Tables/None"}) {
        const std::optional<std::string> read = Resources::Read(path);
        std::optional<Resources::Mapped> mapped = Resources::Map(path);
        ASSERT_EQ(mapped.has_value(), read.has_value()) << path;
        if (!read) continue;
        EXPECT_EQ(mapped->Bytes(), *read) << path;
        // A mapping handed on keeps the pages, and the one it left holds nothing.
        Resources::Mapped moved = std::move(*mapped);
        EXPECT_EQ(moved.Bytes(), *read) << path;
        EXPECT_TRUE(mapped->Bytes().empty()) << path;
        moved = std::move(*Resources::Map("Tables/Item"));
        EXPECT_EQ(moved.Bytes(), "items") << path;
    }
}

TEST_F(ResourcesTest, NoPathLeavesTheFolder) {
    // The first three lead to secret.txt, the first once an extension is tried. The fourth is the
    // 16 characters of a real file's name, a null and an x: the explicit length 18 keeps the null,
    // at which a C string would end and name that file. The others are the folder itself, a
    // directory and a file in a directory that does not exist.
    const std::string refused[] = {"../secret",
                                   "Tables/../../secret.txt",
                                   (top / "secret.txt").string(),
                                   std::string("Tables/Item.json\0x", 18),
                                   "",
                                   ".",
                                   "Tables",
                                   "None/Item"};
    for (const std::string& path : refused) {
        EXPECT_EQ(Resources::Read(path), std::nullopt) << path;
        EXPECT_FALSE(Resources::Map(path).has_value()) << path;
    }
    EXPECT_TRUE(Resources::List("..").empty());
}

TEST_F(ResourcesTest, AnAssetIsSharedUntilNobodyHoldsIt) {
    int made = 0;
    // The value tells which making an asset came from: 1 as long as it is held, 2 once it was
    // released and made again.
    Resources::AddProvider<int>("Numbers/", [&](std::string_view) { return std::make_shared<int>(++made); });
    auto held = Resources::Load<int>("Numbers/a");
    Resources::ReleaseUnused();
    EXPECT_EQ(Resources::Load<int>("Numbers/a"), held);
    EXPECT_EQ(Resources::Load<int>("Other/a"), nullptr);

    held.reset();
    Resources::ReleaseUnused();
    EXPECT_EQ(*Resources::Load<int>("Numbers/a"), 2);
}

TEST_F(ResourcesTest, ATemplateIsBuiltOnceAndOnlyItsClonesLive) {
    struct Spark : Component {
        void OnCreate() override { ++creations; }
        int creations = 0;
    };
    EXPECT_FALSE(Resources::Template("Fx/Spark"));
    Resources::AddTemplate("Fx/Spark", [](Ref<Node> root) { root->Add<Spark>(); });
    const Ref<Node> original = Resources::Template("Fx/Spark");
    EXPECT_EQ(Resources::Template("Fx/Spark"), original);
    EXPECT_FALSE(Resources::Spawn("Fx/Spark2"));

    const auto spark = Resources::Spawn("Fx/Spark")->Get<Spark>();
    EXPECT_EQ(spark->node->Name(), "Spark(Clone)");
    EXPECT_EQ(spark->creations, 1);
    EXPECT_FALSE(spark->IsLiveCopy());
    EXPECT_THAT(Scene::FindAll<Spark>(Search::All), ElementsAre(spark));
}

}  // namespace
}  // namespace vorlane
