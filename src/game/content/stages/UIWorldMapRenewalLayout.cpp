#include "game/content/stages/UIWorldMapRenewal.h"

#include "base/Format.h"

#include "game/content/stages/WorldMapCells.h"
#include "game/ui/UiParts.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Rect kContent = UiParts::kFullScreenContent;
constexpr float kColumnWidth = 496;
constexpr float kMapY = -32;

}  // namespace

void UIWorldMapRenewal::BuildLayout() {
    backdrop = UiParts::FullScreenBackdrop(this);
    BuildMap();
    BuildChapterColumn();
}

void UIWorldMapRenewal::BuildMap() {
    constexpr Vec2 kSize = WorldAtlas::kMapSize;
    const auto map = Theme::Group(this, "Map", {-252, kContent.Center().y});

    std::vector<Wording> worlds;
    for (int world = 1; world <= OPEN_WORLD_COUNT; ++world) worlds.push_back(Wording::Key(Format("World_{0}", world)));
    worldTabs = Theme::TopTabs(map, "Worlds", worlds, {0, 280, kSize.x, 56}, CLICK(OnClickWorldTab));
    for (int tab = 0; tab < worldTabs->Count(); ++tab) {
        worldTabs->Tab(tab)->label->SetFontSize(16);
        worldTabs->Tab(tab)->label->SetMaxLines(2);
        worldTabs->Tab(tab)->label->SetSize(98, 52);
    }

    mapPicture = Theme::Picture(map, "Picture", {0, kMapY, kSize.x - 4, kSize.y - 4});
    Theme::Image(map, "Edge", "ui_round_edge", {0, kMapY, kSize.x + 2, kSize.y + 2}).Tint(Theme::kGold);

    for (int world = 1; world <= OPEN_WORLD_COUNT; ++world) {
        const std::string picture = WorldAtlas::PictureOf(world);
        if (std::ranges::count(flagSets, picture, &FlagSet::picture) > 0) continue;

        FlagSet flags{picture, Theme::Group(map, Format("Flags{0}", world), {0, kMapY}).Hidden(), {}};
        for (const Vec2 place : WorldAtlas::PlacesOf(world)) {
            flags.arrows.push_back(WorldMapFlag::Make(flags.root, place)->arrow);
        }
        flagSets.push_back(std::move(flags));
    }
    BuildInfoBoxes(map, {156, kMapY - 40});
}

void UIWorldMapRenewal::BuildChapterColumn() {
    constexpr Vec2 kListSize{344, 584};
    constexpr float kListX = 60;
    const auto column = Theme::Frame(this, "Chapters", {376, kContent.Center().y, kColumnWidth, kContent.Size().y});

    const std::vector<Wording> blank(WorldAtlas::kChaptersPerMap, "");
    sideTabs = Theme::SideTabs(column, "Tabs", blank, {-176, 0, 112, kListSize.y}, CLICK(OnClickChapter));
    for (int tab = 0; tab < sideTabs->Count(); ++tab) sideTabs->Tab(tab)->label->SetFontSize(17);

    chooseHint =
        Theme::Caption(column, "Hint", "UI_WORLD_CHOOSE_CHAPTER"_key, {kListX, 0, kListSize.x - 48, 80}).Font(22);

    const auto window = Theme::Page(column, "Window", {kListX, 0});
    window->SetClipRegion({}, kListSize + Vec2(8, 8));
    stageListPanel = Theme::Group(window, "StageList").Hidden();
    originPos = {kListSize.x, 0, 0};
    BuildStageList(stageListPanel, kListSize, CLICK(OnClickEnter));
}

}  // namespace vorlane
