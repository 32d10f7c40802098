#pragma once

#include <memory>

#include "engine/Component.h"

namespace vorlane {

class Companion;
class Label;
class ProgressBar;
class Sprite;
struct MercenaryInfo;
struct PetInfo;

/// A companion's card in the character popup's list. Filling it also lights the marks that say it can grow.
class ColleagueSlot : public Component {
public:
    /// With the gap to the next card.
    static constexpr Vec2 kCellSize{160, 200};

    static Ref<ColleagueSlot> Create(Ref<Node> parent);

    void SetInfo(const std::shared_ptr<MercenaryInfo>& _info);
    void SetInfo(const std::shared_ptr<PetInfo>& _info);
    void OnClickSlot();
    /// Whether the companion can awaken or level up now, which its card's red dot shows.
    static bool CanGrow(const Companion& companion);

    std::shared_ptr<MercenaryInfo> targetMercenary;  ///< At most one of the two is set.
    std::shared_ptr<PetInfo> targetPet;
    Ref<Sprite> MerJobIcon, GradeImg, IconImg;
    Ref<Label> NameTxt, LevelTxt, AwakenCountTxt, PieceTxt, StoneTxt;
    Ref<Sprite> StoneIcon;
    Ref<ProgressBar> PieceSlider;
    Ref<Node> ImmortalFrame, JoinObj, DispatchObj, NewIconObj, GuideMissionArrow;
    Ref<Node> BlockObj;  ///< Shades a companion that is not owned.

private:
    void Fill(const Companion& companion);
    void Clear();
    /// The pieces held of what the next awakening needs.
    void ShowPieces(const Companion& companion);
    /// Shows the stones an immortal companion's next awakening takes beside its pieces, or none.
    void ShowStones(int need);
    void ShowGuideArrow(int partyKey);
};

}  // namespace vorlane
