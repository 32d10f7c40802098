#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"

namespace vorlane {

class CharProfileSlot;
class Label;
struct RankerInfo;

/// The strongest players of the world, in the title's top left corner.
class TitleRankBoard : public Component {
public:
    using Rankers = std::vector<std::shared_ptr<RankerInfo>>;

    /// Asks for the board as soon as the rankings are ready, or have been waited for long enough.
    void SetTitleRanking() { Start(SetTitleRankingRoutine()); }
    /// A row without a ranker is hidden.
    void Show(const Rankers& rankers);
    /// The screen's y under the last row that is shown.
    float BottomEdge() const;

    std::vector<Ref<Node>> RankObjList;

private:
    void OnCreate() override;
    void BuildLayout();  // TitleRankBoardLayout.cpp
    void BuildRow(int index, float height);
    Routine SetTitleRankingRoutine();
    /// Stacks the rows that are shown, shrunk if the screen is too low for them.
    void PortraitNormalizeRankBoard();

    std::vector<Ref<Label>> RankNickList;
    std::vector<Ref<CharProfileSlot>> RankProfileList;
    std::vector<Ref<Label>> RankLevelList;
    std::vector<Ref<Label>> RankPowerList;
    float stackHeight = 0;
};

}  // namespace vorlane
