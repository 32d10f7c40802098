#pragma once

#include <array>

#include "game/content/stages/WorldMapScreen.h"

namespace vorlane {

class Panel;
class ScrollView;
class Sprite;
class TabStrip;
class TextureWidget;

/// The world map: a painted map for each world with a flag for each chapter, and the chosen chapter's stages.
class UIWorldMapRenewal : public WorldMapScreen {
public:
    static constexpr int OPEN_WORLD_COUNT = 7;

    static inline Ref<UIWorldMapRenewal> Instance;

    static int OpenWorldCount() { return OPEN_WORLD_COUNT; }
    static bool IsWorldLocked(int world) { return world > OPEN_WORLD_COUNT; }
    static int WorldStartChapter(int world);

    void PopupOpen() override;
    void PopupClose() override;
    void ManagerClosePopup() override;

    /// Both take the tab's position, from 0.
    void OnClickWorldTab(int tab);
    void OnClickChapter(int sideTab);
    /// Selects the stage and unfolds its details, or folds them again.
    void OnClickStage(const std::shared_ptr<WorldStageCellData>& row) override;
    using WorldMapScreen::OnClickInfo;
    void OnClickInfo(const Tables::Monster& monster) override;
    void OnClickEnter();

    void OpenStageListPanel(int world, int chapter);
    void CloseStageListPanel();
    /// The marks of the chosen chapter on that world's map, in chapter order.
    const std::vector<Ref<Node>>& GetArrowList(int world) const { return MapOf(world).arrows; }

    int currentChapter = 0;
    bool isOpenStageList = false;

private:
    /// The flags of one painted map. Worlds with the same picture share them.
    struct FlagSet {
        std::string picture;
        Ref<Node> root;
        std::vector<Ref<Node>> arrows;
    };

    // UIWorldMapRenewalLayout.cpp
    void BuildLayout() override;
    void BuildMap();
    void BuildChapterColumn();
    /// Puts the chapter column under the map on an upright screen, and back beside it.
    void OnOpenLateFrame() override;
    void Arrange(bool upright);
    /// Fits the chapter tabs, the stage list and its button to a column of that height.
    void FitColumn(float height);
    void PlaceTab(int tab, Place place, Vec2 text, int font);
    /// Shows that much of the painting's height, from its top.
    void ShowMapHeight(float height);
    /// Scrolls the painting, where it is cut, as little as shows the flag of the chapter whose stages are listed.
    void RevealChosenFlag();

    const FlagSet& MapOf(int world) const;
    void RefreshWorldTabs();
    void WorldChange();
    void Unfold(const Tables::Stage& stage, bool monsters, int position);
    void CloseForEntry(bool isReplay) override;

    std::vector<FlagSet> flagSets;
    Vec3 originPos;  ///< Where the stage list waits, beside its window.
    Ref<TabStrip> worldTabs;
    Ref<TabStrip> sideTabs;
    Ref<ScrollView> mapView;
    Ref<TextureWidget> mapPicture;
    Ref<Sprite> mapEdge;
    Ref<Sprite> backdrop;
    Ref<Node> stageListPanel;
    Ref<Panel> stageWindow;
    Ref<Node> chooseHint;
    Ref<Node> mapGroup;
    Ref<Node> chapterColumn;
    std::vector<Place> lyingTabs;  ///< Where the design puts the world tabs.
    bool arrangedUpright = false;
    Vec2 arrangedSize;  ///< The screen's size at the last Arrange.
};

}  // namespace vorlane
