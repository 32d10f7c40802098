#pragma once

#include "base/OrderedMap.h"
#include "engine/Component.h"

namespace vorlane {

/// The sleep screen.
class UISleep : public Component {
public:
    OrderedMap<int, int> getItemBoxDic;  ///< The boxes gained while asleep, by key.
    int HighGrade = 0;                   ///< The best grade among them.

    void PlayHighGradeEffect();
};

}  // namespace vorlane
