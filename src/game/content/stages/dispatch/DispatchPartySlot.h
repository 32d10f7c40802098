#pragma once

#include "widgets/theme/Piece.h"

namespace vorlane {

class Sprite;
struct CompanionInfo;

namespace Tables {
struct Party;
}

/// The card of a mercenary or pet in the expedition popup: a candidate, a chosen member, or one who is on the way.
class DispatchPartySlot : public Component {
public:
    static constexpr Vec2 kSize{120, 148};

    /// An empty place, which shows a plus until it has a card.
    static Ref<DispatchPartySlot> Make(Under parent, std::string name);
    /// A card that carries marks, and is chosen by a tap.
    static Ref<DispatchPartySlot> MakeCandidate(Under parent, std::string name);

    const Tables::Party* party = nullptr;  ///< Null while it is empty.

    /// Shows that companion as the account holds it; an unknown key, such as 0, empties the cell.
    void SetInfo(int companionKind, int key);
    /// Brings the level and the marks up to date, for the popup's current area.
    void CheckGet();
    /// Chooses or drops the candidate, or tells why it cannot go.
    void OnClickSlot();

    /// Null while it is empty.
    const CompanionInfo* Info() const;

private:
    void BuildCard();
    void BuildMarks();

    Ref<Sprite> Grade;  ///< The card, with everything else on it.
    Ref<Sprite> Job;
    Ref<Sprite> ColleagueImg;
    Ref<Label> Name;
    Ref<Label> Level;
    Ref<Label> AwakeCount;
    Ref<Node> ImmortalFrame;
    // Only on a candidate.
    Ref<Node> JoinedObj;
    Ref<Node> DisPatchObj;
    Ref<Node> LockObj;
    Ref<Node> Select;

    int kind = 0;
};

}  // namespace vorlane
