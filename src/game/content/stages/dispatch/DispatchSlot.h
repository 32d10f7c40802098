#pragma once

#include "game/content/stages/dispatch/DispatchRules.h"
#include "widgets/theme/Piece.h"

namespace vorlane {

class Sprite;

/// One area on the expedition popup's map: free, counting down, or finished and waiting for a tap.
class DispatchSlot : public Component {
public:
    static constexpr Vec2 kSize{244, 224};

    static Ref<DispatchSlot> Make(Under parent, int kind, int grade);

    int DispatchType = 0;
    int DungeonType = 0;

    /// Ignores a record without a row.
    void Set(const DispatchRules::Record& record);
    /// Shows another figure than before.
    void RandSpine();
    void SpineOnOff(int kind);
    void OnClickSlot();
    void OnClickComplete();

private:
    void BuildLayout();
    void BuildStatus();
    void ShowStatus(bool running, bool finished);
    Routine CorTimer(DispatchRules::Record record);

    Ref<Node> idleObj;
    Ref<Node> ProgressObj;
    Ref<Node> CompleteObj;
    Ref<Node> ResultObj;  ///< The shine of a finished expedition.
    Ref<Sprite> Icon;
    Ref<Sprite> figure;
    Ref<Label> GradeText;
    Ref<Label> PartyLevelText;
    Ref<Label> LevelTxt;
    Ref<Label> TimeTxt;
    Ref<Label> NameTxt;

    bool isRun = false;      ///< Counting down.
    bool isNetwork = false;  ///< A claim is under way.
    int beforeRand = -1;
    RoutineHandle countdown;
};

}  // namespace vorlane
