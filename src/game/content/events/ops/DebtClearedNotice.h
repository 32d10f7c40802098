#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/content/events/OpsOrder.h"

namespace vorlane {

/// Has the guide character brief the player on what an operator's correction still leaves owing, and say so once it
/// is repaid.
class DebtClearedNotice : public Component {
public:
    static constexpr double CHECK_SEC = 3.0;

    static void Boot();
    void OnFrame() override;

    static void Check();
    static std::string OpenKey(const std::string& uid) { return "DebtOpen_" + uid; }
    static void TryBrief(const OpsOrder::IncidentView& view);
    static bool RewardReady(const OpsOrder::IncidentView& view);
    static std::string RemainText(const OpsOrder::IncidentView& view);

private:
    static inline Ref<DebtClearedNotice> _go;
    double _next = 0;
};

}  // namespace vorlane
