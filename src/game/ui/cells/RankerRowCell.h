#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "widgets/RecyclingCell.h"

namespace vorlane {

class CharProfileSlot;
class Label;
class Sprite;
struct RankerInfo;

/// One row of a leaderboard: the rank (a badge for the first three, the number below them), the ranker's picture,
/// name and score. Rank and picture keep to the left edge, the score to the right one; the name takes what lies
/// between. A tap opens the ranker's profile.
class RankerRowCell : public RecyclingCell {
public:
    /// The sizes that a board gives its rows' parts.
    struct Look {
        float height = 72;
        float firstBadge = 52;
        float podiumBadge = 46;
        float rankWidth = 64;
        std::string figure;  ///< What shows behind a profile without a picture.
        float picture = 56;
        float scoreWidth = 136;
    };

    /// Lays the row out across that width.
    void FitWidth(float width);
    /// @param rank from 0; nothing for an unranked entry, which reads "-".
    void ShowRank(std::optional<int> rank);
    virtual void OnClickSlot() = 0;

    Ref<Sprite> SlotBg;
    Ref<Sprite> RankerImg;  ///< Shows behind a profile without a picture.
    Ref<Node> FirstRankObj;
    Ref<Sprite> SecondThirdRankImg;
    Ref<Label> EtcRankTxt;
    Ref<Label> RankerNickTxt, RankerPowerTxt;
    Ref<CharProfileSlot> charProfileSlot;
    std::shared_ptr<RankerInfo> rankerInfo;

protected:
    using Answer = std::function<void(const std::shared_ptr<RankerInfo>&)>;

    /// Builds the parts on `row`, the card that the cell sits on, and a tap on the card calls `OnClickSlot`.
    void Build(Ref<Sprite> row, const Look& look, float width);

    /// Opens the shown ranker's profile: the ranking service's full entry where the ranker has one there, which the
    /// row keeps while it still shows that ranker; the entry itself where it carries a profile; else what `elsewhere`
    /// asks for, if anything.
    void OpenShownProfile(const std::function<void(const RankerInfo&, const Answer&)>& elsewhere = {});

private:
    float height = 72;
};

}  // namespace vorlane
