#pragma once

#include "base/OrderedMap.h"
#include "engine/Component.h"

namespace vorlane {

class Label;

/// The sleep screen.
class UISleep : public Component {
public:
    OrderedMap<int, int> getItemBoxDic;  ///< The boxes gained while asleep, by key.
    int HighGrade = 0;                   ///< The best grade among them.

    void PlayHighGradeEffect();
    Routine UpdateData();
    Ref<Label> currentStage;
    Ref<Node> getHighGradeEffectImg;
};

}  // namespace vorlane
