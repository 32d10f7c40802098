#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ui/UIPopup.h"

namespace vorlane {

struct RankerInfo;
class Label;
class ItemSlot;
class CharProfileSlot;
class CostumeViewer;
enum class RANKING_TYPE;

/// The profile of a ranked player: his look, score, equipment, skills and companions, and a challenge for another
/// player whose entry can be fought.
class UIRankerInfo : public UIPopup {
public:
    static inline Ref<UIRankerInfo> Instance;

    static constexpr int kEquipCells = 7;
    static constexpr int kSkillCells = 6;

    void PopupOpen() override;
    void PopupClose() override;

    void SetRankerInfo(std::shared_ptr<RankerInfo> entry);
    void SetProfileImg(const std::shared_ptr<RankerInfo>& entry);
    void OnClickChallenge();
    static void ApplyAwakenStarPos(const std::vector<Ref<ItemSlot>>& cells);

    /// The score as the board that the rankings show writes it; the short form of big numbers without a board.
    static std::string ScoreText(std::int64_t score, const RANKING_TYPE* board);

    std::shared_ptr<RankerInfo> currentInfo;
    Ref<Node> ChallengeBtnObj;
    Ref<CharProfileSlot> RankerProfile;
    Ref<Label> RankerLevelTxt, RankerTitleTxt, RankerNickTxt, RankerScoreTxt;
    std::vector<Ref<ItemSlot>> RankerEquipItemList, RankerSkillList, RankerMercenaryList, RankerPetList;
    Ref<CostumeViewer> costumeViewer;

private:
    void BuildLayout() override;  // UIRankerInfoLayout.cpp
    void OnCreate() override;
};

}  // namespace vorlane
