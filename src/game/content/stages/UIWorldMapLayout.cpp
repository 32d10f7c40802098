/*
 * Builds the classic map's window and fills the per-world tables of markers and scroll offsets.
 * The world tabs have to exist before BuildMap runs, because it takes its number of worlds from
 * them. Each world adds one hidden picture and one Chapters entry in the same pass, so the two
 * vectors stay parallel, with world n at index n - 1.
 */
#include "game/content/stages/UIWorldMap.h"

#include "base/Format.h"

#include "game/content/stages/UIWorldMapRenewal.h"
#include "game/content/stages/WorldMapCells.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kLeftX = -188;
constexpr Vec2 kViewSize{792, 280};
/// The map is shown this much larger than it was laid out, so that the view has room to glide.
constexpr float kZoom = 1.5f;

}  // namespace

void UIWorldMap::BuildLayout() {
    const auto window = Theme::ModalWindow(this, "Window", "UI_WORLD_MAP"_key, {1216, 696}, CLICK(ManagerClosePopup));

    std::vector<Wording> worlds;
    for (int world = 1; world <= UIWorldMapRenewal::OpenWorldCount(); ++world) {
        worlds.push_back(Wording::Key(Format("World_{0}", world)));
    }
    WorldToggle = Theme::TopTabs(window, "Worlds", worlds, {kLeftX, 244, kViewSize.x, 56}, CLICK(WolrdToggleChange));
    UiToggles = Theme::TopTabs(window, "Chapters", std::vector<Wording>(WorldAtlas::kChaptersPerMap, ""),
                               {kLeftX, 188, kViewSize.x, 40}, CLICK(OnClickChapter));
    BuildMap(window);

    stageNameTxt = Theme::Heading(window, "Stage", "", {kLeftX, -148, kViewSize.x, 36}).Left().Font(24);
    // The two rows are 72 tall and their centres 80 apart, which leaves 8 between them.
    monsterList = BuildSideList(window, "Monsters", "UI_WORLD_MONSTERS"_key, -208);
    dropList = BuildSideList(window, "Drops", "UI_WORLD_DROPS"_key, -288);
    BuildStageList(Theme::Group(window, "StageList", {404, -28}), {360, 592}, CLICK(OnClickEnter));
    BuildInfoBoxes(window, {kLeftX, 20});
}

void UIWorldMap::BuildMap(Ref<Node> window) {
    const Vec2 size = WorldAtlas::kMapSize * kZoom;
    // Half of what the zoomed map has beyond the view, which is as far as it can shift before an
    // edge shows. The zoomed map must be no smaller than the view, or the bounds of the clamp
    // below would swap.
    const Vec2 reach = (size - kViewSize) / 2;
    mapView = Theme::ScrollArea(window, "Map", {Vec2(kLeftX, 20), kViewSize});
    mapView->horizontal = true;

    for (int world = 1; world <= WorldToggle->Count(); ++world) {
        const auto map =
            Theme::Picture(mapView, Format("World{0}", world), {{}, size}).Tint(WorldAtlas::LightOf(world));
        WorldMapObjs.push_back(map.Hidden());
        Chapters& chapters = WorldChapters.emplace_back();
        for (const Vec2 place : WorldAtlas::PlacesOf(world)) {
            const Vec2 at = place * kZoom;
            chapters.Chapter.push_back(Theme::Icon(map, "Marker", "map_flag", at, 56));
            // Centring a marker moves the map the opposite way, hence the minus. With a reach of
            // 204, a marker at x 300 gives -204 and not -300, so it ends up 96 right of the
            // middle.
            chapters.Pos.emplace_back(Clamp(-at.x, -reach.x, reach.x), Clamp(-at.y, -reach.y, reach.y));
        }
    }
    // One cursor serves all the worlds, so it hangs from the view; under a picture it would be
    // hidden along with it.
    Cursor = mapView->node->AddChild("Cursor");
    Theme::Icon(Cursor, "Arrow", "ui_guide_arrow", {0, -148}, 48);
}

Ref<RecyclingGrid> UIWorldMap::BuildSideList(Ref<Node> window, std::string name, const Wording& title, float y) {
    const auto row = Theme::Inset(window, std::move(name), {kLeftX, y, kViewSize.x, 72});
    Theme::Caption(row, "Title", title, {-328, 0, 112, 48});
    const Ref<RecyclingGrid> list = Theme::RecyclingList(row, "List", {60, 0, 656, WorldInfoSlot::kCellSize.y},
                                                         WorldInfoSlot::kCellSize, Theme::Scroll::Horizontal);
    list->SetCellFactory(WorldInfoSlot::Make);
    return list;
}

}  // namespace vorlane
