#pragma once

#include <vector>

#include "widgets/theme/Piece.h"

namespace vorlane {

class Sprite;
class UiEffect;
struct MercenaryInfo;
struct PetInfo;

/// A card for one summoned companion, with a reveal that is grander from grade 4 up.
class SummonColleagueSlot : public Component {
public:
    static Ref<SummonColleagueSlot> Make(Under parent, std::string name);

    // A record without a row changes nothing.
    void SetSlot(const MercenaryInfo& mercenary);
    void SetSlot(const PetInfo& pet);
    Routine EffectAniActive(float delay, bool isOpenEffect);

    Ref<Sprite> GradeBg;
    Ref<Sprite> JobImg;
    Ref<Node> PieceObj;
    Ref<Node> NewObj;
    Ref<Node> HighGradeEffObj;
    std::vector<Ref<UiEffect>> BoxBorderSpineList;  ///< From grade 4 up; the last serves all higher ones.
    Ref<UiEffect> HighGradeEffectAni;
    Ref<UiEffect> EffectAni;

private:
    /// Takes the class and the grade, and tells whether the key has a row.
    bool ShowRow(int partyKey);

    int targetGrade = 0;
};

}  // namespace vorlane
