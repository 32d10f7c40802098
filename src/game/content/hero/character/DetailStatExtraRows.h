#pragma once

#include <string>

#include "engine/Ref.h"

namespace vorlane {

class UICharInfo;

/// The rows of the detailed stats that follow the auxiliary effects: resistances, debuffs and account-wide bonuses.
class DetailStatExtraRows {
public:
    static constexpr const char* ROW_PREFIX = "DetailStatSlot_Extra_";
    static constexpr int ROW_COUNT = 8;
    /// Of the damage resistance too.
    static constexpr double SKILL_RESIST_CAP = 0.8;

    /// Makes the rows the first time.
    static void Refresh(Ref<UICharInfo> popup);
    static void OnBonusChanged();
    /// "(max 80%)".
    static std::string CapNote(double percent);

private:
    /// OnBonusChanged stays on the bonus's event for the life of the process, as the event does.
    static inline bool _subscribed = false;
};

}  // namespace vorlane
