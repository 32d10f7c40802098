#pragma once

#include "game/content/stages/WorldMapScreen.h"

namespace vorlane {

class ScrollView;
class TabStrip;
class TextureWidget;

/// The classic world map: a window in which the map glides to the chosen chapter, beside its stages and the selected
/// stage's monsters and drops. The battle scene uses UIWorldMapRenewal; make this one with `UIPopup::Create`.
class UIWorldMap : public WorldMapScreen {
public:
    /// Where one world's chapters are.
    struct Chapters {
        std::vector<Ref<Node>> Chapter;  ///< Their markers on the map.
        std::vector<Vec2> Pos;           ///< The scroll offsets that bring them into view.
    };

    static inline Ref<UIWorldMap> Instance;

    void PopupOpen() override;
    void PopupClose() override { SetActiveChildObj(false); }

    /// @param isStage keeps the selected stage, in place of the world's first.
    void WorldChange(int world, bool isStage);
    /// Both take the toggle's position, from 0. A chapter toggle stands for that chapter of the present world.
    void WolrdToggleChange(int toggle);
    void OnClickChapter(int toggle);
    /// Shows the selected stage's details, and puts the map on its chapter at once. @param isOn starts the world anew.
    void SetStage(bool isOn);
    /// Shows the selected stage's details. @param isOn also lists its chapter anew.
    void SetStageInfo(bool isOn);

    void OnClickStage(const std::shared_ptr<WorldStageCellData>& row) override;
    using WorldMapScreen::OnClickInfo;
    void OnClickInfo(const Tables::Monster& monster) override;
    void OnClickCloseInfo();
    void OnClickEnter();

    int CurrentChapter = 0;

private:
    // UIWorldMapLayout.cpp
    void BuildLayout() override;
    void BuildMap(Ref<Node> window);
    Ref<RecyclingGrid> BuildSideList(Ref<Node> window, std::string name, const Wording& title, float y);

    /// Puts the cursor over the present chapter, and gives its scroll offset; nothing if the map has no such chapter.
    std::optional<Vec2> PointAtChapter();
    Routine MovePos(Vec2 target);
    void CloseForEntry(bool /*isReplay*/) override { ManagerClosePopup(); }

    std::vector<Chapters> WorldChapters;
    std::vector<Ref<TextureWidget>> WorldMapObjs;
    Ref<TabStrip> WorldToggle;
    Ref<TabStrip> UiToggles;
    Ref<ScrollView> mapView;
    Ref<Node> Cursor;
    Ref<Label> stageNameTxt;
    Ref<RecyclingGrid> monsterList;
    Ref<RecyclingGrid> dropList;
    RoutineHandle glide;
};

}  // namespace vorlane
